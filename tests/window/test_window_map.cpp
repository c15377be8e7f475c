// The kit's sample map started as the game starts, full screen on a bare X
// server: after a few frames the landmark tile shows its flat colour on the
// X screen, one tile of it scaled to the screen; then, with the kit's base
// placed, the game runs on: its tick and its hour advance, and the base's
// cargo droids take requests and deliver them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "data_kit.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "window_game.h"
#include "world/map_view.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

struct LandmarkSeen {
    int found = 0;
    long sumX = 0, sumY = 0;
};

// The landmark's pixels on the screen: each channel of its 5-5-5 colour
// widened.
LandmarkSeen landmarkIn(const windowtest::ScreenShot& shot) {
    const uint32_t colour = windowtest::widened(datakit::SAMPLE_LANDMARK_COLOUR);
    LandmarkSeen seen;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (!windowtest::closeTo(shot.at(x, y), colour, 12)) continue;
            ++seen.found;
            seen.sumX += x;
            seen.sumY += y;
        }
    return seen;
}

TEST(WindowMap, TheSampleMapsLandmarkShowsItsColourInTheWindow) {
    windowtest::WindowGame game;
    std::string reason;
    if (!game.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    CommandLine line;
    line.mapName = "sample";
    game.startUp(line);
    ASSERT_TRUE(startMapFromCommandLine(line.mapName));
    // The pointer of the private server may rest on an edge of the window:
    // the view holds still, so the picture read back is the one the view
    // describes.
    gEdgeScroll.speedBasis = 0;

    windowtest::ScreenShot shot;
    windowtest::shootUntil(game.screenFile(), &shot, [](const windowtest::ScreenShot& s) { return landmarkIn(s).found > 0; },
                           40);
    const LandmarkSeen seen = landmarkIn(shot);
    const int found = seen.found;
    EXPECT_EQ(gGameMode.state, 14);
    ASSERT_GT(found, 0) << "the landmark's colour is nowhere on the screen; see "
                        << windowtest::keepShot(game.screenFile(), "sample_map_landmark");
    // The game starts full screen: its image is scaled to the whole screen
    // (both 4:3), so one tile's worth of pixels grows by the scale squared,
    // inside the screen; the colour is the landmark's alone.
    EXPECT_EQ(gDisplay.fullScreen, 1u);
    const double scale = static_cast<double>(SCREEN_WIDTH) / gDisplay.modeWidth;
    ASSERT_EQ(SCREEN_HEIGHT, static_cast<int>(gDisplay.modeHeight * scale));
    EXPECT_GE(found, static_cast<int>(32 * 16 / 2 * scale * scale * 0.75)) << found;
    EXPECT_LE(found, static_cast<int>(32 * 16 / 2 * scale * scale * 1.5)) << found;
    const double cx = static_cast<double>(seen.sumX) / found;
    const double cy = static_cast<double>(seen.sumY) / found;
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
        windowtest::runFrames(1);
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
}

}  // namespace
