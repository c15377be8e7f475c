// The computer players on the sample campaign's map in a real window on a
// bare X server, at 1024 x 768: the first mission starts as the play
// screen starts it, the census razes player 3's bridge site and warehouse
// and player 2's hive, and with both players let loose the game runs a few
// thousand ticks at the fast speed; player 3's count of structures rises
// again, and the view over its base shows them standing.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "screens/front_end_screens.h"
#include "screens/input_script.h"
#include "screens/main_bar.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/skirmish_players.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "window_game.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace {

using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t GAME = 14;
constexpr int32_t SETTLEMENT = 3;
constexpr int32_t HIVE = 2;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t MOST_TICKS = 6000;
constexpr int32_t SEEN_REACH = 16;

int32_t liveStructuresOf(int32_t owner) {
    int32_t n = 0;
    for (const StructureRecord& r : gStructureManager.records)
        if (isLiveState(r.state) && r.owner == owner) ++n;
    return n;
}

class ComputerPlayersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        gDisplay.displaySize = DISPLAY_1024X768;
        game_.startUp(CommandLine{});
        windowtest::runFrames(1);
        gEdgeScroll.speedBasis = 0;
    }
    void TearDown() override { game_.stop(); }

    windowtest::WindowGame game_;
};

TEST_F(ComputerPlayersWindow, PlayerThreesRazedBaseRisesAgainOnTheCampaignsMap) {
    // The play screen's button of the kit's campaign, then the briefing's
    // start: the mission's start runs the census on its map.
    ASSERT_TRUE(startDemoCampaign());
    ASSERT_TRUE(windowtest::reachState(BRIEFING_STATE));
    briefingButtonHandler(BUTTON_START);
    ASSERT_TRUE(windowtest::reachState(GAME));
    const PlayerRecord& settlement = gGameSession.players[SETTLEMENT];
    ASSERT_EQ(settlement.playerKind, PLAYER_KIND_COMPUTER);
    EXPECT_EQ(gGameSession.players[HIVE].playerKind, PLAYER_KIND_ALIEN_HIVE);
    ASSERT_EQ(settlement.productionEntryCount, 4)
        << "the bridge site, its airlock, the warehouse and the plant recorded";
    EXPECT_EQ(liveStructuresOf(SETTLEMENT), 0) << "the census razes the placed base";
    // The mission's own end is not what this test watches: its first hour
    // wins it and its deadline loses it long before the settlement has
    // rebuilt. Its win and loss events are taken as fired, so the map plays
    // on while the computer players build.
    int32_t endings = 0;
    for (uint32_t i = 0; i < gMissionManager.eventCount; ++i) {
        MissionEvent& e = gMissionManager.events[i];
        if (e.action != ACTION_WIN && e.action != ACTION_LOSE) continue;
        e.fired = 1;
        ++endings;
    }
    EXPECT_GE(endings, 2) << "the mission's win and its losses";

    // What a later mission's actions do to let both players loose: the
    // late players' and the hive's option words, and the structures only
    // a mission builds (the bridge site, the hive) built at once. The
    // settlement rebuilds the rest itself.
    const uint16_t countAtStart = settlement.structureCount;
    {
        // Mission actions run inside the world tick, and so do the chores
        // the build issues.
        WorldTickScope insideTheTick;
        *gGameSession.gameOption(GAME_OPTION_LATE_PLAYERS) = 1;
        gSkirmishPlayers.buildAllFlaggedEntries(SETTLEMENT);
        *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) = 1;
        gSkirmishPlayers.buildAllFlaggedEntries(HIVE);
    }
    EXPECT_NE(settlement.homeStructure, 0) << "the bridge site is the settlement's home";
    const int32_t flagged = liveStructuresOf(SETTLEMENT);
    EXPECT_EQ(flagged, 1) << "the bridge site";
    // The oxygen plant is the settlement's own to rebuild (a warehouse
    // stands only beside a store).
    const ProductionEntry* rebuilt = nullptr;
    for (int32_t e = 0; e < settlement.productionEntryCount && rebuilt == nullptr; ++e)
        if (itemIdToStructureType(settlement.productionEntries[e].item) == OXYGEN_PLANT)
            rebuilt = &settlement.productionEntries[e];
    ASSERT_NE(rebuilt, nullptr) << "the census recorded the oxygen plant";
    EXPECT_EQ(rebuilt->state, PRODUCTION_RECORDED);
    const StructureTypeDef* def = structureDefForItemId(rebuilt->item);
    ASSERT_NE(def, nullptr);
    const int32_t centreX = rebuilt->x + def->footprint / 2, centreY = rebuilt->y + def->footprint / 2;

    // The view over the razed site, as the player would scroll to it once
    // its scouts had seen the ground there.
    uint8_t* fog = gMapGrid.fogOf(MISSION_PLAYER);
    ASSERT_NE(fog, nullptr);
    for (int32_t y = centreY - SEEN_REACH; y <= centreY + SEEN_REACH; ++y)
        for (int32_t x = centreX - SEEN_REACH; x <= centreX + SEEN_REACH; ++x)
            if (MapView::isOnMap(x, y) != 0) fog[MapView::tileToSlot(x, y)] = 0;
    gGameSession.fogChanged = 1;
    gMapView.centreOnTile(centreX, centreY);
    windowtest::runFrames(4);
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &ix, &iy)) << "the site is not in the view";
    const int half = def->footprint * 8;
    const Box site{ix - half, iy - half / 2, ix + half, iy + half / 2};
    ScreenShot razed;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &razed));
    const std::string razedShot = windowtest::keepShot(game_.screenFile(), "computer_player_razed");

    // The bar's fast speed runs the ticks.
    onMainBarButton(BAR_FAST_SPEED);
    const int32_t from = gGameMode.gameTick;
    const auto entries = [&] {
        std::string text;
        for (int32_t e = 0; e < settlement.productionEntryCount; ++e) {
            const ProductionEntry& p = settlement.productionEntries[e];
            text += " (item " + std::to_string(p.item) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                    ", state " + std::to_string(p.state) + ", countdown " + std::to_string(p.countdown) + ")";
        }
        return text;
    };
    const auto risen = [&] { return settlement.structureCount > countAtStart && liveStructuresOf(SETTLEMENT) > flagged; };
    windowtest::until([&] { return risen() || gGameMode.gameTick - from > MOST_TICKS; }, 240);
    ASSERT_EQ(gMissionManager.result, RESULT_RUNNING) << "the mission ended";
    ASSERT_TRUE(risen()) << "player 3 counts " << settlement.structureCount << " structures ("
                         << liveStructuresOf(SETTLEMENT) << " live) after " << gGameMode.gameTick - from
                         << " ticks; allowance " << settlement.rebuildAllowance << "; entries" << entries();
    EXPECT_LT(gGameMode.gameTick - from, MOST_TICKS);
    EXPECT_EQ(rebuilt->state, PRODUCTION_BUILT);
    const int32_t standing = gMapGrid.structureIndex[MapView::tileToSlot(rebuilt->x, rebuilt->y)];
    ASSERT_NE(standing, 0);
    EXPECT_EQ(gStructureManager.records[standing].owner, SETTLEMENT);

    // The new structure stands in the view, put back where it was.
    onMainBarButton(BAR_NORMAL_SPEED);
    gMapView.centreOnTile(centreX, centreY);
    windowtest::runFrames(4);
    int32_t nowX = 0, nowY = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &nowX, &nowY));
    ASSERT_EQ(nowX, ix) << "the view is not where it was";
    ASSERT_EQ(nowY, iy) << "the view is not where it was";
    ScreenShot shot;
    const bool shown = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
        return windowtest::changedShare(razed, s, site) > 0.15;
    });
    const std::string rebuiltShot = windowtest::keepShot(game_.screenFile(), "computer_player_rebuilt");
    EXPECT_TRUE(shown) << "changed " << windowtest::changedShare(razed, shot, site) << "; see " << razedShot << " and "
                       << rebuiltShot;
}

}  // namespace
