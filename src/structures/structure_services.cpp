// The building passes the tick calls that belong to the power, queries,
// defence and sight work; each is filled there.
#include "structures/structure_manager.h"

void StructureManager::rebuildForceFieldNetwork() {
    // TODO: rebuildForceFieldNetwork
}


