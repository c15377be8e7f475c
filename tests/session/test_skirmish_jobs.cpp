// The computer players' colonists and creatures: the settlement's job
// review and staffing, the hive's breeding, the hand-over of a settlement
// to player 1 and the developer table's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/skirmish_players.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

// Stages a small situation in the global records, makes a call or plays a turn for a computer
// player, and reads back what changed. The settlement's review and staffing tests use player 3,
// the breeding tests player 2, each on a started map that is built anew for every test.
// Countdowns, ticks, stocks and gas are written by hand, so that the wanted branch comes up on a
// known turn. The staffing, review and breeding helpers open a WorldTickScope, so their calls run
// as part of a world tick.
constexpr int32_t BRIDGE = 35;
constexpr int32_t FARM = 2;  // job 2, work category 1
constexpr int32_t MINE = 16;  // job 3, work category 3
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t PLAIN = 26;
constexpr int32_t MOTHER = 88;
// Categories are what staffJob takes and what jobStack holds. They differ from the job numbers in
// jobRanking, where the farm is 2 and the mine 3.
constexpr int32_t FARMING = 1;
constexpr int32_t MINING = 3;
constexpr int32_t FOOD = 3;

// These three return references into the global arrays, so writing through them changes the game
// itself.
PlayerRecord& player(int32_t n) { return gGameSession.players[n]; }
StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }
PeepRecord& peep(int32_t slot) { return gPeepManager.peeps[slot]; }

class SkirmishJobsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        support::resetGame();
        // Emplaced here and not built with the fixture, because the reset has to come first and
        // the map has to go onto the cleared game.
        world.emplace(support::SmallWorld::StartedMap{});
        world->seeAll();
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
        // Staffing stamps colonists with this tick, so the tests below can expect 100.
        gGameMode.gameTick = 100;
        gGameMode.paused = 0;
        *gGameSession.gameOption(GAME_OPTION_LATE_PLAYERS) = 1;
        *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) = 1;
    }
    void TearDown() override {
        // Drops the event keepLevel may have made, so the next test does not inherit its stock
        // condition.
        gMissionManager.eventCount = 0;
        support::resetGame();
    }

    // A structure of the player on its registered list.
    int32_t listed(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
        world->putStructure(slot, type, owner, x, y);
        // Registration takes just the slot, so the structure has to stand there first.
        gSkirmishPlayers.registerStructure(slot);
        return slot;
    }
    // A colonist of player 3's roster, trained for the categories given.
    static int32_t colonist(int32_t x, int32_t y, std::initializer_list<int32_t> trainedFor, int32_t job = 0) {
        const int32_t slot = support::SmallWorld::placePeep(1, x, y, 3);
        PeepRecord& c = peep(slot);
        c.state = PEEP_LIVE;
        for (int32_t category : trainedFor) {
            const int32_t code = trainingCodeForWork(category);
            // Training codes are offset by 138, so code 138 is entry 0. A category without a code
            // gives 0 and is skipped, as 0 less 138 would point before the array.
            if (code != 0) c.training[code - 138] = 1;
        }
        c.jobStack[0] = static_cast<int16_t>(job);
        gGameSession.addToRoster(3, slot);
        return slot;
    }
    static void staff(int32_t category, int32_t structure, int32_t n) {
        const WorldTickScope inTick;
        gSkirmishPlayers.staffJob(3, category, structure, n);
    }
    static void review() {
        const WorldTickScope inTick;
        // The review is due once the countdown is at 0, so this call carries it out at once.
        player(3).jobReviewCountdown = 0;
        gSkirmishPlayers.reviewJobs(3);
    }
    // The keep level a mission's open stock condition sets for the kind.
    static void keepLevel(int32_t kind, int32_t level) {
        MissionManager& m = gMissionManager;
        // Wiped first, so the new condition is the only thing left in the event from earlier
        // cases.
        m.events[0] = {};
        m.eventCount = 1;
        m.events[0].conditions[0].type = CONDITION_RIVAL_STOCK_1;
        m.events[0].conditions[0].first = kind;
        m.events[0].conditions[0].second = level;
    }

    std::optional<support::SmallWorld> world;
};

// The settlement's bridge and farm, with plants for the farm and a
// warehouse holding its food; the air jobs at a known priority.
class JobReviewTest : public SkirmishJobsTest {
protected:
    void SetUp() override {
        SkirmishJobsTest::SetUp();
        PlayerRecord& p = player(3);
        p.playerKind = PLAYER_KIND_COMPUTER;
        listed(10, BRIDGE, 3, 300, 300);
        // The home is kept as a slot and a serial, and both have to come from the same structure.
        p.homeStructure = 10;
        p.homeStructureSerial = structure(10).serial;
        listed(11, FARM, 3, 330, 300);
        listed(12, WAREHOUSE, 3, 300, 330);
        // Job 0 at 1; job 1 at 20 (the air below 1,200 a dome).
        p.powerReserve = 0;
        p.lastPowerDemand = 0;
        p.domeCount = 1;
        p.domesWithAir = 1;
        p.airReserve = 1000;
    }
    static void food(int32_t n) { structure(12).goods[FOOD] = static_cast<uint16_t>(n); }
    static void plants(int32_t n) {
        // Any n above 0 places one plant, and 0 takes none away. That is why the case without
        // plants has to come first.
        if (n > 0) support::SmallWorld::placePlant(VEG_HYDROMORPHUS, 290, 318);
    }
};

TEST_F(JobReviewTest, TheFarmRanksByItsFoodAndDoublesWhenFoodIsShort) {
    struct Case {
        const char* what;
        int32_t food, keep, plants;
        uint16_t ranking[5];
    };
    // Job 1 stands at 20, jobs 0 and 8 (both at the bridge) at 1; the jobs
    // without a structure follow at 0 in their order. The plant, once
    // placed, stays for the later cases.
    const Case cases[] = {
        {"no plants: the farm is forgotten", 0, -1, 0, {1, 0, 8, 2, 3}},
        {"no food: 25", 0, -1, 1, {2, 1, 0, 8, 3}},
        {"little food: 12", 1, -1, 1, {1, 2, 0, 8, 3}},
        {"little food, short of its keep level: 24", 1, 5, 1, {2, 1, 0, 8, 3}},
        {"plenty, short: 4", 9, 20, 1, {1, 2, 0, 8, 3}},
        {"plenty: 2, still above the bridge's", 9, -1, 1, {1, 2, 0, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plants(c.plants);
        food(c.food);
        // Removes the condition of the case before; a keep of -1 then means that no keep level is
        // set.
        gMissionManager.eventCount = 0;
        if (c.keep >= 0) keepLevel(FOOD, c.keep);
        review();
        const PlayerRecord& p = player(3);
        EXPECT_EQ(p.surveyTallies[VEG_HYDROMORPHUS], c.plants);
        // The farm's job 2 leads only when it passes the 20 of job 1. It does so at 25 with no
        // food, and at 24, when a keep level of 5 over a stock of 1 doubles its 12. Doubling 2 to
        // 4 for a large stock is not enough, though it still beats the jobs at 1.
        for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(p.jobRanking[r], c.ranking[r]) << "rank " << r;
        // The last rank still goes to job 19, as jobs without a structure keep their order.
        EXPECT_EQ(p.jobRanking[19], 19);
        EXPECT_EQ(p.jobReviewCountdown, 40);
    }
}

TEST_F(JobReviewTest, TheReviewRunsEveryFortyFirstTurnAndStaffsTheFarm) {
    plants(1);
    const int32_t farmer = colonist(340, 340, {FARMING});
    PlayerRecord& p = player(3);
    // Far enough off that trading does not come due in the two turns played here.
    p.tradeCountdown = 10000;
    // At 1, this turn just counts down to 0 and the next one reviews. From 40 it takes 40 turns to
    // reach 0 and one more to review, which makes 41.
    p.jobReviewCountdown = 1;
    gGameSession.tail.ticksInQuarter = 3;
    gGameSession.tail.ticksInHour = 100;
    {
        const WorldTickScope inTick;
        gSkirmishPlayers.update();
    }
    EXPECT_EQ(p.jobReviewCountdown, 0);
    EXPECT_EQ(peep(farmer).jobStack[0], 0) << "the countdown turn reviews nothing";
    {
        const WorldTickScope inTick;
        gSkirmishPlayers.update();
    }
    EXPECT_EQ(p.jobReviewCountdown, 40);
    // The job stack holds category 1, not the farm's job number 2.
    EXPECT_EQ(peep(farmer).jobStack[0], FARMING);
    EXPECT_EQ(peep(farmer).jobStructures[0], 11);
}

TEST_F(SkirmishJobsTest, StaffingMovesOneColonistAtMostAndKeepsThoseStampedForHigherJobs) {
    player(3).playerKind = PLAYER_KIND_COMPUTER;
    listed(11, FARM, 3, 330, 300);
    listed(13, MINE, 3, 360, 300);
    // The four cover the choices: one already farming, one mining but able to farm, one free and
    // trained, and one who is not trained at all.
    const int32_t farmer = colonist(340, 340, {FARMING}, FARMING);
    const int32_t miner = colonist(342, 340, {FARMING, MINING}, MINING);
    const int32_t idle = colonist(344, 340, {FARMING});
    const int32_t untrained = colonist(346, 340, {});

    // One farmer is enough for n = 0: nobody moves.
    staff(FARMING, 11, 0);
    // Counting the workers also stamps them with the current tick. That stamp keeps them from
    // being taken for another job later in the same tick.
    EXPECT_EQ(peep(idle).jobStack[0], 0);
    EXPECT_EQ(peep(farmer).jobAssignTick, 100u) << "the farmer is stamped for the farm";

    // The mine is reviewed first and stamps its miner; the second farm
    // place then takes the idle colonist, not the miner.
    gGameMode.gameTick = 101;
    staff(MINING, 13, 0);
    // The place to fill is counted from 0. With n = 1 and one farmer the second place is open, so
    // one colonist moves; with n = 0 that farmer was already enough.
    staff(FARMING, 11, 1);
    EXPECT_EQ(peep(miner).jobStack[0], MINING);
    EXPECT_EQ(peep(idle).jobStack[0], FARMING);
    EXPECT_EQ(peep(idle).jobStructures[0], 11);
    // Two farmers now: the same call moves nobody else, and the untrained
    // colonist never moves.
    staff(FARMING, 11, 2);
    EXPECT_EQ(peep(untrained).jobStack[0], 0);
    EXPECT_EQ(peep(miner).jobStack[0], MINING) << "the miner was stamped this tick";

    // On a new tick the miner is free to go; a busy one is not.
    gGameMode.gameTick = 102;
    // Busy now, with the stamp from tick 101 out of date. The third farm place stays empty,
    // because the one colonist left is untrained.
    peep(miner).activity = 10000;
    staff(FARMING, 11, 2);
    EXPECT_EQ(peep(miner).jobStack[0], MINING);
    peep(miner).activity = 0;
    staff(FARMING, 11, 2);
    // The mine gives up its last miner here. What protects a worker is a stamp of the current
    // tick, not the number left at the old job.
    EXPECT_EQ(peep(miner).jobStack[0], FARMING);
    // Without a structure nothing happens.
    staff(MINING, 0, 5);
    EXPECT_EQ(peep(miner).jobStack[0], FARMING);
}

// The hive: its mother (the home) asks for creatures and hatches them.
class BreedingTest : public SkirmishJobsTest {
protected:
    void SetUp() override {
        SkirmishJobsTest::SetUp();
        PlayerRecord& p = player(2);
        p.playerKind = PLAYER_KIND_ALIEN_HIVE;
        world->putStructure(20, MOTHER, 2, 300, 300);
        p.homeStructure = 20;
        p.homeStructureSerial = structure(20).serial;
    }
    static void hour() {
        const WorldTickScope inTick;
        gSkirmishPlayers.setBreedingAims(2);
    }
};

TEST_F(BreedingTest, TheAimsFollowTheThreatAndTheGas) {
    struct Case {
        int32_t threat, gas;
        int32_t aim54, aim40;
        int16_t request;
    };
    // The gas steps are strict: 1,000 leaves the lowest aims and 1,001 lifts them. The request
    // also depends on what can be paid. At threat 3 with 150 gas, kind 54 at 400 is out of reach,
    // so kind 40 at 100 is asked for. With no gas there is no request, however high the aims.
    const Case cases[] = {
        {0, 500, 0, 2, 40},  {0, 1000, 0, 2, 40}, {0, 1001, 1, 3, 54}, {0, 3001, 2, 5, 54},
        {0, 5001, 3, 7, 54}, {1, 0, 2, 4, 0},     {3, 150, 2, 6, 40},  {5, 0, 4, 6, 0},
        {6, 0, 4, 8, 0},     {10, 0, 4, 10, 0},
    };
    PlayerRecord& p = player(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threat " << c.threat << ", gas " << c.gas);
        // One step down from one above: the hour leaves the case's threat.
        p.threat = c.threat + 1;
        // Three attacks are too few to hold the threat up, so it falls by one, and the count
        // starts again at 0 for the next hour.
        p.attacksSuffered = 3;
        p.gas = c.gas;
        // Emptied for each case, because a request still waiting would block the new one.
        structure(20).birthKind = 0;
        hour();
        EXPECT_EQ(p.threat, c.threat);
        EXPECT_EQ(p.attacksSuffered, 0);
        EXPECT_EQ(p.breedingAims[0], 0) << "no ripe plant: no harvesters";
        EXPECT_EQ(p.breedingAims[1], c.aim54);
        EXPECT_EQ(p.breedingAims[2], c.aim40);
        EXPECT_EQ(structure(20).birthKind, c.request);
    }
    // A pending request is left as it is.
    p.threat = 0;
    p.gas = 6000;
    // With threat 0 and 6,000 gas an empty request would have become 54, so a 53 that survives
    // shows the hour did not write over it.
    structure(20).birthKind = 53;
    hour();
    EXPECT_EQ(structure(20).birthKind, 53);
    // Seven attacks raise the threat, never above 10.
    p.threat = 10;
    p.attacksSuffered = 7;
    hour();
    EXPECT_EQ(p.threat, 10);
}

TEST_F(BreedingTest, TheAttackFlagRaisesTheWarAndCoolsDownWithTheThreat) {
    PlayerRecord& p = player(2);
    p.gas = 0;
    struct Step {
        int32_t attacks;
        int32_t threat, flag, war;
    };
    p.threat = 2;
    // Attacks push the threat to 3, which declares war; quiet hours bring it
    // back, and the war cools only once the threat is 0.
    const Step steps[] = {{7, 3, 1, 10}, {0, 2, 2, 10}, {0, 1, 3, 10}, {0, 0, 3, 9}, {0, 0, 3, 8}};
    // The flag is 1 in the hour war is declared, climbs to 3 and stays there. The war level holds
    // at 10 while the threat goes 3, 2, 1, then drops by one an hour from the hour the threat
    // reaches 0.
    for (const Step& s : steps) {
        p.attacksSuffered = s.attacks;
        hour();
        EXPECT_EQ(p.threat, s.threat);
        EXPECT_EQ(p.attackFlag, s.flag);
        EXPECT_EQ(p.warLevel, s.war);
    }
    // Skips the quiet hours between 8 and 1. When the level reaches 0 the flag is cleared with it,
    // although the threat had been at 0 for some time.
    p.warLevel = 1;
    hour();
    EXPECT_EQ(p.warLevel, 0);
    EXPECT_EQ(p.attackFlag, 0) << "the war is over";
}

TEST_F(BreedingTest, TheHomeHatchesTheRequestedCreatureAndThePlayerPaysItsGas) {
    PlayerRecord& p = player(2);
    p.gas = 1000;
    StructureRecord& home = structure(20);
    // The centre lies seven tiles in from the home's corner both ways, and the hatching distances
    // are measured from it.
    const int32_t centreX = home.tileX + 7;
    const int32_t centreY = home.tileY + 7;
    // Sets the two counters again before each turn, so that all turns run at the same point of the
    // quarter and the hour.
    auto tick = [] {
        gGameSession.tail.ticksInQuarter = 30;
        gGameSession.tail.ticksInHour = 300;
        const WorldTickScope inTick;
        gSkirmishPlayers.update();
    };
    // Each kind comes out at its own distance from the home's centre.
    struct Case {
        int16_t kind;
        int32_t gas, distance;
    };
    int32_t gas = p.gas;
    int32_t hatched = 0;
    // The player's gas goes from 1,000 to 900, 700 and 300 as the three kinds hatch.
    for (const Case c : {Case{40, 100, 3}, Case{53, 200, 5}, Case{54, 400, 7}}) {
        SCOPED_TRACE(c.kind);
        home.birthKind = c.kind;
        // The home's activity is the clock of the birth: at 4 nothing has hatched and the request
        // waits, at 5 the creature is there and has been paid for.
        home.activity = 4;
        tick();
        EXPECT_EQ(gPeepManager.countPeepsOfKind(2, c.kind), 0) << "the birth has not played yet";
        home.activity = 5;
        tick();
        ASSERT_EQ(gPeepManager.countPeepsOfKind(2, c.kind), 1);
        ++hatched;
        gas -= c.gas;
        EXPECT_EQ(p.gas, gas);
        EXPECT_EQ(home.birthKind, 0);
        // The turn does not return the new slot, so the creature is looked up by its kind. Slot 0
        // is left out, as placing uses 0 for no peep.
        for (int32_t slot = 1; slot < PEEP_SLOTS; ++slot) {
            const PeepRecord& b = peep(slot);
            if (b.state == PEEP_FREE || b.kind != c.kind) continue;
            EXPECT_EQ(b.owner, 2);
            // The larger of the two offsets is the distance, so a kind appears on a square ring.
            // Kind 40, for example, is 3 tiles off along one axis and at most 3 along the other.
            EXPECT_EQ(std::max(std::abs(b.tileX - centreX), std::abs(b.tileY - centreY)), c.distance);
            EXPECT_EQ(b.assignedStructure, 20);
            EXPECT_EQ(b.assignedStructureSerial, home.serial);
        }
        // Hatching has set the request to 0, so a further turn finds nothing to hatch.
        tick();
        EXPECT_EQ(gPeepManager.countPeepsOfKind(2, c.kind), 1) << "one creature a request";
    }
    // A kind the hive does not breed, or the hive option off, hatches nothing.
    home.birthKind = 41;
    tick();
    EXPECT_EQ(home.birthKind, 41);
    home.birthKind = 40;
    *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) = 0;
    // Called directly instead of through a turn, which shows that the upkeep itself heeds the
    // option. The request stays in place and no gas is taken.
    gSkirmishPlayers.breedingUpkeep(2);
    EXPECT_EQ(home.birthKind, 40);
    EXPECT_EQ(p.gas, gas);
    EXPECT_EQ(hatched, 3);
}

TEST_F(SkirmishJobsTest, TheHandOverGivesPlayerOneTheSettlementButWhatRunsItOnItsOwn) {
    world->putStructure(30, PLAIN, 3, 300, 300);
    world->putStructure(31, WAREHOUSE, 3, 330, 300);
    world->putStructure(32, BRIDGE, 3, 360, 300);
    // Player 4's structure, and the wasp of player 4 below, are bystanders: the hand-over must
    // leave both with their owner.
    world->putStructure(33, PLAIN, 4, 300, 330);
    world->flyLine(5, 1, 300, 340, 8, 3);
    // lastFlies belongs to the latest flyLine call, so the slot has to be read before the next
    // line is flown.
    const int32_t droid = world->lastFlies()[0];
    world->flyLine(21, 1, 302, 340, 8, 3);
    const int32_t wasp = world->lastFlies()[0];
    world->flyLine(21, 1, 304, 340, 8, 4);
    const int32_t othersWasp = world->lastFlies()[0];
    // Set to live by hand, so a wasp that is still live afterwards is known to have been handed on
    // and not removed.
    for (int32_t slot : {droid, wasp, othersWasp}) gFlyPool.records[slot].state = FLY_LIVE;
    const int32_t settler = colonist(320, 320, {});
    const int32_t robot = support::SmallWorld::placeRobot(49, 322, 320, 3);
    ASSERT_NE(robot, 0);

    gSkirmishPlayers.handOverToPlayerOne(3);

    // The plain structure changes owner, while the warehouse and the bridge are doomed. The craft
    // are split the same way: the droid is removed and the wasp goes to player 1.
    EXPECT_EQ(structure(30).owner, 1);
    EXPECT_EQ(structure(31).state, STRUCTURE_DOOMED);
    EXPECT_EQ(structure(32).state, STRUCTURE_DOOMED);
    EXPECT_EQ(structure(33).owner, 4);
    EXPECT_EQ(gFlyPool.records[droid].state, FLY_REMOVED);
    EXPECT_EQ(gFlyPool.records[wasp].owner, 1);
    EXPECT_EQ(gFlyPool.records[wasp].state, FLY_LIVE);
    EXPECT_EQ(gFlyPool.records[othersWasp].owner, 4);
    EXPECT_EQ(peep(settler).owner, 1);
    EXPECT_EQ(peep(settler).playerBit, 1);
    EXPECT_NE(player(1).rosterCount, 0);
    EXPECT_GE(gGameSession.findRosterSlot(settler), 0);
    // The settler is moved and not copied: the old roster is empty once the new one holds the
    // colonist.
    EXPECT_EQ(player(3).rosterCount, 0);
    EXPECT_EQ(gPeepManager.robots[robot].owner, 1);
}

TEST_F(SkirmishJobsTest, TheSurveyCountsTheHostileUnitsNearEachBase) {
    // The return type is spelled out as a reference so that the lines below write into the grid.
    // Left to deduction, the lambda would hand back a copy.
    auto level = [](int32_t n, int32_t x, int32_t y) -> int16_t& {
        return gMapGrid.baseDistance[n][MapView::tileToSlot(x, y)];
    };
    player(2).playerKind = PLAYER_KIND_ALIEN_HIVE;
    player(3).playerKind = PLAYER_KIND_ALIEN_HIVE;
    level(1, 300, 300) = 10;  // near player 1's base
    level(1, 310, 300) = 11;  // too far
    level(2, 320, 300) = 1;   // at player 2's hive
    support::SmallWorld::placePeep(1, 300, 300, 3);
    support::SmallWorld::placePeep(1, 300, 300, 1);  // player 1's own
    support::SmallWorld::placePeep(1, 310, 300, 3);
    support::SmallWorld::placePeep(1, 320, 300, 3);  // a hive next to a hive
    support::SmallWorld::placeRobot(49, 320, 300, 4);
    gSkirmishPlayers.surveyHostileUnits();
    // A distance of 10 still counts and 11 does not. Player 1's own peep stands on the same tile
    // as the one counted and is left out.
    EXPECT_EQ(gGameSession.hostileUnitsNearBase[1], 1);
    EXPECT_EQ(gGameSession.hostileUnitsNearBase[2], 1) << "only player 4's robot";
    EXPECT_EQ(gGameSession.hostileUnitsNearBase[3], 0);
}

TEST_F(SkirmishJobsTest, TheDeveloperTableHasALineForEachActingComputerPlayer) {
    PlayerRecord& p = player(2);
    p.playerKind = PLAYER_KIND_ALIEN_HIVE;
    p.credits = 1500;
    p.gas = 70;
    p.attacksSuffered = 3;
    p.threat = 4;
    p.warLevel = 10;
    SkirmishDebugCell cells[SKIRMISH_DEBUG_CELLS];
    ASSERT_EQ(gSkirmishPlayers.debugLine(2, cells), SKIRMISH_DEBUG_CELLS);
    // The second cell tells the kind of player: fr for the hive, and hu further down for a
    // computer settlement.
    const char* texts[] = {"2", "fr", "Cr:1500", "Gas:70", "atak:3", "threat:4", "war:10"};
    const int32_t xs[] = {6, 22, 42, 122, 202, 282, 362};
    for (int32_t i = 0; i < SKIRMISH_DEBUG_CELLS; ++i) {
        EXPECT_EQ(std::string(cells[i].text), texts[i]);
        EXPECT_EQ(cells[i].x, xs[i]);
    }
    player(3).playerKind = PLAYER_KIND_COMPUTER;
    ASSERT_EQ(gSkirmishPlayers.debugLine(3, cells), SKIRMISH_DEBUG_CELLS);
    EXPECT_EQ(std::string(cells[1].text), "hu");
    // The player is still of the computer kind, so it is standing down alone that takes the line
    // away.
    player(3).standDown = 1;
    EXPECT_EQ(gSkirmishPlayers.debugLine(3, cells), 0);
    EXPECT_EQ(gSkirmishPlayers.debugLine(1, cells), 0) << "a person's player has no line";
    // A result of 0 cells means no line, and a number that belongs to no player gets the same
    // answer.
    EXPECT_EQ(gSkirmishPlayers.debugLine(9, cells), 0);
}

}  // namespace
