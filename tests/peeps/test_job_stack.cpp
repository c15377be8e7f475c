// The job stack and the searches through it, the bridge spots, the
// tourists' choices and the small predicates of the colonist behaviour.
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "colonist_fixture.h"
#include "peeps/activity_codes.h"
#include "world/map_grid.h"

namespace {

using support::ColonistTest;
using support::SmallWorld;

// Adds two helpers to the colonist fixture: one fills a peep's four parallel job arrays, the other
// makes a structure that carries a job code. The tests call the peep methods directly and read the
// answers from the record's fields, without running the simulation. The records live in the global
// managers, so a peep method can find the structures that a test has created.
class JobStackTest : public ColonistTest {
protected:
    // Buildings 10 to 13 and serials 100 to 103 are unique per entry. After a push or a drop they
    // show whether a job moved together with its building and serial.
    static void setStack(PeepRecord& p, int16_t a, int16_t b, int16_t c, int16_t d) {
        const int16_t jobs[4] = {a, b, c, d};
        for (int32_t i = 0; i < 4; ++i) {
            p.jobStack[i] = jobs[i];
            p.jobStructures[i] = static_cast<uint16_t>(10 + i);
            p.jobSerials[i] = 100u + static_cast<uint32_t>(i);
        }
    }
    // A workplace of the job (a structure record of the type) in the slot.
    StructureRecord& workplace(int32_t slot, int32_t job, int32_t type) {
        // The slot also sets the tile, four tiles apart per slot, so workplaces in neighbouring
        // slots do not share a position.
        StructureRecord& s = structure(slot, type, X + 4 * slot, Y - 30);
        s.jobCode = static_cast<uint16_t>(job);
        return s;
    }
};

TEST_F(JobStackTest, AssigningTheCurrentJobReplacesOnlyItsBuilding) {
    StructureRecord& s = workplace(5, 7, 2);
    PeepRecord& p = colonist();
    setStack(p, 7, 3, 4, 5);
    gGameMode.gameTick = 1234;
    p.assignJob(7, 5);
    EXPECT_EQ(p.jobStack[0], 7);
    EXPECT_EQ(p.jobStructures[0], 5);
    EXPECT_EQ(p.jobSerials[0], s.serial);
    EXPECT_EQ(p.jobStack[1], 3);
    EXPECT_EQ(p.jobStructures[1], 11);
    EXPECT_EQ(p.jobAssignTick, 1234u);

    // Job 9 is not on top, so it is pushed: {7, 3, 4, 5} becomes {9, 7, 3, 4} and the last job
    // falls off. Building 5 moves to entry 1 with job 7, and serial 101 moves to entry 2 with job
    // 3. The category comes from the argument, since structure 5 itself carries code 7.
    p.assignJob(9, 5);
    const int16_t expected[4] = {9, 7, 3, 4};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(p.jobStack[i], expected[i]) << i;
    EXPECT_EQ(p.jobStructures[1], 5) << "the entries move down with their buildings";
    EXPECT_EQ(p.jobSerials[2], 101u);
}

// Category 10 stays off the stack in both calls. assignJob stamps the tick and leaves the target
// alone; assignJobAt also fills the target, its serial and the category, and clears the retries.
// Code that needs the peep's target for this job therefore has to read jobTarget, not jobStack[0].
TEST_F(JobStackTest, TheTrainingPodsJobStampsTheTickButStillSetsTheTarget) {
    StructureRecord& s = workplace(5, 10, 51);
    PeepRecord& p = colonist();
    setStack(p, 7, 3, 4, 5);
    gGameMode.gameTick = 99;
    p.assignJob(10, 5);
    EXPECT_EQ(p.jobAssignTick, 99u);
    EXPECT_EQ(p.jobStack[0], 7);
    EXPECT_EQ(p.jobStructures[0], 10);
    EXPECT_EQ(p.jobTarget, 0);
    p.jobRetries = 3;
    p.assignJobAt(10, 5);
    EXPECT_EQ(p.jobStack[0], 7);
    EXPECT_EQ(p.jobTarget, 5);
    EXPECT_EQ(p.jobTargetSerial, s.serial);
    EXPECT_EQ(p.jobCategory, 10);
    EXPECT_EQ(p.jobRetries, 0);
}

TEST_F(JobStackTest, ThePeersOutOfRangeArgumentsChangeNothing) {
    workplace(5, 7, 2);
    struct Case {
        int32_t category;
        int32_t structure;
    };
    // Categories 0, 26 and -1 lie just outside the accepted range, as do -1 and STRUCTURE_SLOTS
    // for the structure. 70000 does not fit in 16 bits, where it would be cut to 4464, so the
    // range has to be checked on the full argument.
    const Case cases[] = {{0, 5}, {26, 5}, {-1, 5}, {7, -1}, {7, STRUCTURE_SLOTS}, {7, 70000}};
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        // The stack, the retries and the tick get nonzero values before the call, so a partial
        // write ahead of the range check would show up below.
        setStack(p, 3, 4, 0, 0);
        p.jobRetries = 2;
        p.jobAssignTick = 5;
        p.assignJobAt(c.category, c.structure);
        EXPECT_EQ(p.jobStack[0], 3) << c.category << ", " << c.structure;
        EXPECT_EQ(p.jobTarget, 0) << c.category << ", " << c.structure;
        EXPECT_EQ(p.jobRetries, 2) << c.category << ", " << c.structure;
        EXPECT_EQ(p.jobAssignTick, 5u) << c.category << ", " << c.structure;
    }
}

TEST_F(JobStackTest, DroppingTheCurrentJobBringsBackThePreviousOne) {
    PeepRecord& p = colonist();
    setStack(p, 5, 7, 9, 11);
    p.dropCurrentJob();
    // Only entry 1 moves up. Its old place is cleared along with its building and serial, while
    // entries 2 and 3 stay put, so {5, 7, 9, 11} leaves a zero in the middle of the stack.
    const int16_t expected[4] = {7, 0, 9, 11};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(p.jobStack[i], expected[i]) << i;
    EXPECT_EQ(p.jobStructures[0], 11);
    EXPECT_EQ(p.jobStructures[1], 0);
    EXPECT_EQ(p.jobSerials[1], 0u);
}

// The search returns the activity code of the work it finds, or 0. A hit also fills the target and
// category and wipes the pending order; a miss leaves the target as it was.
TEST_F(JobStackTest, FindingABuildingLooksFromTheGivenEntry) {
    workplace(5, 22, 50);  // a library
    workplace(6, 16, 31);  // a bio lab
    PeepRecord& p = colonist();
    setStack(p, 22, 16, 0, 0);
    // Job 22 is passed over when the training code is 0, so the library could not be found without
    // this value.
    p.trainingCode = 140;
    p.pendingOrderStructure = 8;
    p.pendingOrderSerial = 4;
    EXPECT_EQ(p.findBuildingForJob(1), 335) << "entry 1 only: the bio lab";
    EXPECT_EQ(p.jobTarget, 6);
    EXPECT_EQ(p.jobCategory, 16);
    EXPECT_EQ(p.pendingOrderStructure, 0);
    EXPECT_EQ(p.pendingOrderSerial, 0u);
    EXPECT_EQ(p.findBuildingForJob(0), 135) << "entry 0 first: the library";
    EXPECT_EQ(p.jobTarget, 5);
    // The earlier hit left 5 here. Clearing it shows that the failed search from the empty entry 2
    // writes no target.
    p.jobTarget = 0;
    EXPECT_EQ(p.findBuildingForJob(2), 0);
    EXPECT_EQ(p.jobTarget, 0);
    gGameMode.tutorialRunning = 1;
    EXPECT_EQ(p.findBuildingForJob(0), 0) << "the tutorial finds no jobs";
    EXPECT_EQ(p.findNextWorkplace(0, 0), 135) << "leaving a station has no tutorial test";
}

// The two searches pass over job 22 while the training code is 0, but hasOtherWorkplace does not
// look at the code. A yes from it is therefore no promise that findNextWorkplace will return work.
TEST_F(JobStackTest, StudyWithoutATrainingCodeIsSkippedButStillCountsAsAWorkplace) {
    workplace(5, 22, 50);
    PeepRecord& p = colonist();
    setStack(p, 22, 0, 0, 0);
    p.trainingCode = 0;
    EXPECT_EQ(p.findNextWorkplace(0, 0), 0);
    EXPECT_EQ(p.findBuildingForJob(0), 0);
    EXPECT_EQ(p.hasOtherWorkplace(0, 0), 1);
    EXPECT_EQ(p.jobTarget, 0) << "the test changes nothing";
    p.trainingCode = 140;
    EXPECT_EQ(p.findNextWorkplace(0, 0), 135);
}

TEST_F(JobStackTest, TheNextWorkplaceSkipsTheExcludedOneAndTheBridgeForABridgeWorker) {
    workplace(5, 16, 31);
    workplace(6, 16, 31);
    PeepRecord& p = colonist();
    setStack(p, 16, 0, 0, 0);
    // Both labs suit job 16, and slot 5 is the one being left, so the search goes on to slot 6.
    EXPECT_EQ(p.findNextWorkplace(5, 16), 335);
    EXPECT_EQ(p.jobTarget, 6);
    StructureRecord& bridge = structure(7, 35, X - 30, Y + 10);
    readyBridge(bridge);
    // With job 18 alone on the stack the two labs no longer match, which leaves the bridge as the
    // one candidate. The second argument then decides: 18 rules the bridge out, while 16 lets it
    // count although slot 7 is also the excluded structure.
    setStack(p, 18, 0, 0, 0);
    p.jobStructures[0] = 7;
    p.jobSerials[0] = bridge.serial;
    EXPECT_EQ(p.hasOtherWorkplace(7, 18), 0) << "a bridge worker is not sent to the bridge";
    EXPECT_EQ(p.hasOtherWorkplace(7, 16), 1) << "the bridge even when excluded";
}

TEST_F(JobStackTest, TheWorkCategoryOfTheActivity) {
    struct Case {
        int32_t activity;
        int32_t category;
    };
    // The codes are matched one by one here, not as ranges: 273 gives 17 but 274 gives 0, and 281
    // gives 19 but 282 gives 0.
    const Case cases[] = {
        {85, 7},   {96, 8},   {135, 22}, {176, 1},  {186, 3},  {195, 4},  {216, 13}, {220, 14}, {226, 15},
        {273, 17}, {277, 18}, {281, 19}, {287, 20}, {300, 12}, {306, 2},  {318, 23}, {331, 5},  {335, 16},
        {358, 25}, {396, 6},  {1, 0},    {90, 0},   {274, 0},  {282, 0},  {10000, 0},
    };
    PeepRecord& p = colonist();
    for (const Case& c : cases) {
        p.activity = static_cast<uint16_t>(c.activity);
        EXPECT_EQ(p.getWorkCategory(), c.category) << c.activity;
    }
    // Activity 55 does not settle the category by itself. The structure under the peep's tile
    // does: none gives 0, type 36 gives 11, and the same structure with a type 30 in link slot 0
    // gives 9.
    p.activity = 55;
    EXPECT_EQ(p.getWorkCategory(), 0) << "no structure on the cell";
    structure(5, 36, p.tileX, p.tileY);
    EXPECT_EQ(p.getWorkCategory(), 11);
    structure(6, 30, X - 30, Y - 30);
    gStructureManager.records[5].linkSlots[0] = 6;
    EXPECT_EQ(p.getWorkCategory(), 9) << "a pharmaceutical extractor's";
}

// The clock runs from 0 to shiftLength - 1. With a shift of 600, 599 is kept and 600 becomes 0.
TEST_F(JobStackTest, TheShiftClockWrapsAtTheShift) {
    PeepRecord& p = colonist();
    p.shiftLength = 600;
    p.workClock = 599;
    p.wrapWorkClock();
    EXPECT_EQ(p.workClock, 599);
    p.workClock = 600;
    p.wrapWorkClock();
    EXPECT_EQ(p.workClock, 0);
}

TEST_F(JobStackTest, OrdersForTheBedUseTheAssignedStructure) {
    StructureRecord& bed = structure(5, 42, X + 10, Y);
    structure(6, 63, X - 10, Y);
    PeepRecord& p = colonist();
    p.assignedStructure = 5;
    p.assignedStructureSerial = bed.serial;
    // Order 35 names structure 6, but the order is written for structure 5, the peep's assigned
    // one.
    ASSERT_EQ(p.setPendingOrder(35, 6), 1);
    EXPECT_EQ(p.pendingOrderStructure, 5) << "the gym named is ignored";
}

// ---- Bridge spots ----------------------------------------------------------------------

TEST_F(JobStackTest, TheFiftySixthColonistStandsOnTheFirstSpot) {
    StructureRecord& bridge = structure(5, 35, X - 30, Y - 30);
    PeepRecord* last = nullptr;
    // Twenty colonists stand in a row, on three rows. Each takes the lowest free number, so the
    // loop hands out 1 to 56 in order.
    for (int32_t i = 0; i < 56; ++i) {
        PeepRecord& p = colonist(1, X - 10 + i % 20, Y + i / 20);
        p.takeFreeBridgeSpot();
        EXPECT_EQ(p.bridgeSpot, i + 1);
        last = &p;
    }
    // Number 56 lies past the end of the colonists' offsets and falls back to those of spot 1,
    // which are 5 and 5. The order holds ORDER_WALK_TO_TILE in place of a structure slot, and the
    // tile is read back through the walkOrderTile methods.
    last->goToBridgeSpot();
    EXPECT_EQ(last->pendingOrderStructure, ORDER_WALK_TO_TILE);
    EXPECT_EQ(static_cast<int32_t>(last->walkOrderTileX()), bridge.tileX + 3 + 2);
    EXPECT_EQ(static_cast<int32_t>(last->walkOrderTileY()), bridge.tileY + 3 + 2);
    // A freed number is given again; other owners do not count.
    gPeepManager.peeps[last->slot - 10].state = PEEP_FREE;
    // The freed peep was ten places before the holder of 56 and so had 46. The newcomer fills that
    // gap instead of taking 57.
    PeepRecord& newcomer = colonist();
    newcomer.takeFreeBridgeSpot();
    EXPECT_EQ(newcomer.bridgeSpot, 46);
    PeepRecord& stranger = colonist(1, X, Y, 2);
    stranger.takeFreeBridgeSpot();
    EXPECT_EQ(stranger.bridgeSpot, 1);
}

TEST_F(JobStackTest, TheSpotTables) {
    struct Case {
        bool android;
        int32_t index;
        int32_t dx, dy;
    };
    // Android indexes run from 0 to 45, and -1 and 46 fall back to entry 0. Colonist indexes run
    // from 1 to 55, and 0 and 56 fall back to entry 1.
    const Case cases[] = {
        {true, 0, 1, 1},   {true, 45, 0, 5},  {true, 46, 1, 1},   {true, -1, 1, 1}, {true, 22, 1, 0},
        {false, 1, 5, 5},  {false, 55, 6, 11}, {false, 56, 5, 5}, {false, 0, 5, 5}, {false, 9, 4, 4},
    };
    for (const Case& c : cases) {
        // No case expects -9, so an output left unwritten fails the test.
        int32_t dx = -9;
        int32_t dy = -9;
        bridgeSpotOffset(c.android, c.index, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.android << " " << c.index;
        EXPECT_EQ(dy, c.dy) << c.android << " " << c.index;
    }
}

TEST_F(JobStackTest, AnAndroidStandsBySequenceNumberAndAPeepOnItsSpotStays) {
    StructureRecord& bridge = structure(5, 35, X - 30, Y - 30);
    PeepRecord& android = colonist(39);
    // An android's place comes from its sequence number, with no bridgeSpot taken first: number 6
    // stands at offset 12, 2.
    android.sequenceNumber = 6;
    android.goToBridgeSpot();
    EXPECT_EQ(static_cast<int32_t>(android.walkOrderTileX()), bridge.tileX + 12);
    EXPECT_EQ(static_cast<int32_t>(android.walkOrderTileY()), bridge.tileY + 2);
    // Spot 1 has the offset 5, 5, so this colonist is created on its own spot and gets no walk
    // order.
    PeepRecord& there = colonist(1, bridge.tileX + 5, bridge.tileY + 5);
    there.bridgeSpot = 1;
    there.goToBridgeSpot();
    EXPECT_EQ(there.pendingOrderStructure, 0);
}

// ---- Choices and predicates --------------------------------------------------------------

TEST_F(JobStackTest, ATouristSeesTheRestaurantOnlyWhenHungry) {
    const int32_t slot = SmallWorld::build(46, 1, X + 10, Y);  // with its places
    ASSERT_NE(slot, 0);
    StructureRecord& restaurant = gStructureManager.records[slot];
    const int32_t interest = restaurant.def()->interest;
    ASSERT_EQ(interest, 102);
    PeepRecord& t = colonist(35);
    // Templates are indexed by kind minus one, and the structure type's interest is the index of
    // the word to read in them.
    gPeepManager.characterTemplates[t.kindCopy - 1].words[interest] = 5;
    t.hunger = 4999;
    EXPECT_EQ(t.touristPickAttraction(), 0);
    // The hunger limit is inclusive: 4999 finds nothing and 5000 picks the restaurant.
    t.hunger = 5000;
    EXPECT_EQ(t.touristPickAttraction(), restaurant.def()->userActivity);
    EXPECT_EQ(t.pendingOrderStructure, slot);
    EXPECT_EQ(t.pendingOrderSerial, restaurant.serial);
    gPeepManager.characterTemplates[t.kindCopy - 1].words[interest] = 0;
    t.pendingOrderStructure = 0;
    EXPECT_EQ(t.touristPickAttraction(), 0) << "a tourist not interested";
    EXPECT_EQ(t.touristPickSight(), 0) << "the sight search finds nothing";
}

TEST_F(JobStackTest, WhereAnAndroidMayBeSent) {
    struct Case {
        int32_t type;
        int32_t accepted;
    };
    const Case cases[] = {{61, 1}, {62, 1}, {128, 1}, {46, 0}, {42, 0}, {44, 0}, {53, 0},
                          {59, 0}, {127, 0}, {130, 0}, {141, 0}, {2, 1},  {35, 1}};
    // The structures share one tile but have separate slots. The answer follows the type in the
    // slot, and slot 0, negative slots and STRUCTURE_SLOTS are refused.
    int32_t slot = 5;
    for (const Case& c : cases) {
        structure(slot, c.type, X - 30, Y - 30);
        EXPECT_EQ(buildingAcceptsRestrictedPeep(slot), c.accepted) << "type " << c.type;
        ++slot;
    }
    EXPECT_EQ(buildingAcceptsRestrictedPeep(0), 0);
    EXPECT_EQ(buildingAcceptsRestrictedPeep(-4), 0);
    EXPECT_EQ(buildingAcceptsRestrictedPeep(STRUCTURE_SLOTS), 0);
    EXPECT_EQ(peepCommandsEnabled(), 1);
}

TEST_F(JobStackTest, WhoHurries) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t activity;
        int32_t castId;
        bool breakdownRun;
        bool noPower;
        bool noAir;
        int32_t hurries;
    };
    // Neighbouring rows differ in one condition, to show what decides. Station A reacts to missing
    // power and not to missing air, station C to missing air, and cast 3 hurries to the pub where
    // cast 2 does not.
    const Case cases[] = {
        {"a tourist walking to a tile", 35, 20, 0, false, false, false, 1},
        {"a colonist walking to a tile", 1, 20, 0, false, false, false, 0},
        {"an android, whatever it does", 39, 225, 0, false, false, false, 0},
        {"a breakdown's run", 1, 1, 0, true, false, false, 1},
        {"bridge station A without power", 1, 275, 0, false, true, false, 1},
        {"bridge station A with power", 1, 275, 0, false, false, true, 0},
        {"bridge station C without air", 1, 280, 0, false, false, true, 1},
        {"the laser's gunner", 1, 225, 0, false, false, false, 1},
        {"cast 3 to the pub", 1, 265, 3, false, false, false, 1},
        {"cast 2 to the pub", 1, 265, 2, false, false, false, 0},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist(c.kind);
        // The template belongs to the kind, not to one peep. The word is put back at the end of
        // the round, or the cast id would carry over to later cases of the same kind.
        int32_t& castWord = gPeepManager.characterTemplates[p.kindCopy - 1].words[TEMPLATE_PARAM_CAST_INDEX];
        const int32_t cast = castWord;
        castWord = c.castId;
        p.activity = static_cast<uint16_t>(c.activity);
        p.conditionFlag = c.breakdownRun ? 1 : 0;
        p.breakdownStep = c.breakdownRun ? 4 : 0;
        gGameSession.players[1].powerReserve = c.noPower ? 0 : 1000;
        gGameSession.players[1].airReserve = c.noAir ? 0 : 1000;
        EXPECT_EQ(p.isInAHurry(), c.hurries) << c.what;
        castWord = cast;
    }
}

// Three things must hold together: hunger, 2400 ticks since the last meal, and stock in the annex
// linked to the hall. A yes also resets ticksSinceMeal to 0, so asking is not free of effects: a
// second call right away would be refused.
TEST_F(JobStackTest, ATouristWantsAMealWhenHungryLongEnoughAndAnEateryServes) {
    StructureRecord& hall = structure(5, 44, X + 10, Y);
    StructureRecord& annex = structure(6, 19, X + 20, Y);
    hall.linkSlots[1] = 6;
    hall.linkSerials[1] = annex.serial;
    PeepRecord& t = colonist(35);
    t.hunger = 6000;
    t.ticksSinceMeal = 2400;
    EXPECT_EQ(t.touristWantsMeal(), 0) << "nothing served yet";
    annex.stockCount = 3;
    t.ticksSinceMeal = 2399;
    EXPECT_EQ(t.touristWantsMeal(), 0);
    t.ticksSinceMeal = 2400;
    EXPECT_EQ(t.touristWantsMeal(), 1);
    EXPECT_EQ(t.ticksSinceMeal, 0);
}

TEST_F(JobStackTest, AColonistClaimsTheFirstFreeBedOfItsOwner) {
    StructureRecord& taken = structure(5, 42, X + 10, Y);
    structure(6, 42, X + 20, Y, 2);  // another player's
    StructureRecord& free = structure(7, 42, X - 20, Y);
    // A nonzero unitIndex marks the bed as taken. The search passes slot 5 for that reason and
    // slot 6 for its owner, and claims slot 7. The claim is written on both sides, peep and bed,
    // each with the other's serial.
    taken.unitIndex = 99;
    PeepRecord& p = colonist();
    ASSERT_EQ(p.claimFreeBed(), 1);
    EXPECT_EQ(p.assignedStructure, 7);
    EXPECT_EQ(p.assignedStructureSerial, free.serial);
    EXPECT_EQ(free.unitIndex, p.slot);
    EXPECT_EQ(free.unitSerial, p.serial);
    PeepRecord& late = colonist(1, X, Y + 2);
    EXPECT_EQ(late.claimFreeBed(), 0) << "no bed left";
    EXPECT_EQ(late.assignedStructure, 0);
}

}  // namespace
