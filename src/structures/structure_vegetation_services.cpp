// What the plant searches ask of the structures.
#include "structures/structure_manager.h"
#include "structures/structure_record.h"

int32_t StructureManager::findAlienStorageWithRoom(int32_t player, int32_t) {
    // TODO: the room left after the loads the player's scavenger robots have
    // claimed (the structure queries). Until then any live alien storage of
    // the player with free capacity.
    constexpr int32_t ALIEN_STORAGE = 28;
    for (int32_t slot = 1; slot < slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = records[slot];
        if (!isLiveState(s.state) || s.owner != player || s.type() != ALIEN_STORAGE) continue;
        if (s.getFreeCapacity() > 0) return slot;
    }
    return 0;
}
