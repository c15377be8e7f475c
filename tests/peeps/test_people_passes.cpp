// The peep and robot passes, the kind dispatch's shared creature steps,
// attack targets, the destination queries, the body controller and the
// lava-beetle spawn points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "gfx/animation_def.h"
#include "people_fixture.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/vegetation_manager.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

constexpr int32_t X = 250;
constexpr int32_t Y = 250;
constexpr int32_t CREATURE = 47;
constexpr int32_t COLONIST = 1;

class PassesTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 45, Y - 45, 91);
    }
    int32_t creature(int32_t x = X, int32_t y = Y, int32_t owner = 0) {
        const int32_t s = SmallWorld::placePeep(CREATURE, x, y, owner);
        // Slot 0 is no peep and means that nothing was placed. The check is not fatal, because the
        // function returns a value.
        EXPECT_NE(s, 0);
        return s;
    }
    static void tick() {
        // The peep pass comes before the robot pass, as it clears the presence marks that the
        // robots then add to.
        gPeepManager.updatePeeps();
        gPeepManager.updateColonistNeedsAndRelations();
        gPeepManager.updateRobots();
        gPeepManager.runLavaBeetleSpawnPoints();
    }
    static int32_t cellOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    // A robot with a live home (a structure of the type at the home tile).
    int32_t homedRobot(int32_t kind, int32_t x, int32_t y, int32_t owner = 1, int32_t homeSlot = 20,
                       int32_t homeType = 2, int32_t homeX = X - 40, int32_t homeY = Y - 40) {
        // The home is put up only when its slot is free, so several robots can share one, and
        // linkedHome can build slot 20 beforehand. The home arguments count only for the robot
        // that finds the slot empty.
        if (gStructureManager.structureAt(homeSlot)->state == 0) world().putStructure(homeSlot, homeType, owner, homeX, homeY);
        const int32_t r = SmallWorld::placeRobot(kind, x, y, owner);
        EXPECT_NE(r, 0);
        robot(r).assignedStructure = static_cast<int16_t>(homeSlot);
        // Slot and serial go together: the serial shows that the slot still holds the same
        // structure. A robot without a home is marked for deletion on its first step.
        robot(r).assignedStructureSerial = SmallWorld::structure(homeSlot).serial;
        return r;
    }
};

TEST_F(PassesTest, NewPeepsRunAtOnceAndAFadingBodyIsDeletedOnThe33rdPass) {
    const int32_t fresh = creature();
    const int32_t body = creature(X + 2, Y);
    ASSERT_EQ(peep(fresh).state, PEEP_NEW);
    peep(body).state = PEEP_FADING_OUT;
    peep(body).fadeLevel = 0;
    // Pass 1. The new peep turns live and runs one update in the same pass, while the body starts
    // to fade from 0.
    gPeepManager.updatePeeps();
    EXPECT_EQ(peep(fresh).state, PEEP_LIVE);
    EXPECT_EQ(peep(fresh).updatesThisTick, 1);
    // Passes 2 to 31 bring the level from 1 to 31. Pass 32 marks the body for deletion, and pass
    // 33 frees the slot.
    for (int32_t pass = 2; pass <= 31; ++pass) gPeepManager.updatePeeps();
    EXPECT_EQ(peep(body).fadeLevel, 31);
    EXPECT_EQ(peep(body).state, PEEP_FADING_OUT);
    gPeepManager.updatePeeps();
    EXPECT_EQ(peep(body).state, PEEP_TO_DELETE);
    gPeepManager.updatePeeps();
    EXPECT_EQ(peep(body).state, PEEP_FREE);
    gPeepManager.updatePeeps();
    EXPECT_EQ(gPeepManager.livePeepCount, 1u);
}

TEST_F(PassesTest, AWalkerWithDelayOneMovesAPixelEverySecondTick) {
    PeepRecord& p = peep(creature());
    // A delay of 1 means one tick of rest after each pixel. The other step fields are zeroed so
    // that nothing left from placing shifts the rhythm.
    p.moveDelay = 1;
    p.stepPixels = 0;
    p.stepDelayExtra = 0;
    p.walkStraight(1, DIRECTION_RIGHT);
    const int32_t startTile = p.tileX;
    int32_t moves = 0;
    bool movedLastTick = false;
    // Eight pixels at every second tick need about 16 ticks; 24 leaves room and still ends the
    // loop if the walk doesn't.
    for (int32_t t = 0; t < 24 && p.walking != 0; ++t) {
        const uint32_t lastMove = p.lastMoveCounter;
        gPeepManager.updatePeeps();
        // Never two moves in a row: one pixel every second tick at most.
        const bool moved = lastMove != p.lastMoveCounter;
        EXPECT_FALSE(moved && movedLastTick) << "tick " << t;
        movedLastTick = moved;
        moves += moved ? 1 : 0;
    }
    // A tile is eight one-pixel moves.
    EXPECT_EQ(moves, 8);
    EXPECT_EQ(p.tileX, startTile + 1);
}

TEST_F(PassesTest, OneAndAHalfTimesTheSpeedRunsThreeStepsInTwoTicks) {
    PeepRecord& p = peep(creature());
    // At 150 percent two passes share three updates, one and two. The sum is tested, so it doesn't
    // matter which pass gets the extra one.
    p.speedPercent = 150;
    gPeepManager.updatePeeps();
    const int32_t first = p.updatesThisTick;
    gPeepManager.updatePeeps();
    EXPECT_EQ(first + p.updatesThisTick, 3);
}

TEST_F(PassesTest, ATurningSpriteNeitherMovesNorCounts) {
    PeepRecord& p = peep(creature());
    p.walkStraight(2, DIRECTION_RIGHT);
    // Already in the walk its behaviour shows, so that no action starts.
    p.sprite.setProperty(PROP_ACTION, 1);
    p.sprite.targetFacing = static_cast<int16_t>(p.sprite.facing + 2);
    p.sprite.turnCount = 1000;  // the turn does not end within the test
    const uint32_t counter = p.moveCounter;
    const int32_t x = p.pixelX;
    for (int32_t t = 0; t < 4; ++t) {
        // The target is pushed on again each tick, so the sprite can't catch up with it.
        p.sprite.targetFacing = static_cast<int16_t>(p.sprite.facing + 2);
        gPeepManager.updatePeeps();
    }
    // Guards the two checks below: had the turn ended, standing still would prove nothing about
    // turning.
    ASSERT_NE(p.sprite.facing, p.sprite.targetFacing);
    EXPECT_EQ(p.moveCounter, counter);
    EXPECT_EQ(p.pixelX, x);
}

TEST_F(PassesTest, PresenceMarksPeepsAtCellAndStepCellAndRobotsAtTheirCell) {
    PeepRecord& walker = peep(creature(X, Y, 2));
    walker.walkStraight(1, DIRECTION_RIGHT);
    const int32_t r = SmallWorld::placeRobot(41, X + 10, Y, 3);
    ASSERT_NE(r, 0);
    // Four passes bring the walker between two tiles, where cell and step cell differ.
    for (int32_t t = 0; t < 4; ++t) gPeepManager.updatePeeps();
    ASSERT_EQ(walker.walking, 1);
    // The robot pass must follow the peep pass, which wipes the map first; the other way round the
    // robot's mark would be lost.
    gPeepManager.updateRobots();
    // One bit per owner, 1 << (owner - 1): player 2 gives 2, and player 3's robot gives 4.
    EXPECT_EQ(gMapGrid.presenceBits[walker.cell] & 2, 2);
    EXPECT_EQ(gMapGrid.presenceBits[walker.stepCell] & 2, 2);
    EXPECT_NE(walker.cell, walker.stepCell);
    EXPECT_EQ(gMapGrid.trailMap[walker.cell], 6);
    EXPECT_EQ(gMapGrid.presenceBits[robot(r).cell], 4);
    // Everything else is cleared by the next pass.
    walker.clearPath();
    // All bits are set on a cell where nobody stands, 30 tiles away; the next peep pass must bring
    // it to 0.
    gMapGrid.presenceBits[cellOf(X - 30, Y)] = 0xFF;
    gPeepManager.updatePeeps();
    EXPECT_EQ(gMapGrid.presenceBits[cellOf(X - 30, Y)], 0);
}

TEST_F(PassesTest, ABodyParkedOffTheMapWritesNoCell) {
    PeepRecord& p = peep(creature(X, Y, 1));
    // Unlinked while its cell is still the old one; after the move that cell's chain would hold a
    // record that stands elsewhere.
    p.unlinkFromCell();
    p.setPosition(0, 0, 8);  // tile (0, 0), off the diamond
    p.stepCell = p.cell;
    gPeepManager.updatePeeps();
    gPeepManager.updateRobots();
    uint32_t any = 0;
    // Every value is ORed together, so one stray mark in either map leaves a bit set.
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) any |= gMapGrid.presenceBits[s] | gMapGrid.trailMap[s];
    EXPECT_EQ(any, 0u);
    EXPECT_EQ(gPeepManager.livePeepCount, 1u);
}

TEST_F(PassesTest, BreathingColonistsAndColonistsAtBaseAreCountedByTheirPlaces) {
    const int32_t a = SmallWorld::placePeep(COLONIST, X, Y, 2);
    const int32_t b = SmallWorld::placePeep(COLONIST + 1, X + 8, Y, 2);
    const int32_t c = SmallWorld::placePeep(COLONIST + 2, X + 16, Y, 4);
    ASSERT_NE(a * b * c, 0);
    gMapGrid.baseDistance[1][peep(a).cell] = 5;  // near player 1's base
    gMapGrid.baseDistance[1][peep(b).cell] = 6;  // just too far
    // The third stands in player 3's bridge.
    world().putStructure(1, 35, 3, X + 16, Y);
    gPeepManager.updatePeeps();
    // Air is counted by the colonist's own player: a and b for 2, c for 4. Presence at a base goes
    // otherwise: a counts for 2 at distance 5, b at 6 doesn't, and c counts for 3, who owns the
    // bridge, and not for 4.
    EXPECT_EQ(gGameSession.players[2].airConsumers, 2) << "into the record the air balance reads";
    EXPECT_EQ(gGameSession.players[4].airConsumers, 1);
    EXPECT_EQ(gGameSession.colonistsAtBase[2], 1);
    EXPECT_EQ(gGameSession.colonistsAtBase[3], 1);
    EXPECT_EQ(gGameSession.colonistsAtBase[4], 0);
}

TEST_F(PassesTest, ColonistsRaiseTheFloorUnderThemAndTheOneTheyStepOnto) {
    const int32_t a = SmallWorld::placePeep(COLONIST, X, Y, 1);
    ASSERT_NE(a, 0);
    PeepRecord& p = peep(a);
    p.walkStraight(1, DIRECTION_RIGHT);
    for (int32_t t = 0; t < 4; ++t) gPeepManager.updatePeeps();
    ASSERT_NE(p.cell, p.stepCell);
    p.moveDelay = 1000;  // it stays mid-step through the counted pass
    // The two floors stand far off. Only the index written into the cells below ties them to the
    // colonist, one floor to each cell, which keeps the two counters apart.
    world().putStructure(5, 2, 1, X - 20, Y - 20);
    world().putStructure(6, 2, 1, X - 30, Y - 30);
    gMapGrid.networkStructureIndex[p.cell] = 5;
    gMapGrid.networkStructureIndex[p.stepCell] = 6;
    gPeepManager.updatePeeps();
    EXPECT_EQ(SmallWorld::structure(5).tickAccumulator, 1);
    EXPECT_EQ(SmallWorld::structure(6).tickAccumulator, 1);
    // On one floor it is raised once.
    p.clearPath();
    gMapGrid.networkStructureIndex[p.stepCell] = 5;
    gMapGrid.networkStructureIndex[p.cell] = 5;
    SmallWorld::structure(5).tickAccumulator = 0;
    gPeepManager.updatePeeps();
    EXPECT_EQ(SmallWorld::structure(5).tickAccumulator, 1);
}

TEST_F(PassesTest, ARobotKeepsItsOwnPaceOnlyWhileCollectingAndWalking) {
    const int32_t r = homedRobot(41, X, Y);
    RobotRecord& b = robot(r);
    b.speedPercent = 200;
    gPeepManager.updateRobots();
    EXPECT_EQ(b.updatesThisTick, 1);
    b.collectRequest = 1;
    b.walking = 1;
    // No turn is left to do; a turning robot has walking set to 2, which would not be plain
    // walking.
    b.sprite.targetFacing = b.sprite.facing;
    gPeepManager.updateRobots();
    EXPECT_EQ(b.updatesThisTick, 2);
}

TEST_F(PassesTest, ATurningRobotIsMarkedWalking2OnEveryStep) {
    // A mining robot standing at home: nothing in its step stops the turn.
    const int32_t r = homedRobot(49, X, Y);
    RobotRecord& b = robot(r);
    b.activity = 1;
    for (int32_t t = 0; t < 3; ++t) {
        // Cleared on every round, so a 2 afterwards was written in this very tick.
        b.walking = 0;
        b.sprite.targetFacing = static_cast<int16_t>(b.sprite.facing + 4);
        b.sprite.turnCount = 1000;
        gPeepManager.updateRobots();
        ASSERT_NE(b.sprite.facing, b.sprite.targetFacing);
        EXPECT_EQ(b.walking, 2);
    }
}

// ---- Creature conventions -----------------------------------------------------------

TEST_F(PassesTest, AnAreaMarkedCellIsNotCountedNearTheBase) {
    PeepRecord& p = peep(creature());
    // Distance 20 counts and 40 does not. The mark is taken off again before the last call, so
    // that the distance alone is what stops it.
    gMapGrid.baseDistance[1][p.cell] = 20;
    p.countThreatNearBase();
    EXPECT_EQ(gGameSession.tail.tickTallyPair[0], 1u) << "the pair the aliens raise too";
    EXPECT_EQ(gGameSession.tail.tickTallyPair[1], 1u);
    gMapGrid.areaMark[p.cell] = 1;
    p.countThreatNearBase();
    gMapGrid.areaMark[p.cell] = 0;
    gMapGrid.baseDistance[1][p.cell] = 40;
    p.countThreatNearBase();
    EXPECT_EQ(gGameSession.tail.tickTallyPair[0], 1u);
}

TEST_F(PassesTest, ACreatureOnPlayer2sCorridorRaisesPlayer2sIntrusions) {
    PeepRecord& p = peep(creature());
    world().putStructure(3, 93, 2, X, Y);
    p.countIntrusion();
    EXPECT_EQ(gGameSession.creaturesInBaseCount[2], 1u);
    EXPECT_EQ(gGameSession.creaturesInBaseCount[1], 0u);
    // A floor cell with no standing structure counts for player 0.
    PeepRecord& q = peep(creature(X + 20, Y));
    // The floor index names structure 3 of player 2, but without a structure on the cell its owner
    // isn't used, and the count goes to entry 0.
    gMapGrid.networkStructureIndex[q.cell] = 3;
    gMapGrid.structureIndex[q.cell] = 0;
    q.countIntrusion();
    EXPECT_EQ(gGameSession.creaturesInBaseCount[0], 1u);
    // The pass keeps the last tick's count and starts again (the creatures
    // gone, so that their behaviours count nothing anew).
    gPeepManager.deletePeep(p.slot);
    gPeepManager.deletePeep(q.slot);
    // The pass moves the count to the previous tick's place before it zeroes it; the alarm check
    // reads the previous one.
    gPeepManager.updatePeeps();
    EXPECT_EQ(gGameSession.creaturesInBaseCountPrevious[2], 1u);
    EXPECT_EQ(gGameSession.creaturesInBaseCount[2], 0u);
}

TEST_F(PassesTest, TheFirstTickAndTheBaseBand) {
    PeepRecord& p = peep(creature());
    p.activity = 16;
    EXPECT_TRUE(p.takeFirstTick());
    EXPECT_EQ(p.activity, 1);
    // Activity 16 is put back by hand, yet the second call refuses: the record remembers that its
    // first tick is spent, apart from the activity.
    p.activity = 16;
    EXPECT_FALSE(p.takeFirstTick());
    EXPECT_EQ(p.activity, 16);
    gMapGrid.baseDistance[1][p.cell] = 12;
    // Distance 12 lies in 1 to 40 but below 13 to 40. In mode 12 even the band that fitted before
    // gives no.
    EXPECT_TRUE(p.isInBaseBand(1, 40));
    EXPECT_FALSE(p.isInBaseBand(13, 40));
    gGameMode.state = 12;
    EXPECT_FALSE(p.isInBaseBand(1, 40));
}

// ---- Targets -----------------------------------------------------------------------

TEST_F(PassesTest, TheRangeTestKeepsFiveTilesAndDropsSix) {
    struct Case {
        int32_t dx;
        int32_t dy;
        int16_t kind;
        int16_t expected;
    } cases[] = {
        {5, 0, 5, 5}, {6, 0, 5, 0}, {3, -5, 5, 5}, {-6, 2, 5, 0}, {0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        PeepRecord& p = peep(creature());
        p.attackTargetKind = c.kind;
        // Targets are kept in pixels, 8 to a tile: 5 tiles to the right is (250 + 5) x 8 = 2040.
        p.attackTargetX = static_cast<int16_t>((X + c.dx) * 8);
        p.attackTargetY = static_cast<int16_t>((Y + c.dy) * 8);
        // The limit 6 is exclusive, so 5 tiles away stays and 6 is dropped; kind 0 means no
        // target. The cases with -5 and -6 show that offsets to the other side are judged alike.
        gPeepManager.refreshPeepTarget(p.slot, 0, 6, 0);
        EXPECT_EQ(p.attackTargetKind, c.expected) << c.dx << "," << c.dy;
        gPeepManager.deletePeep(p.slot);
    }
}

TEST_F(PassesTest, PeepTargetsAreAimedAtTheirTileAndStaleOnesDropped) {
    PeepRecord& hunter = peep(creature(X, Y, 1));
    PeepRecord& prey = peep(creature(X + 3, Y, 2));
    // The pixel position is set 7 and 5 pixels into tile (12, 25). The aim must be the tile's
    // corner, 12 x 8 = 96 and 25 x 8 = 200, and not 103 and 205.
    prey.setPosition(96, 200, 8);
    prey.pixelX = 103;
    prey.pixelY = 205;
    prey.tileX = 12;
    prey.tileY = 25;
    hunter.attackTargetKind = 2;
    hunter.attackTargetIndex = prey.slot;
    hunter.attackTargetSerial = prey.serial;
    gPeepManager.refreshPeepTarget(hunter.slot, 0, 1000, 0);
    EXPECT_EQ(hunter.attackTargetX, 96);
    EXPECT_EQ(hunter.attackTargetY, 200);
    EXPECT_EQ(hunter.attackTargetZ, prey.height + prey.kindDef()->value59 / 2);
    // Same slot, other serial: the record there no longer passes for the one that was aimed at.
    hunter.attackTargetSerial = prey.serial + 1;
    gPeepManager.refreshPeepTarget(hunter.slot, 0, 1000, 0);
    EXPECT_EQ(hunter.attackTargetKind, 0);
}

TEST_F(PassesTest, AStructureFortyTilesAwayIsKept) {
    PeepRecord& hunter = peep(creature(X, Y, 1));
    world().putStructure(7, 35, 2, X + 40, Y);
    hunter.attackTargetKind = 4;
    hunter.attackTargetIndex = 7;
    hunter.attackTargetSerial = SmallWorld::structure(7).serial;
    // The same limit of 6 that drops a target in the range test, yet a structure 40 tiles off
    // stays.
    gPeepManager.refreshPeepTarget(hunter.slot, 0, 6, 0);
    EXPECT_EQ(hunter.attackTargetKind, 4);
    EXPECT_EQ(hunter.attackTargetX, SmallWorld::structure(7).centreX * 8);
}

TEST_F(PassesTest, AKillCountsOnlyAgainstAHostileOwner) {
    for (int32_t victimOwner : {1, 2}) {
        PeepRecord& hunter = peep(creature(X, Y, 1));
        PeepRecord& prey = peep(creature(X + 1, Y, victimOwner));
        const uint16_t before = gGameSession.players[1].kills;
        hunter.attackTargetKind = 2;
        hunter.attackTargetIndex = prey.slot;
        hunter.attackTargetSerial = prey.serial;
        // Ten points more than the prey has; hit points stop at 0 and don't go negative.
        hunter.hitTarget(prey.hitPoints + 10);
        EXPECT_EQ(prey.hitPoints, 0);
        EXPECT_EQ(gGameSession.players[1].kills - before, victimOwner == 1 ? 0 : 1) << victimOwner;
        // A dead target takes no more hits.
        hunter.hitTarget(5);
        EXPECT_EQ(gGameSession.players[1].kills - before, victimOwner == 1 ? 0 : 1);
        gPeepManager.deletePeep(hunter.slot);
        gPeepManager.deletePeep(prey.slot);
    }
}

TEST_F(PassesTest, TheAlarmCheckRestsOnlyWhileIntrudersWereCounted) {
    PeepRecord& p = peep(SmallWorld::placePeep(COLONIST, X, Y, 1));
    // The rest counts down only once the last tick saw intruders: first it stays 5, then goes to
    // 4. At 0 it starts again from 20, except in activity 351, which leaves it at 0.
    p.guardRest = 5;
    EXPECT_EQ(p.runAlarmCheck(), 0);
    EXPECT_EQ(p.guardRest, 5);
    gGameSession.creaturesInBaseCountPrevious[1] = 2;
    EXPECT_EQ(p.runAlarmCheck(), 0);
    EXPECT_EQ(p.guardRest, 4);
    p.guardRest = 0;
    p.activity = 351;
    EXPECT_EQ(p.runAlarmCheck(), 0);
    EXPECT_EQ(p.guardRest, 0);
    p.activity = 1;
    EXPECT_EQ(p.runAlarmCheck(), 0);
    EXPECT_EQ(p.guardRest, 20);
}

TEST_F(PassesTest, DestinationsAreTheTilesWalkersHeadFor) {
    EXPECT_FALSE(gPeepManager.isCellADestination(cellOf(X + 3, Y)));
    PeepRecord& p = peep(creature());
    p.walkStraight(3, DIRECTION_RIGHT);
    gPeepManager.updatePeeps();
    EXPECT_TRUE(gPeepManager.isPeepHeadingToCell(cellOf(p.targetX, p.targetY)));
    EXPECT_TRUE(gPeepManager.isCellADestination(cellOf(p.targetX, p.targetY)));
    EXPECT_FALSE(gPeepManager.isRobotHeadingToCell(cellOf(p.targetX, p.targetY)));
    EXPECT_FALSE(gPeepManager.isCellADestination(cellOf(X - 3, Y)));
    EXPECT_FALSE(gPeepManager.isCellADestination(-5));
}

TEST_F(PassesTest, RobotsOnADepositAreCountedByTheirKindsWord) {
    const int32_t a = SmallWorld::placeRobot(46, X, Y, 1);
    const int32_t b = SmallWorld::placeRobot(49, X + 4, Y, 1);
    const int32_t c = SmallWorld::placeRobot(41, X + 8, Y, 1);
    // Which word counts depends on the kind: targetIndex for 46, depositIndex for 49. Later the
    // miner has 9 in targetIndex only, and the count falls from 2 to 1.
    robot(a).targetIndex = 9;
    robot(b).depositIndex = 9;
    robot(c).targetIndex = 9;  // a nutrient robot's target is a plant
    EXPECT_EQ(gPeepManager.countRobotsOnDeposit(9), 2);
    robot(b).depositIndex = 0;
    robot(b).targetIndex = 9;
    EXPECT_EQ(gPeepManager.countRobotsOnDeposit(9), 1);
}

// ---- Body controller --------------------------------------------------------------------

TEST(RobotTilt, TheStrictlySmallestSpreadWinsAndATieOnlyHolds) {
    // Six heights go in. In the first two cases they mirror between the halves, 0 with 5 and 2
    // with 3; in the next two the halves themselves differ. Level ground or a single odd height
    // makes two tilts equally good, and a tie gives 0.
    struct Case {
        int32_t h[6];
        int32_t tilt;
    } cases[] = {
        {{10, 20, 30, 30, 20, 10}, 2},  // A evens it out
        {{30, 20, 10, 10, 20, 30}, 1},  // B
        {{20, 20, 20, 40, 40, 40}, 3},  // D
        {{40, 40, 40, 20, 20, 20}, 4},  // C
        {{20, 20, 20, 20, 20, 20}, 0},  // C and D tie
        {{10, 10, 10, 10, 10, 22}, 0},  // B and D tie
    };
    for (const Case& c : cases) EXPECT_EQ(chooseRobotTilt(c.h), c.tilt);
}

TEST_F(PassesTest, AStandUpRunsThroughThePostureHeightsIn30Steps) {
    const int32_t r = SmallWorld::placeRobot(41, X, Y, 1);
    RobotRecord& b = robot(r);
    ASSERT_EQ(b.bodyMode, 1);
    constexpr int32_t HEIGHTS[10] = {34, 32, 28, 22, 19, 16, 13, 8, 33, 30};
    for (int32_t step = 1; step <= 30; ++step) {
        b.runCommand(2);
        // Whole-number division drops towards 0, so the index goes from 6 to 1 in jumps: step 5
        // still gives 6 (height 13), step 6 gives 5 (16), step 30 gives 1 (32).
        EXPECT_EQ(b.bodyHeightTarget, HEIGHTS[6 + (1 - 6) * step / 30]) << step;
        EXPECT_EQ(b.bodyMode, step < 30 ? 1 : 50) << step;
    }
    EXPECT_EQ(b.runCommand(101), 0);
    EXPECT_EQ(b.runCommand(102), 0);
}

TEST_F(PassesTest, SettlingAnswersAtOnceForSixLegsAndWaitsForFour) {
    const int32_t six = SmallWorld::placeRobot(41, X, Y, 1);
    const int32_t four = SmallWorld::placeRobot(49, X + 6, Y, 1);
    ASSERT_NE(six * four, 0);
    EXPECT_EQ(robot(six).runCommand(10), 1);
    ASSERT_EQ(robot(four).commandedPartCount, 4);
    const int32_t answer = robot(four).runCommand(10);
    bool allHeld = true;
    // Either answer is accepted from the four-legged robot, but it has to agree with its legs: 1
    // only when all four are held, and mode 11 only together with that 1.
    for (int32_t k = 0; k < 4; ++k) allHeld = allHeld && robot(four).parts[k].mode == PART_MODE_HELD;
    EXPECT_EQ(answer, allHeld ? 1 : 0);
    EXPECT_EQ(robot(four).bodyMode == 11, answer == 1);
}

TEST_F(PassesTest, StartingToWalkGivesTheStepSounds) {
    const int32_t r = SmallWorld::placeRobot(41, X, Y, 1);
    RobotRecord& b = robot(r);
    b.runCommand(5);
    EXPECT_EQ(b.bodyMode, 5);
    EXPECT_EQ(b.gaitPart, 0);
    EXPECT_EQ(b.stepSoundBudget, 4);
}

// ---- Spawn points -----------------------------------------------------------------------

TEST_F(PassesTest, ABeetleRisesOnTheNextTickAndThenEvery2000) {
    const int32_t cell = cellOf(X, Y);
    gMapGrid.tileFlags[cell] |= 0x40000000u;
    // Rate 2 stands for a restart at 2000. The countdown starts at 0, so the first call already
    // brings a beetle.
    gGameSession.tail.gameOptionWords[GAME_OPTION_LAVA_BEETLE_RATE] = 2;
    gPeepManager.spawnPoints[0] = {cell, 0};
    gPeepManager.spawnPointCount = 1;
    gPeepManager.runLavaBeetleSpawnPoints();
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 63), 1);
    EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, 2000);
    const int32_t beetle = 1;  // the first free slot
    EXPECT_EQ(peep(beetle).homeTileX, X);
    EXPECT_EQ(peep(beetle).hidden, 1);
    EXPECT_EQ(peep(beetle).fadeLevel, 32);
    // After 1999 calls the countdown is at 1 and nothing more has risen; the next call brings the
    // second beetle.
    for (int32_t t = 0; t < 1999; ++t) gPeepManager.runLavaBeetleSpawnPoints();
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 63), 1);
    gPeepManager.runLavaBeetleSpawnPoints();
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 63), 2);
}

TEST_F(PassesTest, ASpawnCellWithoutLavaOrZoneMakesNothingAndAnOddRateIsTheSlowest) {
    // Each case lacks the lava bit or the zone, so no beetle comes, yet the countdown still
    // restarts. Rate 1 gives 4000, while 0, 5 and -1 all give 8000.
    struct Case {
        uint32_t flags;
        uint16_t zone;
        int32_t rate;
        int32_t restart;
    } cases[] = {{0, 1, 1, 4000}, {0x40000000u, 0, 0, 8000}, {0, 1, 5, 8000}, {0, 1, -1, 8000}};
    for (const Case& c : cases) {
        gPeepManager.clearAllPeeps();
        const int32_t cell = cellOf(X, Y);
        gMapGrid.tileFlags[cell] = (gMapGrid.tileFlags[cell] & ~0x40000000u) | c.flags;
        gMapGrid.zoneMap[cell] = c.zone;
        gGameSession.tail.gameOptionWords[GAME_OPTION_LAVA_BEETLE_RATE] = c.rate;
        gPeepManager.spawnPoints[0] = {cell, 3};
        gPeepManager.spawnPointCount = 1;
        gPeepManager.runLavaBeetleSpawnPoints();
        EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, 2);
        gPeepManager.runLavaBeetleSpawnPoints();
        // Third call from a countdown of 3: 2, 1, then the restart.
        gPeepManager.runLavaBeetleSpawnPoints();
        EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, c.restart);
        EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 63), 0);
    }
    // Off the map, or in the editor, nothing.
    gPeepManager.spawnPoints[0] = {-7, 0};
    gPeepManager.runLavaBeetleSpawnPoints();
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 63), 0);
    gGameMode.state = 12;
    gPeepManager.spawnPoints[0] = {cellOf(X, Y), 5};
    gPeepManager.runLavaBeetleSpawnPoints();
    // In mode 12 not even the countdown moves.
    EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, 5);
}

TEST_F(PassesTest, RegisteringStopsAtAHundredPoints) {
    // The same cell is taken a hundred times, so registering doesn't turn duplicates away; only
    // the number of points ends it.
    for (int32_t i = 0; i < 100; ++i) EXPECT_TRUE(gPeepManager.registerLavaBeetleSpawnPoint(cellOf(X, Y)));
    EXPECT_FALSE(gPeepManager.registerLavaBeetleSpawnPoint(cellOf(X, Y)));
    EXPECT_EQ(gPeepManager.spawnPointCount, 100u);
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_GE(gPeepManager.spawnPoints[i].countdown, 0);
        EXPECT_LT(gPeepManager.spawnPoints[i].countdown, 4000);
    }
}

TEST_F(PassesTest, PopulationTestsAndTheHiddenCreature) {
    EXPECT_EQ(gPeepManager.canProtoraptorAppear(), 1);
    const int32_t pod = SmallWorld::placePlant(3, X + 10, Y + 10);
    if (pod != 0) {
        gVegetationManager.records[pod].state = OBJECT_LIVE;
        EXPECT_EQ(gPeepManager.canProtoraptorAppear(), 0);
        // A dying plant no longer counts, so the checks after this see no pod again.
        gVegetationManager.records[pod].state = OBJECT_DYING;
    }
    const int32_t raptor = creature(X, Y + 5);
    EXPECT_EQ(gPeepManager.canProtoraptorAppear(), 0);
    gPeepManager.deletePeep(raptor);
    EXPECT_EQ(gPeepManager.canProtoraptorAppear(), 1);

    EXPECT_EQ(gPeepManager.canOroxAppear(), 1);
    world().putStructure(9, 144, 0, X - 30, Y - 30);
    EXPECT_EQ(gPeepManager.canOroxAppear(), 0);

    // Positions are in pixels here, so tiles are multiplied by 8. A second call from 10 tiles away
    // gives back the first creature's slot instead of making another.
    const int32_t first = gPeepManager.spawnCreature51At(X * 8, Y * 8, 38);
    ASSERT_NE(first, 0);
    EXPECT_EQ(peep(first).kind, 51);
    EXPECT_EQ(gPeepManager.spawnCreature51At((X + 10) * 8, Y * 8, 38), first);
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 51), 1);
}

}  // namespace

namespace {

// ---- Robots at work -----------------------------------------------------------------------

class RobotWorkTest : public PassesTest {
protected:
    // The home (slot 20) linked to a processing structure (slot 21) with a
    // live worker.
    int32_t linkedHome(int32_t owner = 1) {
        world().putStructure(20, 2, owner, X - 40, Y - 40);
        world().putStructure(21, 2, owner, X - 40, Y + 30);
        StructureRecord& home = SmallWorld::structure(20);
        // Home and link, link and worker are tied by slot and serial. Both must match the records
        // standing there, so the serials are copied after the structures and the worker exist.
        home.linkSlots[0] = 21;
        home.linkSerials[0] = SmallWorld::structure(21).serial;
        const int32_t worker = SmallWorld::placePeep(COLONIST, X - 30, Y + 30, owner);
        StructureRecord& link = SmallWorld::structure(21);
        link.workerIndex = static_cast<uint16_t>(worker);
        link.workerSerial = peep(worker).serial;
        return worker;
    }
    static void runSteps(RobotRecord& r, int32_t steps) {
        for (int32_t t = 0; t < steps; ++t) {
            // Calls the kind's behaviour directly, without the robot pass, so the part sprites are
            // ticked here. Work steps can wait for a part's finish mark, which some tests set by
            // hand on part 7.
            r.updateByKind();
            for (PartAnimation& p : r.parts) p.sprite.tick();
        }
    }
};

TEST_F(RobotWorkTest, ANutrientHarvestEndsAtLoadSixAndDeliversThreeUnits) {
    linkedHome();
    const int32_t r = homedRobot(41, X, Y);
    RobotRecord& b = robot(r);
    b.collectRequest = 1;
    b.load = 2;  // however far the fill had gone
    b.activity = 8;
    // 140 steps use up the work time. The load is then 6 whatever it was, here starting from 2.
    b.workTimer = 140;
    runSteps(b, 140);
    EXPECT_EQ(b.activity, 9);
    EXPECT_EQ(b.load, 6);
    // The unloading from activity 12: 6 x 14 ticks, three units.
    b.activity = 12;
    // Marks the clip of part 7 as finished, which lets activity 12 pass on to 13 at once. Six
    // units at 14 ticks make the timer of 84, and two units of load give one of stock, so 3
    // arrive.
    b.parts[7].sprite.setProperty(PROP_FINISHED, 1);
    b.updateByKind();
    ASSERT_EQ(b.activity, 13);
    EXPECT_EQ(b.workTimer, 84);
    runSteps(b, 84);
    EXPECT_EQ(b.activity, 14);
    EXPECT_EQ(SmallWorld::structure(21).stockCount, 3);
}

TEST_F(RobotWorkTest, HarmfulGroundSendsCollectorsOutAndLetsMinersWork) {
    struct Case {
        int32_t kind;
    } cases[] = {{41}, {46}, {49}, {50}};
    for (const Case& c : cases) {
        gPeepManager.clearAllRobots();
        const int32_t r = homedRobot(c.kind, X, Y);
        RobotRecord& b = robot(r);
        b.activity = 1013;  // a miner waiting for its plant
        b.collectRequest = 0;
        b.haltFlag = 1;
        gMapGrid.tileFlags[b.cell] |= 0x40000000u;
        b.updateByKind();
        if (c.kind == 41 || c.kind == 46) {
            EXPECT_EQ(b.collectRequest, 1) << c.kind;
        } else {
            EXPECT_EQ(b.haltFlag, 0) << c.kind;
        }
        // The next robot is placed on this same cell and must start on plain ground.
        gMapGrid.tileFlags[b.cell] &= ~0x40000000u;
    }
}

// With six units aboard there is no room for another plant: the robot
// heads home with them, though a ripe plant stands next to it.
TEST_F(RobotWorkTest, AFullNutrientRobotGoesHomeInsteadOfStandingInTheField) {
    world().seeAll();
    const int32_t plant = SmallWorld::placePlant(VEG_HYDROMORPHUS, X + 6, Y);
    ASSERT_NE(plant, 0);
    gVegetationManager.records[plant].state = OBJECT_LIVE;
    struct Case {
        int16_t load;
        uint16_t activityAfter;
    } cases[] = {{6, 10}, {5, 3}};
    // Load 6 is full and leads to activity 10; with 5 there is room for one more, and the ripe
    // plant draws the robot into activity 3. Each robot is deleted before the next takes its tile.
    for (const Case& c : cases) {
        const int32_t r = homedRobot(41, X, Y);
        RobotRecord& b = robot(r);
        b.collectRequest = 1;
        b.load = c.load;
        b.activity = 1;
        b.updateByKind();
        EXPECT_EQ(b.activity, c.activityAfter) << "load " << c.load;
        gPeepManager.deleteRobot(r);
    }
}

TEST_F(RobotWorkTest, AHaltedMinerWaitsAtHomeAndSearchesEvery20Ticks) {
    const int32_t r = homedRobot(49, X, Y);
    RobotRecord& b = robot(r);
    b.activity = 1015;
    b.haltFlag = 1;
    b.updateByKind();
    // Waiting is activity 100, and socialState keeps the activity to come back to.
    EXPECT_EQ(b.activity, 100);
    EXPECT_EQ(b.socialState, 1015);
    int32_t searches = 0;
    for (int32_t t = 0; t < 65; ++t) {
        b.updateByKind();
        // 65 steps hold three full waits of 20, and 1015 shows for one step after each.
        if (b.activity == 1015) ++searches;
    }
    EXPECT_EQ(searches, 3);
}

TEST_F(RobotWorkTest, TwoSiliconRobotsNeverPickTheSameDeposit) {
    linkedHome();
    // The owner sees the deposit: the search takes only what is in sight.
    world().seeAll();
    const int32_t deposit = SmallWorld::placePlant(10, X + 12, Y);
    ASSERT_NE(deposit, 0);
    gVegetationManager.records[deposit].state = OBJECT_LIVE;
    const int32_t a = homedRobot(46, X, Y);
    const int32_t b = homedRobot(46, X + 2, Y + 2);
    for (int32_t s : {a, b}) {
        robot(s).state = PEEP_LIVE;
        robot(s).collectRequest = 1;
        robot(s).activity = 1;
    }
    gPeepManager.updateRobots();  // the bound and the first search
    // After the shared pass each robot takes one more step of its own, so both have had their
    // chance to search.
    robot(a).updateByKind();
    robot(b).updateByKind();
    // Each comparison adds 0 or 1, so it makes no difference which of the two got the deposit.
    const int32_t picked = (robot(a).targetIndex == deposit) + (robot(b).targetIndex == deposit);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(gPeepManager.countRobotsOnDeposit(deposit), 1);
}

TEST_F(RobotWorkTest, ASiliconDeliveryToABusyLinkAddsTheWorkersSkill) {
    const int32_t worker = linkedHome();
    peep(worker).training[0] = 2;  // level 2 in code 138
    const int32_t r = homedRobot(46, X, Y);
    RobotRecord& b = robot(r);
    struct Case {
        int16_t cycle;
        int16_t load;
        int16_t cycleAfter;
        int16_t stockAfter;
    } cases[] = {{0, 3, 1003, 0}, {1003, 3, 1003, 3}, {5, 0, 5, 3}};
    // An idle link starts its cycle, 0 to 1003, and gets no stock. A busy one keeps its cycle and
    // gains 3 in stock, with a load of 3 and with a load of 0, so the gain isn't the load.
    for (const Case& c : cases) {
        StructureRecord& link = SmallWorld::structure(21);
        link.cycle = c.cycle;
        link.stockCount = 0;
        b.load = c.load;
        b.activity = 12;
        b.parts[7].sprite.setProperty(PROP_FINISHED, 1);
        b.updateByKind();
        EXPECT_EQ(b.activity, 1);
        EXPECT_EQ(b.load, 0);
        EXPECT_EQ(link.cycle, c.cycleAfter);
        EXPECT_EQ(link.stockCount, c.stockAfter);
    }
}

TEST_F(RobotWorkTest, ARobotWithoutAHomeIsRemoved) {
    for (int32_t kind : {41, 46, 49, 50}) {
        const int32_t r = SmallWorld::placeRobot(kind, X, Y, 1);
        robot(r).updateByKind();
        EXPECT_EQ(robot(r).state, PEEP_TO_DELETE) << kind;
        gPeepManager.deleteRobot(r);
    }
}

// The walk out to work is taken on the robot's own legs: the body
// controller gives every leg its foot's lift as its action on each tick, and
// a leg left on an action that is not a leg's never steps again, so the
// robot stood on its tile for ever.
TEST_F(RobotWorkTest, EveryLeggedRobotStepsOffItsTileAndArrivesOnItsOwnLegs) {
    constexpr int32_t GOAL_X = X + 6;
    constexpr int32_t GOAL_Y = Y + 6;
    constexpr int32_t TICK_LIMIT = 1500;
    for (int32_t kind : {41, 46, 49, 50}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const int32_t r = homedRobot(kind, X, Y);
        RobotRecord& b = robot(r);
        // Standing up takes 30 steps; 40 ticks leave some over.
        for (int32_t t = 0; t < 40; ++t) tick();  // stands up
        b.activity = 1000;  // no work step of its own
        ASSERT_NE(b.walkToAsOwner(GOAL_X, GOAL_Y), 0);
        int32_t firstStep = -1;
        int32_t arrived = -1;
        bool legsOffTheirDriver = false;
        // The limit keeps a robot that is stuck from looping for ever: arrived then stays -1 and
        // the check below fails.
        for (int32_t t = 0; t < TICK_LIMIT && arrived < 0; ++t) {
            tick();
            for (int32_t k = 0; k < b.commandedPartCount; ++k) {
                const AnimationAction* a = b.parts[k].sprite.currentAction();
                // Once set, this stays set: one tick with a missing action or another kind's
                // action on any leg is enough, even if the leg recovers later.
                legsOffTheirDriver = legsOffTheirDriver || a == nullptr || a->kindTag != KIND_TAG_ROBOT_PART;
            }
            if (firstStep < 0 && (b.tileX != X || b.tileY != Y)) firstStep = t;
            // Being on the goal tile isn't enough; the walk must also report its end.
            if (b.tileX == GOAL_X && b.tileY == GOAL_Y && b.isAtDestination()) arrived = t;
        }
        EXPECT_FALSE(legsOffTheirDriver);
        EXPECT_GE(firstStep, 0) << "the robot never left its tile";
        EXPECT_GE(arrived, 0) << "at " << b.tileX << "," << b.tileY;
        gPeepManager.deleteRobot(r);
    }
}

}  // namespace
