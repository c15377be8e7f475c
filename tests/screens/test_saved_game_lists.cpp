// The saved games' lists as the player meets them on the kit's sample map:
// the save list's name field and the load list's picture of the selected
// file, with a whole save beside a file cut short in its header and one
// whose picture is damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screens/menu_history.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/saved_data_writer.h"
#include "ui/dialog_window.h"
#include "ui/text_entry.h"
#include "world/minimap.h"

namespace fs = std::filesystem;

namespace {

constexpr support::HeadlessSettings SETTINGS{40, 10000, 1};
constexpr int32_t GAME_MENU = 5;
constexpr int32_t LOAD_LIST = 9;
constexpr int32_t SAVE_LIST = 10;
constexpr int32_t SAVE_NAME_FIELD = 2;
// Where the load list puts the selected file's picture in its dialog.
constexpr int32_t PREVIEW_X = 30, PREVIEW_Y = 58;
constexpr int32_t PREVIEW_SIDE = Minimap::PREVIEW_SIZE;

std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SavedGameLists : public ::testing::Test {
protected:
    void SetUp() override {
        folders.emplace();
        ASSERT_TRUE(support::startOnKitMap(game, *folders, "sample", SETTINGS)) << "state " << gGameMode.state;
        std::strcpy(gGameMode.userName, "Demo");
    }
    void TearDown() override {
        game.stop();
        folders.reset();
    }

    void clickDialog(int32_t x, int32_t y) {
        ASSERT_NE(gMainDialogWindow.shownId, -1);
        game.click(gMainDialogWindow.shown.x + x, gMainDialogWindow.shown.y + y);
    }
    void clickGameMenuButton(int32_t k) { clickDialog(100 + 150, 78 + 32 * k + 13); }
    void clickRow(int32_t row) { clickDialog(310 + 168, 77 + 24 * row + 12); }
    fs::path saves() const { return fs::path(folders->user().path()) / "users" / "Demo" / "saves"; }

    // The save list from the game menu, a name typed and Return.
    void saveAs(const char* typed) {
        game.key(platform::VK_ESCAPE);
        ASSERT_EQ(gMenuHistory.openMenuId, GAME_MENU);
        clickGameMenuButton(0);
        ASSERT_EQ(gMenuHistory.openMenuId, SAVE_LIST);
        game.type(typed);
        game.key(platform::VK_RETURN);
        game.frames(3);
        ASSERT_FALSE(gMenuHistory.isMenuOpen());
    }
    // The load list's row of a listed name; -1 when it is not listed.
    static int32_t rowOf(const char* name) {
        for (int32_t r = 0; r < gMenuHistory.listCount; ++r)
            if (std::strcmp(gFileService.listedName(gMenuHistory.rowOrder[r]), name) == 0) return r;
        return -1;
    }
    // How many pixels of the dialog's picture place in the window's image
    // show the preview.
    int32_t previewPixelsShown() const {
        const int32_t x0 = gMainDialogWindow.shown.x + PREVIEW_X;
        const int32_t y0 = gMainDialogWindow.shown.y + PREVIEW_Y;
        if (x0 + PREVIEW_SIDE > game.display.lastImageWidth || y0 + PREVIEW_SIDE > game.display.lastImageHeight) return 0;
        int32_t shown = 0;
        for (int32_t r = 0; r < PREVIEW_SIDE; ++r)
            for (int32_t c = 0; c < PREVIEW_SIDE; ++c)
                if (game.display.pixel(x0 + c, y0 + r) == gMinimap.previewPicture[r * PREVIEW_SIDE + c]) ++shown;
        return shown;
    }
    static bool previewEmpty() {
        for (uint16_t p : gMinimap.previewPicture)
            if (p != 0) return false;
        return true;
    }

    std::optional<support::GameFolders> folders;
    support::HeadlessGame game;
};

// The save list offers the game's own name with the caret at its end, so
// that a save goes under it unless the player writes another: the map's
// name here; after a load, the loaded save's name.
TEST_F(SavedGameLists, TheSaveFieldOffersTheGamesNameAndTypingWritesAfterIt) {
    gTextEntryManager.setFieldText(SAVE_NAME_FIELD, "demo");
    game.key(platform::VK_ESCAPE);
    clickGameMenuButton(0);
    ASSERT_EQ(gMenuHistory.openMenuId, SAVE_LIST);
    EXPECT_STREQ(gTextEntryManager.fieldText(SAVE_NAME_FIELD), "demo");
    EXPECT_EQ(gTextEntryManager.editedField, SAVE_NAME_FIELD);
    EXPECT_EQ(gTextEntryManager.caret[SAVE_NAME_FIELD], 4) << "the caret at the name's end";
    // Four Backspaces take the offered name away; the typed one is saved.
    for (int n = 0; n < 4; ++n) game.key(platform::VK_BACK);
    game.type("first");
    EXPECT_STREQ(gTextEntryManager.fieldText(SAVE_NAME_FIELD), "first");
    game.key(platform::VK_RETURN);
    game.frames(3);
    EXPECT_TRUE(fs::exists(saves() / "first.sav"));
    EXPECT_FALSE(fs::exists(saves() / "demofirst.sav"));
    EXPECT_FALSE(fs::exists(saves() / "demo.sav"));
}

TEST_F(SavedGameLists, TheLoadListDrawsTheSelectedSavesPictureAndNoneOfAShortOrDamagedHeader) {
    saveAs("whole");
    const std::vector<uint8_t> whole = readBytes(saves() / "whole.sav");
    ASSERT_GT(whole.size(), 4096u);
    // Cut inside the first section, the packed picture.
    writeBytes(saves() / "short.sav", std::vector<uint8_t>(whole.begin(), whole.begin() + 600));
    // The picture's packed stream overwritten in its middle.
    std::vector<uint8_t> damaged = whole;
    const uint32_t pictureBytes = support::wordAt(whole, 4);
    ASSERT_GT(pictureBytes, 64u);
    for (uint32_t i = 16; i < pictureBytes - 16; ++i) damaged[8 + i] = static_cast<uint8_t>(i * 37);
    writeBytes(saves() / "damaged.sav", damaged);
    platform::clearDirectoryCache();

    game.key(platform::VK_ESCAPE);
    clickGameMenuButton(1);
    ASSERT_EQ(gMenuHistory.openMenuId, LOAD_LIST);
    ASSERT_EQ(gMenuHistory.listCount, 3);
    const int32_t wholeRow = rowOf("whole"), shortRow = rowOf("short"), damagedRow = rowOf("damaged");
    ASSERT_GE(wholeRow, 0);
    ASSERT_GE(shortRow, 0);
    ASSERT_GE(damagedRow, 0);
    EXPECT_EQ(gMenuHistory.rowUnreadable[gMenuHistory.rowOrder[shortRow]], 1) << "a header cut short";

    clickRow(wholeRow);
    game.frames(2);
    EXPECT_FALSE(previewEmpty()) << "the whole save's picture";
    EXPECT_EQ(previewPixelsShown(), PREVIEW_SIDE * PREVIEW_SIDE) << "drawn whole in the dialog";

    clickRow(shortRow);
    game.frames(2);
    EXPECT_TRUE(previewEmpty()) << "no picture from a header cut short";
    EXPECT_EQ(gMenuHistory.openMenuId, LOAD_LIST);

    clickRow(damagedRow);
    game.frames(2);
    EXPECT_TRUE(previewEmpty()) << "no picture from a damaged stream";
    EXPECT_EQ(gMenuHistory.openMenuId, LOAD_LIST);

    // Back to the whole one: its picture again.
    clickRow(wholeRow);
    game.frames(2);
    EXPECT_FALSE(previewEmpty());
    EXPECT_EQ(previewPixelsShown(), PREVIEW_SIDE * PREVIEW_SIDE);
}

}  // namespace
