/*
 * Rebuilds one shared flag table by scanning the structure slots for an owner and type, so each
 * call replaces the marks of the call before.
 */
#include "structures/building_marks.h"

#include <algorithm>
#include <iterator>

#include "structures/structure_manager.h"

int32_t gBuildingListFlags[BUILDING_LIST_FLAGS] = {};

void markBuildingsOfType(int32_t owner, int32_t type) {
    std::fill(std::begin(gBuildingListFlags), std::end(gBuildingListFlags), 0);
    StructureManager& manager = gStructureManager;
    // The manager's bound is capped at the table size before the scan.
    const int32_t bound = std::min(manager.slotBound, STRUCTURE_SLOTS);
    for (int32_t slot = 1; slot < bound; ++slot) {
        const StructureRecord* s = manager.structureAt(slot);
        if (s == nullptr || !isLiveState(s->state) || s->type() != type || s->owner != owner) continue;
        const int32_t n = s->backLinkIndex;
        if (n > 0 && n < BUILDING_LIST_FLAGS) gBuildingListFlags[n] = 1;
    }
}
