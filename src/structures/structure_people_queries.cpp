// What the colonists' needs and meetings ask of the structures.
#include "structures/structure_manager.h"

int32_t StructureManager::isOperating(int32_t structure) {
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return 0;
    const StructureRecord& r = records[structure];
    return r.state != 0 && r.operating != 0 ? 1 : 0;
}

void StructureManager::startPairCountdown(int32_t, int32_t) {
    // TODO: the social areas' `pairCountdown`, counted down by their tick.
}

int32_t StructureManager::hasLikedFacility(int32_t) {
    // TODO: a live structure of the peep's owner whose interest (not 0, 100
    // or 102; not type 51) the peep likes above 3.
    return 0;
}

int32_t StructureManager::ownerHasFood(int32_t) {
    // TODO: the mess halls' annexes and the warehouses' food.
    return 0;
}

int32_t StructureManager::findNearestFreeShower(int32_t) {
    // TODO: the shower blocks (type 128) with a free user part.
    return 0;
}

bool StructureManager::namesUnit(int32_t, uint32_t, int32_t, uint32_t) {
    // TODO: the unit slot and serial of the structure records.
    return false;
}

int32_t StructureManager::findEntranceTile(int32_t, int32_t*, int32_t*) {
    // TODO: the structure's entrance tile.
    return 0;
}

int32_t StructureManager::findExitTile(int32_t, int32_t*, int32_t*) {
    // TODO: the tile a peep inside the structure leaves it by.
    return 0;
}
