#pragma once
// Structure-type definitions.
#include <cstdint>

// Stores in every structure type the highest height flagged over its footprint.
void computeTypeHeights();

class StructureTypeDef {
public:
    // Non-zero for types whose cost is multiplied by the number of pieces placed.
    int16_t pricedPerPiece = 0;

    // The type's credit cost for a player.
    int32_t getCreditCost(int32_t player) const;
};

// The definition of a build item's structure type, or null.
const StructureTypeDef* structureDefForItemId(int32_t item);
