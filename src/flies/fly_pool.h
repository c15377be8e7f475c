#pragma once
// The pool of flying objects and effects.
#include <cstdint>

// Fly records 1-5999; slot 0 is not used.
constexpr int32_t FLY_SLOTS = 6000;

class FlyRecord {
public:
    uint16_t state = 0;  // 0 a free record
    int16_t type = 0;
    // Read by the world draw: a fly is picked only while it has hit points,
    // sorted into the draw's passes by its height, and reached through the
    // list of the tile it is over.
    int32_t hitPoints = 0;
    int16_t height = 0;
    uint16_t nextInCell = 0;

    // The world draw's calls (fly_draw.cpp): registers the fly in the draw
    // list for the tile at the pen and returns the next fly of the tile's
    // list; draws the fly of a draw-list entry.
    int32_t queueDraw(int32_t penX, int32_t penY, int32_t slot, int32_t lift, int32_t darkness);
    void draw();
};

class FlyPool {
public:
    // Hits of aliens on colonists in the current tick.
    int32_t alienAttackCount = 0;
    FlyRecord flies[FLY_SLOTS] = {};

    // The record in a slot, or null when the slot holds no fly.
    FlyRecord* flyInSlot(int32_t slot);
    void reset();
};

extern FlyPool gFlyPool;
