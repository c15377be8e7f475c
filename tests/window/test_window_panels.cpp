// The game screen's panels in a real window on a bare X server, at 1024 x
// 768, over the kit's sample map: the bar's right-anchored buttons stand
// 224 pixels right of their 800 x 600 places, a build menu and the
// colonist panel open for their colonist, and the bridge shows its gauges'
// figures and the colonists' tiles on its first page, over its backdrop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "platform/events.h"
#include "screens/bridge_screen.h"
#include "screens/build_menus.h"
#include "screens/colonist_panels.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "screens/interface_clicks.h"
#include "screens/main_bar.h"
#include "screens/structure_dialogs.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "window_game.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace {

using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int RIGHT_SHIFT = SCREEN_WIDTH - 800;
constexpr int BAR_TOP = 20;
constexpr int FACE = 48;  // the bar buttons' round faces
constexpr int32_t BUILD_CATEGORY = 4;
constexpr uint32_t FACE_ICON = 0xC540FF;  // the kit's first cast face

// The faces of the options set: grey with blue over it, lit from the top
// left, darker while pressed (the kit's look of its pause, speed and menu
// buttons).
bool optionsFace(uint32_t pixel) {
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return r >= 50 && r <= 200 && std::abs(r - g) <= 12 && b - r >= 30 && b - r <= 70;
}
double shareOfFace(const ScreenShot& s, const Box& box) {
    int hits = 0, total = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            ++total;
            if (optionsFace(s.at(x, y))) ++hits;
        }
    return total == 0 ? 0 : static_cast<double>(hits) / total;
}
// The top of a bar button's round face at x (its 800 x 600 place): the
// face's top edge stands at the button's y, and the map below the bar's
// top strip covers the rest.
Box faceTop(int x) { return Box{x + FACE / 2 - 6, BAR_TOP + 3, x + FACE / 2 + 6, BAR_TOP + 9}; }

class PanelsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        // The game's own picture at the screen's size, not the 800 x 600
        // one scaled up.
        gDisplay.displaySize = DISPLAY_1024X768;
        CommandLine line;
        line.mapName = "sample";
        game_.startUp(line);
        ASSERT_TRUE(startMapFromCommandLine(line.mapName));
        gEdgeScroll.speedBasis = 0;
        windowtest::runFrames(3);
        ASSERT_EQ(gGameMode.state, 14);
        ASSERT_EQ(gDisplay.modeWidth, SCREEN_WIDTH);
        ASSERT_EQ(gDisplay.modeHeight, SCREEN_HEIGHT);
    }
    void TearDown() override { game_.stop(); }

    // Colonists of the local player on the roster, as the mission's start
    // would give them: the sample map comes with none.
    static void addColonists(int count) {
        const int32_t local = gMultiplayerManager.localPlayer;
        for (int k = 0; k < count; ++k) {
            const int32_t slot = gPeepManager.createPeep(local, (248 + 2 * k) * 8, 252 * 8, 8, 1);
            ASSERT_NE(slot, 0);
            gGameSession.addToRoster(local, slot);
            // A face of the cast for the bridge's tiles.
            PeepRecord* p = gPeepManager.peepInSlot(slot);
            ASSERT_NE(p, nullptr);
            if (p->castId() == 0 && p->kindCopy >= 1)
                gPeepManager.characterTemplates[p->kindCopy - 1].words[TEMPLATE_PARAM_CAST_INDEX] = 1 + k;
        }
        windowtest::runFrames(2);
    }
    static Box dialogBox(const DialogDef& d, int x, int y, int w, int h) {
        return Box{d.x + x, d.y + y, d.x + x + w, d.y + y + h};
    }

    windowtest::WindowGame game_;
};

TEST_F(PanelsWindow, TheBarsRightButtonsStandFurtherRightAndABuildMenuOpens) {
    const int rightButtons[] = {770, 439, 476, 513};  // menu, pause, the two speeds
    ScreenShot bar;
    const auto allShifted = [&](const ScreenShot& s) {
        for (int x : rightButtons)
            if (shareOfFace(s, faceTop(x + RIGHT_SHIFT)) < 0.6) return false;
        return true;
    };
    const bool shown = windowtest::shootUntil(game_.screenFile(), &bar, allShifted);
    const std::string barShot = windowtest::keepShot(game_.screenFile(), "main_bar_1024");
    ASSERT_EQ(bar.width, SCREEN_WIDTH);
    for (int x : rightButtons) {
        EXPECT_GT(shareOfFace(bar, faceTop(x + RIGHT_SHIFT)), 0.6)
            << "no button face at " << x + RIGHT_SHIFT << "; see " << barShot;
        // Where the 800 x 600 screen has them the map shows through.
        EXPECT_LT(shareOfFace(bar, faceTop(x)), 0.3) << "a face at the unshifted " << x << "; see " << barShot;
    }
    EXPECT_TRUE(shown) << "see " << barShot;

    // The pause button pressed: its face is drawn sunk and darker.
    onMainBarButton(BAR_PAUSE);
    ASSERT_EQ(gGameMode.paused, 1);
    ScreenShot paused;
    const Box pauseBox = faceTop(439 + RIGHT_SHIFT);
    windowtest::shootUntil(game_.screenFile(), &paused,
                           [&](const ScreenShot& s) { return windowtest::changedShare(bar, s, pauseBox) > 0.5; });
    EXPECT_GT(windowtest::changedShare(bar, paused, pauseBox), 0.5)
        << "see " << windowtest::keepShot(game_.screenFile(), "main_bar_paused_1024");
    onMainBarButton(BAR_NORMAL_SPEED);

    // A build category's button opens its menu over the map.
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    onMainBarButton(BUILD_CATEGORY);
    ASSERT_TRUE(windowtest::until([] {
        const int32_t id = gMainDialogWindow.shownId;
        return id == BUILD_MENU_SMALL || id == BUILD_MENU_MEDIUM || id == BUILD_MENU_LARGE;
    })) << "dialog " << gMainDialogWindow.shownId;
    EXPECT_EQ(gMainBar.openCategory, BUILD_CATEGORY);
    EXPECT_GT(gBuildMenu.count, 0);
    const DialogDef& d = gMainDialogWindow.shown;
    const Box menuBox = dialogBox(d, 0, 0, d.w, d.h);
    ScreenShot menu;
    // The menu draws over the map without a panel: its title in white and
    // its entries' pictures.
    const auto menuDrawn = [&](const ScreenShot& s) {
        return windowtest::changedShare(before, s, menuBox) > 0.03 &&
               windowtest::shareOfColour(s, menuBox, 0xFFFFFF, 40) > 0.0003;
    };
    const bool drawn = windowtest::shootUntil(game_.screenFile(), &menu, menuDrawn);
    const std::string menuShot = windowtest::keepShot(game_.screenFile(), "build_menu_1024");
    EXPECT_TRUE(drawn) << "changed " << windowtest::changedShare(before, menu, menuBox) << ", white "
                       << windowtest::shareOfColour(menu, menuBox, 0xFFFFFF, 40) << ", before "
                       << windowtest::shareOfColour(before, menuBox, 0xFFFFFF, 40) << "; see " << menuShot;
    EXPECT_LT(windowtest::shareOfColour(before, menuBox, 0xFFFFFF, 40), 0.0003) << "see " << menuShot;
}

TEST_F(PanelsWindow, TheColonistPanelOpensOnTheSideForTheSelectedColonist) {
    addColonists(1);
    if (HasFatalFailure()) return;
    rebuildBridgeColonists();
    ASSERT_GT(gBridgeScreen.colonistCount, 0);
    const PeepRecord* peep = gPeepManager.peepInSlot(gBridgeScreen.colonists[0]);
    ASSERT_NE(peep, nullptr);
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    // As the roster's click picks a colonist.
    PeepManager& m = gPeepManager;
    m.selectedPeep = peep->slot;
    m.selectedPeepSerial = peep->serial;
    m.peepSelectionActive = 1;
    m.selectionPanelOpen = 1;
    gSideDialogWindow.open(DIALOG_COLONIST_PANEL);
    ASSERT_TRUE(windowtest::until([] { return gSideDialogWindow.shownId == DIALOG_COLONIST_PANEL; }));
    ASSERT_NE(validSelectedPeep(), nullptr);
    const DialogDef& d = gSideDialogWindow.shown;
    const Box panel = dialogBox(d, 0, 0, d.w, d.h);
    ScreenShot shot;
    const bool drawn =
        windowtest::shootUntil(game_.screenFile(), &shot,
                               [&](const ScreenShot& s) { return windowtest::changedShare(before, s, panel) > 0.3; });
    const std::string saved = windowtest::keepShot(game_.screenFile(), "colonist_panel_1024");
    EXPECT_TRUE(drawn) << "changed " << windowtest::changedShare(before, shot, panel) << "; see " << saved;
    // The need rows' bars: green for a need well met, at least one of the
    // seven.
    EXPECT_GT(windowtest::shareOfColour(shot, panel, 0x00FA00, 16), 0.002) << "no need bars; see " << saved;
    EXPECT_LT(windowtest::shareOfColour(before, panel, 0x00FA00, 16), 0.0005) << "see " << saved;
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL) << "the panel closed itself; see " << saved;
}

// The selected colonist's training and relationships pages open on the
// main window and draw over the map, each kept to look at.
TEST_F(PanelsWindow, TheColonistsTrainingAndRelationshipsPagesShow) {
    addColonists(2);
    if (HasFatalFailure()) return;
    rebuildBridgeColonists();
    ASSERT_GT(gBridgeScreen.colonistCount, 0);
    const PeepRecord* peep = gPeepManager.peepInSlot(gBridgeScreen.colonists[0]);
    ASSERT_NE(peep, nullptr);
    PeepManager& m = gPeepManager;
    m.selectedPeep = peep->slot;
    m.selectedPeepSerial = peep->serial;
    m.peepSelectionActive = 1;
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    struct Page {
        int32_t dialog;
        const char* name;
    };
    const Page pages[] = {{450, "colonist_training_1024"}, {452, "colonist_relationships_1024"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        gMainDialogWindow.open(page.dialog);
        ASSERT_TRUE(windowtest::until([&] { return gMainDialogWindow.shownId == page.dialog; }));
        const DialogDef& d = gMainDialogWindow.shown;
        const Box box = dialogBox(d, 0, 0, d.w, d.h);
        ScreenShot shot;
        const bool drawn = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            return windowtest::changedShare(before, s, box) > 0.3;
        });
        const std::string saved = windowtest::keepShot(game_.screenFile(), page.name);
        EXPECT_TRUE(drawn) << "changed " << windowtest::changedShare(before, shot, box) << "; see " << saved;
        gMainDialogWindow.close();
        windowtest::runFrames(2);
    }
}

TEST_F(PanelsWindow, TheBridgeShowsItsGaugesAndColonistTilesOnItsFirstPage) {
    addColonists(3);
    if (HasFatalFailure()) return;
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    onMainBarButton(BAR_BRIDGE);
    ASSERT_TRUE(windowtest::until([] { return gMainDialogWindow.shownId == BRIDGE_DIALOG; }));
    ASSERT_EQ(gBridgeScreen.page, BRIDGE_PAGE_COLONISTS);
    const DialogDef& d = gMainDialogWindow.shown;
    // The two gauges show their reserves' figures in white above their
    // bases; the list's tiles the faces of the three colonists, at the
    // top left of their tiles, and the fourth tile none.
    const Box airFigure = dialogBox(d, 115, 300, 50, 40);
    const Box powerFigure = dialogBox(d, 213, 300, 50, 40);
    const auto face = [&d](int tile) { return dialogBox(d, 289 + 80 * tile, 53, 24, 24); };
    const auto drawn = [&](const ScreenShot& s) {
        return windowtest::shareOfColour(s, airFigure, 0xFFFFFF, 40) > 0.004 &&
               windowtest::shareOfColour(s, powerFigure, 0xFFFFFF, 40) > 0.004 &&
               windowtest::shareOfColour(s, face(0), FACE_ICON, 24) > 0.3 &&
               windowtest::shareOfColour(s, face(2), FACE_ICON, 24) > 0.3;
    };
    ScreenShot shot;
    const bool shown = windowtest::shootUntil(game_.screenFile(), &shot, drawn);
    const std::string saved = windowtest::keepShot(game_.screenFile(), "bridge_page0_1024");
    EXPECT_TRUE(shown) << "air " << windowtest::shareOfColour(shot, airFigure, 0xFFFFFF, 40) << ", power "
                       << windowtest::shareOfColour(shot, powerFigure, 0xFFFFFF, 40) << ", faces "
                       << windowtest::shareOfColour(shot, face(0), FACE_ICON, 24) << " and "
                       << windowtest::shareOfColour(shot, face(2), FACE_ICON, 24) << "; see " << saved;
    EXPECT_LT(windowtest::shareOfColour(shot, face(3), FACE_ICON, 24), 0.05) << "see " << saved;
    EXPECT_LT(windowtest::shareOfColour(before, face(0), FACE_ICON, 24), 0.05) << "see " << saved;
    // The screen stands on its dark backdrop, not on the map: the strip
    // below the page buttons, where nothing else is drawn, is one dark
    // colour. And the status picture below the gauges shows whole: no
    // column of a gauge reaches down over it.
    const Box strip = dialogBox(d, 300, 565, 480, 25);
    const uint32_t backdrop = shot.at(d.x + 300, d.y + 580);
    EXPECT_LT(backdrop >> 16 & 0xFF, 0x60u) << "see " << saved;
    EXPECT_LT(backdrop >> 8 & 0xFF, 0x60u) << "see " << saved;
    EXPECT_GT(windowtest::shareOfColour(shot, strip, backdrop, 8), 0.95) << "see " << saved;
    EXPECT_GT(windowtest::changedShare(before, shot, strip), 0.9) << "the map showed there; see " << saved;
    const Box statusUnderPowerGauge = dialogBox(d, 160, 500, 40, 25);
    const uint32_t status = shot.at(d.x + 40, d.y + 420);
    EXPECT_GT(windowtest::shareOfColour(shot, statusUnderPowerGauge, status, 8), 0.95) << "see " << saved;
    EXPECT_EQ(gBridgeScreen.colonistCount, 3);
    // The bridge button again closes it.
    onMainBarButton(BAR_BRIDGE);
    EXPECT_NE(gMainDialogWindow.shownId, BRIDGE_DIALOG);
}

// Each of the bridge's other pages draws its own content over the first
// page's: the colonist tiles make way, and the page is kept to look at.
TEST_F(PanelsWindow, TheBridgesOtherPagesEachDrawTheirOwnContent) {
    addColonists(3);
    if (HasFatalFailure()) return;
    onMainBarButton(BAR_BRIDGE);
    ASSERT_TRUE(windowtest::until([] { return gMainDialogWindow.shownId == BRIDGE_DIALOG; }));
    const DialogDef& d = gMainDialogWindow.shown;
    // The page's area right of the gauges, where the first page has its
    // colonist tiles.
    const Box content = dialogBox(d, 280, 40, 480, 330);
    const auto face = [&d](int tile) { return dialogBox(d, 289 + 80 * tile, 53, 24, 24); };
    // Below the faces and above the first page's mood line the first page
    // draws nothing, so a sparse page (a title and a line on the dark
    // backdrop) shows there that it drew its own words.
    const Box words = dialogBox(d, 280, 82, 480, 230);
    ScreenShot first;
    ASSERT_TRUE(windowtest::shootUntil(game_.screenFile(), &first, [&](const ScreenShot& s) {
        return windowtest::shareOfColour(s, face(0), FACE_ICON, 24) > 0.3;
    }));
    const int32_t pages[] = {BRIDGE_PAGE_FINANCES,   BRIDGE_PAGE_CONDITION, BRIDGE_PAGE_TRAINING,
                             BRIDGE_PAGE_OBJECTIVES, BRIDGE_PAGE_TOURISM,   BRIDGE_PAGE_TRADE,
                             BRIDGE_PAGE_SURVEY,     BRIDGE_PAGE_PRODUCTION};
    for (const int32_t page : pages) {
        SCOPED_TRACE("page " + std::to_string(page));
        openBridgeScreen(page, 0);
        ASSERT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
        ScreenShot shot;
        const bool drawn = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
            return windowtest::shareOfColour(s, face(0), FACE_ICON, 24) < 0.05 &&
                   (windowtest::changedShare(first, s, content) > 0.02 ||
                    windowtest::changedShare(first, s, words) > 0.002);
        });
        const std::string saved =
            windowtest::keepShot(game_.screenFile(), "bridge_page" + std::to_string(page) + "_1024");
        EXPECT_TRUE(drawn) << "faces " << windowtest::shareOfColour(shot, face(0), FACE_ICON, 24) << ", changed "
                           << windowtest::changedShare(first, shot, content) << ", words "
                           << windowtest::changedShare(first, shot, words) << "; see " << saved;
        EXPECT_EQ(gBridgeScreen.page, page) << "see " << saved;
    }
}

TEST_F(PanelsWindow, TheStaffDialogOpensFromAMapClickOnAStructureWithAJob) {
    // The first type of the build items with a worker job its staff
    // dialog lists colonists for, on a free site in the middle of the view.
    int32_t item = 0, siteX = 0, siteY = 0, job = 0;
    const StructureTypeDef* def = nullptr;
    for (int32_t type = 1; type < 157 && item == 0; ++type) {
        const StructureTypeDef* d = structureTypeDef(type);
        const int32_t candidate = structureTypeToItemId(type);
        if (d == nullptr || candidate <= 0 || d->workerJob <= 0 || trainingCodeForWork(d->workerJob) == 0) continue;
        for (int32_t y = 235; y < 265 && item == 0; ++y)
            for (int32_t x = 235; x < 265 && item == 0; ++x) {
                gMapGrid.testStructurePlacement(1, x, y, candidate, 0, d->footprint, 1, PLACEMENT_FOR_INTERFACE);
                if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
                item = candidate;
                siteX = x;
                siteY = y;
                def = d;
                job = d->workerJob;
            }
    }
    ASSERT_NE(item, 0) << "no build item with a worker job has a free site";
    gGameSession.players[gMultiplayerManager.localPlayer].credits = 1000000;
    addColonists(3);
    if (HasFatalFailure()) return;
    // Two of the three trained for the job.
    const int32_t code = trainingCodeForWork(job);
    const PlayerRecord& roster = gGameSession.players[gMultiplayerManager.localPlayer];
    for (int32_t i = 0, trained = 0; i < ROSTER_SLOTS && trained < 2; ++i) {
        PeepRecord* p = gPeepManager.peepInSlot(roster.roster[i]);
        if (p == nullptr) continue;
        p->training[code - FIRST_TRAINING_CODE] = 1;
        ++trained;
    }

    // Built as the build menu's entry builds it: its mode and a click on
    // the site, then the mode ended.
    const int32_t centreX = siteX + def->footprint / 2, centreY = siteY + def->footprint / 2;
    gMapView.centreOnTile(centreX, centreY);
    windowtest::runFrames(2);
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(imagePointOfTile(centreX, centreY, &ix, &iy));
    windowtest::followPostedPointer();
    startCommandMode(item);
    ASSERT_EQ(gInGameInterface.commandMode, item);
    windowtest::postClick(ix, iy);
    windowtest::post(platform::EventKind::RightDown, ix, iy);
    windowtest::runFrames(1);
    windowtest::post(platform::EventKind::RightUp, ix, iy);
    windowtest::runFrames(1);
    ASSERT_EQ(gInGameInterface.commandMode, MODE_NONE);
    const int32_t issuedAt = gGameMode.gameTick;
    ASSERT_TRUE(windowtest::until([&] {
        const int32_t n = gMapGrid.structureIndex[MapView::tileToSlot(siteX, siteY)];
        return n != 0 && gGameMode.gameTick > issuedAt + 2;
    })) << "the structure is not on its site";
    const int32_t built = gMapGrid.structureIndex[MapView::tileToSlot(siteX, siteY)];

    // A click on it with no colonist picked opens its staff dialog.
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    int32_t px = 0, py = 0;
    ASSERT_TRUE(windowtest::pointOnStructure(built, ix, iy, &px, &py)) << "the pointer picks the structure nowhere";
    ASSERT_EQ(gSideDialogWindow.shownId, -1) << "no colonist is picked";
    windowtest::postClick(px, py);
    ASSERT_TRUE(windowtest::until([] { return gMainDialogWindow.shownId == DIALOG_STAFF; }))
        << "dialog " << gMainDialogWindow.shownId << ", side " << gSideDialogWindow.shownId << ", picked peep "
        << gMapView.pickedPeep << ", structure " << gMapView.pickedStructure << ", selected " << gPeepManager.selectedPeep
        << ", over map " << gMapView.overMap << ", built " << built << ", state " << gStructureManager.records[built].state;
    EXPECT_EQ(gInterfaceClicks.structureDialog.structure, built);
    EXPECT_EQ(gInterfaceClicks.structureDialog.job, job);
    windowtest::post(platform::EventKind::MouseMove, 2, SCREEN_HEIGHT / 2);
    windowtest::runFrames(1);
    const DialogDef& d = gMainDialogWindow.shown;
    const Box dialog = dialogBox(d, 0, 0, d.w, d.h);
    // The portraits' row: the two trained colonists and not the third.
    const Box portraits = dialogBox(d, 15, 70, 40 * 2, 36);
    const Box third = dialogBox(d, 15 + 40 * 2, 70, 40, 36);
    const auto drawn = [&](const ScreenShot& s) {
        // Its title and caption in white, the portraits below.
        return windowtest::changedShare(before, s, dialog) > 0.03 &&
               windowtest::shareOfColour(s, dialog, 0xFFFFFF, 40) > 0.002 &&
               windowtest::shareOfColour(s, portraits, FACE_ICON, 24) > 0.05;
    };
    ScreenShot shot;
    const bool shown = windowtest::shootUntil(game_.screenFile(), &shot, drawn);
    const std::string saved = windowtest::keepShot(game_.screenFile(), "staff_dialog_1024");
    EXPECT_TRUE(shown) << "changed " << windowtest::changedShare(before, shot, dialog) << ", white "
                       << windowtest::shareOfColour(shot, dialog, 0xFFFFFF, 40) << ", portraits "
                       << windowtest::shareOfColour(shot, portraits, FACE_ICON, 24) << "; see " << saved;
    // The portraits in the cast's face colour; none on the third
    // colonist's tile, untrained.
    EXPECT_GT(windowtest::shareOfColour(shot, portraits, FACE_ICON, 24), 0.05) << "see " << saved;
    EXPECT_LT(windowtest::shareOfColour(shot, third, FACE_ICON, 24), 0.01)
        << "the untrained colonist has no portrait; see " << saved;
}

}  // namespace
