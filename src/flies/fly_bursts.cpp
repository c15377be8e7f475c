// The bursts that impacts and deaths leave: explosions with their debris.
#include "flies/fly_pool.h"

void FlyPool::spawnExplosion(int32_t, int32_t, int32_t, int32_t) {
    // TODO: bursts (the explosion flies of the size, from the main cursor).
}

void FlyPool::spawnExplosionWithDebris(int32_t, int32_t, int32_t, int32_t) {
    // TODO: bursts (the explosion and its debris within 40 pixels).
}

void FlyPool::spawnExplosionWithFineDebris(int32_t, int32_t, int32_t, int32_t) {
    // TODO: bursts (the explosion and its fine debris within 20 pixels).
}
