// The command modes, the cursor choice, the interface reset and the edge
// scroll of the game screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/random_table.h"
#include "editor/map_editor.h"
#include "net/multiplayer_manager.h"
#include "screen_world.h"
#include "screens/edge_scroll_view.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using InGameInterfaceTest = ScreenWorld;

// A refused delete wins over hover 1 in the second row, and phase 1 does so in the fourth. With
// neither, hover 1 gives the active cursor and 2 the disabled one, but only while feedback is on.
TEST_F(InGameInterfaceTest, TheCursorFollowsTheModeThePhaseAndTheHover) {
    struct Case {
        int32_t state;
        int32_t mode;
        int32_t refused;
        int32_t phase;
        uint32_t hover;
        int32_t feedback;
        int32_t cursor;
    };
    const Case cases[] = {
        {14, MODE_DELETE, 0, 0, 0, 1, CURSOR_DELETE},
        {14, MODE_DELETE, 1, 0, 1, 1, CURSOR_DISABLED},
        // The delete cursor is the game screen's only.
        {16, MODE_DELETE, 0, 0, 0, 1, CURSOR_NORMAL},
        {14, 0, 0, 1, 1, 1, CURSOR_HAND},
        {14, 0, 0, 0, 1, 1, CURSOR_ACTIVE},
        {14, 0, 0, 0, 2, 1, CURSOR_DISABLED},
        {14, 0, 0, 0, 1, 0, CURSOR_NORMAL},
        {14, 0, 0, 0, 2, 0, CURSOR_NORMAL},
        {14, 0, 0, 0, 0, 1, CURSOR_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " mode " << c.mode << " phase " << c.phase
                                        << " hover " << c.hover << " feedback " << c.feedback);
        gGameMode.state = c.state;
        gInGameInterface.commandMode = c.mode;
        gInGameInterface.deleteRefused = c.refused;
        gGameMode.phase = c.phase;
        gMouseInput.hoverWord = c.hover;
        gMouseInput.cursorFeedback = c.feedback;
        // Clears the last row's cursor, so that a call which sets nothing cannot pass on it: the
        // last three rows all expect CURSOR_NORMAL.
        gMouseInput.shownCursor = -1;
        updateMouseCursor();
        EXPECT_EQ(gMouseInput.shownCursor, c.cursor);
        // The update uses the hover up, so it must be set again before the next call.
        EXPECT_EQ(gMouseInput.hoverWord, 0u);
    }
}

// The fields start from values the reset has to change, so none can pass by having been clear
// already. The speed factor goes back to 1, the others to 0.
TEST_F(InGameInterfaceTest, TheResetLeavesNoModePauseOrSpeed) {
    InGameInterface& ui = gInGameInterface;
    ui.commandMode = 412;
    ui.fastFlag = 1;
    ui.resumeReason = 2;
    ui.interfaceBusy = 1;
    ui.grabStructure = 7;
    ui.grabTime = 500;
    gGameMode.paused = 1;
    gGameMode.gameSpeedFactor = 4;
    gMouseInput.dragging = 1;
    resetInGameInterface();
    clearBuildingDialogStamp();
    EXPECT_EQ(ui.commandMode, 0);
    EXPECT_EQ(ui.fastFlag, 0);
    EXPECT_EQ(ui.resumeReason, 0);
    EXPECT_EQ(ui.interfaceBusy, 0);
    EXPECT_EQ(ui.grabStructure, 0);
    EXPECT_EQ(ui.grabTime, 0u);
    EXPECT_EQ(gGameMode.paused, 0);
    EXPECT_EQ(gGameMode.gameSpeedFactor, 1);
    EXPECT_EQ(gMouseInput.dragging, 0);
}

TEST_F(InGameInterfaceTest, StartingAModeHasItsGates) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t desync;
        int32_t loading;
        int32_t standDown;
        int32_t subState;
        int32_t paused;
        int32_t wantMode;
        int32_t wantRequested;
        int32_t wantPaused;
        int32_t wantResume;
    };
    // Three gates each refuse the start by themselves. The editor mode is not kept as a command
    // mode but requests state 12, sub-state 61 keeps the mode and requests state 14, and a start
    // while paused lifts the pause and leaves 1 in resumeReason.
    const Case cases[] = {
        {"plain", 412, 0, 0, 0, 0, 0, 412, 0, 0, 0},
        {"desynchronised", 412, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"players loading", 412, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {"blocked player", 412, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {"the editor", MODE_EDITOR, 0, 0, 0, 0, 0, 0, 12, 0, 0},
        {"from sub-state 61", 412, 0, 0, 0, 61, 0, 412, 14, 0, 0},
        {"while paused", 412, 0, 0, 0, 0, 1, 412, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gInGameInterface.reset();
        // 400 is a marker: an accepted start clears it to 0, the editor's included, while a
        // refused one leaves it alone.
        gInGameInterface.lastPlacedItem = 400;
        gMultiplayerManager.splinterFlag = c.desync;
        gMultiplayerManager.playersLoading = c.loading;
        gGameSession.players[1].standDown = c.standDown;
        gGameMode.subState = c.subState;
        gGameMode.paused = c.paused;
        gGameMode.requestedState = 0;
        startCommandMode(c.mode);
        EXPECT_EQ(gInGameInterface.commandMode, c.wantMode);
        EXPECT_EQ(gGameMode.requestedState, c.wantRequested);
        EXPECT_EQ(gGameMode.paused, c.wantPaused);
        EXPECT_EQ(gInGameInterface.resumeReason, c.wantResume);
        const bool gated = c.desync != 0 || c.loading != 0 || c.standDown != 0;
        EXPECT_EQ(gInGameInterface.lastPlacedItem, gated ? 400 : 0);
        // modeStarted goes with the mode and not with the gates, so the editor's row expects 0
        // although nothing refused it.
        EXPECT_EQ(gInGameInterface.modeStarted, c.wantMode != 0 ? 1 : 0);
    }
}

TEST_F(InGameInterfaceTest, TheDeleteModeStartsWithoutADrag) {
    gInGameInterface.deleteDragging = 1;
    startCommandMode(MODE_DELETE);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_DELETE);
    EXPECT_EQ(gInGameInterface.deleteDragging, 0);
}

TEST_F(InGameInterfaceTest, TheFogShotsIssueOneChoreAndKeepTheMode) {
    // The fog chore runs at once on this machine: what it packed is left in
    // the direct buffer (x, y and the id in two bytes each, the brush in one).
    gGameMode.state = 12;
    for (int32_t shot : {SHOT_REVEAL_MAP, SHOT_FOG_MAP}) {
        SCOPED_TRACE(shot);
        uint8_t* packed = gMultiplayerManager.directBuffer;
        // Filled beforehand so that bytes the chore fails to write cannot pass as the zeros
        // expected for x and y.
        std::fill(packed, packed + 7, uint8_t{0xEE});
        gInGameInterface.commandMode = 205;
        gInGameInterface.setCommandMode(shot);
        // Both coordinates are 0, the brush is 7 and the id goes low byte first: an id of 300,
        // 0x012C, would be packed as 0x2C, 0x01.
        const uint8_t expected[7] = {0, 0, 0, 0, 7, static_cast<uint8_t>(shot & 0xFF), static_cast<uint8_t>(shot >> 8)};
        for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(packed[i], expected[i]) << "byte " << i;
        EXPECT_EQ(gInGameInterface.commandMode, 205);
        EXPECT_TRUE(issued().empty()) << "nothing waits in the ring";
    }
}

// The look varies from call to call, yet picking it must not advance gRandomTable: both cursors
// have to stand where they were after 200 picks.
TEST_F(InGameInterfaceTest, AGroundItemToolsLookLeavesTheSharedTableAlone) {
    struct Case {
        int32_t mode;
        int32_t looks;
    };
    for (const Case& c : {Case{205, 16}, Case{208, 16}, Case{266, 8}, Case{268, 2}}) {
        SCOPED_TRACE(c.mode);
        const uint32_t main = gRandomTable.mainCursor;
        const uint32_t second = gRandomTable.secondaryCursor;
        bool seen[16] = {};
        for (int32_t i = 0; i < 200; ++i) {
            gInGameInterface.setCommandMode(c.mode);
            const int32_t v = gMapEditor.groundItemVariant;
            ASSERT_GE(v, 0);
            ASSERT_LT(v, c.looks);
            seen[v] = true;
        }
        // Seeing the highest look proves that the range reaches its end. With 16 even chances, 200
        // picks would miss it two or three times in a million.
        EXPECT_TRUE(seen[c.looks - 1]);
        EXPECT_EQ(gInGameInterface.commandMode, c.mode);
        EXPECT_EQ(gRandomTable.mainCursor, main);
        EXPECT_EQ(gRandomTable.secondaryCursor, second);
    }
    EXPECT_TRUE(issued().empty());
}

TEST_F(InGameInterfaceTest, ThePlacementItemsAreTheListsRanges) {
    struct Case {
        int32_t item;
        bool placed;
    };
    // Neighbours on either side of an edge: 349 is out and 350 in, 404 in and 405 out, 513 in and
    // 514 out, 549 in and 550 out. 445 and 456 are out too, so the items from 350 to 513 are not
    // one run.
    const Case cases[] = {{349, false}, {350, true},  {404, true},  {405, false}, {445, false},
                          {456, false}, {513, true},  {514, false}, {549, true},  {550, false}};
    for (const Case& c : cases) EXPECT_EQ(isPlacementItem(c.item), c.placed) << c.item;
}

// The start is saved after the clamp, so that a later clamp to the same limits does not count as
// movement. Time scaling is off, which makes a step exactly the speed of 8; the frame time's test
// turns it on itself.
class EdgeScrollTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        gMapView.centreOnTile(250, 250);
        gMapView.clampScroll();
        startX = gMapView.scrollX;
        startY = gMapView.scrollY;
        gEdgeScroll.scrolling = 1;
        gEdgeScroll.speed = 8;
        gEdgeScroll.timeScaling = 0;
    }
    int32_t startX = 0;
    int32_t startY = 0;
};

// Directions run clockwise from 0, straight up, in eighths of a turn. A diagonal moves the full
// speed on both axes: direction 3 adds 8 to scrollX and 8 to scrollY.
TEST_F(EdgeScrollTest, EachDirectionMovesTheViewItsWay) {
    const int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int32_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (uint32_t d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        gMapView.scrollX = startX;
        gMapView.scrollY = startY;
        gTutorialController.scrolled = 0;
        gEdgeScroll.direction = d;
        scrollViewByEdge();
        EXPECT_EQ(gMapView.scrollX, startX + 8 * dx[d]);
        EXPECT_EQ(gMapView.scrollY, startY + 8 * dy[d]);
        EXPECT_EQ(gTutorialController.scrolled, 1);
    }
}

TEST_F(EdgeScrollTest, NothingMovesWhileHeldDraggedOrLocked) {
    // Direction 2 moves only scrollX, so the rows need not restore or compare scrollY.
    gEdgeScroll.direction = 2;
    struct Case {
        const char* name;
        uint32_t right;
        int32_t drag;
        int32_t tutorial;
        int32_t lock;
        bool moves;
    };
    // The right button and the drag scroll each stop the view by themselves; the lock counts only
    // while the tutorial runs, so either half of that pair alone lets it move.
    const Case cases[] = {
        {"right button", 1, 0, 0, 0, false},
        {"drag scroll", 0, 1, 0, 0, false},
        {"tutorial lock", 0, 0, 1, 1, false},
        {"lock without the tutorial", 0, 0, 0, 1, true},
        {"tutorial without the lock", 0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMapView.scrollX = startX;
        gMouseInput.rightDown = c.right;
        gMouseInput.dragScroll = c.drag;
        gGameMode.tutorialRunning = c.tutorial;
        gTutorialController.enableFlags[0] = c.lock;
        scrollViewByEdge();
        EXPECT_EQ(gMapView.scrollX != startX, c.moves);
    }
}

// The distance is the speed times 40 over the frame time: 8 * 40 / 20 gives 16 and 8 * 40 / 80
// gives 4. Nothing can be divided by a time of 0, so it leaves the speed unscaled.
TEST_F(EdgeScrollTest, TheDistanceScalesByTheFrameTime) {
    gEdgeScroll.direction = 2;
    gEdgeScroll.timeScaling = 1;
    struct Case {
        uint32_t frameMs;
        int32_t moved;
    };
    // 8 px are meant for a 40 ms frame; an unknown frame time keeps them.
    for (const Case& c : {Case{40, 8}, Case{20, 16}, Case{80, 4}, Case{0, 8}}) {
        SCOPED_TRACE(c.frameMs);
        gMapView.scrollX = startX;
        gFrameTimer.elapsedMs = c.frameMs;
        scrollViewByEdge();
        EXPECT_EQ(gMapView.scrollX - startX, c.moved);
    }
}

// The direction still points right and only scrolling is off. The tutorial must not be told of a
// scroll either.
TEST_F(EdgeScrollTest, AStillEdgeScrollerMovesNothing) {
    gEdgeScroll.scrolling = 0;
    gEdgeScroll.direction = 2;
    scrollViewByEdge();
    EXPECT_EQ(gMapView.scrollX, startX);
    EXPECT_EQ(gTutorialController.scrolled, 0);
}

}  // namespace
