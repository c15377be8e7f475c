#pragma once
// The pool of flying objects and effects.
#include <cstdint>

struct WorldObject;

class FlyRecord {
public:
    int16_t type = 0;
};

class FlyPool {
public:
    // Hits of aliens on colonists in the current tick.
    int32_t alienAttackCount = 0;

    // The record in a slot, or null when the slot holds no fly.
    FlyRecord* flyInSlot(int32_t slot);
    void reset();

    // ---- Asked by the shared operations of map objects ---------------------
    // The map-object header of the fly in a slot, null when none.
    WorldObject* flyObject(int32_t slot);
    // Bursts at a map point: an explosion of a size, the same with sparks or
    // with debris, and hit particles.
    void spawnExplosion(int32_t x, int32_t y, int32_t height, int32_t size);
    void spawnExplosionWithSparks(int32_t x, int32_t y, int32_t height, int32_t size);
    void spawnExplosionWithDebris(int32_t x, int32_t y, int32_t height, int32_t size);
    void spawnHitParticles(int32_t x, int32_t y, int32_t height, int32_t extra, int32_t spread);
    // Sets the hit-flash word of a fly that damage reached.
    void setHitFlash(WorldObject* fly, int32_t value);
    // The live flies of a type in a cell's list.
    int32_t countFliesOfTypeInCell(int32_t cell, int32_t type);
};

extern FlyPool gFlyPool;
