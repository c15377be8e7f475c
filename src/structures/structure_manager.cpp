#include "structures/structure_manager.h"

#include <memory>

StructureManager gStructureManager;

AnimObject* StructureManager::animObject(int32_t slot) {
    return slot >= 1 && slot < ANIM_OBJECT_SLOTS ? &animObjects[slot] : nullptr;
}

void StructureManager::reset() {
    // Rebuilt in place: the records are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}
