#include "world/vegetation_manager.h"

VegetationManager gVegetationManager;

int32_t VegetationManager::groundItemHeight(int32_t) const {
    // TODO: the ground items and the height column of their kind table; until
    // they exist nothing lies on a tile.
    return 0;
}

void VegetationManager::destroyPlantByHitAtTile(int32_t) {
    // TODO: the plant of the cell dies when its kind can be hit, with the
    // vegetation records.
}

const WorldObject* VegetationManager::plantInSlot(int32_t) const {
    // TODO: the vegetation records; until then no plant can be tracked.
    return nullptr;
}
