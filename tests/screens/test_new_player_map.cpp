// What a new player meets on the map of the kit's sample campaign,
// "maps\demo.map", played headless through the game screens' handlers:
// a colonist picked with a click on it and sent with a click to a
// structure walks there and the structure works; the selection stays on
// it all the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/main_bar.h"
#include "screens/interface_clicks.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/map_picks.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t CODE_CONSOLE = 155;
constexpr int32_t SOLAR_PLANT = 6;
// The bridge's power station: its job and the training it asks.
constexpr int32_t JOB_POWER_STATION = 18;
constexpr int32_t POWER_STATION_TRAINING = 152;
constexpr int32_t ACTIVITY_TO_POWER_STATION = 275;
constexpr int32_t ACTIVITY_AT_POWER_STATION = 276;
constexpr int32_t MISSILE_SILO = 87;
constexpr int32_t BRIDGE = 35;
// Fogged ground south of player 1's base, and a sight stamp of a craft.
constexpr int32_t SITE_X = 250, SITE_Y = 240;
constexpr int32_t CRAFT_SIGHT_STAMP = 4;
// The main bar's build category that holds the oxygen plant.
constexpr int32_t OXYGEN_CATEGORY = 1;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t ACTIVITY_TO_CONSOLE = 400;
constexpr int32_t ACTIVITY_AT_CONSOLE = 401;
constexpr int32_t GAME = 14;
constexpr int ENOUGH_FRAMES = 3000;
constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;

int32_t firstColonist() {
    const PlayerRecord& p = gGameSession.players[PLAYER];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* peep = gPeepManager.peepInSlot(p.roster[i]);
        if (p.roster[i] != 0 && peep != nullptr && peep->serial == p.rosterSerials[i] && peep->dead == 0 &&
            peep->isColonist())
            return p.roster[i];
    }
    return 0;
}

class NewPlayerMap : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.emplace();
        ASSERT_TRUE(support::startOnKitMap(game_, *folders_, "demo")) << "state " << gGameMode.state;
    }
    void TearDown() override {
        game_.stop();
        folders_.reset();
    }

    void frames(int n) { game_.frames(n); }
    bool ticksPass(int32_t ticks) {
        const int32_t until = gGameMode.gameTick + ticks;
        return game_.framesUntil([until] { return gGameMode.gameTick >= until; }, ENOUGH_FRAMES);
    }
    bool structurePoint(int32_t structure, int32_t* sx, int32_t* sy) {
        return support::structurePoint(game_, structure, sx, sy);
    }
    bool peepPoint(int32_t peep, int32_t* sx, int32_t* sy) { return support::peepPoint(game_, peep, sx, sy); }
    // The colonist picked with a click on it, its panel open.
    void pick(int32_t colonist) {
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(peepPoint(colonist, &sx, &sy)) << "no point of the colonist takes a click";
        game_.click(sx, sy);
        ASSERT_EQ(gPeepManager.selectedPeep, colonist);
        ASSERT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
        ASSERT_NE(gPeepManager.selectionPanelOpen, 0);
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
};

// The code console is used, not worked: it has no work position of the
// worked types, and the click once answered "not working" and sent no one.
TEST_F(NewPlayerMap, APickedColonistClickedOntoTheCodeConsoleWalksThereAndCracksIt) {
    const int32_t console = support::firstStructureOfType(PLAYER, CODE_CONSOLE);
    ASSERT_NE(console, 0);
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0);
    pick(colonist);
    if (HasFatalFailure()) return;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(structurePoint(console, &sx, &sy)) << "no point of the console takes a click";
    const PeepRecord& p = *gPeepManager.peepInSlot(colonist);
    const StructureRecord& c = gStructureManager.records[console];
    const auto distance = [&] { return std::abs(p.tileX - (c.tileX + 3)) + std::abs(p.tileY - (c.tileY + 3)); };
    const int32_t before = distance();
    game_.click(sx, sy);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the click opened a dialog instead of sending the colonist";

    // It may finish what it was doing first (the walk onto the new bridge
    // every arrival makes).
    ASSERT_TRUE(game_.framesUntil([&] { return p.activity == ACTIVITY_TO_CONSOLE; }, 400))
        << "the colonist is not on its way to the console, in activity " << p.activity;
    ASSERT_TRUE(ticksPass(50));
    EXPECT_EQ(p.activity, ACTIVITY_TO_CONSOLE) << "the colonist is not on its way to the console";
    EXPECT_LT(distance(), before);
    ASSERT_TRUE(game_.framesUntil([&] { return p.activity == ACTIVITY_AT_CONSOLE || p.dead != 0; }, ENOUGH_FRAMES))
        << "the colonist stopped at " << p.tileX << ", " << p.tileY << " in activity " << p.activity;
    ASSERT_TRUE(game_.framesUntil([&] { return c.decodeProgress > 0; }, 200)) << "the console reveals nothing";
    // The pick stayed on the colonist, its panel open.
    EXPECT_EQ(gPeepManager.selectedPeep, colonist);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
}

// The first mission's way to work: player 1's power plant runs, so a
// colonist trained for the bridge's power station, picked and then sent
// with a click on the plant, walks onto the bridge (its first walk in, as
// every arrival makes, comes first) and works the station. The station
// refills the power reserve while it is worked.
TEST_F(NewPlayerMap, APickedColonistClickedOntoThePowerPlantWalksInAndWorksThePowerStation) {
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, ENOUGH_FRAMES))
        << "the bridge site never turned into a bridge";
    const int32_t plant = support::firstStructureOfType(PLAYER, SOLAR_PLANT);
    ASSERT_NE(plant, 0) << "player 1 has no power plant";
    const int32_t bridgeSlot = support::firstStructureOfType(PLAYER, BRIDGE);
    const StructureRecord& bridge = gStructureManager.records[bridgeSlot];
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0);
    const PeepRecord& p = *gPeepManager.peepInSlot(colonist);
    ASSERT_GT(p.getTrainingLevel(POWER_STATION_TRAINING), 0) << "the crew's first colonist is trained for it";
    pick(colonist);
    if (HasFatalFailure()) return;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(structurePoint(plant, &sx, &sy)) << "no point of the plant takes a click";
    game_.click(sx, sy);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the click opened a dialog instead of sending the colonist";
    ASSERT_TRUE(game_.framesUntil([&] { return p.jobStack[0] == JOB_POWER_STATION; }, 50))
        << "the click gave no job at the power station";
    EXPECT_EQ(p.jobStructures[0], bridgeSlot);

    ASSERT_TRUE(game_.framesUntil([&] { return p.activity == ACTIVITY_TO_POWER_STATION || p.dead != 0; },
                                  ENOUGH_FRAMES))
        << "the colonist never set off for the station, at " << p.tileX << ", " << p.tileY << " in activity "
        << p.activity;
    ASSERT_TRUE(game_.framesUntil([&] { return p.activity == ACTIVITY_AT_POWER_STATION || p.dead != 0; },
                                  ENOUGH_FRAMES))
        << "the colonist stopped at " << p.tileX << ", " << p.tileY << " in activity " << p.activity;
    EXPECT_EQ(gMapGrid.structureIndex[p.cell], bridgeSlot) << "it works on the bridge's floor";
    EXPECT_EQ(bridge.workerIndex, colonist) << "the station's worker";
    EXPECT_EQ(bridge.workerSerial, p.serial);
    const PlayerRecord& owner = gGameSession.players[PLAYER];
    const int32_t reserve = owner.powerReserve;
    ASSERT_TRUE(game_.framesUntil([&] { return owner.powerReserve > reserve; }, 200)) << "the reserve never rises";
    EXPECT_EQ(owner.powerStationManned, 1);
    EXPECT_EQ(gPeepManager.selectedPeep, colonist);
}

// The bridge's floor is reached from outside through the airlock by its
// side: a colonist sent to the power station's stand tile inside the
// bridge walks there.
TEST_F(NewPlayerMap, AColonistSentIntoTheBridgeWalksInThroughItsAirlock) {
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, ENOUGH_FRAMES))
        << "the bridge site never turned into a bridge";
    const StructureRecord& bridge = gStructureManager.records[support::firstStructureOfType(PLAYER, BRIDGE)];
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0);
    const PeepRecord& p = *gPeepManager.peepInSlot(colonist);
    const int32_t x = bridge.tileX + 4, y = bridge.tileY + 4;
    // The zones take in the bridge the site became as it stands: a colonist
    // sent in at once finds its way.
    ASSERT_NE(gMapGrid.zoneMap[MapView::tileToSlot(x, y)], 0) << "the new bridge's floor has no zone yet";
    EXPECT_NE(gPathFinder.zonesLinked(gMapGrid.zoneMap[p.cell], gMapGrid.zoneMap[MapView::tileToSlot(x, y)]), 0);
    // The walk order a click on open ground gives.
    constexpr uint32_t ORDER_WALK = 48;
    uint32_t* args = gMultiplayerManager.choreArgs;
    std::fill(args, args + 6, 0u);
    args[0] = ORDER_WALK;
    args[1] = static_cast<uint32_t>(x);
    args[2] = static_cast<uint32_t>(y);
    args[3] = static_cast<uint32_t>(colonist);
    args[5] = p.serial;
    gMultiplayerManager.issueChore(CHORE_ORDER_PEEP);
    // It stops on the free tile by the spot: the station's seat stands on it.
    const auto there = [&] { return std::abs(p.tileX - x) <= 1 && std::abs(p.tileY - y) <= 1; };
    ASSERT_TRUE(game_.framesUntil([&] { return there() || p.dead != 0; }, ENOUGH_FRAMES))
        << "the colonist stopped at " << p.tileX << ", " << p.tileY << " in activity " << p.activity;
    EXPECT_EQ(gMapGrid.structureIndex[p.cell], bridge.slot);
}

// The spots the bridge's crew stand on lie on its floor and are reached
// from the ground outside through the airlock: the power station (275),
// the air station (280), the medical station (285) and the pay point (325).
TEST_F(NewPlayerMap, EveryStandSpotOfTheBridgeIsReachedFromOutside) {
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, ENOUGH_FRAMES));
    const int32_t bridgeSlot = support::firstStructureOfType(PLAYER, BRIDGE);
    const StructureRecord& bridge = gStructureManager.records[bridgeSlot];
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0);
    const PeepRecord& p = *gPeepManager.peepInSlot(colonist);
    ASSERT_NE(gMapGrid.structureIndex[p.cell], bridgeSlot) << "the colonist should start outside";
    struct Spot {
        int32_t activity, dx, dy;
    };
    for (const Spot& s : {Spot{275, 4, 4}, Spot{280, 9, 4}, Spot{285, 4, 9}, Spot{325, 11, 10}}) {
        SCOPED_TRACE(s.activity);
        const int32_t x = bridge.tileX + s.dx, y = bridge.tileY + s.dy;
        const int32_t spot = MapView::tileToSlot(x, y);
        EXPECT_EQ(gMapGrid.structureIndex[spot], bridgeSlot);
        EXPECT_NE(gMapGrid.tileFlags[spot] & TILE_STRUCTURE_FLOOR, 0u) << "not on the bridge's floor";
        EXPECT_NE(gPathFinder.zonesLinked(gMapGrid.zoneMap[p.cell], gMapGrid.zoneMap[spot]), 0);
        uint8_t buffer[PATH_BUFFER_BYTES] = {};
        gPathFinder.setPathBuffer(buffer);
        gPathFinder.startX = p.tileX;
        gPathFinder.startY = p.tileY;
        gPathFinder.goalX = x;
        gPathFinder.goalY = y;
        EXPECT_GT(gPathFinder.findPath(PLAYER), 0) << "no way from " << p.tileX << ", " << p.tileY;
    }
}

// Each console of the bridge takes a picked colonist trained for it to its
// own station: the power console (part 9), the air console (part 10) and
// the medical console (part 11). All three once sent it to the power
// station.
struct BridgeConsole {
    const char* name;
    int32_t part, job, training;
};

void PrintTo(const BridgeConsole& c, std::ostream* os) { *os << c.name; }

class NewPlayerBridgeConsole : public NewPlayerMap, public ::testing::WithParamInterface<BridgeConsole> {};

TEST_P(NewPlayerBridgeConsole, APickedTrainedColonistClickedOntoTheConsoleGetsItsStation) {
    const BridgeConsole& console = GetParam();
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, ENOUGH_FRAMES))
        << "the bridge site never turned into a bridge";
    const int32_t bridgeSlot = support::firstStructureOfType(PLAYER, BRIDGE);
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0);
    PeepRecord& p = *gPeepManager.peepInSlot(colonist);
    // The crew choice's training, as a player who chose a crew trained for
    // the station has it.
    constexpr int32_t FIRST_TRAINING = 138;
    if (p.getTrainingLevel(console.training) == 0) p.training[console.training - FIRST_TRAINING] = 1;
    ASSERT_GT(p.getTrainingLevel(console.training), 0);
    pick(colonist);
    if (HasFatalFailure()) return;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(support::structurePartPoint(game_, bridgeSlot, console.part, &sx, &sy))
        << "no point of the console takes a click";
    game_.click(sx, sy);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the click opened a dialog instead of sending the colonist";
    ASSERT_TRUE(game_.framesUntil([&] { return p.jobStack[0] != 0; }, 50)) << "the click gave no job";
    EXPECT_EQ(p.jobStack[0], console.job);
    EXPECT_EQ(p.jobStructures[0], bridgeSlot);
}

INSTANTIATE_TEST_SUITE_P(Stations, NewPlayerBridgeConsole,
                         ::testing::Values(BridgeConsole{"Power", 9, 18, 152}, BridgeConsole{"Air", 10, 19, 153},
                                           BridgeConsole{"Medical", 11, 20, 154}),
                         [](const ::testing::TestParamInfo<BridgeConsole>& info) { return info.param.name; });

// The delete mode from the main bar's button: a click on the silo pulls it
// down at the chore's tick and refunds it; the bridge and the code console
// may not be pulled down, and the pointer says so.
TEST_F(NewPlayerMap, TheDeleteButtonPullsDownTheSiloButNotTheBridge) {
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, 200));
    int32_t bx = 0, by = 0;
    ASSERT_TRUE(support::mainBarButtonPoint(BAR_DELETE, &bx, &by));
    game_.click(bx, by);
    ASSERT_EQ(gInGameInterface.commandMode, MODE_DELETE);

    struct Case {
        int32_t type;
        bool pulledDown;
    };
    for (const Case& c : {Case{BRIDGE, false}, Case{CODE_CONSOLE, false}, Case{MISSILE_SILO, true}}) {
        SCOPED_TRACE(c.type);
        const int32_t slot = support::firstStructureOfType(PLAYER, c.type);
        ASSERT_NE(slot, 0);
        const StructureRecord& r = gStructureManager.records[slot];
        const uint32_t serial = r.serial;
        const int32_t footprint = r.def()->footprint;
        const int32_t credits = gGameSession.players[PLAYER].credits;
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(support::screenPointOfTile(r.tileX + footprint / 2, r.tileY + footprint / 2, &sx, &sy));
        frames(1);
        ASSERT_TRUE(support::screenPointOfTile(r.tileX + footprint / 2, r.tileY + footprint / 2, &sx, &sy));
        support::HeadlessGame::post(platform::EventKind::MouseMove, sx, sy);
        frames(2);
        support::HeadlessGame::post(platform::EventKind::LeftDown, sx, sy);
        frames(1);
        EXPECT_EQ(gInGameInterface.deleteRefused != 0, !c.pulledDown) << "the pointer's refusal";
        support::HeadlessGame::post(platform::EventKind::LeftUp, sx, sy);
        frames(1);
        ASSERT_TRUE(ticksPass(12));
        const bool standing = r.state != STRUCTURE_FREE && r.serial == serial && r.type() == c.type;
        EXPECT_EQ(standing, !c.pulledDown);
        if (c.pulledDown) {
            EXPECT_GT(gGameSession.players[PLAYER].credits, credits) << "no refund";
        }
        EXPECT_EQ(gInGameInterface.commandMode, MODE_DELETE) << "the mode lasts for the next structure";
    }
}

// The kit campaign's first mission entered as a new player enters it: the
// main screen's play button, the campaign, the briefing's start.
class NewPlayerMission : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        testing::internal::CaptureStderr();
        game_.start(folders_->data().path(), folders_->user().path(), CommandLine{});
        game_.frames(1);
        support::intoTheFirstMission(game_);
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        game_.stop();
        folders_.reset();
    }
    void clickArea(int32_t x, int32_t y) {
        game_.clickArea(x, y, 1);
        game_.frames(1);
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
};

// The start fogs the map and each structure sees only its own ground; a
// site must hold some seen ground, so a plant on the fog is refused. The
// craft reveal the ground they fly over: once it is seen, two plants from
// the build menu stand one after the other. No rule waits for a craft
// there: only the shuttle pad and the tourist port wait for their own
// craft before a second one is placed.
TEST_F(NewPlayerMission, APlantOnTheFogIsRefusedAndTwoOnSeenGroundStandOneAfterTheOther) {
    ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, 200));
    gGameSession.players[PLAYER].credits = 100000;
    const int32_t item = structureTypeToItemId(OXYGEN_PLANT);
    const StructureTypeDef* def = structureDefForItemId(item);
    ASSERT_NE(def, nullptr);
    int32_t bx = 0, by = 0;
    ASSERT_TRUE(support::mainBarButtonPoint(OXYGEN_CATEGORY, &bx, &by));
    game_.click(bx, by);
    int32_t entry = -1;
    for (int32_t k = 0; k < gBuildMenu.count; ++k)
        if (BUILD_MENU_ROWS[gBuildMenu.rows[k]].type == OXYGEN_PLANT) entry = k;
    ASSERT_GE(entry, 0) << "no oxygen plant in the menu " << gMainDialogWindow.shownId;
    const DialogDef& menu = gMainDialogWindow.shown;
    game_.click(menu.x + 14 + 91 * (entry % 5) + 49, menu.y + 60 + 91 * (entry / 5) + 48);
    ASSERT_EQ(gInGameInterface.commandMode, item);

    const auto placeAt = [&](int32_t x, int32_t y) {
        int32_t sx = 0, sy = 0;
        EXPECT_TRUE(support::screenPointOfTile(x + def->footprint / 2, y + def->footprint / 2, &sx, &sy));
        game_.frames(1);
        EXPECT_TRUE(support::screenPointOfTile(x + def->footprint / 2, y + def->footprint / 2, &sx, &sy));
        game_.click(sx, sy);
        const int32_t issued = gGameMode.gameTick;
        EXPECT_TRUE(game_.framesUntil([issued] { return gGameMode.gameTick > issued + 12; }, ENOUGH_FRAMES));
    };
    int32_t x = SITE_X, y = SITE_Y;
    gMapGrid.testStructurePlacement(PLAYER, x, y, item, 0, def->footprint, 1, PLACEMENT_FOR_INTERFACE);
    EXPECT_NE(gMapGrid.placementBlocked, PLACEMENT_FREE) << "a site on the fog is offered";
    placeAt(x, y);
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 0);

    // A craft's sight over the site, as a flight lays it.
    gPathFinder.applySightStamp(x + def->footprint, y, CRAFT_SIGHT_STAMP, PLAYER);
    for (int built = 1; built <= 2; ++built) {
        SCOPED_TRACE(built);
        ASSERT_TRUE(support::freeSite(item, def->footprint, &x, &y));
        placeAt(x, y);
        EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), built) << "the plant at " << x << ", " << y;
        EXPECT_EQ(gInGameInterface.commandMode, item) << "placing goes on until a right click";
        x += def->footprint;
    }
}

}  // namespace
