// The kit's sample map started as the game starts, full screen on a bare X
// server: after a few frames the landmark tile shows its flat colour on the
// X screen, one tile of it scaled to the screen; then, with the kit's base
// placed, the game runs on: its tick and its hour advance, and the base's
// cargo droids take requests and deliver them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "data_kit.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "gfx/text_table.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "world/map_view.h"
#include "xvfb_screen.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int FRAMES = 12;

// The landmark's 5-5-5 colour as the screen shows it: each channel widened.
uint32_t landmarkOnScreen() {
    const uint32_t c = datakit::SAMPLE_LANDMARK_COLOUR;
    const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
}

bool close(uint32_t a, uint32_t b) {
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

TEST(WindowMap, TheSampleMapsLandmarkShowsItsColourInTheWindow) {
    support::TempDir screenDir;
    windowtest::PrivateXvfb server;
    std::string reason;
    if (!server.start(SCREEN_WIDTH, SCREEN_HEIGHT, screenDir.path(), &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");

    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::resetGame();
    ASSERT_TRUE(platform::startSdl());
    gDisplay.installBackend(platform::sdlDisplayBackend());
    platform::installEventSource(platform::sdlEventSource());
    buildDefinitions();
    gTextTable.load();
    CommandLine line;
    line.mapName = "sample";
    testing::internal::CaptureStderr();
    runStartup(line);
    const bool started = startMapFromCommandLine(line.mapName);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    // The pointer of the private server may rest on an edge of the window:
    // the view holds still, so the picture read back is the one the view
    // describes.
    gEdgeScroll.speedBasis = 0;

    windowtest::ScreenShot shot;
    int found = 0;
    long sumX = 0, sumY = 0;
    for (int attempt = 0; attempt < 40 && found == 0; ++attempt) {
        for (int f = 0; f < FRAMES; ++f) {
            drainEvents();
            runFrame();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!windowtest::readScreenShot(server.screenFile(), &shot, &reason)) continue;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (!close(shot.at(x, y), landmarkOnScreen())) continue;
                ++found;
                sumX += x;
                sumY += y;
            }
        }
    }
    EXPECT_EQ(gGameMode.state, 14);
    ASSERT_GT(found, 0) << "the landmark's colour is nowhere on the screen";
    // The game starts full screen: its image is scaled to the whole screen
    // (both 4:3), so one tile's worth of pixels grows by the scale squared,
    // inside the screen; the colour is the landmark's alone.
    EXPECT_EQ(gDisplay.fullScreen, 1u);
    const double scale = static_cast<double>(SCREEN_WIDTH) / gDisplay.modeWidth;
    ASSERT_EQ(SCREEN_HEIGHT, static_cast<int>(gDisplay.modeHeight * scale));
    EXPECT_GE(found, static_cast<int>(32 * 16 / 2 * scale * scale * 0.75)) << found;
    EXPECT_LE(found, static_cast<int>(32 * 16 / 2 * scale * scale * 1.5)) << found;
    const double cx = static_cast<double>(sumX) / found;
    const double cy = static_cast<double>(sumY) / found;
    EXPECT_GE(cx, 0);
    EXPECT_LT(cx, SCREEN_WIDTH);
    EXPECT_GE(cy, 0);
    EXPECT_LT(cy, SCREEN_HEIGHT);

    // The kit's base on the map, its warehouses stocked as a mission would
    // start them.
    const std::vector<int32_t> base = datakit::placeSampleBase(1, 230, 240);
    ASSERT_NE(base[6], 0) << "the warehouse";
    for (StructureRecord& r : gStructureManager.records) {
        if (r.state == STRUCTURE_FREE || r.type() != 11) continue;
        r.addGoods(3, 10, 0);
        r.addGoods(8, 5, 1);
    }

    // The game runs through the world tick: a few hundred ticks at the
    // frames' pace move the game tick and the clock's hour on, and the
    // base's cargo droids take requests and deliver them.
    const int32_t tickBefore = gGameMode.gameTick;
    const int32_t hourBefore = gGameSession.tail.hour;
    std::vector<uint32_t> claimed;  // the serials of the requests droids took
    bool delivered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int f = 0; f < 40000 && (gGameMode.gameTick < tickBefore + 250 || !delivered) &&
                    gGameMode.gameTick < tickBefore + 800 && std::chrono::steady_clock::now() < deadline;
         ++f) {
        drainEvents();
        runFrame();
        for (const FlyRecord& d : gFlyPool.records) {
            if (d.state == FLY_FREE || d.typeCopy() != 5 || d.typeI16(CRAFT_WORD_FIRST_CLAIM) == 0) continue;
            const uint32_t serial = d.typeU32(CRAFT_WORD_FIRST_CLAIM_SERIAL);
            if (std::find(claimed.begin(), claimed.end(), serial) == claimed.end()) claimed.push_back(serial);
        }
        for (const uint32_t serial : claimed) {
            bool open = false;
            for (const DroidRequest& r : gGameSession.players[1].droidRequests) open |= r.state != 0 && r.serial == serial;
            delivered |= !open;
        }
    }
    EXPECT_GE(gGameMode.gameTick, tickBefore + 250);
    EXPECT_GE(gGameSession.tail.hour, hourBefore + 1) << "the clock's hour after 250 ticks";
    EXPECT_FALSE(claimed.empty()) << "no cargo droid took a request";
    EXPECT_TRUE(delivered) << "a request taken and not delivered in " << gGameMode.gameTick - tickBefore << " ticks";

    runShutdown();
    gDisplay.reset();
    gDisplay.installBackend(platform::nullDisplayBackend());
    platform::installEventSource(platform::emptyEventSource());
}

}  // namespace
