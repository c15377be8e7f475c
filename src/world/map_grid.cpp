#include "world/map_grid.h"

#include <memory>

MapGrid gMapGrid;

bool isDiamondTile(int32_t x, int32_t y) {
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return false;
    // |2x - 499| + |2y - 499| <= 500, in integers.
    const int32_t dx = 2 * x - 499;
    const int32_t dy = 2 * y - 499;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 500;
}

void MapGrid::resetWorld() {
    // TODO: the world reset.
}

void MapGrid::setPlayableSize(int32_t size) {
    // TODO: mark the tiles outside the playable square.
    playableSize = size;
}

void MapGrid::requestRebuild() {
    // TODO: map rebuild passes.
}

void MapGrid::setTileCursorMode(int32_t mode) { tileCursorMode = mode; }

int32_t MapGrid::getStandingHeight(int32_t) const {
    // TODO: 23 on tiles whose structure has type 2, 33, 34, 103, 111 or 112,
    // once tiles know their structures; every other tile stands units at 8.
    return 8;
}

void MapGrid::reset() {
    // Rebuilt in place: the grid is too large for a temporary on the stack.
    std::destroy_at(this);
    std::construct_at(this);
}
