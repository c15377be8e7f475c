#include "world/vegetation_manager.h"

VegetationManager gVegetationManager;

int32_t VegetationManager::groundItemHeight(int32_t) const {
    // TODO: the ground items and the height column of their kind table; until
    // they exist nothing lies on a tile.
    return 0;
}

int32_t VegetationManager::plantKind(int32_t) const {
    // TODO: the plant records; until they exist no record has a kind.
    return 0;
}

int32_t VegetationManager::groundItemKindAt(int32_t, int32_t*, int32_t*) const {
    // TODO: the ground items; until they exist no item has a kind.
    return 0;
}

int32_t VegetationManager::groundItemLevelAt(int32_t) const {
    // TODO: the turf items and their level (4 - parameter / 16); until they
    // exist no tile carries turf.
    return 0;
}
