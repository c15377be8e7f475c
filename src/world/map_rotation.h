#pragma once
// The four orientations of the map view, in eighths of a turn. The rotation
// picks the view's screen-order table, the order column of the square offset
// table and the rotation-dependent sprite tables; a value read from a file is
// checked before it is used as any of those.
#include <cstdint>

enum MapRotation : int32_t {
    MAP_ROTATION_0 = 0,
    MAP_ROTATION_2 = 2,
    MAP_ROTATION_4 = 4,
    MAP_ROTATION_6 = 6,
};

constexpr bool isMapRotation(int32_t value) { return value == 0 || value == 2 || value == 4 || value == 6; }

// Column 0-3 of the per-rotation tables indexed by rotation / 2; anything but
// a rotation counts as rotation 0.
constexpr int32_t rotationColumn(int32_t rotation) { return isMapRotation(rotation) ? rotation / 2 : 0; }
