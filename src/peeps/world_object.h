#pragma once
// The header that begins every record of a thing on the map: peeps,
// robots, structures, flies, plants and animated structure parts.
#include <cstdint>

#include "gfx/animated_sprite.h"

enum WorldObjectState : int16_t {
    OBJECT_FREE = 0,
    OBJECT_NEW = 1,  // created on this tick
    OBJECT_LIVE = 2,
    OBJECT_DYING = 3,
};

struct WorldObject {
    AnimatedSprite sprite;
    const void* definition;  // the kind's definition; its first word is the ObjectClass
    int16_t kind;
    int16_t kindCopy;
    int16_t state;
    int16_t owner;
    int16_t ownerCopy;
    uint32_t serial;
    uint32_t creationTick;
    int16_t slot;
    int32_t randomValue;  // animated parts: their draw from the random table
    int32_t hitPoints;
    int32_t maxHitPoints;
    int32_t hitPointPercent;
    int16_t destroyed;
    int16_t x;  // pixel position
    int16_t y;
    int16_t z;
    int16_t tileX;
    int16_t tileY;
    int32_t mapCell;  // the tile's slot on the map grid

    // Zero-fills the header of a record.
    static void clearHeader(WorldObject* record);
};
