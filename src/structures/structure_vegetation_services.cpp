// What the plants and the plant searches ask of the structures.
#include <cstdlib>

#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

int32_t StructureManager::findNearestIntact(int32_t x, int32_t y) {
    // TODO: the structure queries (the buildings' own searches). Until then
    // the nearest live structure with hit points by squared tile distance,
    // the lower slot on ties.
    int64_t best = INT64_MAX;
    int32_t found = 0;
    for (int32_t slot = 1; slot < slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = records[slot];
        if (!isLiveState(s.state) || s.hitPoints <= 0 || s.hitPercent == 0) continue;
        const int64_t dx = s.tileX - x;
        const int64_t dy = s.tileY - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            found = slot;
        }
    }
    return found;
}

int32_t StructureManager::findAlienStorageWithRoom(int32_t player, int32_t) {
    // TODO: the room left after the loads the player's scavenger robots have
    // claimed (the structure queries). Until then any live alien storage of
    // the player with free capacity.
    constexpr int32_t ALIEN_STORAGE = 28;
    for (int32_t slot = 1; slot < slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = records[slot];
        if (!isLiveState(s.state) || s.owner != player || s.type() != ALIEN_STORAGE) continue;
        if (s.getFreeCapacity() > 0) return slot;
    }
    return 0;
}

void StructureRecord::findConnectedRingTile(int32_t* x, int32_t* y) const {
    // TODO: the ring walk of the structure queries (its order decides which
    // tile is last). Until then the ring row by row, the last free tile whose
    // zone holds more than one tile.
    int32_t rx = 0;
    int32_t ry = 0;
    const StructureTypeDef* d = def();
    const int32_t n = d != nullptr && d->footprint > 0 ? d->footprint : 1;
    for (int32_t ty = tileY - 1; ty <= tileY + n; ++ty) {
        for (int32_t tx = tileX - 1; tx <= tileX + n; ++tx) {
            const bool ring = ty == tileY - 1 || ty == tileY + n || tx == tileX - 1 || tx == tileX + n;
            if (!ring || MapView::isOnMap(tx, ty) == 0) continue;
            const int32_t slot = MapView::tileToSlot(tx, ty);
            if ((gMapGrid.tileFlags[slot] & (TILE_ANY_STRUCTURE | TILE_BLOCKS_WALKING)) != 0) continue;
            const uint32_t zone = gMapGrid.zoneMap[slot];
            if (zone == 0 || zone >= ZONE_LIMIT || gPathFinder.tilesPerZone[zone] <= 1) continue;
            rx = tx;
            ry = ty;
        }
    }
    if (x != nullptr) *x = rx;
    if (y != nullptr) *y = ry;
}
