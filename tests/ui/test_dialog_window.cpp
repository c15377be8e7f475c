/*
 * Drives the main, side and pop-up dialog windows through placement, input, dragging, fading,
 * drawing and closing, with a recording display and a hand-set clock in place of the real ones. A
 * fixture resets the game and rebuilds the dialog registry; a test then adds its own dialogs to
 * that registry by id and opens them on one of the global windows. Mouse frames go in through
 * setMouse, handleInput or giveInputToDialogWindows consumes them, and results are read from
 * gEvents, gDrawCalls and the windows' fields. These are globals shared by the tests, so the reset
 * has to come before a dialog is registered or opened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "support/game_reset.h"
#include "ui/developer_screen.h"
#include "ui/dialog_callbacks.h"
#include "ui/dialog_window.h"
#include "ui/file_choice_dialog.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"
#include "ui_test_support.h"

using uitest::control;
using uitest::gEvents;
using uitest::joinedEvents;
using uitest::MouseFrame;
using uitest::perPass;
using uitest::setMouse;

namespace {

struct DrawCall {
    int32_t x, y, w, h;
};
// Holds the rectangle of each call to a test dialog's draw callback. SetUp empties it, and a test
// that counts draws inside a loop has to clear it again for each round.
std::vector<DrawCall> gDrawCalls;
void recordDialogDraw(int32_t x, int32_t y, int32_t w, int32_t h) { gDrawCalls.push_back(DrawCall{x, y, w, h}); }

// A test dialog with its own layout.
struct TestDialog {
    std::vector<LayoutControl> controls;
    ScreenLayout layout;
    DialogDef def;

    // The blank record appended here ends the list, since build receives a pointer and no count.
    // The registry links this object's def, and def points at this object's layout, so the object
    // must stay at its address for as long as its id may be opened. A test that changes what a
    // record is afterwards calls layout.build again.
    TestDialog(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
               std::vector<LayoutControl> records = {}) {
        controls = std::move(records);
        controls.push_back(LayoutControl{});
        layout.build(controls.data());
        def = DialogDef{id, x, y, w, h, flags, 0, recordDialogDraw, &layout, nullptr};
        registerDialogDef(&def);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gGameMode.requestDelay = -1;
        gEvents.clear();
        gDrawCalls.clear();
        gDisplay.installBackend(backend.backend());
        ASSERT_TRUE(gDisplay.start(0, 1));
        // Rebuilding drops the definitions linked earlier, so it has to run before a test
        // constructs its first TestDialog.
        buildDefinitions();
    }
    void TearDown() override {
        // Test dialogs were linked into the registry; rebuild it without them.
        buildDefinitions();
        gDisplay.installBackend(platform::nullDisplayBackend());
    }

    platform::RecordingDisplayBackend backend;
    // Declared before scoped, which is built from its source. Members are destroyed in reverse
    // order, so the clock outlives its installation.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

TEST_F(DialogTest, TheRegistryHoldsTheGamesDefinitions) {
    int count = 0;
    for (const DialogDef* def = gDialogDefList; def != nullptr; def = def->next) ++count;
    // And the developer screen's, the file chooser's and the network game's four.
    EXPECT_EQ(count, BUILT_IN_DIALOG_COUNT + 6);
    EXPECT_NE(findDialogDef(FILE_CHOICE_DIALOG_ID), nullptr);
    EXPECT_EQ(findDialogDef(77), nullptr);
    // A closed window has -1 as its shownId, so no definition may answer to that id.
    EXPECT_EQ(findDialogDef(-1), nullptr);

    struct Expected {
        int32_t id, x, y, w, h;
        uint32_t flags;
    };
    // The expected positions are the raw definition values, with the edge and centring constants
    // still in them. They become pixels when a window opens, which the placement test covers.
    // Dialog 450 combines an offset of 138 with a marker bit in the same field.
    const Expected samples[] = {
        {1, 267, 3, 400, 242, 0xE},
        {24, 0, 0, 240, 0, 0},
        {26, 78, 80, 640, 418, 0x1000},
        {113, 180, 440, 600, 150, 0x840},
        {207, DIALOG_RIGHT_EDGE, 30, 200, 492, 0x40},
        {402, 0, 0, 0, 0, 0x40},
        {450, 138 | DIALOG_FROM_RIGHT_AREA, DIALOG_CENTRED, 462, 458, 0x40},
        {543, DIALOG_CENTRED, DIALOG_CENTRED, 459, 225, 0x40},
    };
    for (const Expected& e : samples) {
        SCOPED_TRACE(e.id);
        const DialogDef* def = findDialogDef(e.id);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->x, e.x);
        EXPECT_EQ(def->y, e.y);
        EXPECT_EQ(def->w, e.w);
        EXPECT_EQ(def->h, e.h);
        EXPECT_EQ(def->flags, e.flags);
        EXPECT_EQ(def->colour, 0u);
        EXPECT_NE(def->draw, nullptr);
    }
    EXPECT_EQ(findDialogDef(401)->layout->recordCount(), 1);
}

TEST_F(DialogTest, PlacementFollowsTheDisplaySize) {
    TestDialog bottomRight(9001, DIALOG_RIGHT_EDGE, DIALOG_BOTTOM_EDGE, 100, 50, 0);
    TestDialog top(9002, 10, DIALOG_TOP_EDGE, 100, 50, 0);
    struct Case {
        int32_t id;
        std::function<int32_t(int32_t)> x;
        std::function<int32_t(int32_t)> y;
        int32_t w, h;
    };
    // Plain coordinates belong to an 800 x 600 area centred on the screen, while edge and centring
    // constants use the real size. On a 1000 x 700 screen dialog 1 would land at (1000 - 800) / 2
    // + 267 = 367 and (700 - 600) / 2 + 3 = 53, and the centred dialog 5 at 500 - 250 = 250 and
    // 350 - 178 = 172.
    const Case cases[] = {
        {5, [](int32_t w) { return w / 2 - 250; }, [](int32_t h) { return h / 2 - 178; }, 500, 357},
        {200, [](int32_t w) { return w - 150; }, [](int32_t h) { return (h - 600) / 2 + 50; }, 150, 400},
        {452, [](int32_t w) { return w - 603; }, [](int32_t h) { return (h - 600) / 2 + 30; }, 423, 550},
        // A help frame rounds the size up to whole border tiles.
        {25, [](int32_t w) { return w / 2 - 204; }, [](int32_t h) { return h / 2 - 120; }, 408, 240},
        {1, [](int32_t w) { return (w - 800) / 2 + 267; }, [](int32_t h) { return (h - 600) / 2 + 3; }, 400, 242},
        {9001, [](int32_t w) { return w - 100; }, [](int32_t h) { return h - 50; }, 100, 50},
        {9002, [](int32_t w) { return (w - 800) / 2 + 10; }, [](int32_t) { return 0; }, 100, 50},
    };
    for (uint32_t size : {1u, 2u, 3u, 4u}) {
        ASSERT_TRUE(gDisplay.start(0, size));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(size) + ": dialog " + std::to_string(c.id));
            // Each size needs a fresh open, because the expected position comes from the display
            // mode in force at that moment.
            ASSERT_TRUE(gMainDialogWindow.open(c.id, 0));
            EXPECT_EQ(gMainDialogWindow.shownId, c.id);
            EXPECT_EQ(gMainDialogWindow.shown.x, c.x(gDisplay.modeWidth));
            EXPECT_EQ(gMainDialogWindow.shown.y, c.y(gDisplay.modeHeight));
            EXPECT_EQ(gMainDialogWindow.shown.w, c.w);
            EXPECT_EQ(gMainDialogWindow.shown.h, c.h);
        }
    }
}

TEST_F(DialogTest, OpeningAtAPositionHoldsTheWindowOnTheScreen) {
    struct Case {
        int32_t x, y;
        int32_t placedX, placedY;
    };
    // The window is 100 x 50 on an 800 x 600 screen, so the largest origin is 700, 550. Thus 790
    // is pulled back to 700 and 590 to 550, negative values become 0, and 30, 40 already fits and
    // is kept.
    for (const Case& c : {Case{790, -5, 700, 0}, Case{-20, 590, 0, 550}, Case{30, 40, 30, 40}}) {
        ASSERT_TRUE(gMainDialogWindow.openAt(402, c.x, c.y, 100, 50));
        EXPECT_EQ(gMainDialogWindow.shown.x, c.placedX);
        EXPECT_EQ(gMainDialogWindow.shown.y, c.placedY);
        EXPECT_EQ(gMainDialogWindow.shown.w, 100);
    }
    // This form takes no size and uses the definition's: 204 wide, so x = 795 is held at 596.
    ASSERT_TRUE(gSideDialogWindow.openAtPosition(23, 795, 10));
    EXPECT_EQ(gSideDialogWindow.shown.x, 800 - 204);
    EXPECT_EQ(gSideDialogWindow.shown.y, 10);
    // An unknown id does not leave dialog 23 standing: the call fails and the window ends up
    // closed.
    EXPECT_FALSE(gSideDialogWindow.openAt(77, 0, 0, 10, 10));
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
}

TEST_F(DialogTest, ClosingOrAnUnknownIdResetsTheShownLayoutAtOnce) {
    // The dialog fades, so close() would keep it on screen for a while. Opening another id over it
    // must skip that fade and drop it at once.
    TestDialog fading(9003, 0, 0, 100, 100, DIALOG_FADES, {control(KIND_BUTTON, 0, 0, 50, 50, 1)});
    for (int32_t closeWith : {-1, 77}) {
        SCOPED_TRACE(closeWith);
        ASSERT_TRUE(gMainDialogWindow.open(9003, 0));
        // Both fields are moved off their reset values first, so that the checks below can tell a
        // reset from a layout that was never touched.
        fading.controls[0].value = 5;
        fading.layout.fresh = 0;
        setMouse(MouseFrame{10, 10, true});
        // Both ids close the window, but only -1 counts as success; 77 has no definition and
        // reports failure.
        EXPECT_EQ(gMainDialogWindow.open(closeWith, 0), closeWith == -1);
        EXPECT_EQ(gMainDialogWindow.shownId, -1);
        EXPECT_EQ(gMainDialogWindow.closing, 0);
        EXPECT_EQ(fading.controls[0].value, 0);
        EXPECT_EQ(fading.layout.fresh, 1);
        // The press is used up even though no new dialog appeared, so it cannot fall through to
        // what was under the old one.
        EXPECT_EQ(gMouseInput.leftPressed, 0);
        // A closed window takes no input and draws nothing.
        gMainDialogWindow.handleInput();
        gMainDialogWindow.draw();
        EXPECT_EQ(gMainDialogWindow.mouseOver, 0);
        EXPECT_TRUE(gDrawCalls.empty());
    }
}

TEST_F(DialogTest, TheClickThatOpensADialogDoesNotReachItsControls) {
    TestDialog dialog(9004, 0, 0, 100, 100, 0, {control(KIND_BUTTON, 0, 0, 50, 50, 1)});
    setMouse(MouseFrame{10, 10, true});
    ASSERT_TRUE(gMainDialogWindow.open(9004, 0));
    EXPECT_EQ(gMouseInput.leftPressed, 0);
    gMainDialogWindow.handleInput();
    EXPECT_EQ(joinedEvents(), "");
    // The first press was cleared by open, so a new one is needed. It lands on the button at 0, 0
    // to 50, 50, which records its id.
    setMouse(MouseFrame{10, 10, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(joinedEvents(), "in:1");
}

TEST_F(DialogTest, DraggingByTheTitleStripStaysOnTheScreen) {
    ASSERT_TRUE(gMainDialogWindow.open(1, 0));
    DialogWindow& window = gMainDialogWindow;
    ASSERT_EQ(window.shown.x, 267);
    ASSERT_EQ(window.shown.y, 3);
    struct Step {
        MouseFrame mouse;
        int32_t x, y, dragging;
    };
    // The press at 300, 5 grabs the window 33 right of and 2 below its corner, and that offset is
    // kept: the mouse at 310, 25 gives 277, 23. At 10, 10 the sum is -23, 8, so x is held at 0.
    // Far out, the 400 x 242 window stops at 800 - 400 = 400 and 600 - 242 = 358. Once the button
    // is up the drag ends, and holding it again without a new press does not resume it.
    const Step steps[] = {
        {{300, 20, true}, 267, 3, 0},  // below the strip: no drag
        {{300, 5, true}, 267, 3, 1},
        {{310, 25, false, true}, 277, 23, 1},
        {{10, 10, false, true}, 0, 8, 1},
        {{2000, 2000, false, true}, 400, 358, 1},
        {{2000, 2000}, 400, 358, 0},
        {{100, 100, false, true}, 400, 358, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.mouse.x) + "," + std::to_string(step.mouse.y));
        setMouse(step.mouse);
        window.handleInput();
        EXPECT_EQ(window.shown.x, step.x);
        EXPECT_EQ(window.shown.y, step.y);
        EXPECT_EQ(window.dragging, step.dragging);
        // While dragging the window keeps the mouse, wherever it is.
        if (step.dragging != 0) {
            EXPECT_EQ(window.mouseOver, 1);
        }
    }
}

// Opens one dialog on each of the three windows, side by side with gaps between: main from x = 0,
// side from 200 and pop-up from 400, each 100 wide. A mouse position therefore picks at most one
// window, and the recorded numbers 0, 1 and 2 tell which windows had a pass and in what order.
class InputOrderTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Each window's layout records its own number on every input pass.
        mainDialog = std::make_unique<TestDialog>(9010, 0, 0, 100, 100, 0, std::vector{perPass(0)});
        sideDialog = std::make_unique<TestDialog>(9011, 200, 0, 100, 100, 0, std::vector{perPass(1)});
        popupDialog = std::make_unique<TestDialog>(9012, 400, 0, 100, 100, 0,
                                                   std::vector{perPass(2), control(KIND_BUTTON, 0, 0, 20, 20, 5)});
        // This dialog and the next are only registered here; a test opens them on the pop-up
        // window in place of 9012.
        see = std::make_unique<TestDialog>(9013, 400, 0, 100, 100, DIALOG_NEVER_UNDER_MOUSE, std::vector{perPass(2)});
        overControls = std::make_unique<TestDialog>(9014, 400, 0, 100, 100, DIALOG_MOUSE_ONLY_OVER_CONTROLS,
                                                    std::vector{perPass(2), control(KIND_BUTTON, 0, 0, 20, 20, 5)});
        gMainDialogWindow.open(9010, 0);
        gSideDialogWindow.open(9011, 0);
        gPopupDialogWindow.open(9012, 0);
    }
    // Runs one whole input frame without buttons and returns the numbers of the passes in that
    // frame only, as earlier events are cleared first.
    std::string frameAt(int32_t x, int32_t y) {
        setMouse(MouseFrame{x, y});
        gEvents.clear();
        giveInputToDialogWindows();
        return joinedEvents();
    }

    std::unique_ptr<TestDialog> mainDialog, sideDialog, popupDialog, see, overControls;
};

TEST_F(InputOrderTest, WindowsTakeInputInTheTutorialsOrderAndBlockThoseAfterThem) {
    struct Case {
        int32_t tutorial;
        int32_t x, y;
        const char* expected;
        bool overWindow;
    };
    // With tutorial 0 the order is pop-up, side, main; with 1 it is side, main, pop-up; with 2 the
    // pop-up has a pass at both ends. At 50, 50 the main window holds the mouse, which cancels the
    // pop-up's pass after it in modes 1 and 2 but not the one before it. At 700, 500 no window is
    // hit, so nothing is blocked.
    const Case cases[] = {
        {0, 700, 500, "in:2 in:1 in:0", false},
        // The main window's turn depends on the side window's last pass, not
        // on the pop-up's.
        {0, 450, 50, "in:2 in:0", true},
        {0, 250, 50, "in:2 in:1", true},
        {0, 50, 50, "in:2 in:1 in:0", true},
        {1, 700, 500, "in:1 in:0 in:2", false},
        {1, 450, 50, "in:1 in:0 in:2", true},
        {1, 50, 50, "in:1 in:0", true},
        {2, 700, 500, "in:2 in:1 in:0 in:2", false},
        {2, 50, 50, "in:2 in:1 in:0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tutorial) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        gGameMode.tutorialRunning = c.tutorial;
        // Every window gets a pass in the frame before, so none keeps an old value.
        frameAt(700, 500);
        EXPECT_EQ(frameAt(c.x, c.y), c.expected);
        EXPECT_EQ(isMouseOverDialogWindow(), c.overWindow);
    }
}

TEST_F(InputOrderTest, FlagsDecideWhenAWindowBlocksThoseBelow) {
    gPopupDialogWindow.open(9013, 0);
    EXPECT_EQ(frameAt(450, 50), "in:2 in:1 in:0");
    EXPECT_FALSE(isMouseOverDialogWindow());

    gPopupDialogWindow.open(9014, 0);
    EXPECT_EQ(frameAt(450, 50), "in:2 in:1 in:0");
    EXPECT_FALSE(isMouseOverDialogWindow());
    // The button covers 400, 0 to 420, 20, so 405, 5 is on it and the pop-up blocks the side
    // window. At 450, 50 the mouse was inside the same window but off the button, which did not
    // count.
    EXPECT_EQ(frameAt(405, 5), "in:2 in:0");
    EXPECT_EQ(gPopupDialogWindow.mouseOver, 1);
    EXPECT_EQ(gSideDialogWindow.mouseOver, 0);

    // The main window takes the mouse wherever it is while the simulation is held.
    gPopupDialogWindow.open(-1, 0);
    frameAt(700, 500);
    EXPECT_FALSE(isMouseOverDialogWindow());
    // Set after the main window was opened, because opening on it would reset this id to 0. The
    // mouse at 700, 500 is far outside the window, so only the open menu can explain the change.
    gMenuHistory.openMenuId = 5;
    frameAt(700, 500);
    EXPECT_EQ(gMainDialogWindow.mouseOver, 1);
    EXPECT_TRUE(isMouseOverDialogWindow());
}

TEST_F(InputOrderTest, ARightClickClosesTheSmallHelpPanelAndReachesNoOtherWindow) {
    for (int32_t tutorial : {0, 2, 1}) {
        SCOPED_TRACE(tutorial);
        gGameMode.tutorialRunning = tutorial;
        // Replaces the side window's per-pass recorder, so "in:1" now means that the right click
        // itself arrived. The layout is built again because the record's kind changed.
        sideDialog->controls[0] = control(KIND_RIGHT_CLICK, 0, 0, 100, 100, 1);
        sideDialog->layout.build(sideDialog->controls.data());
        ASSERT_TRUE(gPopupDialogWindow.open(15, 0));
        setMouse(MouseFrame{250, 50, false, false, true});
        gEvents.clear();
        giveInputToDialogWindows();
        // In mode 1 the side window comes before the pop-up and takes the click, so the help panel
        // stays. In modes 0 and 2 the pop-up is first, closes and clears the right button. The
        // main window records nothing in any mode, as the mouse is over the side window.
        if (tutorial == 1) {
            EXPECT_EQ(gPopupDialogWindow.shownId, 15);
            EXPECT_EQ(joinedEvents(), "in:1");
        } else {
            EXPECT_EQ(gPopupDialogWindow.shownId, -1);
            EXPECT_EQ(joinedEvents(), "");
            EXPECT_EQ(gMouseInput.rightPressed, 0);
            EXPECT_EQ(gMouseInput.rightDown, 0);
        }
    }
}

TEST_F(DialogTest, AFadeRisesAndFallsLinearlyWithin0To32) {
    TestDialog fading(9020, 0, 0, 100, 50, DIALOG_FADES | DIALOG_TILED_BORDER);
    DialogWindow& window = gMainDialogWindow;
    clock.ms = 1000;
    ASSERT_TRUE(window.open(9020, 0));
    // The tiled border rounds the 100 x 50 size up to multiples of 24: 5 x 24 = 120 and 3 x 24 =
    // 72.
    EXPECT_EQ(window.shown.w, 120);
    EXPECT_EQ(window.shown.h, 72);
    EXPECT_EQ(window.fadeLevel, 0);
    int32_t previous = 0;
    for (uint32_t t = 0; t <= 5000; t += 50) {
        clock.ms = 1000 + t;
        window.draw();
        ASSERT_GE(window.fadeLevel, previous);
        ASSERT_LE(window.fadeLevel, 32);
        // One level takes 75 ms, rounded down: at 50 ms the level is still 0, at 100 ms it is 1,
        // and from 2400 ms it stays at 32. The level is worked out in draw from the clock, so
        // skipped frames do not slow the fade.
        EXPECT_EQ(window.fadeLevel, t / 75 < 32 ? static_cast<int32_t>(t / 75) : 32);
        previous = window.fadeLevel;
    }
    clock.ms = 6000;
    window.close();
    EXPECT_EQ(window.closing, 1);
    clock.ms = 6750;
    // By now 750 ms have passed, which is 10 levels, so the fade stands at 32 - 10 = 22. A restart
    // here would show 32 instead.
    window.close();  // a second close does not start the fade again
    window.draw();
    EXPECT_EQ(window.fadeLevel, 22);
    EXPECT_EQ(window.shownId, 9020);
    clock.ms = 6000 + 75 * 31;
    window.draw();
    EXPECT_EQ(window.fadeLevel, 1);
    // The window is let go by the draw that finds the level at 0, not by close, so a fading window
    // must go on being drawn to finish closing.
    clock.ms = 6000 + 75 * 32;
    window.draw();
    EXPECT_EQ(window.shownId, -1);
    EXPECT_EQ(window.fadeLevel, 0);
    EXPECT_EQ(window.closing, 0);
}

std::vector<int32_t> gPopupChoices;
void recordChoice(int32_t choice) { gPopupChoices.push_back(choice); }

TEST_F(DialogTest, OutsideClickClosersTellThePopUpItWasCancelled) {
    // A per-pass control has its handler run on each input pass wherever the mouse is, which is
    // how it can notice clicks outside its own window.
    TestDialog side(9030, 300, 200, 200, 100, 0, {control(KIND_PER_PASS, 0, 0, 0, 0, 0)});
    side.controls[0].handler = closeSidePopupOnOutsideClick;
    TestDialog mainPopup(9031, 300, 200, 200, 100, 0, {control(KIND_PER_PASS, 0, 0, 0, 0, 0)});
    mainPopup.controls[0].handler = closeMainPopupOnOutsideClick;
    struct Case {
        DialogWindow* window;
        int32_t id;
        MouseFrame mouse;
        bool closes;
    };
    // The windows cover x 300 to 499 and y 200 to 299; the right edge is exclusive, so 499 is
    // inside and 500 outside. A left press closes only from outside, a right press from inside as
    // well.
    const Case cases[] = {
        {&gSideDialogWindow, 9030, {350, 250, true}, false},
        {&gSideDialogWindow, 9030, {350, 250, false, false, true}, true},
        {&gSideDialogWindow, 9030, {100, 100, true}, true},
        {&gMainDialogWindow, 9031, {499, 299, true}, false},
        {&gMainDialogWindow, 9031, {500, 299, true}, true},
        {&gMainDialogWindow, 9031, {350, 250, false, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.mouse.x) + "," + std::to_string(c.mouse.y));
        gPopupChoices.clear();
        // The side window reports through its slider's callback and the main window through its
        // list's. Both are set before the open and must survive it, and the choice -1 means
        // cancelled.
        gSideDialogWindow.slider.callback = recordChoice;
        gMainDialogWindow.list.callback = recordChoice;
        ASSERT_TRUE(c.window->open(c.id, 0));
        setMouse(c.mouse);
        c.window->handleInput();
        EXPECT_EQ(c.window->shownId, c.closes ? -1 : c.id);
        EXPECT_EQ(gPopupChoices, c.closes ? std::vector<int32_t>{-1} : std::vector<int32_t>{});
        // A cancelled pop-up does not block what lies below.
        if (c.closes) {
            EXPECT_EQ(c.window->mouseOver, 0);
        }
    }
    // Without a callback the window still closes.
    gMainDialogWindow.list.callback = nullptr;
    ASSERT_TRUE(gMainDialogWindow.open(9031, 0));
    setMouse(MouseFrame{10, 10, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

// Reads gCurrentControl while the control is being drawn, so it captures the position after the
// window's origin was added.
void recordControlPosition(int32_t id) {
    gEvents.push_back(std::to_string(id) + "@" + std::to_string(gCurrentControl.x) + "," +
                      std::to_string(gCurrentControl.y));
}

TEST_F(DialogTest, DrawingPlacesTheBodyBelowTheTitleStripAndInTheViewInGame) {
    LayoutControl plain = perPass(1);
    plain.x = 10;
    plain.y = 20;
    plain.draw = recordControlPosition;
    LayoutControl ownSubState = perPass(2);
    ownSubState.draw = recordControlPosition;
    TestDialog dialog(9040, 50, 60, 200, 100, DIALOG_FILL | DIALOG_TITLE_STRIP | DIALOG_DRAGGABLE,
                      {plain, LayoutControl{OP_SUBSTATE_GROUP}, ownSubState});
    // The group record gets its id only after construction, so the layout has to be built a second
    // time.
    dialog.controls[1].id = 5;
    dialog.layout.build(dialog.controls.data());
    // The two sub-states differ on purpose: control 2 sits in group 5 and is drawn only if the
    // window swaps its own value in for the game's 10.
    gMainDialogWindow.subState = 5;
    gGameMode.subState = 10;

    struct Case {
        int32_t state;
        int32_t originX, originY;
    };
    for (const Case& c : {Case{106, 0, 0}, Case{14, 1000, 400}}) {
        SCOPED_TRACE(c.state);
        gGameMode.state = c.state;
        gMapView.screenOriginX = c.originX;
        gMapView.screenOriginY = c.originY;
        ASSERT_TRUE(gMainDialogWindow.open(9040, 0));
        gDrawCalls.clear();
        gEvents.clear();
        gMainDialogWindow.draw();
        ASSERT_EQ(gDrawCalls.size(), 1u);
        int32_t x = 50 + c.originX;
        // The title strip takes 12 pixels, and in state 14 the view's origin is added: 60 + 12 +
        // 400 = 472, with x = 50 + 1000 = 1050.
        int32_t y = 60 + 12 + c.originY;
        EXPECT_EQ(gDrawCalls[0].x, x);
        EXPECT_EQ(gDrawCalls[0].y, y);
        EXPECT_EQ(gDrawCalls[0].w, 200);
        EXPECT_EQ(gDrawCalls[0].h, 100);
        // The window's own sub-state picks the group; the game's comes back after.
        EXPECT_EQ(joinedEvents(), "1@" + std::to_string(x + 10) + "," + std::to_string(y + 20) + " 2@" +
                                      std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(gGameMode.subState, 10);
        EXPECT_EQ(gGfxManager.target, 1);
        EXPECT_EQ(gDraw2D.toBackBuffer, 0);
        EXPECT_EQ(gTextDrawer.textTarget, 0);
        int32_t rx = 0, ry = 0, rw = 0, rh = 0;
        ASSERT_TRUE(gMainDialogWindow.contentRect(&rx, &ry, &rw, &rh));
        EXPECT_EQ(rx, x);
        EXPECT_EQ(ry, y);
        EXPECT_EQ(rw, 200);
        // The content height excludes the strip, 100 - 12 = 88, while the draw callback above was
        // handed the full 100.
        EXPECT_EQ(rh, 88);
    }
    gMainDialogWindow.open(-1, 0);
    int32_t rx = -5;
    int32_t unused = 0;
    // A closed window has no content: the call returns false and leaves the caller's variables as
    // they were, so callers must check the result before using them.
    EXPECT_FALSE(gMainDialogWindow.contentRect(&rx, &unused, &unused, &unused));
    EXPECT_EQ(rx, -5);
}

TEST_F(DialogTest, ShowingImmediatelyDrawsOnceAndLeavesTheWindowClosed) {
    TestDialog dialog(9050, 0, 0, 100, 100, 0, {control(KIND_BUTTON, 0, 0, 10, 10, 1)});
    dialog.controls[0].value = 3;
    int presents = backend.presents;
    ASSERT_TRUE(gPopupDialogWindow.showImmediately(9050));
    EXPECT_EQ(gDrawCalls.size(), 1u);
    EXPECT_EQ(gPopupDialogWindow.shownId, -1);
    EXPECT_GT(backend.presents, presents);
    // Unlike closing through open(-1), this path leaves the control's value alone.
    EXPECT_EQ(dialog.controls[0].value, 3);
    EXPECT_FALSE(gPopupDialogWindow.showImmediately(77));
}

TEST_F(DialogTest, TheMinimapWindowsCloseButtonAsksTheInterfaceToTakeTheMinimapBack) {
    ASSERT_TRUE(gMainDialogWindow.open(401, 0));
    EXPECT_EQ(gMainDialogWindow.shown.x, 650);
    EXPECT_EQ(gMainDialogWindow.shown.y, 100);
    // The first press is inside the window, which begins at x = 650, but just left of the button;
    // three pixels further right it hits.
    setMouse(MouseFrame{787, 110, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(gInGameInterface.minimapWindowMode, 0);
    setMouse(MouseFrame{790, 110, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(gInGameInterface.minimapWindowMode, -1);
    EXPECT_EQ(gMouseInput.leftPressed, 0);
    // Puts the global back to the value checked before the button was hit, so that later tests do
    // not inherit the request.
    gInGameInterface.minimapWindowMode = 0;
}

TEST_F(DialogTest, OpeningOnTheMainWindowClosesAnOpenMenuUnlessItIsKept) {
    struct Case {
        DialogWindow* window;
        int32_t keepMenu;
        bool menuClosed;
    };
    // Only the main window shares its place with the menu, so the same call on the side window
    // leaves the menu open even without the keep argument.
    for (const Case& c : {Case{&gMainDialogWindow, 0, true}, Case{&gMainDialogWindow, 1, false},
                          Case{&gSideDialogWindow, 0, false}}) {
        gMenuHistory.openMenuId = 5;
        c.window->open(1, c.keepMenu);
        EXPECT_EQ(gMenuHistory.openMenuId, c.menuClosed ? 0 : 5);
    }
    gMenuHistory.openMenuId = 5;
    // openAt has no argument for keeping the menu, so on the main window it closes it.
    gMainDialogWindow.openAt(402, 0, 0, 50, 50);
    EXPECT_EQ(gMenuHistory.openMenuId, 0);
}

}  // namespace
