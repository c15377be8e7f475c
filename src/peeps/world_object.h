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

class PeepRecord;

// The first 32-bit word of every definition a header points to; the shared
// operations on map objects branch on it.
enum ObjectClass : uint32_t {
    OBJECT_CLASS_PEEP_KIND = 0,
    OBJECT_CLASS_ROBOT_KIND = 1,
    OBJECT_CLASS_STRUCTURE_TYPE = 2,
    OBJECT_CLASS_ANIM_OBJECT = 3,
    OBJECT_CLASS_FLY_TYPE = 4,
    OBJECT_CLASS_VEG_KIND = 5,
    OBJECT_CLASS_NONE = 0xFFFFFFFF,  // a record bound to no definition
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

    // The ObjectClass of the definition, or OBJECT_CLASS_NONE without one.
    ObjectClass objectClass() const {
        return definition != nullptr ? *static_cast<const ObjectClass*>(definition) : OBJECT_CLASS_NONE;
    }
    // The record as a peep (a robot's peep-shaped start included); null
    // for every class but 0 and 1.
    PeepRecord* asPeep();
    const PeepRecord* asPeep() const;
    // The definition's weight as a target (tag 58, a signed 16-bit value);
    // 0 for classes without one.
    int32_t getTargetWeight() const;

    // ---- Placing (classes 0 and 1 keep their walking block) -----------------
    // Puts the object at pixel (x + 4, y + 4) and height z; callers pass
    // tile x 8. A peep or robot is left standing there. No cell list changes.
    void setPosition(int32_t x, int32_t y, int32_t z);
    // Leaves the cell, sets the position, enters the new cell.
    void moveToPosition(int32_t x, int32_t y, int32_t z);
    // Enters / leaves the occupant list of the cell (peeps and robots only);
    // past a step's switch point the tile and cell become the step's first.
    void linkToCell();
    void unlinkFromCell();
    // Hides the object and leaves the list / shows it and enters it.
    void takeOffMap();
    void putBackOnMap();
    // The screen offset inside the tile for the view rotation, and the
    // facing's per-pixel step added to it.
    void updateSubTileOffset();
    void addFacingOffset();

    // ---- Damage ---------------------------------------------------------------
    // Amount of damage from an attacker (player 0-4, or causes -1 the
    // ground, -2 a harm that never kills, -3 a silent one); 1 only from the
    // call that kills, 0 otherwise and for an object already dead.
    int32_t takeDamage(int32_t amount, int32_t attacker);
    void heal(int32_t amount);
    // The damage a fly of its type does, from the fly's owner, by the
    // table of fly types (peep_spare_operations.cpp); 1 when it killed.
    int32_t takeDamageFromFly(int32_t fly);
    // The ground, slime and force fields of the object's cell: the common
    // end of every peep, robot and fly tick.
    void applyCellHazards();

    // ---- Walking (peeps and robots) --------------------------------------------
    // 1 when a path to the tile is set up or the object stands on it.
    int32_t walkTo(int32_t x, int32_t y);
    // A path that keeps away from the player's base, from the current tile.
    int32_t walkToForPlayer(int32_t x, int32_t y, int32_t player);
    int32_t walkToAsOwner(int32_t x, int32_t y);
    // A path greedily towards a level of the player's base-distance map.
    int32_t walkByBaseDistance(int32_t maxSteps, int32_t level, int32_t player);
    // n steps (at most 800) in direction d, not tested for passability.
    void walkStraight(int32_t n, int32_t d);
    // Drops n steps from the end of the path.
    void stopShortOfPathEnd(int32_t n);
    void applyPendingShorten();
    void clearPath();
    // 1 when exactly three codes of the path are left, all the same even
    // direction: a trooper's walk ends in a straight run.
    // Always 0 for a dog bot, which does not roll (trooper_behaviour.cpp).
    int32_t isStraightFinish() const;
    // n + 1 pixels along the path; 1 while still walking.
    int32_t stepAlongPath(int32_t n);
    bool isAtDestination() const;
    bool isTargetOtherThan(int32_t x, int32_t y) const;
    bool isNotWalking() const;
    // Follows the rest of the path from the step tile until a tile of a
    // structure floor: the steps up to it and the last tile before it.
    void traceStraightPath(int32_t* steps, int32_t* x, int32_t* y) const;
    // Whether a charging walker may leap: not before its countdown runs
    // out, and only where the next five steps go straight on, at least six
    // short of the path's end.
    bool canLeapAhead();
    // A walk to a random tile within the radius of the cell; 1 when started.
    int32_t wanderNear(int32_t cell, int32_t radius);
    // The same, also onto structure floors (the rodent).
    int32_t wanderNearAllowingFloors(int32_t cell, int32_t radius);

    // The 156 bytes of the header. The definition is written as 0 and read
    // back as null: a loaded record is bound again by its kind. drawFade
    // and drawFlags are what the last draw left and are written as 0, so
    // that two machines save the same bytes.
    void writeHeaderTo(platform::ByteWriter& out) const;
    // Reads what writeHeaderTo wrote; a short image reads as zeros and
    // leaves the reader failed. Nothing is checked here: each record
    // class's load check validates the values.
    void readHeaderFrom(platform::ByteReader& in);
};
