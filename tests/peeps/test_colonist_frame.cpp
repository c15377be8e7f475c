// The colonist behaviour's frame: shifts and the work clock, the job
// search, pending orders, the loss of air, tourists' fees, the timers, the
// fades and the walk animation.
#include <gtest/gtest.h>

#include "world/vegetation_manager.h"
#include "colonist_fixture.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "peeps/activity_codes.h"
#include "screens/in_game_interface.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

using support::ColonistTest;

// Most tests here set the fields of a fresh colonist, run updateColonist for one tick or a few,
// and read the result from the peep. Tests of the walking sprite have a class of their own further
// down, with a ready walker.
class ColonistFrameTest : public ColonistTest {};

int32_t countFliesOfType(int32_t type, int32_t parameter) {
    int32_t n = 0;
    // Slot 0 is not looked at, and a slot may give no record or one with state 0; both are
    // skipped. The parameter is compared too, so a number floating up with another amount is not
    // counted.
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord* f = gFlyPool.flyInSlot(s);
        if (f != nullptr && f->state != 0 && f->typeCopy() == type && f->parameter == parameter) ++n;
    }
    return n;
}

TEST_F(ColonistFrameTest, TheShiftFollowsTheMoodInThreeBands) {
    struct Case {
        int32_t happiness;
        int32_t shift;
    };
    // The values fit three bands: nothing up to 2500, then 600 plus 1.44 per point above 2500,
    // then 7800 plus 0.48 per point above 7500. So 2501 gives 601, 5000 gives 600 + 3600 = 4200,
    // and 10000 gives 7800 + 1200 = 9000. Fractions are dropped.
    const Case cases[] = {{0, 0}, {2500, 0}, {2501, 601}, {5000, 4200}, {7500, 7800}, {7501, 7800}, {10000, 9000}};
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        p.happiness = c.happiness;
        p.updateColonist();
        EXPECT_EQ(p.shiftLength, c.shift) << "happiness " << c.happiness;
    }
}

TEST_F(ColonistFrameTest, TheWorkClockWrapsAt9600AndAsksForAJobOnlyWithAShift) {
    struct Case {
        int32_t happiness;
        uint16_t searchDue;
    };
    // One point of happiness separates a shift of 0 from a shift of 601, so the two rounds differ
    // in whether there is any work to look for when the clock wraps.
    for (const Case c : {Case{2500, 0}, Case{2501, 1}}) {
        PeepRecord& p = colonist();
        p.happiness = c.happiness;
        p.shiftLength = static_cast<int16_t>(PeepRecord::shiftLengthFor(c.happiness));
        // Starts two ticks before the wrap: the first update gives 9599 and must not ask for a job
        // yet, the second would give 9600 and gives 0 instead.
        p.workClock = 9598;
        p.conditionFlag = 1;  // keeps the search itself back
        p.decisionCooldown = 100;  // and the breakdown's own decisions
        p.updateColonist();
        EXPECT_EQ(p.workClock, 9599);
        EXPECT_EQ(p.jobSearchDue, 0);
        p.updateColonist();
        EXPECT_EQ(p.workClock, 0) << "happiness " << c.happiness;
        EXPECT_EQ(p.jobSearchDue, c.searchDue) << "happiness " << c.happiness;
    }
}

TEST_F(ColonistFrameTest, WalkingToWorkStopsTheWorkClockButNotOnAWeedingPatrol) {
    struct Case {
        int32_t activity;
        int16_t expected;
    };
    // Both rounds are walking and heading to work; the activity alone decides. With 175 the clock
    // stands at 100, with 272 it goes on to 101.
    for (const Case c : {Case{175, 100}, Case{272, 101}}) {
        PeepRecord& p = colonist();
        p.activity = static_cast<uint16_t>(c.activity);
        p.walking = 1;
        p.pathLength = 5;
        p.headingToWork = 1;
        p.shiftLength = 5000;
        p.workClock = 100;
        p.updateColonist();
        EXPECT_EQ(p.workClock, c.expected) << c.activity;
    }
}

TEST_F(ColonistFrameTest, TheJobSearchWaitsForEveryBlockingState) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each gets
        // the row's colonist and changes just the fields that block the search.
        void (*set)(PeepRecord&);
    };
    const Case cases[] = {
        {"a meeting", [](PeepRecord& p) { p.activity = 10002; }},
        // Waiting at type 94, so that the idle handler's forced meeting
        // does not start.
        {"a forced meeting", [](PeepRecord& p) { p.forcedMeeting = 1; p.activity = 66; }},
        {"a breakdown", [](PeepRecord& p) { p.conditionFlag = 1; }},
        {"on the way to work", [](PeepRecord& p) { p.headingToWork = 1; }},
        {"in the training pod", [](PeepRecord& p) { p.activity = 181; }},
        {"joining a partner in bed", [](PeepRecord& p) { p.activity = 386; }},
        {"inviting a partner to bed", [](PeepRecord& p) { p.activity = 392; }},
        {"an outing lock", [](PeepRecord& p) { p.outingLockTicks = 10; }},
        {"an outing activity", [](PeepRecord& p) { p.outingActivity = 2; }},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        p.jobSearchDue = 1;
        // Starting at 5 makes the outcome readable: a search held back counts on to 6, a search
        // carried out sets the field to 0.
        p.ticksSinceJobSearch = 5;
        p.decisionCooldown = 100;  // nothing decided that would clear the search
        // Runs after the common setup so that a row can overwrite it, and before the update that
        // has to see the blocking state.
        c.set(p);
        p.updateColonist();
        EXPECT_EQ(p.ticksSinceJobSearch, 6) << c.what;
        EXPECT_EQ(p.jobSearchDue, 1) << c.what;
    }
    // The counterpart to the table: the same pending search without a blocking state is carried
    // out at once. It shows that the rows above waited because of their state, and that a search
    // without result still clears jobSearchDue.
    PeepRecord& free = colonist();
    free.jobSearchDue = 1;
    free.ticksSinceJobSearch = 5;
    free.updateColonist();
    EXPECT_EQ(free.ticksSinceJobSearch, 0) << "searched";
    EXPECT_EQ(free.jobSearchDue, 0) << "nothing found";
}

TEST_F(ColonistFrameTest, TheJobSearchWaitsInAConversationAtASocialArea) {
    PeepRecord& a = colonist();
    PeepRecord& b = colonist(1, X + 1, Y);
    a.activity = 82;
    b.activity = 82;
    a.conversationPartner = b.slot;
    a.conversationPartnerSerial = b.serial;
    // The two sides of a conversation store each other's slot with opposite signs, and each keeps
    // the other's serial. Both links are needed, or the update would drop the partner and nothing
    // would hold the search back.
    b.conversationPartner = static_cast<int16_t>(-a.slot);
    b.conversationPartnerSerial = a.serial;
    a.jobSearchDue = 1;
    a.ticksSinceJobSearch = 5;
    a.updateColonist();
    // Makes sure the conversation outlived the update, so that the wait checked next is owed to
    // it.
    EXPECT_EQ(a.conversationPartner, b.slot);
    EXPECT_EQ(a.ticksSinceJobSearch, 6);
}

TEST_F(ColonistFrameTest, AJobFoundBecomesTheRequestAndStartsTheWork) {
    StructureRecord& lab = structure(5, 31, X + 10, Y);  // a bio lab, job 16
    lab.jobCode = 16;
    PeepRecord& p = colonist();
    // The search matches the colonist's stacked job with the lab's jobCode, so the two numbers
    // must be equal.
    p.jobStack[0] = 16;
    p.jobSearchDue = 1;
    p.updateColonist();
    EXPECT_EQ(p.activity, 335);
    EXPECT_EQ(p.targetIndex, 5);
    EXPECT_EQ(p.jobCategory, 16);
    // The start is recorded on both sides in the same tick: the peep targets slot 5 and the lab
    // names the peep as its worker.
    EXPECT_EQ(lab.workerIndex, p.slot);
    EXPECT_EQ(p.jobSearchDue, 0) << "cleared by the start";
}

TEST_F(ColonistFrameTest, ARequestWhileBusyIsLostAndTheOrderIsFoundAgainLater) {
    structure(5, 63, X + 10, Y);  // a gym
    PeepRecord& p = colonist();
    p.activity = 66;  // waiting at type 94: its handler holds the peep
    // An order refused here would make the rest of the test meaningless, so the test stops if it
    // is not accepted.
    ASSERT_EQ(p.setPendingOrder(20, 5), 1);
    p.updateColonist();
    EXPECT_EQ(p.activity, 66) << "the request was dropped";
    EXPECT_EQ(p.pendingOrderStructure, 5) << "the order stays";
    // Ending the activity by hand is all that changes between the two updates. The order was kept
    // on the peep, so the next update finds it, starts it and clears the field.
    p.activity = 1;  // the work is done
    p.updateColonist();
    EXPECT_EQ(p.activity, 70);
    EXPECT_EQ(p.targetIndex, 5);
    EXPECT_EQ(p.pendingOrderStructure, 0);
}

TEST_F(ColonistFrameTest, WithoutAirBusyColonistsGoToTheirBridgeSpots) {
    struct Case {
        const char* what;
        int32_t activity;
        bool walking;
        bool headingToWork;
        bool atBridge;
        bool sent;
    };
    // The flags after the activity are walking, heading to work, at the bridge, and whether the
    // peep is sent off. Activity 326 appears twice: paying at the bridge is left alone, paying at
    // a cash machine is broken off.
    const Case cases[] = {
        {"busy at work", 176, false, false, false, true},
        {"idle", 1, false, false, false, false},
        {"between two phases", 175, false, false, false, false},
        {"heading to work", 176, false, true, false, false},
        {"in type 155", 401, false, false, false, false},
        {"paying at the bridge", 326, false, false, true, false},
        {"paying at a cash machine", 326, false, false, false, true},
        {"walking to a service", 231, true, false, false, true},
        {"walking to an ordered tile", 21, true, false, false, false},
        {"stopping", 49, true, false, false, false},
        {"walking to the pay point", 325, true, false, false, false},
        {"walking to the bridge station", 276, true, true, false, false},
        {"walking to a meeting", 10001, true, false, false, false},
        {"walking to sabotage", 411, true, false, false, true},
    };
    StructureRecord& bridge = structure(7, 35, X + 20, Y - 20);
    structure(8, 127, X - 20, Y - 20);  // a cash machine
    gGameSession.players[1].airReserve = 0;
    gGameSession.players[1].domesWithAir = 0;
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        p.bridgeSpot = 1;
        p.activity = static_cast<uint16_t>(c.activity);
        p.walking = c.walking ? 1 : 0;
        p.pathLength = 5;
        p.headingToWork = c.headingToWork ? 1 : 0;
        p.decisionCooldown = 100;  // the idle colonist's own choice is not this check
        // The target is what separates the two rows with activity 326: slot 7 is the bridge, slot
        // 8 the cash machine. The other rows get the cash machine, so none of them is spared for
        // being at the bridge.
        target(p, c.atBridge ? 7 : 8);
        p.updateColonist();
        // Being sent shows as a pending order to a tile. The expected tile is the bridge's own
        // plus (5, 5), the place of bridge spot 1.
        const bool ordered = p.pendingOrderStructure == ORDER_WALK_TO_TILE;
        EXPECT_EQ(ordered, c.sent) << c.what;
        if (ordered) {
            EXPECT_EQ(static_cast<int32_t>(p.walkOrderTileX()), bridge.tileX + 5) << c.what;
            EXPECT_EQ(static_cast<int32_t>(p.walkOrderTileY()), bridge.tileY + 5) << c.what;
        }
    }
}

TEST_F(ColonistFrameTest, ATouristPaysItsFeeEachTimeItsCountdownRunsOut) {
    PeepRecord& t = colonist(35);
    const int32_t credits = gGameSession.players[1].credits;
    t.activity = 176;  // whatever it is doing
    // With a countdown of 2, the first update leaves 1 and pays nothing, and the second reaches 0
    // and pays 500.
    t.touristPayCountdown = 2;
    t.updateColonist();
    EXPECT_EQ(gGameSession.players[1].credits, credits);
    t.updateColonist();
    EXPECT_EQ(gGameSession.players[1].credits, credits + 500);
    EXPECT_EQ(countFliesOfType(73, 500), 1) << "the floating number";
    // The countdown starts again by itself after a payment. Just a lower bound is checked here,
    // and the test then sets it to 1 to avoid waiting for the next fee.
    EXPECT_GT(t.touristPayCountdown, 1000);
    t.touristPayCountdown = 1;
    t.updateColonist();
    EXPECT_EQ(gGameSession.players[1].credits, credits + 1000);
    EXPECT_EQ(countFliesOfType(73, 500), 2);
    // Three updates have run on the same tourist, so the count is 3 for one peep. The field is a
    // running count within a pass, not a number of heads after several ticks.
    EXPECT_EQ(gGameSession.touristCount[1], 3) << "counted every tick until the pass clears it";
    EXPECT_EQ(t.happiness, 10000);
    EXPECT_EQ(t.cash, 10000);
}

TEST_F(ColonistFrameTest, TheConversationPartnerMustAnswerWithItsSerial) {
    struct Case {
        const char* what;
        int32_t serialDelta;
        int32_t partnerActivity;
        bool kept;
    };
    const Case cases[] = {
        {"both talking", 0, 82, true},
        {"a serial mismatch", 1, 82, false},
        {"the partner walked off", 0, 1, false},
    };
    for (const Case& c : cases) {
        PeepRecord& a = colonist();
        PeepRecord& b = colonist(1, X + 1, Y);
        a.activity = 81;
        b.activity = static_cast<uint16_t>(c.partnerActivity);
        a.conversationPartner = b.slot;
        // A slot can be given to another peep later, so the slot number alone does not prove who
        // is there. A delta of 1 imitates that case: the slot is right and the serial is not.
        a.conversationPartnerSerial = b.serial + static_cast<uint32_t>(c.serialDelta);
        b.conversationPartner = static_cast<int16_t>(-a.slot);
        b.conversationPartnerSerial = a.serial;
        a.forcedMeeting = 2;
        a.updateColonist();
        EXPECT_EQ(a.conversationPartner != 0, c.kept) << c.what;
        // The forced meeting goes together with the partner; keeping it would leave the peep in a
        // meeting with nobody.
        EXPECT_EQ(a.forcedMeeting != 0, c.kept) << c.what;
    }
}

TEST_F(ColonistFrameTest, TheAssignedStructureIsForgottenWhenItNoLongerNamesThePeep) {
    StructureRecord& bed = structure(5, 42, X + 10, Y);
    PeepRecord& p = colonist();
    p.assignedStructure = 5;
    p.assignedStructureSerial = bed.serial;
    bed.unitIndex = static_cast<uint16_t>(p.slot);
    bed.unitSerial = p.serial;
    p.updateColonist();
    EXPECT_EQ(p.assignedStructure, 5) << "still its bed";
    // The bed still names the peep's slot and just the serial differs, which is enough to end the
    // assignment. Both of the peep's fields are then cleared, so no old serial is left behind.
    bed.unitSerial = p.serial + 1;
    p.updateColonist();
    EXPECT_EQ(p.assignedStructure, 0);
    EXPECT_EQ(p.assignedStructureSerial, 0u);
}

TEST_F(ColonistFrameTest, ALapsedTrainingOrderIsCountedOutsideTheTrainingPod) {
    PeepRecord& p = colonist();
    p.trainingOrderTicks = 2;
    // The counter belongs to the interface and not to the peep, so the test compares with its
    // value beforehand instead of expecting 1.
    const uint32_t before = gInGameInterface.lapsedTrainingOrders;
    p.updateColonist();
    EXPECT_EQ(p.trainingOrderTicks, 1);
    p.updateColonist();
    EXPECT_EQ(p.trainingOrderTicks, 0);
    EXPECT_EQ(gInGameInterface.lapsedTrainingOrders, before + 1);
    PeepRecord& training = colonist();
    // In the pod the order's time stands still: it stays at 1 instead of running out on this
    // update.
    training.activity = 181;
    training.trainingOrderTicks = 1;
    training.updateColonist();
    EXPECT_EQ(training.trainingOrderTicks, 1) << "carried out in the pod";
}

TEST_F(ColonistFrameTest, TheFinalFadeRemovesThePeepOnceItReaches31) {
    PeepRecord& p = colonist();
    p.activity = 2002;
    // The level rises by 2 per tick, so 27 gives 29, which is still live, and then 31, where the
    // peep is marked for deletion.
    p.fadeLevel = 27;
    p.updateColonist();
    EXPECT_EQ(p.fadeLevel, 29);
    EXPECT_EQ(p.state, PEEP_LIVE);
    p.updateColonist();
    EXPECT_EQ(p.fadeLevel, 31);
    EXPECT_EQ(p.state, PEEP_TO_DELETE);
}

TEST_F(ColonistFrameTest, TheFadeFlagsStepTheLevelAndTheHoldingOnesEndTheTick) {
    struct Case {
        uint16_t flags;
        int16_t level;
        uint16_t flagsAfter;
        int16_t levelAfter;
        bool ended;
    };
    // Each step moves the level by 2, and a flag is cleared on reaching its end: 2 goes to 0
    // fading in, 30 goes to 32 fading out. With both plain flags set, the fade in wins and the
    // other flag is dropped.
    const Case cases[] = {
        {FADE_FLAG_IN, 10, FADE_FLAG_IN, 8, false},
        {FADE_FLAG_IN, 2, 0, 0, false},
        {FADE_FLAG_OUT, 10, FADE_FLAG_OUT, 12, false},
        {FADE_FLAG_OUT, 30, 0, 32, false},
        {FADE_FLAG_IN | FADE_FLAG_OUT, 10, FADE_FLAG_IN, 8, false},
        {FADE_FLAG_IN_AND_HOLD, 4, FADE_FLAG_IN_AND_HOLD, 2, true},
        {FADE_FLAG_IN_AND_HOLD, 2, 0, 0, true},
        {FADE_FLAG_OUT_AND_HOLD, 10, FADE_FLAG_OUT_AND_HOLD, 12, true},
        {FADE_FLAG_OUT_AND_HOLD | FADE_FLAG_REFRESH_PART, 30, FADE_FLAG_REFRESH_PART, 32, true},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        // The order serves as a probe: a tick that runs to its end starts the walk and changes the
        // activity, while a tick ended by a holding fade leaves the peep idle.
        p.orderWalkToTile(X + 5, Y);  // started unless the tick ends first
        p.fadeFlags = c.flags;
        p.fadeLevel = c.level;
        p.updateColonist();
        // FADE_FLAG_IN is masked here because the tick may go on to start the walk; the rows whose
        // tick ends at the fade are compared bit for bit below.
        EXPECT_EQ(p.fadeFlags & ~FADE_FLAG_IN, c.flagsAfter & ~FADE_FLAG_IN) << c.flags << " at " << c.level;
        if (c.ended) {
            EXPECT_EQ(p.fadeFlags, c.flagsAfter) << c.flags << " at " << c.level;
        }
        EXPECT_EQ(p.fadeLevel, c.levelAfter) << c.flags << " at " << c.level;
        EXPECT_EQ(p.activity == ACTIVITY_IDLE, c.ended) << c.flags << " at " << c.level;
    }
}

class WalkAnimationTest : public ColonistTest {
protected:
    // A colonist on its way somewhere, stepping this tick.
    PeepRecord& walker(int32_t kind = 1) {
        // The delays are chosen to differ, so baseMoveDelay shows which gait was taken: 6 is the
        // walk, 2 is the run, and the suited walk gives 3.
        PeepRecord& p = colonist(kind);
        p.activity = 231;
        p.walking = 1;
        p.pathLength = 5;
        p.pathIndex = 1;
        p.walkDelay = 6;
        p.runDelay = 2;
        p.runStepPixels = 1;
        return p;
    }
    // The peep's cell becomes a floor of a structure of the type.
    void floorUnder(const PeepRecord& p, int32_t slot, int32_t type) {
        structure(slot, type, p.tileX, p.tileY);
        // The structure alone is not enough for the walk to count as indoors; the cell also needs
        // the floor flag. It is added to the flags already there.
        gMapGrid.tileFlags[p.cell] |= TILE_STRUCTURE_FLOOR;
    }
};

TEST_F(WalkAnimationTest, SuitedOutdoorsUnsuitedOnAFloorWithAir) {
    PeepRecord& outdoors = walker();
    outdoors.updateColonist();
    EXPECT_EQ(outdoors.sprite.action, 20);
    EXPECT_EQ(outdoors.baseMoveDelay, 3);

    PeepRecord& indoors = walker();
    floorUnder(indoors, 5, 44);
    indoors.updateColonist();
    EXPECT_EQ(indoors.sprite.action, 1);
    EXPECT_EQ(indoors.baseMoveDelay, 6);

    // The same peep stays on the same floor and just the air is taken away, so the change back to
    // the suited walk comes from the air alone.
    gGameSession.players[1].airReserve = 0;
    indoors.updateColonist();
    EXPECT_EQ(indoors.sprite.action, 20) << "a floor without air";
}

TEST_F(WalkAnimationTest, AnAirlockWhoseNextCellIsOutdoorsIsWalkedSuited) {
    PeepRecord& p = walker();
    floorUnder(p, 5, 98);
    // The peep itself stands on an airlock floor with air. The cell it is about to step on
    // decides, so the suit is on before it leaves.
    p.stepCell = MapView::tileToSlot(p.tileX + 1, p.tileY);  // outdoors
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 20);
    // Now the next cell is the airlock's floor too, and the path ends there.
    gMapGrid.structureIndex[p.stepCell] = 5;
    gMapGrid.tileFlags[p.stepCell] |= TILE_STRUCTURE_FLOOR;
    p.pathLength = 3;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 1);
}

TEST_F(WalkAnimationTest, AHurryingPeepRunsWithItsHurriedValues) {
    PeepRecord& p = walker(35);  // a tourist walking to an ordered tile hurries
    floorUnder(p, 5, 44);
    // Replaces the walker's activity 231; together with the tourist's kind this makes the peep
    // hurry. The step and delay expected below are the runStepPixels and runDelay that walker has
    // set.
    p.activity = 20;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 2);
    EXPECT_EQ(p.stepPixels, 1);
    EXPECT_EQ(p.baseMoveDelay, 2);
}

TEST_F(WalkAnimationTest, CastFourSkipsAlongALongPath) {
    PeepRecord& p = walker();
    floorUnder(p, 5, 44);
    // The word belongs to the template and so to every peep that uses it. It is kept and put back
    // at the end; the checks between must stay EXPECT, since a failed ASSERT would leave the test
    // before the value is restored.
    int32_t& castWord = gPeepManager.characterTemplates[p.kindCopy - 1].words[TEMPLATE_PARAM_CAST_INDEX];
    const int32_t cast = castWord;
    castWord = 4;
    // The limit lies between 10 and 11: a path of 10 is walked as usual, a path of 11 starts the
    // skipping.
    p.pathLength = 10;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 1) << "a short path is walked";
    p.pathLength = 11;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 87);
    EXPECT_EQ(p.baseMoveDelay, 0);
    // Marking the animation as finished moves the skip from action 87 to 88 with a hop of 50
    // ticks. Setting the timer to 1 afterwards brings the end of the hop to the next update.
    p.sprite.finished = 1;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 88);
    EXPECT_EQ(p.hopTimer, 50);
    EXPECT_LT(p.sprite.frame, 4);
    p.hopTimer = 1;
    p.updateColonist();
    EXPECT_EQ(p.sprite.action, 87) << "the hop is over";
    castWord = cast;
}

TEST_F(WalkAnimationTest, ARequestStopsTheWalk) {
    PeepRecord& p = walker();
    p.orderWalkToTile(X + 5, Y + 5);
    p.fadeFlags = FADE_FLAG_HOLD;
    p.updateColonist();
    // A walk is not cut off at once: the first update turns it into a stop, drops the path and
    // releases the hold, and the order stays pending meanwhile.
    EXPECT_EQ(p.activity, ACTIVITY_STOPPING);
    EXPECT_EQ(p.fadeFlags & FADE_FLAG_HOLD, 0);
    EXPECT_EQ(p.pathLength, -1);
    EXPECT_EQ(p.pendingOrderStructure, ORDER_WALK_TO_TILE) << "started on a later tick";
    // Stands for the peep having come to rest. The next update is then free to start the order,
    // which copies its tile into the meeting fields.
    p.walking = 0;
    p.updateColonist();
    EXPECT_EQ(p.activity, ACTIVITY_WALK_TO_TILE);
    EXPECT_EQ(p.meetingTileX, X + 5);
    EXPECT_EQ(p.meetingTileY, Y + 5);
}

TEST_F(ColonistFrameTest, LitterAroundADirtyPeepIsCountedAndTheEdgeOfTheMapHoldsNone) {
    PeepRecord& p = colonist();
    // Litter north of the peep, on ground that holds something, where it keeps.
    gMapGrid.vegIndex[support::SmallWorld::slot(X, Y - 1)] = static_cast<uint16_t>(GROUND_ITEM_INDEX_BASE);
    world().flyLine(75, 1, X, Y - 1, 0);
    p.dirtiness = 8000;
    // The side looked at depends on lifeTicks: 1 looks north, where the litter is, and 5 looks
    // south, so one piece can be found or missed without moving the peep.
    p.lifeTicks = 1;  // direction 0: north
    p.updateColonist();
    EXPECT_EQ(p.rubbish, 1);
    EXPECT_EQ(p.totalLitter, 1);
    p.lifeTicks = 5;  // direction 4: south, nothing there
    p.updateColonist();
    EXPECT_EQ(p.totalLitter, 1);
    p.dirtiness = 100;
    p.lifeTicks = 1;
    p.updateColonist();
    EXPECT_EQ(p.totalLitter, 0) << "a clean peep does not keep count";
    // The peep's own rubbish goes from 1 to 2 although it is clean, so the two fields must not be
    // taken for the same count.
    EXPECT_EQ(p.rubbish, 2);

    // A peep on the first tile of the map's top row looks off the map.
    int32_t edgeX = 0;
    int32_t edgeY = 0;
    // Scans row by row for the first tile that is on the map, so the tile above it must be off the
    // map. The limit of 500 rows ends the search if there is none, and the two assertions below
    // confirm both facts.
    while (edgeY < 500 && MapView::isOnMap(edgeX, edgeY) == 0) {
        if (++edgeX == 500) {
            edgeX = 0;
            ++edgeY;
        }
    }
    ASSERT_LT(edgeY, 500);
    ASSERT_EQ(MapView::isOnMap(edgeX, edgeY - 1), 0);
    PeepRecord& edge = colonist(1, edgeX, edgeY);
    // Goes through lifeTicks 0 to 8 so that the peep looks to its different sides, the one beyond
    // the edge among them. The rubbish must stay at 0 throughout.
    for (uint32_t t = 0; t < 9; ++t) {
        edge.lifeTicks = t;
        edge.updateColonist();
    }
    EXPECT_EQ(edge.rubbish, 0);
}

}  // namespace
