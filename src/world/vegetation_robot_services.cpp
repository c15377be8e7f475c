// What the robots and harvesters ask of the plants and deposits.
#include <algorithm>
#include <cstdlib>

#include "peeps/peep_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t VEG_PLANT_A = 1;
constexpr int32_t VEG_PLANT_B = 12;
constexpr int32_t VEG_IRON = 8;
constexpr int32_t VEG_TITANIUM = 9;
constexpr int32_t VEG_SILICON = 10;

bool isDepositKind(int32_t kind, int32_t selector) {
    switch (selector) {
    case 0: return kind == VEG_IRON;
    case 1: return kind == VEG_TITANIUM;
    case 2: return kind == VEG_SILICON;
    default: return kind == VEG_IRON || kind == VEG_TITANIUM || kind == VEG_SILICON;
    }
}

}  // namespace

int32_t VegetationManager::findNearestRipePlant(int32_t, int32_t x, int32_t y) {
    // TODO: the vegetation searches: ripeness, the owner's fog (220) and
    // reachability. Until then the nearest live unclaimed plant of kind 1
    // or 12 by the larger axis difference, lowest slot first.
    int32_t best = 1 << 30;
    int32_t found = 0;
    for (int32_t s = 1; s < VEG_RECORD_SLOTS; ++s) {
        const VegRecord& r = records[s];
        if (r.state != OBJECT_LIVE || r.robotMark != 0) continue;
        if (r.kindCopy != VEG_PLANT_A && r.kindCopy != VEG_PLANT_B) continue;
        const int32_t d = std::max(std::abs(r.tileX - x), std::abs(r.tileY - y));
        if (d < best) {
            best = d;
            found = s;
        }
    }
    return found;
}

int32_t VegetationManager::findNearestOreDeposit(int32_t selector, int32_t startSlot, int32_t* record, int32_t owner) {
    // TODO: the vegetation searches: the owner's fog, reachability and the
    // stand tile beside the deposit. Until then the nearest live deposit no
    // robot has picked (area-marked ones left out for player 1), standing on
    // the tile left of it.
    int32_t sx = 0;
    int32_t sy = 0;
    if (startSlot > 0 && startSlot < MAP_TILE_COUNT) MapView::slotToTile(startSlot, &sx, &sy);
    int32_t best = 10000;
    int32_t found = 0;
    for (int32_t s = 1; s < VEG_RECORD_SLOTS; ++s) {
        const VegRecord& r = records[s];
        if (r.state != OBJECT_LIVE || !isDepositKind(r.kindCopy, selector)) continue;
        if (gPeepManager.countRobotsOnDeposit(s) > 0) continue;
        if (owner == 1 && r.cell >= 0 && r.cell < MAP_TILE_COUNT && gMapGrid.areaMark[r.cell] != 0) continue;
        if (MapView::isOnMap(r.tileX - 1, r.tileY) == 0) continue;
        const int32_t d = std::max(std::abs(r.tileX - sx), std::abs(r.tileY - sy));
        if (d < best) {
            best = d;
            found = s;
        }
    }
    if (found == 0) return 0;
    if (record != nullptr) *record = found;
    return MapView::tileToSlot(records[found].tileX - 1, records[found].tileY);
}

int32_t VegetationManager::isTargetedBy(int32_t slot, int32_t) {
    // TODO: the record's claim field against the claimer; until then any
    // robot's mark counts.
    const VegRecord* r = recordInSlot(slot);
    return r != nullptr && r->robotMark != 0 ? 1 : 0;
}

void VegetationManager::releaseClaimIfIdle(int32_t slot, int32_t) {
    // TODO: only the claimer's claim (the claim field).
    VegRecord* r = recordInSlot(slot);
    if (r != nullptr && r->workedFlag == 0) r->robotMark = 0;
}

void VegetationManager::finishHarvest(int32_t slot, int32_t) {
    // TODO: the plant regrows and its animation restarts (vegetation
    // growth); until then only the claim is let go.
    VegRecord* r = recordInSlot(slot);
    if (r == nullptr) return;
    r->robotMark = 0;
    r->harvestState = 2;
}

void VegetationManager::exhaustDeposit(int32_t slot, uint32_t serial, int32_t) {
    // TODO: the deposit's announcement (mode).
    VegRecord* r = recordInSlot(slot);
    if (r == nullptr || r->serial != serial || !isDepositKind(r->kindCopy, -1)) return;
    r->state = OBJECT_DYING;
}
