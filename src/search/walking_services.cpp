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
