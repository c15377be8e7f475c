#pragma once
// Where a sound at a tile sits in the stereo field of the world view. A
// sound is heard only while its offset from the view centre, turned by the
// view rotation, lies in the window |dx - dy| <= 45 and |(dx + dy) / 2| <= 36
// tiles; the pan follows dx - dy.
#include <cstdint>

#include "world/map_rotation.h"

constexpr int32_t PAN_CENTRE = 64;
constexpr int32_t AUDIBLE_HALF_WIDTH = 45;
constexpr int32_t AUDIBLE_HALF_DEPTH = 36;

struct ViewPlacement {
    bool audible = false;
    int32_t pan = PAN_CENTRE;  // 0-127
    int32_t distance = 0;      // truncated square root of dx^2 + dy^2, in tiles
};

// The offset (dx, dy) of a tile from the view centre as the view shows it
// under its rotation (any other value is taken as 0).
void turnByViewRotation(MapRotation rotation, int32_t* dx, int32_t* dy);

// The placement of an offset already turned by the rotation; pan and
// distance are worked out also when the offset is not audible.
ViewPlacement placeOffset(int32_t dx, int32_t dy);

// The placement of a tile relative to the world view's centre tile and
// rotation.
ViewPlacement placeTileInView(int32_t tileX, int32_t tileY);

// Truncated square root.
int32_t integerSquareRoot(int64_t value);
