#pragma once
// The header that begins every record of a thing on the map: peeps,
// robots, structures, flies, plants and animated structure parts.
#include <cstddef>
#include <cstdint>

#include "gfx/animated_sprite.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// The first 32-bit word of every definition a header points to; the shared
// operations on map objects branch on it.
enum ObjectClass : uint32_t {
    OBJECT_CLASS_PEEP_KIND = 0,
    OBJECT_CLASS_ROBOT_KIND = 1,
    OBJECT_CLASS_STRUCTURE_TYPE = 2,
    OBJECT_CLASS_ANIM_OBJECT = 3,
    OBJECT_CLASS_FLY_TYPE = 4,
    OBJECT_CLASS_VEG_KIND = 5,
};

// The general record states; peeps and robots have states of their own.
enum WorldObjectState : uint16_t {
    OBJECT_FREE = 0,
    OBJECT_NEW = 1,  // created on this tick
    OBJECT_LIVE = 2,
    OBJECT_DYING = 3,
};

// The header's saved image: the fields at their offsets in the 32-bit
// layout, which every record's block begins with.
constexpr size_t WORLD_OBJECT_SAVED_BYTES = 156;

struct WorldObject {
    AnimatedSprite sprite;
    const void* definition;  // the kind's definition; its first word is the ObjectClass
    int16_t kind;
    uint16_t state;
    int16_t kindCopy;  // the shared operations branch on this copy
    uint16_t classWords58[3];
    uint16_t activity;     // peeps and robots: what they are doing (1 at creation)
    uint16_t socialState;  // peeps and robots
    int16_t owner;         // player 0-4; 0 unowned
    int16_t ownerCopy;     // the owner at creation
    uint32_t serial;
    uint32_t createdTick;
    int16_t slot;
    uint16_t classWord82;
    int32_t randomValue;  // drawn from the main cursor at creation
    uint16_t classWords88[4];
    int32_t hitPoints;
    int32_t maxHitPoints;
    uint16_t hitPercent;
    uint16_t classWord106;
    int16_t pixelX;  // map pixels, 8 to a tile
    int16_t pixelY;
    int16_t height;  // pixels above the ground
    int16_t tileX;
    int16_t tileY;
    uint16_t classWord118;
    // The tile's slot on the map grid. Signed: a slot worked out for a
    // tile off the map may lie below 0, and must not look like a large one.
    int32_t cell;
    uint16_t dead;       // 1 once killed
    int16_t drawFade;    // peeps, robots, flies: the draw's opacity level
    uint16_t drawFlags;  // peeps, robots, flies: the draw's darkening level
    uint16_t classWords130[2];
    int16_t hitEffectCountdown;  // ticks until the next hit effect may show
    uint16_t classWords136[10];

    // Zero-fills the header of a record.
    static void clearHeader(WorldObject* record);

    // The 156 bytes of the header. The definition is written as 0 and read
    // back as null: a loaded record is bound again by its kind. drawFade
    // and drawFlags are what the last draw left and are written as 0, so
    // that two machines save the same bytes.
    void writeHeaderTo(platform::ByteWriter& out) const;
    // Reads what writeHeaderTo wrote; a short image reads as zeros and
    // leaves the reader failed. Nothing is checked here: each record
    // class's load check validates the values.
    void readHeaderFrom(platform::ByteReader& in);

    // Damage to any map object from a player 0-4 or a cause (-1, -2, -3);
    // 1 when it killed the object by this call, else 0.
    int32_t takeDamage(int32_t amount, int32_t attacker);
    // The hazards of the object's cell, at the end of its tick.
    void applyCellHazards();
};
