// The decorative frame on the larger displays, headless on the data kit:
// at 1024 x 768 the 1280-pixel frame is cut to the display around the
// 800-pixel background; at 800 x 600 there is none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/config_file.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "screens/front_end.h"
#include "support/game_folders.h"
#include "support/game_reset.h"

namespace {

// The 5-5-5 colour of a display pixel, whatever the display's format.
int32_t colourAt(int32_t x, int32_t y) {
    // Rows are modeWidth pixels long, and x and y count from the display's corner, not the
    // background's; callers add originX and originY themselves.
    const uint16_t p = gDisplay.displayPixels[y * gDisplay.modeWidth + x];
    if (gDisplay.pixelFormat == platform::PIXELS_555) return p & 0x7FFF;
    // Any other format is read as 5-6-5: green gives up its lowest bit so that both formats
    // compare equal, as 0xFFFF becomes 0x7FFF.
    return ((p >> 11) & 31) << 10 | (((p >> 5) & 63) >> 1) << 5 | (p & 31);
}

// The parameter is a display size. SetUp saves it in the config file and resets the game before
// runStartup, so the size has to come back through the file.
class FrontEndFrame : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        support::resetGame();
        folders_ = std::make_unique<support::GameFolders>();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        support::resetGame();
        gDisplay.displaySize = GetParam();
        ASSERT_TRUE(gConfigFile.write());
        support::resetGame();
        clock_.msStepPerRead = 1;
        platform::installClock(clock_.source());
        gDisplay.installBackend(backend_.backend());
        buildDefinitions();
        testing::internal::CaptureStderr();
        runStartup(CommandLine{});
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        // The installed clock and backend are made from members of this fixture, so the globals
        // are given lasting ones before those members are destroyed.
        platform::installClock(platform::systemClock());
        gDisplay.installBackend(platform::nullDisplayBackend());
        support::resetGame();
    }
    void frames(int n) {
        for (int f = 0; f < n; ++f) {
            clock_.ms += 20;
            runFrame();
        }
    }

    std::unique_ptr<support::GameFolders> folders_;
    platform::FakeClock clock_;
    platform::RecordingDisplayBackend backend_;
};

TEST_P(FrontEndFrame, TheFrameSurroundsTheBackgroundOnlyOnTheLargerDisplay) {
    frames(1);
    gGameMode.requestState(106, 0);
    frames(3);
    ASSERT_EQ(gGameMode.state, 106);
    const datakit::FrontEndLandmark& m = datakit::MAIN_SCREEN_LANDMARK;
    EXPECT_EQ(colourAt(gDisplay.originX + m.x + m.w / 2, gDisplay.originY + m.y + m.h / 2), m.colour);
    const bool framed = GetParam() == DISPLAY_1024X768;
    EXPECT_EQ(gFrontEnd.frameKind, framed ? FRAME_NARROW : FRAME_NONE);
    // Without a frame the corners belong to the background, so there is no frame colour to look
    // for.
    if (!framed) return;
    const int32_t w = gDisplay.modeWidth;
    const int32_t h = gDisplay.modeHeight;
    // Three corners of the display, then the pixel just left of the background at half height, row
    // 384 of 768: the frame has to reach both the outer edge and the background.
    for (const auto& p : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w - 1, 0}, std::pair{gDisplay.originX - 1, h / 2}}) {
        EXPECT_EQ(colourAt(p.first, p.second), datakit::FRAME_COLOUR) << p.first << ", " << p.second;
    }
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, FrontEndFrame, testing::Values(DISPLAY_800X600, DISPLAY_1024X768));

}  // namespace
