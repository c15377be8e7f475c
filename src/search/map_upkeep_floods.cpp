// Floods of the map upkeep: the rebuild marks around a change with the rows
// they touch, and the outside of a playable boundary.
#include "search/path_finder.h"
#include "world/map_view.h"

namespace {

// The neighbour of a taken tile in direction d when the flood may enter it:
// not reached in this generation and without a 0x30 bit. Only a start tile
// can itself carry 0x30 bits (`takenOffMap`); its neighbours are checked
// against the diamond first, so no slot off the map is ever formed.
inline bool admitNeighbour(int32_t slot, int32_t row, int32_t column, bool takenOffMap, int32_t d,
                           int32_t generation, int32_t* neighbour) {
    const MapGrid& g = gMapGrid;
    if (takenOffMap && !isDiamondTile(column + TILE_DIRECTION_DX[d], row + TILE_DIRECTION_DY[d])) return false;
    const int32_t n = slot + g.neighbourDelta[row][d];
    if (g.generationStamps[n] == generation || (g.tileFlags[n] & TILE_OFF_MAP) != 0) return false;
    *neighbour = n;
    return true;
}

}  // namespace

void PathFinder::markRebuildArea(int32_t limit, int32_t x, int32_t y) {
    if (!isDiamondTile(x, y)) return;
    MapGrid& g = gMapGrid;
    startSearch(MapView::tileToSlot(x, y), y, x);
    while (queueHead != queueTail) {
        const int32_t slot = static_cast<int32_t>(queueSlot[queueHead]);
        const int32_t row = queueRow[queueHead];
        const int32_t column = queueColumn[queueHead];
        currentLevel = g.distanceField[slot];
        const bool takenOffMap = (g.tileFlags[slot] & TILE_OFF_MAP) != 0;
        // The tile that ends the flood still widens the rows.
        if (row < rebuildRowFirst) rebuildRowFirst = row;
        if (row > rebuildRowLast) rebuildRowLast = row;
        if (currentLevel > limit) break;
        g.rebuildMark[slot] = 2;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            int32_t n = 0;
            if (!admitNeighbour(slot, row, column, takenOffMap, d, generation, &n)) continue;
            g.distanceField[n] = static_cast<int16_t>(currentLevel + 1);
            g.generationStamps[n] = static_cast<int16_t>(generation);
            queueSlot[queueTail] = static_cast<uint32_t>(n);
            queueRow[queueTail] = static_cast<uint16_t>(row + TILE_DIRECTION_DY[d]);
            queueColumn[queueTail] = static_cast<uint16_t>(column + TILE_DIRECTION_DX[d]);
            if (++queueTail == MAP_TILE_COUNT) queueTail = 0;
        }
        if (++queueHead == MAP_TILE_COUNT) queueHead = 0;
    }
    g.restampPending = 1;
    g.terrainPending = 1;
}

void PathFinder::resetRebuildRows(int32_t force) {
    if (force != 0) {
        rebuildRowFirst = 0;
        rebuildRowLast = MAP_ROWS - 1;
    } else {
        rebuildRowFirst = REBUILD_ROWS_EMPTY_FIRST;
        rebuildRowLast = 0;
    }
}

int32_t PathFinder::hasRebuildRows() const { return rebuildRowFirst < rebuildRowLast ? 1 : 0; }

void PathFinder::floodFlagFromTop() {
    MapGrid& g = gMapGrid;
    constexpr int32_t START_X = 248;
    constexpr int32_t START_Y = 2;
    startSearch(MapView::tileToSlot(START_X, START_Y), START_Y, START_X);
    while (queueHead != queueTail) {
        const int32_t slot = static_cast<int32_t>(queueSlot[queueHead]);
        const int32_t row = queueRow[queueHead];
        const int32_t column = queueColumn[queueHead];
        currentLevel = g.distanceField[slot];
        const bool takenOffMap = (g.tileFlags[slot] & TILE_OFF_MAP) != 0;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            int32_t n = 0;
            if (!admitNeighbour(slot, row, column, takenOffMap, d, generation, &n)) continue;
            g.tileFlags[n] |= TILE_EDGE_OUTER;
            g.distanceField[n] = static_cast<int16_t>(currentLevel + 1);
            g.generationStamps[n] = static_cast<int16_t>(generation);
            queueSlot[queueTail] = static_cast<uint32_t>(n);
            queueRow[queueTail] = static_cast<uint16_t>(row + TILE_DIRECTION_DY[d]);
            queueColumn[queueTail] = static_cast<uint16_t>(column + TILE_DIRECTION_DX[d]);
            if (++queueTail == MAP_TILE_COUNT) queueTail = 0;
        }
        if (++queueHead == MAP_TILE_COUNT) queueHead = 0;
    }
}
