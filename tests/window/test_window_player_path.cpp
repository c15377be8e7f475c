// A new player's path through the game in a real window on a bare X
// server, at 1024 x 768, with a screenshot of each screen kept for a person
// to look at ("nembrel_e2e_<name>.xwd" in the test's temporary folder; the
// paths are printed): the main screen after the logos, the first mission's
// briefing on its objectives page, the mission's first picture with the
// player's bridge in view, the game on the campaign's map with a
// structure's dialog open from a click on it, the game menu, and the win
// screen; and, started as the editor starts, the map editor. Each shot is
// checked for its landmarks before it is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "audio/video_player.h"
#include "data_kit.h"
#include "kit_controls.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "screens/input_script.h"
#include "screens/interface_clicks.h"
#include "screens/menu_history.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/campaign_writer.h"
#include "support/sprite_set_writer.h"
#include "ui/dialog_window.h"
#include "window_game.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using platform::EventKind;
using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t LOGOS = 3;
constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t GAME = 14;
constexpr int32_t MAP_SELECTION = 101;
constexpr int32_t MAP_EDITOR = 12;
constexpr int32_t GAME_MENU = 5;
constexpr int32_t WAREHOUSE = 11;
// Ground north-west of player 1's base that nothing of player 1's sees at
// the first mission's start.
constexpr int32_t FOGGED_X = 227, FOGGED_Y = 214;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GLOW = 0xDA9E5D;         // the briefing's headings and titles
constexpr uint32_t EDITOR_PANEL = 0x19242E;  // the map editor's left panel

void send(EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0) {
    platform::Event event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.virtualKey = key;
    windowProcedure(event);
    windowtest::runFrames(1);
}

void clickAtScreen(int32_t x, int32_t y) {
    send(EventKind::MouseMove, x, y);
    send(EventKind::LeftDown, x, y);
    send(EventKind::LeftUp, x, y);
    windowtest::runFrames(2);
}

// A click a few pixels into a control of the centred 800 x 600 area.
void clickAt(int32_t x, int32_t y) { clickAtScreen(gDisplay.originX + x, gDisplay.originY + y); }

// A box of the centred 800 x 600 area.
Box area(int left, int top, int right, int bottom) {
    const int ox = (SCREEN_WIDTH - 800) / 2, oy = (SCREEN_HEIGHT - 600) / 2;
    return Box{ox + left, oy + top, ox + right, oy + bottom};
}

double textShare(const ScreenShot& s, const Box& box) {
    return windowtest::shareOfColour(s, box, WHITE, 40) + windowtest::shareOfColour(s, box, GLOW, 40);
}

// The share of the box in the backdrop's colour, read at a point of the
// 800 x 600 area that nothing covers: a picture drawn over the box (a tab,
// a panel, a button) leaves little of it.
double backdropShare(const ScreenShot& s, const Box& box, int backdropX, int backdropY) {
    const Box at = area(backdropX, backdropY, backdropX + 1, backdropY + 1);
    return windowtest::shareOfColour(s, box, s.at(at.left, at.top), 6);
}

// What keeps the text button at (x, y), w x 27 on the screen from reading
// as one bar, empty when nothing: the row under its top edge is one fill
// from end to end (a row of separate tiles shows their seams there), and
// both ends show the bar's edge (the centred row of tiles overhangs the
// button by up to 14 pixels).
std::string oneBar(const ScreenShot& s, int x, int y, int w) {
    const uint32_t fill = s.at(x + w / 2, y + 4);
    const double same = windowtest::shareOfColour(s, Box{x + 4, y + 4, x + w - 4, y + 5}, fill, 8);
    const uint32_t edge = windowtest::widened(static_cast<uint16_t>(datakit::TEXT_BUTTON_EDGE_COLOUR));
    bool left = false, right = false;
    for (int d = -14; d <= 2; ++d) {
        left = left || windowtest::closeTo(s.at(x + d, y + 13), edge, 12);
        right = right || windowtest::closeTo(s.at(x + w - 1 - d, y + 13), edge, 12);
    }
    if (same > 0.98 && left && right) return "";
    char text[160];
    std::snprintf(text, sizeof text, "button at (%d, %d): %.3f of its top row in one fill, edge at the left %d, right %d",
                  x, y, same, left, right);
    return text;
}

// The shot kept as "nembrel_e2e_<name>.xwd", its path printed for a
// person to find.
std::string keep(const windowtest::WindowGame& game, const char* name) {
    const std::string path = windowtest::keepShot(game.screenFile(), std::string("e2e_") + name);
    std::printf("screenshot %s: %s\n", name, path.c_str());
    return path;
}

// Player 1's bridge, or the site it stands on before the first tick.
int32_t playersBridge() {
    for (int32_t type : {35, 108})
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
            const StructureRecord& r = gStructureManager.records[slot];
            if (isLiveState(r.state) && r.owner == MISSION_PLAYER && r.type() == type) return slot;
        }
    return 0;
}

class PlayerPathWindow : public ::testing::Test {
protected:
    void startWith(const CommandLine& line) {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        gDisplay.displaySize = DISPLAY_1024X768;
        game_.startUp(line);
        gEdgeScroll.speedBasis = 0;
        windowtest::runFrames(1);
    }
    void TearDown() override { game_.stop(); }

    // The mission's first picture, before anything scrolls: player 1's
    // bridge in the view, and the ground round its middle drawn (the fog
    // the mission's start lays over the map is drawn black, as is the rest
    // of the view here).
    void expectBridgeInOpeningView() {
        ASSERT_TRUE(windowtest::until([] { return playersBridge() != 0; }));
        // The pointer rests over the map, away from the window's edges,
        // where it would scroll the view.
        windowtest::followPostedPointer();
        windowtest::post(EventKind::MouseMove, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        windowtest::runFrames(2);
        const StructureRecord& b = gStructureManager.records[playersBridge()];
        const int32_t n = b.def()->footprint;
        int32_t ix = 0, iy = 0;
        ASSERT_TRUE(imagePointOfTile(b.tileX + n / 2, b.tileY + n / 2, &ix, &iy))
            << "the bridge's middle is not in the opening view";
        const Box bridge{ix - 48, iy - 24, ix + 48, iy + 24};
        int32_t fx = 0, fy = 0;
        const bool fogInView = imagePointOfTile(FOGGED_X, FOGGED_Y, &fx, &fy);
        const Box fog{fx - 48, fy - 24, fx + 48, fy + 24};
        ScreenShot shot;
        // Unseen ground takes the darkest shade, all but black.
        constexpr int FOG_SHADE_TOLERANCE = 8;
        EXPECT_EQ(gMapGrid.viewedFog()[MapView::tileToSlot(FOGGED_X, FOGGED_Y)], FOG_UNSEEN);
        const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            return windowtest::shareOfColour(s, bridge, 0x000000, 2) < 0.05 &&
                   (!fogInView || windowtest::shareOfColour(s, fog, 0x000000, FOG_SHADE_TOLERANCE) > 0.9);
        });
        const std::string kept = keep(game_, "mission_start");
        EXPECT_TRUE(seen) << "black round the bridge " << windowtest::shareOfColour(shot, bridge, 0x000000, 2)
                          << " at " << ix << ", " << iy << "; on the fog " << windowtest::shareOfColour(shot, fog, 0x000000, FOG_SHADE_TOLERANCE)
                          << "; see " << kept;
    }

    windowtest::WindowGame game_;
};

TEST_F(PlayerPathWindow, FromTheMainScreenThroughTheFirstMissionToItsWin) {
    startWith(CommandLine{});
    if (IsSkipped() || HasFatalFailure()) return;

    // The logos give way to the main screen on a click each.
    ASSERT_TRUE(windowtest::reachState(LOGOS));
    for (int n = 0; n < 4 && gGameMode.state == LOGOS; ++n) clickAt(400, 300);
    ASSERT_TRUE(windowtest::reachState(MAIN_SCREEN));
    {
        const datakit::FrontEndLandmark& l = datakit::MAIN_SCREEN_LANDMARK;
        const Box landmark = area(l.x + 4, l.y + 4, l.x + l.w - 4, l.y + l.h - 4);
        const Box frame{0, 0, SCREEN_WIDTH, (SCREEN_HEIGHT - 600) / 2 - 4};
        const uint32_t landmarkColour = windowtest::widened(static_cast<uint16_t>(l.colour));
        const uint32_t frameColour = windowtest::widened(datakit::FRAME_COLOUR);
        ScreenShot shot;
        const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            return windowtest::shareOfColour(s, landmark, landmarkColour, 12) > 0.9 &&
                   windowtest::shareOfColour(s, frame, frameColour, 12) > 0.9;
        });
        const std::string kept = keep(game_, "main_screen");
        EXPECT_TRUE(seen) << "landmark " << windowtest::shareOfColour(shot, landmark, landmarkColour, 12)
                          << ", frame " << windowtest::shareOfColour(shot, frame, frameColour, 12) << "; see " << kept;
    }

    // Play, the kit's campaign, and its first mission's briefing on the
    // objectives page once the intro has shown the tabs.
    clickAt(163, 464);
    ASSERT_TRUE(windowtest::reachState(PLAY_SCREEN)) << "state " << gGameMode.state;
    clickAt(79, 26);
    ASSERT_TRUE(windowtest::reachState(BRIEFING_STATE)) << "state " << gGameMode.state;
    {
        // The panel's opening film plays on the briefing's area, not on
        // the frame round it.
        const Box frame{0, 0, SCREEN_WIDTH, (SCREEN_HEIGHT - 600) / 2 - 4};
        const uint32_t frameColour = windowtest::widened(datakit::FRAME_COLOUR);
        // The half-second film may be over on a slow machine by now; its
        // place is read while it plays.
        const VideoChannel& film = gVideoPlayer.channels[7];
        if (gVideoPlayer.isOpen(7)) {
            EXPECT_EQ(film.x, gDisplay.originX + 10);
            EXPECT_EQ(film.y, gDisplay.originY + 8);
        }
        ScreenShot shot;
        ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &shot, 1));
        const std::string kept = keep(game_, "briefing_opening");
        EXPECT_GT(windowtest::shareOfColour(shot, frame, frameColour, 12), 0.98) << "see " << kept;
    }
    ASSERT_TRUE(windowtest::until([] { return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount; }))
        << "intro step " << gBriefing.introStep << ", tabs " << gBriefing.tabsShown;
    int32_t objectives = -1;
    for (int32_t k = 0; k < gBriefing.pageCount; ++k)
        if (gBriefing.pageKinds[k] == 5) objectives = k;
    ASSERT_GE(objectives, 0);
    {
        ScreenShot before;
        ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
        briefingButtonHandler(TAB_BASE - objectives);
        ASSERT_EQ(gBriefing.selectedPage, objectives);
        const Box list = area(110, 97, 745, 487);
        // The page tabs down the left and the start button, over the sky.
        const Box tabs = area(12, 70, 56, 100 + 58 * 3);
        const Box start = area(728, 554, 784, 578);
        ScreenShot shot;
        const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            return textShare(s, list) > 0.001 && windowtest::changedShare(before, s, list) > 0.004 &&
                   backdropShare(s, tabs, 300, 450) < 0.3 && backdropShare(s, start, 300, 450) < 0.3;
        });
        const std::string kept = keep(game_, "briefing");
        EXPECT_TRUE(seen) << "text " << textShare(shot, list) << ", changed "
                          << windowtest::changedShare(before, shot, list) << ", sky under the tabs "
                          << backdropShare(shot, tabs, 300, 450) << ", under the start button "
                          << backdropShare(shot, start, 300, 450) << "; see " << kept;
    }

    // Start: the game on the campaign's map. A click on player 1's code
    // console opens its dialog over the map.
    clickAt(724 + 20, 550 + 10);
    ASSERT_TRUE(windowtest::reachState(GAME)) << "state " << gGameMode.state;
    expectBridgeInOpeningView();
    if (HasFatalFailure()) return;
    // The first of player 1's structures with a dialog of its own that the
    // pointer picks in the view over it.
    windowtest::followPostedPointer();
    int32_t picked = 0, px = 0, py = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS && picked == 0; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (!isLiveState(r.state) || r.owner != MISSION_PLAYER) continue;
        // A structure a click opens a dialog for: one with a name of its
        // own, and not a store (whose click opens the bridge's trade page).
        const StructureTypeDef* d = structureTypeDef(r.type());
        const int32_t type = r.type();
        if (d == nullptr || d->nameTextId == 0 || type == WAREHOUSE || type == 35 || type == 108) continue;
        gMapView.centreOnTile(r.centreX, r.centreY);
        windowtest::runFrames(3);
        int32_t ix = 0, iy = 0;
        if (!imagePointOfTile(r.centreX, r.centreY, &ix, &iy)) continue;
        if (!windowtest::pointOnStructure(slot, ix, iy, &px, &py)) continue;
        picked = slot;
    }
    ASSERT_NE(picked, 0) << "the pointer picks none of player 1's structures";
    {
        windowtest::post(EventKind::MouseMove, 2, SCREEN_HEIGHT / 2);
        windowtest::runFrames(2);
        ScreenShot before;
        ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
        ASSERT_TRUE(windowtest::pointOnStructure(picked, px, py, &px, &py));
        windowtest::postClick(px, py);
        ASSERT_TRUE(windowtest::until([] {
            const int32_t id = gMainDialogWindow.shownId;
            return id == DIALOG_STRUCTURE_INFO || id == DIALOG_STRUCTURE_JOB;
        })) << "dialog " << gMainDialogWindow.shownId << " after a click on type " << gStructureManager.records[picked].type()
            << ", side " << gSideDialogWindow.shownId << ", state " << gGameMode.state << ", picked " << gMapView.pickedStructure;
        windowtest::post(EventKind::MouseMove, 2, SCREEN_HEIGHT / 2);
        windowtest::runFrames(1);
        const DialogDef& d = gMainDialogWindow.shown;
        const Box dialog{d.x, d.y, d.x + d.w, d.y + d.h};
        const Box title{d.x, d.y, d.x + d.w / 2, d.y + 40};
        ScreenShot shot;
        const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            // Drawn over the map: its title in white at its top left, more
            // white than the map's pale floors showed there before.
            return windowtest::changedShare(before, s, dialog) > 0.005 &&
                   windowtest::shareOfColour(s, title, WHITE, 40) >
                       windowtest::shareOfColour(before, title, WHITE, 40) + 0.01;
        });
        const std::string kept = keep(game_, "structure_panel");
        EXPECT_TRUE(seen) << "changed " << windowtest::changedShare(before, shot, dialog) << ", white in the title "
                          << windowtest::shareOfColour(shot, title, WHITE, 40) << " against "
                          << windowtest::shareOfColour(before, title, WHITE, 40) << " before; see " << kept;
        gMainDialogWindow.close();
        windowtest::runFrames(2);
    }

    // Escape: the game menu, centred, its frame's edge and its white labels.
    {
        ScreenShot before;
        ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
        send(EventKind::KeyDown, 0, 0, platform::VK_ESCAPE);
        send(EventKind::KeyUp, 0, 0, platform::VK_ESCAPE);
        ASSERT_TRUE(windowtest::until([] { return gMenuHistory.openMenuId == GAME_MENU; }));
        const DialogDef& d = gMainDialogWindow.shown;
        const Box labels{d.x + 100, d.y + 78, d.x + 400, d.y + 78 + 32 * 8};
        const Box top{d.x + 20, d.y - 30, d.x + 480, d.y + 6};
        const uint32_t edge = windowtest::widened(datakit::MENU_FRAME_EDGE_COLOUR);
        ScreenShot shot;
        const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            // White labels over the map, more white than its pale floors
            // showed there before.
            return windowtest::shareOfColour(s, labels, WHITE, 40) >
                       windowtest::shareOfColour(before, labels, WHITE, 40) + 0.01 &&
                   windowtest::shareOfColour(s, top, edge, 16) > 0.02;
        });
        const std::string kept = keep(game_, "game_menu");
        EXPECT_TRUE(seen) << "labels " << windowtest::shareOfColour(shot, labels, WHITE, 40) << " against "
                          << windowtest::shareOfColour(before, labels, WHITE, 40) << " before, edge "
                          << windowtest::shareOfColour(shot, top, edge, 16) << "; see " << kept;
        // Save game, the first of its buttons, away from the pointer.
        EXPECT_EQ(oneBar(shot, d.x + 100, d.y + 78, 300), "") << "see " << kept;
        gMenuHistory.closeMenu();
        windowtest::runFrames(2);
    }

    // The win as the first mission asks it: the food in the warehouse, the
    // credits and the flag of its timed gifts. The win screen shows its
    // picture and its title once the count-up has ended.
    for (StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == WAREHOUSE && r.owner == MISSION_PLAYER)
            r.addGoods(GOODS_FOOD, support::SAMPLE_WIN_FOOD, 0);
    gGameSession.players[MISSION_PLAYER].credits = support::SAMPLE_GIFT_CREDITS;
    gMissionManager.missionFlags[1] = 1;
    ASSERT_TRUE(windowtest::reachState(WIN_STATE)) << "result " << gMissionManager.result;
    {
        const Box picture = area(20, 80, 140, 300);
        const Box title = area(200, 375, 600, 420);
        const uint32_t pictureColour = windowtest::widened(support::rgb555(4, 10, 18));
        // The panel behind the title and the next button, over the ground
        // of the picture.
        const Box panel = area(160, 340, 200, 400);
        const Box next = area(728, 554, 784, 578);
        ScreenShot shot;
        const bool seen = windowtest::shootUntil(
            game_.screenFile(), &shot,
            [&](const ScreenShot& s) {
                return windowtest::shareOfColour(s, picture, pictureColour, 12) > 0.5 && textShare(s, title) > 0.01 &&
                       backdropShare(s, panel, 100, 360) < 0.3 && backdropShare(s, next, 700, 570) < 0.3;
            },
            200);
        const std::string kept = keep(game_, "win_screen");
        EXPECT_TRUE(seen) << "picture " << windowtest::shareOfColour(shot, picture, pictureColour, 12) << ", title "
                          << textShare(shot, title) << ", picture under the panel " << backdropShare(shot, panel, 100, 360)
                          << ", under the next button " << backdropShare(shot, next, 700, 570) << "; see " << kept;
    }
}

// What a new player reads on the front end before hovering anything: each
// of the main screen's buttons carries its words, and the options menu it
// opens shows each of its buttons as one bar.
TEST_F(PlayerPathWindow, TheMainScreensButtonsCarryTheirWordsAndItsMenuOneBarEach) {
    startWith(CommandLine{});
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(windowtest::reachState(LOGOS));
    for (int n = 0; n < 4 && gGameMode.state == LOGOS; ++n) clickAt(400, 300);
    ASSERT_TRUE(windowtest::reachState(MAIN_SCREEN));
    send(EventKind::MouseMove, 2, 2);

    struct Button {
        const char* name;
        int x, y;
        int32_t item;
    };
    // Their places and sprite items on the main screen; the words are the
    // kit's, near white with a dark shadow.
    const Button buttons[] = {{"play", 155, 456, 33},    {"tutorial", 299, 483, 34}, {"options", 420, 483, 35},
                              {"quit", 12, 526, 32},     {"extras", 536, 483, 36},   {"credits", 714, 552, 37}};
    const uint32_t words = windowtest::widened(support::rgb555(31, 31, 29));
    auto wordsIn = [&](const ScreenShot& s, const Button& b) {
        const int face = datakit::frontEndFaceWidth(b.item, 160);
        return windowtest::shareOfColour(s, area(b.x + 6, b.y + 4, b.x + face - 6, b.y + 28), words, 40);
    };
    ScreenShot shot;
    const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
        for (const Button& b : buttons)
            if (wordsIn(s, b) < 0.02) return false;
        return true;
    });
    const std::string kept = keep(game_, "main_screen_buttons");
    EXPECT_TRUE(seen) << "see " << kept;
    for (const Button& b : buttons) EXPECT_GE(wordsIn(shot, b), 0.02) << b.name << "; see " << kept;
    // Nowhere else on the sky: the words are the buttons'.
    EXPECT_LT(windowtest::shareOfColour(shot, area(100, 100, 700, 440), words, 40), 0.001) << "see " << kept;

    // Options: the menu over the main screen, its four buttons.
    clickAt(420 + 20, 483 + 16);
    ASSERT_TRUE(windowtest::until([] { return gMenuHistory.openMenuId == MENU_ID_FRONT_END_OPTIONS; }));
    send(EventKind::MouseMove, 2, 2);
    const DialogDef& d = gMainDialogWindow.shown;
    const int rows[] = {118, 153, 188, 250};
    ScreenShot menu;
    const bool drawn = windowtest::shootUntil(game_.screenFile(), &menu, [&](const ScreenShot& s) {
        for (int y : rows)
            if (!oneBar(s, d.x + 100, d.y + y, 300).empty()) return false;
        return true;
    });
    const std::string menuKept = keep(game_, "options_menu");
    EXPECT_TRUE(drawn) << "see " << menuKept;
    for (int y : rows) EXPECT_EQ(oneBar(menu, d.x + 100, d.y + y, 300), "") << "see " << menuKept;
}

TEST_F(PlayerPathWindow, TheMapEditorOnTheKitsMap) {
    CommandLine line;
    line.editor = true;
    startWith(line);
    if (IsSkipped() || HasFatalFailure()) return;
    startEditorFromCommandLine();
    ASSERT_TRUE(windowtest::reachState(MAP_SELECTION));
    windowtest::runFrames(4);
    keep(game_, "map_selection");
    // The kit's map opened by a double click on its row; the double
    // click's time is the machine's, so it is tried again.
    int32_t row = -1;
    for (int32_t r = 0; r < gMenuHistory.listCount && r < 17; ++r)
        if (std::string(gFileService.listedName(gMenuHistory.rowOrder[r])) == "sample") row = r;
    ASSERT_GE(row, 0) << "the kit's map is listed";
    const double sx = static_cast<double>(SCREEN_WIDTH) / gDisplay.modeWidth;
    const double sy = static_cast<double>(SCREEN_HEIGHT) / gDisplay.modeHeight;
    const int32_t x = gDisplay.originX + 300, y = gDisplay.originY + 62 + 24 * row + 12;
    for (int attempt = 0; attempt < 5 && gGameMode.state == MAP_SELECTION; ++attempt) {
        clickAtScreen(x, y);
        send(EventKind::LeftDown, x, y);
        send(EventKind::LeftUp, x, y);
        windowtest::runFrames(4);
    }
    ASSERT_TRUE(windowtest::reachState(MAP_EDITOR)) << "state " << gGameMode.state;
    send(EventKind::MouseMove, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
    // The left panel in its colour below the minimap's frame and left of
    // its menu's words, the frame's top edge drawn, the map beside them.
    const Box panel{static_cast<int>(4 * sx), static_cast<int>(200 * sy), static_cast<int>(36 * sx),
                    static_cast<int>(560 * sy)};
    const Box frameTop{static_cast<int>(12 * sx), static_cast<int>(4 * sy), static_cast<int>(150 * sx),
                       static_cast<int>(4 * sy) + 2};
    const uint32_t frameEdge = windowtest::widened(static_cast<uint16_t>(datakit::PANEL_TILE_EDGE_COLOUR));
    const Box map{static_cast<int>(400 * sx), static_cast<int>(200 * sy), static_cast<int>(700 * sx),
                  static_cast<int>(400 * sy)};
    ScreenShot shot;
    const bool seen = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
        return windowtest::shareOfColour(s, panel, EDITOR_PANEL, 10) > 0.9 &&
               windowtest::shareOfColour(s, frameTop, frameEdge, 12) > 0.9 &&
               windowtest::shareOfColour(s, map, 0x000000, 8) < 0.5;
    });
    const std::string kept = keep(game_, "map_editor");
    EXPECT_TRUE(seen) << "panel " << windowtest::shareOfColour(shot, panel, EDITOR_PANEL, 10) << ", minimap frame "
                      << windowtest::shareOfColour(shot, frameTop, frameEdge, 12) << ", black map "
                      << windowtest::shareOfColour(shot, map, 0x000000, 8) << "; see " << kept;
}

}  // namespace
