#include "search/search_records.h"

#include "world/vegetation_manager.h"

bool plantLetsWalkersThrough(int32_t) {
    // TODO: the walk-through flag (tag 7019) of the plant's VegKindDef, with
    // the vegetation kinds and records; until then every plant blocks.
    return false;
}

bool tileHoldsOpenAirlock(int32_t) {
    // TODO: the tile's structureIndex, that record's type (98 or 106) and
    // airlockState, with the structure records; until then no tile holds an
    // open airlock.
    return false;
}

int32_t collectAirlockOrigins(AirlockOrigin*, int32_t) {
    // TODO: the live structure records (state neither 0 nor 3) of types 98
    // and 106 in slots 1 to slotBound - 1, with the structure records.
    return 0;
}

bool readPlantRecord(int32_t entry, PlantFacts* out) {
    const VegRecord* r = gVegetationManager.recordInSlot(entry);
    if (r == nullptr) return false;
    out->kind = r->kindCopy;
    out->hitPoints = r->hitPoints;
    out->dead = r->dead;
    out->serial = r->serial;
    out->pixelX = r->pixelX;
    out->pixelY = r->pixelY;
    out->spawned = r->spawned;
    const VegKindDef* def = VegetationManager::defOfKind(r->kindCopy);
    out->targetValue = def != nullptr ? def->targetPriority : 0;
    return true;
}
