#include "search/path_finder.h"

#include <cstring>
#include <memory>

PathFinder gPathFinder;

PathFinder::PathFinder() = default;

void PathFinder::startSearch(int32_t slot, int32_t row, int32_t column) {
    ++generation;
    if (generation > SEARCH_GENERATION_LIMIT) {
        generation = 1;
        std::memset(gMapGrid.generationStamps, 0, sizeof gMapGrid.generationStamps);
    }
    currentLevel = 1;
    queueHead = 0;
    queueTail = 1;
    queueSlot[0] = static_cast<uint32_t>(slot);
    queueRow[0] = static_cast<uint16_t>(row);
    queueColumn[0] = static_cast<uint16_t>(column);
    gMapGrid.distanceField[slot] = 1;
    gMapGrid.generationStamps[slot] = static_cast<int16_t>(generation);
}

void PathFinder::rebuildAllPassability() {
    // TODO: passability of every tile.
}

void PathFinder::relabelZones(int32_t) {
    // TODO: movement zones.
    zonesDirty = 0;
}

void PathFinder::reset() {
    std::destroy_at(this);
    std::construct_at(this);
}
