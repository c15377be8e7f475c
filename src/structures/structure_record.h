#pragma once
// The fields of a structure record that the map view reads so far: where
// the footprint starts and its centre tile. The full record, with the
// shared map-object header in front, comes with the structure records.
#include <cstdint>

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used
constexpr int32_t STRUCTURE_LINKS = 40;

struct StructureRecord {
    int16_t state = 0;  // 0 free
    int16_t owner = 0;
    // The top corner of the footprint and its map slot.
    int16_t tileX = 0;
    int16_t tileY = 0;
    int32_t cell = 0;
    // tileX + footprint / 2, tileY + footprint / 2, and its map slot.
    uint16_t centreX = 0;
    uint16_t centreY = 0;
    uint32_t centreCell = 0;

    // What the world draw reads to shade a structure and its parts and to
    // show its status icons.
    int16_t type = 0;
    uint16_t operating = 0;   // 1 while the structure works
    int16_t damage = 0;       // 100 or more: damaged and unusable
    uint16_t noticeIcon = 0;  // 1-3: the notice shown over it
    uint16_t buildSequence = 0;  // the owner's count of placements, shown in the editor
    int16_t supplyReached = 0;   // network structures: the supply reaches them
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    uint16_t hitPercent = 0;
    uint16_t linkSlots[STRUCTURE_LINKS] = {};  // entry 0 the main structure of its group
    // Where the world draw put the structure's tile on the back buffer this
    // frame; view state, never read by the simulation and saved as 0.
    int16_t screenX = 0;
    int16_t screenY = 0;
};
