/*
 * Follows a change of game state from request to effect. A request is stored with its delay, and
 * the next update at or after the due time carries it out, together with any waiting change of
 * local player. The code under test works on global objects, so the fixture resets the game before
 * each test, and its clock stands still until a test moves it. The remaining tests cover Tab,
 * which makes such a request itself, and the queries that tell whether the simulation is held or
 * the interface hidden.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"

namespace {

// Members are built before SetUp runs, so the game is reset with the fake clock already in place.
class GameModeTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }
    // Must be declared before scoped, which takes its source; members are destroyed in reverse
    // order, so the clock outlasts scoped.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

int gLeaveCalls = 0;
// Starts at -1 so that the 0 passed by a state change can be told from no call at all.
int gLeaveArgument = -1;
void countLeave(int32_t argument) {
    ++gLeaveCalls;
    gLeaveArgument = argument;
}

TEST_F(GameModeTest, DelayedRequestWaitsForItsTimeAndHoldsTheLocalPlayerChange) {
    clock.ms = 1000;
    gGameMode.requestState(45, 500);
    gGameMode.pendingLocalPlayer = 2;

    // The request was made at 1000 with a delay of 500, so it falls due at 1500. One millisecond
    // earlier neither the state nor the player may change.
    clock.ms = 1499;
    gGameMode.update();
    EXPECT_EQ(gGameMode.state, 0);
    EXPECT_EQ(gGameMode.pendingLocalPlayer, 2);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 1);

    clock.ms = 1500;
    gGameMode.update();
    EXPECT_EQ(gGameMode.state, 45);
    // -1 marks that no request is waiting.
    EXPECT_EQ(gGameMode.requestDelay, -1);
    EXPECT_EQ(gGameMode.pendingLocalPlayer, 0);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 2);
    // The local id 1 moves with the player: slot 1 is emptied to -1 and slot 2 takes it over.
    EXPECT_EQ(gMultiplayerManager.networkIds[1], -1);
    EXPECT_EQ(gMultiplayerManager.networkIds[2], 1);

    // The session's player ids are the session's: the switch does nothing.
    gMultiplayerManager.sessionOpen = 1;
    gGameMode.pendingLocalPlayer = 3;
    gGameMode.update();
    // The refused change is dropped, not kept for when the session closes.
    EXPECT_EQ(gGameMode.pendingLocalPlayer, 0);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 2);
    EXPECT_EQ(gMultiplayerManager.networkIds[2], 1);
    gMultiplayerManager.sessionOpen = 0;
}

TEST_F(GameModeTest, ChangeRunsTheLeaveCallbackOnceAndResetsTheScreen) {
    gLeaveCalls = 0;
    gGameMode.leaveCallback = countLeave;
    gGameMode.requestState(12, 0);
    gGameMode.update();
    EXPECT_EQ(gLeaveCalls, 1);
    EXPECT_EQ(gLeaveArgument, 0);
    // The callback is cleared when it runs, so a later change can't call it again.
    EXPECT_EQ(gGameMode.leaveCallback, nullptr);
    EXPECT_EQ(gGameMode.state, 12);
    EXPECT_EQ(gGameMode.gameRunning, 1);
    EXPECT_EQ(gDisplay.presentRequest, 2u);
    EXPECT_EQ(gFullRedrawRequested, 1);
    EXPECT_EQ(gStateJustEntered, 1);
}

TEST_F(GameModeTest, RequestingTheCurrentStateOnlyAsksForARedrawAndAFreshEnter) {
    gGameMode.state = 106;
    gGameMode.subState = 10;
    gGameMode.requestedSubState = 10;
    gDisplay.presentRequest = 0;
    gLeaveCalls = 0;
    gGameMode.leaveCallback = countLeave;
    gGameMode.requestState(106, 0);
    gGameMode.update();
    EXPECT_EQ(gLeaveCalls, 0);
    // The state isn't left, so the callback stays in place for the real change and no new present
    // is asked for.
    EXPECT_NE(gGameMode.leaveCallback, nullptr);
    EXPECT_EQ(gDisplay.presentRequest, 0u);
    EXPECT_EQ(gFullRedrawRequested, 1);
    EXPECT_EQ(gStateJustEntered, 1);
    EXPECT_EQ(gGameMode.requestDelay, -1);
}

TEST_F(GameModeTest, RequestForState12ResetsTheCommandModeUnlessHidden) {
    gInGameInterface.placementFacing = 6;
    gInGameInterface.setCommandMode(400);
    gGameMode.requestState(12, 0);
    // No update has run yet: requestState resets the command mode itself.
    EXPECT_EQ(gInGameInterface.commandMode, 0);
    EXPECT_EQ(gInGameInterface.placementRotationIndex, 3);

    gInGameInterface.setCommandMode(400);
    // With the interface remembered as hidden, the request goes back to the hidden sub-state and
    // leaves command mode 400 alone.
    gGameMode.rememberedSubState12 = SUBSTATE_HIDDEN;
    gGameMode.requestState(12, 0);
    EXPECT_EQ(gInGameInterface.commandMode, 400);
    EXPECT_EQ(gGameMode.requestedSubState, SUBSTATE_HIDDEN);
    gInGameInterface.setCommandMode(0);
}

struct TabCase {
    const char* name;
    int32_t state;
    int32_t subState;
    int32_t remembered14;
    std::vector<std::pair<int32_t, int32_t>> afterEachTab;  // (state, sub-state)
};

TEST_F(GameModeTest, TabSequences) {
    // Sub-state 61 hides as 62, the others here as 60. State 16 hides by moving to state 14, so
    // the second Tab shows state 14's remembered sub-state 10 and doesn't return to 16.
    const TabCase cases[] = {
        {"state 14 normal", 14, 10, 10, {{14, 60}, {14, 10}, {14, 60}}},
        {"state 14 alternative", 14, 61, 61, {{14, 62}, {14, 61}}},
        {"state 16 hides into 14", 16, 5, 10, {{14, 60}, {14, 10}}},
        // State 12 does not save its own sub-state before hiding.
        {"state 12 restores the saved word", 12, 7, 7, {{12, 60}, {12, 0}}},
        {"state 12 with state 14 hidden", 12, 7, 60, {{12, 60}, {12, 231}}},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh game, since the Tabs of the row before leave remembered
        // sub-states behind.
        support::resetGame();
        gGameMode.state = c.state;
        gGameMode.subState = c.subState;
        gGameMode.rememberedSubState14 = c.remembered14;
        gGameMode.rememberedSubState12 = c.subState;
        for (auto [state, sub] : c.afterEachTab) {
            gGameMode.toggleInterfaceHidden();
            // The toggle only makes a request; the state changes in update.
            gGameMode.update();
            EXPECT_EQ(gGameMode.state, state);
            EXPECT_EQ(gGameMode.subState, sub);
        }
    }
}

TEST_F(GameModeTest, TabOutsideTheGameDoesNothing) {
    gGameMode.state = 106;
    gGameMode.requestDelay = -1;
    gGameMode.toggleInterfaceHidden();
    EXPECT_FALSE(gGameMode.requestPending());
}

TEST_F(GameModeTest, SimulationHeld) {
    struct Case {
        const char* name;
        int32_t sessionOpen;
        int32_t menu;
        int32_t mainDialog;
        int32_t popupDialog;
        bool held;
    };
    // 0 means no menu and -1 no dialog. Only certain main dialogs hold the game: 28 does, 29
    // doesn't. The last row has everything open at once, and the network session still keeps the
    // simulation going.
    const Case cases[] = {
        {"nothing open", 0, 0, -1, -1, false},
        {"menu open", 0, 5, -1, -1, true},
        {"dialog 28", 0, 0, 28, -1, true},
        {"dialog 412", 0, 0, 412, -1, true},
        {"dialog 414", 0, 0, 414, -1, true},
        {"other main dialog", 0, 0, 29, -1, false},
        {"popup help", 0, 0, -1, 15, true},
        {"network, menu open", 1, 5, 28, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMultiplayerManager.sessionOpen = c.sessionOpen;
        gMenuHistory.openMenuId = c.menu;
        gMainDialogWindow.shownId = c.mainDialog;
        gPopupDialogWindow.shownId = c.popupDialog;
        EXPECT_EQ(gGameMode.isSimulationHeld(), c.held);
    }
}

TEST_F(GameModeTest, InterfaceHiddenAndInGame) {
    for (int32_t state : {12, 14, 16}) {
        gGameMode.state = state;
        EXPECT_TRUE(gGameMode.isInGame());
    }
    // 13 and 15 lie between the in-game states, so a plain range check from 12 to 16 would fail
    // here.
    for (int32_t state : {0, 3, 13, 15, 106}) {
        gGameMode.state = state;
        EXPECT_FALSE(gGameMode.isInGame());
    }
    for (int32_t sub : {60, 62}) {
        gGameMode.subState = sub;
        EXPECT_TRUE(gGameMode.isInterfaceHidden());
    }
    // 61 is the visible partner of 62, though it lies between the two hidden values.
    gGameMode.subState = 61;
    EXPECT_FALSE(gGameMode.isInterfaceHidden());
}

}  // namespace
