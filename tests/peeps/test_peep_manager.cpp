// The peep manager: slots and bounds, serials, the kinds it refuses, what a
// new peep and robot start with, and the queries over peeps and rosters.
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "content/anim_object_tag_lists.h"
#include "peeps/peep_manager.h"
#include "people_fixture.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// X and Y are tile coordinates. World positions are in pixels, eight to a tile, so tile 240 starts
// at pixel 1920 and a peep placed on it stands at 1924, the middle.
constexpr int32_t X = 240;
constexpr int32_t Y = 250;

// Slot 0 is the answer for failure, so peeps use 1 to 499 and robots 1 to 199. The tests fill
// slots by writing the state alone, which is enough to make creation pass over them.
TEST_F(PeopleTest, CreationTakesTheFirstFreeSlotAndRaisesTheBound) {
    for (int32_t s = 1; s <= 498; ++s) peep(s).state = PEEP_LIVE;
    EXPECT_EQ(SmallWorld::placePeep(1, X, Y), 499);
    EXPECT_EQ(SmallWorld::placePeep(1, X, Y), 0) << "slots 1-499 used";

    gPeepManager.reset();
    for (int32_t s = 1; s <= 6; ++s) peep(s).state = PEEP_LIVE;
    // The bound is set too low on purpose. Creation must still look past it, take slot 7 and raise
    // the bound to 8, one above the highest slot in use; left at 3, it would exclude the new peep.
    gPeepManager.peepSlotBound = 3;
    EXPECT_EQ(SmallWorld::placePeep(47, X, Y, 0), 7);
    EXPECT_EQ(gPeepManager.peepSlotBound, 8u);

    for (int32_t s = 1; s <= 198; ++s) robot(s).state = PEEP_LIVE;
    gPeepManager.robotSlotBound = 5;
    EXPECT_EQ(SmallWorld::placeRobot(41, X, Y), 199);
    EXPECT_EQ(gPeepManager.robotSlotBound, 200u);
    EXPECT_EQ(SmallWorld::placeRobot(41, X, Y), 0);
}

TEST_F(PeopleTest, SerialsComeFromTheCounterEveryCreationShares) {
    // The counter gives 500 and 501 to the peeps, 502 to the door and 503 to the robot, and so
    // ends at 504.
    gGameMode.nextSerial = 500;
    const int32_t a = SmallWorld::placePeep(1, X, Y);
    const int32_t b = SmallWorld::placePeep(1, X, Y);
    EXPECT_EQ(peep(a).serial, 500u);
    EXPECT_EQ(peep(b).serial, 501u);
    // An animated structure part made in between takes one too.
    ASSERT_NE(gStructureManager.createAnimObject(1, X, Y, ANIM_OBJECT_DOOR, 0), 0);
    const int32_t r = SmallWorld::placeRobot(46, X, Y);
    EXPECT_EQ(robot(r).serial, 503u);
    EXPECT_EQ(gGameMode.nextSerial, 504u);
}

// Each creator refuses kinds that have no definition and also those of the other class: 41, 46, 49
// and 50 are robots and make no peep, while 1, 44, 47 and 69 are peeps and make no robot.
TEST_F(PeopleTest, OnlyKindsWithADefinitionOfTheirClassAreMade) {
    for (int32_t kind : {0, 42, 43, 45, 70, -1, 41, 46, 49, 50})
        EXPECT_EQ(SmallWorld::placePeep(kind, X, Y), 0) << "peep of kind " << kind;
    for (int32_t kind : {0, 1, 44, 47, 69, 70})
        EXPECT_EQ(SmallWorld::placeRobot(kind, X, Y), 0) << "robot of kind " << kind;
    // The counter still has its starting value, so the kind must be judged before a serial is
    // drawn.
    EXPECT_EQ(gGameMode.nextSerial, 1u) << "a refused kind takes no serial";
}

TEST_F(PeopleTest, ANewPeepStartsOnItsTileWithItsKindsValues) {
    gGameMode.gameTick = 77;
    // The random table is copied and the copy is advanced, which foretells the next value without
    // using it up. This has to happen before createPeep, which draws from the real table.
    const int32_t expectedRandom = RandomTable(gRandomTable).next();
    const int32_t s = gPeepManager.createPeep(2, X * 8, Y * 8, 8, 52);
    ASSERT_NE(s, 0);
    const PeepRecord& p = peep(s);
    // Creation leaves a peep new, not live. Tests of code that looks for live peeps therefore set
    // the state themselves after placing one.
    EXPECT_EQ(p.state, PEEP_NEW);
    EXPECT_EQ(p.slot, s);
    EXPECT_EQ(p.activity, 1);
    EXPECT_EQ(p.owner, 2);
    EXPECT_EQ(p.ownerCopy, 2);
    EXPECT_EQ(p.createdTick, 77u);
    EXPECT_EQ(p.kind, 52);
    EXPECT_EQ(p.kindCopy, 52);
    EXPECT_EQ(p.definition, peepKindDef(52));
    EXPECT_EQ(p.hitPoints, 40000);
    EXPECT_EQ(p.maxHitPoints, 40000);
    EXPECT_EQ(p.hitPercent, 100);
    EXPECT_EQ(p.moveDelay, 2);
    EXPECT_EQ(p.baseMoveDelay, 2);
    EXPECT_EQ(p.speedPercent, 100);
    EXPECT_EQ(p.randomValue, expectedRandom);
    // For owner 2 the bit is 1 << 1 = 2, and the mask is the rest of the byte, 0xFF - 0x02 = 0xFD.
    // Owner 0 has no bit of its own and gets 255 in both fields, as the second peep shows.
    EXPECT_EQ(p.playerBit, 2);
    EXPECT_EQ(p.playerMask, 0xFD);
    EXPECT_EQ(p.affectionCastId, -1);
    EXPECT_EQ(p.pixelX, X * 8 + 4);
    EXPECT_EQ(p.tileX, X);
    EXPECT_EQ(p.cell, SmallWorld::slot(X, Y));
    EXPECT_EQ(gMapGrid.peepCellHead[p.cell], s) << "linked into its cell";

    const int32_t u = SmallWorld::placePeep(62, X, Y, 0);
    EXPECT_EQ(peep(u).playerBit, 255);
    EXPECT_EQ(peep(u).playerMask, 255);
}

TEST_F(PeopleTest, ANewRobotTakesItsPartsAndStandsUp) {
    const int32_t s = SmallWorld::placeRobot(49, X, Y, 1);
    ASSERT_NE(s, 0);
    const RobotRecord& r = robot(s);
    const RobotKindDef* def = robotKindDef(49);
    EXPECT_EQ(r.definition, def);
    EXPECT_EQ(r.kindCopy, 49);
    EXPECT_EQ(r.commandedPartCount, 4);
    EXPECT_EQ(r.legGeometryRow, 2);
    EXPECT_EQ(r.speedPercent, 100) << "the robot's own pacing word";
    // Kind 49 has 13 parts, so the flags and sprites of parts 0 to 12 are set and flag 13 stays 0.
    for (int32_t k = 0; k < 13; ++k) {
        EXPECT_EQ(r.partFlags[k], 1) << k;
        EXPECT_EQ(r.parts[k].sprite.definition, def->partAnimation[k]) << k;
    }
    EXPECT_EQ(r.partFlags[13], 0);
    // Command 0 attached the legs to this robot; command 1 asks it to stand.
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.parts[k].robotSlot, s) << k;
        EXPECT_EQ(r.parts[k].partIndex, k) << k;
    }
    EXPECT_EQ(r.parts[4].robotSlot, 0) << "only the commanded parts";
    // No update has run yet, so these are the values of a stand that has only been asked for: the
    // posture is to go from 6 to 1 over a duration of 30.
    EXPECT_EQ(r.bodyMode, 1);
    EXPECT_EQ(r.postureFrom, 6);
    EXPECT_EQ(r.postureTo, 1);
    EXPECT_EQ(r.postureDuration, 30);
    EXPECT_EQ(r.bodyHeight, 13);
    EXPECT_EQ(gMapGrid.robotCellHead[r.cell], s);

    // The start action comes from the kind's part plan, where part 16 of kind 41 is the one with 1
    // instead of 0.
    const int32_t nutrient = SmallWorld::placeRobot(41, X + 1, Y, 1);
    EXPECT_EQ(robot(nutrient).parts[16].sprite.action, 1) << "part 16 starts in action 1";
}

// Both peeps stand in one cell, so removing the first must leave the second as the head of the
// list, whichever of them was linked in front. The robot shares the cell but hangs in a list of
// its own.
TEST_F(PeopleTest, DeletingFreesTheSlotAndLeavesTheCell) {
    const int32_t a = SmallWorld::placePeep(47, X, Y, 0);
    const int32_t b = SmallWorld::placePeep(47, X, Y, 0);
    const int32_t cell = peep(a).cell;
    gPeepManager.deletePeep(a);
    EXPECT_EQ(peep(a).state, PEEP_FREE);
    EXPECT_EQ(peep(a).serial, 0u);
    EXPECT_EQ(gMapGrid.peepCellHead[cell], b);
    const int32_t r = SmallWorld::placeRobot(50, X, Y);
    gPeepManager.deleteRobot(r);
    EXPECT_EQ(robot(r).state, PEEP_FREE);
    EXPECT_EQ(gMapGrid.robotCellHead[cell], 0);
    EXPECT_EQ(gPeepManager.peepInSlot(a), nullptr);
    EXPECT_EQ(gPeepManager.robotInSlot(r), nullptr);
    // These are the slot for none, a negative one, the first past the end and one far beyond it.
    // The lookup must answer null and the delete must return without touching a record.
    for (int32_t bad : {0, -1, 500, 40000}) {
        EXPECT_EQ(gPeepManager.peepInSlot(bad), nullptr) << bad;
        gPeepManager.deletePeep(bad);  // nothing happens
    }
}

TEST_F(PeopleTest, TheAverageMoodCountsTheLiveColonistsAndTheAndroid) {
    struct Member {
        int32_t kind, owner, happiness;
        uint16_t state;
    };
    const Member members[] = {
        {1, 1, 6000, PEEP_LIVE}, {39, 1, 3000, PEEP_LIVE},  // counted
        {35, 1, 100, PEEP_LIVE},                            // a tourist
        {40, 1, 100, PEEP_LIVE},                            // the fribulan
        {2, 2, 100, PEEP_LIVE},                             // another player's
        {3, 1, 100, PEEP_NEW},                              // not live yet
    };
    for (const Member& m : members) {
        const int32_t s = SmallWorld::placePeep(m.kind, X, Y, m.owner);
        peep(s).happiness = m.happiness;
        // The state is written after placing because creation leaves it new. Only the first two
        // members count, (6000 + 3000) / 2 = 4500, and a player with nobody to count gets 0
        // instead of a division by zero.
        peep(s).state = m.state;
    }
    EXPECT_EQ(gPeepManager.averageColonistMood(1), 4500);
    EXPECT_EQ(gPeepManager.averageColonistMood(3), 0);
    EXPECT_EQ(gPeepManager.countPeepsOfKind(1, 35), 1);
    EXPECT_EQ(gPeepManager.countPeepsOfKind(1, 3), 1) << "any state but free";
    EXPECT_EQ(gPeepManager.countPeepsOfKind(2, 35), 0);
}

// A roster entry is valid only while the peep in its slot still has the serial it was added with.
// The queries test this themselves and do not depend on refreshRosters having run.
TEST_F(PeopleTest, TheRosterQueriesCountLivingMembersWhoseSerialsStillMatch) {
    PlayerRecord& player = gGameSession.players[1];
    int32_t slots[5];
    for (int32_t& s : slots) {
        s = SmallWorld::placePeep(1, X, Y, 1);
        peep(s).health = 8000;
        gGameSession.addToRoster(1, s);
    }
    EXPECT_EQ(gGameSession.findRosterSlot(slots[3]), 3);
    peep(slots[0]).health = 2400;
    peep(slots[0]).conditionFlag = 1;
    // The training array starts at FIRST_TRAINING_CODE, so a code must be reduced by it first.
    // Values 2 and 1 each count one colonist, not their sum of 3, and code 200 gives 0.
    peep(slots[0]).training[151 - FIRST_TRAINING_CODE] = 2;
    peep(slots[1]).health = 2400;
    peep(slots[1]).dead = 1;  // the dead count for nothing
    peep(slots[2]).training[151 - FIRST_TRAINING_CODE] = 1;
    // The template is changed after the peeps were made and they are still found by 7, so the cast
    // id is read from the template at the time of the query.
    gPeepManager.characterTemplates[0].words[TEMPLATE_PARAM_CAST_INDEX] = 7;
    EXPECT_EQ(gPeepManager.countLivingColonists(1), 4);
    EXPECT_EQ(gPeepManager.countLivingColonistsWithCondition(1), 1);
    EXPECT_EQ(gPeepManager.countUnhealthyColonists(1), 1);
    EXPECT_EQ(gPeepManager.countColonistsWithTraining(1, 151), 2);
    EXPECT_EQ(gPeepManager.countColonistsWithTraining(1, 200), 0);
    EXPECT_EQ(gPeepManager.findRosterPeepByCastId(1, 7), slots[0]) << "the first member of that cast";
    EXPECT_EQ(gPeepManager.findRosterPeepByCastId(1, 8), 0);

    // A member whose slot was reused by a new peep no longer counts, and
    // the refresh empties its roster slot.
    gPeepManager.deletePeep(slots[4]);
    // The freed slot is the first free one, so the new peep must land in it. Its serial is new,
    // and the roster entry that still names the slot no longer matches: the living drop from 4 to
    // 3.
    ASSERT_EQ(SmallWorld::placePeep(1, X, Y, 1), slots[4]);
    EXPECT_EQ(gPeepManager.countLivingColonists(1), 3);
    EXPECT_EQ(gGameSession.findRosterSlot(slots[4]), -1);
    peep(slots[3]).owner = 2;
    gGameSession.refreshRosters();
    EXPECT_EQ(player.roster[4], 0);
    EXPECT_EQ(player.roster[3], 0) << "it changed its owner";
    // The dead colonist in roster slot 1 is still counted here. The refresh empties entries with a
    // stale serial or another owner, not those of the dead.
    EXPECT_EQ(player.rosterCount, 3);

    // Forty fit; the 41st does not.
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) gGameSession.addToRoster(1, slots[0]);
    // Three entries were left, so 37 of the calls above find room and the last three change
    // nothing. The same peep may be entered repeatedly.
    int32_t filled = 0;
    for (int16_t s : player.roster) filled += s != 0 ? 1 : 0;
    EXPECT_EQ(filled, ROSTER_SLOTS);
}

TEST_F(PeopleTest, TheWorldResetClearsThePeopleAndTheSpawnPoints) {
    SmallWorld::placePeep(1, X, Y);
    SmallWorld::placeRobot(41, X, Y);
    // The count and the bound are given values that a reset has to change. Both bounds go back to
    // one above the highest slot, 500 and 200, and so cover the whole arrays again.
    gPeepManager.spawnPointCount = 3;
    gPeepManager.peepSlotBound = 4;
    gMapGrid.resetWorld();
    EXPECT_EQ(peep(1).state, PEEP_FREE);
    EXPECT_EQ(robot(1).state, PEEP_FREE);
    EXPECT_EQ(gPeepManager.spawnPointCount, 0u);
    EXPECT_EQ(gPeepManager.peepSlotBound, 500u);
    EXPECT_EQ(gPeepManager.robotSlotBound, 200u);
}

// The peeps nearer than the expected one are there to be passed over: the tourist stands on the
// very tile and the third colonist, one tile away, is not walking.
TEST_F(PeopleTest, TheNearestSearchesFindWalkersOutsideAndAnyLiveRobot) {
    const int32_t far = SmallWorld::placePeep(1, X + 9, Y);
    const int32_t near = SmallWorld::placePeep(2, X + 2, Y);
    const int32_t standing = SmallWorld::placePeep(3, X + 1, Y);
    const int32_t tourist = SmallWorld::placePeep(36, X, Y);
    for (int32_t s : {far, near, standing, tourist}) peep(s).state = PEEP_LIVE;
    for (int32_t s : {far, near, tourist}) peep(s).walking = 1;
    EXPECT_EQ(gPeepManager.findNearestColonist(X, Y), near);
    // A nonzero structure index on its cell puts the nearer walker indoors, so the search must
    // fall back to the one nine tiles away.
    gMapGrid.structureIndex[peep(near).cell] = 12;  // inside a structure
    EXPECT_EQ(gPeepManager.findNearestColonist(X, Y), far);

    const int32_t a = SmallWorld::placeRobot(41, X + 5, Y + 5);
    const int32_t b = SmallWorld::placeRobot(46, X + 3, Y);
    // Robots must be live to be found, but unlike the colonists they need not be walking. Once
    // both are live, the one three tiles off wins over the one five tiles off on both axes.
    EXPECT_EQ(gPeepManager.findNearestRobot(X, Y), 0) << "none live yet";
    robot(a).state = PEEP_LIVE;
    robot(b).state = PEEP_LIVE;
    EXPECT_EQ(gPeepManager.findNearestRobot(X, Y), b);
}

}  // namespace
