#pragma once
// The fields of a structure record that the map view reads so far: where
// the footprint starts and its centre tile. The full record, with the
// shared map-object header in front, comes with the structure records.
#include <cstdint>

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used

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
};
