// What a saved game or map file brings into the grid is checked before any
// map is started: every entry that names a record, a player, a table row or
// a block shape is repaired when it lies outside its range, so that nothing
// later reads outside a table whatever the file says.
#include <initializer_list>

#include "world/map_grid.h"
#include "world/structure_grid_helpers.h"

namespace {

constexpr int32_t PLANT_RECORD_LAST = 2999;
constexpr int32_t GROUND_ITEM_FIRST = 3001;
constexpr int32_t GROUND_ITEM_LAST = 7999;
constexpr int32_t STRUCTURE_INDEX_LAST = 2999;
constexpr int32_t ANIM_OBJECT_LAST = 2999;
constexpr int32_t PEEP_LAST = 499;
constexpr int32_t ROBOT_LAST = 199;
constexpr int32_t FLY_LAST = 5999;
constexpr int32_t PLAYER_LAST = 4;
constexpr int32_t AREA_MARK_LAST = 31;  // the minimap colours 32 marks
constexpr int32_t EDGE_SHAPE_LAST = 15;
constexpr int32_t BLOCK_SIZE_LAST = 8;

// Clears every entry above `last`; returns how many it cleared.
template <class T>
int32_t clearAbove(T (&entries)[MAP_TILE_COUNT], int32_t last) {
    int32_t cleared = 0;
    forEachNonZeroEntry(
        [&](int32_t slot) {
            if (static_cast<int32_t>(entries[slot]) <= last) return;
            entries[slot] = 0;
            ++cleared;
        },
        entries);
    return cleared;
}

// Whether the tile lies in the footprint square of the live structure the
// index names.
bool coversTile(int32_t index, int32_t slot) {
    const StructureRecord* r = structure_grid::structureOf(index);
    const StructureTypeDef* d = structure_grid::defOfStructure(index);
    if (d == nullptr) return false;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(slot, &x, &y);
    const int32_t size = structure_grid::footprintOf(*d);
    return x >= r->tileX && x < r->tileX + size && y >= r->tileY && y < r->tileY + size;
}

bool isValidVegIndex(uint16_t v) {
    return v <= PLANT_RECORD_LAST || (v >= GROUND_ITEM_FIRST && v <= GROUND_ITEM_LAST);
}

// A blocking-terrain code names a tile of a square block: its order below
// size², the size 1-8.
bool isDrawableBlockCode(uint16_t code) {
    const int32_t size = code >> 12;
    const int32_t order = code & 0xFF;
    return size >= 1 && size <= BLOCK_SIZE_LAST && order < size * size;
}

}  // namespace

int32_t MapGrid::repairAfterLoad() {
    int32_t repaired = 0;
    if (!isMapRotation(rotation)) {
        rotation = MAP_ROTATION_0;
        ++repaired;
    }
    if (!isPlayableSize(playableSize)) {
        playableSize = MAP_SIZE;
        ++repaired;
    }
    forEachNonZeroEntry(
        [&](int32_t slot) {
            if (isValidVegIndex(vegIndex[slot])) return;
            vegIndex[slot] = 0;
            ++repaired;
        },
        vegIndex);
    repaired += clearAbove(structureIndex, STRUCTURE_INDEX_LAST);
    repaired += clearAbove(networkStructureIndex, STRUCTURE_INDEX_LAST);
    repaired += clearAbove(animObjectHead, ANIM_OBJECT_LAST);
    repaired += clearAbove(peepCellHead, PEEP_LAST);
    repaired += clearAbove(robotCellHead, ROBOT_LAST);
    repaired += clearAbove(flyCellHead, FLY_LAST);
    repaired += clearAbove(surroundOwner, PLAYER_LAST);
    repaired += clearAbove(areaMark, AREA_MARK_LAST);
    repaired += clearAbove(edgeShape, EDGE_SHAPE_LAST);
    forEachNonZeroEntry(
        [&](int32_t slot) {
            uint16_t& code = terrainCode[slot];
            if ((tileFlags[slot] & TILE_BLOCKING) == 0 || isDrawableBlockCode(code)) return;
            code = 0;
            ++repaired;
        },
        terrainCode);
    // The view's marks mean nothing in a file; not counted as repairs.
    clearViewMarks();
    return repaired;
}

int32_t MapGrid::clearStrayStructureIndexes() {
    int32_t cleared = 0;
    forEachNonZeroEntry(
        [&](int32_t slot) {
            for (uint16_t* index : {&structureIndex[slot], &networkStructureIndex[slot]}) {
                if (*index == 0 || coversTile(*index, slot)) continue;
                *index = 0;
                ++cleared;
            }
            // The floor under a structure keeps the tile, as a removal leaves it.
            if (structureIndex[slot] == 0) structureIndex[slot] = networkStructureIndex[slot];
        },
        structureIndex, networkStructureIndex);
    return cleared;
}

void MapGrid::clearViewMarks() {
    for (uint32_t& f : tileFlags2) f &= ~TILE2_VIEW_MARKS;
}
