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
    // 1 when a fly of a type that blocks its tile (tag 5018) is over the
    // tile of the slot: no structure may be placed there.
    int32_t isTileBlockedByFly(int32_t tileSlot);
    // Whether the structure's craft (the fly of that slot and serial) is
    // alive and busy.
    bool isBusyCraft(int32_t slot, uint32_t serial);
    void reset();
};

extern FlyPool gFlyPool;
