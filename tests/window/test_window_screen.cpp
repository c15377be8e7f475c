// The game screen in a real window on a private X server, at 1024 x 768:
// the chrome at the lower left in its landmark colour, the credits and the
// clock at the money base, the roster's icons at the lower right; in a
// build mode the placement preview over the free site under the pointer;
// and the real pointer moved onto the window's right edge scrolls the view.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "content/cast_names.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "platform/sdl_session.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "session/game_session.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/temp_dir.h"
#include "ui/layout_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"
#include "xvfb_screen.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr uint32_t CREDITS_ON_SCREEN = 115u << 16 | 203u << 8 | 223u;

void pumpFrames(int count) {
    for (int i = 0; i < count; ++i) {
        bool quit = false;
        for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
        }
        runFrame();
    }
}

void post(platform::EventKind kind, int32_t x, int32_t y) {
    platform::Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    platform::postEvent(e);
}

uint32_t widened(uint16_t c) {
    const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
}

bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

double shareOfColour(const windowtest::ScreenShot& s, const Box& b, uint32_t colour, int tolerance) {
    int hits = 0, total = 0;
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x) {
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            ++total;
            if (close(s.at(x, y), colour, tolerance)) ++hits;
        }
    }
    return total == 0 ? 0 : static_cast<double>(hits) / total;
}

double changedShare(const windowtest::ScreenShot& a, const windowtest::ScreenShot& b, const Box& box) {
    int changed = 0, total = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            ++total;
            if (a.at(x, y) != b.at(x, y)) ++changed;
        }
    }
    return total == 0 ? 0 : static_cast<double>(changed) / total;
}

bool shoot(const std::string& file, windowtest::ScreenShot* shot) {
    std::string reason;
    for (int attempt = 0; attempt < 20; ++attempt) {
        pumpFrames(4);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (windowtest::readScreenShot(file, shot, &reason)) return true;
    }
    ADD_FAILURE() << "no screen shot: " << reason;
    return false;
}

TEST(WindowScreen, TheGameScreenShowsItsChromeRosterAndPreviewAndThePointerScrollsAtTheEdge) {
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
    // The real pointer: the server puts it in the middle of its screen, and
    // the test moves it as a hand would.
    platform::installInputBackend(platform::sdlInputBackend());
    buildDefinitions();
    gTextTable.load();
    gDisplay.displaySize = DISPLAY_1024X768;
    CommandLine line;
    line.mapName = "sample";
    testing::internal::CaptureStderr();
    runStartup(line);
    const bool started = startMapFromCommandLine(line.mapName);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    gGameSession.players[1].credits = 1000000;
    pumpFrames(6);
    ASSERT_EQ(gGameMode.state, 14);
    ASSERT_EQ(gDisplay.modeWidth, SCREEN_WIDTH) << "the game does not run at 1024 x 768";

    // A free site of the oxygen plant in the middle of the view.
    const int32_t item = structureTypeToItemId(OXYGEN_PLANT);
    const StructureTypeDef* def = structureDefForItemId(item);
    ASSERT_NE(def, nullptr);
    int32_t siteX = 0, siteY = 0;
    for (int32_t y = 235; y < 265 && siteX == 0; ++y) {
        for (int32_t x = 235; x < 265 && siteX == 0; ++x) {
            gMapGrid.testStructurePlacement(1, x, y, item, 0, def->footprint, 1, PLACEMENT_FOR_INTERFACE);
            if (gMapGrid.placementBlocked == PLACEMENT_FREE) {
                siteX = x;
                siteY = y;
            }
        }
    }
    ASSERT_NE(siteX, 0) << "no free site for the plant";
    const int32_t centreX = siteX + def->footprint / 2, centreY = siteY + def->footprint / 2;
    gMapView.centreOnTile(centreX, centreY);
    pumpFrames(2);
    const Box roster{SCREEN_WIDTH - 130, SCREEN_HEIGHT - 60, SCREEN_WIDTH, SCREEN_HEIGHT - 20};
    windowtest::ScreenShot noRoster;
    ASSERT_TRUE(shoot(server.screenFile(), &noRoster));

    // Two colonists of named cast members join the roster.
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t kind = gPeepManager.registerColonistName(castName(3 + k));
        ASSERT_NE(kind, 0);
        const int32_t peep = support::SmallWorld::placePeep(kind, siteX - 4, siteY - 4 + k);
        ASSERT_NE(peep, 0);
        gGameSession.addToRoster(1, peep);
    }
    windowtest::ScreenShot screen;
    ASSERT_TRUE(shoot(server.screenFile(), &screen));
    ASSERT_EQ(screen.width, SCREEN_WIDTH);

    // The chrome's panel at the lower left of the 800 x 600 interface area,
    // which stands at the bottom middle of the larger screen.
    const int ox = gLayoutManager.originX, oy = gLayoutManager.originY;
    ASSERT_EQ(oy, SCREEN_HEIGHT - 600);
    // Right of the minimap, which stands over the panel, and between the
    // main bar's bridge button above and its briefing and clock buttons below.
    EXPECT_GT(shareOfColour(screen, Box{ox + 130, oy + 500, ox + 165, oy + 540}, widened(datakit::GAME_CHROME_LANDMARK), 12),
              0.8)
        << "the chrome's landmark colour is not at the lower left";
    // The credits and the clock in their colour along the money base.
    EXPECT_GT(shareOfColour(screen, Box{ox + 758, 4, ox + 758 + 180, 30}, CREDITS_ON_SCREEN, 24), 0.02)
        << "no credits or clock at the money base";
    EXPECT_GT(changedShare(noRoster, screen, roster), 0.05) << "no roster icons at the lower right";

    // A build mode with the pointer over the site shows the preview there:
    // the pointer rests on the site first, so that only the mode differs.
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &ix, &iy));
    platform::warpPointer(ix, iy);
    pumpFrames(4);
    windowtest::ScreenShot pointed;
    ASSERT_TRUE(shoot(server.screenFile(), &pointed));
    startCommandMode(item);
    pumpFrames(4);
    windowtest::ScreenShot preview;
    ASSERT_TRUE(shoot(server.screenFile(), &preview));
    const int reach = def->footprint * 16;
    EXPECT_GT(changedShare(pointed, preview, Box{ix - reach, iy - reach / 2, ix + reach, iy + reach / 2}), 0.03)
        << "no placement preview over the site";
    post(platform::EventKind::RightDown, ix, iy);
    pumpFrames(1);
    post(platform::EventKind::RightUp, ix, iy);
    pumpFrames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    // The real pointer held on the right edge scrolls the view right.
    const int32_t scrollBefore = gMapView.scrollX;
    platform::warpPointer(gDisplay.modeWidth - 1, gDisplay.modeHeight / 2);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    for (int f = 0; f < 400 && std::chrono::steady_clock::now() < until; ++f) {
        pumpFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    platform::warpPointer(gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    pumpFrames(2);
    EXPECT_GT(gMapView.scrollX, scrollBefore) << "the pointer on the right edge did not scroll the view";
    windowtest::ScreenShot scrolled;
    ASSERT_TRUE(shoot(server.screenFile(), &scrolled));
    EXPECT_GT(changedShare(screen, scrolled, Box{300, 200, 700, 450}), 0.2) << "the map on screen did not move";

    runShutdown();
    platform::installInputBackend(platform::nullInputBackend());
    gDisplay.reset();
    gDisplay.installBackend(platform::nullDisplayBackend());
    platform::installEventSource(platform::emptyEventSource());
}

}  // namespace
