// The front end in a real window on a bare X server, at 1024 x 768 and at
// 1280 x 1024: the logos give way to the main screen, whose background's
// landmark shows inside the centred 800 x 600 area and the frame's colour
// outside it; the play button shows the play screen, and from there the
// planet screens and the crew choice show their own backgrounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/config_file.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "screens/front_end_tables.h"
#include "session/mission_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "xvfb_screen.h"

namespace {

using platform::EventKind;

uint32_t onScreen(int32_t colour555) {
    const uint32_t c = static_cast<uint32_t>(colour555);
    const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
}

bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -12 || d > 12) return false;
    }
    return true;
}

void drainEvents() {
    platform::Event event;
    while (platform::pollEvent(&event)) {
    }
}

struct Size {
    uint32_t displaySize;
    int width;
    int height;
};

class FrontEndWindow : public testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        const Size size = GetParam();
        // SDL stays bound to the X server it first opened, and each size
        // needs a server of its own: one size a process, as ctest runs them.
        static bool serverUsed = false;
        if (serverUsed) GTEST_SKIP() << "each display size runs in a process of its own";
        serverUsed = true;
        std::string reason;
        if (!server_.start(size.width, size.height, screenDir_.path(), &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        windowtest::useSoftwareDrawing(server_.display());

        support::resetGame();
        folders_ = std::make_unique<support::GameFolders>();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        support::resetGame();
        // The display size the game starts in comes from its settings file.
        gDisplay.displaySize = size.displaySize;
        ASSERT_TRUE(gConfigFile.write());
        support::resetGame();
        ASSERT_TRUE(platform::startSdl());
        gDisplay.installBackend(platform::sdlDisplayBackend());
        platform::installEventSource(platform::sdlEventSource());
        buildDefinitions();
        gTextTable.load();
        testing::internal::CaptureStderr();
        runStartup(CommandLine{});
        started_ = true;
        frames(1);
    }
    void TearDown() override {
        if (!started_) return;
        testing::internal::GetCapturedStderr();
        runShutdown();
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installEventSource(platform::emptyEventSource());
        support::resetGame();
    }

    void frames(int n) {
        for (int f = 0; f < n; ++f) {
            drainEvents();
            runFrame();
        }
    }
    void send(EventKind kind, int32_t x, int32_t y) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        windowProcedure(event);
        frames(1);
    }
    // A click a few pixels into a button of the work area.
    void clickAt(int32_t x, int32_t y) {
        const int32_t sx = gDisplay.originX + x;
        const int32_t sy = gDisplay.originY + y;
        send(EventKind::MouseMove, sx, sy);
        send(EventKind::LeftDown, sx, sy);
        send(EventKind::LeftUp, sx, sy);
        frames(2);
    }
    // Frames until the state is the one asked for, with a bound on both.
    bool reach(int32_t state) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int f = 0; f < 2000 && std::chrono::steady_clock::now() < deadline; ++f) {
            if (gGameMode.state == state && gGameMode.requestedState == state) return true;
            frames(1);
        }
        return false;
    }

    // The screen once the landmark shows, saved under the name; "" when
    // both colours showed where they should, else what went wrong and where
    // the screenshot is.
    std::string expectScreen(const char* name, const datakit::FrontEndLandmark& landmark, bool frameAround) {
        const Size size = GetParam();
        const int lx = gDisplay.originX + landmark.x + landmark.w / 2;
        const int ly = gDisplay.originY + landmark.y + landmark.h / 2;
        windowtest::ScreenShot shot;
        std::string reason;
        bool seen = false;
        for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
            frames(6);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!windowtest::readScreenShot(server_.screenFile(), &shot, &reason)) continue;
            seen = shot.width == size.width && near(shot.at(lx, ly), onScreen(landmark.colour));
        }
        const std::string saved = testing::TempDir() + "nembrel_front_end_" + name + "_" +
                                  std::to_string(size.width) + ".xwd";
        std::error_code ignored;
        std::filesystem::copy_file(server_.screenFile(), saved, std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        if (shot.width != size.width) return "no screenshot of the screen's size (" + reason + "), saved " + saved;
        char text[200];
        if (!seen) {
            std::snprintf(text, sizeof text, "%s: the landmark at (%d, %d) shows 0x%06X, not 0x%06X; see %s", name, lx,
                          ly, shot.at(lx, ly), onScreen(landmark.colour), saved.c_str());
            return text;
        }
        // Outside the centred area: the frame around the narrow background.
        if (frameAround) {
            const int points[][2] = {{4, 4}, {size.width - 5, size.height / 2}, {size.width / 2, size.height - 5}};
            for (const auto& p : points) {
                if (near(shot.at(p[0], p[1]), onScreen(datakit::FRAME_COLOUR))) continue;
                std::snprintf(text, sizeof text, "%s: the frame at (%d, %d) shows 0x%06X, not 0x%06X; see %s", name,
                              p[0], p[1], shot.at(p[0], p[1]), onScreen(datakit::FRAME_COLOUR), saved.c_str());
                return text;
            }
        }
        return "";
    }

    support::TempDir screenDir_;
    windowtest::PrivateXvfb server_;
    std::unique_ptr<support::GameFolders> folders_;
    bool started_ = false;
};

TEST_P(FrontEndWindow, TheScreensShowTheirBackgroundsInsideTheFrame) {
    ASSERT_EQ(gDisplay.displaySize, GetParam().displaySize);
    ASSERT_TRUE(reach(3));
    for (int n = 0; n < 4 && gGameMode.state == 3; ++n) clickAt(400, 300);
    ASSERT_TRUE(reach(106));
    EXPECT_EQ(expectScreen("main_screen", datakit::MAIN_SCREEN_LANDMARK, true), "");

    clickAt(155 + 30, 456 + 30);  // play
    ASSERT_TRUE(reach(121));
    EXPECT_EQ(expectScreen("play_screen", datakit::PLAY_SCREEN_LANDMARK, true), "");

    // The kit's campaign opens only its first mission, which the play
    // button starts at once; the planet screens are reached as the win
    // screen reaches them.
    gGameMode.requestState(118, 0);
    ASSERT_TRUE(reach(118));
    EXPECT_EQ(expectScreen("demo_planet", datakit::PLAY_SCREEN_LANDMARK, true), "");
    // Its opening panel plays once, then the campaign is chosen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gPlanetScreens.entering != 0 && std::chrono::steady_clock::now() < deadline) frames(1);
    EXPECT_GT(gMissionManager.campaign.missionCount, 0u) << "the demo planet screen loads the kit's campaign";

    gGameMode.requestState(115, 0);
    ASSERT_TRUE(reach(115));
    EXPECT_EQ(expectScreen("planet_map", datakit::PLAY_SCREEN_LANDMARK, true), "");

    // The crew choice shows its starfield without a frame.
    gMissionManager.crewChoice = 10;
    gGameMode.requestState(119, 0);
    ASSERT_TRUE(reach(119));
    EXPECT_EQ(expectScreen("crew_choice", datakit::CREW_SCREEN_LANDMARK, false), "");
    clickAt(640 + 20, 550 + 10);  // continue
    EXPECT_TRUE(reach(14));
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, FrontEndWindow,
                         testing::Values(Size{DISPLAY_1024X768, 1024, 768}, Size{DISPLAY_1280X1024, 1280, 1024}),
                         [](const testing::TestParamInfo<Size>& info) { return std::to_string(info.param.width); });

}  // namespace
