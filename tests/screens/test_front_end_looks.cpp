// What the front end shows a new player on the data kit, drawn headless and
// read back from the display: the main screen's version text in plain
// letters, with nothing of the sky among them, and a menu's frame that
// hides what lies under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/game_mode.h"
#include "data_kit.h"
#include "app/display.h"
#include "gfx/text_drawer.h"
#include "screens/menu_history.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "support/player_steps.h"
#include "ui/dialog_window.h"

namespace {

constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t AREA_HEIGHT = 600;
// Where the main screen draws its version text, and in which font.
constexpr int32_t VERSION_X = 74, VERSION_Y = 589;
constexpr int32_t VERSION_FONT = 19;

int32_t red(int32_t c) { return (c >> 10) & 31; }
int32_t green(int32_t c) { return (c >> 5) & 31; }
int32_t blue(int32_t c) { return c & 31; }

class FrontEndLooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(written_);
        testing::internal::CaptureStderr();
        game_.start(kit_.path(), user_.path(), CommandLine{});
        game_.frames(1);
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        game_.stop();
    }

    void toMainScreen() {
        for (int n = 0; n < 6 && gGameMode.state != MAIN_SCREEN; ++n) {
            game_.clickArea(400, 300, 1);
            game_.frames(1);
        }
        ASSERT_TRUE(game_.reach(MAIN_SCREEN));
        // The pointer away from every button, so that no hint shows.
        support::HeadlessGame::post(platform::EventKind::MouseMove, 2, 2);
        game_.frames(5);
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
    support::TempDir user_;
    support::HeadlessGame game_;
};

// The version text is black: under it lies one flat colour that the
// letters only darken. A star among them once read as an accent over the
// "e", and the sky's lit band ran through their middle.
TEST_F(FrontEndLooks, TheVersionTextIsPlainBlackLettersOnOneFlatColour) {
    toMainScreen();
    if (HasFatalFailure()) return;

    const int32_t width = gTextDrawer.measureString("Demo v1.0", VERSION_FONT);
    ASSERT_GT(width, 30);
    // A few pixels round the letters as well.
    const int32_t left = VERSION_X - 3, right = VERSION_X + width + 3;
    const int32_t top = VERSION_Y - 3, bottom = AREA_HEIGHT;
    std::map<int32_t, int32_t> counts;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) ++counts[support::areaColour(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const int32_t ground = most->first;
    // Black letters are read on a ground with some light in it.
    EXPECT_GE(red(ground) + green(ground) + blue(ground), 36) << "ground " << ground;

    int32_t ink = 0, lighter = 0, total = 0;
    std::string first;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const int32_t c = support::areaColour(x, y);
            ++total;
            if (c == ground) continue;
            ++ink;
            if (red(c) <= red(ground) && green(c) <= green(ground) && blue(c) <= blue(ground)) continue;
            if (lighter++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(c);
        }
    }
    EXPECT_EQ(lighter, 0) << "pixels lighter than the ground " << ground << " among the letters, the first at "
                          << first;
    EXPECT_GT(ink, total / 10) << "the letters are drawn";
}

// The options menu over the main screen's starry sky: inside its edge the
// frame is its own colour throughout, with no star showing through.
TEST_F(FrontEndLooks, AMenusFrameHidesTheSkyUnderIt) {
    toMainScreen();
    if (HasFatalFailure()) return;
    game_.clickArea(420 + 20, 483 + 16, 1);
    game_.frames(1);
    ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_FRONT_END_OPTIONS);
    support::HeadlessGame::post(platform::EventKind::MouseMove, 2, 2);
    game_.frames(3);
    const DialogDef& d = gMainDialogWindow.shown;
    ASSERT_GT(d.h, 120);
    // A strip down the frame's left side, left of its buttons and under its
    // title, in the work area's coordinates.
    const int32_t left = d.x - gDisplay.originX + 6, right = d.x - gDisplay.originX + 40;
    const int32_t top = d.y - gDisplay.originY + 70, bottom = d.y - gDisplay.originY + d.h - 40;
    int32_t other = 0, total = 0;
    std::string first;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            ++total;
            const int32_t c = support::areaColour(x, y);
            if (c == datakit::MENU_FRAME_FILL_COLOUR) continue;
            if (other++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(c);
        }
    EXPECT_GT(total, 1000);
    EXPECT_EQ(other, 0) << "pixels of another colour inside the frame, the first at " << first;
}

}  // namespace
