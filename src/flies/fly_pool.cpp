#include "flies/fly_pool.h"

FlyPool gFlyPool;

FlyRecord* FlyPool::flyInSlot(int32_t slot) {
    // TODO: the fly records with their header and states; a record is in
    // use while its state is not 0.
    if (slot < 1 || slot >= FLY_SLOTS) return nullptr;
    return flies[slot].state != 0 ? &flies[slot] : nullptr;
}

void FlyPool::reset() {
    // TODO: the pool's other words with the fly records.
    alienAttackCount = 0;
    for (FlyRecord& f : flies) f = FlyRecord{};
}
