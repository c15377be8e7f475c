#pragma once
// A walker's way from one tile to another, as a colonist takes it: the path
// request, then each step of the path checked with the live step test.
#include <cstdint>
#include <vector>

namespace support {

struct WalkTile {
    int32_t x = 0, y = 0;
    bool operator==(const WalkTile&) const = default;
};

// True when the player's path from `from` ends on `to` with every step
// allowed; the tiles passed go to `passed` when it is given.
bool walksAlongPath(int32_t player, WalkTile from, WalkTile to, std::vector<WalkTile>* passed = nullptr);

}  // namespace support
