/*
 * Feeds mouse, keyboard, scrolling and cursor code one frame at a time through a fake clock and an
 * input backend that records what it is asked to do. Button and wheel events are only collected as
 * they arrive; the mouse update turns them into held states, one-frame edges and a position, and
 * raises scroll requests at the screen border. The scroll update then uses those requests up, so
 * it has to come after the mouse update of the same frame. The cursor tests add a temporary data
 * folder and look at which cursors the backend was asked to make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "app/input.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "screens/menu_history.h"
#include "support/ani_writer.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    // The game is reset first, so that the reset can't overwrite the screen size set below it.
    void SetUp() override {
        support::resetGame();
        clock.ms = 5000;
        platform::installClock(clock.source());
        platform::installInputBackend(input.backend());
        // The border tests rely on this size: the last column is 1023 and the last row 767.
        gDisplay.desktopWidth = 1024;
        gDisplay.desktopHeight = 768;
        // Well inside the screen, so a test gets no scroll requests unless it moves the cursor to
        // the border.
        input.cursorX = 500;
        input.cursorY = 400;
    }
    void TearDown() override {
        // The installed clock and backend belong to members of this fixture, so they are replaced
        // before those members are destroyed.
        platform::installClock(platform::systemClock());
        platform::installInputBackend(platform::nullInputBackend());
    }

    // Runs one frame. Everything sent to the mouse since the last call counts as having happened
    // within it.
    void frameAt(uint32_t ms) {
        clock.ms = ms;
        gMouseInput.update();
    }

    platform::FakeClock clock;
    platform::RecordingInputBackend input;
};

// ---- clickState -------------------------------------------------------------

enum Act { MOVE, PRESS, RELEASE, PRESS_AND_RELEASE };

// One frame of a sequence: the act is sent at this position, a frame runs, and then clickState is
// compared.
struct Step {
    Act act;
    int32_t x, y;
    int32_t clickState;  // PRESS_TIME stands for the time stamp of the press
};

// Only a marker. The frames start at 10016 and the other expected values are negative, so it can't
// be mistaken for a real result.
constexpr int32_t PRESS_TIME = 1;

TEST_F(InputTest, ClickStateFollowsPressHoldAndRelease) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // While the button is held, clickState is the time of the press, or -1 once the mouse has
    // moved, even if it comes back. After the release it is -2 at the place of the click and -3
    // elsewhere. It follows the mouse there, so leaving and coming back turns -2 into -3 and into
    // -2 again, while a drag stays -3 even when released where it began.
    const Case cases[] = {
        {"click in place", {{PRESS, 10, 10, PRESS_TIME}, {MOVE, 10, 10, PRESS_TIME}, {RELEASE, 10, 10, -2}}},
        {"drag and back",
         {{PRESS, 10, 10, PRESS_TIME}, {MOVE, 12, 10, -1}, {MOVE, 10, 10, -1}, {RELEASE, 10, 10, -3}}},
        {"rest, leave and come back after a click",
         {{PRESS, 10, 10, PRESS_TIME},
          {RELEASE, 10, 10, -2},
          {MOVE, 10, 10, -2},
          {MOVE, 40, 10, -3},
          {MOVE, 10, 10, -2}}},
        {"released a row lower", {{PRESS, 10, 10, PRESS_TIME}, {RELEASE, 10, 11, -3}}},
        {"released a column over", {{PRESS, 10, 10, PRESS_TIME}, {RELEASE, 11, 10, -3}}},
        {"a click between two frames is seen as a press, then a release",
         {{PRESS, 10, 10, PRESS_TIME}, {RELEASE, 10, 10, -2}, {PRESS_AND_RELEASE, 30, 30, PRESS_TIME},
          {MOVE, 30, 30, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the click of the sequence before, which would otherwise still shape clickState.
        gMouseInput.reset();
        uint32_t now = 10000;
        uint32_t pressTime = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            switch (s.act) {
            case MOVE: gMouseInput.setButtons(s.x, s.y, 0); break;
            case PRESS: gMouseInput.setButtons(s.x, s.y, 1); break;
            case RELEASE: gMouseInput.setButtons(s.x, s.y, 2); break;
            // Both events arrive before a single frame, as when a click is shorter than a frame.
            case PRESS_AND_RELEASE:
                gMouseInput.setButtons(s.x, s.y, 1);
                gMouseInput.setButtons(s.x, s.y, 2);
                break;
            }
            now += 16;
            // Must be read before the frame runs, because the update changes it.
            bool wasDown = gMouseInput.leftDown != 0;
            frameAt(now);
            // The stamp is the time of the frame that first sees the button down, not the time the
            // event came in.
            if ((s.act == PRESS || s.act == PRESS_AND_RELEASE) && !wasDown) pressTime = now;
            if (s.clickState == PRESS_TIME) {
                EXPECT_EQ(gMouseInput.clickState, static_cast<int32_t>(pressTime));
            } else {
                EXPECT_EQ(gMouseInput.clickState, s.clickState);
            }
            if (s.act == PRESS_AND_RELEASE) {
                // The frame shows only the press. The release is held back, or code that looks
                // once a frame would miss the click.
                EXPECT_EQ(gMouseInput.leftPressed, 1u);
                EXPECT_EQ(gMouseInput.leftDown, 1u);
            } else if (i > 0 && c.steps[i - 1].act == PRESS_AND_RELEASE) {
                // This step sent only a move, so the release seen here is the one held back from
                // the frame before.
                EXPECT_EQ(gMouseInput.leftReleased, 1u);
                EXPECT_EQ(gMouseInput.leftDown, 0u);
            }
        }
    }
}

TEST_F(InputTest, PressAndReleaseEdgesLastOneFrame) {
    struct Case {
        // The buttons use neighbouring event codes: odd for down, even for up. The member pointers
        // let one set of checks run for all three.
        int32_t downCode, upCode;
        uint32_t MouseInput::*down;
        uint32_t MouseInput::*pressed;
        uint32_t MouseInput::*released;
    };
    const Case cases[] = {
        {1, 2, &MouseInput::leftDown, &MouseInput::leftPressed, &MouseInput::leftReleased},
        {3, 4, &MouseInput::rightDown, &MouseInput::rightPressed, &MouseInput::rightReleased},
        {5, 6, &MouseInput::middleDown, &MouseInput::middlePressed, &MouseInput::middleReleased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downCode);
        gMouseInput.reset();
        frameAt(100);
        gMouseInput.setButtons(0, 0, c.downCode);
        frameAt(110);
        EXPECT_EQ(gMouseInput.*c.down, 1u);
        EXPECT_EQ(gMouseInput.*c.pressed, 1u);
        EXPECT_EQ(gMouseInput.*c.released, 0u);
        EXPECT_EQ(gMouseInput.changed, 1u);
        // A frame without new events: the button stays down, but the press edge and the change
        // flag are gone.
        frameAt(120);
        EXPECT_EQ(gMouseInput.*c.down, 1u);
        EXPECT_EQ(gMouseInput.*c.pressed, 0u);
        EXPECT_EQ(gMouseInput.changed, 0u);
        gMouseInput.setButtons(0, 0, c.upCode);
        frameAt(130);
        EXPECT_EQ(gMouseInput.*c.down, 0u);
        EXPECT_EQ(gMouseInput.*c.released, 1u);
        frameAt(140);
        EXPECT_EQ(gMouseInput.*c.released, 0u);

        // A tap: both edges before one frame still give one press, then one release.
        gMouseInput.setButtons(0, 0, c.downCode);
        gMouseInput.setButtons(0, 0, c.upCode);
        frameAt(150);
        EXPECT_EQ(gMouseInput.*c.pressed, 1u);
        EXPECT_EQ(gMouseInput.*c.down, 1u);
        frameAt(160);
        EXPECT_EQ(gMouseInput.*c.released, 1u);
        EXPECT_EQ(gMouseInput.*c.down, 0u);
        // One more frame shows that the tap has been used up and doesn't press the button again.
        frameAt(170);
        EXPECT_EQ(gMouseInput.*c.down, 0u);
    }
}

TEST_F(InputTest, IdleTimeCountsFromTheLastChange) {
    gMouseInput.setButtons(50, 60, 0);
    frameAt(1000);
    EXPECT_EQ(gMouseInput.idleMs, 0u);
    EXPECT_EQ(gMouseInput.lastChangeTime, 1000u);
    frameAt(1250);
    EXPECT_EQ(gMouseInput.idleMs, 250u);
    // A right press without any movement ends the idle time too.
    gMouseInput.setButtons(50, 60, 3);
    frameAt(1300);
    EXPECT_EQ(gMouseInput.idleMs, 0u);
}

TEST_F(InputTest, WheelGivesOneCodeForOneFrame) {
    struct Case {
        int32_t delta;
        uint32_t code;
    };
    // Only the sign counts: a delta of 720 gives the same single code as 1.
    const Case cases[] = {{120, 8}, {1, 8}, {720, 8}, {-120, 7}, {-1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // The turn is kept until the next frame, which reports it once and goes back to 9, the
        // code for no turn.
        gMouseInput.setWheel(c.delta);
        frameAt(clock.ms + 10);
        EXPECT_EQ(gMouseInput.wheel, c.code);
        frameAt(clock.ms + 10);
        EXPECT_EQ(gMouseInput.wheel, 9u);
    }
}

TEST_F(InputTest, MovementHistoryKeepsTheLastTenPositions) {
    frameAt(100);
    for (int32_t i = 1; i <= 12; ++i) {
        gMouseInput.setButtons(i, 2 * i, 0);
        // A frame after a move adds one entry to a ring of ten places.
        frameAt(100 + static_cast<uint32_t>(i));
        frameAt(200 + static_cast<uint32_t>(i));  // no move: no entry
    }
    EXPECT_EQ(gMouseInput.moved, 1u);
    // The next place to write. Moves 1 to 10 filled places 0 to 9, then 11 and 12 overwrote places
    // 0 and 1, so place 2 still holds move 3, now the oldest.
    EXPECT_EQ(gMouseInput.historyIndex, 2);
    EXPECT_EQ(gMouseInput.history[0].x, 11);
    EXPECT_EQ(gMouseInput.history[1].y, 24);
    EXPECT_EQ(gMouseInput.history[2].x, 3);
    for (const MouseHistoryEntry& e : gMouseInput.history) EXPECT_EQ(e.valid, 1);
    // The last frame had no move, so the previous position has caught up with the current one.
    EXPECT_EQ(gMouseInput.previousX, 12);

    // The history doesn't end up empty: the current position becomes its first entry, and the
    // index moves on to 1.
    gMouseInput.resetHistory();
    EXPECT_EQ(gMouseInput.history[0].x, 12);
    EXPECT_EQ(gMouseInput.history[0].valid, 1);
    EXPECT_EQ(gMouseInput.history[5].valid, 0);
    EXPECT_EQ(gMouseInput.historyIndex, 1);
}

TEST_F(InputTest, ConsumedClicksLeaveNoEdgeForLaterReaders) {
    gMouseInput.setButtons(10, 10, 1);
    // Left and right are both pressed before the frame, to show that one call clears both buttons.
    gMouseInput.setButtons(10, 10, 3);
    frameAt(100);
    ASSERT_EQ(gMouseInput.leftPressed, 1u);
    gMouseInput.consumeClicks();
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
    EXPECT_EQ(gMouseInput.rightDown, 0u);
    // The raw state has to go as well, or the next update would find the buttons still down.
    EXPECT_EQ(gMouseInput.rawButtons, 0u);
    frameAt(120);
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
    // The held flags were cleared without an edge, so no release follows for a press that has been
    // used up.
    EXPECT_EQ(gMouseInput.leftReleased, 0u);
    EXPECT_EQ(gMouseInput.rightReleased, 0u);
}

TEST_F(InputTest, RectangleTestIncludesTheTopLeftOnly) {
    gMouseInput.setButtons(20, 30, 0);
    frameAt(100);
    EXPECT_TRUE(gMouseInput.isInRect(20, 30, 1, 1));
    // x runs from 0 up to, but not including, 21, so 20 is the last column inside. With a width of
    // 20 below, the same point is just outside.
    EXPECT_TRUE(gMouseInput.isInRect(0, 0, 21, 31));
    EXPECT_FALSE(gMouseInput.isInRect(0, 0, 20, 31));
    EXPECT_FALSE(gMouseInput.isInRect(0, 0, 21, 30));
    EXPECT_FALSE(gMouseInput.isInRect(21, 30, 5, 5));
}

// ---- edge scrolling -----------------------------------------------------------

TEST_F(InputTest, ScreenBorderRaisesScrollRequests) {
    struct Case {
        int cx, cy;
        uint32_t left, right, up, down;
    };
    // The border is one pixel wide: columns 0 and 1023 scroll, 1 and 1022 don't. A position beyond
    // the screen counts as the border, and on both axes at once in the last row.
    const Case cases[] = {
        {500, 400, 0, 0, 0, 0}, {0, 400, 1, 0, 0, 0},   {1, 400, 0, 0, 0, 0},   {1022, 400, 0, 0, 0, 0},
        {1023, 400, 0, 1, 0, 0}, {500, 0, 0, 0, 1, 0},  {500, 767, 0, 0, 0, 1}, {-5, 800, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        // The mouse update only raises requests. The scroll update that clears them isn't called
        // here, so those of the row before would remain.
        gEdgeScroll.reset();
        input.cursorX = c.cx;
        input.cursorY = c.cy;
        frameAt(clock.ms + 10);
        // The position is kept as the backend gave it, even at -5.
        EXPECT_EQ(gMouseInput.screenX, c.cx);
        EXPECT_EQ(gEdgeScroll.left, c.left);
        EXPECT_EQ(gEdgeScroll.right, c.right);
        EXPECT_EQ(gEdgeScroll.up, c.up);
        EXPECT_EQ(gEdgeScroll.down, c.down);
    }
}

TEST_F(InputTest, BorderAndArrowsCombineIntoOneDirection) {
    input.cursorX = 1023;
    // An arrow key held down is a separate flag from a border request, and the two are joined only
    // in the scroll update. Up with the right border gives direction 1, up-right.
    gEdgeScroll.upHeld = 1;
    frameAt(100);
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.direction, 1u);
    EXPECT_EQ(gEdgeScroll.scrolling, 1u);
    EXPECT_EQ(gEdgeScroll.right, 0u);  // requests last one update
    EXPECT_EQ(gEdgeScroll.upHeld, 1u);

    // The help pop-up stops the border, not the arrows.
    gPopupDialogWindow.shownId = 15;
    // The cursor is still at the right border and the up arrow still held, so the result 0, plain
    // up, shows that only the border was ignored.
    frameAt(120);
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.direction, 0u);

    // An open in-game menu stops the arrows, not the border.
    gPopupDialogWindow.shownId = -1;
    gMenuHistory.openMenuId = 5;
    frameAt(140);
    gEdgeScroll.update();
    // Now it is the other way round: direction 2, right, comes from the border alone.
    EXPECT_EQ(gEdgeScroll.direction, 2u);
    input.cursorX = 500;
    // With the cursor off the border and the arrow blocked by the menu nothing is left, which
    // gives 15, no direction.
    frameAt(160);
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.direction, 15u);
    EXPECT_EQ(gEdgeScroll.scrolling, 0u);
}

TEST_F(InputTest, DirectionTable) {
    // Index bits: 1 up, 2 down, 4 left, 8 right. Up beats down, left beats right.
    const uint32_t expected[16] = {15, 0, 4, 0, 6, 7, 5, 7, 2, 1, 3, 1, 6, 7, 5, 7};
    // Opposite sides don't cancel out: bits 3, up and down, give 0 like up alone, and all four
    // together give 7, up-left.
    for (uint32_t bits = 0; bits < 16; ++bits) {
        SCOPED_TRACE(bits);
        gEdgeScroll.up = bits & 1;
        gEdgeScroll.down = (bits >> 1) & 1;
        gEdgeScroll.left = (bits >> 2) & 1;
        gEdgeScroll.right = (bits >> 3) & 1;
        gEdgeScroll.update();
        EXPECT_EQ(gEdgeScroll.direction, expected[bits]);
        // The update clears the requests in each combination, including the losing side of a pair.
        EXPECT_EQ(gEdgeScroll.up + gEdgeScroll.down + gEdgeScroll.left + gEdgeScroll.right, 0u);
    }
}

TEST_F(InputTest, SpeedRampsUpToItsTopSpeed) {
    struct Case {
        uint32_t mode;
        uint32_t msPerStep;
        int32_t top;
    };
    // The speed is the scrolling time divided by the mode's milliseconds per step, up to the top.
    // Mode 0 reaches 26 after 26 x 20 = 520 ms.
    const Case cases[] = {{0, 20, 26}, {1, 14, 34}, {2, 30, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gEdgeScroll.reset();
        gEdgeScroll.speedMode = c.mode;
        clock.ms = 50000;
        // An update without a direction sets the start time, so the times below count from 50000.
        gEdgeScroll.update();  // standing: the ramp starts from here
        EXPECT_EQ(gEdgeScroll.speed, 1);
        gEdgeScroll.rightHeld = 1;
        // One millisecond short of a step, exactly one step, and just past three. The division
        // cuts down, so the first gives 0, which is below the speed of 1 shown while standing.
        const uint32_t after[] = {c.msPerStep - 1, c.msPerStep, 3 * c.msPerStep + 1};
        const int32_t speeds[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            clock.ms = 50000 + after[i];
            gEdgeScroll.update();
            EXPECT_EQ(gEdgeScroll.speed, speeds[i]) << after[i] << " ms";
            EXPECT_EQ(gEdgeScroll.elapsed, after[i]);
        }
        // Five seconds past the point where the top is reached, to show that the speed doesn't
        // grow beyond it.
        clock.ms = 50000 + c.msPerStep * static_cast<uint32_t>(c.top) + 5000;
        gEdgeScroll.update();
        EXPECT_EQ(gEdgeScroll.speed, c.top);
        gEdgeScroll.rightHeld = 0;
        gEdgeScroll.update();
        EXPECT_EQ(gEdgeScroll.speed, gEdgeScroll.startSpeed);
        // Standing moves the start time along, so the next scroll ramps up from the beginning.
        EXPECT_EQ(gEdgeScroll.startTime, clock.ms);
    }
}

TEST_F(InputTest, ViewSettingsShapeTheRamp) {
    gEdgeScroll.startSpeed = 4;
    gEdgeScroll.msPerStep = 0;  // a step below a millisecond counts as one
    gEdgeScroll.speedBasis = 90;
    clock.ms = 100;
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.speed, 4);
    // After 50 ms at one step a millisecond the speed is 50: the start speed of 4 isn't added.
    // After 100 ms it would be 100, but a basis of 90 limits it to 60.
    gEdgeScroll.leftHeld = 1;
    clock.ms = 150;
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.speed, 50);
    clock.ms = 200;
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.speed, 60);
}

TEST_F(InputTest, KeyboardPollReadsShift) {
    input.shift = true;
    gKeyboardInput.poll();
    EXPECT_EQ(gKeyboardInput.shiftHeld, 1u);
    // The flag shows the key as it is at the poll, so a later poll without the key clears it
    // again.
    input.shift = false;
    gKeyboardInput.poll();
    EXPECT_EQ(gKeyboardInput.shiftHeld, 0u);
}

// ---- cursors ----------------------------------------------------------------

class CursorTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The data root is shared by the whole program, so the old one is kept here and put back
        // in TearDown.
        previousDataRoot = platform::dataRoot();
        platform::setDataRoot(data.path());
    }
    void TearDown() override {
        platform::setDataRoot(previousDataRoot);
        InputTest::TearDown();
    }
    const platform::RecordingInputBackend::Made& made(platform::CursorHandle h) const {
        // Handles count from 1, so handle 1 is the first cursor made. A handle of 0 makes at()
        // throw instead of reading a wrong entry.
        return input.made.at(h - 1);
    }
    // Writes an animated cursor whose frames differ slightly in colour. Tests recognise the file
    // later by its number of frames.
    void writeCursor(const char* name, int frames) {
        support::AniLayout ani;
        for (int i = 0; i < frames; ++i) ani.frames.push_back(support::solidCursorFrame(32, 0xFF000000u + i));
        // A fatal assertion ends only this helper; the calling test still goes on after the
        // failure is recorded.
        ASSERT_TRUE(data.write(name, support::writeAniFile(ani)));
    }

    support::TempDir data;
    std::string previousDataRoot;
};

TEST_F(CursorTest, MissingOrBrokenFilesFallBackToTheArrowWithOneMessageEach) {
    writeCursor("hand.ani", 2);
    // This file exists but has no header chunk, while the three sword files in the list below are
    // missing altogether. Both kinds of failure must end at the arrow.
    ASSERT_TRUE(data.write("delete.ani", std::string("RIFF....ACONjunk")));
    testing::internal::CaptureStderr();
    gMouseInput.loadCursors(104, 105, 114, 0, 0, 0, 0, 0);
    std::string messages = testing::internal::GetCapturedStderr();

    const char* fallbacks[] = {"sword.ani", "delete.ani", "sword_active.ani", "sword_disabled.ani"};
    for (const char* name : fallbacks) {
        // The slash and the space around the name make it match as a whole file name. The second
        // search starts behind the first hit and must find nothing, so each failure is reported
        // once.
        size_t at = messages.find(std::string("/") + name + " ");
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_EQ(messages.find(std::string("/") + name + " ", at + 1), std::string::npos) << name;
    }
    EXPECT_EQ(messages.find("hand.ani"), std::string::npos);
    EXPECT_NE(messages.find("delete.ani no anih header; using the system arrow"), std::string::npos) << messages;

    EXPECT_EQ(gMouseInput.cursorSet, 1u);
    EXPECT_FALSE(made(gMouseInput.set1[MouseInput::SET_NORMAL]).animated);
    EXPECT_EQ(made(gMouseInput.set1[MouseInput::SET_NORMAL]).kind, platform::SystemCursor::Arrow);
    EXPECT_TRUE(made(gMouseInput.set1[MouseInput::SET_HAND]).animated);
    EXPECT_EQ(made(gMouseInput.set1[MouseInput::SET_HAND]).images, 2u);
    // The active list holds the same handle as the chosen set, not a second cursor made from the
    // same file.
    EXPECT_EQ(gMouseInput.activeCursors[MouseInput::ACTIVE_HAND], gMouseInput.set1[MouseInput::SET_HAND]);
}

TEST_F(CursorTest, CursorFilesAreFoundWhateverTheirCase) {
    // The loader asks for sword.ani in small letters. Where file names are case-sensitive, opening
    // that name directly would miss this file.
    writeCursor("Sword.ANI", 3);
    testing::internal::CaptureStderr();
    gMouseInput.loadCursors(104, 105, 114, 0, 0, 0, 0, 0);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.find("sword.ani"), std::string::npos) << messages;
    EXPECT_TRUE(made(gMouseInput.set1[MouseInput::SET_NORMAL]).animated);
    // Three frames prove that the cursor came from the file written above and not from a fallback.
    EXPECT_EQ(made(gMouseInput.set1[MouseInput::SET_NORMAL]).images, 3u);
}

TEST_F(CursorTest, ACursorTheSystemRefusesAlsoFallsBack) {
    writeCursor("sword.ani", 1);
    // The file itself is good; it is the step from its contents to a system cursor that fails.
    input.refuseAnimated = true;
    testing::internal::CaptureStderr();
    gMouseInput.loadCursors(104, 105, 114, 0, 0, 0, 0, 0);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("sword.ani cannot be made into a cursor"), std::string::npos) << messages;
    EXPECT_EQ(made(gMouseInput.set1[MouseInput::SET_NORMAL]).kind, platform::SystemCursor::Arrow);
}

TEST_F(CursorTest, TheDisplayChoosesTheSetUnlessTheSettingsDid) {
    struct Case {
        uint32_t configured;
        uint32_t lacksCapability;
        uint32_t chosen;
    };
    // A configured 0 leaves the choice to the display: set 1 normally, set 2 if it lacks the
    // capability. A configured 1 or 2 stands whatever the display can do.
    const Case cases[] = {{0, 0, 1}, {0, 1, 2}, {2, 0, 2}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured * 10 + c.lacksCapability);
        gMouseInput.reset();
        gMouseInput.cursorSet = c.configured;
        gDisplay.lacksCursorCapability = c.lacksCapability;
        // No cursor files are written in this test, so loading reports missing ones in each round.
        // Capturing keeps that out of the test output.
        testing::internal::CaptureStderr();
        gMouseInput.loadCursors(104, 105, 114, 0, 0, 0, 0, 0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gMouseInput.cursorSet, c.chosen);
        const platform::CursorHandle* set = c.chosen == 2 ? gMouseInput.set2 : gMouseInput.set1;
        EXPECT_EQ(gMouseInput.activeCursors[MouseInput::ACTIVE_NORMAL], set[MouseInput::SET_NORMAL]);
        EXPECT_EQ(gMouseInput.activeCursors[MouseInput::ACTIVE_DISABLED], set[MouseInput::SET_DISABLED]);
    }
    // The program's own set: the wait cursor while busy, the third
    // resource for the disabled and alternative cursors.
    EXPECT_EQ(made(gMouseInput.set2[MouseInput::SET_ACTIVE]).kind, platform::SystemCursor::Wait);
    EXPECT_EQ(made(gMouseInput.set2[MouseInput::SET_DISABLED]).kind, platform::SystemCursor::No);
    // The last row chose set 1, and the alternative cursor is still the No cursor.
    EXPECT_EQ(made(gMouseInput.activeCursors[MouseInput::ACTIVE_ALTERNATIVE]).kind, platform::SystemCursor::No);
    EXPECT_EQ(made(gMouseInput.set2[MouseInput::SET_DELETE]).kind, platform::SystemCursor::Crosshair);
}

TEST_F(CursorTest, SetCursorShowsTheActiveCursorOfEachId) {
    // Made-up handles, a different one in each slot, so the handle shown tells which slot was used
    // without loading any cursor.
    for (int i = 0; i < 6; ++i) gMouseInput.activeCursors[i] = static_cast<platform::CursorHandle>(100 + i);
    struct Case {
        int32_t id;
        int slot;
    };
    // Ids outside the known ones, here 6 and -1, show the delete cursor and are not used as an
    // index.
    const Case cases[] = {
        {CURSOR_NORMAL, MouseInput::ACTIVE_NORMAL},     {CURSOR_ALTERNATIVE, MouseInput::ACTIVE_ALTERNATIVE},
        {CURSOR_DELETE, MouseInput::ACTIVE_DELETE},     {CURSOR_ACTIVE, MouseInput::ACTIVE_ACTIVE},
        {CURSOR_HAND, MouseInput::ACTIVE_HAND},         {CURSOR_DISABLED, MouseInput::ACTIVE_DISABLED},
        {6, MouseInput::ACTIVE_DELETE},                 {-1, MouseInput::ACTIVE_DELETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        gMouseInput.setCursor(c.id);
        EXPECT_EQ(input.shown, static_cast<platform::CursorHandle>(100 + c.slot));
    }
}

}  // namespace
