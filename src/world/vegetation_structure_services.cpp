// The vegetation searches the structures' work tests ask.
#include "world/vegetation_manager.h"

int32_t VegetationManager::findWeedTarget(int32_t, int32_t) {
    // TODO: the weed search (the roster's exclusion list, the eight approach
    // directions with their near and far tiles). Until then no weed is found.
    return 0;
}

int32_t VegetationManager::findNearestReachableOfKind(int32_t, int32_t* record, int32_t, int32_t) {
    // TODO: the nearest visible live iridium crystals (while the home has
    // room) or protoraptor pod (while the alien storage has room) beside
    // the start's zone. Until then none is found.
    *record = 0;
    return 0;
}
