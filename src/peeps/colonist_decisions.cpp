// What an idle colonist, tourist, android or fribulan does next: the idle
// pose, the fribulans' hunt and roaming, the tourists' outings and the
// colonists' ladder of needs, and the little programme of a breakdown.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "peeps/activity_codes.h"
#include "peeps/colonist_use_helpers.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t PLANT = 129;
constexpr int32_t TYPE_150 = 150;
// The value given to decisionCooldown after a decision that found nothing; runIdleHandler makes no
// new one while it is above 0.
constexpr int32_t DECISION_PAUSE = 20;
constexpr int32_t TOURIST_PAUSE = 30;
constexpr int32_t FRIBULAN_SEARCH_INTERVAL = 20;
constexpr int32_t FRIBULAN_RANGE = 18;
constexpr int32_t TOURIST_MEAL_TICKS = 2400;
constexpr int32_t TOURIST_HUNGRY = 5000;
constexpr int32_t ACTION_STAND = 0;
constexpr int32_t ACTION_AT_PART = 14;
constexpr int32_t ACTION_ARRIVED = 21;
constexpr int32_t ACTION_STARE = 72;
constexpr int32_t ACTIVITY_STARING = 417;

constexpr int32_t ORDER_BED = 35;
constexpr int32_t ORDER_MEDICAL_BAY = 45;
constexpr int32_t ORDER_CASH_POINT = 55;
constexpr int32_t ORDER_SHOWER = 56;
constexpr int32_t ORDER_PARTNER_BED = 66;
constexpr int32_t ORDER_VISIT = 68;

// The walk of a breakdown round the bridge.
constexpr int8_t BRIDGE_WAYPOINTS[8][2] = {{1, 1}, {6, 1}, {12, 1}, {12, 6}, {12, 12}, {6, 12}, {1, 12}, {1, 6}};
// The tiles beside a plant a staring colonist may stand on.
constexpr int8_t SIDE_TILES[4][2] = {{0, -1}, {1, 0}, {-1, 0}, {0, 1}};

// Either a reserve or a single dome with air is enough. An owner without a player record has none.
bool ownerHasAir(int32_t owner) {
    const PlayerRecord* p = gGameSession.player(owner);
    return p != nullptr && (p->airReserve != 0 || p->domesWithAir != 0);
}

int32_t structureOnCell(const PeepRecord& p) { return isMapCell(p.cell) ? gMapGrid.structureIndex[p.cell] : 0; }

// A colonist breathes on a floor that works and is not a stopped corridor
// while its owner has air; without air only on the bridge.
bool canBreatheAt(const PeepRecord& p, int32_t structure) {
    // Indexes the map with p.cell unchecked, so the cell must be valid. runIdleHandler ensures
    // this by asking only when structureOnCell found a structure.
    const StructureRecord* s = colonist::liveStructure(structure);
    if (s == nullptr) return false;
    if (!ownerHasAir(p.owner)) return s->type() == BRIDGE;
    const int32_t floor = gMapGrid.networkStructureIndex[p.cell];
    if (floor != 0 && gStructureManager.isOperating(floor) == 0) return false;
    return !(s->type() == CORRIDOR && gStructureManager.isOperating(structure) == 0);
}

// The two phases that follow the approach to bed, code 90.
bool isAsleep(const PeepRecord& p) { return p.activity == 91 || p.activity == 92; }

bool bedOperating(const PeepRecord& p) {
    // The serial check keeps a peep from using a bed slot that has since passed to another
    // structure.
    if (p.assignedStructure == 0 ||
        !gStructureManager.isReferenceValid(p.assignedStructure, p.assignedStructureSerial))
        return false;
    return gStructureManager.isOperating(p.assignedStructure) != 0;
}

// Takes a map cell as the path finder returns it. Zero or less means nothing was found, and no
// order is given then.
void walkToTileOf(PeepRecord& p, int32_t slot) {
    if (slot <= 0) return;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(slot, &x, &y);
    if (x != 0 || y != 0) p.orderWalkToTile(x, y);
}

}  // namespace

// ---- The idle handler ---------------------------------------------------------------------

void PeepRecord::runIdleHandler(ColonistTick& t) {
    // The sign of futureMeetingPeep is ignored here. An appointment counts only while both peeps
    // name each other and the serial still fits; otherwise it is dropped. One without a tile yet
    // is kept, and the idle handling goes on.
    if (futureMeetingPeep != 0) {
        PeepRecord* partner = gPeepManager.peepInSlot(std::abs(futureMeetingPeep));
        const bool answers = partner != nullptr && partner->serial == futureMeetingSerial &&
                             std::abs(partner->futureMeetingPeep) == slot;
        if (!answers) {
            futureMeetingPeep = 0;
        } else if (meetingTileX != 0 || meetingTileY != 0) {
            // Saved before the activity is overwritten by the walk to the meeting.
            resumeActivity = static_cast<int16_t>(activity);
            activity = ACTIVITY_MEETING_WALK;
            meetingPartner = static_cast<int16_t>(std::abs(futureMeetingPeep));
            meetingPartnerSerial = partner->serial;
            t.ended = true;
            return;
        }
    }
    t.free = true;
    // A peep held for a forced meeting loses its request, so nothing new starts before the
    // meeting.
    if (forcedMeeting != 0) {
        t.request = ACTIVITY_IDLE;
        return;
    }

    fadeFlags |= FADE_FLAG_IN;
    const int32_t here = structureOnCell(*this);
    int32_t action = ACTION_AT_PART;
    if (isTourist()) action = here != 0 ? ACTION_AT_PART : ACTION_ARRIVED;
    else if (!isFribulan() && !isAndroid()) action = here != 0 && canBreatheAt(*this, here) ? ACTION_STAND : ACTION_ARRIVED;
    sprite.setProperty(PROP_ACTION, action);
    activityTimer = 0;
    quitWork = 0;
    headingToWork = 0;
    // A request made elsewhere wins over the peep's own decisions, but only after the pose and
    // work flags have been reset.
    if (t.request != 0) return;

    // Fribulans branch off before the decision cooldown is tested, so it does not hold them back.
    if (isFribulan()) {
        runFribulanIdle(t);
        return;
    }
    if (isTourist()) {
        runTouristIdle(t);
        return;
    }
    if (decisionCooldown > 0) return;
    // The counter restarts even if no job is found, which spaces out the searches. Work is tried
    // before needs, and only while the shift still has time left.
    if (ticksSinceJobSearch > DECISION_PAUSE) {
        ticksSinceJobSearch = 0;
        if (workClock < shiftLength && forcedMeeting == 0) {
            const int32_t found = findBuildingForJob(0);
            if (found != 0) {
                t.request = found;
                return;
            }
        }
    }
    // Androids go no further than the job search; the ladder of needs is not for them.
    if (isAndroid()) {
        goToBridgeSpot();
        decisionCooldown = DECISION_PAUSE;
        return;
    }
    // During the tutorial colonists still look for work above but choose nothing else on their
    // own.
    if (gGameMode.tutorialRunning != 0) {
        decisionCooldown = DECISION_PAUSE;
        return;
    }
    t.request = decideNextTask();
}

// Tries its aims in order: a visible target, for rank 1 the place where a harvester was lost, then
// roaming among listed structures while no attack is ordered, and last the advance on a base.
void PeepRecord::runFribulanIdle(ColonistTick& t) {
    if (searchCountdown <= 0) {
        searchCountdown = FRIBULAN_SEARCH_INTERVAL;
        // A probe with the same range as takeSearchedTarget below, so the attack begins only when
        // something is in sight.
        if (gPathFinder.findBestVisibleTargetDefault(owner, cell, 0, FRIBULAN_RANGE, -1) != 0) {
            takeSearchedTarget(slot, 0, FRIBULAN_RANGE, -1);
            activity = ACTIVITY_FRIBULAN_ATTACK;
            // runIdleHandler has already marked the peep free; an attacker must not be.
            t.free = false;
            return;
        }
    }
    // The owner indexes the session's arrays below.
    const bool ownerOk = owner >= 0 && owner < PLAYER_RECORDS;
    if (!ownerOk) return;
    if (fribulanRank == 1) {
        const int32_t x = gGameSession.lastHarvesterDeathX[owner];
        const int32_t y = gGameSession.lastHarvesterDeathY[owner];
        if (x >= 1 && y >= 1) {
            orderWalkToTile(x, y);
            return;
        }
    }
    if (gGameSession.attackOrder[owner] == 0) {
        const int32_t picked = gSkirmishPlayers.pickListedStructure(owner, fribulanRank, 0, slot);
        if (picked == 0) return;
        int32_t x = 0;
        int32_t y = 0;
        gStructureManager.findRingTileNearPeep(picked, slot, 0, &x, &y);
        if (x != 0 || y != 0) orderWalkToTile(x, y);
        return;
    }
    // The advance is decided only when the countdown stands at 10, half way through its interval,
    // and so not on the tick of a target search.
    if (searchCountdown != 10 || !isMapCell(cell)) return;
    // Peeps sharing a cell spread out first: only the one at the head of the cell's list goes on
    // with the advance.
    if (gMapGrid.peepCellHead[cell] != slot) {
        walkToTileOf(*this, gPathFinder.findClearTileBeyond(tileX, tileY, 3));
        return;
    }
    // The advance goes in stages of 8 tiles of base distance: from 30 the next aim is 22. Between
    // 1 and 8 the fribulan stays. At 0 it looks for a free tile, and if there is none the war
    // cools down.
    const int32_t d = gMapGrid.baseDistance[1][cell];
    if (d == 0) {
        const int32_t found = gPathFinder.findFreeTileAtBaseDistance(tileX, tileY, 40, 1);
        if (found == 0) gSkirmishPlayers.coolDownWar(owner);
        else walkToTileOf(*this, found);
    } else if (d > 8) {
        walkToTileOf(*this, gPathFinder.findFreeTileAtBaseDistance(tileX, tileY, d - 8, 1));
    }
}

// A tourist first thinks of a meal, then of an attraction, then of a sight. Children may wander
// off before choosing and wander instead of seeing sights.
void PeepRecord::runTouristIdle(ColonistTick& t) {
    if (decisionCooldown > 0) return;
    // Time since the last meal, hunger and an eatery within reach must all come together; the
    // costlier search comes last.
    if (ticksSinceMeal >= TOURIST_MEAL_TICKS && hunger >= TOURIST_HUNGRY &&
        gStructureManager.findNearestEatery(slot) != 0) {
        ticksSinceMeal = 0;
        t.request = ACTIVITY_EAT;
        return;
    }
    const bool child = kind == 37 || kind == 38;
    auto wander = [&] {
        // Allows 1 to 5 further legs, which runAtTileHandler counts down at each arrival.
        repeatCount = static_cast<int16_t>(gRandomTable.next() % 5 + 1);
        touristWander();
    };
    // One chance in eight. The table is drawn from only for children, so swapping the two tests
    // would shift every later draw.
    if (child && (gRandomTable.next() & 7) == 5) {
        wander();
        return;
    }
    int32_t found = touristPickAttraction();
    if (found == 0) {
        if (child) {
            wander();
            return;
        }
        found = touristPickSight();
    }
    if (found != 0) t.request = found;
    else decisionCooldown = TOURIST_PAUSE;
}

// ---- The ladder of needs ----------------------------------------------------------------------

int32_t PeepRecord::decideNextTask() {
    // A breakdown replaces the needs entirely. The result is a request code, or 0 when nothing is
    // requested or the peep was already set in motion.
    if (conditionFlag != 0) return decideInBreakdown();
    const AmenityChoice a = gStructureManager.findNearestAmenities(slot);
    // With the cash switch off this is 0, which takes all the pay rungs out of the ladder.
    const int32_t cashPoint = colonist::cashSwitchOn(owner) ? a.cashMachineOrBridge : 0;
    const int32_t companion = chooseCompanion(0);

    // An affectionate colonist follows this shorter list, which returns on every path, so the
    // ladder below is not reached.
    if (affectionCastId >= 0) {
        PeepRecord* partner = gPeepManager.peepInSlot(companion);
        if (partner != nullptr && isAsleep(*partner)) {
            const int32_t bed = partner->assignedStructure;
            // Both peeps get an order for the same bed. Its code 66 is what later makes a request
            // for bed start as joining the partner.
            partner->setPendingOrder(ORDER_PARTNER_BED, bed);
            setPendingOrder(ORDER_PARTNER_BED, bed);
            return ACTIVITY_INVITE_TO_BED;
        }
        if (companion != 0 && tryEncounter(companion, 1) != 0) return 0;
        if (dirtiness > 10000 && a.shower != 0) {
            setPendingOrder(ORDER_SHOWER, a.shower);
            return ACTIVITY_SHOWER;
        }
        const int32_t anyone = chooseCompanion(1);
        if (stress >= 5000 && anyone != 0 && tryEncounter(anyone, 0) != 0) return 0;
        if (bedOperating(*this)) {
            setPendingOrder(ORDER_BED, assignedStructure);
            return ACTIVITY_BED;
        }
        decisionCooldown = DECISION_PAUSE;
        goToBridgeSpot();
        return 0;
    }

    // Each rung answers an activity, 0 to end the decision with nothing,
    // or -1 to go on down the ladder.
    auto encounter = [&]() -> int32_t { return tryEncounter(companion, 0) != 0 ? 0 : -1; };
    auto medical = [&]() -> int32_t {
        setPendingOrder(ORDER_MEDICAL_BAY, a.medicalBay);
        return ACTIVITY_MEDICAL_BAY;
    };
    auto pay = [&]() -> int32_t {
        setPendingOrder(ORDER_CASH_POINT, cashPoint);
        return ACTIVITY_PAY_POINT;
    };
    auto shower = [&]() -> int32_t {
        setPendingOrder(ORDER_SHOWER, a.shower);
        return ACTIVITY_SHOWER;
    };
    auto bed = [&](bool search) -> int32_t {
        // An assigned bed that is not operating ends the attempt, even when searching is allowed;
        // a free bed is claimed only by a peep without one.
        if (assignedStructure != 0) {
            if (!bedOperating(*this)) return -1;
        } else if (!search || claimFreeBed() == 0) {
            return -1;
        }
        setPendingOrder(ORDER_BED, assignedStructure);
        return ACTIVITY_BED;
    };
    auto leisure = [&]() -> int32_t { return pickLikedAmenity(); };
    const bool m = a.medicalBay != 0;
    const bool e = a.eatery != 0;
    const bool s = a.shower != 0;
    const bool l = a.likedAmenityFree != 0;
    const bool c = cashPoint != 0;
    const bool p = companion != 0;
    int32_t r = -1;
    // The rungs form rounds with easier thresholds, so urgent needs come before moderate ones.
    // With a medical bay and an eatery, health 2200 and hunger 8000 pass the first round and lead
    // to the bay; with hunger at 10000 the peep eats first.
    if (health < 2000 && m) return medical();
    if (stress >= 10000 && p && (r = encounter()) >= 0) return r;
    if (cash <= 0 && c) return pay();
    // No order is set for a meal, unlike for the medical bay, pay point, shower and bed.
    if (hunger >= 10000 && e) return ACTIVITY_EAT;
    if (dirtiness > 10000 && s) return shower();
    if (tiredness >= 10000 && (r = bed(true)) >= 0) return r;
    if (fun <= 0 && l) return leisure();
    if (health < 2500 && m) return medical();
    // Here the limit itself does not count: stress of exactly 7500 passes by, while tiredness of
    // 7500 already calls for bed.
    if (stress > 7500 && p && (r = encounter()) >= 0) return r;
    if (cash < 2500 && c) return pay();
    if (hunger > 7500 && e) return ACTIVITY_EAT;
    if (dirtiness > 7500 && s) return shower();
    if (tiredness >= 7500 && (r = bed(true)) >= 0) return r;
    if (fun < 2500 && l) return leisure();
    if (stress > 6000 && p && (r = encounter()) >= 0) return r;
    if (hunger > 6000 && e) return ACTIVITY_EAT;
    if (dirtiness > 7000 && s) return shower();
    // Moderate tiredness only uses a bed the peep already has and does not claim a new one.
    if (tiredness >= 7000 && assignedStructure != 0 && (r = bed(false)) >= 0) return r;
    if (fun < 4000 && l) return leisure();
    if (cash < 4000 && c) return pay();
    return decideNothingDue();
}

int32_t PeepRecord::decideNothingDue() {
    decisionCooldown = DECISION_PAUSE;
    const bool onFloor = isMapCell(cell) && gMapGrid.networkStructureIndex[cell] != 0;
    // A stroll needs air for the owner and a floor under the peep. The pick leaves its tile in
    // chosenX and chosenY, so these are read straight away.
    if (ownerHasAir(owner) && onFloor && gPathFinder.pickRandomOutdoorTile(tileX, tileY, 8) != 0) {
        orderWalkToTile(gPathFinder.chosenX, gPathFinder.chosenY);
        return ACTIVITY_WALK_TO_TILE;
    }
    goToBridgeSpot();
    return 0;
}

// ---- A breakdown ------------------------------------------------------------------------------

namespace {

// Up to five random structures of the type: the first side tile in a zone
// linked to the peep's that a walk can start to. The structure's cell, 0
// none.
int32_t pickStaringSpot(PeepRecord& p, int32_t type) {
    // A random pick may repeat, and one that is not live uses up a try as well.
    for (int32_t tries = 0; tries < 5; ++tries) {
        const int32_t picked = gStructureManager.pickRandomOfType(p.owner, type);
        const StructureRecord* s = colonist::liveStructure(picked);
        if (s == nullptr) continue;
        for (const auto& side : SIDE_TILES) {
            const int32_t x = s->tileX + side[0];
            const int32_t y = s->tileY + side[1];
            if (MapView::isOnMap(x, y) == 0 || !isMapCell(p.cell)) continue;
            const int32_t zone = gMapGrid.zoneMap[MapView::tileToSlot(x, y)];
            if (gPathFinder.zonesLinked(zone, gMapGrid.zoneMap[p.cell]) == 0) continue;
            // Comes after the map and zone checks because success also starts the walk. The cell
            // returned is the structure's own, not the tile walked to, since startStaring needs it
            // for the facing.
            if (p.walkTo(x, y) == 0) continue;
            return MapView::tileToSlot(s->tileX, s->tileY);
        }
    }
    return 0;
}

// At the spot: facing the structure of the type on the remembered cell.
bool startStaring(PeepRecord& p, int32_t type) {
    const int32_t cell = p.breakdownWaypoint;
    // The structure may have gone or been replaced during the walk, so its presence and type are
    // checked again on arrival.
    if (!isMapCell(cell)) return false;
    const StructureRecord* s = colonist::liveStructure(gMapGrid.structureIndex[cell]);
    if (s == nullptr || s->type() != type) return false;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(cell, &x, &y);
    p.sprite.setProperty(PROP_ACTION, ACTION_STARE);
    p.sprite.setProperty(PROP_FACING, colonist::directionTowards(p.tileX, p.tileY, x, y));
    return true;
}

}  // namespace

// Each decision plays one step and stores the next before returning: a visit, a rant, laps round
// the bridge, a rant, staring at a plant, a rant, staring at a TYPE_150 structure, a rant, then
// from the start.
int32_t PeepRecord::decideInBreakdown() {
    switch (breakdownStep) {
    case 0:
    case 1: {
        breakdownStep = 2;
        const int32_t visit = gStructureManager.findNearestVisitable(slot);
        // If there is nothing to visit or the order is refused, the programme still moves on to
        // step 2 at the next decision.
        if (visit != 0 && setPendingOrder(ORDER_VISIT, visit) != 0) return ACTIVITY_SABOTAGE;
        return 0;
    }
    case 2: breakdownStep = 3; return ACTIVITY_RANT;
    case 3:
        // Starts at a random waypoint from 0 to 7 with a count of 15 to 20.
        breakdownWaypoint = static_cast<int32_t>(gRandomTable.next() & 7);
        repeatCount = static_cast<int16_t>(gRandomTable.next() % 6 + 15);
        breakdownStep = 4;
        [[fallthrough]];
    case 4: {
        // The count drops before it is tested, so 15 allows at most 14 walks.
        --repeatCount;
        const StructureRecord* bridge = colonist::liveStructure(gStructureManager.findFirstOfType(owner, BRIDGE));
        if (repeatCount > 0 && bridge != nullptr) {
            decisionCooldown = 0;
            const int32_t w = breakdownWaypoint & 7;
            // Wraps from waypoint 7 back to 0, closing the round.
            breakdownWaypoint = (w + 1) & 7;
            const int32_t x = bridge->tileX + BRIDGE_WAYPOINTS[w][0];
            const int32_t y = bridge->tileY + BRIDGE_WAYPOINTS[w][1];
            // A waypoint that cannot be reached ends the laps early, as a missing bridge does.
            if (walkTo(x, y) != 0) return 0;
        }
        breakdownStep = 5;
        return ACTIVITY_RANT;
    }
    case 5:
    case 8: {
        const bool plants = breakdownStep == 5;
        const int32_t spot = pickStaringSpot(*this, plants ? PLANT : TYPE_150);
        // Without a plant the programme skips to step 8, the other kind of structure; without that
        // one it starts over.
        if (spot == 0) {
            breakdownStep = plants ? 8 : 0;
            return 0;
        }
        breakdownWaypoint = spot;
        breakdownStep = plants ? 6 : 9;
        return 0;
    }
    case 6:
    case 9: {
        const bool plants = breakdownStep == 6;
        if (!startStaring(*this, plants ? PLANT : TYPE_150)) {
            breakdownStep = plants ? 8 : 0;
            return 0;
        }
        breakdownStep = plants ? 7 : 10;
        // The activity is set directly, so 0 is returned and no request follows.
        activity = ACTIVITY_STARING;
        repeatCount = plants ? 3 : 0;
        return 0;
    }
    case 7: breakdownStep = 8; return ACTIVITY_RANT;
    case 10: breakdownStep = 0; return ACTIVITY_RANT;
    default: return decideNothingDue();
    }
}

// ---- Arrived at an ordered tile ---------------------------------------------------------------

void PeepRecord::runAtTileHandler(ColonistTick& t) {
    // The idle state and the empty meeting tile are set first, so that they do not overwrite
    // anything touristWander starts. Each arrival uses up one leg of the count set in
    // runTouristIdle; a count of 3 allows three more.
    activity = ACTIVITY_IDLE;
    meetingTileX = 0;
    meetingTileY = 0;
    t.free = true;
    if (isTourist() && repeatCount > 0) {
        --repeatCount;
        touristWander();
    }
}
