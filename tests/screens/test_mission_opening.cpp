// What a new player sees when the kit campaign's first mission opens, and
// the same map started with --map: the view shows player 1's bridge on
// ground the player sees, and the ground seen around the base holds five
// different structures from the build menus, one beside the other.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "platform/events.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/main_bar.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t GAME = 14;
constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int ENOUGH_FRAMES = 3000;
// The site turns into the bridge at the first tick and the bridge sees
// from the tick after; the light by it reaches its full sight over its
// first 18 ticks.
constexpr int32_t SIGHT_TICKS = 20;
// A tile counts as seen at this fog value or less.
constexpr uint8_t SEEN_AT_MOST = 220;
// How far from the bridge's centre a site still lies by the base.
constexpr int32_t NEAR_BASE = 30;
constexpr int32_t STRUCTURES_WANTED = 5;
// Laid by a drag from piece to piece, not by a click.
constexpr int32_t CORRIDOR = 93;
// Lights, airlocks and other small pieces fit on the ring the bridge sees
// around itself; a settlement's plants and stores are larger.
constexpr int32_t SMALLEST_SIDE = 4;
// The main bar's build categories.
constexpr int32_t CATEGORIES[] = {1, 2, 3, 4, 6, 9, 10, 12};

int32_t playersBridge() {
    for (int32_t type : {BRIDGE, BRIDGE_SITE})
        if (const int32_t slot = support::firstStructureOfType(PLAYER, type)) return slot;
    return 0;
}

bool seen(int32_t x, int32_t y) {
    return MapView::isOnMap(x, y) != 0 && gMapGrid.fogOf(PLAYER)[MapView::tileToSlot(x, y)] <= SEEN_AT_MOST;
}

// A site by (cx, cy) that the interface offers for the item, whose every
// tile the player sees and whose middle a click in the view reaches; (x, y)
// becomes its corner. The view is left over the site.
bool seenSite(int32_t item, int32_t footprint, int32_t cx, int32_t cy, int32_t* x, int32_t* y) {
    for (int32_t r = 0; r <= NEAR_BASE; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                if (dx != -r && dx != r && dy != -r && dy != r) continue;
                const int32_t tx = cx + dx - footprint / 2, ty = cy + dy - footprint / 2;
                bool allSeen = true;
                for (int32_t j = 0; j < footprint && allSeen; ++j)
                    for (int32_t i = 0; i < footprint && allSeen; ++i) allSeen = seen(tx + i, ty + j);
                if (!allSeen) continue;
                gMapGrid.testStructurePlacement(PLAYER, tx, ty, item, 0, footprint, 1, PLACEMENT_FOR_INTERFACE);
                if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
                // Under the interface's frame where the view cannot scroll.
                int32_t sx = 0, sy = 0;
                if (!support::screenPointOfTile(tx + footprint / 2, ty + footprint / 2, &sx, &sy)) continue;
                *x = tx;
                *y = ty;
                return true;
            }
        }
    }
    return false;
}

bool buildMenuShown() {
    const int32_t id = gMainDialogWindow.shownId;
    return id == BUILD_MENU_SMALL || id == BUILD_MENU_MEDIUM || id == BUILD_MENU_LARGE;
}

class MissionOpening : public ::testing::Test {
protected:
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        game_.stop();
        folders_.reset();
    }

    // The kit campaign's first mission, entered as a new player enters it:
    // the main screen's play button, the campaign, the briefing's start.
    void startFirstMission() {
        startGame(CommandLine{});
        game_.frames(1);
        support::intoTheFirstMission(game_);
    }
    // The campaign's map started from the command line.
    void startDemoMap() {
        CommandLine line;
        line.mapName = "demo";
        startGame(line);
        ASSERT_TRUE(startMapFromCommandLine(line.mapName));
        game_.frames(3);
        ASSERT_EQ(gGameMode.state, GAME);
    }
    void startGame(const CommandLine& line) {
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        testing::internal::CaptureStderr();
        game_.start(folders_->data().path(), folders_->user().path(), line);
    }
    void clickArea(int32_t x, int32_t y) {
        game_.clickArea(x, y, 1);
        game_.frames(1);
    }

    // The bridge standing, and the structures' sight laid by the first
    // ticks.
    void waitForSight() {
        ASSERT_TRUE(game_.framesUntil([] { return gStructureManager.records[playersBridge()].type() == BRIDGE; }, 200));
        const int32_t until = gGameMode.gameTick + SIGHT_TICKS;
        ASSERT_TRUE(game_.framesUntil([until] { return gGameMode.gameTick >= until; }, ENOUGH_FRAMES));
    }

    // Before anything scrolls, once the first ticks have laid the
    // structures' sight: the bridge's four corners and its centre are in
    // the view, on seen ground, and the pointer over its centre finds it.
    void expectBridgeInOpeningView() {
        waitForSight();
        if (HasFatalFailure()) return;
        const int32_t bridge = playersBridge();
        const StructureRecord& b = gStructureManager.records[bridge];
        const int32_t n = b.def()->footprint;
        const int32_t cx = b.tileX + n / 2, cy = b.tileY + n / 2;
        const std::pair<int32_t, int32_t> tiles[] = {
            {cx, cy}, {b.tileX, b.tileY}, {b.tileX + n - 1, b.tileY}, {b.tileX, b.tileY + n - 1},
            {b.tileX + n - 1, b.tileY + n - 1}};
        const int32_t scrollX = gMapView.scrollX, scrollY = gMapView.scrollY;
        for (const auto& [x, y] : tiles) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_TRUE(seen(x, y)) << "the bridge stands on fog";
            int32_t sx = 0, sy = 0;
            EXPECT_TRUE(support::pointInView(x, y, &sx, &sy)) << "not in the opening view";
        }
        ASSERT_EQ(gMapView.scrollX, scrollX) << "looking for the bridge moved the view";
        ASSERT_EQ(gMapView.scrollY, scrollY);
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(support::pointInView(cx, cy, &sx, &sy));
        support::HeadlessGame::post(platform::EventKind::MouseMove, sx, sy);
        game_.frames(2);
        EXPECT_EQ(gMapView.hoverStructure, bridge);
    }

    // Five different structures of four tiles a side or more, chosen from
    // the build menus, each put with a click on the map on a site by the
    // bridge whose every tile is seen; each stands at its chore's tick.
    void expectFiveStructuresFitOnSeenGround() {
        waitForSight();
        if (HasFatalFailure()) return;
        const StructureRecord& b = gStructureManager.records[playersBridge()];
        const int32_t cx = b.tileX + b.def()->footprint / 2, cy = b.tileY + b.def()->footprint / 2;
        gGameSession.players[PLAYER].credits = 1000000;
        std::set<int32_t> placed;
        std::string tried;
        for (int32_t category : CATEGORIES) {
            int32_t bx = 0, by = 0;
            if (placed.size() >= STRUCTURES_WANTED || !support::mainBarButtonPoint(category, &bx, &by)) continue;
            game_.click(bx, by);
            if (!buildMenuShown()) continue;
            const std::vector<int32_t> rows(gBuildMenu.rows, gBuildMenu.rows + gBuildMenu.count);
            for (size_t entry = 0; entry < rows.size() && placed.size() < STRUCTURES_WANTED; ++entry) {
                const BuildMenuRow& row = BUILD_MENU_ROWS[rows[entry]];
                const int32_t item = row.key;
                const StructureTypeDef* def = item > 0 ? structureDefForItemId(item) : nullptr;
                if (def == nullptr || def->footprint < SMALLEST_SIDE || placed.count(row.type) != 0 || row.type == CORRIDOR)
                    continue;
                SCOPED_TRACE("type " + std::to_string(row.type));
                tried += " " + std::to_string(row.type) + "/" + std::to_string(def->footprint);
                int32_t x = 0, y = 0;
                if (!seenSite(item, def->footprint, cx, cy, &x, &y)) continue;
                if (!buildMenuShown()) game_.click(bx, by);
                ASSERT_TRUE(buildMenuShown());
                const DialogDef& menu = gMainDialogWindow.shown;
                const int32_t k = static_cast<int32_t>(entry);
                game_.click(menu.x + 14 + 91 * (k % 5) + 49, menu.y + 60 + 91 * (k / 5) + 48);
                ASSERT_EQ(gInGameInterface.commandMode, item) << "the menu's entry starts no placing";
                const int32_t before = support::structuresOfType(PLAYER, row.type);
                ASSERT_TRUE(game_.clickTile(x + def->footprint / 2, y + def->footprint / 2)) << "the site at " << x << ", " << y;
                const int32_t issued = gGameMode.gameTick;
                ASSERT_TRUE(game_.framesUntil([issued] { return gGameMode.gameTick > issued + 12; }, ENOUGH_FRAMES));
                EXPECT_EQ(support::structuresOfType(PLAYER, row.type), before + 1) << "type " << row.type << " at " << x << ", " << y;
                placed.insert(row.type);
                // A right click on the map ends the placing.
                game_.rightClick(gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
                game_.frames(2);
            }
            if (buildMenuShown()) game_.click(bx, by);
            game_.frames(2);
        }
        EXPECT_GE(placed.size(), static_cast<size_t>(STRUCTURES_WANTED)) << "types tried:" << tried;
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
};

TEST_F(MissionOpening, TheFirstMissionOpensWithThePlayersBridgeInView) {
    startFirstMission();
    if (HasFatalFailure()) return;
    expectBridgeInOpeningView();
}

TEST_F(MissionOpening, TheDemoMapOpensWithThePlayersBridgeInView) {
    startDemoMap();
    if (HasFatalFailure()) return;
    expectBridgeInOpeningView();
}

TEST_F(MissionOpening, FiveDifferentStructuresFitOnTheGroundSeenByTheBaseInTheFirstMission) {
    startFirstMission();
    if (HasFatalFailure()) return;
    expectFiveStructuresFitOnSeenGround();
}

TEST_F(MissionOpening, FiveDifferentStructuresFitOnTheGroundSeenByTheBaseOnTheDemoMap) {
    startDemoMap();
    if (HasFatalFailure()) return;
    expectFiveStructuresFitOnSeenGround();
}

}  // namespace
