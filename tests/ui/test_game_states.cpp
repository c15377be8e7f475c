/*
 * Checks how the dispatcher runs the enter, redraw and frame callbacks of game states, and in
 * which order the game registers them. The fixture swaps the real list for three small records
 * whose callbacks log their names, and each simulated frame performs a due state request, runs the
 * dispatcher and returns the log. The two global flags for a fresh entry and a full redraw steer
 * the callbacks and must be 0 after each frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "platform/clock.h"
#include "support/game_reset.h"
#include "ui/developer_screen.h"
#include "ui/game_states.h"

namespace {

std::vector<std::string> gCalls;
// What the enter callback of state A does to the flags, and whether A's
// frame switches the state to B directly.
bool gEnterClearsFlags = false;
bool gFrameSwitchesToB = false;

constexpr int32_t STATE_A = 40;
constexpr int32_t STATE_B = 41;

void enterA() {
    gCalls.push_back("A.enter");
    if (gEnterClearsFlags) {
        gFullRedrawRequested = 0;
        gStateJustEntered = 0;
    }
}
void redrawA() { gCalls.push_back("A.redraw"); }
void frameA() {
    gCalls.push_back("A.frame");
    if (gFrameSwitchesToB) gGameMode.state = STATE_B;
}
void enterB() { gCalls.push_back("B.enter"); }
void redrawB() { gCalls.push_back("B.redraw"); }
void frameB() { gCalls.push_back("B.frame"); }

// Empties the log as it reads it, so each frame's result holds only its own calls.
std::string calls() {
    std::string text;
    for (const std::string& call : gCalls) text += (text.empty() ? "" : " ") + call;
    gCalls.clear();
    return text;
}

class GameStateDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gGameMode.requestDelay = -1;
        gCalls.clear();
        gEnterClearsFlags = false;
        gFrameSwitchesToB = false;
        // B is registered first, so it lies after A in the list.
        clearGameStates();
        registerGameState(&zero);
        registerGameState(&b);
        registerGameState(&a);
    }
    // The list still points at the fixture's records, so the game's own must be rebuilt before
    // those are destroyed.
    void TearDown() override { buildGameStates(); }

    // One frame as the frame loop runs it: the game mode performs a due
    // request, then the dispatch.
    std::string frame() {
        // update has to come first: it turns a due request into the current state and marks it as
        // just entered, which the dispatcher then reads.
        gGameMode.update();
        runGameStates();
        EXPECT_EQ(gFullRedrawRequested, 0);
        EXPECT_EQ(gStateJustEntered, 0);
        return calls();
    }

    // Has a record but no callbacks, so the dispatcher must cope with null pointers.
    GameStateDef zero{};
    GameStateDef a{STATE_A, nullptr, enterA, redrawA, frameA};
    GameStateDef b{STATE_B, nullptr, enterB, redrawB, frameB};
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

TEST_F(GameStateDispatchTest, CallbacksFollowSwitchesRedrawsAndRepeatedRequests) {
    gGameMode.requestState(STATE_A, 0);
    EXPECT_EQ(frame(), "A.enter A.redraw A.frame");
    EXPECT_EQ(frame(), "A.frame");

    gFullRedrawRequested = 1;
    EXPECT_EQ(frame(), "A.redraw A.frame");

    gGameMode.requestState(STATE_B, 0);
    EXPECT_EQ(frame(), "B.enter B.redraw B.frame");
    // Asking for the current state again enters it afresh.
    gGameMode.requestState(STATE_B, 0);
    EXPECT_EQ(frame(), "B.enter B.redraw B.frame");
    EXPECT_EQ(frame(), "B.frame");
}

TEST_F(GameStateDispatchTest, AnEnterThatClearsTheFlagsLeavesTheFrameAlone) {
    gEnterClearsFlags = true;
    gGameMode.requestState(STATE_A, 0);
    // The redraw flag is read after enter has run, so an enter callback can call off the redraw of
    // its own frame.
    EXPECT_EQ(frame(), "A.enter A.frame");
}

TEST_F(GameStateDispatchTest, AStateChangedByACallbackRunsALaterRecordInTheSameFrame) {
    // The state is set directly instead of requested, so nothing marks it as entered. A's frame
    // moves to B, and since B lies later in the list its frame runs in the same pass, without its
    // enter or redraw.
    gGameMode.state = STATE_A;
    gFrameSwitchesToB = true;
    EXPECT_EQ(frame(), "A.frame B.frame");
}

TEST_F(GameStateDispatchTest, StatesWithoutARecordRunNothingAndStillClearTheFlags) {
    // 10 and 48 have no record in the fixture's list, while 0 has an empty one; in both cases the
    // flags still have to be cleared.
    for (int32_t state : {10, 48, 0}) {
        SCOPED_TRACE(state);
        gGameMode.state = state;
        gFullRedrawRequested = 1;
        gStateJustEntered = 1;
        EXPECT_EQ(frame(), "");
    }
    clearGameStates();
    gFullRedrawRequested = 1;
    gStateJustEntered = 1;
    EXPECT_EQ(frame(), "");
}

TEST(GameStateRegistry, RunsInReverseOfTheFixedRegistrationOrder) {
    support::resetGame();
    buildDefinitions();
    std::vector<int32_t> ids;
    const GameStateDef* briefing = nullptr;
    const GameStateDef* briefingAgain = nullptr;
    const GameStateDef* last = nullptr;
    for (const GameStateDef* def = gGameStateList; def != nullptr; def = def->next) {
        ids.push_back(def->id);
        if (def->id == 100) briefing = def;
        if (def->id == 125) briefingAgain = def;
        last = def;
    }
    // A new record goes to the front of the list, so the last one registered comes first and state
    // 0, registered first, comes last. The order matters because a state changed during a pass can
    // only reach records further along.
    const std::vector<int32_t> expected = {
        DEVELOPER_SCREEN_STATE, 124, 123, 122, 120, 119, 118, 115, 126, 116, 114, 113, 112, 110, 108, 107, 103,
        102, 101, 105, 104, 125, 100, 109, 117, 106, 121, 45, 30, 29, 26, 22, 16, 14, 12, 49, 3, 0};
    EXPECT_EQ(ids, expected);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->enter, nullptr);
    EXPECT_EQ(last->redraw, nullptr);
    EXPECT_EQ(last->frame, nullptr);
    ASSERT_NE(briefing, nullptr);
    ASSERT_NE(briefingAgain, nullptr);
    // States 100 and 125 are two records with the same three callbacks, so a change to one has to
    // be made to the other.
    EXPECT_EQ(briefing->enter, briefingAgain->enter);
    EXPECT_EQ(briefing->redraw, briefingAgain->redraw);
    EXPECT_EQ(briefing->frame, briefingAgain->frame);
}

}  // namespace
