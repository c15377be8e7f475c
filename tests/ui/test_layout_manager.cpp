/*
 * Checks how the layout manager picks the layout for a game state, places it on the display,
 * slides pages and moves controls by position sets. Layouts are built from vectors of control
 * records, registered in a state table through init, then chosen by selectForState or by a state
 * change. Presses go in through the mouse state and come back as event strings, so a hit area is
 * tested by what a click reaches. The manager, display, game mode and event log are globals, which
 * is why the fixture resets the game and swaps in a recording display and a hand-set clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "support/game_reset.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "ui_test_support.h"

using uitest::control;
using uitest::gEvents;
using uitest::joinedEvents;
using uitest::MouseFrame;
using uitest::perPass;
using uitest::setMouse;
using uitest::structural;

namespace {

class LayoutManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gGameMode.requestDelay = -1;
        gEvents.clear();
        gDisplay.installBackend(backend.backend());
    }
    // The display is a global that outlives the fixture, so it must let go of the recording
    // backend before that member is destroyed.
    void TearDown() override { gDisplay.installBackend(platform::nullDisplayBackend()); }

    // Whether a left press at (x, y) reaches the current layout's controls.
    std::string pressAt(int32_t x, int32_t y) {
        setMouse(MouseFrame{x, y, true});
        gLayoutManager.current->processInput();
        // The log is emptied after reading, so a result holds this press alone; an empty string
        // means that no control took it.
        std::string events = joinedEvents();
        gEvents.clear();
        return events;
    }

    platform::RecordingDisplayBackend backend;
    // Members are built in this order and destroyed in reverse: scoped takes its source from
    // clock, so clock has to come first.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

TEST_F(LayoutManagerTest, SelectingAStateResetsItsWholeLayoutAndUnknownStatesKeepTheCurrentOne) {
    LayoutControl bar = control(KIND_VERTICAL_SCROLL_BAR, 0, 0, 20, 100, 1);
    bar.style = STYLE_VALUE;
    std::vector<LayoutControl> first = {structural(OP_SUBSTATE_GROUP, 99), control(KIND_BUTTON, 0, 0, 10, 10, 2), bar,
                                        LayoutControl{}};
    std::vector<LayoutControl> second = {perPass(3), LayoutControl{}};
    ScreenLayout firstLayout(first.data());
    ScreenLayout secondLayout(second.data());
    const StateLayoutPair table[] = {{14, &firstLayout}, {16, &secondLayout}, {}};
    gLayoutManager.init(table, 0, "nembrel.uc");

    gLayoutManager.selectForState(16);
    EXPECT_EQ(gLayoutManager.current, &secondLayout);
    gLayoutManager.selectForState(77);
    EXPECT_EQ(gLayoutManager.current, &secondLayout);

    // The group of sub-state 99 is not current, yet its controls are reset.
    first[1].pressed = 2;
    first[1].value = 9;
    first[2].grabOffset = 4;
    firstLayout.tooltipPhase = 2;
    gLayoutManager.selectForState(14);
    EXPECT_EQ(gLayoutManager.current, &firstLayout);
    EXPECT_EQ(first[1].pressed, 0);
    EXPECT_EQ(first[1].value, 0);
    EXPECT_EQ(first[2].grabOffset, NOT_DRAGGING);
    EXPECT_EQ(firstLayout.tooltipPhase, 0);
    EXPECT_EQ(firstLayout.fresh, 1);
}

TEST_F(LayoutManagerTest, ASwitchPutsTheOriginAt0UntilTheStateSetsIt) {
    std::vector<LayoutControl> controls = {LayoutControl{}};
    ScreenLayout layout(controls.data());
    const StateLayoutPair table[] = {{45, &layout}, {}};
    gLayoutManager.init(table, 0, "nembrel.uc");
    gDisplay.start(0, 2);
    // At 1024 x 768 the origin is ((1024 - 800) / 2, (768 - 600) / 2) = (112, 84). It is set
    // before the switch so that the zeros below show a reset and not just a starting value.
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    gGameMode.requestState(45, 0);
    gGameMode.update();
    EXPECT_EQ(gLayoutManager.current, &layout);
    EXPECT_EQ(gLayoutManager.originX, 0);
    EXPECT_EQ(gLayoutManager.originY, 0);
    EXPECT_EQ(layout.x, 0);
    EXPECT_EQ(layout.y, 0);
    // setOrigin passes the origin on to the current layout, so it has to be called again after a
    // switch.
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    EXPECT_EQ(layout.x, 112);
    EXPECT_EQ(layout.y, 84);
}

TEST_F(LayoutManagerTest, ControlsSitInTheCentredAreaInEveryDisplaySize) {
    std::vector<LayoutControl> controls = {
        control(KIND_BUTTON, 100, 100, 20, 20, 1),
        // Measured from the top of the screen rather than of the centred area.
        control(KIND_BUTTON, 300, 10 | Y_FROM_SCREEN_TOP, 20, 20, 2),
        LayoutControl{},
    };
    ScreenLayout layout(controls.data());
    const StateLayoutPair table[] = {{45, &layout}, {}};
    gLayoutManager.init(table, 0, "nembrel.uc");
    struct Case {
        uint32_t size;
        int32_t originX, originY;
    };
    // The origin is half of what the mode has beyond 800 x 600: 1280 x 1024 gives (240, 212), and
    // 640 x 480 gives (-80, -60), which puts part of the area off the screen.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 112, 84}, Case{3, 240, 212}, Case{4, -80, -60}}) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(gDisplay.start(0, c.size));
        EXPECT_EQ(gDisplay.originX, c.originX);
        EXPECT_EQ(gDisplay.originY, c.originY);
        gLayoutManager.selectForState(45);
        gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
        EXPECT_EQ(pressAt(c.originX + 100, c.originY + 100), "in:1");
        EXPECT_EQ(pressAt(c.originX + 119, c.originY + 119), "in:1");
        EXPECT_EQ(pressAt(c.originX + 99, c.originY + 100), "");
        EXPECT_EQ(pressAt(c.originX + 120, c.originY + 100), "");
        EXPECT_EQ(pressAt(c.originX + 305, 15), "in:2");
        // The second button ignores the layout's vertical origin and covers rows 10 to 29 of the
        // screen. With origin 84 the press lands at 99 and misses; with origin 0 both positions
        // coincide.
        EXPECT_EQ(pressAt(c.originX + 305, c.originY + 15), c.originY == 0 ? "in:2" : "");
    }
}

TEST_F(LayoutManagerTest, ARightAnchoredControlKeepsItsDistanceFromTheRightEdge) {
    // 40 pixels from the right edge of an 800-wide screen, on a layout at 0.
    std::vector<LayoutControl> controls = {control(KIND_BUTTON, 700 | X_RIGHT_ANCHORED, 20, 60, 20, 1),
                                           LayoutControl{}};
    ScreenLayout layout(controls.data());
    const StateLayoutPair table[] = {{14, &layout}, {}};
    gLayoutManager.init(table, 0, "nembrel.uc");
    gLayoutManager.selectForState(14);
    for (uint32_t size : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(gDisplay.start(0, size));
        // 700 + 60 ends at 760, which is 40 short of 800. At 1024 wide the button therefore covers
        // 924 to 983, and right is 984.
        int32_t right = gDisplay.modeWidth - 40;
        EXPECT_EQ(pressAt(right - 1, 25), "in:1");
        EXPECT_EQ(pressAt(right - 60, 25), "in:1");
        EXPECT_EQ(pressAt(right, 25), "");
        EXPECT_EQ(pressAt(right - 61, 25), "");
    }
}

TEST_F(LayoutManagerTest, APageSlideRunsFrom1To100AndJumpsAtTheMiddle) {
    gLayoutManager.setSlideBand(17, 516);
    EXPECT_EQ(gLayoutManager.slideDirection, -1);
    struct Step {
        uint32_t ms;
        int32_t progress;
        int32_t offset;
    };
    struct Case {
        int32_t direction;
        std::vector<Step> steps;
    };
    // Progress is the elapsed share of the duration in percent, starting at 1 rather than 0, and
    // the offset is that share of 376 cut to a whole number: 49 gives 184. From 50 on 376 is taken
    // away, so the page jumps to -188 and comes to rest at 0. The second row mirrors the signs.
    const Case cases[] = {
        {1, {{0, 1, 3}, {490, 49, 184}, {500, 50, 188 - 376}, {750, 75, 282 - 376}, {1000, 100, 0}}},
        {-1, {{0, 1, -3}, {490, 49, -184}, {500, 50, 376 - 188}, {1000, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        clock.ms = 10000;
        // Each start turns the direction round: it is -1 before the first slide, then 1, then -1.
        // The cases depend on running in this order.
        gLayoutManager.startPageSlide(1000);
        EXPECT_EQ(gLayoutManager.slideDirection, c.direction);
        EXPECT_EQ(gLayoutManager.slideRunning, 1);
        for (const Step& step : c.steps) {
            clock.ms = 10000 + step.ms;
            gLayoutManager.updatePageSlide();
            EXPECT_EQ(gLayoutManager.slideProgress, step.progress);
            EXPECT_EQ(gLayoutManager.slideOffset, step.offset);
            EXPECT_EQ(gLayoutManager.slideRunning, 1);
        }
        // The update that reaches 100 leaves the slide running; the next one ends it.
        gLayoutManager.updatePageSlide();
        EXPECT_EQ(gLayoutManager.slideRunning, 0);
    }

    // A slide without a duration arrives at once.
    gLayoutManager.startPageSlide(0);
    gLayoutManager.updatePageSlide();
    EXPECT_EQ(gLayoutManager.slideProgress, 100);
    gLayoutManager.updatePageSlide();
    EXPECT_EQ(gLayoutManager.slideRunning, 0);
}

TEST_F(LayoutManagerTest, PositionSetsMoveAndHideElementRecords) {
    ElementPositionEntry entries[2];
    entries[0].defaultX = 30;
    entries[0].defaultY = 40;
    entries[0].element = 7;
    entries[0].setPosition[1][0] = 200;  // set 2
    entries[0].setPosition[1][1] = 210;
    entries[0].shown[1] = 0;
    entries[0].setPosition[2][0] = -1;  // set 3 keeps the defaults
    entries[1] = ElementPositionEntry{};
    gLayoutManager.positionTable = entries;

    std::vector<LayoutControl> controls = {
        control(KIND_BUTTON, static_cast<int32_t>(X_FROM_POSITION_TABLE | X_RIGHT_ANCHORED), 7, 10, 10, 1),
        control(KIND_BUTTON, static_cast<int32_t>(X_FROM_POSITION_TABLE), 8, 10, 10, 2),
        control(KIND_BUTTON, 5, 6, 10, 10, 3),
        LayoutControl{},
    };
    ScreenLayout layout(controls.data());
    // The first two records give the element's number where y would stand. Once the layout is
    // built the number is in element, so applyPositionSet can overwrite y and still be called
    // again.
    EXPECT_EQ(controls[0].element, 7);
    EXPECT_EQ(controls[1].element, 8);
    EXPECT_EQ(controls[2].element, -1);
    struct Case {
        int32_t set;
        int32_t x, y;
        int16_t hidden;
    };
    // Set 2 runs first, so the following cases must undo both its position and its hiding. Sets 0,
    // -1 and 41 select no stored position and fall back to the defaults.
    for (const Case& c : {Case{2, 200, 210, 1}, Case{0, 30, 40, 0}, Case{3, 30, 40, 0}, Case{-1, 30, 40, 0},
                          Case{41, 30, 40, 0}}) {
        SCOPED_TRACE(c.set);
        layout.applyPositionSet(c.set);
        EXPECT_EQ(controls[0].x, c.x | X_RIGHT_ANCHORED);
        EXPECT_EQ(controls[0].y, c.y);
        EXPECT_EQ(controls[0].hidden, c.hidden);
        // An element missing from the table goes to (0, 0); other records stay.
        EXPECT_EQ(controls[1].x, 0);
        EXPECT_EQ(controls[1].y, 0);
        EXPECT_EQ(controls[2].x, 5);
        EXPECT_EQ(controls[2].y, 6);
    }
}

}  // namespace
