#pragma once
// A seeded maze over the playable area of the map grid, for searches that
// need long winding routes: every playable tile becomes blocking terrain
// (0x200) except a perfect maze of one-tile corridors between the cells at
// odd x and odd y, so every open tile is reachable from every other one by
// exactly one corridor route. The same seed gives the same maze everywhere.
//
//   support::SmallWorld world;
//   const support::Maze maze = support::buildMaze(7);
#include <cstdint>

namespace support {

struct Maze {
    int32_t openTiles = 0;
    // The open cell nearest the map's centre.
    int32_t startX = 0;
    int32_t startY = 0;
};

// Lays the maze into the grid's tile flags; passability and zones are the
// caller's to rebuild.
Maze buildMaze(uint32_t seed);

}  // namespace support
