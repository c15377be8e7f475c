#pragma once
// The eight neighbours of a tile, numbered clockwise from the tile above.
// Neighbour masks (the rebuild passes, the placement test) give direction d
// the bit 0x80 >> d; the path finder's passability bits use 1 << d instead.
#include <cstdint>

enum TileDirection : int32_t {
    DIRECTION_UP = 0,
    DIRECTION_UP_RIGHT = 1,
    DIRECTION_RIGHT = 2,
    DIRECTION_DOWN_RIGHT = 3,
    DIRECTION_DOWN = 4,
    DIRECTION_DOWN_LEFT = 5,
    DIRECTION_LEFT = 6,
    DIRECTION_UP_LEFT = 7,
};

constexpr int32_t TILE_DIRECTION_COUNT = 8;
constexpr int32_t TILE_DIRECTION_DX[TILE_DIRECTION_COUNT] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t TILE_DIRECTION_DY[TILE_DIRECTION_COUNT] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The bit of direction d in a mask of the eight neighbours.
constexpr uint8_t neighbourBit(int32_t d) { return static_cast<uint8_t>(0x80u >> d); }
// The four edge neighbours (up, right, down, left) of such a mask.
constexpr uint8_t EDGE_NEIGHBOUR_BITS = 0xAA;
