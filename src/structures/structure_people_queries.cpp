// What the colonists' needs and meetings ask of the structures.
#include "structures/structure_manager.h"

int32_t StructureManager::isOperating(int32_t structure) {
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return 0;
    const StructureRecord& r = records[structure];
    return r.state != 0 && r.operating != 0 ? 1 : 0;
}

int32_t StructureManager::findEntranceTile(int32_t, int32_t*, int32_t*) {
    // TODO: the structure's entrance tile.
    return 0;
}

int32_t StructureManager::findExitTile(int32_t, int32_t*, int32_t*) {
    // TODO: the tile a peep inside the structure leaves it by.
    return 0;
}
