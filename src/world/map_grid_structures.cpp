// Building at a tile: the build command's entry to the grid's placement.
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

int32_t MapGrid::buildStructure(int32_t player, int32_t x, int32_t y, int32_t item, int32_t footprint,
                                int32_t shapeArg, int32_t, int32_t appearanceAction, int32_t appearanceFrame) {
    // TODO: the placement test, the price and clearing the ground before
    // the placement (the world reset and building-at-a-tile work).
    const int32_t type = itemIdToStructureType(item);
    if (structureTypeDef(type) == nullptr) return 0;
    const int32_t main = placeStructure(player, x, y, type, footprint, shapeArg, 0, 0, appearanceAction,
                                        appearanceFrame);
    StructureRecord* head = gStructureManager.structureAt(main);
    if (head == nullptr) return 0;
    // The group remembers the item it was built from.
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        StructureRecord* member = gStructureManager.structureAt(head->linkSlots[k]);
        if (member != nullptr && member->serial == head->linkSerials[k])
            member->buildItemId = static_cast<uint16_t>(item);
    }
    return main;
}
