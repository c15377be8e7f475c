#pragma once
// The fields of a structure record read so far by the map view, the world
// draw and the tile effects: the shared map-object header (its kind and
// kindCopy are the structure's type and the type's copy; its hit points are
// the structure's), the centre tile, the links of its placement group and
// the words the draw shades and marks by. The full record comes with the
// structure records.
#include <cstdint>

#include "peeps/world_object.h"

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used
constexpr int32_t STRUCTURE_LINKS = 40;

struct StructureRecord : WorldObject {
    // tileX + footprint / 2, tileY + footprint / 2, and its map slot.
    uint16_t centreX = 0;
    uint16_t centreY = 0;
    uint32_t centreCell = 0;

    // What the world draw reads to shade a structure and its parts and to
    // show its status icons.
    uint16_t operating = 0;      // 1 while the structure works
    int16_t damage = 0;          // 100 or more: damaged and unusable
    uint16_t noticeIcon = 0;     // 1-3: the notice shown over it
    uint16_t buildSequence = 0;  // the owner's count of placements, shown in the editor
    int16_t supplyReached = 0;   // network structures: the supply reaches them
    // The structures of its placement group by slot and serial; entry 0 is
    // the group's main structure (which holds itself there).
    uint16_t linkSlots[STRUCTURE_LINKS] = {};
    uint32_t linkSerials[STRUCTURE_LINKS] = {};
    // Where the world draw put the structure's tile on the back buffer this
    // frame; view state, never read by the simulation and saved as 0.
    int16_t screenX = 0;
    int16_t screenY = 0;
};
