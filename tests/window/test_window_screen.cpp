// The game screen in a real window on a private X server, at 1024 x 768:
// the chrome at the lower left in its landmark colour, the credits and the
// clock at the money base, the roster's icons at the lower right; in a
// build mode the placement preview over the free site under the pointer;
// and the real pointer moved onto the window's right edge scrolls the view.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "content/cast_names.h"
#include "data_kit.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "session/game_session.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "ui/layout_manager.h"
#include "window_game.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr uint32_t CREDITS_ON_SCREEN = 115u << 16 | 203u << 8 | 223u;

using windowtest::post;

using windowtest::Box;
using windowtest::changedShare;
using windowtest::shareOfColour;
using windowtest::widened;

TEST(WindowScreen, TheGameScreenShowsItsChromeRosterAndPreviewAndThePointerScrollsAtTheEdge) {
    windowtest::WindowGame game;
    std::string reason;
    if (!game.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    // The real pointer: the server puts it in the middle of its screen, and
    // the test moves it as a hand would.
    platform::installInputBackend(platform::sdlInputBackend());
    gDisplay.displaySize = DISPLAY_1024X768;
    CommandLine line;
    line.mapName = "sample";
    game.startUp(line);
    ASSERT_TRUE(startMapFromCommandLine(line.mapName));
    gGameSession.players[1].credits = 1000000;
    windowtest::runFrames(6);
    ASSERT_EQ(gGameMode.state, 14);
    ASSERT_EQ(gDisplay.modeWidth, SCREEN_WIDTH) << "the game does not run at 1024 x 768";

    // A free site of the oxygen plant in the middle of the view.
    const int32_t item = structureTypeToItemId(OXYGEN_PLANT);
    const StructureTypeDef* def = structureDefForItemId(item);
    ASSERT_NE(def, nullptr);
    int32_t siteX = 0, siteY = 0;
    ASSERT_TRUE(windowtest::firstFreeSite(item, def->footprint, 235, 235, 265, 265, &siteX, &siteY))
        << "no free site for the plant";
    const int32_t centreX = siteX + def->footprint / 2, centreY = siteY + def->footprint / 2;
    gMapView.centreOnTile(centreX, centreY);
    windowtest::runFrames(2);
    const Box roster{SCREEN_WIDTH - 130, SCREEN_HEIGHT - 60, SCREEN_WIDTH, SCREEN_HEIGHT - 20};
    windowtest::ScreenShot noRoster;
    ASSERT_TRUE(windowtest::shoot(game.screenFile(), &noRoster));

    // Two colonists of named cast members join the roster.
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t kind = gPeepManager.registerColonistName(castName(3 + k));
        ASSERT_NE(kind, 0);
        const int32_t peep = support::SmallWorld::placePeep(kind, siteX - 4, siteY - 4 + k);
        ASSERT_NE(peep, 0);
        gGameSession.addToRoster(1, peep);
    }
    // The chrome's panel at the lower left of the 800 x 600 interface area,
    // which stands at the bottom middle of the larger screen.
    const int ox = gLayoutManager.originX, oy = gLayoutManager.originY;
    ASSERT_EQ(oy, SCREEN_HEIGHT - 600);
    // Right of the minimap, which stands over the panel, and between the
    // main bar's bridge button above and its briefing and clock buttons below.
    const Box chrome{ox + 130, oy + 500, ox + 165, oy + 540};
    // The credits and the clock in their colour along the money base.
    const Box money{ox + 758, 4, ox + 758 + 180, 30};
    const uint32_t chromeColour = widened(datakit::GAME_CHROME_LANDMARK);
    windowtest::ScreenShot screen;
    windowtest::shootUntil(game.screenFile(), &screen, [&](const windowtest::ScreenShot& s) {
        return shareOfColour(s, chrome, chromeColour, 12) > 0.8 && shareOfColour(s, money, CREDITS_ON_SCREEN, 24) > 0.02 &&
               changedShare(noRoster, s, roster) > 0.05;
    });
    const std::string kept = windowtest::keepShot(game.screenFile(), "game_screen_1024");
    ASSERT_EQ(screen.width, SCREEN_WIDTH);
    EXPECT_GT(shareOfColour(screen, chrome, chromeColour, 12), 0.8)
        << "the chrome's landmark colour is not at the lower left; see " << kept;
    EXPECT_GT(shareOfColour(screen, money, CREDITS_ON_SCREEN, 24), 0.02)
        << "no credits or clock at the money base; see " << kept;
    EXPECT_GT(changedShare(noRoster, screen, roster), 0.05) << "no roster icons at the lower right; see " << kept;

    // A build mode with the pointer over the site shows the preview there:
    // the pointer rests on the site first, so that only the mode differs.
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &ix, &iy));
    platform::warpPointer(ix, iy);
    windowtest::runFrames(4);
    windowtest::ScreenShot pointed;
    ASSERT_TRUE(windowtest::shoot(game.screenFile(), &pointed));
    startCommandMode(item);
    windowtest::runFrames(4);
    const int reach = def->footprint * 16;
    const Box site{ix - reach, iy - reach / 2, ix + reach, iy + reach / 2};
    windowtest::ScreenShot preview;
    windowtest::shootUntil(game.screenFile(), &preview,
                           [&](const windowtest::ScreenShot& s) { return changedShare(pointed, s, site) > 0.03; });
    EXPECT_GT(changedShare(pointed, preview, site), 0.03)
        << "no placement preview over the site; see " << windowtest::keepShot(game.screenFile(), "preview_1024");
    post(platform::EventKind::RightDown, ix, iy);
    windowtest::runFrames(1);
    post(platform::EventKind::RightUp, ix, iy);
    windowtest::runFrames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    // The real pointer held on the right edge scrolls the view right.
    const int32_t scrollBefore = gMapView.scrollX;
    platform::warpPointer(gDisplay.modeWidth - 1, gDisplay.modeHeight / 2);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    for (int f = 0; f < 400 && std::chrono::steady_clock::now() < until; ++f) {
        windowtest::runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    platform::warpPointer(gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    windowtest::runFrames(2);
    EXPECT_GT(gMapView.scrollX, scrollBefore) << "the pointer on the right edge did not scroll the view";
    const Box middle{300, 200, 700, 450};
    windowtest::ScreenShot scrolled;
    windowtest::shootUntil(game.screenFile(), &scrolled,
                           [&](const windowtest::ScreenShot& s) { return changedShare(screen, s, middle) > 0.2; });
    EXPECT_GT(changedShare(screen, scrolled, middle), 0.2)
        << "the map on screen did not move; see " << windowtest::keepShot(game.screenFile(), "scrolled_1024");
    platform::installInputBackend(platform::nullInputBackend());
}

}  // namespace
