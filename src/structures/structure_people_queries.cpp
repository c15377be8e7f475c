// What the colonists' needs and meetings ask of the structures.
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

int32_t StructureManager::isOperating(int32_t structure) {
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return 0;
    const StructureRecord& r = records[structure];
    return r.state != 0 && r.operating != 0 ? 1 : 0;
}

int32_t StructureManager::findEntranceTile(int32_t structure, int32_t* x, int32_t* y) {
    // The footprint tile the grid marked as the entrance when it laid the
    // structure; a structure without one has no way in.
    const StructureRecord* r = structureAt(structure);
    if (r == nullptr || !isLiveState(r->state) || r->def() == nullptr) return 0;
    const int32_t size = r->def()->footprint;
    for (int32_t dy = 0; dy < size; ++dy)
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t tx = r->tileX + dx;
            const int32_t ty = r->tileY + dy;
            if (MapView::isOnMap(tx, ty) == 0) continue;
            const int32_t slot = MapView::tileToSlot(tx, ty);
            if (gMapGrid.structureIndex[slot] != structure) continue;
            if ((gMapGrid.tileFlags2[slot] & (TILE2_ENTRANCE | TILE2_ENTRANCE_ALT)) == 0) continue;
            *x = tx;
            *y = ty;
            return 1;
        }
    return 0;
}

int32_t StructureManager::findExitTile(int32_t structure, int32_t* x, int32_t* y) {
    // A peep inside leaves by the way it came in.
    return findEntranceTile(structure, x, y);
}
