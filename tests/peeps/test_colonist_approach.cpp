// The way to a structure: stand tiles, the walk and the arrival, the
// departure line; and the start of a requested activity with its claims.
#include <gtest/gtest.h>

#include "colonist_fixture.h"
#include "app/random_table.h"
#include "peeps/activity_codes.h"
#include "structures/structure_types.h"
#include "support/call_log.h"

namespace {

using support::ColonistTest;

// Each test gives a colonist an approach activity and a target, then runs updates. The approach
// ends in one of two ways: the activity changes to the one for being there, mostly the code plus
// 1, or it falls back to 1, which is idle.
class ApproachTest : public ColonistTest {
protected:
    // Runs the peep pass until the peep's activity is `activity` or the
    // ticks run out; true when it got there.
    static bool runUntil(const PeepRecord& p, int32_t activity, int32_t ticks) {
        // The activity is looked at after each pass, so a state that lasts a single tick is not
        // missed. The reference is to the live record and sees each change. At least one pass runs
        // even if the peep has the activity already.
        for (int32_t t = 0; t < ticks; ++t) {
            gPeepManager.updatePeeps();
            if (p.activity == activity) return true;
        }
        return false;
    }
};

TEST_F(ApproachTest, AMedicalBayOrderStandsAtTwoFourAndArrivesAsTreatment) {
    StructureRecord& bay = structure(5, 52, X + 6, Y + 2);
    openFootprint(bay);
    PeepRecord& p = colonist();
    // The order must be accepted, which the 1 says, since the rest of the test follows from it.
    ASSERT_EQ(p.setPendingOrder(-1, 5), 1);
    // One update turns the order into an activity and uses the order up, and only the next one
    // starts the walk. That is why the target is checked here and the walking flag after the
    // second call.
    p.updateColonist();
    EXPECT_EQ(p.activity, ACTIVITY_ORDERED_TO_MEDICAL_BAY);
    EXPECT_EQ(p.targetIndex, 5);
    EXPECT_EQ(p.pendingOrderStructure, 0);
    // The count is drawn from 10 to 19, so the test checks the range and not a value.
    EXPECT_GE(p.repeatCount, 10);
    EXPECT_LT(p.repeatCount, 20);
    p.updateColonist();
    EXPECT_EQ(p.walking, 1);
    EXPECT_EQ(p.targetX, bay.tileX + 2);
    EXPECT_EQ(p.targetY, bay.tileY + 4);
    // The limit of 2000 ticks ends the test if the peep gets stuck, and the message then shows
    // where it stopped and how far along its path it was.
    ASSERT_TRUE(runUntil(p, 191, 2000)) << "activity " << p.activity << " at " << p.tileX << "," << p.tileY
                                         << " walking " << p.walking << " state " << p.state << " speed "
                                         << p.speedPercent << " path " << p.pathIndex << "/" << p.pathLength;
    EXPECT_EQ(p.tileX, bay.tileX + 2);
    EXPECT_EQ(p.tileY, bay.tileY + 4);
}

// The stand tile depends on the activity as well as the type: type 35 has four of them here, one
// for each of its activities. The arrived code is listed too, because it is not always the code
// plus 1: 345 ends as 191, just as 190 does.
TEST_F(ApproachTest, StandingOnTheStandTileStartsAtOnce) {
    struct Case {
        int32_t activity;
        int32_t type;
        int32_t dx, dy;  // the stand tile from the top corner
        int32_t arrived;
    };
    const Case cases[] = {
        {190, 52, 2, 4, 191}, {345, 52, 2, 4, 191}, {70, 63, 3, 3, 71},   {165, 65, 2, 2, 166},
        {170, 66, 1, 2, 171}, {200, 53, 3, 2, 201}, {255, 73, 1, 1, 256}, {265, 47, 2, 4, 266},
        {360, 147, 3, 4, 361}, {380, 151, 4, 2, 381}, {135, 50, 2, 1, 136}, {280, 35, 9, 4, 281},
        {285, 35, 4, 9, 286}, {325, 35, 11, 10, 326}, {275, 35, 4, 4, 276},
    };
    // The structures stay in place from case to case at the same spot, so each gets a new slot,
    // and the peep finds its own by that slot number.
    int32_t slot = 5;
    for (const Case& c : cases) {
        StructureRecord& s = structure(slot, c.type, X - 30, Y - 30);
        PeepRecord& p = colonist(1, s.tileX + c.dx, s.tileY + c.dy);
        // Setting the activity directly skips the start of the activity, so only the approach is
        // under test.
        p.activity = static_cast<uint16_t>(c.activity);
        target(p, slot);
        p.updateColonist();
        EXPECT_EQ(p.activity, c.arrived) << c.activity;
        // The peep already stands where it should, so it must arrive in this same update without
        // starting a walk.
        EXPECT_EQ(p.walking, 0) << c.activity;
        p.state = PEEP_FREE;
        ++slot;
    }
}

TEST_F(ApproachTest, TheSocialAreaSeatsAndTheCentreRows) {
    struct Case {
        int32_t activity;
        int32_t type;
        int32_t dx, dy;  // from the top corner; with fromCentre from the centre
        bool fromCentre;
    };
    // The offsets can be negative, which puts the peep outside the top corner. Activity 80 has a
    // different tile for each of its six types, and on type 42 the activities 90 and 390 stand on
    // neighbouring tiles.
    const Case cases[] = {
        {80, 130, 2, 0, false},  {80, 131, -1, 2, false}, {80, 137, 0, 2, false}, {80, 134, 2, 1, false},
        {80, 138, 0, -1, false}, {80, 140, 0, 0, false},  {75, 44, 0, -1, false}, {75, 46, 4, 4, false},
        {90, 42, -1, 0, true},   {390, 42, -1, -1, true}, {130, 55, 0, 1, true},  {230, 70, 4, 4, false},
        {240, 117, 0, 1, true},
    };
    int32_t slot = 5;
    for (const Case& c : cases) {
        StructureRecord& s = structure(slot, c.type, X - 30, Y - 30);
        // Some tiles are counted from the centre and others from the top corner. For activity 130
        // at type 55 the peep stands at the centre's x and one tile further in y.
        const int32_t x = (c.fromCentre ? s.centreX : s.tileX) + c.dx;
        const int32_t y = (c.fromCentre ? s.centreY : s.tileY) + c.dy;
        PeepRecord& p = colonist(1, x, y);
        p.activity = static_cast<uint16_t>(c.activity);
        target(p, slot);
        p.updateColonist();
        // In this table the arrived code is the approach code plus 1 throughout, so 390 becomes
        // 391.
        EXPECT_EQ(p.activity, c.activity + 1) << c.activity << " at type " << c.type;
        p.state = PEEP_FREE;
        ++slot;
    }
}

TEST_F(ApproachTest, TheArrivalActionDependsOnTheKind) {
    struct Case {
        int32_t kind;
        int32_t action;
    };
    // Kinds 35 and 40 are the first and last visitor kinds. Both show action 14 on arrival where a
    // colonist shows 0, while the activity reached is the same.
    for (const Case c : {Case{1, 0}, Case{35, 14}, Case{40, 14}}) {
        StructureRecord& s = structure(5, 52, X - 30, Y - 30);
        PeepRecord& p = colonist(c.kind, s.tileX + 2, s.tileY + 4);
        p.activity = 190;
        target(p, 5);
        p.updateColonist();
        EXPECT_EQ(p.activity, 191) << c.kind;
        EXPECT_EQ(p.sprite.action, c.action) << c.kind;
        p.state = PEEP_FREE;
    }
    // At an ordered tile without a structure a colonist shows its arrival.
    PeepRecord& p = colonist();
    // Activity 20 has no structure and takes its goal from the meeting tile. With that set to the
    // peep's own tile, one update is enough to arrive.
    p.activity = 20;
    p.meetingTileX = static_cast<int16_t>(p.tileX);
    p.meetingTileY = static_cast<int16_t>(p.tileY);
    p.updateColonist();
    EXPECT_EQ(p.activity, 21);
    EXPECT_EQ(p.sprite.action, 21);
}

TEST_F(ApproachTest, TheDepartureLineIsOfferedOnceOnTheFirstTickOfAWalkThatStarted) {
    support::CallLog log;
    structure(5, 52, X + 10, Y + 2);
    PeepRecord& p = colonist();
    p.activity = 190;
    target(p, 5);
    // The cursor is compared across the update that offers the line. A draw from the main sequence
    // here would shift the values the simulation takes afterwards.
    const uint32_t cursor = gRandomTable.mainCursor;
    p.updateColonist();
    ASSERT_EQ(p.walking, 1);
    EXPECT_EQ(gRandomTable.mainCursor, cursor) << "whether the line is said is not the simulation's draw";
    // Clearing the flag makes the approach start its walk a second time. The count below must
    // still be 1, so the line depends on the first tick and not on each start of a walk.
    p.walking = 0;  // the approach runs again, not on its first tick
    p.updateColonist();
    EXPECT_EQ(log.startingWith("departureLine").size(), 1u);
    EXPECT_TRUE(log.has("departureLine(" + std::to_string(p.slot) + ", 30, 20)"));

    // No path: no line, back to idle.
    log.clear();
    // This target can't be reached. The log was cleared first, so a line found afterwards could
    // only come from the second peep.
    structure(6, 52, X + 150, Y + 2);
    PeepRecord& q = colonist();
    q.activity = 190;
    target(q, 6);
    q.updateColonist();
    EXPECT_EQ(q.activity, 1);
    EXPECT_TRUE(log.startingWith("departureLine").empty());
}

TEST_F(ApproachTest, AFailedWalkReleasesOnlyThisPeepsClaims) {
    StructureRecord& bridge = structure(5, 35, X + 150, Y);
    PeepRecord& p = colonist();
    PeepRecord& other = colonist(1, X + 1, Y);
    // Activity 280 belongs to station C, but the peep is also given the worker's claim below. Both
    // must go when the walk fails, so the release has to go by who holds a claim and not only by
    // the activity.
    p.activity = 280;
    target(p, 5);
    bridge.workerIndex = static_cast<uint16_t>(p.slot);
    // A claim is a slot and a serial together. The slot alone would also fit a later peep that was
    // given the same slot.
    bridge.workerSerial = p.serial;
    bridge.stationCPeep = p.slot;
    bridge.stationCSerial = p.serial;
    bridge.stationBPeep = other.slot;
    bridge.stationBSerial = other.serial;
    p.updateColonist();
    EXPECT_EQ(p.activity, 1);
    EXPECT_EQ(bridge.workerIndex, 0);
    EXPECT_EQ(bridge.stationCPeep, 0);
    EXPECT_EQ(bridge.stationBPeep, other.slot) << "another peep's claim stays";
}

TEST_F(ApproachTest, AGoneTargetSendsThePeepBackVisible) {
    StructureRecord& s = structure(5, 52, X + 10, Y);
    PeepRecord& p = colonist();
    p.activity = 190;
    target(p, 5);
    // The target was noted with the old serial, so the structure now counts as a different one,
    // although slot 5 still holds the same type at the same place.
    ++s.serial;
    p.updateColonist();
    EXPECT_EQ(p.activity, 1);
    // A peep can lose its target while it is faded out, so the way back to idle also asks for a
    // fade in.
    EXPECT_NE(p.fadeFlags & FADE_FLAG_IN, 0);
}

TEST_F(ApproachTest, TouristsWaitAtTheHotelWhileTheirShipUnloads) {
    StructureRecord& hotel = structure(5, 67, X - 30, Y - 30);
    // The tourist stands on its arrival tile from the start, so only the two waits tested below
    // can hold it back.
    PeepRecord& t = colonist(35, hotel.centreX, hotel.centreY + 1);
    t.activity = 235;
    target(t, 5);
    gGameSession.touristShipBusy[1] = 1;
    t.updateColonist();
    EXPECT_EQ(t.activity, 235);
    gGameSession.touristShipBusy[1] = 0;
    // Each update takes one off the wait: 2, then 1, then 0. The update that reaches 0 still does
    // not arrive; the one after it does.
    t.hotelWait = 2;
    t.updateColonist();
    t.updateColonist();
    EXPECT_EQ(t.activity, 235);
    EXPECT_EQ(t.hotelWait, 0);
    // A leftover timer value shows that arrival sets the timer back to 0, so the stay starts
    // counting afresh.
    t.activityTimer = 7;
    t.updateColonist();
    EXPECT_EQ(t.activity, 236);
    EXPECT_EQ(t.activityTimer, 0);
}

// ---- The start of an activity ----------------------------------------------------------

class StartTest : public ColonistTest {};

// A claim can be taken over only while its holder is on the way. Activity 175 is the walk to the
// plant and 176 is the work there, so the first holder is sent to idle and the second keeps the
// station.
TEST_F(StartTest, AClaimantBetweenTwoPhasesLosesTheStationAWorkerKeepsIt) {
    struct Case {
        int32_t holderActivity;
        bool taken;
    };
    for (const Case c : {Case{175, true}, Case{176, false}}) {
        StructureRecord& plant = structure(5, 2, X + 10, Y);
        PeepRecord& holder = colonist();
        holder.activity = static_cast<uint16_t>(c.holderActivity);
        holder.walking = 1;
        holder.pathLength = 5;
        plant.workerIndex = static_cast<uint16_t>(holder.slot);
        plant.workerSerial = holder.serial;
        PeepRecord& newcomer = colonist(1, X + 1, Y);
        jobAt(newcomer, 5);
        // The start itself settles who gets the station: it writes the newcomer's slot and serial
        // over the old claim, or leaves the claim and makes the newcomer idle.
        newcomer.startRequestedActivity(175);
        if (c.taken) {
            EXPECT_EQ(holder.activity, 1);
            EXPECT_EQ(holder.pathLength, -1) << "its path cleared";
            EXPECT_EQ(plant.workerIndex, newcomer.slot);
            EXPECT_EQ(plant.workerSerial, newcomer.serial);
            EXPECT_EQ(newcomer.activity, 175);
            EXPECT_EQ(newcomer.targetIndex, 5);
            EXPECT_EQ(newcomer.targetType, 2);
        } else {
            EXPECT_EQ(holder.activity, 176);
            EXPECT_EQ(plant.workerIndex, holder.slot);
            EXPECT_EQ(newcomer.activity, 1);
        }
        // The job target is cleared whether or not the station was won, so a refused newcomer does
        // not go on holding a job it can't do.
        EXPECT_EQ(newcomer.jobTarget, 0) << c.holderActivity;
        holder.state = PEEP_FREE;
        newcomer.state = PEEP_FREE;
    }
}

TEST_F(StartTest, TheBridgeJobsTakeTheirStations) {
    struct Case {
        int16_t job;
        int32_t activity;
        int32_t partStep;
    };
    const Case cases[] = {{18, 275, 0}, {19, 280, 1}, {20, 285, 2}};
    for (const Case& c : cases) {
        StructureRecord& bridge = structure(5, 35, X + 10, Y);
        // Numbering the parts from 100 lets the result tell which one was picked. Job 20 must get
        // the part two after the first user part.
        for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) bridge.partIndex[k] = static_cast<uint16_t>(100 + k);
        PeepRecord& p = colonist();
        jobAt(p, 5);
        p.jobCategory = c.job;
        // The request is 275 for all three jobs. It is the job category that turns it into 275,
        // 280 or 285 and picks the station.
        p.startRequestedActivity(275);
        EXPECT_EQ(p.activity, c.activity) << c.job;
        EXPECT_EQ(p.targetType, 35);
        EXPECT_EQ(p.partObject, 100 + bridge.def()->userPartFirst + c.partStep) << c.job;
        // The order is not alphabetical: job 18 takes the worker's place, job 19 station C and job
        // 20 station B.
        const int32_t claimant = c.job == 18 ? bridge.workerIndex : c.job == 20 ? bridge.stationBPeep : bridge.stationCPeep;
        EXPECT_EQ(claimant, p.slot) << c.job;
        const int32_t claims = (bridge.workerIndex != 0) + (bridge.stationBPeep != 0) + (bridge.stationCPeep != 0);
        // Exactly one claim may be set. A second would block a station that nobody is working at.
        EXPECT_EQ(claims, 1) << c.job;
        p.state = PEEP_FREE;
    }
}

TEST_F(StartTest, StudyAndTrainingOverwriteTheMainClaim) {
    for (int32_t request : {135, 180}) {
        StructureRecord& s = structure(5, request == 135 ? 50 : 51, X + 10, Y);
        PeepRecord& busy = colonist();
        // The other peep is already in the phase after its walk, which at the plant above would
        // protect its claim. Here the claim is overwritten and that peep carries on, so the claim
        // does not tell how many are using the structure.
        busy.activity = static_cast<uint16_t>(request + 1);
        s.workerIndex = static_cast<uint16_t>(busy.slot);
        s.workerSerial = busy.serial;
        PeepRecord& p = colonist();
        jobAt(p, 5);
        p.startRequestedActivity(request);
        EXPECT_EQ(p.activity, request);
        EXPECT_EQ(s.workerIndex, p.slot) << request;
        EXPECT_EQ(busy.activity, request + 1) << "the other is not sent away";
        EXPECT_GE(p.repeatCount, 10);
        busy.state = PEEP_FREE;
        p.state = PEEP_FREE;
    }
}

TEST_F(StartTest, TheWalkOrderCopiesItsTile) {
    PeepRecord& p = colonist();
    p.orderWalkToTile(X + 7, Y - 3);
    // A target left from an earlier activity must be dropped, because a walk order leads to a tile
    // and has no structure.
    p.targetIndex = 9;
    p.startRequestedActivity(20);
    EXPECT_EQ(p.activity, 20);
    EXPECT_EQ(p.meetingTileX, X + 7);
    EXPECT_EQ(p.meetingTileY, Y - 3);
    EXPECT_EQ(p.targetIndex, 0);
    // The order is used up once its tile has been copied. If it stayed, the same walk could be
    // started again after arriving.
    EXPECT_EQ(p.pendingOrderCode, 0);
    EXPECT_EQ(p.pendingOrderStructure, 0);
    EXPECT_EQ(p.jobTargetSerial, 0u);
    EXPECT_NE(p.fadeFlags & FADE_FLAG_IN, 0);
}

TEST_F(StartTest, TheSpecialRequests) {
    struct Case {
        int32_t request;
        int32_t started;
        bool clearsOrder;
    };
    // These requests skip the approach and go straight to the code plus 1. They differ in what
    // they leave behind: 310 and 405 keep the pending order and the attack target, the other three
    // clear both.
    const Case cases[] = {
        {310, 311, false}, {405, 406, false}, {350, 351, true}, {415, 416, true}, {10100, 10101, true},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        p.setPendingOrder(59, 0);
        // The value only has to differ from 0, so that a kept target can be told from a cleared
        // one.
        p.attackTargetKind = 3;
        p.startRequestedActivity(c.request);
        EXPECT_EQ(p.activity, c.started) << c.request;
        EXPECT_EQ(p.pendingOrderStructure == 0, c.clearsOrder) << c.request;
        EXPECT_EQ(p.attackTargetKind == 0, c.clearsOrder) << c.request;
    }
    structure(5, 2, X + 10, Y);
    PeepRecord& saboteur = colonist();
    ASSERT_EQ(saboteur.setPendingOrder(1, 5), 1);
    // Unlike the requests above, 410 starts as itself and has a walk to make. It takes the
    // structure from the pending order, which is then used up.
    saboteur.startRequestedActivity(410);
    EXPECT_EQ(saboteur.activity, 410);
    EXPECT_EQ(saboteur.targetIndex, 5);
    EXPECT_EQ(saboteur.pendingOrderStructure, 0);
    PeepRecord& other = colonist();
    other.startRequestedActivity(12);
    EXPECT_EQ(other.activity, 1) << "any other request starts nothing";
}

TEST_F(StartTest, VisitsBedsAndMeals) {
    StructureRecord& garden = structure(5, 72, X + 10, Y);
    PeepRecord& p = colonist();
    ASSERT_EQ(p.setPendingOrder(1, 5), 1);
    // Strokes left from an earlier visit must not count towards the new one.
    p.golfStrokes = 4;
    p.startRequestedActivity(250);
    EXPECT_EQ(p.activity, 250);
    EXPECT_EQ(p.repeatCount, 3);
    EXPECT_EQ(p.golfStrokes, 0);
    EXPECT_LT(p.gardenSpot, 52);
    EXPECT_EQ(p.targetSerial, garden.serial);

    StructureRecord& bed = structure(6, 42, X - 20, Y);
    bed.partIndex[0] = 77;
    PeepRecord& sleeper = colonist();
    ASSERT_EQ(sleeper.setPendingOrder(66, 6), 1);
    // The request is 90, but order 66 on a bed turns it into 385. The bed's first part becomes the
    // peep's part object, hence the 77 set above.
    sleeper.startRequestedActivity(90);
    EXPECT_EQ(sleeper.activity, 385) << "joining the partner";
    EXPECT_EQ(sleeper.partObject, 77);
    EXPECT_EQ(sleeper.repeatCount, 200);

    structure(7, 44, X - 20, Y + 20);
    PeepRecord& eater = colonist();
    ASSERT_EQ(eater.setPendingOrder(1, 7), 1);
    eater.ticksSinceMeal = 900;
    // The code requested and the code started differ: 78 begins as 75. The time since the last
    // meal goes to 0 right here, before the eater has reached the structure.
    eater.startRequestedActivity(78);
    EXPECT_EQ(eater.activity, 75);
    EXPECT_EQ(eater.targetIndex, 7);
    EXPECT_EQ(eater.ticksSinceMeal, 0);
}

TEST_F(StartTest, TheHandlersCoverTheCodes) {
    struct Case {
        int32_t code;
        ActivityHandler handler;
    };
    const Case cases[] = {
        {0, HANDLER_IDLE},       {1, HANDLER_IDLE},       {20, HANDLER_APPROACH},   {21, HANDLER_AT_TILE},
        {49, HANDLER_NONE},      {65, HANDLER_APPROACH},  {176, HANDLER_WORK},      {191, HANDLER_SERVICE},
        {272, HANDLER_WORK},     {277, HANDLER_WORK},     {287, HANDLER_WORK},      {346, HANDLER_NONE},
        {386, HANDLER_MEETING},  {410, HANDLER_APPROACH}, {411, HANDLER_SPECIAL},   {2001, HANDLER_NONE},
        {10000, HANDLER_APPROACH}, {10002, HANDLER_MEETING}, {10101, HANDLER_SPECIAL},
    };
    // Neighbouring codes can have different handlers: 410 is an approach and 411 is special. Codes
    // without a handler, such as 49 and 346, must say so and not fall to the nearest one.
    for (const Case& c : cases) EXPECT_EQ(activityHandlerOf(c.code), c.handler) << c.code;
    // Every work and use code names the way to its structure.
    size_t count = 0;
    const StructureActivityRow* rows = structureActivityRows(&count);
    for (size_t i = 0; i < count; ++i) {
        // A 0 in the table means that the type has no such activity, so there is nothing to look
        // up. Eating is left out of the use codes below, as it is not held to the approach
        // handler.
        if (rows[i].workerActivity != 0) {
            EXPECT_EQ(activityHandlerOf(rows[i].workerActivity), HANDLER_APPROACH) << rows[i].workerActivity;
        }
        if (rows[i].userActivity != 0 && rows[i].userActivity != ACTIVITY_EAT_USE) {
            EXPECT_EQ(activityHandlerOf(rows[i].userActivity), HANDLER_APPROACH) << rows[i].userActivity;
        }
    }
}

TEST_F(StartTest, TheStructureTypesNameTheWorkAndUseCodesOfTheActivityTable) {
    size_t count = 0;
    const StructureActivityRow* rows = structureActivityRows(&count);
    for (size_t i = 0; i < count; ++i) {
        // The same codes are kept in two tables, and this holds them together. It goes through the
        // activity rows only, so a type without a row is not compared.
        const StructureTypeDef* def = structureTypeDef(rows[i].type);
        ASSERT_NE(def, nullptr) << rows[i].type;
        EXPECT_EQ(def->workerActivity, rows[i].workerActivity) << "type " << rows[i].type;
        EXPECT_EQ(def->userActivity, rows[i].userActivity) << "type " << rows[i].type;
    }
}

}  // namespace
