// The world tick's order, and what holds which part of it: the network
// phases, a menu, the front end, the pause and its countdown, and the
// silent peer's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "ui/dialog_window.h"
#include "session_fixture.h"

namespace {

// Runs one world tick at a time and checks which calls it makes, in what order, and how far it
// moves the clock words. Each test sets the global game, session and network state, then goes
// through tick(), which logs a single worldTick() and keeps the entries named in the four lists
// below. The same lists, joined by concat, are the expected sequences, so their order is part of
// the check. A call whose name is in none of them is dropped unseen, so a new step of the tick
// needs its name added here.
const std::vector<std::string> STEP_CALLS = {"RandomTable::skip", "GameSession::runCycleScheduler"};

// These ten run in a game, under a menu and outside a game alike. The pause test removes two of
// them by position, so moving an entry means changing that erase as well.
const std::vector<std::string> MAP_CALLS = {
    "MapGrid::applyPendingRotation", "MapGrid::tickAnimationPhases", "PathFinder::relabelZones",
    "MapGrid::rescanOccupiedTiles",  "MapGrid::tickEditorRebuilds",  "MapGrid::restampStructures",
    "MapGrid::rebuildTerrainSprites", "PathFinder::resetRebuildRows", "Minimap::expireBlips",
    "FlyPool::centreViewOnHosts",
};

// Compared element by element, so two steps swapped in the tick fail the tests even when both
// still run. A menu leaves this list running; a pause and the front end hold it.
const std::vector<std::string> SIMULATION_CALLS = {
    "GameSession::clearTickCounters",
    "MapGrid::tickTileDecay",
    "GameSession::sortAllDroidRequests",
    "GameSession::sortAllRepairRequests",
    "GameSession::redrawPeriodicPicks",
    "GameSession::refreshRosters",
    "VegetationManager::tickGrowthCycle",
    "StructureManager::updateReserves",
    "StructureManager::tick",
    "StructureManager::tickAnimObjects",
    "VegetationManager::tick",
    "VegetationManager::tickGroundItems",
    "MissionManager::evaluateEvents",
    "ObjectiveBar::layout",
    "MissionManager::updateDrops",
    "PathFinder::update",
    "PeepManager::updatePeeps",
    "PeepManager::updateColonistNeedsAndRelations",
    "PeepManager::updateRobots",
    "PeepManager::runLavaBeetleSpawnPoints",
    "MeteorShower::update",
    "FlyPool::assignBikeRides",
    "FlyPool::updateAll",
    "SkirmishPlayers::update",
    "GameSession::recordHourlyHistory",
    "MapGrid::tickAmbientEvents",
    "NoticeTimer::tick",
    "TimedMarkerList::expire",
    "GameSession::runTouristVisits",
    "StructureManager::runLateTypePass",
    "MissionManager::runDayHookCountdown",
    "announceMilitaryWarnings",
    "TutorialController::update",
    "GameSession::rollTickTallies",
};

// Serves as a filter, and its order means nothing: the network cases write out their own expected
// calls. With the names known here, a network call that strays into an ordinary tick shows up as
// an extra entry.
const std::vector<std::string> NETWORK_CALLS = {
    "network: players loading",
    "MultiplayerManager::waitForPlayersLoaded",
    "MultiplayerManager::compareCategoryChecksums",
    "MultiplayerManager::measureResyncData",
    "MultiplayerManager::sendResyncData",
    "MultiplayerManager::waitForResyncDone",
    "CHORE_CATEGORY_SUMS",
    "CHORE_ITEM_CHECKSUMS",
    "CHORE_RESYNC_RECEIVED",
    "CHORE_WAIT_ANSWER",
};

// Takes pointers so that the braced list does not copy the vectors; they need to live only until
// the call returns.
std::vector<std::string> concat(std::initializer_list<const std::vector<std::string>*> parts) {
    std::vector<std::string> all;
    for (const auto* p : parts) all.insert(all.end(), p->begin(), p->end());
    return all;
}

// The tick's own calls, in the order the log saw them; what the called
// upkeep reports of itself is left out.
std::vector<std::string> tickCalls(const support::CallLog& log) {
    const std::vector<std::string> known =
        concat({&STEP_CALLS, &MAP_CALLS, &SIMULATION_CALLS, &NETWORK_CALLS});
    std::vector<std::string> seen;
    // Repeats are kept, so a step that runs twice in one tick appears twice and breaks the
    // comparison.
    for (const std::string& e : log.entries())
        if (std::find(known.begin(), known.end(), e) != known.end()) seen.push_back(e);
    return seen;
}

// Starts each test inside a game (state 14) with the cycle step at 10, in a small world of its own
// and on a fake clock that moves when a test sets it.
class WorldTickTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Built here and not as a member initialiser, so that it comes after the base fixture's
        // SetUp.
        world_ = std::make_unique<support::SmallWorld>(100);
        gGameMode.state = 14;
        gGameSession.cycleStep = 10;
    }

    // One tick; the tick's own calls, and what it did to the clock words.
    struct Seen {
        std::vector<std::string> calls;
        int32_t ticks;   // the game tick's rise
        int32_t steps;   // the cycle step's
        int32_t cursor;  // the main cursor's
    };
    // The clock words are read before the call and subtracted after it, so the result holds rises
    // and not absolute values. The log is new for each tick, which keeps setup work and earlier
    // ticks out of the calls.
    Seen tick() {
        const int32_t tickBefore = gGameMode.gameTick;
        const int32_t stepBefore = gGameSession.cycleStep;
        const uint32_t cursorBefore = gRandomTable.mainCursor;
        support::CallLog log;
        gGameSession.worldTick();
        return Seen{tickCalls(log), gGameMode.gameTick - tickBefore, gGameSession.cycleStep - stepBefore,
                    static_cast<int32_t>(gRandomTable.mainCursor) - static_cast<int32_t>(cursorBefore)};
    }

    // Declared ahead of scopedClock_, which takes its source: members are built in this order and
    // destroyed in reverse, so the fake clock outlives its use.
    platform::FakeClock clock_;
    platform::ScopedClock scopedClock_{clock_.source()};
    std::unique_ptr<support::SmallWorld> world_;
};

TEST_F(WorldTickTest, AnInGameTickRunsTheStepTheMapUpkeepAndTheSimulationInTheirOrder) {
    // The pair 3 and 4 must turn up as the previous tick's pair, with the current pair back at
    // zero for the next tick.
    gGameSession.tail.tickTallyPair[0] = 3;
    gGameSession.tail.tickTallyPair[1] = 4;
    const Seen seen = tick();
    // Equality covers order, gaps and extras at once: 2 step calls, 10 of the map and 34 of the
    // simulation, 46 in all.
    EXPECT_EQ(seen.calls, concat({&STEP_CALLS, &MAP_CALLS, &SIMULATION_CALLS}));
    EXPECT_EQ(seen.ticks, 1);
    EXPECT_EQ(seen.steps, 1);
    EXPECT_EQ(gGameSession.tail.previousTickTallyPair[0], 3u);
    EXPECT_EQ(gGameSession.tail.previousTickTallyPair[1], 4u);
    EXPECT_EQ(gGameSession.tail.tickTallyPair[0], 0u);
    EXPECT_EQ(gGameSession.tail.tickTallyPair[1], 0u);
}

TEST_F(WorldTickTest, AMenuHoldsOnlyTheCursorsTheGameTickAndTheScheduler) {
    // What the upkeep itself draws, besides the step's skip.
    const int32_t upkeepDraws = tick().cursor - 1;
    const uint32_t secondary = gRandomTable.secondaryCursor;
    gPopupDialogWindow.shownId = 15;  // help
    // The held state is the premise of all that follows, so the test stops here if the dialog does
    // not bring it about.
    ASSERT_TRUE(gGameMode.isSimulationHeld());
    const Seen seen = tick();
    EXPECT_EQ(seen.calls, concat({&MAP_CALLS, &SIMULATION_CALLS})) << "structures, peeps and flies go on";
    EXPECT_EQ(seen.ticks, 0);
    EXPECT_EQ(seen.steps, 0);
    // If the first tick moved the cursor by n + 1, one of that was the skip, and the held tick
    // must move it by exactly n.
    EXPECT_EQ(seen.cursor, upkeepDraws) << "no skip";
    EXPECT_EQ(gRandomTable.secondaryCursor, secondary);
    // A map start's -1 runs whatever would be held, once.
    gGameMode.paused = -1;
    // The help dialog is still open, yet the tick rises. The -1 is used up and becomes 0, so the
    // following tick is held by the dialog again.
    EXPECT_EQ(tick().ticks, 1);
    EXPECT_EQ(gGameMode.paused, 0);
    EXPECT_EQ(tick().ticks, 0);
}

TEST_F(WorldTickTest, OutsideAGameOnlyTheNetworkTheMapUpkeepAndTheCountdownRun) {
    gGameMode.state = 3;
    gGameMode.pauseCountdown = 2;
    const Seen seen = tick();
    // Neither a step nor a simulation call may appear, while the pause countdown still falls from
    // 2 to 1.
    EXPECT_EQ(seen.calls, MAP_CALLS);
    EXPECT_EQ(seen.ticks, 0);
    EXPECT_EQ(gGameMode.pauseCountdown, 1u);
}

TEST_F(WorldTickTest, APauseHoldsTheStepAndTheSimulationAndACountdownOfThreeRunsThreeTicks) {
    gGameMode.paused = 1;
    const int32_t relabelCountdown = gGameSession.tail.zoneRelabelCountdown;
    Seen seen = tick();
    // The zones' relabel throttle is the session's, and the see-through
    // rescan writes saved tile flags: a paused tick leaves both.
    std::vector<std::string> pausedCalls = MAP_CALLS;
    // Positions 2 and 3 are PathFinder::relabelZones and MapGrid::rescanOccupiedTiles; the end of
    // the range is exclusive, which leaves eight calls.
    pausedCalls.erase(pausedCalls.begin() + 2, pausedCalls.begin() + 4);
    EXPECT_EQ(seen.calls, pausedCalls);
    EXPECT_EQ(gGameSession.tail.zoneRelabelCountdown, relabelCountdown);
    EXPECT_EQ(seen.ticks, 0);
    // A chore that acts while paused lifts the pause for three ticks.
    gGameMode.paused = 0;
    gGameMode.pauseCountdown = 3;
    for (int32_t i = 0; i < 3; ++i) {
        seen = tick();
        EXPECT_EQ(seen.ticks, 1) << i;
        // Compares just the number of calls, 46 for a full tick; their order is settled by the
        // first test.
        EXPECT_EQ(seen.calls.size(), STEP_CALLS.size() + MAP_CALLS.size() + SIMULATION_CALLS.size()) << i;
    }
    // The third tick uses up the countdown and puts the pause back, so the fourth no longer moves
    // the game tick.
    EXPECT_EQ(gGameMode.paused, 1);
    EXPECT_EQ(tick().ticks, 0);
}

TEST_F(WorldTickTest, TheNetworkPhasesRunInsteadOfTheTickOnTheHostAndOnAClient) {
    // One row of the table: the session fields put in before the tick, the calls expected from it,
    // and the phase it must leave behind.
    struct Case {
        const char* what;
        int32_t host, loading, phase;
        std::vector<std::string> calls;
        int32_t phaseAfter;
    };
    // An empty call list means that not even the map upkeep ran. Where the phase moves on, as from
    // 10 to 11 on a client, the next tick finds a different phase and does not send the same chore
    // again.
    const Case cases[] = {
        {"host, loading", 1, 1, 0, {"network: players loading", "MultiplayerManager::waitForPlayersLoaded"}, 0},
        {"client, loading", 0, 1, 0, {"network: players loading"}, 0},
        {"host, phase 10", 1, 0, 10, {"MultiplayerManager::compareCategoryChecksums"}, 10},
        // Alone, the host's measure has no item sums to wait for.
        {"host, phase 1", 1, 0, 1, {"MultiplayerManager::measureResyncData"}, 2},
        {"host, phase 2", 1, 0, 2, {"MultiplayerManager::sendResyncData"}, 2},
        {"host, phase 3", 1, 0, 3, {"MultiplayerManager::waitForResyncDone"}, 3},
        {"host, phase 7", 1, 0, 7, {"MultiplayerManager::waitForResyncDone"}, 7},
        {"host, negative", 1, 0, -1, {}, -1},
        {"client, phase 10", 0, 0, 10, {"CHORE_CATEGORY_SUMS"}, 11},
        {"client, phase 1", 0, 0, 1, {"CHORE_ITEM_CHECKSUMS"}, 2},
        {"client, phase 3", 0, 0, 3, {"CHORE_RESYNC_RECEIVED"}, 4},
        {"client, phase 2", 0, 0, 2, {}, 2},
    };
    for (const Case& c : cases) {
        MultiplayerManager& m = gMultiplayerManager;
        // The rows share one fixture, so all four fields are written anew each time; otherwise the
        // phase left by one row would leak into the next.
        m.sessionOpen = 1;
        m.isHost = c.host;
        m.playersLoading = c.loading;
        m.resyncPhase = c.phase;
        const Seen seen = tick();
        EXPECT_EQ(seen.calls, c.calls) << c.what;
        EXPECT_EQ(seen.ticks, 0) << c.what;
        EXPECT_EQ(m.resyncPhase, c.phaseAfter) << c.what;
    }
    // With the phases done the tick goes on, in a session as alone.
    gMultiplayerManager.resyncPhase = 0;
    // The session is still open and the last row's client role still stands, so the phase of 0 is
    // what lets the tick through.
    EXPECT_EQ(tick().ticks, 1);
}

TEST_F(WorldTickTest, ASilentPeersWaitGivesUpOnceAfterElevenSeconds) {
    MultiplayerManager& m = gMultiplayerManager;
    clock_.ms = 50000;
    m.waitOpen = 1;
    // The wait begins at 39,000, so the first tick sees exactly 11,000 ms and stays quiet; one
    // millisecond later it is 11,001 and the chore goes out.
    m.waitStartMs = 50000 - 11000;
    std::vector<std::string> calls = tick().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CHORE_WAIT_ANSWER"), 0) << "11,000 ms is not more";
    clock_.ms = 50001;
    calls = tick().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CHORE_WAIT_ANSWER"), 1);
    EXPECT_EQ(m.choreArgs[0], 2u) << "give up and leave";
    EXPECT_EQ(tick().ticks, 1) << "the tick goes on";
    // Until a handler closes the wait the peer is not asked again.
    for (int32_t i = 0; i < 5; ++i) {
        calls = tick().calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "CHORE_WAIT_ANSWER"), 0) << i;
    }
    m.waitOpen = 0;
    tick();
    m.waitOpen = 1;
    // The tick with the wait closed lies between the two waits. This start is already 20,000 ms
    // back, so the chore is due on the first tick after reopening.
    m.waitStartMs = clock_.ms - 20000;
    calls = tick().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CHORE_WAIT_ANSWER"), 1) << "a new wait";
}

TEST_F(WorldTickTest, TheStepDrawsOnlyItsSkipsThePicksOneValueAndTheTalliesStartAgain) {
    // A tick without a pick: the skip and what the upkeep draws.
    for (int32_t p = 1; p <= 4; ++p)
        gGameSession.players[p].ticksSincePeriodicPick = static_cast<uint16_t>(p == 2 ? 1198 : 10);
    // This tick also ages the pick counters: player 2 goes from 1198 to 1199 and the others from
    // 10 to 11. The next one brings player 2 to 1200, where the pick falls due and the counter
    // restarts at 0, while player 1 reads 12.
    const int32_t plainDraws = tick().cursor;
    // Fed by tallies of a tick, cleared by the next one's start.
    for (int32_t p = 1; p <= 4; ++p) {
        PlayerRecord& r = gGameSession.players[p];
        r.tickTally = 5;
        r.attackTallyThisTick = 6;
        r.peepTickFlags[1] = 1;
        gGameSession.tail.playerCountdowns[p] = p == 3 ? 0 : 4;
    }
    const uint16_t pickBefore = gGameSession.players[2].periodicPick;
    // Read before the tick, since the tick moves the cursor away from this value.
    const int32_t expectedPick = gRandomTable.values[gRandomTable.mainCursor] % 13;
    const Seen seen = tick();
    EXPECT_EQ(seen.cursor, plainDraws + 1) << "player 2's pick, one value";
    EXPECT_EQ(gGameSession.players[2].ticksSincePeriodicPick, 0);
    EXPECT_EQ(gGameSession.players[2].periodicPick, expectedPick) << "was " << pickBefore;
    EXPECT_EQ(gGameSession.players[1].ticksSincePeriodicPick, 12);
    for (int32_t p = 1; p <= 4; ++p) {
        const PlayerRecord& r = gGameSession.players[p];
        EXPECT_EQ(r.tickTally, 0) << p;
        EXPECT_EQ(r.attackTallyThisTick, 0) << p;
        EXPECT_EQ(r.peepTickFlags[1], 0) << p;
        // A countdown of 4 falls to 3, and player 3's stays at 0 instead of going below it.
        EXPECT_EQ(gGameSession.tail.playerCountdowns[p], p == 3 ? 0 : 3) << p;
    }
}

}  // namespace
