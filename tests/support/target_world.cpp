/*
 * Writes straight into the global structure records, map grid and session to complete a small
 * world for target searches. The SmallWorld must exist first, and its putStructure runs before the
 * centre and pixel fields are set on the same record.
 */
#include "support/target_world.h"

#include <cstring>

#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace support {

int32_t putTargetStructure(SmallWorld& world, int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
    world.putStructure(slot, type, owner, x, y);
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    StructureRecord& r = gStructureManager.records[slot];
    // Integer division: at x 250 both a footprint of 2 and one of 3 give the centre 251.
    r.centreX = static_cast<uint16_t>(x + def->footprint / 2);
    r.centreY = static_cast<uint16_t>(y + def->footprint / 2);
    // A centre outside the diamond has no cell of its own and gets 0.
    r.centreCell = isDiamondTile(r.centreX, r.centreY) ? static_cast<uint32_t>(SmallWorld::slot(r.centreX, r.centreY)) : 0;
    r.pixelX = static_cast<int16_t>(x * 8);
    r.pixelY = static_cast<int16_t>(y * 8);
    return slot;
}

void putFloor(int32_t floorSlot, int32_t x, int32_t y, int32_t size) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            // Tiles of the square that fall off the diamond are skipped, as the grid is indexed by
            // diamond slot.
            if (isDiamondTile(x + dx, y + dy))
                gMapGrid.networkStructureIndex[SmallWorld::slot(x + dx, y + dy)] = static_cast<uint16_t>(floorSlot);
        }
    }
}

void seeEverything() { std::memset(gMapGrid.fog, 0, sizeof gMapGrid.fog); }

void setSides(std::initializer_list<uint32_t> sides) {
    int32_t p = 0;
    for (uint32_t s : sides) {
        // Sides beyond the sixth are ignored, and with fewer than six the remaining players keep
        // their values.
        if (p < 6) gGameSession.tail.playerSlotMap[p++] = s;
    }
}

}  // namespace support
