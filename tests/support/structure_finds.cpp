/*
 * Scans the structure manager's records in slot order for those that are in use and match both
 * owner and type, to give the first slot or a count.
 */
#include "support/structure_finds.h"

#include "structures/structure_manager.h"

namespace support {

namespace {

bool isOfType(const StructureRecord& r, int32_t player, int32_t type) {
    return r.state != STRUCTURE_FREE && r.owner == player && r.type() == type;
}

}  // namespace

int32_t firstStructureOfType(int32_t player, int32_t type) {
    // Slot 0 is not searched, which leaves 0 free to mean "none".
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot)
        if (isOfType(gStructureManager.records[slot], player, type)) return slot;
    return 0;
}

int32_t structuresOfType(int32_t player, int32_t type) {
    int32_t n = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot)
        if (isOfType(gStructureManager.records[slot], player, type)) ++n;
    return n;
}

}  // namespace support
