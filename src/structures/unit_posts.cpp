// The posts that keep one unit alive (soldier, dog bot, commando,
// sentinel, bike) by ordering a new one from the robotics plants when it
// is gone, the chicken farmer with its craft, yard and chicken bays, and
// the pharmaceutical extractor with its craft and batches of medicine.
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "session/game_session.h"
#include "structures/service_parts.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using service::action;
using service::ended;
using service::setAction;

namespace {

constexpr int32_t CHICKENS = 16;
constexpr int32_t MEDICINE = 17;
constexpr int32_t PRODUCT_PRIORITY = 10;
constexpr int32_t SOUND_CHICKEN_READY = 120;
constexpr uint8_t BAY_EMPTY = 0;
constexpr uint8_t BAY_RIPE = 7;
constexpr uint8_t BAY_READY = 254;
constexpr uint8_t BAY_CLAIMED = 255;
constexpr int32_t CHICKEN_KIND = 48;
constexpr int32_t CHICKEN_GRAZING = 5111;
constexpr int32_t CHICKEN_TO_FARMER = 5113;
constexpr int32_t YARD = 20;
constexpr int32_t YARD_CORNER = 5;
constexpr int32_t YARD_CHICKENS_ENOUGH = 30;
// A random table whose values keep landing in the corner or on chickens
// gives up after this many draws, the same on every machine.
constexpr int32_t SPAWN_DRAWS_MAX = 400;
constexpr int32_t BATCH_START = 1000;
constexpr int32_t FARMER_CRAFT = 12;
constexpr int32_t EXTRACTOR_CRAFT = 22;
constexpr int32_t FARMER_RECIPE = 6;
constexpr int32_t EXTRACTOR_RECIPE = 5;

bool peepUnitAlive(const StructureRecord& r) {
    return r.unitIndex != 0 && units::isPeepReference(r.unitIndex, r.unitSerial, false);
}

bool flyAlive(int32_t slot, uint32_t serial) { return slot != 0 && units::isFlyReference(slot, serial, false); }

// The post shows its unit present (0) or on order (1), and orders once.
void keepUnit(StructureRecord& r, bool alive, int32_t recipe, bool animated) {
    if (animated) setAction(r, 0, alive ? 0 : 1);
    if (!alive) r.orderRobotOnce(recipe);
}

// The structure's own craft of the type, or null when it is gone.
FlyRecord* ownCraft(const StructureRecord& r, int32_t type) {
    if (!flyAlive(r.craftIndex, r.craftSerial)) return nullptr;
    FlyRecord& f = gFlyPool.records[r.craftIndex];
    return f.kindCopy == type ? &f : nullptr;
}

int32_t level(const PeepRecord& w, int32_t code) { return std::clamp(w.getTrainingLevel(code), 0, 5); }

// Calls visit for each peep listed on the tile; a broken chain ends the
// walk after as many steps as there are peeps.
template <class Visit>
void forPeepsOnTile(int32_t x, int32_t y, Visit visit) {
    if (!isDiamondTile(x, y)) return;
    const int32_t cell = MapView::tileToSlot(x, y);
    if (cell <= 0 || cell >= MAP_TILE_COUNT) return;
    int32_t p = gMapGrid.peepCellHead[cell];
    for (int32_t steps = 0; p > 0 && p < PEEP_SLOTS && steps < PEEP_SLOTS; ++steps) {
        const PeepRecord& peep = gPeepManager.peeps[p];
        visit(peep);
        p = peep.nextInCell;
    }
}

bool inYardCorner(int32_t i, int32_t j) { return i < YARD_CORNER && j < YARD_CORNER; }

int32_t countYardChickens(const StructureRecord& r) {
    int32_t n = 0;
    for (int32_t j = 0; j < YARD; ++j)
        for (int32_t i = 0; i < YARD; ++i) {
            if (inYardCorner(i, j)) continue;
            forPeepsOnTile(r.tileX + i, r.tileY + j, [&n](const PeepRecord& p) {
                if (p.kindCopy == CHICKEN_KIND) ++n;
            });
        }
    return n;
}

bool holdsSettledChicken(int32_t x, int32_t y) {
    bool found = false;
    forPeepsOnTile(x, y, [&found](const PeepRecord& p) {
        if (p.kindCopy == CHICKEN_KIND && (p.activity == CHICKEN_GRAZING || p.activity == CHICKEN_TO_FARMER))
            found = true;
    });
    return found;
}

// A new unowned chicken on a free tile of the yard, drawn from the table.
void spawnChicken(StructureRecord& r) {
    for (int32_t draws = 0; draws < SPAWN_DRAWS_MAX; ++draws) {
        const int32_t v = gRandomTable.next();
        const int32_t i = v % YARD;
        const int32_t j = (v / 32) % YARD;
        if (inYardCorner(i, j) || holdsSettledChicken(r.tileX + i, r.tileY + j)) continue;
        // The peep manager stands a new peep at the middle of the tile.
        const int32_t peep =
            gPeepManager.createPeep(0, (r.tileX + i) * 8, (r.tileY + j) * 8, r.height, CHICKEN_KIND);
        if (peep == 0) return;
        PeepRecord& chicken = gPeepManager.peeps[peep];
        chicken.activity = CHICKEN_TO_FARMER;
        chicken.targetIndex = r.slot;
        chicken.targetSerial = r.serial;
        chicken.repeatCount = 80;
        chicken.sprite.setProperty(PROP_ACTION, 11);
        return;
    }
}

void ripenBays(StructureRecord& r) {
    const bool growTick = gGameMode.gameTick % 10 == 0;
    for (int32_t i = 0; i < 4; ++i) {
        uint8_t& bay = r.chickenSlots[i];
        if (bay >= BAY_READY) {
            setAction(r, 29 - i, 1);
            continue;
        }
        setAction(r, 29 - i, 0);
        if (bay == BAY_EMPTY || bay > BAY_RIPE || !growTick) continue;
        ++bay;
        if (bay <= BAY_RIPE) continue;
        bay = BAY_READY;
        gGameSession.recordProduction(r.owner, CHICKENS);
        r.addGoodsToStore(CHICKENS, 1);
        gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_CHICKEN_READY);
        units::addSortedDroidRequest(r, CHICKENS, PRODUCT_PRIORITY, 1);
    }
}

}  // namespace

void StructureRecord::updateSoldierPost() { keepUnit(*this, peepUnitAlive(*this), 10, true); }

void StructureRecord::updateDogBotPost() { keepUnit(*this, peepUnitAlive(*this), 9, true); }

void StructureRecord::updateCommandoBunker() { keepUnit(*this, peepUnitAlive(*this), 11, true); }

void StructureRecord::updateSentinelNest() { keepUnit(*this, flyAlive(unitIndex, unitSerial), 13, false); }

void StructureRecord::updateBikePost() { keepUnit(*this, flyAlive(craftIndex, craftSerial), 14, true); }

void StructureRecord::updateChickenFarmer() {
    beingOperated = 0;
    FlyRecord* craft = ownCraft(*this, FARMER_CRAFT);
    if (craft == nullptr) orderRobotOnce(FARMER_RECIPE);
    if (PeepRecord* worker = countWorker(*this, {85, 86})) {
        if (operating == 0 || craft == nullptr) worker->quitWork = 1;
        if (craft != nullptr) {
            craft->typeI16(FLY_WORD_CRAFT_SKILL) = static_cast<int16_t>(level(*worker, 141));
            if (worker->isOperatingPartObject()) {
                beingOperated = 1;
                if (craft->isBusy()) worker->quitWork = 1;
            }
        }
    }
    ripenBays(*this);
    if (cycle <= 0) cycle = static_cast<int16_t>(300 + gRandomTable.next() % 600);
    if (--cycle != 0) return;
    if (countYardChickens(*this) < YARD_CHICKENS_ENOUGH) spawnChicken(*this);
}

int32_t StructureRecord::claimPickupBox(int32_t* x, int32_t* y, int32_t* direction) {
    for (int32_t i = 0; i < 4; ++i) {
        if (chickenSlots[i] != BAY_READY) continue;
        chickenSlots[i] = BAY_CLAIMED;
        if (const StructureTypeDef* d = def()) {
            *x = (i & 1) != 0 ? d->standSpot2[0] : d->standSpot1[0];
            *y = (i & 2) != 0 ? d->standSpot2[1] : d->standSpot1[1];
            *direction = d->standSpot1[2];
        }
        return i;
    }
    return -1;
}

void StructureRecord::releasePickupBox(int32_t bay) {
    if (bay >= 0 && bay < 4 && chickenSlots[bay] == BAY_CLAIMED) chickenSlots[bay] = BAY_READY;
}

void StructureRecord::updatePharmaceuticalExtractor() {
    beingOperated = 0;
    FlyRecord* craft = ownCraft(*this, EXTRACTOR_CRAFT);
    if (craft == nullptr) orderRobotOnce(EXTRACTOR_RECIPE);
    const bool room = getFreeCapacity() > 0;
    if (room) setAction(*this, 29, 0);
    // The workstation placed with it holds the worker. A worker who is gone
    // is forgotten; one still on the way or at another task is kept for the
    // workstation, and nothing is made this tick.
    StructureRecord* station = service::linked(*this, 1);
    PeepRecord* worker = nullptr;
    if (station != nullptr) {
        if (station->workerIndex != 0 && units::isPeepReference(station->workerIndex, station->workerSerial, true)) {
            worker = gPeepManager.peepRecord(station->workerIndex);
            if (worker->activity != 56 || worker->targetType != 30) worker = nullptr;
        } else {
            station->workerIndex = 0;
            station->workerSerial = 0;
        }
    }
    if (worker == nullptr) {
        setAction(*this, 0, 0);
        return;
    }
    if (operating == 0 || craft == nullptr || !worker->isOperatingPartObject()) return;
    const int32_t loops = (6 - level(*worker, 142)) * 4;
    if (cycle == BATCH_START) {
        cycle = static_cast<int16_t>(loops);
        setAction(*this, 0, 1);
        stockCount = 1;
    } else if (cycle > 0) {
        setAction(*this, 0, 1);
        if (ended(*this, 0)) --cycle;
        if (cycle == 0) {
            addGoodsToStore(MEDICINE, 1);
            gGameSession.recordProduction(owner, MEDICINE);
            gGameSession.postDroidRequest(owner, slot, MEDICINE, PRODUCT_PRIORITY, 1, 1);
            if (stockCount > 1) cycle = -1;
            setAction(*this, 29, 1);
            setAction(*this, 0, 0);
        }
    } else if (cycle < 0) {
        if (room) {
            cycle = static_cast<int16_t>(loops);
            setAction(*this, 0, 1);
            --stockCount;
        }
    } else if (room) {
        beingOperated = 1;
        if (craft->isBusy()) worker->quitWork = 1;
    }
}
