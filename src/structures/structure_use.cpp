// Whether a structure can be worked now (and, for the interface, why not),
// whether it has a free work position, the searches that choose a
// structure for a peep (amenities, a structure to mend, to raid, to visit)
// and the bed's behaviour.
//
// A question from the interface (source 2) changes nothing the simulation
// keeps: the refusal text and the notices are presentation of the asking
// machine (the notices are saved as 0), and the thought bubble is a
// presentation word of the peep. The simulation (source 0) never looks at
// the mouse: the interface passes its left click in.
#include "app/game_mode.h"
#include "app/geometry.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// From this damage on a structure cannot be operated and becomes a candidate for repair.
constexpr int32_t DAMAGED = 100;
// The charge from which a medical bay is offered to peeps; below it, the bay's own work position
// is open.
constexpr int32_t CHARGED = 1000;
constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t SOURCE_INTERFACE = 2;
// Starting value of the searches by axis distance, and so their limit: a structure this far away
// or farther is not chosen.
constexpr int32_t FAR_AWAY = 100000;
constexpr int32_t RAIDER_KIND = 69;
constexpr int32_t BED_PLAYER = 3;
constexpr int32_t BRIDGE = 35;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t RESTAURANT = 46;
constexpr int32_t MEDICAL_BAY = 52;
constexpr int32_t CASH_MACHINE = 127;
constexpr int32_t SHOWER_BLOCK = 128;
// Where the bubble's cast pictures begin among the thought bubbles.
constexpr int32_t BUBBLE_CAST_BASE = 50;

// The refusal texts of the interface.
constexpr int32_t REASON_ASKER = -1;
constexpr int32_t REASON_NO_WEEDS = 264;
constexpr int32_t REASON_NO_CHIPS = 272;
constexpr int32_t REASON_NO_WIRE = 276;
constexpr int32_t REASON_NO_PARTS = 279;
constexpr int32_t REASON_NO_POWER_STATION = 338;
constexpr int32_t REASON_NO_AIR_SUPPLY = 339;
constexpr int32_t REASON_NO_PLANTS = 340;
constexpr int32_t REASON_NOT_WORKING = 341;
constexpr int32_t REASON_NOT_RUNNING = 342;
constexpr int32_t REASON_NO_STOCK = 343;
constexpr int32_t REASON_NOTHING_TO_FETCH = 352;

constexpr int32_t GOODS_CHIPS = 4;
constexpr int32_t GOODS_PARTS = 8;
constexpr int32_t GOODS_WIRE = 19;
constexpr int32_t WIRE_NEEDED = 5;

// Both ends are included. The raid and visit searches pass over these types.
bool isSocialPiece(int32_t type) { return type >= 130 && type <= 141; }

// Slot 0 means no worker and is ruled out before the reference check. A worker on its way out
// still holds the post, since live is false.
bool validWorker(int32_t slot, uint32_t serial) { return slot != 0 && units::isPeepReference(slot, serial, false); }

// How a query from `source` stands with the peep holding the place.
enum class Occupancy { Free, Busy };

// Carries one canOperate call through the helpers below, so that they need not pass the structure,
// the asker and the click around. It holds references and must not outlive that call. It is not
// read-only: it can write the manager's reason text, the structure's notice and, through
// noteOccupiedPlace, the asking peep's bubble.
struct Query {
    StructureManager& m;
    StructureRecord& s;
    int32_t source;
    int32_t leftClick;

    // Returns 0 so that a caller can store the reason and refuse in one statement. It writes for
    // every source. Paths that return a plain 0 leave the earlier reason standing.
    int32_t refuse(int32_t reason) {
        m.reasonTextId = reason;
        return 0;
    }
    // The occupant rule: the asking peep already holds the place; an
    // occupant in the middle of an activity (not a multiple of 5) keeps
    // it busy; one between activities leaves it free.
    Occupancy occupant(int32_t peep) {
        const PeepRecord* p = gPeepManager.peepInSlot(peep);
        if (p == nullptr) return Occupancy::Free;
        // Comes before the activity test, so the asking peep gets its own reason even while it is
        // between activities.
        if (source == SOURCE_INTERFACE && static_cast<uint32_t>(peep) == m.queryPeep) {
            m.reasonTextId = REASON_ASKER;
            return Occupancy::Busy;
        }
        // Activity 100 or 5 leaves the place free, while 1 or 7 keeps it busy.
        if (p->activity % 5 == 0) return Occupancy::Free;
        if (source == SOURCE_INTERFACE && leftClick != 0) s.noteOccupiedPlace(peep);
        return Occupancy::Busy;
    }
    int32_t partUser(int32_t k) {
        const AnimObject* o = m.validPart(s, k);
        // No valid part reads the same as an empty place, so this does not refuse a missing part;
        // isUserPlaceAlive does that in the callers that ask it.
        return o != nullptr ? o->userSlot : 0;
    }
    // A reference that no longer matches gives 0, so a post counts as empty once its worker is
    // gone.
    int32_t worker() { return validWorker(s.workerIndex, s.workerSerial) ? s.workerIndex : 0; }
    // The notice over the structure when the player's click asks for work
    // that cannot be done there.
    void raiseNotice(int32_t icon) {
        if (source != SOURCE_INTERFACE || leftClick == 0) return;
        s.noticeIcon = static_cast<uint16_t>(icon);
        // Each such click starts the notice's count from 0 again.
        s.noticeTicks = 0;
    }
    int32_t userPart() const { return s.def() != nullptr ? s.def()->userPartFirst : 0; }
    // Null covers both a missing main structure and one that is not live, so callers have only its
    // operating state left to test.
    const StructureRecord* mainLink() {
        const int32_t main = m.getMainLink(s.slot);
        const StructureRecord* r = m.structureAt(main);
        return r != nullptr && isLiveState(r->state) ? r : nullptr;
    }
};

// Tests the place, then the running state, then the group's members, and searches the map last, so
// the searches run only when everything else holds. Types 18, 33 and 34 need no more than the
// place and the running state, 104 needs its craft, and 2, 15, 16 and 17 need their robot.
int32_t canOperateExtractor(Query& q) {
    StructureRecord& s = q.s;
    const int32_t place = q.userPart();
    if (!q.m.isUserPlaceAlive(s, place)) return 0;
    // A plain 0 is enough here, because occupant has already stored the reason where it has one.
    if (q.occupant(q.partUser(place)) == Occupancy::Busy) return 0;
    if (s.operating == 0) return q.refuse(REASON_NOT_WORKING);
    const int32_t t = s.typeCopy();
    if (t == 18 || t == 33 || t == 34) return 1;
    if (t == 104) return units::isFlyReference(s.craftIndex, s.craftSerial, false) ? 1 : 0;
    if (t == 2) {
        // The annex must still be the one the group was placed with.
        const int32_t annex = s.linkSlots[1];
        if (annex == 0 || !q.m.isReferenceValid(annex, s.linkSerials[1])) return q.refuse(REASON_NOT_WORKING);
        if (q.m.records[annex].operating == 0) return 0;
    }
    // Must pass before the robots array is indexed with this slot.
    if (!units::isRobotReference(s.unitIndex, s.unitSerial, false)) return 0;
    const RobotRecord& robot = gPeepManager.robots[s.unitIndex];
    if (t == 2) {
        // Stock on hand is work enough without a ripe plant. Otherwise the search starts from the
        // robot's tile, not from the structure.
        if (s.stockCount > 0) return 1;
        return gVegetationManager.findNearestRipePlant(s.owner, robot.tileX, robot.tileY) != 0
                   ? 1
                   : q.refuse(REASON_NOTHING_TO_FETCH);
    }
    // A cycle already under way counts as work, so no deposit is looked for.
    if (s.cycle != 0) return 1;
    // Only 15, 16 and 17 get this far: 15 asks for ore 2, 16 for ore 0 and 17 for ore 1.
    const int32_t ore = t == 15 ? 2 : t == 16 ? 0 : 1;
    int32_t deposit = 0;
    return gVegetationManager.findNearestOreDeposit(ore, robot.cell, &deposit, s.owner) != 0
               ? 1
               : q.refuse(REASON_NOTHING_TO_FETCH);
}

int32_t canOperateBridge(Query& q, int32_t mode) {
    StructureRecord& s = q.s;
    // Each mode is a station with its own part, counted from the first user part: with a first
    // part of 3, mode 2 tests part 5.
    const int32_t place = q.userPart() + mode;
    if (!q.m.isUserPlaceAlive(s, place)) return 0;
    if (q.occupant(q.partUser(place)) == Occupancy::Busy) return 0;
    // The owner is used as an index without a test here; StructureManager::canOperate checks its
    // range for calls that come through it.
    const PlayerRecord& p = gGameSession.players[s.owner];
    switch (mode) {
    case 0:
        if (p.powerStationEnabled == 0) return q.refuse(REASON_NO_POWER_STATION);
        if (p.runningPlantCount == 0) return q.refuse(REASON_NO_PLANTS);
        // The simulation stops offering the station well before the
        // interface does.
        return (q.source == 0 ? p.powerReserve <= 199000 : p.powerReserve < 1000000) ? 1 : 0;
    case 1:
        if (p.airSupplyFactor == 0) return q.refuse(REASON_NO_AIR_SUPPLY);
        // With a nominal 10000 and two domes the simulation offers the station below 10000 - 4800
        // = 5200, while the interface offers it below 50000.
        if (q.source == 0) return p.airReserve < p.airNominal - 2400 * static_cast<int32_t>(p.domeCount) ? 1 : 0;
        // Widened to 64 bits so that five times the nominal value cannot overflow.
        return int64_t{p.airReserve} < 5 * int64_t{p.airNominal} ? 1 : 0;
    case 2: return q.m.findMedicalBayToCharge(s.owner) != 0 ? 1 : 0;
    default: return 1;
    }
}

// The types whose worker stands at a post: operating, the worker's
// occupant rule, then the post's own test.
int32_t canOperatePost(Query& q, int32_t notRunningReason) {
    // These posts are held through the structure's worker fields, not through the user of a part
    // as in the other types.
    if (q.s.operating == 0) return q.refuse(notRunningReason);
    return q.occupant(q.worker()) == Occupancy::Busy ? 0 : 1;
}

}  // namespace

// Heavy damage refuses every type first, without a reason text. After that each type has its own
// conditions, and a type without a case cannot be operated. The structure's state and owner are
// not checked here; the manager's method of the same name does so before it calls this one.
int32_t StructureRecord::canOperate(int32_t mode, int32_t source, int32_t leftClick) {
    if (damage >= DAMAGED) return 0;
    StructureManager& m = gStructureManager;
    Query q{m, *this, source, leftClick};
    switch (typeCopy()) {
    case 36: {
        const int32_t main = linkSlots[0];
        StructureRecord* r = m.structureAt(main);
        // Refusing itself and another type 36 keeps the recursion one level deep: the call below
        // always reaches a case other than this one.
        if (r == nullptr || main == slot || !m.isReferenceValid(main, linkSerials[0]) || r->typeCopy() == 36)
            return 0;
        // Asks as the simulation whoever the asker was, so the simulation's limits apply and
        // neither a notice nor a thought bubble is raised. A refusal can still store a reason
        // text.
        return r->canOperate(mode, 0);
    }
    case 2:
    case 15:
    case 16:
    case 17:
    case 18:
    case 33:
    case 34:
    case 104: return canOperateExtractor(q);
    case 35: return canOperateBridge(q, mode);
    case 4:
    case 84: {
        if (operating == 0) return q.refuse(REASON_NOT_WORKING);
        const int32_t place = q.userPart();
        if (!m.isUserPlaceAlive(*this, place)) return 0;
        return q.occupant(q.partUser(place)) == Occupancy::Busy ? 0 : 1;
    }
    case 31:
        if (operating == 0) return q.refuse(REASON_NOT_WORKING);
        // The place is part 1 here, not the first user part of the definition.
        return q.occupant(q.partUser(1)) == Occupancy::Busy ? 0 : 1;
    case 26: {
        if (operating == 0) return q.refuse(REASON_NOT_WORKING);
        const int32_t place = q.userPart();
        if (!m.isUserPlaceAlive(*this, place)) return 0;
        if (q.occupant(q.partUser(place)) == Occupancy::Busy) return 0;
        if (goods[GOODS_CHIPS] > 0) return 1;
        // The interface also accepts chips that lie in the owner's warehouses; the simulation
        // counts only those already in this structure.
        if (source == SOURCE_INTERFACE && m.countWarehouseStock(owner, GOODS_CHIPS) > 0) return 1;
        return q.refuse(REASON_NO_CHIPS);
    }
    case 30: {
        if (operating == 0) return q.refuse(REASON_NOT_RUNNING);
        const StructureRecord* main = q.mainLink();
        if (main == nullptr || main->operating == 0) return q.refuse(REASON_NOT_RUNNING);
        // The place belongs to the main structure: its part 0 says who is working, not a part of
        // this record.
        const AnimObject* part = m.validPart(*main, 0);
        if (q.occupant(part != nullptr ? part->userSlot : 0) == Occupancy::Busy) return 0;
        const FlyRecord* craft = gFlyPool.flyInSlot(craftIndex);
        // The slot alone could hold another fly by now, so the serial is matched before the
        // craft's cell is used for the search.
        if (craft == nullptr || !units::isFlyReference(craftIndex, craftSerial, false)) return 0;
        return gPathFinder.findNearestInkjetPlant(craft->cell, owner) != 0 ? 1 : 0;
    }
    case 32: {
        if (operating == 0) return q.refuse(REASON_NOT_RUNNING);
        const StructureRecord* main = q.mainLink();
        if (main == nullptr || main->operating == 0) return q.refuse(REASON_NOT_RUNNING);
        const bool parts = goods[GOODS_PARTS] > 0;
        // Both goods are needed together: one unit of parts with 4 of wire is refused, with 5 it
        // is enough.
        const bool wire = goods[GOODS_WIRE] >= WIRE_NEEDED;
        if (!parts && !wire) return q.refuse(REASON_NO_STOCK);
        if (!wire) return q.refuse(REASON_NO_PARTS);
        if (!parts) return q.refuse(REASON_NO_WIRE);
        const AnimObject* part = m.validPart(*main, 0);
        if (part == nullptr || part->userSlot == 0) return 1;
        return q.occupant(part->userSlot) == Occupancy::Busy ? 0 : 1;
    }
    case 27:
    case 40: {
        if (operating == 0) return q.refuse(REASON_NOT_WORKING);
        if (q.occupant(q.partUser(q.userPart())) == Occupancy::Busy) return 0;
        // Type 40 ends here, with its craft and the owner's condition as the only further needs;
        // what follows is for type 27.
        if (typeCopy() == 40)
            return units::isFlyReference(craftIndex, craftSerial, false) &&
                           gGameSession.players[owner].conditionStatus == 3
                       ? 1
                       : 0;
        if (!units::isPeepReference(unitIndex, unitSerial, false)) return 0;
        int32_t found = 0;
        // The search starts at the unit's own cell, so the answer can change as the unit moves.
        return gVegetationManager.findNearestReachableOfKind(gPeepManager.peeps[unitIndex].cell, &found, owner,
                                                             slot) != 0
                   ? 1
                   : q.refuse(REASON_NOTHING_TO_FETCH);
    }
    case 50: return operating != 0 ? 1 : q.refuse(REASON_NOT_RUNNING);
    // This case and the two after it follow one pattern: the post test, then whether there is
    // work, then a notice. A post that is stopped or busy returns before raiseNotice, so the
    // notice stands only for a lack of work.
    case 118:
        if (canOperatePost(q, REASON_NOT_WORKING) == 0) return 0;
        if (gVegetationManager.findWeedTarget(0, slot) != 0) return 1;
        q.raiseNotice(3);
        return q.refuse(REASON_NO_WEEDS);
    case 126:
        if (canOperatePost(q, REASON_NOT_RUNNING) == 0) return 0;
        if (gGameSession.players[owner].litterCount != 0) return 1;
        q.raiseNotice(2);
        return 0;
    case 146:
        if (canOperatePost(q, REASON_NOT_RUNNING) == 0) return 0;
        if (m.hasDamagedStructure(owner) != 0) return 1;
        q.raiseNotice(1);
        return 0;
    default: return 0;
    }
}

int32_t StructureManager::canOperate(int32_t structure, int32_t mode, int32_t source, int32_t leftClick) {
    StructureRecord* r = structureAt(structure);
    // Settles the state and the owner's range before the record's method runs, since that method
    // indexes the players by owner.
    if (r == nullptr || !isLiveState(r->state) || r->owner < 0 || r->owner >= STRUCTURE_PLAYERS) return 0;
    return r->canOperate(mode, source, leftClick);
}

void StructureRecord::noteOccupiedPlace(int32_t occupant) {
    // The asker is taken from queryPeep, so that has to name the asking peep before the query
    // starts.
    PeepRecord* asker = gPeepManager.peepInSlot(static_cast<int32_t>(gStructureManager.queryPeep));
    const PeepRecord* holder = gPeepManager.peepInSlot(occupant);
    if (asker == nullptr || holder == nullptr) return;
    asker->thoughtBubbleAge = 0;
    // The asker's bubble shows who holds the place: a holder with cast 3 gives bubble 53.
    asker->thoughtBubble = static_cast<int16_t>(holder->castId() + BUBBLE_CAST_BASE);
}

// Answers whether a worker could be posted here, mostly without asking whether there is work to
// do, which is canOperate's part. The type comes from the main structure in link entry 0, while
// the worker and station fields are this record's own.
int32_t StructureRecord::hasFreeWorkPosition(int32_t mode) const {
    StructureManager& m = gStructureManager;
    const int32_t mainSlot = linkSlots[0];
    if (!m.isReferenceValid(mainSlot, linkSerials[0])) return 0;
    const StructureRecord& main = m.records[mainSlot];
    const StructureTypeDef* def = this->def();
    const StructureTypeDef* mainDef = main.def();
    if (def == nullptr || mainDef == nullptr) return 0;
    // A structure that uses no power passes this line even when it is not operating; the next line
    // still refuses it if it is interior or on the air network.
    if ((def->powerUse != 0 && operating == 0) || (mainDef->powerUse != 0 && main.operating == 0)) return 0;
    if ((def->isInterior != 0 || def->airNetwork != 0) && operating == 0) return 0;
    const int32_t t = main.type();
    const bool worked = validWorker(workerIndex, workerSerial);
    switch (t) {
    case 2: case 15: case 16: case 17: case 18: case 26: case 27: case 30: case 33: case 34: case 104:
        // A main structure with no free capacity offers no position, even when nobody works there.
        return !worked && main.getFreeCapacity() > 0 ? 1 : 0;
    case 4: case 31: case 32: case 50: case 84: case 118: case 126: case 146: return worked ? 0 : 1;
    // The stations do not follow the order of the modes: mode 0 is held by the worker, mode 1 by
    // station C and mode 2 by station B.
    case 35:
        switch (mode) {
        case 0: return worked ? 0 : 1;
        case 2: return validWorker(stationBPeep, stationBSerial) ? 0 : 1;
        case 1: return validWorker(stationCPeep, stationCSerial) ? 0 : 1;
        default: return 0;
        }
    case 40: return !worked && gGameSession.players[owner].conditionStatus == 3 ? 1 : 0;
    // At a charge of 999 the position is open, at 1000 it is closed.
    case 52: return !worked && main.charge < CHARGED ? 1 : 0;
    default: return 0;
    }
}

// ---- The searches that choose a structure for a peep ------------------------------

namespace {

// Keeps the best candidate of one kind. Slot 0 means none yet, so the first candidate is taken at
// any distance. A tie keeps the earlier slot, because closer needs a strictly smaller distance.
struct Nearest {
    int32_t slot = 0;
    int64_t distance = 0;
    bool closer(int64_t d) const { return slot == 0 || d < distance; }
    void take(int32_t s, int64_t d) {
        slot = s;
        distance = d;
    }
};

bool reachable(const StructureRecord& r, int32_t peep) {
    int32_t x = 0, y = 0;
    // A result of (0, 0) is read as no tile found, so that tile can never be an answer.
    r.findRingTileNearPeep(peep, 0, &x, &y);
    return x != 0 || y != 0;
}

// An eating place's food counter (link entry 1, serial matching) has servings.
bool counterServes(StructureManager& m, const StructureRecord& r) {
    const int32_t annex = r.linkSlots[1];
    return annex != 0 && m.isReferenceValid(annex, r.linkSerials[1]) && m.records[annex].stockCount > 0;
}

}  // namespace

// One pass keeps the nearest structure of five kinds side by side and notes whether any amenity
// the peep likes is free. A slot of 0 in the result means that none was found.
AmenityChoice StructureManager::findNearestAmenities(int32_t peep) {
    AmenityChoice result;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return result;
    Nearest bay, shower, cash, hall, restaurant;
    bool likedFree = false;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != p->owner || r.operating == 0 || r.damage >= DAMAGED) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr) continue;
        const int32_t t = r.type();
        // Squared distance, which orders candidates just as the true distance does: 3 and 4 tiles
        // apart give 9 + 16 = 25. The products are formed in 64 bits.
        const int64_t d = int64_t{p->tileX - r.centreX} * (p->tileX - r.centreX) +
                          int64_t{p->tileY - r.centreY} * (p->tileY - r.centreY);
        // The distance is tested first: the ring search only takes
        // candidates away.
        Nearest* kind = nullptr;
        // The bay, the shower and the cash places are tested at place 0; only the eating places
        // replace it with their first user part.
        int32_t place = 0;
        if (t == MEDICAL_BAY && r.charge >= CHARGED) kind = &bay;
        else if (t == SHOWER_BLOCK) kind = &shower;
        else if (t == CASH_MACHINE || t == BRIDGE) kind = &cash;
        else if ((t == MESS_HALL || t == RESTAURANT) && counterServes(*this, r)) {
            kind = t == MESS_HALL ? &hall : &restaurant;
            place = def->userPartFirst;
        }
        if (kind != nullptr && kind->closer(d) && isUserPlaceFree(r, place) && reachable(r, peep)) kind->take(slot, d);

        // Runs apart from the nearest search and stops at the first hit, which saves further ring
        // searches. Types 47 and 48 count only while their counter has servings.
        if (!likedFree && def->interest != 0 && def->interest != 100 && def->interest != 102 && t != 50 && t != 51 &&
            p->getTemplateParam(def->interest) > 0 && ((t != 47 && t != 48) || counterServes(*this, r)) &&
            isUserPlaceFree(r, def->userPartFirst) && reachable(r, peep))
            likedFree = true;
    }
    result.medicalBay = bay.slot;
    // A mess hall wins over any restaurant, however near: a hall at squared distance 900 is taken
    // before a restaurant at 25.
    result.eatery = hall.slot != 0 ? hall.slot : restaurant.slot;
    result.shower = shower.slot;
    result.likedAmenityFree = likedFree ? 1 : 0;
    result.cashMachineOrBridge = cash.slot;
    return result;
}

// Gives two results of different kinds: the chosen structure is stored on the peep, while the
// return value is the map slot of a ring tile beside it.
int32_t StructureManager::findNearestDamagedStructure(int32_t peep) {
    PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    int32_t best = 0;
    int32_t bestDistance = FAR_AWAY;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        // Only structures that are still operating are considered, and only at or above the damage
        // limit.
        if (!isLiveState(r.state) || r.owner != p->owner || r.operating == 0 || r.damage < DAMAGED) continue;
        const int32_t d = gGeometry.axisDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        if (d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    // Written even when nothing was found, which clears the former target. When a structure was
    // found but no ring tile, the target stays set and the return is 0.
    p->repairTarget = static_cast<int16_t>(best);
    p->repairTargetSerial = best != 0 ? records[best].serial : 0;
    if (best == 0) return 0;
    int32_t x = 0, y = 0;
    records[best].findRingTileNearPeep(peep, 0, &x, &y);
    if (x == 0 && y == 0) return 0;
    return MapView::tileToSlot(x, y);
}

// Chooses the nearest interior structure with a job or a use that no other raider holds. Owners
// are not compared. The search also changes records, since it drops claims that no longer hold;
// the chosen structure is not claimed here.
int32_t StructureManager::pickStructureToRaid(int32_t peep, int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    int32_t best = 0;
    int32_t bestDistance = FAR_AWAY;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        const int32_t t = r.type();
        if (!isLiveState(r.state) || r.damage >= DAMAGED || t == 146 || t == 42 || isSocialPiece(t)) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr || def->isInterior == 0 || (def->workerJob == 0 && def->useKind == 0)) continue;
        // Another raider that still lives and means this structure keeps
        // it; a fallen or removed raider's claim is free.
        const PeepRecord* claim = gPeepManager.peepInSlot(r.raiderClaim);
        const bool liveRaider = claim != nullptr && claim->kind == RAIDER_KIND && claim->dead == 0 &&
                                (claim->state == PEEP_NEW || claim->state == PEEP_LIVE);
        // Both slot and serial must match the raider's target, so a claim lapses when its raider
        // turns to another target or when the slot has passed to a new structure.
        if (liveRaider && claim->attackTargetIndex == slot && claim->attackTargetSerial == r.serial) continue;
        // Done before the distance test, so lapsed claims also go from structures that are not
        // chosen.
        r.raiderClaim = 0;
        const int32_t d = gGeometry.axisDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        // Tested before the ring search, so that search runs only for a structure that would
        // become the best so far.
        if (d >= bestDistance) continue;
        int32_t tx = 0, ty = 0;
        r.findRingTileNearPeep(peep, 0, &tx, &ty);
        if (tx == 0 || ty == 0) continue;
        best = slot;
        bestDistance = d;
        *x = tx;
        *y = ty;
    }
    return best;
}

// Looks for a destination, not for a working place: owner, damage and the operating state play no
// part, only a live interior structure of a fitting type with a ring tile the peep can use.
int32_t StructureManager::findNearestVisitable(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    int32_t best = 0;
    int32_t bestDistance = FAR_AWAY;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state)) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr || def->isInterior == 0) continue;
        const int32_t t = r.type();
        // Together the next two tests let through types with a job or a use, and 129 and 150
        // without one, and take out 42, 53, 59 and the social pieces.
        const bool hasRole = def->workerJob != 0 || def->useKind != 0;
        if (!hasRole && t != 129 && t != 150 && !isSocialPiece(t)) continue;
        if (t == 59 || t == 53 || t == 42 || isSocialPiece(t)) continue;
        const int32_t d = gGeometry.axisDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        if (d >= bestDistance) continue;
        int32_t tx = 0, ty = 0;
        r.findMarkedRingTileNearPeep(peep, -1, &tx, &ty);
        if (tx == 0 && ty == 0) continue;
        best = slot;
        bestDistance = d;
    }
    return best;
}

// ---- The bed ------------------------------------------------------------------------

void StructureRecord::updateBed() {
    if (gGameMode.state == MAP_EDITOR_STATE) return;
    const bool housed = unitIndex != 0 && units::isPeepReference(unitIndex, unitSerial, false);
    if (owner == BED_PLAYER && gGameMode.gameTick % 10 == 5 && !housed) {
        // One unhoused colonist of the computer player moves in: the first
        // in the roster, so that every bed gets its own.
        const PlayerRecord& player = gGameSession.players[BED_PLAYER];
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
            PeepRecord* p = gPeepManager.peepInSlot(player.roster[i]);
            // The serial rejects a roster entry whose slot now holds someone else. A peep with a
            // home is passed over, and since the home is set at once below, the next bed to be
            // updated already skips this one.
            if (p == nullptr || p->serial != player.rosterSerials[i] || p->assignedStructure != 0) continue;
            p->assignedStructure = slot;
            p->assignedStructureSerial = serial;
            unitIndex = static_cast<uint16_t>(player.roster[i]);
            unitSerial = p->serial;
            break;
        }
    }
    // Looked up again instead of using housed, because the step above may just have filled the
    // bed.
    const PeepRecord* occupant =
        unitIndex != 0 && units::isPeepReference(unitIndex, unitSerial, false) ? &gPeepManager.peeps[unitIndex] : nullptr;
    if (occupant == nullptr) {
        // Clearing the slot and the serial makes the bed count as empty from now on, so a departed
        // peep leaves no picture behind.
        unitIndex = 0;
        unitSerial = 0;
        sprite.setProperty(PROP_ACTION, 0);
        bedAppearance = 0;
        return;
    }
    // An empty bed has returned by now, so only occupied ones are counted.
    if (owner >= 0 && owner < STRUCTURE_PLAYERS) ++gGameSession.players[owner].bedTickCount;
    const int32_t cast = occupant->castId();
    // The sprite and bedAppearance take the same cast number and have to stay in step, as they do
    // with 0 for an empty bed.
    sprite.setProperty(PROP_ACTION, cast);
    bedAppearance = static_cast<uint16_t>(cast);
}
