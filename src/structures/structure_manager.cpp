#include "structures/structure_manager.h"

StructureManager gStructureManager;

int32_t StructureManager::findFirstOfType(int32_t, int32_t) {
    // TODO: the structure records.
    return 0;
}

int32_t StructureManager::countWarehouseStock(int32_t, int32_t) {
    // TODO: goods stocks and warehouses.
    return 0;
}

bool StructureManager::isReferenceValid(int32_t, uint32_t) {
    // TODO: the structure records.
    return false;
}
