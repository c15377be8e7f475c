#pragma once
// Small helpers the structure code of the map grid shares: the slot of a
// tile that may lie off the map, the definition behind a tile's structure
// index, and masks of a tile's neighbours.
#include <cstdint>

#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace structure_grid {

// The slot of (x, y), or -1 when the tile is not on the diamond.
inline int32_t tileSlot(int32_t x, int32_t y) { return isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : -1; }

// The record of a structure index as the grid stores it; null for 0 and
// anything outside the records.
inline StructureRecord* structureOf(int32_t index) { return gStructureManager.structureAt(index); }

// The definition of a structure index's type; null when there is none.
inline const StructureTypeDef* defOfStructure(int32_t index) {
    const StructureRecord* r = structureOf(index);
    return r != nullptr && r->state != STRUCTURE_FREE ? structureTypeDef(r->type()) : nullptr;
}

inline const StructureTypeDef* defOfRecord(const StructureRecord& r) { return structureTypeDef(r.type()); }

// The structure a reader of a tile takes first: the network index, else
// the plain one.
inline int32_t structureOnTile(int32_t slot) {
    const int32_t network = gMapGrid.networkStructureIndex[slot];
    return network != 0 ? network : gMapGrid.structureIndex[slot];
}

// Bit 0x80 >> d for every direction d whose neighbour of (x, y) lies on the
// diamond and passes the test.
template <typename Test>
int32_t neighbourMaskOf(int32_t x, int32_t y, Test test) {
    int32_t mask = 0;
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t slot = tileSlot(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d]);
        if (slot >= 0 && test(slot)) mask |= neighbourBit(d);
    }
    return mask;
}

// The placement spots of a definition: (dx, dy) pairs ended by (0, 0).
template <typename Visit>
void forEachPlacementSpot(const StructureTypeDef& def, Visit visit) {
    for (const StructureTileOffset& spot : def.approachTiles) {
        if (spot.dx == 0 && spot.dy == 0) break;
        visit(spot.dx, spot.dy);
    }
}

// The footprint of a definition (side 0-24 tiles).
inline int32_t footprintOf(const StructureTypeDef& def) {
    return def.footprint < 0 ? 0 : def.footprint > SQUARE_MAX_SIZE ? SQUARE_MAX_SIZE : def.footprint;
}

}  // namespace structure_grid
