#pragma once
// The fields of a structure record read so far by the map view and the tile
// effects: the shared map-object header (the header's kind and kindCopy are
// the structure's type and its copy), the centre tile and the links of its
// placement group. The full record comes with the structure records.
#include <cstdint>

#include "peeps/world_object.h"

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used
constexpr int32_t STRUCTURE_LINKS = 40;

struct StructureRecord : WorldObject {
    // tileX + footprint / 2, tileY + footprint / 2, and its map slot.
    uint16_t centreX = 0;
    uint16_t centreY = 0;
    uint32_t centreCell = 0;
    // The structures of its placement group by slot and serial; entry 0 is
    // the group's main structure (which holds itself there).
    uint16_t linkSlots[STRUCTURE_LINKS] = {};
    uint32_t linkSerials[STRUCTURE_LINKS] = {};
};
