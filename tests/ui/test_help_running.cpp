// The data kit's help pages in the running program: opened from the command
// line, read, scrolled with the keys, followed by a click and closed.
#include <gtest/gtest.h>

#include <string>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "help_test_support.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "support/help_file_writer.h"
#include "ui/help_viewer.h"

namespace {

// Fixture that runs the real startup and frame loop with a fake clock, a recording display backend
// and a bench that supplies the data and user paths. Input goes straight to windowProcedure, and
// what a test checks is the viewer's global state or the text drawn in the latest frame.
class HelpRunningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(support::writeHelpDataFiles(bench.dataPath()));
        clock.msStepPerRead = 1;
        platform::installClock(clock.source());
        platform::installEventSource(events.source());
        gDisplay.installBackend(backend.backend());
        buildDefinitions();
    }
    // The installed clock, event source and backend come from members of this fixture, which are
    // destroyed after TearDown. The process-wide hooks must be pointed elsewhere before that.
    void TearDown() override {
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        gDisplay.installBackend(platform::nullDisplayBackend());
    }
    void start(const char* page, bool editor = false) {
        CommandLine line;
        line.dataRoot = bench.dataPath();
        line.userRoot = bench.userPath();
        line.helpPage = page;
        line.helpEditor = editor;
        runStartup(line);
        for (int i = 0; i < 3; ++i) frame();
    }
    // Clears the record first, so shown() holds the text of the latest frame alone.
    void frame() {
        bench.drawn.clear();
        clock.ms += 20;
        runFrame();
    }
    // Runs a frame after the event, so its effect is handled and drawn before the caller checks
    // anything. A key press therefore costs two frames and a click three.
    void send(platform::EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.virtualKey = key;
        windowProcedure(event);
        frame();
    }
    void key(uint16_t virtualKey) {
        send(platform::EventKind::KeyDown, 0, 0, virtualKey);
        send(platform::EventKind::KeyUp, 0, 0, virtualKey);
    }
    // Points at the first character of a text on the screen and clicks it.
    void clickOn(const std::string& text) {
        // The position found in the string is used as an index into bench.drawn, so drawnText must
        // give exactly one character for each drawn one.
        size_t at = shown().find(text);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not on the screen: " << text;
            return;
        }
        // Both coordinates are worked out before the call, because the first frame inside clickAt
        // empties bench.drawn.
        clickAt(bench.drawn[at].x + 2, bench.drawn[at].y + 4);
    }
    void clickAt(int32_t x, int32_t y) {
        send(platform::EventKind::MouseMove, x, y);
        send(platform::EventKind::LeftDown, x, y);
        send(platform::EventKind::LeftUp, x, y);
    }
    std::string shown() const { return helptest::drawnText(bench.drawn); }

    helptest::Bench bench;
    platform::FakeClock clock;
    platform::ScriptedEventSource events;
    platform::RecordingDisplayBackend backend;
};

TEST_F(HelpRunningTest, TheKitsPagesOpenScrollFollowAndClose) {
    start("help_main.hlp");
    HelpViewer& v = gHelpViewer;
    ASSERT_EQ(gGameMode.state, HELP_SCREEN_STATE);
    ASSERT_EQ(v.currentPage, HELP_MAIN_PAGE);
    EXPECT_NE(shown().find("Settlement guide"), std::string::npos);
    // The main page's picture stands at the left of its text.
    ASSERT_EQ(v.pictures.count, 1);
    EXPECT_STREQ(v.pictures.at(0), support::KIT_HELP_PICTURE);
    ASSERT_EQ(v.placementCount, 1);

    clickOn("Controls");
    EXPECT_EQ(v.currentPage, v.findHelpFile("controls.hlp"));
    EXPECT_EQ(gGameMode.state, HELP_SCREEN_STATE);
    EXPECT_NE(shown().find("Control note 1:"), std::string::npos);
    // The page must be taller than its area, or the scrolling checks below would prove nothing.
    ASSERT_GT(v.maxScroll(), 0);

    key(platform::VK_DOWN);
    key(platform::VK_DOWN);
    // Two presses sent two KeyDown and two KeyUp events; exactly two steps show that releasing a
    // key does not scroll.
    EXPECT_EQ(v.scroll, 2 * HELP_SCROLL_STEP);
    key(platform::VK_END);
    EXPECT_EQ(v.scroll, v.maxScroll());
    EXPECT_NE(shown().find("Back to the guide"), std::string::npos);

    // The Back button of the screen, below the page's left corner.
    clickAt(gDisplay.originX + 100, gDisplay.originY + 520);
    EXPECT_EQ(v.currentPage, HELP_MAIN_PAGE);
    EXPECT_EQ(v.scroll, 0);

    // The colony page shows the included tips page in its place.
    clickOn("The colony and its people");
    EXPECT_EQ(v.currentPage, v.findHelpFile("colony.hlp"));
    EXPECT_NE(shown().find("Tip: the controls page lists every key."), std::string::npos);

    key(platform::VK_ESCAPE);
    frame();
    EXPECT_EQ(v.windowOpen, 0);
    EXPECT_EQ(gGameMode.state, 3);
}

TEST_F(HelpRunningTest, TheEditorTypesIntoThePage) {
    start("colony.hlp", true);
    HelpViewer& v = gHelpViewer;
    ASSERT_EQ(gGameMode.state, HELP_SCREEN_STATE);
    ASSERT_EQ(gGameMode.subState, 1);
    // While editing, the include is an element of its own.
    int32_t includes = 0;
    // Steps by the length of each code, not by one, so that a unit inside a longer code is not
    // mistaken for an include.
    for (int32_t i = 0; i < v.unitCount; i += helpCodeLength(v.stream[i])) includes += v.stream[i] == HELP_INCLUDE;
    EXPECT_EQ(includes, 1);

    int32_t before = v.unitCount;
    // Built by hand because send() cannot carry a character. A lone Char event, with no KeyDown,
    // has to insert exactly one unit.
    platform::Event typed;
    typed.kind = platform::EventKind::Char;
    typed.character = 'Q';
    windowProcedure(typed);
    frame();
    EXPECT_EQ(v.unitCount, before + 1);
    // The caret starts at 0, so the new character becomes the first unit and the caret moves
    // behind it to 1.
    EXPECT_EQ(v.stream[0], 'Q');
    EXPECT_EQ(v.caret, 1);
}

}  // namespace
