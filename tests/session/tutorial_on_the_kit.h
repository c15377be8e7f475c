#pragma once
// The tutorial started headless on the data kit as a new player starts it:
// the logos clicked away, then the main screen's tutorial button, on the
// fake clock with the speech off. The tutorial's stories derive from it.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/command_line.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "session/mission_manager.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"

namespace tutorialkit {

constexpr uint32_t FRAME_MS = 40;
constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t GAME = 14;
// Where the box's OK button stands in its dialog.
constexpr int32_t OK_X = 490 + 30;
constexpr int32_t OK_Y = 112 + 12;
// Where the main screen's tutorial button stands.
constexpr int32_t TUTORIAL_BUTTON_X = 307;
constexpr int32_t TUTORIAL_BUTTON_Y = 491;

inline TutorialController& tc() { return gTutorialController; }

// The box fully faded in (fade 0 is fully shown).
inline bool boxShown() {
    const TutorialController& c = tc();
    return c.fadeDirection == 0 && c.fade == 0 && gPopupDialogWindow.shownId == c.dialogId;
}

class TutorialOnTheKit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(written_);
        support::HeadlessSettings settings;
        settings.frameMs = FRAME_MS;
        settings.startMs = 10000;
        testing::internal::CaptureStderr();
        game_.start(kit_.path(), user_.path(), CommandLine{}, settings);
        // Speech off: each line counts as spoken 2,000 ms after it starts.
        gSoundSystem.soundOn = 0;
        game_.frames(1);
    }
    void TearDown() override {
        game_.stop();
        testing::internal::GetCapturedStderr();
    }

    // From the logos to the main screen, then its tutorial button.
    void startFromTheMainScreen() {
        for (int n = 0; n < 6 && gGameMode.state != MAIN_SCREEN; ++n) game_.clickArea(400, 300);
        ASSERT_EQ(gGameMode.state, MAIN_SCREEN);
        game_.clickArea(TUTORIAL_BUTTON_X, TUTORIAL_BUTTON_Y);
        ASSERT_TRUE(game_.reach(GAME, 40));
        ASSERT_EQ(gGameMode.tutorialRunning, 1);
    }

    // The box's OK button pressed where it stands.
    void pressOk() {
        const DialogDef& box = gPopupDialogWindow.shown;
        game_.click(box.x + OK_X, box.y + OK_Y);
    }

    inline static support::KitOnce kit_;
    inline static bool written_ = false;
    support::TempDir user_;
    support::HeadlessGame game_;
};

}  // namespace tutorialkit
