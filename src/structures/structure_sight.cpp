// Structure sight on the fog maps: a structure's requests to apply its
// sight again, the square sight of the ordinary structures, and the fog put
// back over a footprint before the structures around it see again. Sight
// is written into the owner's map (all four for player 0) the same way on
// every machine, whoever plays there.
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t CHICKEN_FARMER = 104;
constexpr int32_t TRANSPORTER = 143;
// The chicken farmer sees from a smaller square than its footprint.
constexpr int32_t CHICKEN_FARMER_SIDE = 5;

constexpr uint8_t FOG_DIM = 150;
constexpr uint8_t FOG_BORDER = 127;
constexpr uint8_t FOG_CLEAR = 0;

int32_t sightSide(const StructureRecord& r) {
    if (r.typeCopy() == CHICKEN_FARMER) return CHICKEN_FARMER_SIDE;
    return r.def() != nullptr ? r.def()->footprint : 0;
}

void lowerTile(int32_t owner, int32_t x, int32_t y, uint8_t value) {
    if (MapView::isOnMap(x, y)) gMapGrid.lowerFog(owner, MapView::tileToSlot(x, y), value);
}

}  // namespace

void StructureManager::refogStructureArea(int32_t slot) {
    const StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    refogFootprintArea(r->owner, r->tileX, r->tileY, sightSide(*r));
}

void StructureManager::applySight(int32_t slot) {
    const StructureRecord* found = structureAt(slot);
    const StructureTypeDef* def = found != nullptr ? found->def() : nullptr;
    if (def == nullptr || def->revealKind < 0) return;
    const StructureRecord& r = *found;
    const int32_t n = sightSide(r);
    if (def->revealKind == 0) {
        for (int32_t y = r.tileY; y < r.tileY + n; ++y)
            for (int32_t x = r.tileX; x < r.tileX + n; ++x) lowerTile(r.owner, x, y, FOG_DIM);
        return;
    }
    uint8_t cap = FOG_CLEAR;
    if (def->revealKind == 1) {
        if (r.typeCopy() == TRANSPORTER && gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] == 0) return;
        cap = def->powerUse != 0 && r.operating == 0 ? FOG_DIM : FOG_CLEAR;
    } else if (def->revealKind == 2) {
        cap = FOG_DIM;
    }
    const int32_t side = n + 2;
    const bool border = cap == FOG_CLEAR && def->hasSurround != 0;
    for (int32_t j = 0; j < side; ++j) {
        for (int32_t i = 0; i < side; ++i) {
            const bool edge = i == 0 || j == 0 || i == side - 1 || j == side - 1;
            if (!edge)
                lowerTile(r.owner, r.tileX - 1 + i, r.tileY - 1 + j, cap);
            else if (border)
                lowerTile(r.owner, r.tileX - 1 + i, r.tileY - 1 + j, FOG_BORDER);
        }
    }
}
