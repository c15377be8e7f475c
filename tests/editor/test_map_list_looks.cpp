// The editors' map list as "--editor" opens it on the data kit, drawn
// headless at 800 x 600 and read back from the display: its scroll arrows
// point up and down, and its text buttons stand in their frames.
#include <gtest/gtest.h>

#include <optional>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "support/game_folders.h"
#include "support/headless_game.h"

namespace {

constexpr int32_t MAP_SELECTION = 101;
// The arrows' places on the list (their items' faces are 20 x 20).
constexpr int32_t ARROW_X = 652, ARROW_UP_Y = 46, ARROW_DOWN_Y = 458, ARROW_SIZE = 20;
// "New event" and "Load" under the list.
constexpr int32_t BUTTON_Y = 560, BUTTON_W = 140, NEW_MAP_X = 330, LOAD_X = 643;

// A lit pixel of an arrow's face: the editors' background is a dark brown.
bool lit(int32_t c) { return (c & 31) >= 16; }

int32_t litInRows(int32_t x, int32_t y, int32_t firstRow, int32_t rows) {
    int32_t n = 0;
    for (int32_t r = firstRow; r < firstRow + rows; ++r)
        for (int32_t k = 0; k < ARROW_SIZE; ++k) n += lit(support::areaColour(x + k, y + r)) ? 1 : 0;
    return n;
}

// The share of the button's top edge drawn in the frame's edge colour.
double framedShare(int32_t x, int32_t y, int32_t w) {
    int32_t n = 0;
    for (int32_t k = 4; k < w - 4; ++k) n += support::areaColour(x + k, y) == datakit::TEXT_BUTTON_EDGE_COLOUR ? 1 : 0;
    return static_cast<double>(n) / (w - 8);
}

class MapListLooks : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        CommandLine line;
        line.editor = true;
        testing::internal::CaptureStderr();
        game_.start(folders_->data().path(), folders_->user().path(), line, {40, 10000, 0});
        testing::internal::GetCapturedStderr();
        startEditorFromCommandLine();
        support::HeadlessGame::post(platform::EventKind::MouseMove, 2, 2);
        game_.frames(3);
        ASSERT_EQ(gGameMode.state, MAP_SELECTION);
    }
    void TearDown() override {
        game_.stop();
        folders_.reset();
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
};

TEST_F(MapListLooks, TheScrollArrowsPointUpAndDown) {
    // An up arrow is narrow at its top and wide at its foot; a down arrow
    // the other way round. A plain square is as wide at both.
    const int32_t upTop = litInRows(ARROW_X, ARROW_UP_Y, 2, 5);
    const int32_t upFoot = litInRows(ARROW_X, ARROW_UP_Y, ARROW_SIZE - 7, 5);
    EXPECT_GT(upFoot, 2 * upTop) << "the up arrow: " << upTop << " lit at its top, " << upFoot << " at its foot";
    const int32_t downTop = litInRows(ARROW_X, ARROW_DOWN_Y, 2, 5);
    const int32_t downFoot = litInRows(ARROW_X, ARROW_DOWN_Y, ARROW_SIZE - 7, 5);
    EXPECT_GT(downTop, 2 * downFoot) << "the down arrow: " << downTop << " lit at its top, " << downFoot
                                     << " at its foot";
}

TEST_F(MapListLooks, NewEventAndLoadStandInTheirFrames) {
    EXPECT_GT(framedShare(NEW_MAP_X, BUTTON_Y, BUTTON_W), 0.8) << "New event";
    EXPECT_GT(framedShare(LOAD_X, BUTTON_Y, BUTTON_W), 0.8) << "Load";
}

}  // namespace
