// The world tick: one tick of the settlement in the fixed order every
// machine runs, with the 200-tick scheduler and the game clock.
//
// The order is the contract of network play: two machines that run the
// same chores at the same ticks call the same upkeep in the same order and
// draw the same random values, so they stay in step. Each call is reported
// to the call trace under its own name, which the order test reads.
//
// The tick in six steps:
//   1. the network phases: while the players load or a resynchronisation
//      runs, the tick does that step's work and nothing else;
//   2. the silent-peer time-out (one give-up answer per wait);
//   3. the step: both random cursors, the game tick and the scheduler, in
//      a game that is neither paused nor held by a menu;
//   4. the map upkeep, on every tick in any state (a paused game's leaves
//      the zones' relabel throttle alone);
//   5. the simulation upkeep, in a game that is not paused; a menu holds
//      only step 3, so structures, peeps and flies go on under it;
//   6. the pause countdown.
// A pause flag of -1 (a map start) becomes 0 and that one tick runs
// whatever a pause or a menu would hold.
#include <cstdint>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_announcements.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "net/world_tick_chores.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "ui/overlays.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "world/timed_markers.h"
#include "world/vegetation_manager.h"

namespace {

using app::traceStep;

constexpr uint32_t SILENT_PEER_WAIT_MS = 11000;
// The answer that gives up the wait and leaves the game.
constexpr int32_t WAIT_ANSWER_GIVE_UP = 2;
// Overlay 20 holds the clock's hours while it is shown.
constexpr int32_t CLOCK_HOLD_OVERLAY = 20;
constexpr int32_t PERIODIC_PICK_TICKS = 1200;
constexpr int32_t PERIODIC_PICKS = 13;
constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
// Session modes in which the clock does not run.
constexpr int32_t SESSION_MODE_NO_CLOCK_A = 1;
constexpr int32_t SESSION_MODE_NO_CLOCK_B = 6;
// The campaign missions whose hooks the scheduler fires.
constexpr int32_t FIRST_MISSION = 1;
constexpr int32_t SECOND_MISSION = 2;

void issueClientAnswer(int32_t nextPhase, int32_t choreType) {
    gMultiplayerManager.resyncPhase = nextPhase;
    gMultiplayerManager.issueChore(choreType);
}

// Step 1: true when the tick ends with the network's work.
bool runNetworkPhase() {
    MultiplayerManager& m = gMultiplayerManager;
    if (m.playersLoading != 0) {
        traceStep("network: players loading");
        if (m.isHost != 0) {
            traceStep("MultiplayerManager::waitForPlayersLoaded");
            m.waitForPlayersLoaded();
        }
        return true;
    }
    const int32_t phase = m.resyncPhase;
    if (phase == 0) return false;
    if (m.isHost != 0) {
        if (phase == 10) {
            traceStep("MultiplayerManager::compareCategoryChecksums");
            m.compareCategoryChecksums();
        } else if (phase == 1) {
            traceStep("MultiplayerManager::measureResyncData");
            m.measureResyncData();
        } else if (phase == 2) {
            traceStep("MultiplayerManager::sendResyncData");
            m.sendResyncData();
        } else if (phase > 2) {
            traceStep("MultiplayerManager::waitForResyncDone");
            m.waitForResyncDone();
        }
        return true;
    }
    if (phase == 10) {
        traceStep("CHORE_CATEGORY_SUMS");
        issueClientAnswer(11, CHORE_CATEGORY_SUMS);
    } else if (phase == 1) {
        traceStep("CHORE_ITEM_CHECKSUMS");
        issueClientAnswer(2, CHORE_ITEM_CHECKSUMS);
    } else if (phase == 3) {
        traceStep("CHORE_RESYNC_RECEIVED");
        issueClientAnswer(4, CHORE_RESYNC_RECEIVED);
    }
    return true;
}

// Step 2. The give-up answer goes out once per wait: issued on every tick
// until a handler closed the wait, it would flood the peer.
void checkSilentPeer() {
    MultiplayerManager& m = gMultiplayerManager;
    if (m.waitOpen == 0) {
        m.waitAnswerIssued = 0;
        return;
    }
    if (m.waitAnswerIssued != 0 || platform::nowMs() - m.waitStartMs <= SILENT_PEER_WAIT_MS) return;
    m.waitAnswerIssued = 1;
    traceStep("CHORE_WAIT_ANSWER");
    m.choreArgs[0] = WAIT_ANSWER_GIVE_UP;
    m.issueChore(CHORE_WAIT_ANSWER);
}

// Step 4, in any game state. A paused game's ticks change no simulation
// record: the zones' relabel throttle, saved with the session, counts the
// ticks a game is played, so that a pause moves no relabel; the rescan of
// the see-through marks (saved in the second tile flags) counts them too,
// so that a pause neither rewrites the marks nor moves the next rescan.
void runMapUpkeep(bool pausedGame) {
    traceStep("MapGrid::applyPendingRotation");
    gMapGrid.applyPendingRotation();
    traceStep("MapGrid::tickAnimationPhases");
    gMapGrid.tickAnimationPhases();
    if (!pausedGame) {
        traceStep("PathFinder::relabelZones");
        gPathFinder.relabelZones(0);
        traceStep("MapGrid::rescanOccupiedTiles");
        gMapGrid.rescanOccupiedTiles(0);
    }
    traceStep("MapGrid::tickEditorRebuilds");
    gMapGrid.tickEditorRebuilds();
    traceStep("MapGrid::restampStructures");
    gMapGrid.restampStructures();
    traceStep("MapGrid::rebuildTerrainSprites");
    gMapGrid.rebuildTerrainSprites();
    traceStep("PathFinder::resetRebuildRows");
    gPathFinder.resetRebuildRows(0);
    traceStep("Minimap::expireBlips");
    gMinimap.expireBlips();
    traceStep("FlyPool::centreViewOnHosts");
    gFlyPool.centreViewOnHosts();
}

// Step 5, the simulation upkeep of an in-game tick.
void runSimulationUpkeep(GameSession& session) {
    traceStep("GameSession::clearTickCounters");
    session.clearTickCounters();
    traceStep("MapGrid::tickTileDecay");
    gMapGrid.tickTileDecay();
    traceStep("GameSession::sortAllDroidRequests");
    session.sortAllDroidRequests(1);
    traceStep("GameSession::sortAllRepairRequests");
    session.sortAllRepairRequests();
    traceStep("GameSession::redrawPeriodicPicks");
    session.redrawPeriodicPicks();
    traceStep("GameSession::refreshRosters");
    session.refreshRosters();
    traceStep("VegetationManager::tickGrowthCycle");
    gVegetationManager.tickGrowthCycle();
    traceStep("StructureManager::updateReserves");
    gStructureManager.updateReserves();
    traceStep("StructureManager::tick");
    gStructureManager.tick();
    traceStep("StructureManager::tickAnimObjects");
    gStructureManager.tickAnimObjects();
    traceStep("VegetationManager::tick");
    gVegetationManager.tick();
    traceStep("VegetationManager::tickGroundItems");
    gVegetationManager.tickGroundItems();
    traceStep("MissionManager::evaluateEvents");
    gMissionManager.evaluateEvents(0);
    traceStep("ObjectiveBar::layout");
    gMissionManager.objectiveBar.layout();
    traceStep("MissionManager::updateDrops");
    gMissionManager.updateDrops();
    traceStep("PathFinder::update");
    gPathFinder.update();
    traceStep("PeepManager::updatePeeps");
    gPeepManager.updatePeeps();
    traceStep("PeepManager::updateColonistNeedsAndRelations");
    gPeepManager.updateColonistNeedsAndRelations();
    traceStep("PeepManager::updateRobots");
    gPeepManager.updateRobots();
    traceStep("PeepManager::runLavaBeetleSpawnPoints");
    gPeepManager.runLavaBeetleSpawnPoints();
    traceStep("MeteorShower::update");
    gFlyPool.meteorShower.update();
    traceStep("FlyPool::assignBikeRides");
    gFlyPool.assignBikeRides();
    traceStep("FlyPool::updateAll");
    gFlyPool.updateAll();
    traceStep("SkirmishPlayers::update");
    gSkirmishPlayers.update();
    traceStep("GameSession::recordHourlyHistory");
    session.recordHourlyHistory();
    traceStep("MapGrid::tickAmbientEvents");
    gMapGrid.tickAmbientEvents();
    traceStep("NoticeTimer::tick");
    gNoticeTimer.tick();
    traceStep("TimedMarkerList::expire");
    gTimedMarkerList.expire();
    traceStep("GameSession::runTouristVisits");
    session.runTouristVisits();
    traceStep("StructureManager::runLateTypePass");
    gStructureManager.runLateTypePass();
    traceStep("MissionManager::runDayHookCountdown");
    gMissionManager.runDayHookCountdown();
    traceStep("announceMilitaryWarnings");
    announceMilitaryWarnings();
    traceStep("TutorialController::update");
    gTutorialController.update();
    traceStep("GameSession::rollTickTallies");
    session.rollTickTallies();
}

// The pause countdown of the chores that act while paused: they lift the
// pause for a few ticks, and it falls again when the countdown ends.
void runPauseCountdown() {
    GameMode& mode = gGameMode;
    if (mode.pauseCountdown == 0) return;
    if (--mode.pauseCountdown == 0) mode.paused = 1;
}

// The step of a cycle step's job (the scheduler's table).
void runStepJob(GameSession& session, int32_t step) {
    if (step >= 31 && step <= 34) {
        app::traceCall("VegetationManager::updatePlayerVegetationScore", step - 30);
        gVegetationManager.updatePlayerVegetationScore(step - 30, 1);
    } else if (step == 50 || step == 100 || step == 150 || step == 199) {
        traceStep("checkAdvisorHints");
        checkAdvisorHints();
    } else if (step >= 61 && step <= 64) {
        app::traceCall("GameSession::evaluatePlayerStructures", step - 60);
        session.evaluatePlayerStructures(step - 60);
    } else if (step == 95) {
        traceStep("GameSession::recheckState");
        session.recheckState();
    }
}

void rollLedger(SessionTail& tail) {
    for (LedgerRow& row : tail.moneyLedger) {
        row.incomeYesterday = row.incomeToday < 0 ? 0 : row.incomeToday;
        row.expenseYesterday = row.expenseToday < 0 ? 0 : row.expenseToday;
        row.incomeToday = 0;
        row.expenseToday = 0;
    }
}

}  // namespace

void GameSession::worldTick() {
    // The missions, computer players and tutorial act through tick chores.
    const WorldTickScope scope;
    GameMode& mode = gGameMode;
    const bool forced = mode.paused == -1;
    if (forced) mode.paused = 0;

    if (runNetworkPhase()) return;
    checkSilentPeer();

    const bool inGame = mode.isInGame();
    const bool paused = mode.paused == 1;
    stepRan = inGame && !paused && (forced || !mode.isSimulationHeld());
    if (stepRan) {
        traceStep("RandomTable::skip");
        gRandomTable.skip();
        gRandomTable.skipSecondary();
        ++mode.gameTick;
        traceStep("GameSession::runCycleScheduler");
        runCycleScheduler();
    }
    runMapUpkeep(inGame && paused);
    if (inGame && !paused) runSimulationUpkeep(*this);
    runPauseCountdown();
}

void GameSession::runCycleScheduler() {
    runStepJob(*this, cycleStep);
    const bool inSession = gMultiplayerManager.sessionOpen != 0;
    if (inSession) {
        traceStep("MultiplayerManager::detectSplinter");
        gMultiplayerManager.detectSplinter();
    }
    // A step out of range (a damaged file the load check missed) starts the
    // cycle again rather than counting up for ever.
    ++cycleStep;
    if (cycleStep >= CYCLE_STEPS || cycleStep < 0) {
        cycleStep = 0;
        if (inSession) {
            traceStep("MultiplayerManager::computeStateChecksums");
            gMultiplayerManager.computeStateChecksums(0);
        }
    }
    ++tail.sessionTicks;
    if (gGameMode.gameKind == SESSION_MODE_NO_CLOCK_A || gGameMode.gameKind == SESSION_MODE_NO_CLOCK_B) return;
    advanceClock(cycleStep == 0 ? 1 : 0, cycleStep);

    if (tail.hourChanged != 0) {
        traceStep("PeepManager::sessionHook");
        gPeepManager.sessionHook();
        traceStep("GameSession::payWages");
        payWages();
        MissionManager& missions = gMissionManager;
        if (missions.missionIndex == FIRST_MISSION && missions.firstMissionOneShot == 0 &&
            gPeepManager.countLivingColonistsWithCondition(MISSION_PLAYER) > 0) {
            missions.firstMissionOneShot = 1;
            traceStep("TutorialController::updateButtonFlags");
            gTutorialController.updateButtonFlags();
        }
    }
    if (tail.dayChanged != 0) {
        traceStep("ledger roll");
        rollLedger(tail);
        MissionManager& missions = gMissionManager;
        if (missions.missionIndex == SECOND_MISSION && tail.day == 4) {
            traceStep("MissionManager::scheduleDayHook(1)");
            missions.scheduleDayHook(1);
        } else if (missions.missionIndex == FIRST_MISSION && tail.day == 1) {
            traceStep("MissionManager::scheduleDayHook(2)");
            missions.scheduleDayHook(2);
        }
    }
}

void GameSession::advanceClock(int32_t isCycleStart, int32_t step) {
    ++tail.ticksInQuarter;
    ++tail.ticksInHour;
    ++tail.ticksInDay;
    tail.hourChanged = 0;
    tail.dayChanged = 0;
    tail.missionArmed = 0;
    if (step % QUARTER_TICKS == 1) {
        tail.missionArmed = 1;
        tail.ticksInQuarter = 0;
    }
    // Overlay 20 has no registered overlay and counts as not shown on every
    // machine alike.
    if (isOverlayShown(CLOCK_HOLD_OVERLAY) != 0 || isCycleStart == 0) return;
    ++tail.hour;
    tail.hourChanged = 1;
    tail.ticksInHour = 0;
    if (tail.hour < HOURS_PER_DAY) return;
    tail.hour = 0;
    ++tail.day;
    tail.dayChanged = 1;
    tail.ticksInDay = 0;
}

void GameSession::setDay(int32_t day) {
    tail.day = day;
    tail.hour = 0;
    tail.dayChanged = 0;
    tail.hourChanged = 0;
}

void GameSession::clearTickCounters() {
    for (int32_t p = FIRST_PLAYER; p <= LAST_PLAYER; ++p) {
        if (tail.playerCountdowns[p] > 0) --tail.playerCountdowns[p];
        PlayerRecord& r = players[p];
        r.tickTally = 0;
        for (int32_t& tally : r.tickTallies) tally = 0;
        for (int32_t& tally : r.attacksSeenThisTick) tally = 0;
        r.attackTallyThisTick = 0;
        for (uint16_t& flag : r.peepTickFlags) flag = 0;
        r.creatureTickFlag = 0;
    }
}

void GameSession::redrawPeriodicPicks() {
    for (int32_t p = FIRST_PLAYER; p <= LAST_PLAYER; ++p) {
        PlayerRecord& r = players[p];
        if (++r.ticksSincePeriodicPick < PERIODIC_PICK_TICKS) continue;
        r.ticksSincePeriodicPick = 0;
        r.periodicPick = static_cast<uint16_t>(gRandomTable.next() % PERIODIC_PICKS);
    }
}

void GameSession::rollTickTallies() {
    for (int32_t k = 0; k < 2; ++k) {
        tail.previousTickTallyPair[k] = tail.tickTallyPair[k];
        tail.tickTallyPair[k] = 0;
    }
}
