// Work at structures: entering a station and the work clock, the shift's
// end and line 85, the tries at other buildings, the air station's stay,
// study and paid training, and the patrols' repair, cleaning and weeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "use_fixture.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "support/call_log.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

using support::UseTest;

// The structure type and the job code are separate numbers: 31 goes to the structure helper, 16 to
// the lab's jobCode and to the peep's job fields.
constexpr int32_t BIO_LAB = 31;
constexpr int32_t JOB_BIO_LAB = 16;

// Fixture for a peep that goes to work. atStation makes the building and the peep agree on the
// job, and enter runs whole ticks until the work action shows. Tests about a single decision call
// the station, patrol or work handler directly instead.
class WorkTest : public UseTest {
protected:
    // A colonist at the bio lab's station, about to go in.
    PeepRecord& atStation(int32_t happiness) {
        StructureRecord& lab = structure(5, BIO_LAB, X + 6, Y);
        lab.jobCode = JOB_BIO_LAB;
        PeepRecord& p = colonist();
        p.happiness = happiness;
        p.shiftLength = static_cast<int16_t>(PeepRecord::shiftLengthFor(happiness));
        p.jobStack[0] = JOB_BIO_LAB;
        p.jobCategory = JOB_BIO_LAB;
        p.activity = 336;
        target(p, 5);
        return p;
    }
    // The peep runs until its action is the work action; the ticks it took.
    static int32_t enter(PeepRecord& p, int32_t action) {
        // Forty ticks are the limit for getting in. The -1 after it fails the callers, which
        // assert a result above zero.
        for (int32_t t = 1; t <= 40; ++t) {
            p.updateColonist();
            if (p.sprite.action == action) return t;
        }
        return -1;
    }
};

// A peep without a shift is not turned away at the door: it goes in, claims the station and gets
// its timer of 11200. The very next tick ends the work, says the line, puts it outside and gives
// up the claim.
TEST_F(WorkTest, AColonistWithoutAShiftLeavesAfterItsFirstTickInsideAndSaysLine85) {
    PeepRecord& p = atStation(2500);
    support::CallLog log;
    ASSERT_GT(enter(p, 19), 0);
    EXPECT_EQ(p.activityTimer, 11200);
    EXPECT_EQ(p.placementMode, PLACED_INSIDE);
    EXPECT_EQ(gStructureManager.records[5].workerIndex, p.slot);
    // The log was opened before the entry, so this shows that the line belongs to the leaving and
    // not to the going in.
    EXPECT_FALSE(log.has("sayColonistLine(" + std::to_string(p.slot) + ", 85, 0)"));
    p.updateColonist();
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    EXPECT_TRUE(log.has("sayColonistLine(" + std::to_string(p.slot) + ", 85, 0)"));
    EXPECT_EQ(p.placementMode, PLACED_OUTSIDE);
    EXPECT_EQ(p.restAfterUse, 200);
    EXPECT_EQ(gStructureManager.records[5].workerIndex, 0) << "the claim is released";
}

// With a shift of 4200, a clock of 4199 is still inside it at the start but has passed it by the
// time the peep is in, so it restarts at 0 just as 5000 does. A clock of 100 keeps running and has
// gained 17 ticks by then.
TEST_F(WorkTest, EnteringWithTheShiftOverRestartsTheWorkClock) {
    struct Case {
        int16_t clock;
        int16_t after;  // at the end of the entering tick
    };
    // The frame counts the clock up before the station wraps it.
    for (const Case c : {Case{4199, 0}, Case{5000, 0}, Case{100, 117}}) {
        PeepRecord& p = atStation(5000);  // a shift of 4200
        p.workClock = c.clock;
        ASSERT_GT(enter(p, 19), 0);
        EXPECT_EQ(p.workClock, c.after) << c.clock;
        p.state = PEEP_FREE;
    }
}

// One lab is held by another peep and a second one is free, so a refused worker has somewhere to
// be sent. Of four tries just two may carry a request; once jobRetries stands at 2 the peep goes
// idle without one.
TEST_F(WorkTest, AWorkerTriesAtMostTwoFurtherBuildingsOfItsJob) {
    PeepRecord& p = atStation(5000);
    PeepRecord& holder = colonist(2, X + 1, Y);
    StructureRecord& lab = gStructureManager.records[5];
    // A claim is a slot together with its serial, so both are taken from the holder.
    lab.workerIndex = static_cast<uint16_t>(holder.slot);
    lab.workerSerial = holder.serial;
    StructureRecord& other = structure(6, BIO_LAB, X - 12, Y);
    other.jobCode = JOB_BIO_LAB;
    p.jobStack[1] = JOB_BIO_LAB;
    int32_t requests = 0;
    for (int32_t attempt = 0; attempt < 4; ++attempt) {
        // Each refusal leaves the peep idle, so activity and target are set again. jobRetries is
        // left alone, as it has to add up over the tries.
        p.activity = 336;
        target(p, 5);
        ColonistTick t;
        p.runIndoorStation(t);
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        EXPECT_EQ(p.restAfterUse, 200);
        if (t.request != 0) ++requests;
    }
    EXPECT_EQ(p.jobRetries, 2);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(lab.workerIndex, holder.slot) << "the holder keeps its station";
}

// In both passes the clock of 700 is past the shift of 600 and 5000 ticks are left on the timer,
// so the alarm countdown alone decides between staying and leaving.
TEST_F(WorkTest, TheAirStationWorkerStaysPastItsShiftWhileTheAirAlarmRuns) {
    for (const uint32_t alarm : {600u, 0u}) {
        StructureRecord& bridge = structure(7, 35, X - 20, Y - 20);
        PeepRecord& p = colonist();
        p.activity = 281;
        target(p, 7);
        p.sprite.setProperty(PROP_ACTION, 64);
        // This post is claimed through its own pair of fields and not through workerIndex, and the
        // exit has to clear that pair.
        bridge.stationCPeep = static_cast<int16_t>(p.slot);
        bridge.stationCSerial = p.serial;
        p.jobStack[0] = 19;
        p.jobCategory = 19;
        p.shiftLength = 600;
        p.workClock = 700;
        p.activityTimer = 5000;
        gGameSession.players[1].airAlarmCountdown = alarm;
        ColonistTick t;
        p.runIndoorStation(t);
        if (alarm != 0) {
            EXPECT_EQ(p.activity, 281);
        } else {
            EXPECT_EQ(p.activity, ACTIVITY_IDLE);
            // The station's own exit, 72 and 32 pixels from the corner.
            EXPECT_EQ(p.tileX, bridge.tileX + 9);
            EXPECT_EQ(p.tileY, bridge.tileY + 4);
            EXPECT_EQ(bridge.stationCPeep, 0);
        }
        p.state = PEEP_FREE;
    }
}

// Two exits take the damage from 99 to 100 and on to 101. The announcement hangs on the value
// being equal to 100, not on having reached it, so the count must stay at 1 after the second exit.
TEST_F(WorkTest, LeavingTheLibraryWearsItAndAnnouncesOnceAtExactly100) {
    StructureRecord& library = structure(5, 50, X + 6, Y);
    library.damage = 99;
    PeepRecord& p = colonist();
    p.activity = 136;
    target(p, 5);
    p.sprite.setProperty(PROP_ACTION, 25);
    library.workerIndex = static_cast<uint16_t>(p.slot);
    library.workerSerial = p.serial;
    p.shiftLength = 600;
    p.activityTimer = 100;
    p.trainingCode = 0;  // nothing to study: the student leaves at once
    support::CallLog log;
    ColonistTick t;
    p.runIndoorStation(t);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    EXPECT_EQ(library.damage, 100);
    EXPECT_EQ(log.count("announceMaintenanceLevel(1)"), 1) << "at exactly 100";
    // The first exit turned the peep idle, so it is put back into the study for another one, while
    // the same log goes on counting.
    p.activity = 136;
    p.sprite.setProperty(PROP_ACTION, 25);
    p.runIndoorStation(t);
    EXPECT_EQ(library.damage, 101);
    EXPECT_EQ(log.count("announceMaintenanceLevel(1)"), 1) << "not again past 100";
}

// ---- Study and training -------------------------------------------------------------------------

TEST_F(WorkTest, StudyRaisesTheLevelUpToFiveAndDropsTheJob) {
    // Training codes begin at 138, so code 140 is element 2 of both training and trainingProgress.
    constexpr int32_t CODE = 140;
    // Level 2 shows the step up to 3. Level 5 is the top: the study still ends, clears its
    // progress and drops the job, but the level stays where it is.
    for (const int32_t level : {2, 5}) {
        StructureRecord& library = structure(5, 50, X + 6, Y);
        PeepRecord& p = colonist();
        p.activity = 136;
        target(p, 5);
        p.sprite.setProperty(PROP_ACTION, 25);
        library.workerIndex = static_cast<uint16_t>(p.slot);
        library.workerSerial = p.serial;
        p.shiftLength = 6000;
        p.activityTimer = 5000;
        p.training[CODE - 138] = level;
        p.trainingCode = CODE;
        // The study job lies on top of job 16, so dropping it must bring 16 to the front of the
        // stack.
        p.jobStack[0] = 22;
        p.jobStack[1] = 16;
        // Each call adds one point. Starting two below the effort, the first call ends one short
        // and the second one completes the level.
        p.trainingProgress[CODE - 138] = p.getTrainingEffort(CODE) - 2;
        ColonistTick t;
        p.runIndoorStation(t);
        EXPECT_EQ(p.training[CODE - 138], level) << "one short";
        p.runIndoorStation(t);
        EXPECT_EQ(p.training[CODE - 138], std::min(level + 1, 5)) << level;
        EXPECT_EQ(p.trainingProgress[CODE - 138], 0);
        EXPECT_EQ(p.trainingCode, 0);
        EXPECT_EQ(p.jobStack[0], 16) << "the study job is dropped";
        p.state = PEEP_FREE;
    }
}

// Payment is settled on going in, the level is given at the end. With price + 10 credits, 10
// remain and the period is served. With price - 1 nothing is taken, quitWork is set and the next
// call leads out without a level.
TEST_F(WorkTest, APodTrainingIsPaidOrGivenUpWithoutALevel) {
    constexpr int32_t CODE = 141;
    for (const bool affords : {true, false}) {
        StructureRecord& pod = structure(5, 51, X + 6, Y);
        PeepRecord& p = colonist();
        p.activity = 181;
        target(p, 5);
        p.fadeLevel = 32;  // faded out at the door
        p.trainingCode = CODE;
        p.trainingOrderTicks = 50;
        p.shiftLength = 6000;
        // The result of getTrainingTime is what the pod takes in credits. It has to be above zero,
        // or price - 1 would be a negative balance.
        const int32_t price = p.getTrainingTime(CODE);
        ASSERT_GT(price, 0);
        gGameSession.players[1].credits = affords ? price + 10 : price - 1;
        ColonistTick t;
        p.runIndoorStation(t);
        ASSERT_EQ(p.sprite.action, 22);
        EXPECT_EQ(p.activityTimer, 500);
        EXPECT_EQ(pod.workerIndex, p.slot);
        EXPECT_EQ(gGameSession.players[1].credits, affords ? 10 : price - 1) << affords;
        EXPECT_EQ(p.quitWork, affords ? 0 : 1);
        // Just the paying peep needs its period ended by hand. The other leaves with 500 still on
        // the timer, because quitWork is set.
        if (affords) p.activityTimer = 0;  // the period has run out
        p.runIndoorStation(t);
        EXPECT_EQ(p.training[CODE - 138], affords ? 1 : 0) << affords;
        // The order is used up by a finished training alone; the peep that could not pay keeps its
        // 50 ticks.
        EXPECT_EQ(p.trainingOrderTicks, affords ? 0 : 50);
        EXPECT_EQ(pod.damage, 1) << "every exit wears the pod";
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        p.state = PEEP_FREE;
    }
}

// ---- Patrols --------------------------------------------------------------------------------------

TEST_F(WorkTest, ARepairTakes800TicksAtLevelZeroAnd160AtLevelFour) {
    struct Case {
        int32_t level, ticks;
    };
    for (const Case c : {Case{0, 800}, Case{4, 160}}) {
        StructureRecord& depot = structure(5, 146, X - 10, Y);
        StructureRecord& broken = structure(6, BIO_LAB, X + 3, Y);
        broken.damage = 100;
        PeepRecord& p = colonist();
        target(p, 5);
        p.activity = 358;
        // The peep's target stays the depot it works for, and the broken building is named apart
        // from it by repairTarget and its serial. The repair must clear repairTarget and leave the
        // depot unworn.
        p.repairTarget = 6;
        p.repairTargetSerial = broken.serial;
        p.training[156 - 138] = c.level;
        p.repeatCount = 0;
        int32_t ticks = 0;
        // The limit of 2000 lies well above the slowest repair, so one that never ends fails the
        // tick check and does not hang the test.
        while (broken.damage > 0 && ticks < 2000) {
            ColonistTick t;
            p.runRepairPatrol(t);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.level;
        EXPECT_EQ(broken.damage, 0);
        EXPECT_EQ(p.repairTarget, 0);
        EXPECT_EQ(p.activity, 357) << "walks on";
        EXPECT_EQ(depot.damage, 0);
        p.state = PEEP_FREE;
    }
}

// The loops are 6 - level, so level 5 needs one and level 0 needs six. They begin just when the
// post's unit stands on the litter's cell, so the test first waits without the unit and then
// brings it in.
TEST_F(WorkTest, ACleanerLoopsSixLessItsLevelAndWaitsForThePostsUnit) {
    struct Case {
        int32_t level, loops;
    };
    for (const Case c : {Case{5, 1}, Case{0, 6}}) {
        StructureRecord& post = structure(5, 126, X - 10, Y);
        post.damage = 0;
        PeepRecord& p = colonist();
        target(p, 5);
        p.activity = 318;
        p.training[155 - 138] = c.level;
        // Positions of flies are given in pixels, eight to a tile, which puts the litter one tile
        // beside the cleaner.
        const int32_t fly = gFlyPool.createFlyAt(1, (X + 1) * 8, Y * 8, 8, 75, 0);
        ASSERT_NE(fly, 0);
        FlyRecord* litter = gFlyPool.flyInSlot(fly);
        litter->state = FLY_LIVE;
        p.attackTargetIndex = static_cast<int16_t>(fly);
        p.litterTargetSerial = litter->serial;
        p.litterTargetCell = litter->cell;

        // Without the unit on the litter the cleaner waits 40 ticks, then quits.
        ColonistTick t;
        // Forty calls are still inside the wait. The next one decides: here it finds the unit and
        // starts to clean, in the test below it finds none and the cleaner quits.
        for (int32_t i = 0; i < 40; ++i) p.runCleanerPatrol(t);
        EXPECT_EQ(p.activity, 318);
        EXPECT_EQ(p.quitWork, 0);

        PeepRecord& unit = colonist(1, X + 1, Y);
        post.unitIndex = static_cast<uint16_t>(unit.slot);
        post.unitSerial = unit.serial;
        // Standing on the same cell is what ends the wait, so it is checked before the handler is
        // asked to start.
        ASSERT_EQ(unit.cell, litter->cell);
        p.runCleanerPatrol(t);
        ASSERT_EQ(p.sprite.action, 76);
        EXPECT_EQ(p.repeatCount, c.loops);
        int32_t loops = 0;
        while (litter->state == FLY_LIVE && loops < 10) {
            p.sprite.finished = 1;
            p.runCleanerPatrol(t);
            ++loops;
        }
        EXPECT_EQ(loops, c.loops) << c.level;
        EXPECT_EQ(litter->state, 8);
        EXPECT_EQ(p.activity, 317);
        EXPECT_EQ(post.damage, 1) << "the exit from the cleaning wears the post";
        p.state = PEEP_FREE;
        // The unit goes too, so that the next pass begins its wait with nobody standing on the
        // litter.
        unit.state = PEEP_FREE;
    }
}

// The same wait carried one call further. The 41st call sets quitWork, returns the peep to 317 and
// wears the post, all at once, so the wear comes with leaving the spot even when nothing was
// cleaned.
TEST_F(WorkTest, ACleanerWithoutItsUnitQuitsAfterFortyTicks) {
    StructureRecord& post = structure(5, 126, X - 10, Y);
    PeepRecord& p = colonist();
    target(p, 5);
    p.activity = 318;
    const int32_t fly = gFlyPool.createFlyAt(1, (X + 1) * 8, Y * 8, 8, 75, 0);
    FlyRecord* litter = gFlyPool.flyInSlot(fly);
    litter->state = FLY_LIVE;
    p.attackTargetIndex = static_cast<int16_t>(fly);
    p.litterTargetSerial = litter->serial;
    p.litterTargetCell = litter->cell;
    ColonistTick t;
    for (int32_t i = 0; i < 41; ++i) p.runCleanerPatrol(t);
    EXPECT_EQ(p.quitWork, 1);
    EXPECT_EQ(p.activity, 317);
    EXPECT_EQ(post.damage, 1);
}

}  // namespace

namespace {

using support::UseTest;

class PatrolTest : public UseTest {};

// The weeder makes two loops, with repeatCount going from 2 to 1 and then to the end. The cutting
// fly appears as the second loop begins, carrying the training level of 3, and the end of that
// loop adds no other.
TEST_F(PatrolTest, AWeederCutsTheWeedWithAFlyOfItsLevelAtTheSecondLoop) {
    structure(5, 118, X - 10, Y);
    PeepRecord& p = colonist();
    target(p, 5);
    p.activity = 273;
    p.training[151 - 138] = 3;
    VegRecord& weed = gVegetationManager.records[7];
    weed.state = OBJECT_LIVE;
    weed.serial = 0x4242;
    weed.tileX = X + 1;
    weed.tileY = Y;
    // The cell is derived from the same tile, so the two ways the record gives its place agree.
    weed.cell = MapView::tileToSlot(X + 1, Y);
    p.attackTargetIndex = 7;
    p.attackTargetSerial = weed.serial;
    // Free records are passed over before the type is looked at, since they may still hold what an
    // earlier fly left.
    auto cuttingFlies = [] {
        int32_t n = 0;
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != FLY_FREE && f.typeCopy() == 67) ++n;
        return n;
    };
    ColonistTick t;
    p.runWorkHandler(t);
    EXPECT_EQ(p.sprite.action, 61);
    EXPECT_EQ(p.repeatCount, 2);
    // The weed lies one tile towards greater X on the same row, which is 2 among the eight
    // facings.
    EXPECT_EQ(p.sprite.getProperty(PROP_FACING_8), 2) << "facing the weed";
    p.sprite.finished = 1;
    p.runWorkHandler(t);
    EXPECT_EQ(p.repeatCount, 1);
    ASSERT_EQ(cuttingFlies(), 1);
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state != FLY_FREE && f.typeCopy() == 67) {
            EXPECT_EQ(f.parameter, 3) << "the weeder's level";
            EXPECT_EQ(f.tileX, X + 1);
        }
    }
    p.sprite.finished = 1;
    p.runWorkHandler(t);
    EXPECT_EQ(p.activity, 272);
    EXPECT_EQ(p.attackTargetIndex, 0);
    EXPECT_EQ(cuttingFlies(), 1);
}

// The patrol goes on just with job 17 on top of the stack and the clock inside the shift of 600.
// Case two has another job there, case three has the clock at 700, and either one is enough to end
// it.
TEST_F(PatrolTest, APatrolMovesOnWhenItsJobIsGoneOrTheShiftIsOver) {
    struct Case {
        int32_t job;
        int16_t clock;
        int32_t activity;
    };
    for (const Case c : {Case{17, 0, 272}, Case{16, 0, 1}, Case{17, 700, 1}}) {
        StructureRecord& post = structure(5, 118, X - 10, Y);
        PeepRecord& p = colonist();
        target(p, 5);
        p.activity = 272;
        p.jobStack[0] = static_cast<int16_t>(c.job);
        p.shiftLength = 600;
        p.workClock = c.clock;
        post.workerIndex = static_cast<uint16_t>(p.slot);
        post.workerSerial = p.serial;
        ColonistTick t;
        p.runWorkHandler(t);
        // The check asks whether both sides are 272 or both are not, so the 1 in the table means
        // any other activity.
        EXPECT_EQ(p.activity == 272, c.activity == 272) << c.job << " " << c.clock;
        // A patrol that ends has to give up its claim, so that the post can take another worker.
        if (c.activity != 272) {
            EXPECT_EQ(post.workerIndex, 0);
        }
        p.state = PEEP_FREE;
    }
}

}  // namespace
