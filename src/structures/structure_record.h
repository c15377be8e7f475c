#pragma once
// A structure record: the map-object header (tile, cell, owner, state,
// serial, hit points, the main sprite), then the words the map grid reads
// and writes when it places, stamps, moves and removes structures. The
// full record, with every word of the building behaviours, comes with the
// structure records; these fields carry its names.
#include <cstdint>

#include "peeps/world_object.h"

class StructureTypeDef;

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used

constexpr int32_t STRUCTURE_LINKS = 40;
constexpr int32_t STRUCTURE_PARTS = 30;
constexpr int32_t FOOTPRINT_SLOTS = 36;

// The record states; a structure is live while it is neither free nor
// being destroyed.
enum StructureState : uint16_t {
    STRUCTURE_FREE = 0,
    STRUCTURE_NEW = 1,
    STRUCTURE_ACTIVE = 2,
    STRUCTURE_DOOMED = 3,
};

inline bool isLiveState(uint32_t state) { return state != STRUCTURE_FREE && state != STRUCTURE_DOOMED; }

struct StructureRecord : WorldObject {
    // The header's words under the names the building code uses.
    int16_t& type() { return kind; }
    int32_t type() const { return kind; }
    int16_t& typeCopy() { return kindCopy; }
    int32_t typeCopy() const { return kindCopy; }
    uint16_t& deleteNow() { return dead; }
    uint32_t deleteNow() const { return dead; }
    const StructureTypeDef* def() const { return static_cast<const StructureTypeDef*>(definition); }

    AnimatedSprite sprite2;  // the second sprite: its frames go to layer 1
    uint16_t placementArg;
    // tileX + footprint / 2, tileY + footprint / 2, and its map slot.
    uint16_t centreX;
    uint16_t centreY;
    uint32_t centreCell;
    uint16_t operating;  // 0 while it does not work
    // 1 apply the sight on the next tick, -1 undo and apply, 0 done.
    int16_t sightRefresh;
    // The members of its placement group; entry 0 is the group's main
    // structure, which holds itself there.
    uint16_t linkSlots[STRUCTURE_LINKS];
    uint32_t linkSerials[STRUCTURE_LINKS];
    // Where this structure stands in its group: 0 the main structure, k
    // the group's k-th member.
    uint16_t backLinkIndex;
    uint16_t partIndex[STRUCTURE_PARTS];  // AnimObject slot of part k, 0 none
    uint32_t partSerial[STRUCTURE_PARTS];
    uint16_t craftIndex;  // the fly created with it
    uint32_t craftSerial;
    // The look's first frame: (random value mod variantCount) x footprint².
    uint16_t variantOffset;
    // The definition's workerJob and useKind, copied by the placement.
    uint16_t jobCode;
    uint16_t useCode;
    uint16_t restampRequest;  // the building tick stamps it again
    uint16_t powered;
    int32_t progressValue;  // the map's stamping picks looks by it
    // The map slots of the first 36 footprint tiles, in the order of the
    // square iteration at placement.
    uint32_t footprintSlots[FOOTPRINT_SLOTS];
    uint16_t buildItemId;
    uint16_t buildSequence;  // the owner's build count at placement
    // What the world draw reads to shade a structure and its parts and to
    // show its status icons.
    int16_t damage;        // 100 or more: damaged and unusable
    uint16_t noticeIcon;   // 1-3: the notice shown over it
    int16_t supplyReached;  // network structures: the supply reaches them
    // Where the world draw put the structure's tile on the back buffer this
    // frame; view state, never read by the simulation and saved as 0.
    int16_t screenX;
    int16_t screenY;

    // Sight requests around the structure after it was built or its power
    // changed.
    void requestSightRefreshNearby();
};
