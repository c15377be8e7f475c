// The tutorial in a real window on a bare X server, at 800 x 600, on the
// kit's tutorial map as the main screen's tutorial button starts it: the
// first step's box shows its words in white with the pointer arrow at the
// menu button, and the next step marks the bridge's tiles with the marker
// arrow over each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "screens/front_end_screens.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "world/map_view.h"
#include "window_game.h"

namespace {

using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int32_t TUTORIAL_BUTTON = 90;
constexpr int32_t BOX_DIALOG = 113;
constexpr uint32_t WHITE = 0xFFFFFF;
// The kit's arrows and tile markers are of this yellow.
const uint32_t ARROW_YELLOW = windowtest::widened((31 << 10) | (31 << 5) | 8);

TutorialController& tc() { return gTutorialController; }

class TutorialWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        CommandLine line;
        game_.startUp(line);
        // Speech off: each line counts as spoken 2,000 ms after it starts.
        gSoundSystem.soundOn = 0;
        windowtest::runFrames(2);
    }
    void TearDown() override { game_.stop(); }

    static bool boxShown() {
        return tc().fadeDirection == 0 && tc().fade == 0 && gPopupDialogWindow.shownId == BOX_DIALOG;
    }
    // The box fully faded in (its window too), its words set, and its line
    // said, so that the OK button stands in it and takes a press: what the
    // shot checks, however slowly a busy machine brings it.
    static bool boxDone() {
        return boxShown() && gPopupDialogWindow.fadeLevel >= DIALOG_FADE_FULL && tc().body[1] != 0 &&
               tc().buttonMode == 1;
    }
    // A screen point of the tile in the view as it stands; false when the
    // tile is off the screen.
    static bool tileOnScreen(int32_t slot, int* sx, int* sy) {
        for (int y = 4; y < SCREEN_HEIGHT - 4; y += 2)
            for (int x = 4; x < SCREEN_WIDTH - 4; x += 2)
                if (gMapView.slotAtScreen(x, y) == slot) {
                    *sx = x;
                    *sy = y;
                    return true;
                }
        return false;
    }
    static Box clipped(Box b) {
        return Box{std::max(0, b.left), std::max(0, b.top), std::min(SCREEN_WIDTH, b.right),
                   std::min(SCREEN_HEIGHT, b.bottom)};
    }

    windowtest::WindowGame game_;
};

TEST_F(TutorialWindow, TheBoxItsWordsThePointerAndTheMarkedTilesShow) {
    handleMainScreenButton(TUTORIAL_BUTTON);
    ASSERT_TRUE(windowtest::until([] { return gGameMode.state == 14 && gGameMode.tutorialRunning == 1; }));
    // Step 0 shows the map alone for two seconds.
    ScreenShot bare;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &bare));
    ASSERT_EQ(tc().scriptStep, 0);

    ASSERT_TRUE(windowtest::until([] { return tc().scriptStep == 1 && boxDone(); }))
        << "step " << tc().scriptStep << ", fade " << tc().fade << ", window fade " << gPopupDialogWindow.fadeLevel
        << ", button mode " << tc().buttonMode;
    const DialogDef& d = gPopupDialogWindow.shown;
    const Box box = clipped(Box{d.x, d.y, d.x + d.w, d.y + d.h});
    const Box arrow = clipped(Box{tc().arrowX - 30, tc().arrowY - 20, tc().arrowX + 60, tc().arrowY + 20});
    ScreenShot first;
    const bool drawn = windowtest::shootUntil(game_.screenFile(), &first, [&](const ScreenShot& s) {
        return windowtest::changedShare(bare, s, box) > 0.3 && windowtest::shareOfColour(s, box, WHITE, 24) > 0.01 &&
               windowtest::shareOfColour(s, arrow, ARROW_YELLOW, 40) > 0.02;
    });
    const std::string firstShot = windowtest::keepShot(game_.screenFile(), "tutorial_box_800");
    EXPECT_GT(windowtest::changedShare(bare, first, box), 0.3) << "the box over the map; see " << firstShot;
    EXPECT_GT(windowtest::shareOfColour(first, box, WHITE, 24), 0.01) << "its white words; see " << firstShot;
    EXPECT_GT(windowtest::shareOfColour(first, arrow, ARROW_YELLOW, 40), 0.02)
        << "the pointer at (" << tc().arrowX << ", " << tc().arrowY << "); see " << firstShot;
    // Away from its target there is no such yellow.
    EXPECT_LT(windowtest::shareOfColour(first, Box{0, 200, 100, 300}, ARROW_YELLOW, 40), 0.01) << firstShot;
    EXPECT_TRUE(drawn) << "see " << firstShot;

    // Step 2 marks three of the bridge's tiles with the marker arrow. The
    // press is the OK button's, which the step shows once its line is said.
    ASSERT_TRUE(windowtest::until([] { return tc().scriptStep == 1 && tc().buttonMode == 1; }));
    tc().onButton(1);
    ASSERT_TRUE(windowtest::until([] { return tc().scriptStep == 2 && boxShown() && tc().highlightSlots[0] > 0; }));
    // The view brought over the marked tile, as the player would scroll.
    int32_t tx = 0, ty = 0;
    MapView::slotToTile(tc().highlightSlots[0], &tx, &ty);
    gMapView.centreOnTile(tx, ty);
    windowtest::runFrames(2);
    int sx = 0, sy = 0;
    ASSERT_TRUE(tileOnScreen(tc().highlightSlots[0], &sx, &sy)) << "the marked tile is in the view";
    const Box marker = clipped(Box{sx - 24, sy - 110, sx + 24, sy - 20});
    ScreenShot marked;
    const bool markDrawn = windowtest::shootUntil(game_.screenFile(), &marked, [&](const ScreenShot& s) {
        return windowtest::shareOfColour(s, marker, ARROW_YELLOW, 40) > 0.03;
    });
    const std::string markShot = windowtest::keepShot(game_.screenFile(), "tutorial_marked_tile_800");
    EXPECT_GT(windowtest::shareOfColour(marked, marker, ARROW_YELLOW, 40), 0.03)
        << "the marker over the tile at (" << sx << ", " << sy << "); see " << markShot;
    EXPECT_TRUE(markDrawn) << "see " << markShot;
}

}  // namespace
