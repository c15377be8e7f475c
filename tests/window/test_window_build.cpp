// The kit's sample map in a real window on a private X server: in a build
// mode a left click on free ground issues the build, and once its tick has
// run the screen shows the new structure over the site, while ground far
// from it looks as it did.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "window_game.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t OXYGEN_PLANT = 4;

using windowtest::post;

// A point of the game's image that shows the tile.
bool imagePointOfTile(int32_t x, int32_t y, int32_t* ix, int32_t* iy) {
    const int32_t slot = MapView::tileToSlot(x, y);
    for (int32_t py = 40; py < gDisplay.modeHeight - 200; ++py) {
        for (int32_t px = 160; px < gDisplay.modeWidth - 160; ++px) {
            if (gMapView.slotAtScreen(px, py) != slot) continue;
            *ix = px;
            *iy = py;
            return true;
        }
    }
    return false;
}

// The box of the screen around a centre.
windowtest::Box around(int cx, int cy, int half) { return windowtest::Box{cx - half, cy - half, cx + half + 1, cy + half + 1}; }

TEST(WindowBuild, AClickInABuildModeShowsTheStructureAfterItsTick) {
    windowtest::WindowGame game;
    std::string reason;
    if (!game.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    // The test moves the pointer by the events it posts; the server's own
    // pointer stays where the server put it, maybe on an edge that would
    // scroll the view. The window's cursor follows the posted events.
    windowtest::followPostedPointer();
    gMouseInput.rawX = 400;
    gMouseInput.rawY = 300;
    CommandLine line;
    line.mapName = "sample";
    game.startUp(line);
    ASSERT_TRUE(startMapFromCommandLine(line.mapName));
    gGameSession.players[1].credits = 1000000;
    windowtest::runFrames(6);
    ASSERT_EQ(gGameMode.state, 14);

    // A free site of the oxygen plant on the seen ground, the view over it.
    const int32_t item = structureTypeToItemId(OXYGEN_PLANT);
    const StructureTypeDef* def = structureDefForItemId(item);
    ASSERT_NE(def, nullptr);
    int32_t siteX = 0, siteY = 0;
    ASSERT_TRUE(windowtest::firstFreeSite(item, def->footprint, 235, 235, 265, 265, &siteX, &siteY))
        << "no free site for the plant";
    const int32_t centreX = siteX + def->footprint / 2, centreY = siteY + def->footprint / 2;
    gMapView.centreOnTile(centreX, centreY);
    windowtest::runFrames(2);
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &ix, &iy));
    const double scale = static_cast<double>(SCREEN_WIDTH) / gDisplay.modeWidth;
    const int sx = static_cast<int>(ix * scale), sy = static_cast<int>(iy * scale);
    const int half = static_cast<int>(def->footprint * 8 * scale);
    // Ground as far from the site as the view allows, for the control.
    const int controlX = sx < SCREEN_WIDTH / 2 ? sx + SCREEN_WIDTH / 3 : sx - SCREEN_WIDTH / 3;
    const int controlY = sy;

    windowtest::ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game.screenFile(), &before));

    startCommandMode(item);
    ASSERT_EQ(gInGameInterface.commandMode, item);
    post(platform::EventKind::MouseMove, ix, iy);
    windowtest::runFrames(2);
    post(platform::EventKind::LeftDown, ix, iy);
    windowtest::runFrames(1);
    post(platform::EventKind::LeftUp, ix, iy);
    windowtest::runFrames(1);
    // The build mode ends so that its preview leaves the picture.
    post(platform::EventKind::RightDown, ix, iy);
    windowtest::runFrames(1);
    post(platform::EventKind::RightUp, ix, iy);
    windowtest::runFrames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    const int32_t issuedAt = gGameMode.gameTick;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int f = 0; f < 20000 && gGameMode.gameTick <= issuedAt + 12 && std::chrono::steady_clock::now() < deadline; ++f)
        windowtest::runFrames(1);
    ASSERT_GT(gGameMode.gameTick, issuedAt + 12);
    const int32_t plant = gMapGrid.structureIndex[MapView::tileToSlot(siteX, siteY)];
    ASSERT_NE(plant, 0) << "the plant is not on its site";
    EXPECT_EQ(gStructureManager.records[plant].type(), OXYGEN_PLANT);

    // Shots until the plant shows over its site.
    windowtest::ScreenShot after;
    windowtest::shootUntil(game.screenFile(), &after, [&](const windowtest::ScreenShot& s) {
        return windowtest::changedShare(before, s, around(sx, sy, half)) > 0.15;
    });
    const std::string kept = windowtest::keepShot(game.screenFile(), "build_after_1024");
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    const double atSite = windowtest::changedShare(before, after, around(sx, sy, half));
    const double elsewhere = windowtest::changedShare(before, after, around(controlX, controlY, half));
    // The plant's diamond and walls cover a good part of the box around
    // its centre tile; nothing else on the screen changes.
    EXPECT_GT(atSite, 0.15) << "the site looks as it did before the build; see " << kept;
    EXPECT_LT(elsewhere, 0.02) << "ground away from the site changed too: the view moved; see " << kept;

    platform::installInputBackend(platform::nullInputBackend());
}

}  // namespace
