#pragma once
// The pool of flying objects and effects.
#include <cstdint>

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
    // Fragments thrown around a map pixel point at height z, 4 more for each n.
    void scatterFragments(int32_t x, int32_t y, int32_t z, int32_t n);
    void reset();
};

extern FlyPool gFlyPool;
