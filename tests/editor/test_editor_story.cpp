// The editors' whole story, headless on the data kit at 800 x 600 through
// the screens' own controls: "--editor" makes a new map with the brushes,
// a structure from the build menu and a landing beacon, and saves it under
// a name; "--map NAME" plays it with the structures standing. Then
// "--campaign-editor trial" makes a mission on that map whose one timed
// event gives credits, saves the campaign, and a fresh game of the campaign
// books the credits at the event's hour and not before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "editor/campaign_editor.h"
#include "editor/map_editor.h"
#include "editor/mission_editor.h"
#include "editor/scenario_editor.h"
#include "net/multiplayer_manager.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/headless_game.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/popup_menus.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace {

// Reads of the clock do not move it: the double click's two clicks stay
// the frames' 200 ms apart.
constexpr support::HeadlessSettings SETTINGS{40, 10000, 0};
// Points left of it are the tool panel's, not the map's.
constexpr int32_t TOOL_PANEL_RIGHT = 204;
constexpr const char* MAP_NAME = "story";
// Tool-menu rows and the sub-menus' values.
constexpr int32_t TOOL_BRUSH = 1;
constexpr int32_t TOOL_TERRAIN = 3;
constexpr int32_t TOOL_STRUCTURES = 6;
constexpr int32_t TOOL_BUILD = 8;
constexpr int32_t TOOL_FINISH = 12;
constexpr int32_t BRUSH_7 = 10006;
constexpr int32_t FIELD_A = 17;
constexpr int32_t LANDING_BEACON = 437;
constexpr int32_t GIFT = 5000;

class EditorStory : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        folders.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders->data().path()));
    }
    void TearDown() override {
        game.stop();
        folders.reset();
    }
    // The program's start-up as the command line gives it, in a game of
    // its own: nothing of an earlier start stays but the files.
    void start(const CommandLine& line) {
        game.stop();
        testing::internal::CaptureStderr();
        game.start(folders->data().path(), folders->user().path(), line, SETTINGS);
        bool started = true;
        if (!line.mapName.empty()) started = startMapFromCommandLine(line.mapName);
        if (line.editor) startEditorFromCommandLine();
        if (!line.campaignName.empty()) started = startCampaignEditor(line.campaignName.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << said;
        frames(3);
    }
    void frames(int count) { game.frames(count); }
    static void post(platform::EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0, uint8_t c = 0) {
        support::HeadlessGame::post(kind, x, y, key, c);
    }
    // Frames until the world has run the ticks (the chores issued before
    // them have run by then).
    void settleTicks(int32_t ticks) {
        const int32_t until = gGameMode.gameTick + ticks;
        for (int i = 0; i < 500 && gGameMode.gameTick < until; ++i) frames(1);
        ASSERT_GE(gGameMode.gameTick, until) << "the world tick runs";
    }
    void moveTo(int32_t x, int32_t y) {
        post(platform::EventKind::MouseMove, x, y);
        frames(2);
    }
    void clickAt(int32_t x, int32_t y) { game.click(x, y); }
    void type(const std::string& text) { game.type(text); }
    // The control with the id in the shown dialog's layout, else in the
    // state's: its centre on the screen.
    static bool controlCentre(int32_t id, int32_t* sx, int32_t* sy) {
        ScreenLayout* layouts[2] = {gMainDialogWindow.isShowing() ? gMainDialogWindow.shown.layout : nullptr,
                                    gLayoutManager.current};
        for (ScreenLayout* layout : layouts) {
            if (layout == nullptr || layout->controls == nullptr) continue;
            for (const LayoutControl* c = layout->controls; c->op != OP_END; ++c) {
                if (c->id != id || c->hidden != 0 || c->w <= 0 || c->h <= 0) continue;
                *sx = layout->x + c->x + c->w / 2;
                *sy = layout->y + c->y + c->h / 2;
                return true;
            }
            // A dialog's controls are the only ones that take clicks while it shows.
            if (layout == layouts[0]) return false;
        }
        return false;
    }
    void clickControl(int32_t id, int32_t times = 1) {
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(controlCentre(id, &sx, &sy)) << "no control " << id << " in state " << gGameMode.state
                                                 << ", dialog " << gMainDialogWindow.shownId;
        for (int32_t k = 0; k < times; ++k) clickAt(sx, sy);
    }
    // Two clicks 200 ms apart: a double click.
    void doubleClickAt(int32_t x, int32_t y) {
        clickAt(x, y);
        post(platform::EventKind::LeftDown, x, y);
        frames(1);
        post(platform::EventKind::LeftUp, x, y);
        frames(4);
    }
    // The centre of row r of a pop-up menu drawn from (originX, originY).
    void clickMenuRow(const PopupMenu& menu, int32_t originX, int32_t originY, int32_t r) {
        ASSERT_LT(r, menu.count);
        clickAt(originX + 30, originY + menu.entries[r].rowY + 11);
    }
    void clickTool(int32_t row) { clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, row); }
    // The sub-menu's row of the value, on the main dialog window.
    void clickSubMenuValue(int32_t value) {
        ASSERT_EQ(gMainDialogWindow.shownId, 402);
        int32_t row = -1;
        for (int32_t r = 1; r < gPopupMenuA.count; ++r)
            if (gPopupMenuA.entries[r].value == value) row = r;
        ASSERT_GT(row, 0) << "no row of value " << value;
        clickMenuRow(gPopupMenuA, gMainDialogWindow.shown.x + 15, gMainDialogWindow.shown.y, row);
    }
    // A click on the tile, right of the tool panel.
    void clickTile(int32_t x, int32_t y) { ASSERT_TRUE(game.clickTile(x, y, TOOL_PANEL_RIGHT)) << x << ", " << y; }
    // A site near (x, y) where the editor's player may place the item.
    static bool freeSite(int32_t item, int32_t footprint, int32_t* x, int32_t* y) {
        return support::freeSite(item, footprint, x, y, gMultiplayerManager.localPlayer);
    }
    // Places the item of the current command mode at a free site near
    // (x, y) and returns the site's corner.
    void placeNear(int32_t item, int32_t* x, int32_t* y) {
        const StructureTypeDef* def = structureDefForItemId(item);
        ASSERT_NE(def, nullptr) << item;
        const int32_t wantX = *x, wantY = *y;
        gMapGrid.testStructurePlacement(gMultiplayerManager.localPlayer, wantX, wantY, item, 0, def->footprint, 1,
                                        PLACEMENT_FOR_INTERFACE);
        const int32_t blocked = gMapGrid.placementBlocked, reason = gMapGrid.placementReason;
        ASSERT_TRUE(freeSite(item, def->footprint, x, y)) << item << ": blocked " << blocked << ", reason " << reason;
        clickTile(*x + def->footprint / 2, *y + def->footprint / 2);
        frames(4);
    }
    static int32_t structureOfTypeAt(int32_t type, int32_t x, int32_t y) {
        for (int32_t slot = 1; slot < static_cast<int32_t>(std::size(gStructureManager.records)); ++slot) {
            const StructureRecord& r = gStructureManager.records[slot];
            if (r.state != STRUCTURE_FREE && r.type() == type && r.tileX == x && r.tileY == y) return slot;
        }
        return 0;
    }
    std::string mapPath(const std::string& name) const { return folders->user().path() + "/maps/" + name + ".map"; }
    int32_t listRowOf(const char* name) const {
        for (int32_t r = 0; r < gMenuHistory.listCount && r < 17; ++r)
            if (std::string(gFileService.listedName(gMenuHistory.rowOrder[r])) == name) return r;
        return -1;
    }

    struct Placed {
        int32_t type = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    // The map of the story: made, painted, built on and saved from the editor.
    void makeMap(std::vector<Placed>* placed, std::vector<int32_t>* painted);

    std::optional<support::GameFolders> folders;
    support::HeadlessGame game;
};

void EditorStory::makeMap(std::vector<Placed>* placed, std::vector<int32_t>* painted) {
    CommandLine line;
    line.editor = true;
    start(line);
    ASSERT_EQ(gGameMode.state, 101);
    // New map: the smallest size the new-map screen offers, then its name.
    clickControl(8);
    frames(2);
    ASSERT_EQ(gGameMode.state, 123);
    clickControl(93);
    frames(2);
    ASSERT_EQ(gGameMode.state, 124);
    ASSERT_EQ(gMapGrid.playableSize, 200);
    type(MAP_NAME);
    EXPECT_STREQ(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), MAP_NAME);
    clickControl(111);
    settleTicks(3);
    // The new map opens revealed to the editor's player.
    EXPECT_EQ(gMapGrid.fogOf(1)[MapView::tileToSlot(250, 250)], 0);
    ASSERT_EQ(gGameMode.state, 12);
    ASSERT_GT(gPopupMenuB.count, TOOL_FINISH) << "the tool menu is laid out";

    // The largest brush and field A, dragged across three tiles.
    clickTool(TOOL_BRUSH);
    clickSubMenuValue(BRUSH_7);
    EXPECT_EQ(gMapGrid.editorBrushRadius, 7);
    clickTool(TOOL_TERRAIN);
    clickSubMenuValue(FIELD_A);
    ASSERT_EQ(gInGameInterface.commandMode, FIELD_A);
    const int32_t sx = 420, sy = 300;
    moveTo(sx, sy);
    ASSERT_EQ(gMapView.overMap, 1);
    post(platform::EventKind::LeftDown, sx, sy);
    frames(2);
    painted->push_back(gMapView.anchorSlot);
    for (int32_t dx = 40; dx <= 80; dx += 40) {
        post(platform::EventKind::MouseMove, sx + dx, sy);
        frames(2);
        painted->push_back(gMapView.anchorSlot);
    }
    post(platform::EventKind::LeftUp, sx + 80, sy);
    settleTicks(10);
    for (int32_t slot : *painted) ASSERT_NE(gMapGrid.tileFlags[slot] & TILE_FIELD_A, 0u) << slot;
    // Clear the tool with a right click before the next one.
    game.rightClick(sx, sy);

    // A structure from the build menus: the first entry of the categories
    // in turn that has a free site near the strokes.
    clickTool(TOOL_BUILD);
    ASSERT_EQ(gMainDialogWindow.shownId, 402);
    std::vector<int32_t> categories;
    for (int32_t r = 1; r < gPopupMenuA.count; ++r)
        if (gPopupMenuA.entries[r].value > 11000) categories.push_back(gPopupMenuA.entries[r].value);
    ASSERT_FALSE(categories.empty());
    int32_t item = 0, entry = -1;
    int32_t siteX = 250, siteY = 256;
    for (size_t k = 0; k < categories.size() && entry < 0; ++k) {
        if (gMainDialogWindow.shownId != 402) clickTool(TOOL_BUILD);
        clickSubMenuValue(categories[k]);
        ASSERT_TRUE(gMainDialogWindow.shownId == BUILD_MENU_SMALL || gMainDialogWindow.shownId == BUILD_MENU_MEDIUM ||
                    gMainDialogWindow.shownId == BUILD_MENU_LARGE)
            << gMainDialogWindow.shownId;
        for (int32_t i = 0; i < gBuildMenu.count && entry < 0; ++i) {
            const int32_t key = BUILD_MENU_ROWS[gBuildMenu.rows[i]].key;
            const StructureTypeDef* def = structureDefForItemId(key);
            int32_t x = 250, y = 256;
            if (def == nullptr || !freeSite(key, def->footprint, &x, &y)) continue;
            item = key;
            entry = i;
        }
        if (entry < 0) gMainDialogWindow.close();
    }
    ASSERT_GE(entry, 0) << "no build menu entry has a site on the new map";
    const DialogDef& menu = gMainDialogWindow.shown;
    clickAt(menu.x + 14 + 91 * (entry % 5) + 49, menu.y + 60 + 91 * (entry / 5) + 48);
    ASSERT_EQ(gInGameInterface.commandMode, item);
    Placed built;
    built.type = itemIdToStructureType(item);
    built.x = siteX;
    built.y = siteY;
    placeNear(item, &built.x, &built.y);
    ASSERT_NE(structureOfTypeAt(built.type, built.x, built.y), 0) << "the build menu's structure stands";
    placed->push_back(built);

    // The start point: a landing beacon from the structures' sub-menu, on
    // the field the brush laid.
    clickTool(TOOL_STRUCTURES);
    clickSubMenuValue(LANDING_BEACON);
    ASSERT_EQ(gInGameInterface.commandMode, LANDING_BEACON);
    Placed beacon;
    beacon.type = itemIdToStructureType(LANDING_BEACON);
    beacon.y = MapView::rowOfSlot((*painted)[1]);
    beacon.x = MapView::xOfSlot((*painted)[1], beacon.y);
    placeNear(LANDING_BEACON, &beacon.x, &beacon.y);
    ASSERT_NE(structureOfTypeAt(beacon.type, beacon.x, beacon.y), 0) << "the landing beacon stands";
    placed->push_back(beacon);

    // Finish: save mode with the new map's name; Save writes it.
    clickTool(TOOL_FINISH);
    frames(3);
    ASSERT_EQ(gGameMode.state, 101);
    ASSERT_EQ(gGameMode.subState, 1);
    EXPECT_STREQ(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), MAP_NAME);
    clickControl(5);
    frames(3);
    EXPECT_EQ(gGameMode.state, 117);
    ASSERT_TRUE(std::filesystem::exists(mapPath(MAP_NAME)));
}

TEST_F(EditorStory, AMapMadeInTheEditorPlaysAndItsMissionBooksTheCredits) {
    std::vector<Placed> placed;
    std::vector<int32_t> painted;
    makeMap(&placed, &painted);
    if (HasFatalFailure()) return;

    // The game on the map: the strokes and the structures are there.
    {
        CommandLine line;
        line.mapName = MAP_NAME;
        start(line);
        ASSERT_EQ(gGameMode.state, 14);
        const int32_t tick = gGameMode.gameTick;
        for (int i = 0; i < 400 && gGameMode.gameTick < tick + 20; ++i) frames(1);
        EXPECT_GE(gGameMode.gameTick, tick + 20) << "the game runs";
        EXPECT_EQ(gMapGrid.playableSize, 200);
        for (int32_t slot : painted) EXPECT_NE(gMapGrid.tileFlags[slot] & TILE_FIELD_A, 0u) << slot;
        for (const Placed& p : placed)
            EXPECT_NE(structureOfTypeAt(p.type, p.x, p.y), 0) << "type " << p.type << " at " << p.x << ", " << p.y;
    }

    // The mission: the campaign editor, the map from its list, dialog 150.
    {
        CommandLine line;
        line.campaignName = "trial";
        start(line);
        ASSERT_EQ(gGameMode.state, CAMPAIGN_EDITOR_STATE);
        ASSERT_EQ(gMissionManager.campaign.missionCount, 0u);
        clickControl(20);
        ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_LOAD_LIST);
        const int32_t row = listRowOf(MAP_NAME);
        ASSERT_GE(row, 0);
        doubleClickAt(gMainDialogWindow.shown.x + 310 + 168, gMainDialogWindow.shown.y + 77 + 24 * row + 12);
        ASSERT_EQ(gMissionManager.campaign.missionCount, 1u);
        EXPECT_STREQ(gMissionManager.campaign.missions[0].mapName, MAP_NAME);
        frames(2);
        // Mission row 0 (the row box at (78, 74), 612 wide, rows 24 high).
        clickAt(gLayoutManager.current->x + 78 + 306, gLayoutManager.current->y + 74 + 12);
        ASSERT_EQ(gMainDialogWindow.shownId, DIALOG_CAMPAIGN_MISSION);
        clickControl(46);
        frames(2);
        ASSERT_EQ(gGameMode.state, 102);

        // The default events go: each opened and deleted.
        const uint32_t defaults = gMissionManager.eventCount;
        EXPECT_GT(defaults, 0u);
        for (uint32_t k = 0; k < defaults; ++k) {
            clickControl(1000);
            frames(2);
            ASSERT_EQ(gGameMode.state, 103);
            clickControl(14);
            frames(2);
            ASSERT_EQ(gGameMode.state, 102);
        }
        ASSERT_EQ(gMissionManager.eventCount, 0u);

        // One event: hour 1, always, credits (dialog 502 stepped up five times).
        clickControl(8);
        frames(2);
        ASSERT_EQ(gGameMode.state, 103);
        clickControl(-502);
        clickControl(1000);
        clickControl(2003);
        ASSERT_TRUE(gMainDialogWindow.isShowing());
        clickControl(-500, 5);
        clickControl(15);
        EXPECT_FALSE(gMainDialogWindow.isShowing());
        clickControl(15);
        frames(2);
        ASSERT_EQ(gGameMode.state, 102);
        ASSERT_EQ(gMissionManager.eventCount, 1u);

        // Done, dialog 150 closed, the campaign saved under its name.
        clickControl(6);
        frames(2);
        ASSERT_EQ(gGameMode.state, CAMPAIGN_EDITOR_STATE);
        ASSERT_EQ(gMissionManager.campaign.missions[0].eventCount, 1u);
        if (gMainDialogWindow.shownId == DIALOG_CAMPAIGN_MISSION) clickControl(39);
        frames(2);
        clickControl(21);
        ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_SAVE_LIST);
        // The map list's pick left the map's name in the shared name field:
        // the campaign's own name typed over it.
        for (size_t k = std::strlen(gTextEntryManager.fieldText(2)); k > 0; --k) {
            post(platform::EventKind::KeyDown, 0, 0, platform::VK_BACK);
            post(platform::EventKind::KeyUp, 0, 0, platform::VK_BACK);
            frames(1);
        }
        type("trial");
        ASSERT_STREQ(gTextEntryManager.fieldText(2), "trial");
        post(platform::EventKind::KeyDown, 0, 0, platform::VK_RETURN);
        post(platform::EventKind::KeyUp, 0, 0, platform::VK_RETURN);
        frames(4);
        ASSERT_TRUE(std::filesystem::exists(folders->user().path() + "/campaigns/trial.cam"));
    }

    // A fresh game of the campaign, started as the front end starts one.
    CommandLine line;
    start(line);
    MissionManager& m = gMissionManager;
    ASSERT_NE(gFileService.buildPath(FOLDER_CAMPAIGNS, "trial.cam"), 0);
    ASSERT_TRUE(m.loadCampaign());
    ASSERT_EQ(m.campaign.missionCount, 1u);
    m.missionIndex = 0;
    m.restartMission();
    // The briefing, left by its start button once its intro lets it.
    for (int i = 0; i < 60 && gGameMode.state != 14; ++i) {
        frames(10);
        int32_t sx = 0, sy = 0;
        if (gGameMode.state == BRIEFING_STATE && controlCentre(BUTTON_START, &sx, &sy)) clickAt(sx, sy);
    }
    ASSERT_EQ(gGameMode.state, 14);
    ASSERT_EQ(m.eventCount, 1u);
    for (const Placed& p : placed) EXPECT_NE(structureOfTypeAt(p.type, p.x, p.y), 0) << "type " << p.type;
    const int32_t creditsAtStart = gGameSession.players[1].credits;
    bool booked = false;
    for (int i = 0; i < 20000 && !booked; ++i) {
        const int32_t credits = gGameSession.players[1].credits;
        frames(1);
        booked = gGameSession.tail.moneyLedger[4].incomeToday == GIFT;
        if (!booked) continue;
        // At the event's hour: day 0, hour 1, and not in the hour before.
        EXPECT_EQ(gGameSession.tail.day, 0);
        EXPECT_EQ(gGameSession.tail.hour, 1);
        EXPECT_GE(gGameSession.players[1].credits - credits, GIFT - 1000) << "the player's money";
    }
    ASSERT_TRUE(booked) << "the credits never arrived";
    EXPECT_GE(gGameSession.players[1].credits, creditsAtStart + GIFT - 1000);
}

}  // namespace

