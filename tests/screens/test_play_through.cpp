// The kit's sample map played through the game screens with no window: the
// data kit on disk, the recording display, a fake clock and events posted
// as the window would send them. Each click goes through the frame loop,
// the layouts and the chore queue; every step checks the records once the
// chores' ticks have run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>
#include <string>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "session/game_session.h"
#include "gfx/anim_object.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/small_world.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "world/structure_grid_tables.h"
#include "content/cast_names.h"
#include "screens/bridge_screen.h"
#include "gfx/control_graphics.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"

namespace {

constexpr int32_t COLONIST = 1;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t CORRIDOR_LENGTH = 4;
constexpr int32_t BASE_X = 205;
constexpr int32_t BASE_Y = 240;
constexpr support::HeadlessSettings FRONT_END_SETTINGS{40, 10000, 1};
constexpr int32_t BRIDGE = 35;
// The part kind of the power station that stands on the bridge.
constexpr int32_t POWER_STATION_PART = 107;
constexpr int32_t ROSTER_FIRST_FROM_RIGHT = 40;
constexpr int32_t ROSTER_SPACING = 40;

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        folders.emplace();
        ASSERT_TRUE(support::startOnKitMap(game, *folders, "sample", FRONT_END_SETTINGS)) << "state " << gGameMode.state;
        gGameSession.players[1].credits = 1000000;
    }
    void TearDown() override {
        game.stop();
        folders.reset();
    }

    // Frames of the main loop: the posted events through the window
    // procedure first, as the loop takes them.
    void frames(int count) { game.frames(count); }
    // Runs frames until the game tick has passed `tick` (bounded).
    void framesUntilTick(int32_t tick) {
        for (int i = 0; i < 2000 && gGameMode.gameTick <= tick; ++i) frames(1);
        ASSERT_GT(gGameMode.gameTick, tick) << "the game tick does not move on";
    }
    static void post(platform::EventKind kind, int32_t x, int32_t y) { support::HeadlessGame::post(kind, x, y); }
    static bool screenPointOfTile(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
        return support::screenPointOfTile(x, y, sx, sy);
    }
    static bool pointInView(int32_t x, int32_t y, int32_t* sx, int32_t* sy) { return support::pointInView(x, y, sx, sy); }
    // A left click at a screen point: the pointer rests there a frame first
    // so that the view's pick is of that point.
    void clickAt(int32_t sx, int32_t sy) { game.click(sx, sy); }
    void clickTile(int32_t x, int32_t y) { ASSERT_TRUE(game.clickTile(x, y)) << x << ", " << y; }
    static bool freeSite(int32_t item, int32_t footprint, int32_t* x, int32_t* y) {
        return support::freeSite(item, footprint, x, y);
    }
    // A screen point where the view's pick takes a part of the structure
    // of the kind (a station standing on the bridge): points around its
    // tiles tried in turn, the parts standing above them.
    bool partPoint(int32_t structure, int32_t kind, int32_t* sx, int32_t* sy) {
        const StructureRecord& r = gStructureManager.records[structure];
        const StructureTypeDef* def = r.def() != nullptr ? r.def() : structureTypeDef(r.type());
        const int32_t footprint = def != nullptr ? def->footprint : 1;
        gMapView.centreOnTile(r.tileX + footprint / 2, r.tileY + footprint / 2);
        frames(1);
        for (int32_t k = 0; k < footprint * footprint; ++k) {
            int32_t tx = 0, ty = 0;
            if (!pointInView(r.tileX + k % footprint, r.tileY + k / footprint, &tx, &ty)) continue;
            for (int32_t dy = 0; dy >= -32; dy -= 8) {
                post(platform::EventKind::MouseMove, tx, ty + dy);
                frames(1);
                const AnimObject* part = gStructureManager.animObject(gMapView.pickedAnimObject);
                if (gMapView.clickStructure != structure || part == nullptr || part->kind != kind ||
                    part->owningStructure != structure)
                    continue;
                *sx = tx;
                *sy = ty + dy;
                return true;
            }
        }
        return false;
    }
    // A screen point where the view's pick takes the peep: points around
    // its tile tried in turn, the sprite standing above the tile.
    bool peepPoint(int32_t peep, int32_t* sx, int32_t* sy) {
        const PeepRecord* p = gPeepManager.peepInSlot(peep);
        int32_t tx = 0, ty = 0;
        if (p == nullptr || !screenPointOfTile(p->tileX, p->tileY, &tx, &ty)) return false;
        frames(1);
        if (!pointInView(p->tileX, p->tileY, &tx, &ty)) return false;
        for (int32_t dy = 0; dy >= -40; dy -= 4) {
            for (int32_t dx = -8; dx <= 8; dx += 4) {
                post(platform::EventKind::MouseMove, tx + dx, ty + dy);
                frames(1);
                if (gMapView.pickedPeep != peep) continue;
                *sx = tx + dx;
                *sy = ty + dy;
                return true;
            }
        }
        return false;
    }
    static int32_t structureOfTypeAt(int32_t type, int32_t x, int32_t y) {
        for (int32_t slot = 1; slot < static_cast<int32_t>(std::size(gStructureManager.records)); ++slot) {
            const StructureRecord& r = gStructureManager.records[slot];
            if (r.state == STRUCTURE_FREE || r.type() != type) continue;
            if (r.tileX == x && r.tileY == y) return slot;
        }
        return 0;
    }

    std::optional<support::GameFolders> folders;
    support::HeadlessGame game;
};

TEST_F(PlayThrough, ThePlayerBuildsOrdersDeletesAndMovesThroughTheScreens) {
    const std::vector<int32_t> base = datakit::placeSampleBase(1, BASE_X, BASE_Y);
    const int32_t bed = base[8];
    ASSERT_NE(bed, 0) << "the bed on the dome";

    // Build: the oxygen plant's item, then a click on a free site. The
    // click only issues the chore; the plant stands after its tick.
    const int32_t item = structureTypeToItemId(OXYGEN_PLANT);
    const StructureTypeDef* def = structureDefForItemId(item);
    ASSERT_NE(def, nullptr);
    int32_t siteX = 214, siteY = 250;
    ASSERT_TRUE(freeSite(item, def->footprint, &siteX, &siteY));
    startCommandMode(item);
    ASSERT_EQ(gInGameInterface.commandMode, item);
    clickTile(siteX + def->footprint / 2, siteY + def->footprint / 2);
    const int32_t issuedAt = gGameMode.gameTick;
    framesUntilTick(issuedAt + 12);
    const int32_t plant = structureOfTypeAt(OXYGEN_PLANT, siteX, siteY);
    ASSERT_NE(plant, 0) << "no oxygen plant at " << siteX << ", " << siteY;
    EXPECT_EQ(gStructureManager.records[plant].owner, 1);
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(siteX, siteY)], plant);

    // A right click leaves the build mode.
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(screenPointOfTile(siteX + 1, siteY + 1, &sx, &sy));
    post(platform::EventKind::RightDown, sx, sy);
    frames(1);
    post(platform::EventKind::RightUp, sx, sy);
    frames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    // Corridor: in mode 456 a drag from one end of a clear strip to the
    // other lays the line on the release, piece by piece at its tick.
    int32_t lineX = 0, lineY = 0;
    for (int32_t y = 226; y < 240 && lineX == 0; ++y) {
        for (int32_t x = 232; x < 244 && lineX == 0; ++x) {
            bool clear = true;
            for (int32_t k = 0; k <= CORRIDOR_LENGTH && clear; ++k) {
                gMapGrid.testStructurePlacement(1, x + k, y, structureTypeToItemId(CORRIDOR), 0, 1, 1,
                                                PLACEMENT_FOR_INTERFACE);
                clear = gMapGrid.placementBlocked == PLACEMENT_FREE;
            }
            if (clear) {
                lineX = x;
                lineY = y;
            }
        }
    }
    ASSERT_NE(lineX, 0) << "no clear strip for the corridor";
    startCommandMode(MODE_CORRIDOR);
    ASSERT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR);
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(screenPointOfTile(lineX + CORRIDOR_LENGTH / 2, lineY, &ax, &ay));
    frames(1);
    ASSERT_TRUE(screenPointOfTile(lineX + CORRIDOR_LENGTH / 2, lineY, &ax, &ay));
    ASSERT_TRUE(pointInView(lineX, lineY, &ax, &ay));
    ASSERT_TRUE(pointInView(lineX + CORRIDOR_LENGTH, lineY, &bx, &by));
    post(platform::EventKind::MouseMove, ax, ay);
    frames(2);
    post(platform::EventKind::LeftDown, ax, ay);
    frames(1);
    post(platform::EventKind::MouseMove, bx, by);
    frames(2);
    post(platform::EventKind::LeftUp, bx, by);
    frames(1);
    framesUntilTick(gGameMode.gameTick + 12);
    for (int32_t k = 0; k <= CORRIDOR_LENGTH; ++k) {
        const int32_t piece = gMapGrid.structureIndex[MapView::tileToSlot(lineX + k, lineY)];
        ASSERT_NE(piece, 0) << "no corridor at " << lineX + k << ", " << lineY;
        EXPECT_EQ(gStructureManager.records[piece].type(), CORRIDOR);
    }
    post(platform::EventKind::RightDown, bx, by);
    frames(1);
    post(platform::EventKind::RightUp, bx, by);
    frames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    // Order: a click on the colonist selects it and opens its panel, a
    // click on free ground walks it there.
    int32_t standX = 236, standY = 230;
    ASSERT_TRUE(freeSite(item, 1, &standX, &standY));
    const int32_t colonist = support::SmallWorld::placePeep(COLONIST, standX, standY);
    ASSERT_NE(colonist, 0);
    frames(1);
    clickTile(standX, standY);
    EXPECT_EQ(gPeepManager.selectedPeep, colonist);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    int32_t goalX = standX + 8, goalY = standY + 2;
    ASSERT_TRUE(freeSite(item, 1, &goalX, &goalY));
    const int32_t distanceBefore = std::abs(goalX - standX) + std::abs(goalY - standY);
    clickTile(goalX, goalY);
    framesUntilTick(gGameMode.gameTick + 60);
    const PeepRecord* walker = gPeepManager.peepInSlot(colonist);
    ASSERT_NE(walker, nullptr);
    const int32_t distanceAfter = std::abs(goalX - walker->tileX) + std::abs(goalY - walker->tileY);
    EXPECT_LT(distanceAfter, distanceBefore) << "the colonist stayed at " << walker->tileX << ", " << walker->tileY;

    // Delete: mode 39 and a click on the new plant demolishes it at its tick.
    gPeepManager.selectionPanelOpen = 0;
    gSideDialogWindow.shownId = -1;
    startCommandMode(MODE_DELETE);
    ASSERT_EQ(gInGameInterface.commandMode, MODE_DELETE);
    clickTile(siteX + 1, siteY + 1);
    framesUntilTick(gGameMode.gameTick + 12);
    EXPECT_NE(gMapGrid.structureIndex[MapView::tileToSlot(siteX, siteY)], plant)
        << "the demolished plant still stands on its site";
    EXPECT_TRUE(gStructureManager.records[plant].state == STRUCTURE_FREE ||
                gStructureManager.records[plant].type() != OXYGEN_PLANT ||
                gStructureManager.records[plant].tileX != siteX)
        << "the plant's record outlived its demolition";
    post(platform::EventKind::RightDown, sx, sy);
    frames(1);
    post(platform::EventKind::RightUp, sx, sy);
    frames(1);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);

    // Move: the bed grabbed, dragged across the dome's floor with the
    // button held and dropped; it stands on the new tile after the tick.
    const StructureRecord& bedRecord = gStructureManager.records[bed];
    const int32_t bedX = bedRecord.tileX, bedY = bedRecord.tileY;
    // The farthest tile of the dome's floor the bed fits on.
    int32_t toX = bedX, toY = bedY;
    for (int32_t y = bedY - 6; y <= bedY + 6; ++y) {
        for (int32_t x = bedX - 6; x <= bedX + 6; ++x) {
            if (std::abs(x - bedX) + std::abs(y - bedY) <= std::abs(toX - bedX) + std::abs(toY - bedY)) continue;
            if (gMapGrid.fitsAtTile(bed, x, y) == 0) continue;
            toX = x;
            toY = y;
        }
    }
    ASSERT_TRUE(toX != bedX || toY != bedY) << "the bed fits nowhere else on the dome";
    grabStructureForMove(bed);
    ASSERT_TRUE(screenPointOfTile(toX, toY, &sx, &sy));
    frames(1);
    ASSERT_TRUE(screenPointOfTile(toX, toY, &sx, &sy));
    post(platform::EventKind::LeftDown, sx, sy);
    frames(1);
    post(platform::EventKind::MouseMove, sx, sy);
    frames(3);
    EXPECT_EQ(gInGameInterface.grabState, 0) << "the bed does not fit where it is dragged";
    const int32_t dropX = gInGameInterface.grabTargetX, dropY = gInGameInterface.grabTargetY;
    ASSERT_TRUE(dropX != bedX || dropY != bedY) << "the drag did not reach another tile";
    post(platform::EventKind::LeftUp, sx, sy);
    frames(1);
    EXPECT_EQ(bedRecord.tileX, bedX) << "nothing moves before the tick";
    framesUntilTick(gGameMode.gameTick + 12);
    EXPECT_EQ(bedRecord.tileX, dropX);
    EXPECT_EQ(bedRecord.tileY, dropY);
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(dropX, dropY)], bed);
}

// The place in the roster strip of a colonist of the local player: the
// counted entries from the right; -1 when it is not there.
int32_t rosterPlace(int32_t peepSlot) {
    const PlayerRecord& player = gGameSession.players[1];
    int32_t place = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* p = gPeepManager.peepInSlot(player.roster[i]);
        if (player.roster[i] == 0 || p == nullptr || p->serial != player.rosterSerials[i] || p->dead != 0) continue;
        if (p->castId() < 1 || p->castId() > 20) continue;
        if (player.roster[i] == peepSlot) return place;
        ++place;
    }
    return -1;
}

TEST_F(PlayThrough, ThePointerScrollsAtTheEdgeAndTheRosterAndTheBridgeAnswerClicks) {
    // Edge scroll: the pointer moved onto the right edge scrolls the view
    // right while it stays there, and not once it leaves.
    gMapView.centreOnTile(250, 250);
    frames(2);
    const int32_t startX = gMapView.scrollX, startY = gMapView.scrollY;
    post(platform::EventKind::MouseMove, gDisplay.modeWidth - 1, gDisplay.modeHeight / 2);
    frames(8);
    EXPECT_GT(gMapView.scrollX, startX) << "the pointer at the right edge does not scroll the view";
    EXPECT_EQ(gMapView.scrollY, startY) << "the right edge scrolls only across";
    post(platform::EventKind::MouseMove, gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    frames(2);
    const int32_t stoppedX = gMapView.scrollX;
    frames(4);
    EXPECT_EQ(gMapView.scrollX, stoppedX) << "the view goes on scrolling with the pointer away from the edge";

    // Roster: with one colonist picked, a click on another's icon picks
    // that one and opens its panel; a second click on the same icon, its
    // panel open, brings the view over it.
    int32_t ax = 236, ay = 230;
    const int32_t oneTile = structureTypeToItemId(OXYGEN_PLANT);
    ASSERT_TRUE(freeSite(oneTile, 1, &ax, &ay));
    // Colonists of two named cast members, as a mission's events name them.
    const int32_t firstKind = gPeepManager.registerColonistName(castName(3));
    const int32_t secondKind = gPeepManager.registerColonistName(castName(5));
    ASSERT_NE(firstKind, 0);
    ASSERT_NE(secondKind, 0);
    const int32_t first = support::SmallWorld::placePeep(firstKind, ax, ay);
    int32_t bx = ax + 10, by = ay + 6;
    ASSERT_TRUE(freeSite(oneTile, 1, &bx, &by));
    const int32_t second = support::SmallWorld::placePeep(secondKind, bx, by);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // They join the roster as arriving colonists do.
    gGameSession.addToRoster(1, first);
    gGameSession.addToRoster(1, second);
    ASSERT_EQ(gPeepManager.peepInSlot(second)->castId(), 5);
    frames(1);
    clickTile(ax, ay);
    ASSERT_EQ(gPeepManager.selectedPeep, first);
    const int32_t place = rosterPlace(second);
    ASSERT_GE(place, 0) << "the second colonist is not in the roster";
    const int32_t iconX = gDisplay.modeWidth - ROSTER_FIRST_FROM_RIGHT - place * ROSTER_SPACING;
    const int32_t iconY = gDisplay.modeHeight - ROSTER_FIRST_FROM_RIGHT;
    gMapView.centreOnTile(ax, ay);
    frames(1);
    clickAt(iconX + 5, iconY + 5);
    EXPECT_EQ(gPeepManager.selectedPeep, second) << "the roster click picked no one";
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    EXPECT_NE(gPeepManager.selectionPanelOpen, 0);
    const PeepRecord* secondPeep = gPeepManager.peepInSlot(second);
    ASSERT_NE(secondPeep, nullptr);
    clickAt(iconX + 5, iconY + 5);
    const int32_t viewX = gMapView.scrollX, viewY = gMapView.scrollY;
    gMapView.centreOnTile(secondPeep->tileX, secondPeep->tileY);
    EXPECT_EQ(gMapView.scrollX, viewX) << "the second click did not bring the view over the colonist";
    EXPECT_EQ(gMapView.scrollY, viewY);
    EXPECT_EQ(gPeepManager.selectedPeep, second);

    // Bridge: with no one picked, a click on the power station standing
    // on the bridge opens the structure's job dialog for that work; the
    // bridge's own screen, 403 as the main bar opens it, closes on a right
    // click anywhere.
    gPeepManager.selectionPanelOpen = 0;
    gSideDialogWindow.open(-1);
    const int32_t bridgeItem = structureTypeToItemId(BRIDGE);
    const StructureTypeDef* bridgeDef = structureDefForItemId(bridgeItem);
    ASSERT_NE(bridgeDef, nullptr);
    int32_t siteX = 262, siteY = 232;
    ASSERT_TRUE(freeSite(bridgeItem, bridgeDef->footprint, &siteX, &siteY));
    const int32_t bridge = gMapGrid.buildStructure(1, siteX, siteY, bridgeItem, bridgeDef->footprint, 0, -1);
    ASSERT_NE(bridge, 0);
    frames(1);
    int32_t wx = 0, wy = 0;
    // The bridge's own tiles pick the bridge too: the point must be the
    // power station's.
    ASSERT_TRUE(partPoint(bridge, POWER_STATION_PART, &wx, &wy)) << "no point of the power station takes a click";
    clickAt(wx, wy);
    EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_STRUCTURE_JOB);
    EXPECT_EQ(gInterfaceClicks.structureDialog.structure, bridge);
    gMainDialogWindow.open(-1);
    openBridgeScreen(BRIDGE_PAGE_COLONISTS, 1);
    frames(1);
    ASSERT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
    post(platform::EventKind::RightDown, gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    frames(1);
    post(platform::EventKind::RightUp, gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    frames(2);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "a right click leaves the bridge's screen open";
}

}  // namespace

namespace {

// The bridge played through the frame loop: its page buttons, the wage
// spinner and a purchase, each seen in the records after the chore's tick,
// and a colonist tile that hands the colonist to its panel.
constexpr int32_t IMPORT_BAY = 100;
constexpr int32_t WAREHOUSE = 11;

TEST_F(PlayThrough, TheBridgesPagesWageAndTradeAnswerClicks) {
    PlayerRecord& p = gGameSession.players[1];
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t c = support::SmallWorld::placePeep(COLONIST, BASE_X + 2 * i, BASE_Y + 30);
        ASSERT_NE(c, 0);
        gGameSession.addToRoster(1, c);
    }
    openBridgeScreen(BRIDGE_PAGE_COLONISTS, 1);
    frames(2);
    ASSERT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
    EXPECT_EQ(gBridgeScreen.page, BRIDGE_PAGE_COLONISTS);
    const int32_t ox = gMainDialogWindow.shown.x;
    const int32_t oy = gMainDialogWindow.shown.y;
    auto click = [&](int32_t x, int32_t y) { clickAt(ox + x, oy + y); };

    click(419 + 50, 404 + 30);
    EXPECT_EQ(gBridgeScreen.page, BRIDGE_PAGE_FINANCES);
    const int32_t wage = p.wageRate;
    click(385 + 18, 335 + 9);
    EXPECT_EQ(gBridgeScreen.wageSetting, wage + 1);
    framesUntilTick(gGameMode.gameTick + 2);
    EXPECT_EQ(p.wageRate, wage + 1) << "the wage chore ran";

    click(540 + 50, 404 + 30);
    ASSERT_EQ(gBridgeScreen.page, BRIDGE_PAGE_TRADE);
    SessionTail& t = gGameSession.tail;
    t.tradeListCount = 1;
    t.tradeList[0][0] = 4;
    t.tradeList[0][1] = 0;
    click(290 + 95 + 45, 83 + 45);  // the metal tile
    ASSERT_EQ(gBridgeScreen.trade.kind, 4);
    EXPECT_EQ(gBridgeScreen.trade.canBuy, 1);
    // The goods come in through an import bay of the player's and go into
    // a warehouse.
    if (gStructureManager.findFirstOfType(1, IMPORT_BAY) == 0) {
        ASSERT_NE(support::SmallWorld::create(IMPORT_BAY, 1, 262, 232), 0);
    }
    if (gStructureManager.findFirstOfType(1, WAREHOUSE) == 0) {
        ASSERT_NE(support::SmallWorld::create(WAREHOUSE, 1, 262, 250), 0);
    }
    const int32_t credits = p.credits;
    const int32_t stock = gStructureManager.countWarehouseStock(1, 4);
    click(460 + 40, 357 + 13);
    framesUntilTick(gGameMode.gameTick + 2);
    EXPECT_LT(p.credits, credits) << "one load paid for";
    EXPECT_GT(gStructureManager.countWarehouseStock(1, 4), stock) << "and delivered through the import bay";

    click(297 + 50, 404 + 30);
    ASSERT_EQ(gBridgeScreen.page, BRIDGE_PAGE_COLONISTS);
    ASSERT_GT(gBridgeScreen.colonistCount, 0);
    click(289 + 37, 53 + 60);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(gPeepManager.selectedPeep, gBridgeScreen.colonists[0]);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
}

bool barButtonPoint(int32_t id, int32_t* sx, int32_t* sy) { return support::mainBarButtonPoint(id, sx, sy); }

TEST_F(PlayThrough, TheMainBarsButtonsAnswerClicks) {
    auto clickBar = [&](int32_t id) {
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(barButtonPoint(id, &sx, &sy)) << id;
        clickAt(sx, sy);
    };
    // A build category opens its menu; the pointer over the first entry
    // shows its name and price, a click on it starts its mode.
    clickBar(1);
    ASSERT_TRUE(gMainDialogWindow.shownId == BUILD_MENU_SMALL || gMainDialogWindow.shownId == BUILD_MENU_MEDIUM ||
                gMainDialogWindow.shownId == BUILD_MENU_LARGE)
        << gMainDialogWindow.shownId;
    ASSERT_GT(gBuildMenu.count, 0);
    const DialogDef& menu = gMainDialogWindow.shown;
    const int32_t entryX = menu.x + 14 + 49, entryY = menu.y + 60 + 48;
    post(platform::EventKind::MouseMove, entryX, entryY);
    frames(2);
    const int32_t firstKey = BUILD_MENU_ROWS[gBuildMenu.rows[0]].key;
    clickAt(entryX, entryY);
    ASSERT_GT(firstKey, 0);
    EXPECT_EQ(gInGameInterface.commandMode, structureDefForItemId(firstKey) != nullptr ? firstKey : 0);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    clickBar(BAR_DELETE);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_DELETE);
    gInGameInterface.commandMode = 0;

    // Pause holds the tick; fast runs it faster for the same time; normal again.
    clickBar(BAR_PAUSE);
    EXPECT_EQ(gGameMode.paused, 1);
    const int32_t held = gGameMode.gameTick;
    frames(20);
    EXPECT_EQ(gGameMode.gameTick, held);
    clickBar(BAR_NORMAL_SPEED);
    int32_t before = gGameMode.gameTick;
    frames(25);
    const int32_t normal = gGameMode.gameTick - before;
    clickBar(BAR_FAST_SPEED);
    before = gGameMode.gameTick;
    frames(25);
    const int32_t fast = gGameMode.gameTick - before;
    EXPECT_GT(normal, 0);
    EXPECT_GT(fast, 4 * normal);
    clickBar(BAR_NORMAL_SPEED);
    EXPECT_EQ(gGameMode.gameSpeedFactor, 1);

    // The bridge opens. Its screen covers the whole image, bar and all, so
    // the bar's second press is the handler's (the unit tests have it);
    // here a right press closes it. The clock opens 541.
    clickBar(BAR_BRIDGE);
    EXPECT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
    post(platform::EventKind::RightDown, 400, 300);
    frames(1);
    post(platform::EventKind::RightUp, 400, 300);
    frames(2);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    clickBar(BAR_CLOCK);
    EXPECT_EQ(gMainDialogWindow.shownId, OBJECTIVES_DIALOG);
    clickBar(BAR_CLOCK);
    // The menu button opens the game menu.
    clickBar(BAR_MENU);
    EXPECT_EQ(gMenuHistory.openMenuId, 5);
}

}  // namespace
