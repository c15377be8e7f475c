#pragma once
// The planet's vegetation: plant records and ground items.
#include <cstdint>

constexpr int32_t VEG_KIND_TALLY_SIZE = 100;

class VegetationManager {
public:
    // The alive records of each vegetation kind, recounted every tick by the
    // vegetation pass.
    uint32_t kindTally[VEG_KIND_TALLY_SIZE] = {};

    // The kind of plant record 1-2999; 0 for none.
    int32_t plantKind(int32_t record) const;
    // The kind of ground item 1-4999 and its tile; 0 for none.
    int32_t groundItemKindAt(int32_t item, int32_t* tileX, int32_t* tileY) const;
    // The height of ground item n's kind (its row of the kind table).
    int32_t groundItemHeight(int32_t item) const;

    void reset() { *this = VegetationManager{}; }
};

extern VegetationManager gVegetationManager;
