/*
 * Answers the searches' questions about plants and airlocks straight from the managers' records,
 * keeping no state of its own. Both airlock functions share the type and liveness tests, but only
 * the tile test reads airlockState, so airlocks that are not open are collected too.
 */
#include "search/search_records.h"

#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t AIRLOCK = 98;
constexpr int32_t TYPE_106 = 106;

bool isAirlockType(int32_t type) { return type == AIRLOCK || type == TYPE_106; }

}  // namespace

bool plantLetsWalkersThrough(int32_t plant) {
    // Must come before the lookup: an entry of 0 or 3,000 names no plant record to index.
    if (!isPlantRecordEntry(plant)) return false;
    const VegRecord& r = gVegetationManager.records[plant];
    if (r.state == OBJECT_FREE) return false;
    const VegKindDef* def = gVegetationManager.defOfKind(r.kind);
    return def != nullptr && def->passable != 0;
}

bool tileHoldsOpenAirlock(int32_t slot) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return false;
    const StructureRecord* r = gStructureManager.structureAt(gMapGrid.structureIndex[slot]);
    return r != nullptr && isLiveState(r->state) && isAirlockType(r->type()) && r->airlockState != 0;
}

int32_t collectAirlockOrigins(AirlockOrigin* out, int32_t capacity) {
    const StructureManager& m = gStructureManager;
    int32_t count = 0;
    // Slot 0 is passed over, and a capacity of 0 or less writes nothing and returns 0.
    for (int32_t slot = 1; slot < m.slotBound && slot < STRUCTURE_SLOTS && count < capacity; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state) || !isAirlockType(r.type())) continue;
        out[count++] = AirlockOrigin{r.tileX, r.tileY, r.cell};
    }
    return count;
}
