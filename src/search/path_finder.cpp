#include "search/path_finder.h"

PathFinder gPathFinder;

void PathFinder::buildSightStamps() {
    // TODO: the 20 sight stamps.
}

void PathFinder::rebuildAllPassability() {
    // TODO: passability of every tile.
}

void PathFinder::relabelZones(int32_t) {
    // TODO: movement zones.
    zonesDirty = 0;
}
