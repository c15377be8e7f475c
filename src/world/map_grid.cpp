#include "world/map_grid.h"

MapGrid gMapGrid;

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
