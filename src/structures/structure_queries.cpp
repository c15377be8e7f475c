// The questions other parts of the game ask the structure manager (a
// medical bay, a random structure, the nearest eatery or shower, the
// workplace for a job), the per-player condition statistics and the
// missions' bulk changes to structures. Every scan runs over the slots in
// ascending order and keeps the first of equals.
#include "app/geometry.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t SOLAR_PLANT = 6;
constexpr int32_t LAVA_PLANT = 5;
constexpr int32_t IRIDIUM_PLANT = 7;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t BED = 42;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t CAFE = 45;
constexpr int32_t RESTAURANT = 46;
constexpr int32_t MEDICAL_BAY = 52;
constexpr int32_t SENTINEL_NEST = 79;
constexpr int32_t SENTINEL_MARKER = 116;
constexpr int32_t CRYO_UNIT = 119;
constexpr int32_t SHOWER_BLOCK = 128;
constexpr int32_t OROX_BASE = 144;
// Charge at which a medical bay counts as ready. 999 still makes a bay a candidate for charging,
// while 1000 moves it to the ready side.
constexpr int32_t CHARGED = 1000;
// Damage from this value upward puts a structure out of use, so 99 is still usable and 100 is not.
constexpr int32_t DAMAGED = 100;
constexpr int32_t FOOD = 3;
constexpr int32_t CREATURE_AT_BED = 68;
constexpr int32_t CREATURE_HEIGHT = 20;
// The value that template parameter 10 must hold, not the index of a parameter.
constexpr int32_t RODENT_HOST_PARAM = 3;
// Jobs 18-20 are the bridge's stations 0-2.
constexpr int32_t FIRST_BRIDGE_JOB = 18;
constexpr int32_t LAST_BRIDGE_JOB = 20;

// The coordinate differences are taken in 32 bits, but the products are widened: a difference of
// 100000 squares to 10000000000, which would overflow int32_t. Callers only compare the results,
// so no root is taken.
int64_t squaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return int64_t{x1 - x2} * (x1 - x2) + int64_t{y1 - y2} * (y1 - y2);
}

// Looks at neither state nor owner, so callers filter on those themselves.
bool isUsable(const StructureRecord& r) { return r.operating != 0 && r.damage < DAMAGED; }

}  // namespace

// ---- Medical bays and cryo units --------------------------------------------------

int32_t StructureManager::findReadyMedicalBay(int32_t owner) {
    // Slot 0 is never scanned, because 0 is the answer for "none found". The other scans keep to
    // the same convention.
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner || r.type() != MEDICAL_BAY) continue;
        if (r.charge >= CHARGED && isUsable(r) && isUserPlaceFree(r, 0)) return slot;
    }
    return 0;
}

// Unlike findReadyMedicalBay this does not ask whether the user place is free, so an occupied bay
// can be returned for charging.
int32_t StructureManager::findMedicalBayToCharge(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner || r.type() != MEDICAL_BAY) continue;
        if (r.charge < CHARGED && isUsable(r)) return slot;
    }
    return 0;
}

// Counts by charge alone. A bay that is switched off, damaged or occupied is included, so a
// positive count does not promise that findReadyMedicalBay returns a slot.
int32_t StructureManager::countChargedMedicalBays(int32_t owner) {
    int32_t count = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (isLiveState(r.state) && r.owner == owner && r.type() == MEDICAL_BAY && r.charge >= CHARGED) ++count;
    }
    return count;
}

int32_t StructureManager::findFreeCryoUnit(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // Operating state and damage play no part here, in contrast to the medical bay searches.
        if (isLiveState(r.state) && r.owner == owner && r.type() == CRYO_UNIT && isUserPlaceFree(r, 0)) return slot;
    }
    return 0;
}

// ---- Random picks ------------------------------------------------------------------

namespace {

// The k-th (k drawn once from the main cursor) of the live structures the
// test accepts, in slot order; no draw when there is none.
template <typename Accept>
int32_t pickRandomLive(StructureManager& m, Accept accept) {
    // The first pass only counts, so that one draw can be reduced to the number of candidates.
    // Both passes must apply the same test to unchanged records, or k would point at the wrong
    // structure.
    int32_t count = 0;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (isLiveState(r.state) && accept(r)) ++count;
    }
    if (count == 0) return 0;
    int32_t k = gRandomTable.next() % count;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state) || !accept(r)) continue;
        // k is compared before it is decremented. With three candidates and a draw of 7, k starts
        // at 1: the first candidate lowers it to 0 and the second is returned.
        if (k-- == 0) return slot;
    }
    return 0;
}

}  // namespace

// Owner 0 works as a wildcard and accepts everybody's structures. pickRandomOfType has no such
// case: there, owner 0 matches only records whose owner is 0.
int32_t StructureManager::pickRandomStructure(int32_t owner) {
    return pickRandomLive(*this, [owner](const StructureRecord& r) { return owner == 0 || r.owner == owner; });
}

int32_t StructureManager::pickRandomOfType(int32_t owner, int32_t type) {
    return pickRandomLive(*this, [owner, type](const StructureRecord& r) { return r.owner == owner && r.type() == type; });
}

// ---- Nearest and targets ---------------------------------------------------------------

int32_t StructureManager::findNearestIntact(int32_t tileX, int32_t tileY) {
    int32_t best = 0;
    int64_t bestDistance = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // Having hit points left is enough; they need not be at the maximum. The owner is not
        // tested, so structures of all players compete.
        if (!isLiveState(r.state) || r.hitPoints <= 0 || r.maxHitPoints <= 0) continue;
        const int64_t d = squaredDistance(tileX, tileY, r.tileX, r.tileY);
        // The test on best lets the first candidate in whatever its distance, since bestDistance
        // starts at 0 and nothing could beat that.
        if (best == 0 || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

int32_t StructureManager::pickTargetForFlyer(int32_t owner, int32_t pixelX, int32_t pixelY) {
    // The structure's countdown word counts the flyers already on it: the
    // fewest attackers win, then the nearest.
    struct Choice {
        int32_t slot = 0;
        int32_t attackers = 10000;
        int32_t distance = 10000;
        void offer(int32_t s, int32_t count, int32_t d) {
            // A lower count wins at any distance, and distance matters only between equal counts.
            // Offers of (2 attackers, distance 50), (1, 90) and (1, 40) end with the third: the
            // second wins on count, the third on distance.
            if (count < attackers) {
                slot = s;
                attackers = count;
                distance = d;
            } else if (count == attackers && d < distance) {
                slot = s;
                distance = d;
            }
        }
    };
    // Both contests run in the same scan because whether a marker exists is known only once every
    // slot has been seen.
    Choice general, sentinel;
    bool markerSeen = false;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // Demands the one state STRUCTURE_ACTIVE instead of asking isLiveState as the other scans
        // do.
        if (r.state != STRUCTURE_ACTIVE || r.owner != owner) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr) continue;
        const int32_t d = gGeometry.axisDistance(pixelX, pixelY, r.centreX, r.centreY);
        if (def->targetPriority >= 5) general.offer(slot, r.countdown, d);
        // Not an else branch: a marker or nest whose priority is 5 or more takes part in both
        // contests.
        if (r.type() == SENTINEL_MARKER || r.type() == SENTINEL_NEST) {
            sentinel.offer(slot, r.countdown, d);
            if (r.type() == SENTINEL_MARKER) markerSeen = true;
        }
    }
    // One active marker is enough to confine the choice to markers and nests, and a nest may then
    // win over the marker itself. Without a marker, nests count only through their priority.
    return markerSeen ? sentinel.slot : general.slot;
}

// ---- Food, likes, eateries, showers --------------------------------------------------

namespace {

// The annex (link entry 1) of an eating place, while its serial matches.
const StructureRecord* annexOf(StructureManager& m, const StructureRecord& r) {
    // The pointer returned leads into the manager's own records; nothing is copied. Null covers
    // both an empty link and one whose serial no longer matches.
    const int32_t annex = r.linkSlots[1];
    if (annex == 0 || !m.isReferenceValid(annex, r.linkSerials[1])) return nullptr;
    return &m.records[annex];
}

}  // namespace

// A mess hall with a link is the condition for any food at all: an owner with a full warehouse but
// no such hall gets 0. Operating state and damage are ignored, so the answer can be 1 while
// findNearestEatery finds nothing.
int32_t StructureManager::ownerHasFood(int32_t owner) {
    int32_t first = 0;
    for (int32_t slot = 1; slot < slotBound && first == 0; ++slot) {
        const StructureRecord& r = records[slot];
        // Only the presence of the link is tested, not its serial. A hall whose annex reference
        // has gone stale therefore still lets the warehouses be searched below.
        if (isLiveState(r.state) && r.owner == owner && r.type() == MESS_HALL && r.linkSlots[1] != 0) first = slot;
    }
    if (first == 0) return 0;
    // Tries the hall just found before starting the wider scan, which would come to the same hall
    // again.
    const StructureRecord* annex = annexOf(*this, records[first]);
    if (annex != nullptr && annex->stockCount > 0) return 1;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        if (r.type() == MESS_HALL) {
            const StructureRecord* a = annexOf(*this, r);
            if (a != nullptr && a->stockCount > 0) return 1;
        } else if (r.type() == WAREHOUSE && r.goods[FOOD] > 0) {
            return 1;
        }
    }
    return 0;
}

int32_t StructureManager::hasLikedFacility(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != p->owner || r.type() == 51) continue;
        const StructureTypeDef* def = r.def();
        // The interest doubles as the index of the peep's template parameter below, so these three
        // values have to be dropped before the lookup.
        if (def == nullptr || def->interest == 0 || def->interest == 100 || def->interest == 102) continue;
        // A parameter of 4 or more counts as liking, and one such structure settles the answer.
        if (p->getTemplateParam(def->interest) > 3) return 1;
    }
    return 0;
}

int32_t StructureManager::findNearestEatery(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    // Mess halls and the other two types keep separate bests, because a hall is preferred at any
    // distance. A hall at squared distance 900 is returned even when a cafe lies at 4.
    int32_t hall = 0, other = 0;
    int64_t hallDistance = 0, otherDistance = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        const int32_t t = r.type();
        if ((t != MESS_HALL && t != CAFE && t != RESTAURANT) || !isLiveState(r.state) || r.owner != p->owner) continue;
        if (!isUsable(r)) continue;
        const StructureRecord* annex = annexOf(*this, r);
        // The stock is read from the annex and not from the eating place, so a place without a
        // valid annex cannot be chosen.
        if (annex == nullptr || annex->stockCount == 0) continue;
        const int64_t d = squaredDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        if (t == MESS_HALL) {
            if (hall == 0 || d < hallDistance) {
                hall = slot;
                hallDistance = d;
            }
        } else if (other == 0 || d < otherDistance) {
            other = slot;
            otherDistance = d;
        }
    }
    return hall != 0 ? hall : other;
}

int32_t StructureManager::findNearestFreeShower(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    int32_t best = 0;
    int64_t bestDistance = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (r.type() != SHOWER_BLOCK || !isLiveState(r.state) || r.owner != p->owner || !isUsable(r)) continue;
        // A shower whose place was never made has nobody in it.
        const int32_t place = r.def() != nullptr ? r.def()->userPartFirst : 0;
        // The place must be both alive and taken to rule the shower out. The place number comes
        // from the type definition, with 0 standing in when there is none.
        if (isUserPlaceAlive(r, place) && !isUserPlaceFree(r, place)) continue;
        const int64_t d = squaredDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        if (best == 0 || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

int32_t StructureManager::hasDamagedStructure(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // A damaged structure that is switched off does not count.
        if (isLiveState(r.state) && r.owner == owner && r.operating != 0 && r.damage >= DAMAGED) return 1;
    }
    return 0;
}

// The base is looked up under owner 0. A missing base also gives 1, so the caller cannot tell it
// from a damaged one; a single lost hit point is enough.
int32_t StructureManager::isOroxBaseHurtOrGone() {
    const int32_t base = findFirstOfType(0, OROX_BASE);
    if (base == 0) return 1;
    return records[base].hitPoints != records[base].maxHitPoints ? 1 : 0;
}

void StructureManager::surveyLeisureTypes(int32_t owner) {
    // The flags belong to the manager and are not kept per owner. Each survey wipes the previous
    // one, so they must be read before another owner is surveyed.
    for (int32_t& flag : leisureFlags) flag = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        switch (r.type()) {
        case 130: case 131: case 133: case 134: case 137: case 138: case 139: case 141: leisureFlags[0] = 1; break;
        case 46: leisureFlags[1] = 1; break;
        case 47: case 48: leisureFlags[2] = 1; break;
        case 62: leisureFlags[3] = 1; break;
        case 63: case 105: case 145: leisureFlags[4] = 1; break;
        case 60: leisureFlags[5] = 1; break;
        case 61: leisureFlags[6] = 1; break;
        default: break;
        }
    }
}

// ---- Workplaces -----------------------------------------------------------------------

int32_t StructureManager::findOtherWorkplaceForJob(int32_t owner, int32_t job, int32_t remembered,
                                                   uint32_t rememberedSerial, int32_t excluded) {
    // Job 19 becomes station 1. In this branch the excluded slot is not consulted, for the reason
    // given below.
    if (job >= FIRST_BRIDGE_JOB && job <= LAST_BRIDGE_JOB) {
        // The stations of one bridge are different places: the excluded
        // bridge may still offer another station.
        const int32_t mode = job - FIRST_BRIDGE_JOB;
        int32_t bridge = remembered;
        uint32_t serial = rememberedSerial;
        // Searching for a bridge happens only when the remembered reference is empty or stale. A
        // remembered bridge that is valid but has its station taken gives 0, and no second bridge
        // is tried.
        if (remembered == 0 || !isReferenceValid(remembered, rememberedSerial)) {
            bridge = findFirstOfType(owner, BRIDGE);
            serial = serialOf(bridge);
        }
        StructureRecord* b = structureAt(bridge);
        if (b == nullptr || !isReferenceValid(bridge, serial) || b->type() != BRIDGE) return 0;
        return b->hasFreeWorkPosition(mode) != 0 && b->canOperate(mode, 0) != 0 ? bridge : 0;
    }
    // The remembered workplace is tried before the scan, so a peep keeps it even when a lower slot
    // would also suit. If it is full or cannot operate, the search goes on below.
    if (remembered != 0 && remembered != excluded && isReferenceValid(remembered, rememberedSerial)) {
        StructureRecord& r = records[remembered];
        if (r.jobCode == job && r.hasFreeWorkPosition(0) != 0 && r.canOperate(0, 0) != 0) return remembered;
    }
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (slot == excluded || !isLiveState(r.state) || r.owner != owner || r.jobCode != job) continue;
        const StructureTypeDef* def = r.def();
        // A matching job code is not enough: types with no worker activity are passed over.
        if (def == nullptr || def->workerActivity == 0) continue;
        if (r.hasFreeWorkPosition(0) != 0 && r.canOperate(0, 0) != 0) return slot;
    }
    return 0;
}

int32_t StructureManager::findWorkplaceForJob(int32_t owner, int32_t job, int32_t remembered,
                                              uint32_t rememberedSerial) {
    // Slot 0 is never a candidate, so passing it as the excluded slot excludes nothing.
    return findOtherWorkplaceForJob(owner, job, remembered, rememberedSerial, 0);
}

// ---- Condition statistics and robot orders -----------------------------------------------

void StructureManager::updateConditionStats(int32_t player) {
    // The statistics are recomputed only when the player's dirty flag is set, and this call clears
    // it. Code that changes hit percentages must set the flag, or the old figures stay. The range
    // test comes first because the player indexes the array.
    if (player < 0 || player >= STRUCTURE_PLAYERS || statsDirty[player] == 0) return;
    statsDirty[player] = 0;
    int64_t sum = 0;
    int32_t count = 0;
    int32_t minimum = 100;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // Structures with no hit points left are kept out of both average and minimum.
        if (!isLiveState(r.state) || r.owner != player || r.hitPoints == 0) continue;
        sum += r.hitPercent;
        ++count;
        if (r.hitPercent < minimum) minimum = r.hitPercent;
    }
    PlayerRecord& p = gGameSession.players[player];
    // The division drops the fraction: percentages of 100, 100 and 99 sum to 299 and average 99,
    // which makes the status 3. With nothing to count, average and minimum are both 100 and the
    // status is 0.
    p.conditionAverage = static_cast<uint16_t>(count > 0 ? sum / count : 100);
    p.conditionMinimum = static_cast<uint16_t>(minimum);
    p.conditionStatus = p.conditionAverage == 100 ? 0 : 3;
}

void StructureRecord::orderRobotOnce(int32_t recipe) {
    // The flag is set only when the session accepts the order, so a refused order is tried again
    // on the next call. While the flag stands, further calls do nothing.
    if (robotOrderPending == 0 && gGameSession.addRobotOrder(recipe, slot) != 0) robotOrderPending = 1;
}

// ---- Mission actions -------------------------------------------------------------------

void StructureManager::condemnSolarPlants(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        // Only the state is changed here; hit points and the other fields stay as they are.
        if (isLiveState(r.state) && r.owner == owner && r.type() == SOLAR_PLANT) r.state = STRUCTURE_DOOMED;
    }
}

void StructureManager::chargeMedicalBays(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        // Sets the charge outright, so a bay above 1000 comes down to it. A charged bay may still
        // be unready if it is switched off, damaged or occupied.
        if (isLiveState(r.state) && r.owner == owner && r.type() == MEDICAL_BAY) r.charge = CHARGED;
    }
}

void StructureManager::spawnCreaturesAtBeds(int32_t player) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != player || r.type() != BED) continue;
        const PeepRecord* occupant = gPeepManager.peepInSlot(r.unitIndex);
        // The bed's unit index can outlast its unit, and the slot may since have gone to another
        // peep. Comparing serials keeps a creature from appearing for a stranger.
        if (occupant == nullptr || occupant->serial != r.unitSerial) continue;
        const int32_t creature =
            gPeepManager.createPeep(player, 8 * r.centreX, 8 * r.centreY, CREATURE_HEIGHT, CREATURE_AT_BED);
        PeepRecord* c = gPeepManager.peepInSlot(creature);
        // A failed creation skips this bed only; the remaining beds are still handled.
        if (c == nullptr) continue;
        // The creature keeps its victim in its assigned-structure words.
        c->assignedStructure = static_cast<int16_t>(r.unitIndex);
        c->assignedStructureSerial = r.unitSerial;
    }
}

void StructureManager::spawnRodentsAtColonistBed(int32_t player, int32_t count) {
    if (player < 0 || player >= STRUCTURE_PLAYERS) return;
    const PlayerRecord& owner = gGameSession.players[player];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* p = gPeepManager.peepInSlot(owner.roster[i]);
        // Roster entries are checked by serial too, so a peep that merely took over the slot is
        // not mistaken for the colonist.
        if (p == nullptr || p->serial != owner.rosterSerials[i] || p->getTemplateParam(10) != RODENT_HOST_PARAM)
            continue;
        const StructureRecord* bed = structureAt(p->assignedStructure);
        // A host without a live bed is passed over and the next roster entry is tried. The first
        // one that has a bed ends the search, so a call spawns at one place at most.
        if (bed == nullptr || !isReferenceValid(p->assignedStructure, p->assignedStructureSerial) ||
            !isLiveState(bed->state) || bed->type() != BED)
            continue;
        gPathFinder.spawnRodentsInStructures(bed->centreX, bed->centreY, count);
        return;
    }
    // Without a suitable host a random bed is taken, then a bridge or bridge site, and failing
    // those nothing happens. The random table is therefore touched only on this path.
    int32_t target = pickRandomOfType(player, BED);
    if (target == 0) target = findFirstOfEitherType(player, BRIDGE, BRIDGE_SITE);
    if (target == 0) return;
    gPathFinder.spawnRodentsInStructures(records[target].centreX, records[target].centreY, count);
}

void StructureManager::staggerPowerPlants() {
    int32_t i = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        const int32_t t = r.type();
        if (!isLiveState(r.state) || (t != LAVA_PLANT && t != SOLAR_PLANT && t != IRIDIUM_PLANT)) continue;
        // i counts the plants found, across all owners, and not the slots. The first four plants
        // get 25, -45, 65 and -85: magnitudes 20 apart with alternating signs.
        const int32_t d = 25 + 20 * i;
        r.destructionCountdown = static_cast<int16_t>(i % 2 == 0 ? d : -d);
        ++i;
    }
}

// ---- What the people's needs ask -------------------------------------------------------

bool StructureManager::namesUnit(int32_t structure, uint32_t serial, int32_t unit, uint32_t unitSerial) {
    if (!isReferenceValid(structure, serial)) return false;
    const StructureRecord& r = records[structure];
    // Unit 0 means nobody, so it must not match a structure whose own unit index is 0. Both
    // serials have to agree, the structure's above and the unit's here.
    return isLiveState(r.state) && unit != 0 && r.unitIndex == unit && r.unitSerial == unitSerial;
}

void StructureManager::startPairCountdown(int32_t structure, int32_t ticks) {
    StructureRecord* r = structureAt(structure);
    // No serial is taken, so this acts on whatever live structure holds the slot now. A countdown
    // already running is overwritten, and the ticks are narrowed to 16 bits.
    if (r != nullptr && isLiveState(r->state)) r->pairCountdown = static_cast<int16_t>(ticks);
}
