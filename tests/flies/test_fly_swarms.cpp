// Burnflies, wasps and the presence count the aliens make near the base.
#include "fly_test_support.h"

#include "app/game_mode.h"
#include "flies/fly_aliens.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/mission_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// The fixture adds plant and creature definitions to the common setup, because wasps and swarm
// leaders plant vegetation and a wasp's plant comes with a peep. Most tests first call seeAll,
// since a burnfly over a cell no player sees is removed at once, then script the random draws, run
// gFlyPool.updateAll and read back the fly, the map grid or the session's tallies.
class FlySwarms : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        buildVegKindDefinitions();
        buildPeepKindDefinitions();
    }
    // The cell of tile 250, 250, where fly() puts a fly when no tile offset is given.
    static int32_t midCell() { return MapView::tileToSlot(250, 250); }
    static void setGoal(FlyRecord& f, int32_t x, int32_t y, int32_t z) {
        fly_aliens::setWordI32(f, FLY_WORD_GOAL_X, x);
        fly_aliens::setWordI32(f, FLY_WORD_GOAL_Y, y);
        fly_aliens::setWordI32(f, FLY_WORD_GOAL_Z, z);
    }
    static uint32_t tally(int32_t k) { return gGameSession.tail.tickTallyPair[k]; }
    static void clearTally() { gGameSession.tail.tickTallyPair[0] = gGameSession.tail.tickTallyPair[1] = 0; }
};

TEST_F(FlySwarms, ThePresenceCountRisesOnlyOffMarkedCellsNearPlayerOnesBase) {
    struct Case {
        uint8_t mark;
        int16_t distance;
        uint32_t raised;
    };
    world().seeAll();
    // The distance counts from 1 to 39, with 0 and 40 both outside, and a marked cell counts for
    // nothing even at a good distance.
    for (const Case c : {Case{0, 1, 1}, Case{0, 39, 1}, Case{0, 0, 0}, Case{0, 40, 0}, Case{3, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << "mark " << int(c.mark) << " distance " << c.distance);
        gFlyPool.reset();
        FlyRecord& f = rec(fly(FLY_ALIEN_BURNFLY, 0));
        f.holdCounter = 1;
        gMapGrid.areaMark[midCell()] = c.mark;
        gMapGrid.baseDistance[1][midCell()] = c.distance;
        gMapGrid.baseDistance[2][midCell()] = 5;  // another player's base counts for nothing
        // The tallies add up over passes and are rolled only by the world tick, so they are
        // cleared before each single pass.
        clearTally();
        gFlyPool.updateAll();
        EXPECT_EQ(tally(0), c.raised);
        EXPECT_EQ(tally(1), c.raised);
    }
}

TEST_F(FlySwarms, TheWorldTickRollsTheTallyPairAtItsEnd) {
    world().seeAll();
    gMapGrid.baseDistance[1][midCell()] = 3;
    for (int32_t k = 0; k < 3; ++k) rec(fly(FLY_ALIEN_BURNFLY, 0)).holdCounter = 1;
    gGameMode.state = 14;
    gGameSession.tail.tickTallyPair[0] = 7;  // what came before the pass is rolled with it
    gGameSession.tail.tickTallyPair[1] = 0;
    gGameSession.worldTick();
    // The 7 already there plus one for each of the three burnflies gives 10, and the second
    // counter, starting at 0, gives 3. Both then start again from 0 for the next tick.
    EXPECT_EQ(gGameSession.tail.previousTickTallyPair[0], 10u);
    EXPECT_EQ(gGameSession.tail.previousTickTallyPair[1], 3u);
    EXPECT_EQ(tally(0), 0u);
    EXPECT_EQ(tally(1), 0u);
}

TEST_F(FlySwarms, EveryBandDrawsItsOwnValuesTheMiddleOneADiscardedDraw) {
    struct Case {
        int32_t type;
        int16_t subState;
        int32_t east;  // the goal, so far east of the fly
        int32_t draws;
        // With a first draw of 9, the remainder by 3 is 0 and the heading becomes 91, while the
        // remainder by 5 is 4 and the heading becomes 88.
        float headingAfter;  // the first draw is 9
    };
    world().seeAll();
    // Heading 90 faces the goal: no turn, only the wander.
    for (const Case c : {Case{FLY_ALIEN_BURNFLY, 1, 20, 2, 90.0f + 1 - 9 % 3},
                         Case{FLY_ALIEN_BURNFLY, 1, 45, 2, 90.0f + 2 - 9 % 5},
                         Case{FLY_ALIEN_BURNFLY, 1, 200, 1, 90.0f + 1 - 9 % 3},
                         Case{FLY_ALIEN_WASP, 3, 100, 2, 90.0f + 2 - 9 % 5},
                         Case{FLY_ALIEN_WASP, 3, 400, 1, 90.0f + 1 - 9 % 3}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.east);
        gFlyPool.reset();
        FlyRecord& f = rec(fly(c.type, 0));
        f.holdCounter = 1;
        f.subState() = c.subState;
        f.heading = 90.0f;
        f.headingSpeed = 1.0f;
        f.typeI16(FLY_WORD_BOB_COUNTDOWN) = 30;
        setGoal(f, f.pixelX + c.east, f.pixelY, f.height);
        // The goal words and the destination name the same spot, so the distance is the same
        // whichever of the two a type steers by.
        f.destX = static_cast<int16_t>(f.pixelX + c.east);
        f.destY = f.pixelY;
        // Three draws are scripted, more than any case takes, so the step count below shows how
        // many were really used. They are all 9, so an extra draw cannot change the heading by its
        // value.
        script({9, 9, 9});
        const uint32_t before = cursor();
        gFlyPool.updateAll();
        EXPECT_EQ(stepsSince(before), c.draws);
        EXPECT_FLOAT_EQ(f.heading, c.headingAfter);
    }
}

TEST_F(FlySwarms, BobbingKeepsEachTypeWithinItsHeights) {
    struct Case {
        int32_t type;
        int32_t lowest;
        int32_t highest;
    };
    world().seeAll();
    for (const Case c : {Case{FLY_ALIEN_BURNFLY, 12, 28}, Case{FLY_ALIEN_WASP, 16, 108}}) {
        SCOPED_TRACE(c.type);
        gFlyPool.reset();
        FlyRecord& f = rec(fly(c.type, 0));
        f.holdCounter = 1;
        f.subState() = c.type == FLY_ALIEN_WASP ? 3 : 1;
        f.destX = static_cast<int16_t>(f.pixelX + 3000);  // never reached
        setGoal(f, f.pixelX + 40, f.pixelY, 20);
        // The same fly first climbs to its top and then sinks from there to its bottom.
        for (float step : {1.0f, -1.0f}) {
            f.setTypeF32(FLY_WORD_BOB_STEP, step);
            // A countdown far longer than the loop keeps the chosen step in force for all 95
            // ticks.
            f.typeI16(FLY_WORD_BOB_COUNTDOWN) = 10000;
            int32_t lowest = f.height;
            int32_t highest = f.height;
            // The wasp's range is the wider one, 92 from 16 to 108, so at a step of 1 a tick 95
            // ticks are enough to cross all of it.
            for (int32_t t = 0; t < 95; ++t) {
                gFlyPool.updateAll();
                lowest = std::min<int32_t>(lowest, f.height);
                highest = std::max<int32_t>(highest, f.height);
                if (c.type == FLY_ALIEN_WASP && t > 0 && t < 50) {
                    EXPECT_EQ(f.sprite.action, step > 0 ? 2 : 1) << "its action follows the bob";
                }
            }
            // The pass must really touch the limit it moves toward. The two checks after it only
            // show that neither limit is crossed.
            EXPECT_EQ(step > 0 ? highest : lowest, step > 0 ? c.highest : c.lowest);
            EXPECT_GE(lowest, c.lowest);
            EXPECT_LE(highest, c.highest);
        }
        EXPECT_EQ(f.state, FLY_LIVE);
    }
}

TEST_F(FlySwarms, ABurnflyWithoutItsLeaderKeepsItsGoalForTwoHundredTicks) {
    world().seeAll();
    const int32_t leader = fly(FLY_ALIEN_SWARM_LEADER, 0, 5);
    FlyRecord& b = rec(fly(FLY_ALIEN_BURNFLY, 0));
    b.holdCounter = 1;
    b.typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(leader);
    // The leader is known by slot and serial together, since a freed slot can be given to another
    // fly.
    b.setTypeU32(FLY_WORD_PARENT_SERIAL, rec(leader).serial);
    gFlyPool.updateAll();
    EXPECT_EQ(fly_aliens::wordI32(b, FLY_WORD_GOAL_X), rec(leader).pixelX);
    // Read before the leader is freed, so the later check does not depend on what a freed record
    // holds.
    const int32_t goalX = rec(leader).pixelX;
    gFlyPool.freeFly(leader);
    // Ticks 1 to 199 leave it live with its last goal, and the pass after the loop is the 200th.
    for (int32_t t = 1; t < 200; ++t) {
        gFlyPool.updateAll();
        ASSERT_EQ(b.state, FLY_LIVE) << "tick " << t;
    }
    EXPECT_EQ(fly_aliens::wordI32(b, FLY_WORD_GOAL_X), goalX);
    gFlyPool.updateAll();
    EXPECT_EQ(b.state, FLY_REMOVED) << "gone on its 200th tick alone";

    // Over a cell nobody sees it is gone at once.
    gFlyPool.reset();
    FlyRecord& seen = rec(fly(FLY_ALIEN_BURNFLY, 0));
    seen.holdCounter = 1;
    // Forty tiles away, so clearing the fog of the middle cell for one player does not uncover
    // this one.
    FlyRecord& unseen = rec(fly(FLY_ALIEN_BURNFLY, 0, 40));
    unseen.holdCounter = 1;
    gMapGrid.fillFog(FOG_UNSEEN);
    gMapGrid.fogOf(3)[midCell()] = 0;  // only player 3 sees it: that is enough
    gFlyPool.updateAll();
    EXPECT_EQ(seen.state, FLY_LIVE);
    EXPECT_EQ(unseen.state, FLY_REMOVED);
}

TEST_F(FlySwarms, AWaspPlantsAtAFreeSpotByTheDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t drawn;
        uint32_t flags;
        bool plants;
        int16_t subAfter;
    };
    world().seeAll();
    // The column moves on by 4 tiles per case, because a plant left by an earlier case would make
    // its spot no longer free.
    int32_t x = 230;
    // Difficulty 0 plants on a draw below 25, difficulty 1 below 75, and difficulty 2 even on 99.
    // The flagged tile is refused whatever the draw, and leaves the wasp in sub-state 2 instead of
    // 1.
    for (const Case c : {Case{2, 99, 0, true, 1}, Case{0, 24, 0, true, 1}, Case{0, 25, 0, false, 1},
                         Case{1, 74, 0, true, 1}, Case{1, 75, 0, false, 1}, Case{2, 0, 0x400, false, 2}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " drawn " << c.drawn);
        gFlyPool.reset();
        gMissionManager.difficulty = c.difficulty;
        x += 4;  // a fresh spot each time
        const int32_t cell = MapView::tileToSlot(x, 250);
        gMapGrid.tileFlags[cell] = c.flags;
        FlyRecord& w = rec(gFlyPool.createFlyAt(0, x * 8 + 4, MID, 40, FLY_ALIEN_WASP, 0));
        w.holdCounter = 1;
        w.subState() = 3;
        // Its destination is where it already is, so it counts as arrived in the first pass.
        w.destX = w.pixelX;
        w.destY = w.pixelY;
        script({c.drawn});
        gFlyPool.updateAll();
        EXPECT_EQ(w.subState(), c.subAfter);
        EXPECT_EQ(gMapGrid.vegIndex[cell] != 0, c.plants);
        const PeepRecord* followed = gPeepManager.peepInSlot(w.typeI16(FLY_WORD_PARENT_SLOT));
        EXPECT_EQ(followed != nullptr, c.plants) << "the creature made becomes its peep";
        if (followed != nullptr) {
            EXPECT_EQ(followed->serial, w.typeU32(FLY_WORD_PARENT_SERIAL));
        }
        EXPECT_EQ(gGameSession.liveWaspCount, 1);
        gMapGrid.tileFlags[cell] = 0;
    }
}

TEST_F(FlySwarms, AWaspWithoutAPeepLivesTwoHundredTicksAndDiesByItsAnimation) {
    world().seeAll();
    FlyRecord& w = rec(fly(FLY_ALIEN_WASP, 0));
    w.holdCounter = 1;
    for (int32_t t = 1; t < 200; ++t) {
        gFlyPool.updateAll();
        ASSERT_EQ(w.state, FLY_LIVE) << "tick " << t;
    }
    gFlyPool.updateAll();
    EXPECT_EQ(w.state, FLY_REMOVED);

    gFlyPool.reset();
    FlyRecord& d = rec(fly(FLY_ALIEN_WASP, 0));
    d.holdCounter = 1;
    d.dying() = 1;
    int32_t ticks = 0;
    while (d.state == FLY_LIVE || d.state == FLY_NEW) {
        gFlyPool.updateAll();
        EXPECT_EQ(d.sprite.action, 3);
        // The count rises inside the check, so a death animation that never ends stops the test at
        // 100 ticks.
        ASSERT_LT(++ticks, 100);
    }
    EXPECT_GT(ticks, 2) << "kept while its death plays";
}

TEST_F(FlySwarms, TheLeaderSeedsWhereItArrivesAndMovesOnToUnexploredCountry) {
    struct Case {
        int32_t drawn;
        bool seeds;
    };
    // The draws are 40, 44 and 123. Divided by 4 and rounded down they give 10, 11 and 30, and 30
    // modulo 20 is 10 again, so the first and last seed alike.
    for (const Case c : {Case{10 * 4, true}, Case{11 * 4, false}, Case{(20 + 10) * 4 + 3, true}}) {
        SCOPED_TRACE(c.drawn);
        gFlyPool.reset();
        world().seeAll();
        // One unseen tile to the east.
        const int32_t far = MapView::tileToSlot(262, 250);
        // Hidden from all four players, as a tile seen by just one of them would not be
        // unexplored.
        for (uint8_t* fog : {gMapGrid.fogOf(1), gMapGrid.fogOf(2), gMapGrid.fogOf(3), gMapGrid.fogOf(4)}) fog[far] = 255;
        FlyRecord& l = rec(fly(FLY_ALIEN_SWARM_LEADER, 0));
        const int32_t cell = l.cell;
        // Emptied first, so a plant found after the pass can only come from this leader.
        gMapGrid.vegIndex[cell] = 0;
        l.subState() = 1;
        l.arrived = 1;
        script({c.drawn});
        gFlyPool.updateAll();
        EXPECT_EQ(gMapGrid.vegIndex[cell] != 0, c.seeds);
        EXPECT_EQ(l.subState(), 3);
        // The destination is the tile's corner pixel, 262 times 8, and not its centre.
        EXPECT_EQ(l.destX, 262 * 8);
        EXPECT_EQ(l.destY, 250 * 8);
        EXPECT_EQ(l.arrived, 0) << "on its way again";
        // The plant is taken away again so that the next case starts on a bare cell.
        if (gMapGrid.vegIndex[cell] != 0) gVegetationManager.removeAtTile(cell);
    }
    // Nothing left to explore: it goes.
    gFlyPool.reset();
    // This also uncovers the tile hidden in the last case, so no unseen tile is left. The leader
    // then needs two passes: one to give up and one to be removed.
    world().seeAll();
    FlyRecord& l = rec(fly(FLY_ALIEN_SWARM_LEADER, 0, 20));
    l.subState() = 1;
    l.arrived = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(l.subState(), 4);
    gFlyPool.updateAll();
    EXPECT_EQ(l.state, FLY_REMOVED);
}

}  // namespace
