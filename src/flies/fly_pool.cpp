#include "flies/fly_pool.h"

FlyPool gFlyPool;

FlyRecord* FlyPool::flyInSlot(int32_t) {
    // TODO: the fly records.
    return nullptr;
}

int32_t FlyPool::isTileBlockedByFly(int32_t) {
    // TODO: the tile's list of flies and their types' blocking flag.
    return 0;
}

bool FlyPool::isBusyCraft(int32_t, uint32_t) {
    // TODO: the fly records and the craft's busy word.
    return false;
}

void FlyPool::reset() {
    // TODO: clear the 6,000 fly records.
    alienAttackCount = 0;
}
