#include "search/search_records.h"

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
