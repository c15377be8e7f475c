#pragma once
// The fog a search reads: the map of the player it is made for (1-4), or
// the tile as anyone sees it for player 0 and for searches of no player,
// so that every machine decides alike.
#include <cstdint>

#include "world/map_grid.h"

struct SearchFog {
    const uint8_t* map = nullptr;

    explicit SearchFog(int32_t player) : map(gMapGrid.fogOf(player)) {}
    static SearchFog shared() { return SearchFog(0); }

    uint8_t at(int32_t slot) const { return map != nullptr ? map[slot] : gMapGrid.sharedFog(slot); }
};
