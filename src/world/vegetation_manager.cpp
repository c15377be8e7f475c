#include "world/vegetation_manager.h"

VegetationManager gVegetationManager;

int32_t VegetationManager::plantKind(int32_t) const {
    // TODO: the plant records.
    return 0;
}

int32_t VegetationManager::groundItemKindAt(int32_t, int32_t* tileX, int32_t* tileY) const {
    // TODO: the ground items.
    *tileX = 0;
    *tileY = 0;
    return 0;
}

int32_t VegetationManager::groundItemHeight(int32_t) const {
    // TODO: the ground items and the height column of their kind table; until
    // they exist nothing lies on a tile.
    return 0;
}
