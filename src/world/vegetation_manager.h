#pragma once
// The planet's vegetation: plant records and ground items.
#include <cstdint>

struct WorldObject;

constexpr int32_t VEG_KIND_TALLY_SIZE = 100;

class VegetationManager {
public:
    // The alive records of each vegetation kind, recounted every tick by the
    // vegetation pass.
    uint32_t kindTally[VEG_KIND_TALLY_SIZE] = {};

    // The height of ground item n's kind (its row of the kind table).
    int32_t groundItemHeight(int32_t item) const;

    void reset() { *this = VegetationManager{}; }

    // ---- Asked by the flies ------------------------------------------------------
    // A hit kills the plant of the cell when its kind can be hit.
    void destroyPlantByHitAtTile(int32_t cell);
    // The live plant record of a slot 1-2999, null when none.
    const WorldObject* plantInSlot(int32_t slot) const;
};

extern VegetationManager gVegetationManager;
