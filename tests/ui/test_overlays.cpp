/*
 * Checks the screen overlays: which ones exist and start shown, where their anchors put them, when
 * they time out, and what the pause, frame time, deadline, troop and network read-outs report.
 * Overlays form one global linked list that a ScreenOverlay joins when it is constructed, and
 * drawScreenOverlays walks it to draw and expire them. Tests that need a single overlay empty the
 * list, add a local probe whose draw callback logs its arguments, and empty the list again before
 * the probe goes out of scope. Text is read back through recorded font glyphs, and speech through
 * a call log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "content/sprite_set_names.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/sprite_recorder.h"
#include "ui/deadline_strip.h"
#include "ui/dialog_window.h"
#include "ui/overlay_draws.h"
#include "ui/overlays.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

namespace {

struct Drawn {
    int32_t x, y, value, textTarget;
};
// The draw callback is a plain function without a context argument, so its log is a global that
// SetUp empties. The text target is copied during the call because it is back at 0 once
// drawScreenOverlays returns.
std::vector<Drawn> gDrawn;
void recordOverlay(int32_t x, int32_t y, int32_t value) {
    gDrawn.push_back(Drawn{x, y, value, gTextDrawer.textTarget});
}

// Sets the display's fields without starting a mode. The origin goes negative on a mode smaller
// than 800 x 600: 640 x 480 gives (-80, -60).
void useDisplaySize(uint32_t size) {
    int32_t w = 0;
    int32_t h = 0;
    displaySizeDimensions(size, &w, &h);
    gDisplay.displaySize = size;
    gDisplay.modeWidth = w;
    gDisplay.modeHeight = h;
    gDisplay.originX = (w - 800) / 2;
    gDisplay.originY = (h - 600) / 2;
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        gGameMode.requestDelay = -1;
        gDrawn.clear();
        clock.ms = 10000;
    }
    void TearDown() override {
        // Test overlays were linked into the list; put back the built-in ones.
        support::resetGame();
    }

    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

TEST_F(OverlayTest, TheBuiltInOverlaysAndWhichOfThemStartShown) {
    std::vector<int32_t> order;
    std::vector<int32_t> shown;
    for (const ScreenOverlay* o = gScreenOverlayList; o != nullptr; o = o->next) {
        order.push_back(o->id);
        // A value other than 0 is what makes an overlay shown, so the second list is the walk's
        // order without the zeros.
        if (o->value != 0) shown.push_back(o->id);
        EXPECT_EQ(o->timeout, -1) << o->id;
        EXPECT_NE(o->draw, nullptr) << o->id;
    }
    // Each record links itself at the head: the list runs backwards.
    EXPECT_EQ(order, (std::vector<int32_t>{28, 19, 101, 25, 27, 26, 24, 23, 14, 15, 13, 9, 7, 6, 5, 4, 3, 2, 18, 1, 0}));
    EXPECT_EQ(shown, (std::vector<int32_t>{101, 3, 18, 0}));
    ASSERT_NE(findOverlay(1), nullptr);
    EXPECT_EQ(findOverlay(1)->value, 0);
    EXPECT_EQ(findOverlay(1)->anchor, ANCHOR_BOTTOM | ANCHOR_LEFT);
    EXPECT_EQ(findOverlay(101)->x, 80);
    EXPECT_EQ(findOverlay(101)->y, 100);
    EXPECT_EQ(findOverlay(101)->anchor, ANCHOR_TOP);
    EXPECT_EQ(findOverlay(6)->anchor, ANCHOR_TOP | ANCHOR_RIGHT);
    EXPECT_EQ(findOverlay(23)->anchor, 0u);
    // Ids the program sets that have no overlay.
    for (int32_t id : {16, 17, 20, 21}) EXPECT_EQ(findOverlay(id), nullptr) << id;
}

TEST_F(OverlayTest, AnchorsPlaceOverlaysInEveryDisplaySize) {
    clearScreenOverlays();
    // The list holds only this probe, so one draw per frame is expected. With the map's screen
    // origin at (300, 200) its unshifted place is (310, 220).
    ScreenOverlay probe(900, 10, 20, 1, recordOverlay, 0);
    gMapView.screenOriginX = 300;
    gMapView.screenOriginY = 200;
    struct Case {
        const char* what;
        uint32_t size;
        uint32_t anchor;
        int32_t state;
        int32_t x, y;
    };
    // Left and top add nothing, right and bottom add the mode's full excess over 800 x 600, and
    // centring adds half of it. At 1024 x 768 that is 224 and 168, or 112 and 84: 310 + 224 = 534
    // and 220 + 84 = 304. On 640 x 480 the excess is negative. In state 16 the bottom edge lies 20
    // higher, 624 instead of 644.
    const Case cases[] = {
        {"800: top left", 1, ANCHOR_TOP | ANCHOR_LEFT, 14, 310, 220},
        {"800: bottom right", 1, ANCHOR_BOTTOM | ANCHOR_RIGHT, 14, 310, 220},
        {"800: centred", 1, 0, 14, 310, 220},
        {"1024: top left", 2, ANCHOR_TOP | ANCHOR_LEFT, 14, 310, 220},
        {"1024: top right", 2, ANCHOR_TOP | ANCHOR_RIGHT, 14, 534, 220},
        {"1024: bottom left", 2, ANCHOR_BOTTOM | ANCHOR_LEFT, 14, 310, 388},
        {"1024: centred", 2, 0, 14, 422, 304},
        {"1024: 3 and 12 are centred too", 2, 3 | 12, 14, 422, 304},
        {"1024: top, centred across", 2, ANCHOR_TOP, 14, 422, 220},
        {"1280: bottom right", 3, ANCHOR_BOTTOM | ANCHOR_RIGHT, 14, 790, 644},
        {"1280: centred", 3, 0, 14, 550, 432},
        {"1280: bottom in state 16", 3, ANCHOR_BOTTOM | ANCHOR_LEFT, 16, 310, 624},
        {"640: top right", 4, ANCHOR_TOP | ANCHOR_RIGHT, 14, 150, 220},
        {"640: bottom left", 4, ANCHOR_BOTTOM | ANCHOR_LEFT, 14, 310, 100},
        {"640: centred", 4, 0, 14, 230, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useDisplaySize(c.size);
        gGameMode.state = c.state;
        probe.anchor = c.anchor;
        gDrawn.clear();
        drawScreenOverlays();
        ASSERT_EQ(gDrawn.size(), 1u);
        EXPECT_EQ(gDrawn[0].x, c.x);
        EXPECT_EQ(gDrawn[0].y, c.y);
        EXPECT_EQ(gDrawn[0].value, 1);
        EXPECT_EQ(gDrawn[0].textTarget, 1) << "overlays draw text into the back buffer";
    }
    EXPECT_EQ(gTextDrawer.textTarget, 0);
    clearScreenOverlays();
}

TEST_F(OverlayTest, ATimedOverlayEndsOnTheFirstFrameAfterItsTime) {
    clearScreenOverlays();
    ScreenOverlay probe(900, 0, 0, 0, recordOverlay, ANCHOR_TOP | ANCHOR_LEFT);
    ASSERT_EQ(showOverlayFor(900, 5, 3000), 1);
    EXPECT_EQ(probe.startTime, 10000u);
    clock.ms = 13000;
    drawScreenOverlays();
    EXPECT_EQ(isOverlayShown(900), 1) << "exactly 3000 ms: still shown";
    // 13001 - 10000 exceeds 3000. This frame still draws the overlay and leaves its value at 0, so
    // the frame at 13002 finds it hidden.
    clock.ms = 13001;
    drawScreenOverlays();
    EXPECT_EQ(isOverlayShown(900), 0);
    clock.ms = 13002;
    drawScreenOverlays();
    EXPECT_EQ(gDrawn.size(), 2u) << "drawn on its last frame, not after";

    // Setting the value removes the time-out.
    showOverlayFor(900, 5, 100);
    // A timeout of -1 means no limit, so the overlay outlasts the 100 seconds added next.
    setOverlayValue(900, 8);
    EXPECT_EQ(probe.timeout, -1);
    clock.ms += 100000;
    drawScreenOverlays();
    EXPECT_EQ(probe.value, 8);

    // Toggling also removes it, and shows or hides.
    showOverlayFor(900, 5, 100);
    // The returned 1 says that the id was found, not that the overlay is visible. A shown overlay
    // goes to 0 whatever value is passed; a hidden one takes the passed value.
    EXPECT_EQ(toggleOverlay(900, 3), 1);
    EXPECT_EQ(probe.value, 0);
    EXPECT_EQ(probe.timeout, -1);
    toggleOverlay(900, 3);
    EXPECT_EQ(probe.value, 3);
    clearScreenOverlays();
}

TEST_F(OverlayTest, AnIdWithoutAnOverlayChangesNothing) {
    for (int32_t id : {16, 21, 1000, -1}) {
        EXPECT_EQ(setOverlayValue(id, 1), 0);
        EXPECT_EQ(showOverlayFor(id, 1, 10), 0);
        EXPECT_EQ(toggleOverlay(id, 1), 0);
        EXPECT_EQ(isOverlayShown(id), 0);
    }
    EXPECT_EQ(setOverlayValue(9, 2), 1);
    EXPECT_EQ(isOverlayShown(9), 1);
}

TEST_F(OverlayTest, ThePauseNoticeLastsWhileTheGameIsPaused) {
    gGameMode.state = 14;
    platform::Event pressP;
    pressP.kind = platform::EventKind::KeyDown;
    pressP.virtualKey = 'P';
    windowProcedure(pressP);
    ASSERT_EQ(gGameMode.paused, 1);
    EXPECT_EQ(isOverlayShown(OVERLAY_PAUSE), 1);
    // The notice is taken down in the drawing pass and not by the key, so a frame drawn while the
    // game is paused has to leave it up.
    drawScreenOverlays();
    EXPECT_EQ(isOverlayShown(OVERLAY_PAUSE), 1);
    windowProcedure(pressP);
    ASSERT_EQ(gGameMode.paused, 0);
    EXPECT_EQ(isOverlayShown(OVERLAY_PAUSE), 1) << "until the next frame";
    drawScreenOverlays();
    EXPECT_EQ(isOverlayShown(OVERLAY_PAUSE), 0);
}

TEST_F(OverlayTest, TheFrameTimeReadOutAveragesTheLastHundredFrames) {
    // A hundred frames replace the whole averaging window, so nothing of the earlier rate is left:
    // 1000 / 40 = 25, then 1000 / 20 = 50. An average of 0 ms would mean a division by zero, so it
    // is raised to 1.
    for (int i = 0; i < 100; ++i) {
        gFrameTimer.elapsedMs = 40;
        drawFrameTimeOverlay(0, 0, FRAME_TIME_RECORD_ONLY);
    }
    EXPECT_EQ(gOverlayReadouts.framesPerSecond, 25);
    for (int i = 0; i < 100; ++i) {
        gFrameTimer.elapsedMs = 20;
        drawFrameTimeOverlay(0, 0, FRAME_TIME_RECORD_ONLY);
    }
    EXPECT_EQ(gOverlayReadouts.framesPerSecond, 50);
    for (int i = 0; i < 100; ++i) {
        gFrameTimer.elapsedMs = 0;
        drawFrameTimeOverlay(0, 0, 1);
    }
    EXPECT_EQ(gOverlayReadouts.framesPerSecond, 1000) << "an average of 0 counts as 1";
}

TEST_F(OverlayTest, TheDeadlineWarningTable) {
    // Columns are hours left, number phrase and unit phrase. Hours match exactly: 12 has a row
    // while 11 and 13 give null, so a clock that skips the hour gets no warning.
    const int32_t rows[][3] = {{12, 136, 312}, {24, 125, 311},  {48, 126, 311},  {72, 127, 311}, {96, 128, 311},
                               {120, 129, 311}, {240, 134, 311}, {480, 144, 311}, {720, 303, 311}};
    for (const auto& row : rows) {
        const DeadlineWarning* w = deadlineWarningFor(row[0]);
        ASSERT_NE(w, nullptr) << row[0];
        EXPECT_EQ(w->numberPhrase, row[1]);
        EXPECT_EQ(w->unitPhrase, row[2]);
    }
    for (int32_t hours : {-1, 0, 11, 13, 25, 1000}) EXPECT_EQ(deadlineWarningFor(hours), nullptr) << hours;
}

TEST_F(OverlayTest, TheDeadlineStripWarnsOnlyOnTheCyclesFirstStep) {
    gGameMode.state = 14;
    gMissionManager.timeLimit = TimeLimit{3, 6};  // hour 78
    gGameSession.tail.day = 2;
    gGameSession.tail.hour = 6;  // hour 54: 24 to go
    setOverlayValue(OVERLAY_DEADLINE, 1);
    // The 24 hours left select the table row whose number phrase is 125.
    const std::string warned = "SpeechManager::queueThreePhrasesWithArgs(125)";
    struct Case {
        const char* what;
        int32_t step;
        uint32_t size;
        int32_t mainDialog;
        int32_t subState;
        bool warns;
    };
    const Case cases[] = {
        {"step 0", 0, 1, -1, SUBSTATE_NORMAL, true},
        {"step 1", 1, 1, -1, SUBSTATE_NORMAL, false},
        {"800 x 600 under the build menu", 0, 1, 440, SUBSTATE_NORMAL, false},
        {"1024 x 768 beside the build menu", 0, 2, 440, SUBSTATE_NORMAL, true},
        {"interface hidden", 0, 1, -1, SUBSTATE_HIDDEN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A log for each case starts empty, so the count covers just the two frames drawn below.
        support::CallLog log;
        gGameSession.cycleStep = c.step;
        useDisplaySize(c.size);
        gMainDialogWindow.open(c.mainDialog);
        gGameMode.subState = c.subState;
        drawScreenOverlays();
        drawScreenOverlays();
        EXPECT_EQ(log.count(warned), c.warns ? 2 : 0) << "once per frame; the speech queue keeps one";
        EXPECT_EQ(gDraw2D.toBackBuffer, 0);
    }
    // Past the deadline the time gone stops at the total: no warning.
    support::CallLog log;
    gGameSession.cycleStep = 0;
    gGameMode.subState = SUBSTATE_NORMAL;
    gMainDialogWindow.open(-1);
    // Day 9 is hour 216, well past 78. Held at the total it leaves 0 hours, for which the table
    // has no row.
    gGameSession.tail.day = 9;
    gGameSession.tail.hour = 0;
    drawScreenOverlays();
    EXPECT_TRUE(log.startingWith("SpeechManager::").empty());
}

}  // namespace

namespace {

// The read-outs of the troop placement and of the network game, drawn with
// a recorded font: their words and values.
class OverlayTextTest : public OverlayTest {
protected:
    void SetUp() override {
        // The base class resets the game, so the fonts are set up after it; TearDown goes the
        // other way and drops the recorder first.
        OverlayTest::SetUp();
        recorder_ = std::make_unique<support::SpriteRecorder>();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[17], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
    }
    void TearDown() override {
        recorder_.reset();
        OverlayTest::TearDown();
    }
    // The glyphs drawn since the last call (blanks draw none).
    std::string drawn() {
        // Clearing after the read keeps a later result free of earlier glyphs. As blanks leave no
        // glyph, "Own troops: 3 troopers" reads as "Owntroops:3troopers".
        std::string text = recorder_->glyphText(SET_FONT_PLAIN * 1000 - 1);
        recorder_->clear();
        return text;
    }
    std::unique_ptr<support::SpriteRecorder> recorder_;
};

TEST_F(OverlayTextTest, TheTroopReadOutNamesItsSideCountAndKind) {
    struct Row {
        int32_t side, count, kind;
        const char* text;
    };
    const Row rows[] = {
        {0, 3, 0, "Owntroops:3troopers"},
        {1, 12, 6, "Enemytroops:12robots"},
        {1, 7, 9, "Enemytroops:7warcreatures"},
        {0, 1, 42, "Owntroops:1troopers"},  // a kind out of range reads as the first
    };
    for (const Row& r : rows) {
        gOverlayReadouts.troopSide = r.side;
        gOverlayReadouts.troopCount = r.count;
        gOverlayReadouts.troopKind = r.kind;
        drawTroopOverlay(10, 10, 1);
        EXPECT_EQ(drawn(), r.text) << r.kind;
    }
}

TEST_F(OverlayTextTest, TheNetworkCaptionsShowTheTransferAndTheSilentPlayer) {
    MultiplayerManager& m = gMultiplayerManager;
    m.resyncBytesSent = 40000;
    m.resyncBytesInAll = 100000;
    drawResyncOverlay(10, 10, 1);
    // Shadowed: the shadow's pass, then the text's.
    EXPECT_EQ(drawn(), "Resynchronising40000/100000Resynchronising40000/100000");

    m.sessionOpen = 1;
    m.networkIds[2] = 7;
    // These arrays have to be filled at the same slot, since waitedForSlot decides which player is
    // named. By the fake clock that player has been silent for 20 seconds.
    m.presentFlags[2] = 1;
    std::strcpy(m.playerNames[2], "Bo");
    m.waitedForSlot = 2;
    m.silenceWatched[2] = 1;
    m.silentSinceMs[2] = clock.ms - 20000;
    setOverlayValue(OVERLAY_WAITING, 1);
    drawWaitingOverlay(10, 10, 1);
    // Caption and name are two separate shadowed texts, so each appears twice in a row, unlike the
    // single text of the transfer.
    EXPECT_EQ(drawn(), "WaitingforWaitingforBoBo");
    EXPECT_EQ(isOverlayShown(OVERLAY_WAITING), 1);
}

}  // namespace
