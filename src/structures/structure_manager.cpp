#include "structures/structure_manager.h"

#include <memory>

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

int32_t StructureManager::isShielded(int32_t, int32_t) {
    // TODO: a live defence shield (type 80) within a squared tile distance
    // below 729, once the structure records exist.
    return 0;
}

const StructureRecord& StructureManager::record(int32_t slot) const {
    return slot >= 1 && slot < STRUCTURE_SLOTS ? records[slot] : records[0];
}

int32_t StructureManager::getMainLink(int32_t) {
    // TODO: link entry 0 of the structure records.
    return 0;
}

uint32_t StructureManager::serialOf(int32_t) {
    // TODO: the structure records.
    return 0;
}

int32_t StructureManager::findReadyMedicalBay(int32_t) {
    // TODO: the medical bays' charge and places.
    return 0;
}

void StructureManager::releaseUnitIfNamed(int32_t, uint32_t, int32_t, uint32_t) {
    // TODO: the unit slot and serial of the structure records.
}

int32_t StructureManager::interestOf(int32_t) {
    // TODO: the structure types' interest words.
    return 0;
}

int32_t StructureManager::findRingTileNearPeep(int32_t, int32_t, int32_t, int32_t*, int32_t*) {
    // TODO: the approach-tile searches of the structures.
    return 0;
}

int32_t StructureManager::findRingTileNearBridge(int32_t, int32_t, int32_t*, int32_t*) {
    // TODO: the approach-tile searches of the structures.
    return 0;
}

int32_t StructureManager::canOperate(int32_t, int32_t, int32_t) {
    // TODO: the use of structures by peeps.
    return 0;
}

int32_t StructureManager::stockOf(int32_t, int32_t) {
    // TODO: goods stocks.
    return 0;
}

AnimObject* StructureManager::animObject(int32_t slot) {
    return slot >= 1 && slot < ANIM_OBJECT_SLOTS ? &animObjects[slot] : nullptr;
}

void StructureManager::reset() {
    // Rebuilt in place: the records are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}

void StructureManager::setAirlockState(int32_t) {
    // TODO: airlockState of every record of type 98 or 106 whose state is
    // neither 0 nor 3, then MapGrid::updatePathCellsAroundStructure for
    // each, with the structure records; until then there are no airlocks.
}
