// The game clock and the 200-tick scheduler: the hour at the cycle's wrap,
// the missions armed at each quarter, the day after 24 hours, the modes
// without a clock, the jobs of the cycle's steps, and the hour's and the
// day's work (the payday's call, the ledger roll, the mission hooks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "session_fixture.h"

namespace {

// Each test writes the step, hour and day straight into gGameSession, calls runCycleScheduler()
// and reads the result from the session's tail or from a CallLog. A log starts empty, so a new one
// for each call hears that call alone, while one kept over several calls adds them up. One call is
// one tick: the step moves on by one, and only its way from 199 back to 0 moves the hour.
class ClockTest : public SessionTest {
protected:
    SessionTail& tail() { return gGameSession.tail; }
};

TEST_F(ClockTest, TheCycleStepDrivesTheQuartersTheHoursAndTheDays) {
    struct Case {
        const char* what;
        int32_t step, hour, day, sessionMode;
        int32_t stepAfter, hourAfter, dayAfter;
        uint32_t hourChanged, dayChanged, armed;
    };
    // The arming falls on the tick that leaves step 1 or 51 behind, so the rows start one step
    // earlier, at 0 and 50. The 400 row is treated as a wrap: the step ends at 0 and the hour
    // still goes from 5 to 6.
    const Case cases[] = {
        {"199 wraps to 0: the next hour", 199, 5, 2, 0, 0, 6, 2, 1, 0, 0},
        {"0 to 1 arms the missions, no hour", 0, 5, 2, 0, 1, 5, 2, 0, 0, 1},
        {"50 to 51 arms them", 50, 5, 2, 0, 51, 5, 2, 0, 0, 1},
        {"151 to 152 does not", 151, 5, 2, 0, 152, 5, 2, 0, 0, 0},
        {"hour 23 to the next day", 199, 23, 2, 0, 0, 0, 3, 1, 1, 0},
        {"session mode 1: no clock", 199, 5, 2, 1, 0, 5, 2, 0, 0, 0},
        {"session mode 6: no clock", 0, 5, 2, 6, 1, 5, 2, 0, 0, 0},
        {"a damaged step starts the cycle again", 400, 5, 2, 0, 0, 6, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        support::resetGame();
        gGameMode.gameKind = c.sessionMode;
        gGameSession.cycleStep = c.step;
        tail().hour = c.hour;
        tail().day = c.day;
        // Both flags go in as 1 so that the scheduler has to clear them itself. The row from 151
        // to 152 would pass without any clearing if they started at 0.
        tail().hourChanged = 1;
        tail().missionArmed = 1;
        gGameSession.runCycleScheduler();
        EXPECT_EQ(gGameSession.cycleStep, c.stepAfter) << c.what;
        EXPECT_EQ(tail().hour, c.hourAfter) << c.what;
        EXPECT_EQ(tail().day, c.dayAfter) << c.what;
        // The session's tick count goes on in the modes without a clock too, so this check stands
        // before the rows of modes 1 and 6 are left. The value 1 also needs the reset at the top
        // of the loop.
        EXPECT_EQ(tail().sessionTicks, 1u) << c.what;
        if (c.sessionMode != 0) continue;  // the flags are the clock's
        EXPECT_EQ(tail().hourChanged, c.hourChanged) << c.what;
        EXPECT_EQ(tail().dayChanged, c.dayChanged) << c.what;
        EXPECT_EQ(tail().missionArmed, c.armed) << c.what;
    }
}

// A day is 24 hours of 200 ticks. The fixture starts at step 0, so the wraps come on ticks 200,
// 400 and so on, and the 24th falls on tick 4800, the last one of the loop.
TEST_F(ClockTest, ADayIs4800TicksAndSetDayStartsItClean) {
    int32_t hours = 0, days = 0;
    for (int32_t t = 0; t < 4800; ++t) {
        gGameSession.runCycleScheduler();
        // The flags are added up on every tick, so a flag left standing for a second tick would
        // push the sums past 24 and 1.
        hours += static_cast<int32_t>(tail().hourChanged);
        days += static_cast<int32_t>(tail().dayChanged);
    }
    EXPECT_EQ(hours, 24);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(tail().day, 1);
    EXPECT_EQ(tail().hour, 0);
    EXPECT_EQ(tail().ticksInDay, 0u) << "the day began on the last tick";
    EXPECT_EQ(tail().ticksInHour, 0u);
    // The quarter's count is not restarted by the new day. Its last restart is at step 151 of the
    // last hour, which is tick 4751, and 4800 - 4751 gives the same 49 as the remainder here.
    EXPECT_EQ(tail().ticksInQuarter, 4799u % 50);

    // The last tick of the loop left both change flags at 1, so the two zeros below come from
    // setDay.
    gGameSession.setDay(9);
    EXPECT_EQ(tail().day, 9);
    EXPECT_EQ(tail().hour, 0);
    EXPECT_EQ(tail().hourChanged, 0u);
    EXPECT_EQ(tail().dayChanged, 0u);
}

TEST_F(ClockTest, EachStepOfTheCycleRunsItsJob) {
    // The step is the value before the call: a job listed at 199 runs on the tick that wraps to 0,
    // and the row for 0 has none.
    struct Case {
        int32_t step;
        const char* job;  // null: the step has none
    };
    const Case cases[] = {
        {30, nullptr},
        {31, "VegetationManager::updatePlayerVegetationScore(1)"},
        {32, "VegetationManager::updatePlayerVegetationScore(2)"},
        {33, "VegetationManager::updatePlayerVegetationScore(3)"},
        {34, "VegetationManager::updatePlayerVegetationScore(4)"},
        {35, nullptr},
        {49, nullptr},
        {50, "checkAdvisorHints"},
        {60, nullptr},
        {61, "GameSession::evaluatePlayerStructures(1)"},
        {64, "GameSession::evaluatePlayerStructures(4)"},
        {65, nullptr},
        {95, "GameSession::recheckState"},
        {100, "checkAdvisorHints"},
        {150, "checkAdvisorHints"},
        {199, "checkAdvisorHints"},
        {0, nullptr},
    };
    // The names stand without their arguments, so a call for the wrong player still counts. With
    // the sum held to 1, a step that ran its own job and another one would fail.
    const std::vector<std::string> jobs = {"VegetationManager::updatePlayerVegetationScore",
                                           "checkAdvisorHints", "GameSession::evaluatePlayerStructures",
                                           "GameSession::recheckState"};
    for (const Case& c : cases) {
        gGameSession.cycleStep = c.step;
        support::CallLog log;
        gGameSession.runCycleScheduler();
        int32_t seen = 0;
        for (const std::string& job : jobs) seen += static_cast<int32_t>(log.startingWith(job).size());
        if (c.job == nullptr) {
            EXPECT_EQ(seen, 0) << "step " << c.step;
        } else {
            EXPECT_EQ(seen, 1) << "step " << c.step;
            EXPECT_TRUE(log.has(c.job)) << "step " << c.step;
        }
    }
}

TEST_F(ClockTest, ANetworkSessionLooksForSplintersEveryStepAndSumsAtTheWrap) {
    gMultiplayerManager.sessionOpen = 1;
    // Two calls cover both kinds of tick: 198 to 199 only looks for splinters, and 199 to 0 also
    // computes the checksums.
    gGameSession.cycleStep = 198;
    support::CallLog log;
    gGameSession.runCycleScheduler();
    EXPECT_EQ(log.count("MultiplayerManager::detectSplinter"), 1);
    EXPECT_EQ(log.count("MultiplayerManager::computeStateChecksums"), 0);
    gGameSession.runCycleScheduler();
    EXPECT_EQ(log.count("MultiplayerManager::detectSplinter"), 2);
    EXPECT_EQ(log.count("MultiplayerManager::computeStateChecksums"), 1);
    gMultiplayerManager.sessionOpen = 0;
    gGameSession.cycleStep = 199;
    gGameSession.runCycleScheduler();
    EXPECT_EQ(log.count("MultiplayerManager::detectSplinter"), 2) << "alone, no session";
}

TEST_F(ClockTest, TheHoursAndTheDaysWork) {
    support::SmallWorld world(100);
    // A colonist of player 1 in the condition the first mission waits for.
    const int32_t c = support::SmallWorld::placePeep(1, 250, 250, 1);
    ASSERT_NE(c, 0);
    gGameSession.addToRoster(1, c);
    gPeepManager.peeps[c].conditionFlag = 1;
    MissionManager& missions = gMissionManager;
    missions.missionIndex = 1;
    LedgerRow& row = tail().moneyLedger[3];
    // The two 7s stand where yesterday's figures go, so the day change must overwrite them with
    // 500 and 0. The row is a reference into the ledger, which lets the checks below read it after
    // the roll.
    row = LedgerRow{500, -20, 7, 7};

    struct Hour {
        int32_t day, hour;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> watched = {"PeepManager::sessionHook", "GameSession::payWages",
                                              "TutorialController::updateButtonFlags", "ledger roll",
                                              "MissionManager::scheduleDayHook(1)",
                                              "MissionManager::scheduleDayHook(2)"};
    // Sets the clock to the given hour and runs the one tick that ends it, so the work seen
    // belongs to the hour after: nextHour(0, 23) shows what happens as day 1 begins. The matching
    // entries are kept in the order of the log, so the expected lists also fix the order of the
    // calls.
    auto nextHour = [&](int32_t day, int32_t hour) {
        tail().day = day;
        tail().hour = hour;
        gGameSession.cycleStep = 199;
        support::CallLog log;
        gGameSession.runCycleScheduler();
        std::vector<std::string> seen;
        for (const std::string& e : log.entries())
            for (const std::string& w : watched)
                if (e == w) seen.push_back(e);
        return seen;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(nextHour(0, 3), (V{"PeepManager::sessionHook", "GameSession::payWages",
                                  "TutorialController::updateButtonFlags"}));
    EXPECT_EQ(missions.firstMissionOneShot, 1);
    EXPECT_EQ(nextHour(0, 4), (V{"PeepManager::sessionHook", "GameSession::payWages"})) << "once only";
    // The day change: the ledger rolls, and the first mission's hook at day 1.
    EXPECT_EQ(nextHour(0, 23), (V{"PeepManager::sessionHook", "GameSession::payWages", "ledger roll",
                                   "MissionManager::scheduleDayHook(2)"}));
    EXPECT_EQ(row.incomeYesterday, 500);
    EXPECT_EQ(row.expenseYesterday, 0) << "a negative value becomes 0";
    EXPECT_EQ(row.incomeToday, 0);
    EXPECT_EQ(row.expenseToday, 0);
    // With mission 2 the hook comes as day 4 begins and not as day 3 does, and with mission index
    // 0 the same day 4 brings none.
    missions.missionIndex = 2;
    EXPECT_EQ(nextHour(2, 23), (V{"PeepManager::sessionHook", "GameSession::payWages", "ledger roll"}));
    EXPECT_EQ(nextHour(3, 23), (V{"PeepManager::sessionHook", "GameSession::payWages", "ledger roll",
                                   "MissionManager::scheduleDayHook(1)"}));
    missions.missionIndex = 0;
    EXPECT_EQ(nextHour(3, 23), (V{"PeepManager::sessionHook", "GameSession::payWages", "ledger roll"}));
}

}  // namespace
