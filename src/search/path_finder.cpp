/*
 * Seeds each search and numbers it, so tiles stamped by earlier searches read as unreached without
 * clearing the per-tile maps every time.
 */
#include "search/path_finder.h"

#include <cstring>
#include <memory>

#include "app/call_trace.h"

PathFinder gPathFinder;

PathFinder::PathFinder() = default;

void PathFinder::clearSearchMaps() {
    MapGrid& g = gMapGrid;
    std::memset(g.zoneMap, 0, sizeof g.zoneMap);
    std::memset(g.passability, 0, sizeof g.passability);
    std::memset(g.distanceField, 0, sizeof g.distanceField);
    std::memset(g.generationStamps, 0, sizeof g.generationStamps);
}

void PathFinder::beginGeneration() {
    ++generation;
    if (generation > SEARCH_GENERATION_LIMIT) {
        generation = 1;
        // After 32000 the count restarts at 1, and a stamp left from the earlier generation 1
        // would otherwise pass as reached; the limit also keeps the number within the int16_t
        // stamps.
        std::memset(gMapGrid.generationStamps, 0, sizeof gMapGrid.generationStamps);
    }
}

void PathFinder::startSearch(int32_t slot, int32_t row, int32_t column) {
    beginGeneration();
    currentLevel = 1;
    queueHead = 0;
    queueTail = 1;
    queueSlot[0] = static_cast<uint32_t>(slot);
    queueRow[0] = static_cast<uint16_t>(row);
    queueColumn[0] = static_cast<uint16_t>(column);
    gMapGrid.distanceField[slot] = 1;
    gMapGrid.generationStamps[slot] = static_cast<int16_t>(generation);
}

uint32_t PathFinder::getQueueSlot(int32_t index) const {
    return index >= 0 && index < MAP_TILE_COUNT ? queueSlot[index] : 0;
}

void PathFinder::reset() {
    std::destroy_at(this);
    std::construct_at(this);
    // The rebuilt object counts from 1 again, so old stamps left in the grid would match coming
    // searches.
    clearSearchMaps();
}

void PathFinder::setGolfFlagNear(int32_t x, int32_t, int32_t) {
    // TODO: the golf-area flood (the map search work).
    app::traceCall("PathFinder::setGolfFlagNear", x);
}
