#include <gtest/gtest.h>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "support/game_reset.h"
#include "ui/developer_screen.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/state_layouts.h"

namespace {

constexpr platform::EventKind MOVE = platform::EventKind::MouseMove;
constexpr platform::EventKind LEFT_DOWN = platform::EventKind::LeftDown;
constexpr platform::EventKind LEFT_UP = platform::EventKind::LeftUp;
constexpr platform::EventKind RIGHT_DOWN = platform::EventKind::RightDown;
constexpr platform::EventKind RIGHT_UP = platform::EventKind::RightUp;

class DeveloperScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        clock.msStepPerRead = 1;
        platform::installClock(clock.source());
        platform::installEventSource(events.source());
        gDisplay.installBackend(backend.backend());
        ASSERT_TRUE(gDisplay.start(0, 1));
        buildDefinitions();
        gLayoutManager.init(stateLayoutTable(), 0, "nembrel.uc");
        gGameMode.requestState(DEVELOPER_SCREEN_STATE, 0);
        runFrame();
    }
    void TearDown() override {
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        gDisplay.installBackend(platform::nullDisplayBackend());
    }

    // One frame of the running program after the window saw a mouse event.
    void frame(platform::EventKind kind, int32_t x, int32_t y) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        windowProcedure(event);
        runFrame();
    }
    void clickAt(int32_t x, int32_t y) {
        frame(LEFT_DOWN, x, y);
        frame(LEFT_UP, x, y);
    }
    uint16_t pixel(int32_t x, int32_t y) const { return gDisplay.displayPixels[y * gDisplay.modeWidth + x]; }

    platform::FakeClock clock;
    platform::ScriptedEventSource events;
    platform::RecordingDisplayBackend backend;
};

TEST_F(DeveloperScreenTest, ItsButtonOpensADialogThatDragsAndCloses) {
    ASSERT_EQ(gGameMode.state, DEVELOPER_SCREEN_STATE);
    uint16_t background = pixel(700, 550);

    clickAt(100, 80);
    EXPECT_EQ(gDeveloperScreen.dialogOpens, 1);
    ASSERT_EQ(gMainDialogWindow.shownId, DEVELOPER_DIALOG_ID);
    EXPECT_EQ(gMainDialogWindow.shown.x, 240);
    EXPECT_EQ(gMainDialogWindow.shown.y, 200);
    EXPECT_NE(pixel(300, 300), background);

    // Drag by the title strip; the old place shows the screen again.
    frame(LEFT_DOWN, 300, 205);
    frame(MOVE, 350, 255);
    frame(LEFT_UP, 350, 255);
    EXPECT_EQ(gMainDialogWindow.shown.x, 290);
    EXPECT_EQ(gMainDialogWindow.shown.y, 250);
    EXPECT_EQ(pixel(280, 230), background);
    EXPECT_NE(pixel(300, 300), background);

    // A click on the dialog does not reach the scroll bar below it.
    clickAt(300, 270);
    EXPECT_EQ(gDeveloperScreen.scrollValue, 0);

    // The close box in the dialog's top right corner.
    clickAt(585, 275);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(pixel(300, 300), background);
    EXPECT_GT(backend.presents, 5);
}

TEST_F(DeveloperScreenTest, ItsRepeatButtonRightClickAreaAndScrollBarWork) {
    frame(LEFT_DOWN, 100, 140);
    for (int i = 0; i < 100; ++i) {
        clock.ms += 40;
        frame(MOVE, 100, 140);
    }
    frame(LEFT_UP, 100, 140);
    // The press, then repeats at counts 10, 20, 25, ... of the held steps.
    EXPECT_GT(gDeveloperScreen.repeatSteps, 10);

    clickAt(100, 200);
    EXPECT_EQ(gDeveloperScreen.rightClicks, 0);
    frame(RIGHT_DOWN, 100, 200);
    frame(RIGHT_UP, 100, 200);
    EXPECT_EQ(gDeveloperScreen.rightClicks, 1);

    // Grab the thumb at the left end and drag it to the far end of the track.
    frame(LEFT_DOWN, 65, 270);
    frame(MOVE, 800, 270);
    frame(LEFT_UP, 800, 270);
    EXPECT_EQ(gDeveloperScreen.scrollValue, 100);
}

TEST_F(DeveloperScreenTest, ItsSoundButtonPlacesAnEffectAndSaysAPhrase) {
    // One slot for the button's effect type, as if its file had loaded.
    gSoundEffectManager.typeLists[149] = EffectTypeList{1, 1, 0};
    gSoundEffectManager.slots[1].fileName = "fx\\interface_select01.wav";
    clickAt(100, 440);
    EXPECT_EQ(gDeveloperScreen.soundPresses, 1);
    EXPECT_EQ(gSoundEffectManager.peakRequestCount, 1);
    EXPECT_NE(gSpeechManager.phraseLastStart[528], 0u);
    clock.ms += 100;
    clickAt(100, 440);
    EXPECT_NE(gSpeechManager.phraseLastStart[530], 0u);
    EXPECT_EQ(gSoundEffectManager.requestCount, 0);  // the frame's flush took them
}

}  // namespace
