#include "structures/structure_types.h"

void computeTypeHeights() {
    // TODO: structure types.
}

int32_t StructureTypeDef::getCreditCost(int32_t) const {
    // TODO: the type's price words.
    return 0;
}

const StructureTypeDef* structureDefForItemId(int32_t) {
    // TODO: the structure-type registry.
    return nullptr;
}
