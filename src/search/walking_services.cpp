#include "search/path_finder.h"
#include "world/map_grid.h"

void PathFinder::setPathBuffer(uint8_t* buffer) {
    pathBuffer = buffer;
    pathCodeCount = 0;
}

int32_t PathFinder::findPath(int32_t) {
    // TODO: the staged path search (zones, straight line, bounded and full
    // searches, the trace back).
    pathCodeCount = 0;
    return 0;
}

int32_t PathFinder::zonesLinked(int32_t zoneA, int32_t zoneB) {
    // TODO: zones of the same link group count as connected too.
    return zoneA != 0 && zoneA == zoneB ? zoneA : 0;
}

int32_t PathFinder::searchAvoidingBase(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the base-avoiding route search.
    return 0;
}

void PathFinder::tracePath(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the route read back from the distance field.
    pathCodeCount = 0;
}

int32_t PathFinder::traceTowardsBaseDistance(int32_t, int32_t, int32_t) {
    // TODO: the greedy walk towards a base-distance level.
    pathCodeCount = 0;
    return 0;
}

int32_t PathFinder::canStepInDirection(int32_t slot, int32_t, int32_t direction) {
    // TODO: the live test of the neighbour (walk-through plants, blocking
    // flags, surround marks); until then the tile's passability bit.
    if (slot <= 0 || slot >= MAP_TILE_COUNT || direction < 0 || direction > 7) return 0;
    return (gMapGrid.passability[slot] >> direction) & 1;
}
