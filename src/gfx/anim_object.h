#pragma once
// An animated map object: a part that a structure places on the map
// beside itself, kept in the structure manager's 3,000 slots.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

struct AnimObjectDef;

// The record's saved image: the header, then the fields below in the
// 32-bit layout (block 3082 holds 3,000 of them).
constexpr size_t ANIM_OBJECT_SAVED_BYTES = 204;

struct AnimObject : WorldObject {
    int32_t owningStructure;
    int16_t nextInTile;  // the next object of the same tile; 0 the end
    // The part is drawn only while this is not 0; 1 from creation.
    uint16_t visible;
    int16_t tickCounters[2];  // cleared by every pass, which keeps their values below
    int16_t previousTickCounters[2];
    int16_t childSlot;  // 0 none
    uint32_t childSerial;
    // The peeps using the part, 0 free; a place is free only when both
    // main words are 0. The two further words count in the any-user test.
    uint16_t userSlot;
    uint16_t secondUserSlot;
    uint16_t furtherUserSlots[2];
    // The level the world draw draws the part at (0 opaque, 32 not at all)
    // and its offset from the tile's pen, both set by the owning behaviour.
    int16_t shadeLevel;
    int16_t drawOffsetX;
    int16_t drawOffsetY;
    int16_t holdCounter;  // free for the owning behaviour
    float floatHeight;  // zero-g playroom parts
    float floatSpeed;

    const AnimObjectDef* objectDef() const { return static_cast<const AnimObjectDef*>(definition); }

    // Frees the child first while its serial still matches, takes the
    // record out of its tile's chain and zeroes it.
    void free();

    // Either of the two main user words is set.
    bool hasUser() const { return userSlot != 0 || secondUserSlot != 0; }
    // Any of the four user words is set.
    bool hasAnyUser() const { return hasUser() || furtherUserSlots[0] != 0 || furtherUserSlots[1] != 0; }

    // The 204 bytes of the saved image; the header's definition is written
    // as 0 and read back as null (rebindAnimObjectDefs binds it again).
    // Nothing is checked on reading: the block's load validates.
    void writeTo(platform::ByteWriter& out) const;
    void readFrom(platform::ByteReader& in);
};
