// The building passes the tick calls that belong to the power, queries,
// defence and sight work; each is filled there.
#include "structures/structure_manager.h"

void StructureManager::balancePower(int32_t) {
    // TODO: balancePower
}

void StructureManager::updateConditionStats(int32_t) {
    // TODO: updateConditionStats
}

void StructureManager::rebuildForceFieldNetwork() {
    // TODO: rebuildForceFieldNetwork
}

void StructureManager::applySight(int32_t) {
    // TODO: applySight
}

void StructureManager::undoSight(int32_t) {
    // TODO: undoSight
}

void StructureManager::updateReserves() {
    // TODO: updateReserves
}
