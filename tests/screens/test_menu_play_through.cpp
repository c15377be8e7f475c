// The menus played through the game screens with no window: the kit's
// sample map started as "--map sample" starts it, Escape for the game menu,
// clicks on the menus' buttons and rows, typed names, a save and a load
// through the lists, the option menus and the way back to the main screen.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "platform/keys.h"
#include "screens/file_lists.h"
#include "screens/front_end_screens.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "ui/dialog_window.h"
#include "ui/text_entry.h"
#include "app/file_service.h"
#include "app/game_state_blocks.h"
#include "app/presentation_random.h"
#include "app/save_block_list.h"
#include "audio/audio_save_blocks.h"
#include "world/map_view.h"
#include "screens/file_actions.h"

namespace fs = std::filesystem;

namespace {

constexpr support::HeadlessSettings FRONT_END_SETTINGS{40, 10000, 1};

class MenuPlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        folders.emplace();
        ASSERT_TRUE(support::startOnKitMap(game, *folders, "sample", FRONT_END_SETTINGS)) << "state " << gGameMode.state;
        std::strcpy(gGameMode.userName, "Demo");
    }
    void TearDown() override {
        game.stop();
        folders.reset();
    }
    void frames(int count) { game.frames(count); }
    static void post(platform::EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0, uint8_t c = 0) {
        support::HeadlessGame::post(kind, x, y, key, c);
    }
    void key(uint16_t virtualKey) { game.key(virtualKey); }
    void type(const std::string& text) { game.type(text); }
    void clickAt(int32_t x, int32_t y, int settle = 2) { game.click(x, y, settle); }
    // A click at a point of the dialog the main window shows.
    void clickDialog(int32_t x, int32_t y, int settle = 2) {
        ASSERT_NE(gMainDialogWindow.shownId, -1);
        clickAt(gMainDialogWindow.shown.x + x, gMainDialogWindow.shown.y + y, settle);
    }
    // The centre of a button of a menu (x, y, w, h as in its layout).
    void clickButton(int32_t x, int32_t y, int32_t w, int32_t h) { clickDialog(x + w / 2, y + h / 2); }
    void clickGameMenuButton(int32_t k) { clickButton(100, 78 + 32 * k, 300, 27); }
    fs::path saves() const { return fs::path(folders->user().path()) / "users" / "Demo" / "saves"; }

    std::optional<support::GameFolders> folders;
    support::HeadlessGame game;
};

std::map<int16_t, std::vector<uint8_t>> blockImages() { return support::gameBlockImages(); }

void ticks(int32_t count) {
    for (int32_t n = 0; n < count; ++n) gGameSession.worldTick();
}

// The load list's row of a name, clicked twice: the load as the player
// asks for it, run to its end.
void loadThroughTheMenus(const char* name) {
    fillSaveGameList(9);
    int32_t row = -1;
    for (int32_t r = 0; r < gMenuHistory.listCount; ++r)
        if (std::strcmp(gFileService.listedName(gMenuHistory.rowOrder[r]), name) == 0) row = r;
    ASSERT_GE(row, 0);
    handleFileListRowClick(row);
    handleFileListButton(2);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 31);
    runFileAction();
    ASSERT_FALSE(gMenuHistory.isMenuOpen());
    ASSERT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(MenuPlayThrough, ThePlayerSavesLoadsSetsOptionsAndLeavesThroughTheMenus) {
    // Save: Escape, the first button, a typed name and Return.
    key(platform::VK_ESCAPE);
    ASSERT_EQ(gMainDialogWindow.shownId, 5);
    ASSERT_EQ(gMenuHistory.openMenuId, 5);
    clickGameMenuButton(0);
    ASSERT_EQ(gMenuHistory.openMenuId, 10);
    type("first");
    EXPECT_STREQ(gTextEntryManager.fieldText(2), "first");
    key(platform::VK_RETURN);
    frames(3);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the prompt closed";
    ASSERT_TRUE(fs::exists(saves() / "first.sav"));
    EXPECT_GT(gMenuHistory.progressBarX, 0) << "the prompt's bar was drawn";
    const int32_t savedCredits = gGameSession.players[1].credits;

    // A file of random bytes beside it.
    {
        std::mt19937 random(11);
        std::string noise(2000, '\0');
        for (char& b : noise) b = static_cast<char>(random());
        FILE* f = std::fopen((saves() / "noise.sav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(noise.data(), 1, noise.size(), f);
        std::fclose(f);
        platform::clearDirectoryCache();
    }
    gGameSession.players[1].credits = savedCredits + 500;

    // Load: Escape, the second button; the noise file is grey and a double
    // click on it changes nothing.
    frames(2);
    key(platform::VK_ESCAPE);
    ASSERT_EQ(gMenuHistory.openMenuId, 5);
    clickGameMenuButton(1);
    ASSERT_EQ(gMenuHistory.openMenuId, 9);
    ASSERT_EQ(gMenuHistory.listCount, 2);
    int32_t noiseRow = -1, firstRow = -1;
    for (int32_t r = 0; r < 2; ++r) {
        const std::string name = gFileService.listedName(gMenuHistory.rowOrder[r]);
        if (name == "noise") noiseRow = r;
        if (name == "first") firstRow = r;
    }
    ASSERT_GE(noiseRow, 0);
    ASSERT_GE(firstRow, 0);
    EXPECT_EQ(gMenuHistory.rowUnreadable[gMenuHistory.rowOrder[noiseRow]], 1);
    clickButton(310, 77 + 24 * noiseRow, 336, 24);
    clickButton(310, 77 + 24 * noiseRow, 336, 24);
    EXPECT_EQ(gMenuHistory.openMenuId, 9) << "the damaged file does not load";
    EXPECT_EQ(gGameSession.players[1].credits, savedCredits + 500);

    clickButton(310, 77 + 24 * firstRow, 336, 24);
    clickButton(310, 77 + 24 * firstRow, 336, 24);
    frames(3);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_EQ(gGameMode.state, 14);
    EXPECT_EQ(gGameSession.players[1].credits, savedCredits);

    // Options: display, back, sound, a drag of the effects slider, back, back.
    key(platform::VK_ESCAPE);
    clickGameMenuButton(2);
    ASSERT_EQ(gMenuHistory.openMenuId, 12);
    clickButton(100, 118, 300, 27);
    ASSERT_EQ(gMenuHistory.openMenuId, 6);
    clickButton(270, 270, 180, 27);
    ASSERT_EQ(gMenuHistory.openMenuId, 12);
    clickButton(100, 153, 300, 27);
    ASSERT_EQ(gMenuHistory.openMenuId, 7);
    const int32_t effectsBefore = gSoundSystem.masterVolume[1];
    {
        // From the thumb at the slider's value to its left end.
        const int32_t sx = gMainDialogWindow.shown.x + 270;
        const int32_t sy = gMainDialogWindow.shown.y + 180 + 13;
        const int32_t thumbX = sx + 180 * effectsBefore / 100 - 4;
        post(platform::EventKind::MouseMove, thumbX, sy);
        frames(2);
        post(platform::EventKind::LeftDown, thumbX, sy);
        frames(1);
        for (int32_t x = thumbX; x > sx - 20; x -= 20) {
            post(platform::EventKind::MouseMove, x, sy);
            frames(1);
        }
        post(platform::EventKind::LeftUp, sx - 20, sy);
        frames(1);
    }
    EXPECT_LT(gSoundSystem.masterVolume[1], effectsBefore) << "the drag turned the effects down";
    EXPECT_EQ(gSoundSystem.masterVolume[2], gSoundSystem.masterVolume[1]);
    clickButton(100, 270, 300, 27);
    ASSERT_EQ(gMenuHistory.openMenuId, 12);
    clickButton(100, 250, 300, 27);
    EXPECT_EQ(gMenuHistory.openMenuId, 5);
    clickGameMenuButton(7);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());

    // Leave: Escape, leave, Yes.
    key(platform::VK_ESCAPE);
    clickGameMenuButton(5);
    ASSERT_EQ(gMenuHistory.openMenuId, 11);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 7);
    clickButton(105, 103, 100, 27);
    frames(5);
    EXPECT_EQ(gGameMode.state, 106);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());

    // The main screen's options button opens menu 50; back closes it.
    frames(10);
    // A click into the options button (a sprite at 420, 483), clear of
    // its neighbours on either side.
    clickAt(gDisplay.originX + 500, gDisplay.originY + 497);
    ASSERT_EQ(gMenuHistory.openMenuId, 50);
    clickButton(100, 250, 300, 27);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
}

// A game saved through the menus and loaded through them plays on the same
// whatever this machine did before the load: what the file brings back and
// the load's own steps decide the game, never the game left behind or this
// machine's own settings and generators.
TEST_F(MenuPlayThrough, AGameLoadedThroughTheMenusPlaysOnAlikeWhateverCameBefore) {
    const std::vector<int32_t> base = datakit::placeSampleBase(1, 230, 240);
    ASSERT_NE(base[6], 0);
    ticks(120);
    fillSaveGameList(10);
    gTextEntryManager.setFieldText(2, "middle");
    handleFileListButton(3);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 32);
    runFileAction();
    ASSERT_FALSE(gMenuHistory.isMenuOpen());
    ASSERT_TRUE(fs::exists(saves() / "middle.sav"));
    const int32_t savedTick = gGameMode.gameTick;

    // The game goes on a while and is then loaded back.
    ticks(80);
    gGameSession.players[1].credits += 700;
    loadThroughTheMenus("middle");
    const int32_t loadedTick = gGameMode.gameTick;
    EXPECT_GE(loadedTick, savedTick);
    ticks(150);
    const auto first = blockImages();
    const int32_t endTick = gGameMode.gameTick;

    // Loaded again after a different course, with this machine's own
    // generator, view and settings changed.
    ticks(30);
    gPresentationRandom.seed(987654);
    for (int32_t n = 0; n < 17; ++n) gPresentationRandom.next();
    gMapView.scrollX += 64;
    gMenuHistory.scrollSpeedChoice = 3;
    gMenuHistory.soundOnChoice = 0;
    loadThroughTheMenus("middle");
    EXPECT_EQ(gGameMode.gameTick, loadedTick);
    ticks(endTick - gGameMode.gameTick);
    const auto second = blockImages();
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [id, bytes] : first) {
        // The music this machine plays: a game saved without a running
        // cycle starts one from this machine's own generator.
        if (id == MUSIC_CYCLE_BLOCK_ID) continue;
        EXPECT_TRUE(second.at(id) == bytes) << "block " << id;
    }
}

}  // namespace
