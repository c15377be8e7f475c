// The map editor played through its screens with no window, on the data
// kit at 800 x 600: started as "--editor" starts it, the kit's map opened
// with a double click, a field-A stroke painted through the tool menu and
// its sub-menu, the finish, a typed name and Save; the map read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "editor/map_editor.h"
#include "editor/scenario_editor.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/headless_game.h"
#include "ui/dialog_window.h"
#include "ui/popup_menus.h"
#include "ui/text_entry.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The clock moves only between frames.
constexpr support::HeadlessSettings EDITOR_SETTINGS{40, 10000, 0};

class EditorPlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        folders.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders->data().path()));
        CommandLine line;
        line.editor = true;
        testing::internal::CaptureStderr();
        game.start(folders->data().path(), folders->user().path(), line, EDITOR_SETTINGS);
        testing::internal::GetCapturedStderr();
        startEditorFromCommandLine();
        frames(3);
    }
    void TearDown() override {
        game.stop();
        folders.reset();
    }
    void frames(int count) { game.frames(count); }
    static void post(platform::EventKind kind, int32_t x = 0, int32_t y = 0, uint8_t c = 0) {
        support::HeadlessGame::post(kind, x, y, 0, c);
    }
    void moveTo(int32_t x, int32_t y) {
        post(platform::EventKind::MouseMove, x, y);
        frames(2);
    }
    void clickAt(int32_t x, int32_t y) { game.click(x, y); }
    // The centre of row r of a menu drawn at (menu.x, menu.y).
    void clickMenuRow(const PopupMenu& menu, int32_t originX, int32_t originY, int32_t r) {
        ASSERT_LT(r, menu.count);
        clickAt(originX + 30, originY + menu.entries[r].rowY + 11);
    }
    std::string mapPath(const std::string& name) const {
        return folders->user().path() + "/maps/" + name + ".map";
    }

    std::optional<support::GameFolders> folders;
    support::HeadlessGame game;
};

TEST_F(EditorPlayThrough, AMapIsOpenedPaintedAndSavedThroughTheScreens) {
    ASSERT_EQ(gGameMode.state, 101);
    ASSERT_EQ(gGameMode.subState, 0);
    ASSERT_GE(gMenuHistory.listCount, 1);
    int32_t sampleRow = -1;
    for (int32_t r = 0; r < gMenuHistory.listCount && r < 17; ++r)
        if (std::string(gFileService.listedName(gMenuHistory.rowOrder[r])) == "sample") sampleRow = r;
    ASSERT_GE(sampleRow, 0);

    // Two clicks on the row 200 ms apart open it.
    const int32_t rowY = 62 + 24 * sampleRow + 12;
    clickAt(300, rowY);
    EXPECT_EQ(gGameMode.state, 101);
    post(platform::EventKind::LeftDown, 300, rowY);
    frames(1);
    post(platform::EventKind::LeftUp, 300, rowY);
    frames(4);
    ASSERT_EQ(gGameMode.state, 12);
    EXPECT_EQ(gScenarioEditor.editingMap, 1);
    ASSERT_GT(gPopupMenuB.count, 1) << "the tool menu is laid out";

    // Tool-menu row 3 (terrain), then its "field A" row in the sub-menu.
    clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, 3);
    ASSERT_EQ(gMainDialogWindow.shownId, 402);
    int32_t fieldA = -1;
    for (int32_t r = 1; r < gPopupMenuA.count; ++r)
        if (gPopupMenuA.entries[r].value == 17) fieldA = r;
    ASSERT_GT(fieldA, 0);
    clickMenuRow(gPopupMenuA, gMainDialogWindow.shown.x + 15, gMainDialogWindow.shown.y, fieldA);
    ASSERT_EQ(gInGameInterface.commandMode, 17);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    // A drag across the map: each tile entered is one stroke.
    moveTo(420, 300);
    ASSERT_EQ(gMapView.overMap, 1);
    post(platform::EventKind::LeftDown, 420, 300);
    frames(2);
    std::vector<int32_t> painted;
    painted.push_back(gMapView.anchorSlot);
    for (int32_t dx = 40; dx <= 80; dx += 40) {
        post(platform::EventKind::MouseMove, 420 + dx, 300);
        frames(2);
        painted.push_back(gMapView.anchorSlot);
    }
    post(platform::EventKind::LeftUp, 500, 300);
    frames(3);
    for (int32_t slot : painted) EXPECT_NE(gMapGrid.tileFlags[slot] & TILE_FIELD_A, 0u) << slot;

    // Finish (row 12): the map selection in save mode; a name and Save.
    clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, 12);
    frames(3);
    ASSERT_EQ(gGameMode.state, 101);
    ASSERT_EQ(gGameMode.subState, 1);
    gTextEntryManager.clearField(EDITOR_NAME_FIELD);
    for (char c : std::string("painted")) post(platform::EventKind::Char, 0, 0, static_cast<uint8_t>(c));
    frames(1);
    EXPECT_STREQ(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), "painted");
    clickAt(643 + 70, 560 + 13);
    frames(3);
    EXPECT_EQ(gGameMode.state, 117);
    ASSERT_TRUE(std::filesystem::exists(mapPath("painted")));

    // Read back in a fresh world: the strokes are there.
    support::resetGame();
    std::string why;
    ASSERT_TRUE(loadMapFile("painted", &why)) << why;
    for (int32_t slot : painted) EXPECT_NE(gMapGrid.tileFlags[slot] & TILE_FIELD_A, 0u) << slot;
}

}  // namespace
