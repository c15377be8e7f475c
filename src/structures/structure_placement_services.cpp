// What the map grid's placement, moving and removal of structures use of
// the structure records besides creation and removal: the sight requests
// of a new structure, the force fields' reach, and what happens when life
// support or a golf area leaves the grid.
#include "app/call_trace.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

int32_t StructureManager::isNearTypeOrNone(int32_t player, int32_t tileX, int32_t tileY, int32_t radius, int32_t type) {
    // Squared tile distance between the top corners, below the radius squared.
    bool any = false;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != player || r.type() != type) continue;
        any = true;
        const int32_t dx = r.tileX - tileX;
        const int32_t dy = r.tileY - tileY;
        if (dx * dx + dy * dy < radius * radius) return 1;
    }
    return any ? 0 : 1;
}

void StructureRecord::requestSightRefreshNearby() {
    sightRefresh = 1;
    if (powered != 0) return;
    sightRefresh = -1;
    gStructureManager.requestSightRefreshWithin(tileX, tileY, type() == 97 ? 60 : 30);
}

int32_t onLifeSupportRemoved(int32_t) { return 0; }

void clearGolfAreaBits() {
    for (uint32_t& flags : gMapGrid.tileFlags) flags &= ~TILE_GOLF;
}
