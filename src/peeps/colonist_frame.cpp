// The per-tick behaviour of colonists, tourists, androids and fribulans:
// timers, the kind's upkeep, orders and job searches turned into a request,
// the walk, the handler of the current activity and the start of the
// requested one, in that order.
#include <cstdlib>

#include "app/call_trace.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "peeps/activity_codes.h"
#include "peeps/peep_manager.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t AIRLOCK = 98;
constexpr int32_t LITTER_FLY = 75;
constexpr int32_t FLOATING_NUMBER_FLY = 73;
constexpr int32_t GOLF_CART_FLY = 65;
constexpr int32_t TOURIST_FEE = 500;
constexpr int32_t INCOME_FROM_TOURISTS = 5;
// The ticks between a tourist's fees: our choice, two minutes of play.
constexpr int16_t TOURIST_PAY_INTERVAL = 4800;
// At a happiness of 10000 shiftLengthFor gives 9000, so even the longest shift leaves 600 ticks of
// the clock off duty.
constexpr int32_t WORK_CLOCK_WRAP = 9600;
constexpr int32_t MOST_RUBBISH = 5;
constexpr int32_t DIRTY = 7500;
constexpr int32_t LITTER_PARAM = 170;
constexpr int32_t LINE_LITTER = 79;
constexpr int32_t LINE_INDOORS = 33;
constexpr int32_t FRIBULAN_DYING_ACTION = 6;
constexpr int32_t SEARCH_INTERVAL = 20;
constexpr int32_t FULL_NEED = 10000;
// Fades move two levels a tick, so going from 0 to this level takes 16 ticks. Sprites are swapped
// at this level so that the change is not seen.
constexpr int32_t INVISIBLE = 32;
constexpr int32_t SUITED_MOVE_DELAY = 3;
constexpr int32_t LONG_PATH = 11;
constexpr int32_t HOP_TICKS = 50;

constexpr int32_t ACTION_WALK = 1;
constexpr int32_t ACTION_RUN = 2;
constexpr int32_t ACTION_SUITED_WALK = 20;
constexpr int32_t ACTION_RIDE = 55;
constexpr int32_t ACTION_SUITED_WEEDING = 60;
constexpr int32_t ACTION_SKIP_START = 87;
constexpr int32_t ACTION_SKIP = 88;

// Both the reserve and the count of domes with air must be zero. An owner without a player record
// counts as having air, so its peeps are never sent away or put in suits for this reason.
bool hasNoAir(int32_t owner) {
    const PlayerRecord* p = gGameSession.player(owner);
    return p != nullptr && p->airReserve == 0 && p->domesWithAir == 0;
}

bool inConversationActivity(const PeepRecord& p) {
    const int32_t a = p.activity;
    return (a >= ACTIVITY_SOCIAL && a <= ACTIVITY_SOCIAL_TALK) || a >= ACTIVITY_MEETING_WALK || p.forcedMeeting == 1;
}

// Walks the linked list of flies on one cell, passing over removed and dead ones. The step limit
// ends the walk even if the links form a loop. The cell must be a valid map slot, since it indexes
// the grid directly.
bool hasLitter(int32_t cell) {
    int32_t fly = gMapGrid.flyCellHead[cell];
    for (int32_t steps = 0; fly > 0 && steps < FLY_SLOTS; ++steps) {
        const FlyRecord* f = gFlyPool.flyInSlot(fly);
        if (f == nullptr) break;
        if (f->typeCopy() == LITTER_FLY && f->state != FLY_REMOVED && f->dead == 0) return true;
        fly = f->nextInTile;
    }
    return false;
}

void holdNeeds(PeepRecord& p) {
    p.happiness = FULL_NEED;
    p.happinessCopy = FULL_NEED;
    p.stress = 0;
    p.hunger = 0;
    p.dirtiness = 0;
    p.tiredness = 0;
    p.cash = FULL_NEED;
}

void clearPendingOrder(PeepRecord& p) {
    p.pendingOrderCode = 0;
    p.pendingOrderStructure = 0;
    p.pendingOrderSerial = 0;
}

// The structure stands on the peep's cell (the cell names it or a member
// of its group).
bool standsOn(const PeepRecord& p, int32_t structure) {
    // The cell is checked before it is used as an index, and a structure of zero or less never
    // matches, so an empty cell cannot pass for an unset order.
    if (!isMapCell(p.cell) || structure <= 0) return false;
    const int32_t here = gMapGrid.structureIndex[p.cell];
    return here != 0 && (here == structure || gStructureManager.record(here).linkSlots[0] == structure);
}

int32_t typeOf(int32_t structure) {
    const StructureRecord* r = gStructureManager.structureAt(structure);
    return r != nullptr ? r->type() : 0;
}

// The peep the signed word names, when it still carries the serial.
PeepRecord* partnerOf(int32_t signedSlot, uint32_t serial) {
    // The sign is dropped because only the magnitude is the slot. Comparing serials rejects a
    // different peep that has since taken the same slot, and callers must expect null.
    PeepRecord* p = gPeepManager.peepInSlot(std::abs(signedSlot));
    return p != nullptr && p->serial == serial ? p : nullptr;
}

}  // namespace

// A peep already speaking keeps its current line and the new one is dropped, not queued.
void sayColonistLine(int32_t peep, int32_t line) {
    app::traceCall("sayColonistLine", peep, line, 0);
    if (gSpeechManager.isPeepSpeaking(peep)) return;
    const PeepRecord* p = gPeepManager.peepRecord(peep);
    if (p != nullptr) gSpeechManager.sayPeepLine(peep, line, p->tileX, p->tileY);
}

// Maps happiness to working ticks in three pieces. Up to 2500 there is no shift; 5000 gives 2500 *
// 7200 / 5000 + 600 = 4200; 7500 gives 7800, where the flatter last piece takes over; 10000 gives
// 9000. The multiplication comes before the division so that integer rounding loses less than one
// tick.
int32_t PeepRecord::shiftLengthFor(int32_t h) {
    if (h <= 2500) return 0;
    if (h <= 7500) return (h - 2500) * 7200 / 5000 + 600;
    return (h - 7500) * 1200 / 2500 + 7800;
}

// Every stage shares one ColonistTick that starts afresh each tick. Upkeep, the job search and
// orders may put an activity in its request; the start step acts on it only if the tick was also
// marked free. A request that cannot start now is therefore lost unless its source raises it again
// next tick.
void PeepRecord::updateColonist() {
    ColonistTick t;
    runColonistTimers();

    if (activity == ACTIVITY_ABOARD_CRAFT) {
        // This branch returns before runKindUpkeep, where androids are otherwise numbered, so
        // those aboard a craft must be counted here to stay in the total.
        if (isAndroid() && owner >= 0 && owner < PLAYER_RECORDS)
            sequenceNumber = static_cast<int16_t>(gGameSession.androidCount[owner]++);
        return;
    }
    if (activity == ACTIVITY_CRYO_FROZEN || activity == ACTIVITY_CRYO_WAIT) {
        runCryoHandler();
        return;
    }
    releasePartObjectOnTheWay();
    // Keeps the current and the previous distinct activity. Comparing first stops an unchanged
    // activity from overwriting the previous one on the next tick.
    if (activity != activitySeen) {
        activitySeenBefore = activitySeen;
        activitySeen = static_cast<int16_t>(activity);
    }

    // Zero ends the tick, 1 goes on with the litter and air checks, and 2 goes on without them,
    // which is the result for a living fribulan.
    const int32_t upkeep = runKindUpkeep(t);
    if (upkeep == 0) return;
    if (upkeep == 1) {
        runLitterCheck();
        runNoAirCheck();
    }

    standingLikeParam = 0;
    if (isNamedColonist()) runAlarmCheck();
    ++ticksSinceJobSearch;
    runWorkClockAndJobSearch(t);
    runPendingOrders(t);
    if (!runFades()) return;

    if (walking != 0) {
        if (!runWalkingFrame(t)) return;
    } else if ((fadeFlags & FADE_FLAG_HOLD) == 0) {
        if (activity == ACTIVITY_STOPPING) {
            // A stopped peep with nothing requested falls back to idle and leaves before the start
            // step. With a request still standing, it is marked free so that the start step can
            // act at once.
            if (t.request == 0) {
                activity = ACTIVITY_IDLE;
                return;
            }
            t.free = true;
        } else {
            runActivityHandler(t);
            if (t.ended) return;
        }
    }
    runStartStep(t);
}

// ---- Timers -------------------------------------------------------------------------------

void PeepRecord::runColonistTimers() {
    // These cooldowns drop once in 40 ticks, so a value of 3 lasts between 80 and 120 ticks. The
    // other timers here count single ticks.
    if (lifeTicks % 40 == 0) {
        for (uint8_t& c : meetCooldowns) {
            if (c > 0) --c;
        }
    }
    if (meetingCooldown > 0) --meetingCooldown;
    // While the lock runs, the outing is kept whatever the peep does. Afterwards it lasts only as
    // long as the current activity belongs to the same phase group.
    if (outingLockTicks > 0) {
        --outingLockTicks;
    } else if (outingActivity != 0 && activityPhaseGroup(outingActivity) != activityPhaseGroup(activity)) {
        outingActivity = 0;
    }
    if (immunity > 0) --immunity;
    if (thoughtBubble != 0) ++thoughtBubbleAge;
    // The voice handle is the voice player's: the behaviour leaves it alone.
    if (jobHoldTicks > 0 && --jobHoldTicks == 0 && jobStack[0] == jobStack[1] &&
        jobStructures[0] == jobStructures[1] && jobSerials[0] == jobSerials[1]) {
        // When the hold runs out and both job entries name the same job, structure and serial, the
        // second is a duplicate and is emptied. Differing entries are both kept.
        jobStack[1] = 0;
        jobStructures[1] = 0;
        jobSerials[1] = 0;
    }
    // A conversation needs both sides: the partner must name this slot, with either sign, and both
    // must be in a conversation activity. If one side drops out, this peep lets go here, which
    // also ends its forced meeting.
    if (conversationPartner != 0) {
        const PeepRecord* partner = partnerOf(conversationPartner, conversationPartnerSerial);
        const bool answers = partner != nullptr &&
                             (partner->conversationPartner == slot || partner->conversationPartner == -slot);
        if (!answers || !inConversationActivity(*this) || !inConversationActivity(*partner)) {
            conversationPartner = 0;
            forcedMeeting = 0;
        }
    }
    // The countdown stops at 1 rather than 0, because 1 means the time is up but the peep may be
    // in training. It stays at 1 during the pod activities and is cleared, and counted as lapsed,
    // on the first tick outside them.
    if (trainingOrderTicks > 1) {
        --trainingOrderTicks;
    } else if (trainingOrderTicks != 0 && activity != ACTIVITY_TRAINING_POD && activity != ACTIVITY_IN_TRAINING_POD) {
        trainingOrderTicks = 0;
        ++gInGameInterface.lapsedTrainingOrders;
    }
    if (assignedStructure != 0) {
        // The structure's own record decides who is assigned. If it no longer names this slot and
        // serial, the peep's side of the link is dropped.
        if (!gStructureManager.namesUnit(assignedStructure, assignedStructureSerial, slot, serial)) {
            assignedStructure = 0;
            assignedStructureSerial = 0;
        }
    }
}

// ---- The kinds' upkeep --------------------------------------------------------------------------

int32_t PeepRecord::runKindUpkeep(ColonistTick& t) {
    // The per-owner counters are arrays, so an owner outside their range is served but not
    // counted.
    const bool ownerOk = owner >= 0 && owner < PLAYER_RECORDS;
    if (isFribulan()) {
        holdNeeds(*this);
        // Needs are refilled before this exit, so inactive fribulans stand still with full needs
        // and are left out of the count.
        if (gGameSession.fribulansActive == 0) return 0;
        // The rank is taken after the increment, while an android's number is taken before it.
        // With a counter at 0, the first fribulan gets rank 1 and the first android number 0.
        if (ownerOk) fribulanRank = static_cast<int16_t>(++gGameSession.fribulanCount[owner]);
        if (searchCountdown > 0) --searchCountdown;
        if (dead != 0) {
            // The dying action is set on one tick and its end is tested only on later ticks, so
            // the finished flag of the previous animation cannot start the fade early.
            if (sprite.action != FRIBULAN_DYING_ACTION) sprite.setProperty(PROP_ACTION, FRIBULAN_DYING_ACTION);
            else if (sprite.finished != 0) state = PEEP_FADING_OUT;
            return 0;
        }
        return 2;
    }
    if (isAndroid()) {
        holdNeeds(*this);
        fun = FULL_NEED;
        workClock = 0;
        restAfterUse = 0;
        if (ownerOk) sequenceNumber = static_cast<int16_t>(gGameSession.androidCount[owner]++);
        const int32_t a = activity;
        // An android in one of its ending activities is handled wholly by runAndroidEnding;
        // returning 0 keeps orders and job searches from pulling it out.
        if (a == ACTIVITY_ANDROID_WORN_OUT || a == ACTIVITY_ANDROID_WEARING_OUT || a == ACTIVITY_ANDROID_SHORT_CIRCUIT ||
            a == ACTIVITY_ANDROID_SHORTING) {
            runAndroidEnding();
            return 0;
        }
        // A running timer is topped up during the trip to work so that it cannot expire on the
        // way. A timer already at zero is left alone.
        if (headingToWork != 0 && activityTimer > 0) activityTimer = 100;
        // Only the step from 1 to 0 raises the request, so a lifetime of zero never wears out. The
        // request also makes runPendingOrders skip orders for this tick.
        if (androidLifetime > 0 && --androidLifetime == 0) t.request = ACTIVITY_ANDROID_WORN_OUT;
        return 1;
    }
    if (bridgeSpot == 0) takeFreeBridgeSpot();
    if (isTourist()) {
        happiness = FULL_NEED;
        happinessCopy = FULL_NEED;
        health = FULL_NEED;
        cash = FULL_NEED;
        dirtiness = 0;
        stress = 0;
        if (ownerOk) ++gGameSession.touristCount[owner];
        // A countdown of zero or less means it was never started, so the first tick only sets it.
        // A new tourist thus pays nothing on arrival and pays first after the full interval.
        if (touristPayCountdown <= 0) {
            touristPayCountdown = TOURIST_PAY_INTERVAL;
        } else if (--touristPayCountdown == 0) {
            touristPayCountdown = TOURIST_PAY_INTERVAL;
            gGameSession.addCredits(owner, TOURIST_FEE, INCOME_FROM_TOURISTS);
            gFlyPool.createFlyAt(owner, pixelX, pixelY, height, FLOATING_NUMBER_FLY, TOURIST_FEE);
        }
    }
    // This test follows the tourist block, so a dead tourist is still counted and still pays while
    // its record is updated.
    if (dead != 0) {
        runDeadColonist();
        return 0;
    }
    return 1;
}

// Looks at one cell a tick: the peep's own when the remainder is 0, otherwise one of the eight
// neighbours. At 20 life ticks the remainder is 2, which picks direction 1. The whole surroundings
// take nine ticks.
void PeepRecord::runLitterCheck() {
    const int32_t m = static_cast<int32_t>(lifeTicks % 9);
    int32_t x = tileX;
    int32_t y = tileY;
    if (m != 0) {
        x += TILE_DIRECTION_DX[m - 1];
        y += TILE_DIRECTION_DY[m - 1];
    }
    // A peep on an edge row has neighbours off the map: they hold nothing.
    if (MapView::isOnMap(x, y) != 0 && hasLitter(MapView::tileToSlot(x, y))) {
        // The rubbish carried stops at its cap, but the running total goes on, as it measures how
        // long the peep has been among litter.
        if (rubbish < MOST_RUBBISH) ++rubbish;
        ++totalLitter;
    }
    // Finds add up only while the peep is dirty enough. With a parameter of 40 the limit is 40 / 4
    // + 80 = 90, so the 91st find triggers the line. The total restarts even if the peep is not
    // able to speak, which spaces out the complaints.
    if (dirtiness < DIRTY) {
        totalLitter = 0;
    } else if (totalLitter > getTemplateParam(LITTER_PARAM) / 4 + 80) {
        totalLitter = 0;
        if (isNamedColonist() && isAvailable()) sayColonistLine(slot, LINE_LITTER);
    }
}

// Sends peeps of an owner without air to their bridge spot. Standing and walking peeps have
// separate exemptions, and those heading to work are left alone in both cases.
void PeepRecord::runNoAirCheck() {
    if (!hasNoAir(owner)) return;
    const int32_t a = activity;
    if (walking == 0) {
        if (a == ACTIVITY_IDLE || a == ACTIVITY_STOPPING || isPhaseBoundary(a) || headingToWork != 0) return;
        // A peep paying at a bridge has already arrived; sending it again would restart the trip
        // every tick.
        const bool atBridge = (a == ACTIVITY_PAY_POINT || a == ACTIVITY_PAYING) && typeOf(targetIndex) == BRIDGE;
        if (atBridge || a == ACTIVITY_TYPE_155 || a == ACTIVITY_IN_TYPE_155) return;
        goToBridgeSpot();
        return;
    }
    if (headingToWork != 0) return;
    // The gaps between the ranges are activities that may finish their walk: 20, 21, 49, 325, 326,
    // 400 and 401, plus the meeting codes. A new activity code falls into one of these ranges by
    // its number, so check this line when adding one.
    const bool sent = a < 20 || (a >= 22 && a <= 48) || (a >= 50 && a <= 324) || (a >= 327 && a <= 399) ||
                      (a > 401 && !(a >= ACTIVITY_MEETING_WALK && a <= ACTIVITY_MEETING));
    if (sent) goToBridgeSpot();
}

// ---- Work clock, job search and pending orders --------------------------------------------------

void PeepRecord::runWorkClockAndJobSearch(ColonistTick& t) {
    // The clock stands still on the way to work while shift time remains, so a long walk does not
    // use up the shift. Patrol activities count as work even while walking.
    const bool walkingToWork = walking != 0 && headingToWork != 0 && workClock < shiftLength;
    const bool patrol = activity >= 271 && activity <= 273;
    if (!walkingToWork || patrol) ++workClock;
    if (workClock >= WORK_CLOCK_WRAP) {
        workClock = 0;
        if (shiftLength > 0) jobSearchDue = 1;
    }

    const int32_t a = activity;
    // A blocked search is postponed, not cancelled: the due flag stays set and is tried again on
    // each tick until nothing blocks it.
    const bool blocked = a >= ACTIVITY_MEETING_WALK || forcedMeeting != 0 || conditionFlag != 0 || headingToWork != 0 ||
                         a == ACTIVITY_TRAINING_POD || a == ACTIVITY_IN_TRAINING_POD ||
                         (conversationPartner != 0 && (a == ACTIVITY_SOCIAL || a == ACTIVITY_SOCIAL_TALK)) ||
                         (isAndroid() && (t.request == ACTIVITY_ANDROID_WORN_OUT || a == ACTIVITY_ANDROID_WORN_OUT ||
                                          a == ACTIVITY_ANDROID_WEARING_OUT)) ||
                         (a >= ACTIVITY_JOIN_IN_BED && a <= 392) || outingLockTicks != 0 || outingActivity != 0;
    if (jobSearchDue != 0 && !blocked) {
        jobRetries = 0;
        ticksSinceJobSearch = 0;
        const int32_t found = findBuildingForJob(0);
        // A job in the same phase group as the last station is no change, so the search is closed.
        // Otherwise the flag stays set until runStartStep starts the activity, which repeats the
        // search if the start is delayed.
        if (found != 0 && activityPhaseGroup(found) != activityPhaseGroup(lastStationActivity)) t.request = found;
        else jobSearchDue = 0;
    }
    shiftLength = static_cast<int16_t>(shiftLengthFor(happiness));
}

void PeepRecord::runPendingOrders(ColonistTick& t) {
    // Meetings normally shut out orders; only this one order gets through, and only while the
    // meeting is being walked to or started.
    const bool heldOrder = pendingOrderStructure == ORDER_STRUCTURE_65 &&
                           (activity == ACTIVITY_MEETING_WALK || activity == ACTIVITY_MEETING_START);
    if (activity >= ACTIVITY_MEETING_WALK && !heldOrder) return;
    if (activity == ACTIVITY_IDLE) activityTimer = 0;
    ++ticksSinceMeal;
    if (activityTimer > 0) --activityTimer;
    if (decisionCooldown > 0) --decisionCooldown;
    ++useTicks;
    // The timers above must run on every tick that gets this far, so the exit for an existing
    // request comes after them. A job target is then considered before a pending order.
    if (t.request != 0) return;

    if (jobTarget != 0) {
        if (!gStructureManager.isReferenceValid(jobTarget, jobTargetSerial)) {
            jobTarget = 0;
            jobTargetSerial = 0;
            return;
        }
        const StructureTypeDef* def = gStructureManager.record(jobTarget).def();
        const int32_t work = def != nullptr ? def->workerActivity : 0;
        // An arrived peep drops its target without a request. A bridge is excepted, so its
        // activity is requested even when the peep already stands there.
        if (activityPhaseGroup(work) == activityPhaseGroup(activity) && standsOn(*this, jobTarget) &&
            typeOf(jobTarget) != BRIDGE) {
            // Already there.
            jobTarget = 0;
            jobTargetSerial = 0;
        } else {
            t.request = work;
        }
        return;
    }
    // These values are special orders rather than structure slots, so they must be sorted out
    // before the reference check below, which would treat them as structures.
    switch (pendingOrderStructure) {
    case ORDER_WALK_TO_TILE: t.request = ACTIVITY_WALK_TO_TILE; return;
    case ORDER_STRUCTURE_59: t.request = ACTIVITY_GUARD_DUTY; return;
    case ORDER_STRUCTURE_65: t.request = ACTIVITY_HELD; return;
    default: break;
    }
    if (pendingOrderStructure != 0) {
        if (!gStructureManager.isLiveReference(pendingOrderStructure, pendingOrderSerial)) {
            clearPendingOrder(*this);
            return;
        }
        const StructureTypeDef* def = gStructureManager.record(pendingOrderStructure).def();
        int32_t use = def != nullptr ? def->userActivity : 0;
        // The order code can replace the structure's usual activity. The replacement comes before
        // the outing and arrival tests because both use the final activity.
        if (pendingOrderCode == -1) use = ACTIVITY_ORDERED_TO_MEDICAL_BAY;
        else if (pendingOrderCode == 66) use = ACTIVITY_JOIN_IN_BED;
        // An order given during the outing lock is remembered as the outing, which keeps the job
        // search blocked after the lock itself has run out.
        if (outingLockTicks > 0) outingActivity = static_cast<int16_t>(use);
        if (activityPhaseGroup(use) == activityPhaseGroup(activity) && standsOn(*this, pendingOrderStructure)) {
            clearPendingOrder(*this);
            return;
        }
        t.request = use;
        return;
    }
    // Upkeep counts this down, so a walking fribulan searches at most once in 20 ticks. A find
    // requests idle in order to break off the current walk.
    if (isFribulan() && walking != 0 && searchCountdown == 0) {
        searchCountdown = SEARCH_INTERVAL;
        if (runFribulanTargetSearch() != 0) t.request = ACTIVITY_IDLE;
    }
}

// ---- Fades ---------------------------------------------------------------------------------------

bool PeepRecord::runFades() {
    // Returns false when the rest of the tick must wait for the fade. The plain in and out fades
    // let the peep carry on; the two holding fades and the final ones do not.
    if (activity == ACTIVITY_FINAL_FADE) {
        if (sprite.finished != 0) activity = ACTIVITY_FADING_AWAY;
        return false;
    }
    if (activity == ACTIVITY_FADING_AWAY) {
        fadeLevel = static_cast<int16_t>(fadeLevel + 2);
        // Starting from level 0, the sixteenth step reaches 32, the first even level past this
        // limit, and the record is marked for deletion.
        if (fadeLevel >= 31) state = PEEP_TO_DELETE;
        return false;
    }
    if ((fadeFlags & FADE_FLAG_IN) != 0) {
        // Fading in wins over fading out. With both flags set the two steps would cancel out and
        // the level would never move.
        fadeFlags &= static_cast<uint16_t>(~FADE_FLAG_OUT);
        fadeLevel = static_cast<int16_t>(fadeLevel - 2);
        if (fadeLevel <= 0) {
            fadeLevel = 0;
            fadeFlags &= static_cast<uint16_t>(~FADE_FLAG_IN);
        }
    }
    if ((fadeFlags & FADE_FLAG_OUT) != 0) {
        fadeLevel = static_cast<int16_t>(fadeLevel + 2);
        if (fadeLevel >= INVISIBLE) {
            fadeLevel = INVISIBLE;
            fadeFlags &= static_cast<uint16_t>(~FADE_FLAG_OUT);
        }
    }
    if ((fadeFlags & FADE_FLAG_IN_AND_HOLD) != 0) {
        fadeLevel = static_cast<int16_t>(fadeLevel - 2);
        if (fadeLevel <= 0) {
            fadeLevel = 0;
            fadeFlags &= static_cast<uint16_t>(~FADE_FLAG_IN_AND_HOLD);
        }
        return false;
    }
    if ((fadeFlags & FADE_FLAG_OUT_AND_HOLD) != 0) {
        fadeLevel = static_cast<int16_t>(fadeLevel + 2);
        if ((fadeFlags & FADE_FLAG_REFRESH_PART) != 0) attachToPartObject();
        if (fadeLevel >= INVISIBLE) {
            fadeLevel = INVISIBLE;
            // Assignment replaces all the flags, so every other fade request ends here and only
            // the refresh flag remains.
            fadeFlags = FADE_FLAG_REFRESH_PART;
        }
        return false;
    }
    return true;
}

// ---- Walking -------------------------------------------------------------------------------------

bool PeepRecord::runWalkingFrame(ColonistTick& t) {
    stepPixels = 0;
    if (moveCounter >= lastMoveCounter) {
        // The meeting takes effect only if both peeps name each other. The old activity is saved
        // before it is overwritten, and the path is cleared because it led to the former goal.
        if (futureMeetingPeep != 0) {
            PeepRecord* partner = partnerOf(futureMeetingPeep, futureMeetingSerial);
            if (partner != nullptr && std::abs(partner->futureMeetingPeep) == slot) {
                if (activity != ACTIVITY_MEETING_WALK) {
                    resumeActivity = static_cast<int16_t>(activity);
                    activity = ACTIVITY_MEETING_WALK;
                    meetingPartner = static_cast<int16_t>(std::abs(futureMeetingPeep));
                    meetingPartnerSerial = partner->serial;
                    clearPath();
                }
            } else {
                futureMeetingPeep = 0;
            }
        }
        if (activity == ACTIVITY_MEETING_WALK) {
            const PeepRecord* partner = partnerOf(meetingPartner, meetingPartnerSerial);
            // The partner may stop naming this peep once it is in the meeting itself, so that
            // activity also counts as still taking part. Otherwise the walk is given up.
            const bool gone = partner == nullptr || partner->state != PEEP_LIVE;
            if (gone || futureMeetingPeep == 0 ||
                (std::abs(partner->futureMeetingPeep) != slot && partner->activity != ACTIVITY_MEETING)) {
                activity = ACTIVITY_IDLE;
                futureMeetingPeep = 0;
            }
        }
        if (activity == ACTIVITY_SOCIAL_TALK) attachToPartObject();
        runWalkAnimation();
        // The line is spoken once, on the first indoor cell past the airlock; clearing the flag
        // first prevents a repeat on the next step.
        if (announceIndoor != 0 && isMapCell(cell) && !isOutdoorCell(cell) &&
            typeOf(gMapGrid.structureIndex[cell]) != AIRLOCK) {
            announceIndoor = 0;
            sayColonistLine(slot, LINE_INDOORS);
        }
    }
    // Without a request the walk continues and the tick ends. With one, the peep only begins to
    // stop: the tick is not free yet, so the requested activity starts on a later tick, when
    // walking is zero and the request has been raised again.
    if (t.request == 0) return false;
    activity = ACTIVITY_STOPPING;
    fadeFlags &= static_cast<uint16_t>(~FADE_FLAG_HOLD);
    clearPath();
    return true;
}

namespace {

// The tile the path's code at `index` leads to from (x, y).
int32_t cellAfterCode(const PeepRecord& p, int32_t index, int32_t x, int32_t y) {
    // Each element holds two four-bit codes, the even index in the low half. Index 5 is the high
    // half of element 2. A bad index, an unknown code or a tile off the map gives 0.
    if (index < 0 || index >= PATH_MAX_CODES) return 0;
    const int32_t code = (p.pathCodes[index / 2] >> ((index & 1) * 4)) & 0xF;
    if (code >= TILE_DIRECTION_COUNT) return 0;
    const int32_t nx = x + TILE_DIRECTION_DX[code];
    const int32_t ny = y + TILE_DIRECTION_DY[code];
    return MapView::isOnMap(nx, ny) != 0 ? MapView::tileToSlot(nx, ny) : 0;
}

// The tests run from the outdoors inwards: open ground, an owner without air except on a bridge,
// then a floor network or corridor that is not operating.
bool walksSuited(const PeepRecord& p) {
    if (isOutdoorCell(p.cell)) return true;
    const int32_t here = gMapGrid.structureIndex[p.cell];
    const int32_t type = typeOf(here);
    if (hasNoAir(p.owner) && type != BRIDGE) return true;
    const int32_t floor = gMapGrid.networkStructureIndex[p.cell];
    if (floor != 0 && gStructureManager.isOperating(floor) == 0) return true;
    if (type == CORRIDOR && gStructureManager.isOperating(here) == 0) return true;
    if (type == AIRLOCK) {
        // In an airlock the suit depends on the direction of travel. It goes on if the next tile
        // is outdoors, or if the one after it is and more than two steps remain.
        if (isOutdoorCell(p.stepCell)) return true;
        if (p.pathLength - p.pathIndex > 2 && isOutdoorCell(cellAfterCode(p, p.pathIndex, p.stepTileX, p.stepTileY)))
            return true;
    }
    return false;
}

}  // namespace

void PeepRecord::runWalkAnimation() {
    const bool unsuitedKind = isAndroid() || isFribulan();
    if (!unsuitedKind && walksSuited(*this)) {
        const int32_t a = activity;
        const bool golfer = a == ACTIVITY_GOLF_TEE || a == ACTIVITY_GOLF_TEE_SHOT || a == ACTIVITY_GOLF_BALL ||
                            a == ACTIVITY_GOLF_PLAY_ON;
        const int32_t stepsLeft = pathLength - pathIndex;
        // Riding is limited to the middle of the walk. On a path of 10 it covers indices 2 to 5;
        // at index 6 only 4 steps are left and the dismount below begins.
        if (golfer && pathIndex >= 2 && stepsLeft > 4) {
            // Fades out, then rides on, fading back in.
            if (sprite.action != ACTION_RIDE) {
                // This only asks for the fade; runFades advances it on the following ticks. The
                // action changes once the level shows nothing, and the peep then fades back in.
                fadeFlags |= FADE_FLAG_OUT;
                if (fadeLevel >= INVISIBLE) {
                    sprite.setProperty(PROP_ACTION, ACTION_RIDE);
                    fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_OUT) | FADE_FLAG_IN);
                }
            }
            baseMoveDelay = 0;
            return;
        }
        if (golfer && sprite.action == ACTION_RIDE) {
            // Near the end the rider fades out and leaves the cart behind.
            fadeFlags |= FADE_FLAG_OUT;
            baseMoveDelay = 0;
            // The rider keeps going until it is fully faded. The cart is then left at that spot,
            // and the suited action set below ends the riding state, so no second cart is created.
            if (fadeLevel < INVISIBLE) return;
            gFlyPool.createFlyAt(owner, pixelX, pixelY, height, GOLF_CART_FLY, slot);
            fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_OUT) | FADE_FLAG_IN);
        }
        if (fadeLevel != 0) fadeFlags |= FADE_FLAG_IN;
        baseMoveDelay = SUITED_MOVE_DELAY;
        sprite.setProperty(PROP_ACTION, a == ACTIVITY_WEEDING_WALK ? ACTION_SUITED_WEEDING : ACTION_SUITED_WALK);
        return;
    }
    if (fadeLevel != 0) fadeFlags |= FADE_FLAG_IN;
    baseMoveDelay = walkDelay;
    // One cast member skips on long paths. The skip alternates between a start animation that must
    // finish and a 50-tick skip, and then begins again with the start animation.
    const bool skipper = castId() == 4 && pathLength >= LONG_PATH;
    if (!skipper) {
        if (isInAHurry() != 0) {
            stepPixels = runStepPixels;
            baseMoveDelay = runDelay;
            sprite.setProperty(PROP_ACTION, ACTION_RUN);
        } else {
            sprite.setProperty(PROP_ACTION, ACTION_WALK);
        }
        return;
    }
    if (sprite.action == ACTION_SKIP) {
        if (hopTimer > 0) --hopTimer;
        if (hopTimer <= 0) {
            sprite.setProperty(PROP_ACTION, ACTION_SKIP_START);
            baseMoveDelay = 0;
        }
        return;
    }
    baseMoveDelay = 0;
    if (sprite.action != ACTION_SKIP_START) {
        sprite.setProperty(PROP_ACTION, ACTION_SKIP_START);
        return;
    }
    if (sprite.finished == 0) return;
    sprite.setProperty(PROP_ACTION, ACTION_SKIP);
    // The mask gives a starting frame from 0 to 3, so that skips do not all begin alike.
    sprite.setProperty(PROP_FRAME, gRandomTable.next() & 3);
    hopTimer = HOP_TICKS;
}

// ---- Handlers and the start step ---------------------------------------------------------------------

void PeepRecord::runActivityHandler(ColonistTick& t) {
    switch (activityHandlerOf(activity)) {
    case HANDLER_IDLE: runIdleHandler(t); break;
    case HANDLER_APPROACH: runApproachStep(t); break;
    case HANDLER_AT_TILE: runAtTileHandler(t); break;
    case HANDLER_WORK: runWorkHandler(t); break;
    case HANDLER_SERVICE: runServiceHandler(t); break;
    case HANDLER_MEETING: runMeetingHandler(t); break;
    case HANDLER_SPECIAL: runSpecialStateHandler(t); break;
    case HANDLER_NONE: break;
    }
}

// Does nothing to activities unless the tick is free. An agreed meeting comes before a request,
// and that request's pending order is then dropped so that it does not return after the meeting.
void PeepRecord::runStartStep(ColonistTick& t) {
    if (t.free) {
        PeepRecord* partner = partnerOf(futureMeetingPeep, futureMeetingSerial);
        const bool meets = futureMeetingPeep != 0 && partner != nullptr &&
                           std::abs(partner->futureMeetingPeep) == slot && activity != ACTIVITY_MEETING_WALK;
        if (forcedMeeting != 0 && conversationStart != 0) resumeForcedMeeting();
        else forcedMeeting = 0;
        if (meets) {
            activity = ACTIVITY_MEETING_WALK;
            // The peep was free, so there is nothing to go back to after the meeting;
            // runWalkingFrame saves the interrupted activity instead.
            resumeActivity = ACTIVITY_IDLE;
            meetingPartner = static_cast<int16_t>(std::abs(futureMeetingPeep));
            meetingPartnerSerial = partner->serial;
            fadeFlags |= FADE_FLAG_IN;
            if (t.request != 0) clearPendingOrder(*this);
        } else if (t.request != 0) {
            // The flags of the previous plan are reset before the start, so that
            // startRequestedActivity can set them anew for this one. This is also where a
            // successful job search stops being due.
            forcedMeeting = 0;
            jobSearchDue = 0;
            headingToWork = 0;
            startRequestedActivity(t.request);
        }
    }
    if (activity == ACTIVITY_IDLE) activityTimer = 0;
}
