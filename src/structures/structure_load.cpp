// After a saved game or map is read: every record checked before anything
// runs, the records of older versions repaired, sprites and definitions
// bound again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gfx/anim_object_def.h"
#include "gfx/animated_sprite.h"
#include "structures/behaviour_word_checks.h"
#include "structures/robot_recipes.h"
#include "structures/service_parts.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PEEP_SLOT_COUNT = 500;
constexpr int32_t ROBOT_SLOT_COUNT = 200;
constexpr int32_t VEG_SLOT_COUNT = 3000;
constexpr int32_t ROBOT_ORDER_COUNT = 100;
constexpr int32_t SIGHT_STAMPS = 20;
constexpr int32_t MISSILE_SILO = 87;

constexpr int32_t SOLAR_ANGLES = 14;

bool inRange(int32_t value, int32_t bound) { return value >= 0 && value < bound; }

bool onMapOrNone(int32_t x, int32_t y) { return (x == 0 && y == 0) || isDiamondTile(x, y); }

// The array the structure's unit lives in: the extractors' robots, the
// sentinel nest's fly, everyone else's peep.
int32_t unitBound(int32_t type) {
    switch (type) {
    case 2:
    case 15:
    case 16:
    case 17: return ROBOT_SLOT_COUNT;
    case 79: return units::flySlotCount();
    default: return PEEP_SLOT_COUNT;
    }
}

int32_t targetBound(int32_t kind) {
    switch (kind) {
    case 0: return 1;
    case 1: return units::flySlotCount();
    case 2: return PEEP_SLOT_COUNT;
    case 3: return ROBOT_SLOT_COUNT;
    case 4: return STRUCTURE_SLOTS;
    case 6: return VEG_SLOT_COUNT;
    default: return 0;
    }
}

// The guns' and the hive's words a file may bring out of their ranges are
// put back to rest: a target that cannot be is dropped, a launch toward a
// tile off the map is cancelled, a step or counter starts again.
void repairDefenceWords(StructureRecord& r) {
    constexpr int32_t MOTHER = 88;
    constexpr int32_t EYE = 110;
    constexpr int32_t ELEVATION_STEPS = 9;
    constexpr int32_t CHARGE_CYCLE = 240;
    constexpr int32_t MISSILE_FULL = 21000;
    const int32_t bound = targetBound(r.targetKind);
    if (bound == 0 || !inRange(r.targetSlot, bound)) {
        r.targetKind = 0;
        r.targetSlot = 0;
    }
    if (r.type() == MISSILE_SILO && r.launchRequest == 2) {
        const uint32_t cell = r.launchCell();
        int32_t x = 0;
        int32_t y = 0;
        if (cell < static_cast<uint32_t>(MAP_TILE_COUNT)) MapView::slotToTile(static_cast<int32_t>(cell), &x, &y);
        if (cell >= static_cast<uint32_t>(MAP_TILE_COUNT) || !isDiamondTile(x, y)) r.launchRequest = 0;
    }
    if (r.missileProgress < 0 || r.missileProgress > MISSILE_FULL) r.missileProgress = 0;
    if (!inRange(r.elevation, ELEVATION_STEPS)) r.elevation = 0;
    if (!inRange(r.wantedElevation, ELEVATION_STEPS)) r.wantedElevation = 0;
    if (!inRange(r.chargeTicks, CHARGE_CYCLE)) r.chargeTicks = 0;
    if (r.type() == MOTHER && r.activity > 6) r.activity = 0;
    if (r.type() == EYE && r.activity > 1) r.activity = 0;
}

// A warehouse's slots that cannot be (a kind outside 0-34, more than 10
// units) are emptied and its counters made the sums of its slots again;
// another structure holding more than its capacity loses its counters.
void repairGoods(StructureRecord& r, const StructureTypeDef& def) {
    constexpr int32_t WAREHOUSE = 11;
    constexpr int32_t SLOT_UNITS = 10;
    if (r.type() != WAREHOUSE) {
        int32_t sum = 0;
        for (uint16_t g : r.goods) sum += g;
        if (sum > def.goodsCapacity)
            for (uint16_t& g : r.goods) g = 0;
        for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
            if (!inRange(r.slotKind[s], STRUCTURE_GOODS_KINDS)) r.slotKind[s] = 0;
        }
        return;
    }
    for (uint16_t& g : r.goods) g = 0;
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
        if (r.slotKind[s] == 0 || !inRange(r.slotKind[s], STRUCTURE_GOODS_KINDS) || r.slotCount[s] > SLOT_UNITS) {
            r.slotKind[s] = 0;
            r.slotCount[s] = 0;
        }
        r.goods[r.slotKind[s]] = static_cast<uint16_t>(r.goods[r.slotKind[s]] + r.slotCount[s]);
    }
}

// The work words of the extractors and mines: a cycle between "start the
// next unit" (-1) and a delivery with its load (at most 1999), and no
// negative stock of raw material.
bool isExtractor(int32_t type) { return type == 2 || (type >= 15 && type <= 17); }

// A robotics plant's order words agree with its recipe.
bool plantWordsHold(const StructureRecord& r) {
    if (r.recipe < 0 || r.recipe > LAST_RECIPE || r.cycle < 0 || r.cycle > 700) return false;
    if (r.workNeeded < 0 || r.progress < 0 || r.progress > r.workNeeded) return false;
    if (r.recipe == 0) return r.orderTotal == 0 && r.inputsMissing == 0;
    const int32_t total = recipeInputTotal(robotRecipe(r.recipe));
    return r.orderTotal == total && r.workNeeded == total * 1000 && r.inputsMissing >= 0 &&
           r.inputsMissing <= total;
}

const char* productionFault(const StructureRecord& r) {
    if ((r.type() == 33 || r.type() == 34) && !plantWordsHold(r)) return "production order";
    if (isExtractor(r.type()) && (r.cycle < -1 || r.cycle > 1999 || r.stockCount < 0)) return "work cycle";
    if (!inRange(r.solarAngle, SOLAR_ANGLES) || !inRange(r.solarTarget, SOLAR_ANGLES)) return "solar panel";
    return nullptr;
}

// Why a loaded record cannot stand, or null when it can. Words that are
// derived from others (the cells, the own slot's copy) are put right.
const char* checkRecord(StructureRecord& r, int32_t slot) {
    if (r.state > STRUCTURE_DOOMED) return "state";
    const StructureTypeDef* def = structureTypeDef(r.type());
    if (def == nullptr) return "type";
    if (r.owner < 0 || r.owner >= STRUCTURE_PLAYERS || r.ownerCopy < 0 || r.ownerCopy >= STRUCTURE_PLAYERS)
        return "owner";
    if (r.slot != slot) return "slot";
    const int32_t far = def->footprint > 1 ? def->footprint - 1 : 0;
    if (!isDiamondTile(r.tileX, r.tileY) || !isDiamondTile(r.tileX + far, r.tileY) ||
        !isDiamondTile(r.tileX, r.tileY + far) || !isDiamondTile(r.tileX + far, r.tileY + far))
        return "tile";
    if (!isDiamondTile(r.centreX, r.centreY)) return "centre";
    r.typeCopy() = r.type();
    r.cell = MapView::tileToSlot(r.tileX, r.tileY);
    r.centreCell = static_cast<uint32_t>(MapView::tileToSlot(r.centreX, r.centreY));

    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i)
        if (!inRange(r.linkSlots[i], STRUCTURE_SLOTS)) return "link";
    if (r.backLinkIndex >= STRUCTURE_LINKS) return "back link";
    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k)
        if (!inRange(r.partIndex[k], ANIM_OBJECT_SLOTS)) return "part";
    const int32_t flies = units::flySlotCount();
    if (!inRange(r.unitIndex, unitBound(r.type()))) return "unit";
    if (!inRange(r.workerIndex, PEEP_SLOT_COUNT)) return "worker";
    if (!inRange(r.craftIndex, flies) || !inRange(r.craftQueueHead, flies)) return "craft";
    repairDefenceWords(r);
    if (!inRange(r.chargeTarget, STRUCTURE_SLOTS) || !inRange(r.chargeWorker, PEEP_SLOT_COUNT)) return "charge";
    if (!inRange(r.stationBPeep, PEEP_SLOT_COUNT) || !inRange(r.stationCPeep, PEEP_SLOT_COUNT)) return "station";
    if (!inRange(r.fieldNear, STRUCTURE_SLOTS) || !inRange(r.fieldNext, STRUCTURE_SLOTS)) return "field";
    if (!inRange(r.beamNear, flies) || !inRange(r.beamNext, flies) || !inRange(r.beamNearUpper, flies) ||
        !inRange(r.beamNextUpper, flies) || !inRange(r.auraFly, flies))
        return "fly";
    for (int16_t crate : r.crateFly)
        if (!inRange(crate, flies)) return "crate";
    if (!inRange(r.teeHole, STRUCTURE_SLOTS) || !inRange(r.hostStructure, STRUCTURE_SLOTS)) return "structure word";
    if (!inRange(r.raiderClaim, PEEP_SLOT_COUNT)) return "raider";
    if (r.robotOrderIndex < -1 || r.robotOrderIndex >= ROBOT_ORDER_COUNT) return "robot order";
    repairGoods(r, *def);
    if (!inRange(r.deliveredGoodsKind, STRUCTURE_GOODS_KINDS)) return "goods kind";
    if (r.sightRadius > SIGHT_STAMPS) return "sight";
    if (const char* why = productionFault(r)) return why;
    if (const char* why = service::loadedServiceWordsFault(r)) return why;
    if (const char* why = behaviourWordFault(r)) return why;
    // A request word out of its range takes the old sight out and applies it.
    if (r.sightRefresh < -1 || r.sightRefresh > 1) r.sightRefresh = -1;
    if (!inRange(r.airSource, STRUCTURE_SLOTS)) {
        r.airSource = 0;
        r.airSourceSerial = 0;
    }
    if (!inRange(r.domeRank, STRUCTURE_SLOTS)) r.domeRank = 0;
    if (r.noticeIcon > 3) return "notice";
    for (uint32_t& cell : r.footprintSlots)
        if (cell >= static_cast<uint32_t>(MAP_TILE_COUNT)) return "footprint";
    if (!onMapOrNone(r.workPointX, r.workPointY) || !onMapOrNone(r.approachTileX, r.approachTileY) ||
        !onMapOrNone(r.deliveryTileX, r.deliveryTileY))
        return "tile word";

    // The craft queue: its links live in the flies; a queue that leaves the
    // pool or comes back on itself cannot be walked.
    for (int32_t fly = r.craftQueueHead, steps = 0; fly != 0; ++steps) {
        const int32_t next = units::craftQueueNext(fly);
        if (steps >= flies || !inRange(next, flies)) return "craft queue";
        fly = next;
    }
    return nullptr;
}

}  // namespace

int32_t StructureManager::checkLoadedRecords() {
    int32_t freed = 0;
    for (int32_t slot = 0; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = records[slot];
        if (slot == 0) {
            // The unused slot carries nothing, not even a serial a stale
            // reference could match; the read left every free record so.
            r = StructureRecord{};
            continue;
        }
        if (r.state == STRUCTURE_FREE) continue;
        r.definition = nullptr;
        const char* why = checkRecord(r, slot);
        if (why == nullptr) {
            r.definition = structureTypeDef(r.type());
            continue;
        }
        std::fprintf(stderr, "nembrel: saved structure %d freed (%s)\n", static_cast<int>(slot), why);
        ++freed;
        r = StructureRecord{};
        // Its parts go with it; they name it as their structure.
        for (AnimObject& o : animObjects)
            if (o.state != OBJECT_FREE && o.owningStructure == slot) o.free();
    }
    slotBound = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot)
        if (records[slot].state != STRUCTURE_FREE) slotBound = slot + 1;
    return freed;
}

int32_t StructureManager::checkLoadedAnimObjects() {
    int32_t freed = 0;
    for (int32_t slot = 0; slot < ANIM_OBJECT_SLOTS; ++slot) {
        AnimObject& o = animObjects[slot];
        o.definition = nullptr;
        o.sprite.definition = nullptr;
        if (o.state == OBJECT_FREE || slot == 0) {
            o = AnimObject{};
            continue;
        }
        if (o.state > OBJECT_DYING) {
            std::fprintf(stderr, "nembrel: saved animated object %d freed (state)\n", static_cast<int>(slot));
            o = AnimObject{};
            ++freed;
            continue;
        }
        if (!inRange(o.owningStructure, STRUCTURE_SLOTS)) o.owningStructure = 0;
        if (!inRange(o.userSlot, PEEP_SLOT_COUNT)) o.userSlot = 0;
        if (!inRange(o.secondUserSlot, PEEP_SLOT_COUNT)) o.secondUserSlot = 0;
        for (uint16_t& u : o.furtherUserSlots)
            if (!inRange(u, PEEP_SLOT_COUNT)) u = 0;
        if (!std::isfinite(o.floatHeight)) o.floatHeight = 0.0f;
        if (!std::isfinite(o.floatSpeed)) o.floatSpeed = 0.0f;
    }
    return freed;
}

void StructureManager::rebindAfterLoad(int32_t version) {
    constexpr int32_t ALL_SLOTS_VERSION = 226;
    if (version < ALL_SLOTS_VERSION) {
        for (int32_t slot = 1000; slot < STRUCTURE_SLOTS; ++slot) records[slot] = StructureRecord{};
    }
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        const StructureTypeDef* def = structureTypeDef(r.type());
        if (def == nullptr) {
            // Only a record no check has seen can get here.
            r = StructureRecord{};
            continue;
        }
        r.sprite.setProperty(PROP_REBIND, static_cast<int32_t>(def->animation));
        r.sprite2.setProperty(PROP_REBIND, static_cast<int32_t>(def->animation2));
        r.sprite3.setProperty(PROP_REBIND, static_cast<int32_t>(def->animation3));
        r.definition = def;
    }
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        if (records[slot].state != STRUCTURE_FREE) repairOldVersion(slot, version);
    }
    // The entrance marks are not laid again here: a mark clears its square
    // of the footprint first, so marking overlapping structures in slot
    // order would undo what their placements, in their own order, left.
}

void StructureManager::markEntrancesInCreationOrder() {
    std::vector<int32_t> order;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        if (records[slot].state == STRUCTURE_FREE) continue;
        gMapGrid.clearStructureEntrance(slot, 1);
        order.push_back(slot);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return records[a].serial < records[b].serial; });
    for (int32_t slot : order) gMapGrid.markStructureEntrance(slot);
}

void StructureManager::repairOldVersion(int32_t slot, int32_t version) {
    StructureRecord& r = records[slot];
    const int32_t type = r.type();
    // A part the older version did not have is created as creation does;
    // one that is there already is kept.
    auto part = [&](int32_t k) {
        if (validPart(r, k) == nullptr) createPart(slot, k);
    };
    auto restartAndStamp = [&] {
        r.sprite.setProperty(PROP_RESTART_ACTION, 0);
        gMapGrid.stampStructure(slot);
    };
    // The table names the last version each repair is for: a file of that
    // version still gets it (225 gets the detention pod's, 209 every one).
    auto markTile = [&](int32_t x, int32_t y, uint32_t set, uint32_t clear) {
        if (!isDiamondTile(x, y)) return;
        uint32_t& flags = gMapGrid.tileFlags[MapView::tileToSlot(x, y)];
        flags = (flags | set) & ~clear;
    };
    if (type == 98) {
        restartAndStamp();
        if (version <= 210) part(0);
        if (version <= 211) part(1);
    }
    if (version <= 211 && ((type >= 130 && type <= 133) || type == 136 || (type >= 139 && type <= 141)))
        restartAndStamp();
    if (version <= 212 && type == 104) {
        part(28);
        part(27);
        part(26);
    }
    if (version <= 213 && type >= 4 && type <= 7) r.jobCode = static_cast<uint16_t>(r.def()->workerJob);
    if (version <= 214 && type == 100) {
        for (int32_t dx = 0; dx < 4; ++dx) markTile(r.tileX + dx, r.tileY, TILE_STRUCTURE_PASSAGE, 0);
        part(0);
    }
    if (version <= 215 && type == 50) {
        for (int32_t k = 2; k <= 4; ++k) part(k);
    }
    if (version <= 216 && type == 115) {
        if (AnimObject* o = validPart(r, 0)) {
            if (const AnimObjectDef* d = animObjectDef(o->kind)) {
                o->sprite.rebind(d->animation);
                o->definition = d;
                if (r.holeBusy == 0) o->sprite.setProperty(PROP_RESTART_ACTION, r.holeNumber);
            }
        }
        part(3);
    }
    if (version <= 217 && type == 109 && r.sprite.getProperty(PROP_ACTION) == 0) {
        // The three segments the complex stored start their own runs.
        constexpr int32_t BASE_ACTIONS[3] = {10, 30, 50};
        for (int32_t i = 0; i < 3; ++i) {
            if (r.linkSlots[1 + i] != slot) continue;
            r.sprite.setProperty(PROP_ACTION, BASE_ACTIONS[i]);
            gMapGrid.stampStructure(slot);
            break;
        }
    }
    if (version <= 218 && type == 73) part(0);
    if (version <= 219 && type == 155) {
        for (int32_t k = 3; k <= 9; ++k) part(k);
    }
    if (version <= 220 && type >= 5 && type <= 7) part(1);
    if (version <= 221 && type == 100) part(1);
    if (version <= 223 && type == 127) part(1);
    if (version <= 223 && type == 35) part(12);
    if (version <= 224 && type == 32) {
        for (int32_t k = 2; k <= 5; ++k) part(k);
    }
    if (version <= 225 && type == 59) {
        for (int32_t d = 0; d < 6; ++d) {
            markTile(r.tileX + d, r.tileY, TILE_STRUCTURE_FLOOR, TILE_STRUCTURE_SOLID);
            markTile(r.tileX + d, r.tileY + 5, TILE_STRUCTURE_FLOOR, TILE_STRUCTURE_SOLID);
        }
        for (int32_t d = 1; d <= 4; ++d) {
            markTile(r.tileX, r.tileY + d, TILE_STRUCTURE_FLOOR, TILE_STRUCTURE_SOLID);
            markTile(r.tileX + 5, r.tileY + d, TILE_STRUCTURE_FLOOR, TILE_STRUCTURE_SOLID);
        }
    }
}
