// The menus in a real window on a bare X server, at 1024 x 768, over the
// kit's sample map: Escape shows the game menu centred with its frame and
// white labels; its load button shows the saved games, the two good ones in
// white and a file of random bytes in grey.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/input.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screens/menu_history.h"
#include "ui/dialog_window.h"
#include "window_game.h"

namespace {

using platform::EventKind;
using windowtest::Box;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GREY = 0xA0A0A0;
// The save list's rows within its dialog.
constexpr int ROW_X = 310;
constexpr int ROW_Y = 77;
constexpr int ROW_HEIGHT = 24;
constexpr int ROW_WIDTH = 336;

class MenusWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        CommandLine line;
        line.mapName = "sample";
        game_.startUp(line);
        ASSERT_TRUE(startMapFromCommandLine(line.mapName));
        // The pointer of the private server may rest on an edge: the view
        // holds still.
        gEdgeScroll.speedBasis = 0;
        windowtest::runFrames(3);
        ASSERT_EQ(gGameMode.state, 14);
    }
    void TearDown() override { game_.stop(); }

    static void send(EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.virtualKey = key;
        windowProcedure(event);
        windowtest::runFrames(1);
    }
    static void escape() {
        send(EventKind::KeyDown, 0, 0, platform::VK_ESCAPE);
        send(EventKind::KeyUp, 0, 0, platform::VK_ESCAPE);
        windowtest::runFrames(2);
    }
    // A click into the dialog the main window shows, then the pointer put
    // away from it so that nothing is drawn hovered.
    static void clickDialog(int32_t x, int32_t y) {
        ASSERT_NE(gMainDialogWindow.shownId, -1);
        const int32_t sx = gMainDialogWindow.shown.x + x, sy = gMainDialogWindow.shown.y + y;
        send(EventKind::MouseMove, sx, sy);
        send(EventKind::LeftDown, sx, sy);
        send(EventKind::LeftUp, sx, sy);
        send(EventKind::MouseMove, 2, 2);
        windowtest::runFrames(2);
    }
    // A box of the game's picture as the screen shows it (the window may
    // scale the picture to the whole screen).
    static Box onScreen(const windowtest::ScreenShot& shot, int left, int top, int right, int bottom) {
        const double sx = static_cast<double>(shot.width) / gDisplay.modeWidth;
        const double sy = static_cast<double>(shot.height) / gDisplay.modeHeight;
        return Box{static_cast<int>(left * sx), static_cast<int>(top * sy), static_cast<int>(right * sx),
                   static_cast<int>(bottom * sy)};
    }
    static Box dialogBox(const windowtest::ScreenShot& shot, int x, int y, int w, int h) {
        const DialogDef& d = gMainDialogWindow.shown;
        return onScreen(shot, d.x + x, d.y + y, d.x + x + w, d.y + y + h);
    }
    static bool writeSave(const char* name) {
        SaveBlockList list;
        buildGameStateBlockList(list);
        return gFileService.buildPath(FOLDER_USER_SAVES, name) != 0 && gSaveDataFile.write(list.entries());
    }
    static int rowOf(const char* name) {
        const MenuHistory& m = gMenuHistory;
        for (int r = 0; r < m.listCount; ++r)
            if (std::string(gFileService.listedName(m.rowOrder[r])) == name) return r;
        return -1;
    }

    windowtest::WindowGame game_;
};

TEST_F(MenusWindow, TheGameMenuAndTheLoadListShowOverTheMap) {
    windowtest::ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    escape();
    ASSERT_EQ(gMenuHistory.openMenuId, 5);
    // Centred on the game's picture.
    const DialogDef& d = gMainDialogWindow.shown;
    EXPECT_NEAR(d.x, (static_cast<int>(gDisplay.modeWidth) - 500) / 2, 1);
    EXPECT_NEAR(d.y, (static_cast<int>(gDisplay.modeHeight) - 357) / 2, 1);
    // Shots until the menu's labels show (a busy machine may show the frame
    // before them).
    windowtest::ScreenShot menu;
    const Box labels = dialogBox(before, 100, 78, 300, 32 * 8);
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &menu));
        if (windowtest::shareOfColour(menu, labels, WHITE, 40) > 0.01) break;
    }
    const std::string menuShot = windowtest::keepShot(game_.screenFile(), "game_menu_1024");
    // The menu's frame round it, with its outer edge at the top.
    const Box top = dialogBox(menu, 20, -30, 460, 36);
    EXPECT_GT(windowtest::shareOfColour(menu, top, windowtest::widened(datakit::MENU_FRAME_EDGE_COLOUR), 16), 0.02)
        << "the frame is drawn; see " << menuShot;
    // The eight buttons' frames over the map, with their labels in white.
    const Box buttons = dialogBox(menu, 100, 78, 300, 32 * 8);
    EXPECT_GT(windowtest::changedShare(before, menu, buttons), 0.5) << "the buttons are drawn; see " << menuShot;
    EXPECT_GT(windowtest::shareOfColour(menu, buttons, WHITE, 40), 0.01) << "see " << menuShot;
    EXPECT_LT(windowtest::shareOfColour(before, buttons, WHITE, 40), 0.002) << "see " << menuShot;

    // Two saves and a file of random bytes in the saves folder.
    gMenuHistory.closeMenu();
    std::snprintf(gGameMode.userName, sizeof gGameMode.userName, "%s", "Demo");
    ASSERT_EQ(gFileService.createUserFolders("Demo"), 1);
    ASSERT_TRUE(writeSave("alpha.sav"));
    ASSERT_TRUE(writeSave("beta.sav"));
    std::mt19937 random(11);
    std::vector<uint8_t> noise(4000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "noise.sav"), 1);
    ASSERT_TRUE(platform::writeGameFile(gFileService.currentPath(), noise.data(), noise.size()));
    platform::clearDirectoryCache();
    windowtest::runFrames(2);
    escape();
    ASSERT_EQ(gMenuHistory.openMenuId, 5);
    clickDialog(100 + 150, 78 + 32 * 1 + 13);  // load
    ASSERT_EQ(gMenuHistory.openMenuId, 9);
    ASSERT_EQ(gMenuHistory.listCount, 3);
    // What is wrong with the rows in a shot, "" when nothing: each name in
    // white or, for the unreadable file, in grey, the other colour well
    // below it. Shots are taken until one shows the list drawn whole.
    const auto rowsWrong = [](const windowtest::ScreenShot& shot) -> std::string {
        for (const char* name : {"alpha", "beta", "noise"}) {
            const int row = rowOf(name);
            if (row < 0) return std::string(name) + " is not listed";
            // The name's part of the row, clear of the map's peeps by the dates.
            const Box box = dialogBox(shot, ROW_X, ROW_Y + ROW_HEIGHT * row, 190, ROW_HEIGHT);
            const double white = windowtest::shareOfColour(shot, box, WHITE, 24);
            const double grey = windowtest::shareOfColour(shot, box, GREY, 24);
            const bool unreadable = std::string(name) == "noise";
            const double shown = unreadable ? grey : white;
            const double other = unreadable ? white : grey;
            if (shown < 0.004 || other > shown / 4) {
                char text[160];
                std::snprintf(text, sizeof text, "%s: white %.4f, grey %.4f", name, white, grey);
                return text;
            }
        }
        return "";
    };
    windowtest::ScreenShot list;
    std::string wrong = "no screen shot";
    for (int attempt = 0; attempt < 20 && !wrong.empty(); ++attempt) {
        if (!windowtest::shoot(game_.screenFile(), &list)) break;
        wrong = rowsWrong(list);
    }
    const std::string listShot = windowtest::keepShot(game_.screenFile(), "load_list_1024");
    EXPECT_EQ(wrong, "") << "the good rows are white and the unreadable one grey; see " << listShot;
}

}  // namespace
