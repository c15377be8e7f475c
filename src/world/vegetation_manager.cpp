#include "world/vegetation_manager.h"

VegetationManager gVegetationManager;

int32_t VegetationManager::groundItemHeight(int32_t) const {
    // TODO: the ground items and the height column of their kind table; until
    // they exist nothing lies on a tile.
    return 0;
}
