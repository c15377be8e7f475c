#include "flies/fly_pool.h"

FlyPool gFlyPool;

FlyRecord* FlyPool::flyInSlot(int32_t) {
    // TODO: the fly records.
    return nullptr;
}

void FlyPool::reset() {
    // TODO: clear the 6,000 fly records.
    alienAttackCount = 0;
}
