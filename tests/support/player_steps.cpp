/*
 * Plays the headless game through clicks and keys, then reads the game's global state to see where
 * each step led. PlayerSteps wraps one game and its user folder: begin comes first, the front-end
 * steps lead to a running mission, and the building, saving and loading steps need that mission.
 * The free functions do the front-end walk on a bare HeadlessGame, and the methods of the same
 * names forward to them. An ASSERT leaves just the function it stands in, so callers ask
 * HasFatalFailure before they go on.
 */
#include "support/player_steps.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "platform/keys.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "session/briefing_screen.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "ui/text_entry.h"

namespace fs = std::filesystem;

namespace support {

namespace {

constexpr int32_t LOGO_STATE = 3;
constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t CREW_SCREEN = 119;
constexpr int32_t GAME = 14;
constexpr int32_t GAME_MENU = 5;
constexpr int32_t LOAD_LIST = 9;
constexpr int32_t SAVE_LIST = 10;
constexpr int32_t SAVE_NAME_FIELD = 2;
constexpr int32_t BUILD_CATEGORY = 1;
// Frames are bounded everywhere: a story that stalls fails, never hangs.
constexpr int ENOUGH_FRAMES = 3000;

// Starts at slot 1, which leaves 0 free to mean none. The tile must equal the record's own tileX
// and tileY; another tile of the footprint does not match.
int32_t structureOfTypeAt(int32_t type, int32_t x, int32_t y) {
    for (int32_t slot = 1; slot < static_cast<int32_t>(std::size(gStructureManager.records)); ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (r.state != STRUCTURE_FREE && r.type() == type && r.tileX == x && r.tileY == y) return slot;
    }
    return 0;
}

}  // namespace

bool KitOnce::write() {
    // A second write makes a new folder and drops the one held before, so paths taken earlier no
    // longer hold.
    kit_ = std::make_unique<TempDir>();
    return datakit::writeDataKit(kit_->path());
}

bool startOnKitMap(HeadlessGame& game, const GameFolders& folders, const char* map,
                   const HeadlessSettings& settings) {
    if (!datakit::writeDataKit(folders.data().path())) return false;
    CommandLine line;
    line.mapName = map;
    testing::internal::CaptureStderr();
    game.start(folders.data().path(), folders.user().path(), line, settings);
    const bool started = startMapFromCommandLine(line.mapName);
    // The capture is closed before the early return below, since GoogleTest allows one stderr
    // capture at a time and a failed start would otherwise leave it open for the next.
    testing::internal::GetCapturedStderr();
    if (!started) return false;
    game.frames(3);
    return gGameMode.state == GAME;
}

void PlayerSteps::begin(const std::string& kit) {
    // Ends an earlier start first: a second stderr capture may not open while one is running, and
    // the old game must stop before user is replaced.
    end();
    user.emplace();
    testing::internal::CaptureStderr();
    capturing_ = true;
    game.start(kit, user->path(), CommandLine{});
    game.frames(1);
}

void PlayerSteps::end() {
    // Reading the capture also closes it. The flag keeps this from running with no capture open,
    // as when begin calls end on the first start.
    if (capturing_) testing::internal::GetCapturedStderr();
    capturing_ = false;
    // The game stops before its user folder is dropped, so it is not left running on a folder that
    // has gone.
    game.stop();
    user.reset();
}

void PlayerSteps::clickArea(int32_t x, int32_t y) {
    game.clickArea(x, y, 1);
    frames(1);
}

void PlayerSteps::clickBar(int32_t id) {
    int32_t sx = 0, sy = 0;
    // The macro returns from clickBar alone; the calling step carries on and finds the menu
    // missing in its own checks.
    ASSERT_TRUE(mainBarButtonPoint(id, &sx, &sy)) << "bar button " << id;
    game.click(sx, sy);
}

// Points are relative to the shown window's top left corner, so they hold wherever the dialog
// stands. A shownId of -1 means no dialog is up, and then there is no corner to add.
void PlayerSteps::clickDialog(int32_t x, int32_t y) {
    ASSERT_NE(gMainDialogWindow.shownId, -1);
    game.click(gMainDialogWindow.shown.x + x, gMainDialogWindow.shown.y + y);
}

// Buttons count from 0 and lie 32 apart: k = 1, the load button, gives the dialog point (250,
// 123).
void PlayerSteps::clickGameMenuButton(int32_t k) { clickDialog(100 + 150, 78 + 32 * k + 13); }

// Rows count from 0 from the top of the visible list, 24 apart: row 2 gives the dialog point (478,
// 137).
void PlayerSteps::clickListRow(int32_t row) { clickDialog(310 + 168, 77 + 24 * row + 12); }

// Empty before begin and after end. The user name is part of the path, so ask for it once the name
// is settled.
fs::path PlayerSteps::saves() const {
    if (!user) return {};
    return fs::path(user->path()) / "users" / gGameMode.userName / "saves";
}

namespace {

void clickAreaThenFrame(HeadlessGame& game, int32_t x, int32_t y) {
    game.clickArea(x, y, 1);
    game.frames(1);
}

}  // namespace

void toTheMainScreen(HeadlessGame& game) {
    EXPECT_EQ(gGameMode.state, LOGO_STATE) << "the program opens on its logos";
    // The loop stops as soon as the main screen stands, so that no spare click lands on one of its
    // buttons.
    for (int n = 0; n < 6 && gGameMode.state != MAIN_SCREEN; ++n) clickAreaThenFrame(game, 400, 300);
    ASSERT_TRUE(game.reach(MAIN_SCREEN)) << "state " << gGameMode.state;
}

void intoTheFirstMission(HeadlessGame& game) {
    toTheMainScreen(game);
    // A failed ASSERT in toTheMainScreen only returned from there; without this the clicks would
    // go on from the wrong screen.
    if (testing::Test::HasFatalFailure()) return;
    clickAreaThenFrame(game, 163, 464);
    ASSERT_TRUE(game.reach(PLAY_SCREEN)) << "state " << gGameMode.state;
    clickAreaThenFrame(game, 79, 26);
    ASSERT_TRUE(game.reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    ASSERT_STREQ(gMissionManager.campaignName, "demo");
    ASSERT_EQ(gMissionManager.missionIndex, 0);
    throughTheBriefing(game);
}

void throughTheBriefing(HeadlessGame& game) {
    // Both the intro and the page tabs must be finished before the start button is clicked; 600
    // frames bound the wait.
    ASSERT_TRUE(game.framesUntil(
        [] { return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount; }, 600));
    clickAreaThenFrame(game, 724 + 20, 550 + 10);
    // The crew screen is expected only when the mission asks for a choice; otherwise the start
    // button leads straight to the game.
    if (gMissionManager.crewChoice != 0) {
        ASSERT_TRUE(game.reach(CREW_SCREEN)) << "state " << gGameMode.state;
        clickAreaThenFrame(game, 40 + 80 * 2 + 30, 20 + 30);
        clickAreaThenFrame(game, 640 + 20, 550 + 10);
    }
    ASSERT_TRUE(game.reach(GAME)) << "state " << gGameMode.state;
    ASSERT_EQ(gMissionManager.result, RESULT_RUNNING);
}

void PlayerSteps::toTheMainScreen() { support::toTheMainScreen(game); }

void PlayerSteps::intoTheFirstMission() {
    support::intoTheFirstMission(game);
    if (testing::Test::HasFatalFailure()) return;
    // With an empty name the path from saves() would lose a level and become users/saves.
    if (gGameMode.userName[0] == 0) std::strcpy(gGameMode.userName, "Player");
}

void PlayerSteps::throughTheBriefing() { support::throughTheBriefing(game); }

// Uses EXPECT with early returns, because ASSERT works only in functions returning void. The item
// id finds the definition and is also the command mode expected while placing; the type finds the
// menu entry and the finished structure.
int32_t PlayerSteps::buildFromTheMenu(int32_t type, int32_t siteX, int32_t siteY) {
    const int32_t item = structureTypeToItemId(type);
    const StructureTypeDef* def = structureDefForItemId(item);
    EXPECT_NE(def, nullptr);
    if (def == nullptr) return 0;
    clickBar(BUILD_CATEGORY);
    EXPECT_TRUE(gMainDialogWindow.shownId == BUILD_MENU_SMALL || gMainDialogWindow.shownId == BUILD_MENU_MEDIUM ||
                gMainDialogWindow.shownId == BUILD_MENU_LARGE)
        << "the build menu: " << gMainDialogWindow.shownId;
    int32_t entry = -1;
    for (int32_t k = 0; k < gBuildMenu.count; ++k)
        if (BUILD_MENU_ROWS[gBuildMenu.rows[k]].type == type) entry = k;
    EXPECT_GE(entry, 0) << "type " << type << " is in its menu";
    if (entry < 0) return 0;
    // Entries fill rows of five, 91 apart both ways: entry 7 is column 2, row 1, and gives the
    // dialog point (245, 199).
    clickDialog(14 + 91 * (entry % 5) + 49, 60 + 91 * (entry / 5) + 48);
    EXPECT_EQ(gInGameInterface.commandMode, item) << "its placing mode";
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the menu closed";
    int32_t x = siteX, y = siteY;
    // freeSite gets pointers to x and y, so the click and the last look-up use these and not siteX
    // and siteY.
    EXPECT_TRUE(freeSite(item, def->footprint, &x, &y));
    // The click goes to the footprint's middle tile, while x and y stay its corner: a footprint of
    // 3 at x = 20 is clicked at 21.
    const int32_t cx = x + def->footprint / 2, cy = y + def->footprint / 2;
    int32_t sx = 0, sy = 0;
    EXPECT_TRUE(screenPointOfTile(cx, cy, &sx, &sy));
    frames(1);
    // Centring may have moved the view by a frame's scroll: look again.
    EXPECT_TRUE(screenPointOfTile(cx, cy, &sx, &sy));
    game.click(sx, sy);
    const int32_t issued = gGameMode.gameTick;
    // Waits on game ticks, not frames: with issued at 100 it ends once the tick reaches 113.
    game.framesUntil([issued] { return gGameMode.gameTick > issued + 12; }, ENOUGH_FRAMES);
    // A right click leaves the placing mode; once the mode has ended by
    // itself it would land on the new structure.
    if (gInGameInterface.commandMode != MODE_NONE) game.rightClick(sx, sy);
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE) << "a right click leaves the placing mode";
    return structureOfTypeAt(type, x, y);
}

// Returns what the field held, not what was typed, as the two differ when the typed text follows
// an offered name. An empty string means that a menu did not open.
std::string PlayerSteps::saveFromTheGameMenu(const char* typed, SaveNaming naming, bool fromTheBar) {
    if (fromTheBar) {
        clickBar(BAR_MENU);
    } else {
        game.key(platform::VK_ESCAPE);
    }
    EXPECT_EQ(gMenuHistory.openMenuId, GAME_MENU);
    if (gMenuHistory.openMenuId != GAME_MENU) return "";
    clickGameMenuButton(0);
    EXPECT_EQ(gMenuHistory.openMenuId, SAVE_LIST);
    if (gMenuHistory.openMenuId != SAVE_LIST) return "";
    if (naming == SaveNaming::TypedOverThenOk) {
        // The caret test ends the loop when text remains behind a caret at 0, where Backspace has
        // nothing left to remove.
        while (gTextEntryManager.fieldText(SAVE_NAME_FIELD)[0] != 0 && gTextEntryManager.caret[SAVE_NAME_FIELD] > 0)
            game.key(platform::VK_BACK);
    }
    game.type(typed);
    const std::string name = gTextEntryManager.fieldText(SAVE_NAME_FIELD);
    if (naming == SaveNaming::TypedOverThenOk) {
        EXPECT_EQ(name, typed);
        // OK: the save list's save button.
        clickDialog(50 + 105, 320 + 13);
    } else {
        EXPECT_NE(name.find(typed), std::string::npos) << "the typed name is in the field: " << name;
        game.key(platform::VK_RETURN);
    }
    frames(3);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    return name;
}

int32_t PlayerSteps::openTheLoadList(const char* name) {
    game.key(platform::VK_ESCAPE);
    EXPECT_EQ(gMenuHistory.openMenuId, GAME_MENU);
    if (gMenuHistory.openMenuId != GAME_MENU) return -1;
    clickGameMenuButton(1);
    EXPECT_EQ(gMenuHistory.openMenuId, LOAD_LIST);
    if (gMenuHistory.openMenuId != LOAD_LIST) return -1;
    // The result is the row as displayed, which loadTheRow can click; rowOrder turns it into the
    // file service's index just for comparing names.
    for (int32_t r = 0; r < gMenuHistory.listCount; ++r)
        if (std::strcmp(gFileService.listedName(gMenuHistory.rowOrder[r]), name) == 0) return r;
    return -1;
}

void PlayerSteps::loadTheRow(int32_t row) {
    clickListRow(row);
    // The same point as clickListRow uses, so both clicks hit one row. The second press is posted
    // without running a frame, which leaves the frames to framesUntil.
    const int32_t x = gMainDialogWindow.shown.x + 310 + 168, y = gMainDialogWindow.shown.y + 77 + 24 * row + 12;
    HeadlessGame::post(platform::EventKind::LeftDown, x, y);
    HeadlessGame::post(platform::EventKind::LeftUp, x, y);
    ASSERT_TRUE(game.framesUntil([] { return !gMenuHistory.isMenuOpen(); }, 20));
    ASSERT_EQ(gGameMode.state, GAME);
}

void PlayerSteps::loadFromTheLoadList(const char* name) {
    const int32_t row = openTheLoadList(name);
    // Stops a -1 here; as a row it would be clicked at dialog height 65, above the first row.
    ASSERT_GE(row, 0) << name << " is not in the load list";
    loadTheRow(row);
}

}  // namespace support
