// A stand-in for the fog maps, which the fog work builds; the world draw
// reads the local player's.
#include <algorithm>
#include <array>

#include "world/map_grid.h"

namespace {

// TODO: the fog maps of players 1-4 with their blocks, sight stamps and
// refogging (the fog issue); until then every tile is unseen and nothing
// but tests writes them.
std::array<std::array<uint8_t, MAP_TILE_COUNT>, 4>& fogMaps() {
    static std::array<std::array<uint8_t, MAP_TILE_COUNT>, 4> maps = [] {
        std::array<std::array<uint8_t, MAP_TILE_COUNT>, 4> m;
        for (auto& map : m) map.fill(255);
        return m;
    }();
    return maps;
}

}  // namespace

uint8_t* MapGrid::fogOf(int32_t player) {
    // TODO: the fog issue's per-player maps; a player outside 1-4 reads player 1's.
    const int32_t index = player >= 1 && player <= 4 ? player - 1 : 0;
    return fogMaps()[static_cast<size_t>(index)].data();
}
