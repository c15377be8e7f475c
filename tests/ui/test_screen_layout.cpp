/*
 * Runs a ScreenLayout against small arrays of LayoutControl records and checks which handlers and
 * draw functions it calls, in what order and with what values. A fake clock and scripted mouse
 * frames drive it, so timing and positions are exact. The callbacks are plain functions, so they
 * report through globals: event strings in gEvents, or dedicated variables for repeat times,
 * scroll bar operations, thumb draws and hint lookups. A test therefore has to set or clear those
 * globals before the frame that uses them. LayoutTest holds the records and the layout, and the
 * scroll bar and tooltip fixtures build on it with their own frame helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "platform/clock.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"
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

// Member order matters: scoped is initialised from clock, so clock must be declared first, and it
// then also outlives scoped on destruction. In the same way records_ outlives layout_, which works
// on the records in place.
class LayoutTest : public ::testing::Test {
protected:
    // gtest calls this after the members are constructed, so the fake clock is already installed
    // when the game state is reset.
    void SetUp() override {
        support::resetGame();
        gGameMode.requestDelay = -1;
        gEvents.clear();
    }

    // Builds a layout over the records (an end record is added).
    ScreenLayout& build(std::vector<LayoutControl> records, int32_t x = 0, int32_t y = 0) {
        // The end record must be in the vector before build() sees the array, because a later
        // push_back could move the storage the layout points to. Calling build() again replaces
        // the storage, so references obtained from record() earlier must not be used afterwards.
        records.push_back(LayoutControl{});
        records_ = std::move(records);
        layout_.build(records_.data());
        layout_.x = x;
        layout_.y = y;
        return layout_;
    }
    // The index counts structural records as well as controls. Changes made through the reference
    // after build() are seen by the next walk.
    LayoutControl& record(size_t i) { return records_[i]; }

    // One frame of a layout: input, then the draw pass.
    std::string inputAndDraw() {
        // Input goes first so that the draw events show the state this frame's mouse left on the
        // controls. The events are drained at the end, so each call returns one frame's worth.
        layout_.processInput();
        layout_.walk(PASS_DRAW);
        std::string events = joinedEvents();
        gEvents.clear();
        return events;
    }

    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
    std::vector<LayoutControl> records_;
    ScreenLayout layout_;
};

TEST_F(LayoutTest, PassesAndSubStatesChooseWhichRecordsRun) {
    build({
        perPass(1),
        perPass(2, CONTROL_LATE),
        perPass(3),
        perPass(4),
        perPass(5, CONTROL_INACTIVE),
        structural(OP_SUBSTATE_STOP, 30),
        perPass(6),
        structural(OP_SUBSTATE_GROUP, 20),
        perPass(7),
        structural(OP_SUBSTATE_GROUP, 21),
        perPass(8),
    });
    // Records 2 and 3 carry ids 3 and 4. The hidden one appears in neither input nor drawing,
    // while the disabled one is still drawn but gets no input.
    record(2).hidden = 1;
    record(3).disabled = 1;

    struct Case {
        int32_t pass;
        int32_t subState;
        const char* expected;
    };
    // Sub-state 30 ends the input and draw walks at the stop, so id 6 is missing. Sub-state 10
    // matches no group, so the walk ends after id 6, and 20 or 21 adds just the group with that
    // number. The late record with id 2 takes input in the normal input pass but is drawn in the
    // late pass alone.
    const Case cases[] = {
        {PASS_INPUT, 10, "in:1 in:2 in:6"},
        {PASS_INPUT, 30, "in:1 in:2"},
        {PASS_INPUT, 20, "in:1 in:2 in:6 in:7"},
        {PASS_INPUT, 21, "in:1 in:2 in:6 in:8"},
        {PASS_DRAW, 10, "draw:1:0 draw:4:0 draw:6:0"},
        {PASS_DRAW, 21, "draw:1:0 draw:4:0 draw:6:0 draw:8:0"},
        {PASS_DRAW, 30, "draw:1:0 draw:4:0"},
        {PASS_LATE_DRAW, 10, "draw:2:0"},
        {PASS_LATE_DRAW, 30, "draw:2:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pass) + " in sub-state " + std::to_string(c.subState));
        gGameMode.subState = c.subState;
        layout_.walk(c.pass);
        EXPECT_EQ(joinedEvents(), c.expected);
        gEvents.clear();
    }

    // The reset pass walks past the sub-state stop and into every group;
    // only the inactive record is left alone.
    for (LayoutControl& r : records_) r.value = 5;
    gGameMode.subState = 30;
    layout_.walk(PASS_RESET);
    // Eleven records were listed; the end record behind them is not checked.
    for (size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // Indices 5, 7 and 9 are the structural records, which keep their 5. Index 4 is the
        // inactive control and keeps it too, whereas the hidden and disabled controls at 2 and 3
        // are reset.
        bool control = i <= 4 || i == 6 || i == 8 || i == 10;
        bool reset = control && i != 4;
        EXPECT_EQ(record(i).value, reset ? 0 : 5);
    }
    // Resetting clears values without calling an input handler or a draw function.
    EXPECT_EQ(joinedEvents(), "");

    ScreenLayout empty;
    // A default-constructed record is an end record, so this array describes a layout with no
    // controls, and recordCount() leaves the end record out.
    LayoutControl end[1];
    empty.build(end);
    for (int32_t pass : {PASS_INPUT, PASS_DRAW, PASS_RESET, PASS_LATE_DRAW}) empty.walk(pass);
    empty.processInput();
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(joinedEvents(), "");
}

bool gLetThrough = false;
void maybeLetThrough(int32_t id) {
    uitest::recordInput(id);
    // The walk looks at stopWalk after the handler returns, so clearing it here lets records
    // further down still receive the press.
    if (gLetThrough) gCurrentControl.stopWalk = 0;
}

TEST_F(LayoutTest, AButtonTakesThePressAndStopsTheWalkUnlessItsHandlerLetsItThrough) {
    LayoutControl first = control(KIND_BUTTON, 0, 0, 50, 50, 2);
    first.handler = maybeLetThrough;
    // Buttons 2 and 3 share one rectangle, so a press on both shows which of them the walk
    // reaches. With the layout at (100, 100) they cover 100 to 149 on both axes.
    build({perPass(1), first, control(KIND_BUTTON, 0, 0, 50, 50, 3), perPass(4)}, 100, 100);

    gLetThrough = false;
    setMouse(MouseFrame{110, 110, true});
    // The last number of a draw event is the button state: 0 plain, 1 under the mouse, 3 under the
    // mouse and pressed. Button 3 draws as 0 here although the mouse is over it, because the input
    // walk stopped at button 2 before getting there.
    EXPECT_EQ(inputAndDraw(), "in:1 in:2 draw:1:0 draw:2:3 draw:3:0 draw:4:0");
    // The press showed for one drawn frame; the mouse still rests there.
    setMouse(MouseFrame{110, 110});
    EXPECT_EQ(inputAndDraw(), "in:1 in:4 draw:1:0 draw:2:1 draw:3:1 draw:4:0");

    gLetThrough = true;
    setMouse(MouseFrame{110, 110, true});
    // Button 3 now gets the press, but its own handler leaves stopWalk alone, so the walk ends
    // there and id 4 still has no input.
    EXPECT_EQ(inputAndDraw(), "in:1 in:2 in:3 draw:1:0 draw:2:3 draw:3:3 draw:4:0");

    // Rectangles are inclusive at the top left and exclusive at the bottom right.
    setMouse(MouseFrame{150, 149, true});
    // x = 150 is 100 + 50, the first column outside the buttons, so the press misses both and the
    // walk runs on to id 4.
    EXPECT_EQ(inputAndDraw(), "in:1 in:4 draw:1:0 draw:2:0 draw:3:0 draw:4:0");
    setMouse(MouseFrame{100, 100, true});
    EXPECT_EQ(inputAndDraw(), "in:1 in:2 in:3 draw:1:0 draw:2:3 draw:3:3 draw:4:0");
}

TEST_F(LayoutTest, KindsActOnTheirOwnButtonsAndWheel) {
    LayoutControl wheel = control(KIND_BUTTON, 0, 40, 20, 20, 9);
    wheel.style = STYLE_WHEEL;
    build({
        control(KIND_RIGHT_CLICK, 0, 0, 20, 20, 1),
        control(KIND_SCROLL_TIME, 0, 20, 20, 20, 2),
        wheel,
    });
    auto input = [&](const MouseFrame& mouse) {
        setMouse(mouse);
        layout_.processInput();
        std::string events = joinedEvents();
        gEvents.clear();
        return events;
    };
    // A left press on the right-click control does nothing; the fifth field of the next frame is
    // the right press it waits for.
    EXPECT_EQ(input(MouseFrame{5, 5, true}), "");
    EXPECT_EQ(input(MouseFrame{5, 5, false, false, true}), "in:1");

    // A scroll-time control acts in every pass while the view scrolls,
    // wherever the mouse is, and is a plain button otherwise.
    gEdgeScroll.scrolling = 1;
    EXPECT_EQ(input(MouseFrame{300, 300}), "in:2");
    gEdgeScroll.scrolling = 0;
    EXPECT_EQ(input(MouseFrame{300, 300}), "");
    EXPECT_EQ(input(MouseFrame{5, 25, true}), "in:2");

    // Wheel notches reach a wheel control as argument 2 (toward the user)
    // or 1 (away), ten times, or a hundred with the middle button held.
    MouseFrame toward{5, 45};
    toward.wheel = 7;
    std::string tenTimesTwo;
    // For a wheel control the number after "in:" is the direction argument, not the control's id,
    // which is 9 here.
    for (int i = 0; i < 10; ++i) tenTimesTwo += i == 0 ? "in:2" : " in:2";
    EXPECT_EQ(input(toward), tenTimesTwo);
    MouseFrame away = toward;
    away.wheel = 8;
    EXPECT_EQ(input(away).substr(0, 9), "in:1 in:1");
    toward.middleDown = true;
    setMouse(toward);
    // Called directly rather than through the input lambda, which would clear gEvents before the
    // events could be counted.
    layout_.processInput();
    EXPECT_EQ(gEvents.size(), 100u);
}

std::vector<uint32_t> gRepeatTimes;
int32_t gRepeatCountToSet = -1000;
// Logs the time of every call. The second call is the first repeat, and there it can overwrite the
// running repeat count; -1000 means leave the count alone. The setting is global, so each test
// assigns it before pressing.
void countRepeat(int32_t) {
    gRepeatTimes.push_back(platform::nowMs());
    if (gRepeatCountToSet != -1000 && gRepeatTimes.size() == 2) gCurrentControl.repeatCount = gRepeatCountToSet;
}

TEST_F(LayoutTest, AHeldRepeatButtonStepsEvery40MsAndRepeatsAtTheTablesCounts) {
    // Both frame lengths must give the same times, which shows that the count advances with
    // elapsed 40 ms steps and not with frames.
    for (uint32_t frameMs : {10u, 40u}) {
        SCOPED_TRACE(frameMs);
        LayoutControl repeat = control(KIND_REPEAT_BUTTON, 0, 0, 20, 20, 1);
        repeat.handler = countRepeat;
        build({repeat});
        gRepeatTimes.clear();
        gRepeatCountToSet = -1000;
        clock.ms = 0;
        setMouse(MouseFrame{5, 5, true});
        layout_.processInput();
        for (clock.ms = frameMs; clock.ms <= 4400; clock.ms += frameMs) {
            setMouse(MouseFrame{5, 5, false, true});
            layout_.processInput();
        }
        ASSERT_GE(gRepeatTimes.size(), 8u);
        // The press itself fires at 0. The repeats then come at steps 10, 20, 25, 30, 35, 40 and
        // 44, for example 44 x 40 = 1760 ms.
        const std::vector<uint32_t> first = {0, 400, 800, 1000, 1200, 1400, 1600, 1760};
        EXPECT_EQ(std::vector<uint32_t>(gRepeatTimes.begin(), gRepeatTimes.begin() + 8), first);
        // From count 99 on, every step repeats.
        EXPECT_EQ(record(0).repeatCount, 99);
        size_t n = gRepeatTimes.size();
        EXPECT_EQ(gRepeatTimes[n - 1] - gRepeatTimes[n - 2], 40u);
        EXPECT_EQ(gRepeatTimes[n - 2] - gRepeatTimes[n - 3], 40u);
    }

    // While held, the button shows pressed in every drawn frame.
    setMouse(MouseFrame{5, 5, false, true});
    clock.ms += 10;
    gEvents.clear();
    layout_.processInput();
    layout_.walk(PASS_DRAW);
    // countRepeat logs to gRepeatTimes and not to gEvents, so the draw event stands alone here.
    // State 3 is expected although this frame has no new press, just a held button.
    EXPECT_EQ(joinedEvents(), "draw:1:3");
}

TEST_F(LayoutTest, ARepeatCountSetByAHandlerIsHeldToTheTable) {
    struct Case {
        int32_t setTo;
        int32_t held;
        bool nextStepRepeats;
    };
    // 200 is cut to 99, where each step repeats, so the next step fires. -7 is raised to 0, and 50
    // is in range and kept; the step after either of them is not a repeating one.
    for (const Case& c : {Case{200, 99, true}, Case{-7, 0, false}, Case{50, 50, false}}) {
        SCOPED_TRACE(c.setTo);
        LayoutControl repeat = control(KIND_REPEAT_BUTTON, 0, 0, 20, 20, 1);
        repeat.handler = countRepeat;
        build({repeat});
        gRepeatTimes.clear();
        gRepeatCountToSet = c.setTo;
        clock.ms = 0;
        setMouse(MouseFrame{5, 5, true});
        layout_.processInput();
        // Ten steps bring the first repeat, whose handler sets the count.
        for (int step = 1; step <= 10; ++step) {
            clock.ms = static_cast<uint32_t>(step) * 40;
            setMouse(MouseFrame{5, 5, false, true});
            layout_.processInput();
        }
        // One call from the press at 0 ms and one from the repeat at 400 ms.
        ASSERT_EQ(gRepeatTimes.size(), 2u);
        EXPECT_EQ(record(0).repeatCount, c.held);
        clock.ms += 40;
        // The mouse frame set in the last loop step still applies, so the button counts as held
        // for this extra step.
        layout_.processInput();
        EXPECT_EQ(gRepeatTimes.size(), c.nextStepRepeats ? 3u : 2u);
    }
}

std::vector<int32_t> gOps;
int32_t gInitMin = 0;
int32_t gInitMax = 0;
int32_t gInitValue = 0;
int32_t gStepSeen = 0;
// Stands in for a control's owner. Operation 1 asks for the range and the value, which come from
// the gInit globals, and operation 7 brings the page step in *value. The others are just logged: 4
// on an ordinary frame, 2 after a page move, 3 when the thumb is grabbed, 5 and 6 for the wheel.
void scrollHandler(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    gOps.push_back(op);
    if (op == 1) {
        *minValue = gInitMin;
        *maxValue = gInitMax;
        *value = gInitValue;
    }
    if (op == 7) gStepSeen = *value;
}
struct ThumbDraw {
    int32_t offset = -1;
    int32_t value = -1;
    int32_t thumb = -1;
    int32_t dragging = -1;
};
ThumbDraw gThumbDraw;
// Keeps the latest draw only, so a test reads the thumb as its most recent frame left it. Offset
// and thumb length are in pixels along the track.
void drawThumb(int32_t, int32_t offset, int32_t value, int32_t thumb, int32_t dragging) {
    gThumbDraw = ThumbDraw{offset, value, thumb, dragging};
}

class ScrollBarTest : public LayoutTest {
protected:
    // A bar at (100, 50) whose track is `track` long.
    LayoutControl& buildBar(uint32_t kind, int32_t track, int32_t minThumb, int32_t minValue, int32_t maxValue,
                            int32_t value) {
        LayoutControl bar;
        bar.op = kind;
        bar.x = 100;
        bar.y = 50;
        bar.w = kind == KIND_HORIZONTAL_SCROLL_BAR ? track : 20;
        bar.h = kind == KIND_HORIZONTAL_SCROLL_BAR ? 20 : track;
        bar.valueHandler = scrollHandler;
        bar.valueDraw = drawThumb;
        // For a scroll bar, code holds the minimum thumb length.
        bar.code = minThumb;
        bar.style = STYLE_VALUE;
        bar.id = 1;
        build({bar});
        // These have to be set before the first frame after restart(), since that frame sends
        // operation 1 and reads them.
        gInitMin = minValue;
        gInitMax = maxValue;
        gInitValue = value;
        gOps.clear();
        layout_.restart();
        setMouse(MouseFrame{0, 0});
        frame();
        // Drops the opening operation 1, so tests see just the operations of their own frames.
        gOps.clear();
        return record(0);
    }
    // Input and draw of one frame with the mouse `along` the track.
    void frame(int32_t along, bool pressed, bool down) {
        // Turns a distance along the track into a screen point 5 pixels inside the bar's other
        // side, so one helper serves both directions. Negative or overlong distances put the mouse
        // beyond the ends of the track.
        bool horizontal = record(0).kind() == KIND_HORIZONTAL_SCROLL_BAR;
        setMouse(MouseFrame{horizontal ? 100 + along : 105, horizontal ? 55 : 50 + along, pressed, down});
        frame();
    }
    void frame() {
        layout_.processInput();
        layout_.walk(PASS_DRAW);
    }
};

TEST_F(ScrollBarTest, TheThumbFollowsTheRangeAndItsMinimumLength) {
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t track, minThumb, minValue, maxValue, value;
        int32_t maxAfter, valueAfter, thumb, offset;
    };
    // The thumb is the track divided by the number of values, max - min + 1, then raised to the
    // minimum and rounded up to a multiple of 12. Its offset is the value's share of the remaining
    // travel: with a 24-pixel thumb on 120 pixels, 500 x 96 / 1000 = 48. A range of 0 to 100 gives
    // 120 / 101 = 1, which becomes 12, and max then sits at 120 - 12 = 108.
    const Case cases[] = {
        {"max below min becomes min", KIND_HORIZONTAL_SCROLL_BAR, 120, 0, 10, 5, 7, 10, 10, 120, 0},
        {"an empty range fills the track", KIND_HORIZONTAL_SCROLL_BAR, 120, 0, 3, 3, 3, 3, 3, 120, 0},
        {"the thumb is raised to its minimum, in twelves", KIND_HORIZONTAL_SCROLL_BAR, 120, 10, 0, 1000, 0, 1000, 0,
         12, 0},
        {"a minimum of 13 gives 24", KIND_HORIZONTAL_SCROLL_BAR, 120, 13, 0, 1000, 500, 1000, 500, 24, 48},
        {"the value at max puts the thumb at the end", KIND_VERTICAL_SCROLL_BAR, 120, 0, 0, 100, 100, 100, 100, 12,
         108},
        {"a value above max is clamped", KIND_VERTICAL_SCROLL_BAR, 120, 0, 0, 100, 500, 100, 100, 12, 108},
        {"a minimum longer than the track is held to it", KIND_HORIZONTAL_SCROLL_BAR, 120, 200, 0, 10, 5, 10, 5,
         120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutControl& bar = buildBar(c.kind, c.track, c.minThumb, c.minValue, c.maxValue, c.value);
        EXPECT_EQ(bar.maxValue, c.maxAfter);
        EXPECT_EQ(bar.value, c.valueAfter);
        EXPECT_EQ(gThumbDraw.thumb, c.thumb);
        EXPECT_EQ(gThumbDraw.offset, c.offset);
        EXPECT_EQ(gThumbDraw.value, c.valueAfter);
        EXPECT_EQ(gThumbDraw.dragging, 0);
    }
}

TEST_F(ScrollBarTest, TheHandlerHearsEachStepOfTheProtocol) {
    buildBar(KIND_HORIZONTAL_SCROLL_BAR, 120, 0, 0, 100, 0);
    LayoutControl& bar = record(0);
    EXPECT_EQ(bar.value, 0);

    frame();
    EXPECT_EQ(gOps, (std::vector<int32_t>{4}));
    gOps.clear();
    // The mouse is at (0, 0), away from the bar at (100, 50), and the bar still hears the wheel: 7
    // arrives as operation 6 and 8 as operation 5, each after that frame's 4.
    MouseFrame wheel{0, 0};
    wheel.wheel = 7;
    setMouse(wheel);
    frame();
    wheel.wheel = 8;
    setMouse(wheel);
    frame();
    EXPECT_EQ(gOps, (std::vector<int32_t>{4, 6, 4, 5}));

    // Opening again reads the values once more and nothing else.
    gOps.clear();
    gInitValue = 30;
    layout_.restart();
    frame();
    // The opening frame sends 1 in place of the usual 4.
    EXPECT_EQ(gOps, (std::vector<int32_t>{1}));
    EXPECT_EQ(bar.value, 30);
}

TEST_F(ScrollBarTest, APageClickMovesByTheStepAndAtLeastOne) {
    // 120 / 101 gives a 12-pixel thumb; the step is 100 x 12 / 108 = 11.
    LayoutControl& bar = buildBar(KIND_HORIZONTAL_SCROLL_BAR, 120, 0, 0, 100, 50);
    // At value 50 the thumb starts at 50 x 108 / 100 = 54, so 110 lies beyond it and pages up,
    // while 0 lies before it and pages down.
    frame(110, true, true);
    EXPECT_EQ(gOps, (std::vector<int32_t>{4, 7, 2}));
    EXPECT_EQ(gStepSeen, 11);
    EXPECT_EQ(bar.value, 61);
    frame(0, true, true);
    EXPECT_EQ(bar.value, 50);

    // 1300 / 108 gives a 12-pixel thumb and a step of 107 x 12 / 1288 = 0.
    LayoutControl& long_bar = buildBar(KIND_VERTICAL_SCROLL_BAR, 1300, 0, 0, 107, 50);
    frame(1200, true, true);
    // The step of 0 has already been raised to 1 when the handler hears operation 7; without that,
    // a click on this bar would not move it.
    EXPECT_EQ(gStepSeen, 1);
    EXPECT_EQ(long_bar.value, 51);
    frame(5, true, true);
    EXPECT_EQ(long_bar.value, 50);
}

TEST_F(ScrollBarTest, DraggingTheThumbMapsThePointerOntoTheRange) {
    LayoutControl& bar = buildBar(KIND_HORIZONTAL_SCROLL_BAR, 120, 0, 0, 100, 0);
    frame(5, true, true);
    EXPECT_EQ(bar.grabOffset, 5);
    EXPECT_EQ(gOps, (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(gThumbDraw.dragging, 1);
    struct Step {
        int32_t along;
        int32_t value;
    };
    // The grab point is subtracted first and the result held to the 108 pixels of travel: 59 - 5 =
    // 54 gives 54 x 100 / 108 = 50, and 500 and -100 end at the limits. The drag goes on with the
    // mouse far outside the bar.
    for (Step step : {Step{59, 50}, Step{500, 100}, Step{-100, 0}, Step{5 + 108, 100}}) {
        SCOPED_TRACE(step.along);
        frame(step.along, false, true);
        EXPECT_EQ(bar.value, step.value);
        EXPECT_EQ(gThumbDraw.value, step.value);
    }
    frame(50, false, false);
    EXPECT_EQ(bar.grabOffset, NOT_DRAGGING);
    EXPECT_EQ(gThumbDraw.dragging, 0);
    // Releasing at 50 does not map the pointer once more; the value of the last held frame stays.
    EXPECT_EQ(bar.value, 100);
}

TEST_F(ScrollBarTest, AThumbAsLongAsTheTrackCannotBeDraggedOrPaged) {
    for (int32_t minThumb : {120, 200}) {
        SCOPED_TRACE(minThumb);
        LayoutControl& bar = buildBar(KIND_HORIZONTAL_SCROLL_BAR, 120, minThumb, 0, 10, 5);
        frame(10, true, true);
        // The press lands on the thumb, since it covers the whole track, so the grab is recorded
        // as usual. The thumb has 120 - 120 = 0 pixels of travel, so the mapping must leave the
        // value alone instead of dividing by that length.
        EXPECT_EQ(bar.grabOffset, 10);
        gOps.clear();
        for (int32_t along : {60, 119, 0}) {
            frame(along, false, true);
            EXPECT_EQ(bar.value, 5);
        }
        EXPECT_EQ(gOps, (std::vector<int32_t>{4, 4, 4}));
        EXPECT_EQ(gThumbDraw.thumb, 120);
        EXPECT_EQ(gThumbDraw.offset, 0);
    }
}

TEST_F(LayoutTest, TabPagesAndRadioRecordsFollowTheCurrentTabPage) {
    LayoutControl head = structural(OP_GROUP_HEAD);
    head.handler = uitest::recordInput;
    LayoutControl ownHandler = perPass(9, CONTROL_MEMBER);
    ownHandler.handler = maybeLetThrough;
    LayoutControl inherits = perPass(1, CONTROL_MEMBER);
    inherits.handler = nullptr;
    LayoutControl page1 = structural(OP_TAB_PAGE);
    page1.page = 1;
    LayoutControl page2 = structural(OP_TAB_PAGE);
    page2.page = 2;
    LayoutControl radio2 = perPass(12, CONTROL_RADIO);
    radio2.page = 1;
    LayoutControl radio3 = perPass(13, CONTROL_RADIO);
    radio3.page = 2;
    build({
        head, inherits, ownHandler,
        page1, perPass(2, CONTROL_MEMBER), perPass(3, CONTROL_MEMBER),
        page2, perPass(4, CONTROL_MEMBER),
        perPass(11), radio2, radio3,
        perPass(5),
    });
    // Building rewrites the records in place. The group head becomes a tab header because tab
    // pages follow it, and the code of the head and of each page becomes the number of member
    // records directly behind it: 2, 2 and 1.
    EXPECT_EQ(record(0).op, OP_TAB_HEADER);
    EXPECT_EQ(record(0).code, 2);
    EXPECT_EQ(record(3).code, 2);
    EXPECT_EQ(record(6).code, 1);
    // A member without a handler takes the head's; one that has its own keeps it.
    EXPECT_EQ(record(1).handler, uitest::recordInput);
    EXPECT_EQ(record(2).handler, maybeLetThrough);
    // Id 11 is marked as leader because radio records follow it. One record of such a run takes
    // part at a time: the radio whose page is the current tab page, or the leader when none
    // matches.
    EXPECT_NE(record(8).op & CONTROL_RADIO_LEADER, 0u);

    struct Case {
        int32_t tabPage;
        const char* expected;
    };
    // Page 0 has no tab page record, so the head's own members 1 and 9 run. Id 5 comes after the
    // run of radios and is reached on every page.
    for (const Case& c : {Case{1, "in:2 in:3 in:12 in:5"}, Case{2, "in:4 in:13 in:5"}, Case{0, "in:1 in:9 in:11 in:5"}}) {
        SCOPED_TRACE(c.tabPage);
        gGameMode.tabPage = c.tabPage;
        layout_.processInput();
        EXPECT_EQ(joinedEvents(), c.expected);
        gEvents.clear();
    }
    // Building the same array again gives the same layout.
    layout_.build(records_.data());
    // The second build starts from records the first one already rewrote, so the count must be set
    // afresh and not added to.
    EXPECT_EQ(record(0).code, 2);
    gGameMode.tabPage = 2;
    layout_.processInput();
    EXPECT_EQ(joinedEvents(), "in:4 in:13 in:5");
}

// Logs the x position the layout passes to a draw function, which makes the shift of a slide
// visible.
void recordDrawX(int32_t id) {
    std::string event = "x";
    event += std::to_string(id);
    event += '=';
    event += std::to_string(gCurrentControl.x);
    gEvents.push_back(event);
}
void leaveHandler(int32_t) {}

TEST_F(LayoutTest, StopRecordsEndTheWalkWhereTheyApply) {
    LayoutControl leave = structural(OP_LEAVE_CALLBACK);
    leave.handler = leaveHandler;
    LayoutControl sliding = perPass(2);
    sliding.x = 100;
    sliding.draw = recordDrawX;
    // With no slide and no dialog, the slide and dialog stops let the walk through, while the
    // plain stop ends it, so id 4 never runs.
    build({leave, perPass(1), structural(OP_SLIDE_STOP), sliding, structural(OP_DIALOG_STOP), perPass(3),
           structural(OP_STOP), perPass(4)});

    layout_.processInput();
    // The input walk stores the record's handler as the leave callback and does not call it.
    EXPECT_EQ(gGameMode.leaveCallback, leaveHandler);
    EXPECT_EQ(joinedEvents(), "in:1 in:2 in:3");
    gEvents.clear();

    // A running slide stops the input there and shifts what it draws.
    gLayoutManager.slideRunning = 1;
    gLayoutManager.slideOffset = 30;
    gLayoutManager.slideProgress = 20;
    gLayoutManager.bandLeft = -1000;
    gLayoutManager.bandRight = 1000;
    layout_.processInput();
    EXPECT_EQ(joinedEvents(), "in:1");
    gEvents.clear();
    layout_.walk(PASS_DRAW);
    // The slide stop does not hold back drawing at this progress. The offset is subtracted from
    // the control's position: 100 - 30 = 70.
    EXPECT_EQ(joinedEvents(), "draw:1:0 x2=70 draw:3:0");
    gEvents.clear();
    // Around the middle of the slide sliding controls are not drawn.
    gLayoutManager.slideProgress = 50;
    layout_.walk(PASS_DRAW);
    EXPECT_EQ(joinedEvents(), "draw:1:0");
    gEvents.clear();
    // The slide has to be off again, or the input would end at the slide stop and never reach the
    // dialog stop.
    gLayoutManager.slideRunning = 0;

    gMainDialogWindow.shownId = 1;
    layout_.processInput();
    EXPECT_EQ(joinedEvents(), "in:1 in:2");
}

std::vector<int32_t> gLookups;
// Accepts any number and logs it, so a test can tell whether a lookup happened at all. The 7 and
// the 3 of the row come back as the tooltip's section and string.
bool tooltipRows(int32_t number, HintRow* out) {
    gLookups.push_back(number);
    *out = HintRow{1, 7, 3, 0};
    return true;
}

class TooltipTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Set after the base SetUp so that the reset cannot undo it.
        gLayoutManager.hintLookup = tooltipRows;
        gLookups.clear();
        LayoutControl button = control(KIND_BUTTON, 100, 100, 50, 30, 1);
        button.hint = 5;
        build({button});
    }
    // One frame at a time with the mouse at (x, y).
    int32_t frameAt(uint32_t ms, int32_t x, int32_t y, bool leftDown = false) {
        clock.ms = ms;
        setMouse(MouseFrame{x, y, false, leftDown});
        layout_.processInput();
        // The hint update follows the input pass on the same mouse frame. The phase returned is 0
        // for hidden, 1 for waiting and 2 for shown.
        layout_.updateHoverHint();
        return layout_.tooltipPhase;
    }
};

TEST_F(TooltipTest, ShowsAfterTheMouseRestsMoreThan200Ms) {
    EXPECT_EQ(frameAt(0, 110, 110), 1);
    EXPECT_EQ(frameAt(200, 110, 110), 1);
    // The wait has to be exceeded: exactly 200 ms still counts as waiting.
    EXPECT_EQ(frameAt(201, 110, 110), 2);
    EXPECT_EQ(layout_.tooltipSection, 7);
    EXPECT_EQ(layout_.tooltipString, 3);
    EXPECT_EQ(layout_.tooltipControl, &record(0));
    EXPECT_EQ(frameAt(210, 110, 110), 2);
    EXPECT_EQ(layout_.tooltipX, 118);
    EXPECT_EQ(layout_.tooltipY, 42);
    // Leaving the control hides it.
    EXPECT_EQ(frameAt(220, 300, 300), 0);
}

TEST_F(TooltipTest, MovingRestartsTheWaitAndAHeldButtonHidesIt) {
    EXPECT_EQ(frameAt(0, 110, 110), 1);
    // The move at 150 drops the phase to 0, and the wait starts anew on the next resting frame at
    // 151. So 351 is exactly 200 ms later and still waiting, and 352 shows the hint.
    EXPECT_EQ(frameAt(150, 111, 110), 0);
    EXPECT_EQ(frameAt(151, 111, 110), 1);
    EXPECT_EQ(frameAt(351, 111, 110), 1);
    EXPECT_EQ(frameAt(352, 111, 110), 2);
    EXPECT_EQ(frameAt(360, 111, 110, true), 0);
    gGameMode.hintsOn = 0;
    EXPECT_EQ(frameAt(400, 111, 110), 0);
    // The mouse has rested with no button down for 300 ms since the previous frame, so the
    // switched-off hints alone keep the phase at 0.
    EXPECT_EQ(frameAt(700, 111, 110), 0);
}

TEST_F(TooltipTest, StaysOnTheScreen) {
    gGameMode.state = 29;
    record(0).x = 700;
    record(0).y = 500;
    record(0).w = 100;
    record(0).h = 100;
    frameAt(0, 790, 590);
    frameAt(300, 790, 590);
    ASSERT_EQ(frameAt(310, 790, 590), 2);
    // The tooltip normally sits 8 pixels right of the mouse, as 110 gives 118 in the first tooltip
    // test. Here that would be 798, and it is held at 780.
    EXPECT_EQ(layout_.tooltipX, 780);
    EXPECT_EQ(layout_.tooltipY, 567);
}

TEST_F(TooltipTest, AHintNumberBeyondTheTableIsNotLookedUp) {
    for (uint16_t hint : {uint16_t{148}, uint16_t{0xFFFF}}) {
        record(0).hint = hint;
        EXPECT_EQ(frameAt(0, 110, 110), 0);
        EXPECT_EQ(frameAt(500, 110, 110), 0);
    }
    EXPECT_TRUE(gLookups.empty());
    // 147 is the highest number that is looked up. The lookup happens on the first frame over the
    // control, before the wait is over.
    record(0).hint = 147;
    frameAt(600, 110, 110);
    EXPECT_EQ(gLookups, (std::vector<int32_t>{147}));
    gGameMode.state = 16;
    // In this game state the phase is 0 even though the mouse still rests on a control with a
    // valid hint.
    EXPECT_EQ(frameAt(700, 110, 110), 0);
}

}  // namespace
