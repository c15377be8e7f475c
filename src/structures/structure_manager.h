#pragma once
// The structure records and the queries other subsystems ask of them.
#include <cstdint>

class StructureManager {
public:
    // The slot of the owner's first live structure of the type, 0 when none.
    int32_t findFirstOfType(int32_t owner, int32_t type);
    // Units of the goods kind held in the owner's active warehouses.
    int32_t countWarehouseStock(int32_t owner, int32_t goodsKind);
    // Whether the record at the slot still has the serial (a structure
    // reference stays valid only that long).
    bool isReferenceValid(int32_t slot, uint32_t serial);
};

extern StructureManager gStructureManager;
