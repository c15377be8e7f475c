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

WorldObject* FlyPool::flyObject(int32_t) {
    // TODO: the fly records.
    return nullptr;
}

void FlyPool::spawnExplosion(int32_t, int32_t, int32_t, int32_t) {
    // TODO: explosion flies.
}

void FlyPool::spawnExplosionWithSparks(int32_t, int32_t, int32_t, int32_t) {
    // TODO: explosion and spark flies.
}

void FlyPool::spawnExplosionWithDebris(int32_t, int32_t, int32_t, int32_t) {
    // TODO: explosion and debris flies.
}

void FlyPool::spawnHitParticles(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: hit-particle flies.
}

void FlyPool::setHitFlash(WorldObject*, int32_t) {
    // TODO: the hit-flash word of the fly records.
}

int32_t FlyPool::countFliesOfTypeInCell(int32_t, int32_t) {
    // TODO: the flies' cell lists.
    return 0;
}
