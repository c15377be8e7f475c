// A random structure for the fly pool's meteor showers.
#include "app/random_table.h"
#include "structures/structure_manager.h"

int32_t StructureManager::pickRandomStructure(int32_t owner) {
    // TODO: the structure queries' own version (with pickRandomOfType beside
    // it); this one counts and picks as they do, so the draws stay the same.
    const int32_t bound = slotBound >= 1 && slotBound <= STRUCTURE_SLOTS ? slotBound : STRUCTURE_SLOTS;
    int32_t n = 0;
    for (int32_t s = 1; s < bound; ++s)
        if (records[s].state == STRUCTURE_ACTIVE && (owner == 0 || records[s].owner == owner)) ++n;
    if (n == 0) return 0;
    int32_t k = gRandomTable.next() % n;
    for (int32_t s = 1; s < bound; ++s) {
        if (records[s].state != STRUCTURE_ACTIVE || (owner != 0 && records[s].owner != owner)) continue;
        if (k-- == 0) return s;
    }
    return 0;
}
