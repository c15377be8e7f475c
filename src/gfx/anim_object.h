#pragma once
// An animated map object: a part that a structure places on the map
// beside itself, kept in the structure manager's 3,000 slots.
#include <cstdint>

#include "peeps/world_object.h"

struct AnimObjectDef;

struct AnimObject : WorldObject {
    int32_t owningStructure;
    int16_t nextInTile;  // the next object of the same tile; 0 the end
    int16_t fresh;
    int16_t tickCounters[2];  // cleared by every pass, which keeps their values below
    int16_t previousTickCounters[2];
    int16_t childSlot;  // 0 none
    uint32_t childSerial;
    // The peeps using the part: a place is free only while both main words
    // are 0; the any-user test reads all four.
    uint16_t userSlot;
    uint16_t secondUserSlot;
    uint16_t furtherUserSlots[2];
    // The level the world draw draws the part at (0 opaque, 32 not at all)
    // and its offset from the tile's pen, both set by the owning behaviour.
    int16_t shadeLevel;
    int16_t drawOffsetX;
    int16_t drawOffsetY;

    bool hasUser() const { return userSlot != 0 || secondUserSlot != 0; }
    bool hasAnyUser() const { return hasUser() || furtherUserSlots[0] != 0 || furtherUserSlots[1] != 0; }

    const AnimObjectDef* objectDef() const { return static_cast<const AnimObjectDef*>(definition); }

    // Frees the child first while its serial still matches, takes the
    // record out of its tile's chain and zeroes it.
    void free();
};
