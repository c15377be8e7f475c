// The editors in a real window on a bare X server, at 800 x 600, on the
// data kit: the map selection listing the kit's map, the map editor with a
// field-A stroke painted and the terrain sub-menu over its panel, the save
// mode with its name field outlined, the campaign editor with two missions
// and the mission dialog open, and the mission editor's screens: the event
// list's condition pop-up on its own box (also moved up at the display's
// bottom), dialog 510, dialog 518 with its bottom labels apart, and table
// 107 scrolled to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "editor/campaign_editor.h"
#include "editor/mission_editor.h"
#include "editor/scenario_editor.h"
#include "platform/events.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "window_game.h"
#include "world/map_view.h"

namespace {

using platform::EventKind;
using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t PANEL = 0x19242E;        // the editor's left panel
constexpr uint32_t LIGHT_GREEN = 0x6FE66C;  // the name field's outline
constexpr int TRIES = 20;

class EditorsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        CommandLine line;
        line.editor = true;
        game_.startUp(line);
        startEditorFromCommandLine();
        gEdgeScroll.speedBasis = 0;
        windowtest::runFrames(3);
        ASSERT_EQ(gGameMode.state, 101);
    }
    void TearDown() override { game_.stop(); }

    static void send(EventKind kind, int32_t x = 0, int32_t y = 0) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        windowProcedure(event);
        windowtest::runFrames(1);
    }
    static void clickAt(int32_t x, int32_t y) {
        send(EventKind::MouseMove, x, y);
        send(EventKind::LeftDown, x, y);
        send(EventKind::LeftUp, x, y);
    }
    static void clickMenuRow(const PopupMenu& menu, int32_t originX, int32_t originY, int32_t r) {
        ASSERT_LT(r, menu.count);
        clickAt(originX + 30, originY + menu.entries[r].rowY + 11);
    }
    // A box of the game's picture as the screen shows it.
    static Box onScreen(const ScreenShot& shot, int left, int top, int right, int bottom) {
        const double sx = static_cast<double>(shot.width) / gDisplay.modeWidth;
        const double sy = static_cast<double>(shot.height) / gDisplay.modeHeight;
        return Box{static_cast<int>(left * sx), static_cast<int>(top * sy), static_cast<int>(right * sx),
                   static_cast<int>(bottom * sy)};
    }
    // Shots until the colour covers at least the share of the box (a busy
    // machine may show a frame late); the share of the last shot.
    double shootUntil(ScreenShot* shot, int left, int top, int right, int bottom, uint32_t colour, int tolerance,
                      double share) {
        double seen = 0;
        for (int attempt = 0; attempt < TRIES; ++attempt) {
            if (!windowtest::shoot(game_.screenFile(), shot)) return 0;
            seen = windowtest::shareOfColour(*shot, onScreen(*shot, left, top, right, bottom), colour, tolerance);
            if (seen >= share) break;
        }
        return seen;
    }
    static int32_t sampleRow() {
        for (int32_t r = 0; r < gMenuHistory.listCount && r < 17; ++r)
            if (std::string(gFileService.listedName(gMenuHistory.rowOrder[r])) == "sample") return r;
        return -1;
    }
    // The kit's map opened as a double click on its row opens it; the
    // double click's time is the machine's, so the open is retried.
    void openSample() {
        const int32_t row = sampleRow();
        ASSERT_GE(row, 0);
        const int32_t y = 62 + 24 * row + 12;
        for (int attempt = 0; attempt < 5 && gGameMode.state == 101; ++attempt) {
            clickAt(300, y);
            send(EventKind::LeftDown, 300, y);
            send(EventKind::LeftUp, 300, y);
            windowtest::runFrames(4);
        }
        ASSERT_EQ(gGameMode.state, 12);
    }

    // The state requested and waited for.
    static void enter(int32_t state) {
        gGameMode.requestState(state, 0);
        for (int i = 0; i < 40 && gGameMode.state != state; ++i) windowtest::runFrames(1);
        ASSERT_EQ(gGameMode.state, state);
    }
    // Shots until the box of the game's picture differs from the shot by
    // at least the share; the share of the last shot.
    double shootChanged(const ScreenShot& from, ScreenShot* shot, const Box& picture, double share) {
        double seen = 0;
        for (int attempt = 0; attempt < TRIES && seen < share; ++attempt) {
            if (!windowtest::shoot(game_.screenFile(), shot)) return 0;
            seen = windowtest::changedShare(from, *shot, onScreen(*shot, picture.left, picture.top, picture.right,
                                                                   picture.bottom));
        }
        return seen;
    }
    static Box dialogInside() {
        const DialogDef& d = gMainDialogWindow.shown;
        return Box{d.x + 10, d.y + 10, d.x + d.w - 10, d.y + d.h - 10};
    }
    static double whiteIn(const ScreenShot& shot, const Box& picture) {
        return windowtest::shareOfColour(shot, onScreen(shot, picture.left, picture.top, picture.right, picture.bottom),
                                         WHITE, 40);
    }

    // The runs of columns of the picture's band that hold white, runs
    // closer than `gap` blank columns taken as one: the texts of a row of
    // labels, apart or run together.
    static std::vector<std::pair<int, int>> whiteRuns(const ScreenShot& shot, const Box& picture, int gap) {
        const Box b = onScreen(shot, picture.left, picture.top, picture.right, picture.bottom);
        std::vector<std::pair<int, int>> runs;
        int blank = gap;
        for (int x = b.left; x < b.right; ++x) {
            bool white = false;
            for (int y = b.top; y < b.bottom && !white; ++y) white = windowtest::closeTo(shot.at(x, y), WHITE, 40);
            if (!white) {
                ++blank;
                continue;
            }
            if (blank >= gap || runs.empty()) runs.push_back({x, x + 1});
            else runs.back().second = x + 1;
            blank = 0;
        }
        return runs;
    }

    windowtest::WindowGame game_;
};

TEST_F(EditorsWindow, TheMapSelectionListsTheKitsMap) {
    const int32_t row = sampleRow();
    ASSERT_GE(row, 0) << "the kit's map is listed";
    ScreenShot shot;
    // The name's part of its row, white on the list.
    const int y = 62 + 24 * row;
    const double white = shootUntil(&shot, 156, y, 156 + 200, y + 24, WHITE, 40, 0.02);
    const std::string kept = windowtest::keepShot(game_.screenFile(), "editor_open_800");
    EXPECT_GT(white, 0.02) << "the row's name is drawn; see " << kept;
    // The list's rows under it are empty of names.
    const double below = windowtest::shareOfColour(shot, onScreen(shot, 156, 62 + 24 * 16, 356, 62 + 24 * 17), WHITE, 40);
    EXPECT_LT(below, white / 4) << "see " << kept;
}

TEST_F(EditorsWindow, AStrokeChangesTheTilesAndTheSubMenuShowsOverThePanel) {
    openSample();
    ASSERT_GT(gPopupMenuB.count, 3);
    // The panel in its colour above the tool menu, beside the minimap's frame.
    ScreenShot before;
    const double panel = shootUntil(&before, 166, 10, 196, 150, PANEL, 10, 0.9);
    const std::string beforeShot = windowtest::keepShot(game_.screenFile(), "editor_map_800");
    EXPECT_GT(panel, 0.9) << "see " << beforeShot;

    // Terrain, then field A, then a drag across the map.
    clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, 3);
    ASSERT_EQ(gMainDialogWindow.shownId, 402);
    int32_t fieldA = -1;
    for (int32_t r = 1; r < gPopupMenuA.count; ++r)
        if (gPopupMenuA.entries[r].value == 17) fieldA = r;
    ASSERT_GT(fieldA, 0);
    clickMenuRow(gPopupMenuA, gMainDialogWindow.shown.x + 15, gMainDialogWindow.shown.y, fieldA);
    ASSERT_EQ(gInGameInterface.commandMode, 17);
    send(EventKind::MouseMove, 420, 300);
    windowtest::runFrames(1);
    ASSERT_EQ(gMapView.overMap, 1);
    send(EventKind::LeftDown, 420, 300);
    for (int dx = 20; dx <= 80; dx += 20) send(EventKind::MouseMove, 420 + dx, 300);
    send(EventKind::LeftUp, 500, 300);
    // The pointer off the map, so that no cursor or preview is drawn there.
    send(EventKind::MouseMove, 100, 20);
    windowtest::runFrames(3);

    // The painted tiles differ from the shot before the stroke.
    const Box stroke = onScreen(before, 410, 285, 510, 315);
    ScreenShot after;
    double changed = 0;
    for (int attempt = 0; attempt < TRIES && changed < 0.2; ++attempt) {
        if (!windowtest::shoot(game_.screenFile(), &after)) break;
        changed = windowtest::changedShare(before, after, stroke);
    }
    const std::string afterShot = windowtest::keepShot(game_.screenFile(), "editor_stroke_800");
    EXPECT_GT(changed, 0.2) << "the stroke's tiles changed; see " << beforeShot << " and " << afterShot;

    // The terrain sub-menu again, beside the panel: its rows' labels show
    // in white where the map was, and the panel keeps its colour.
    clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, 3);
    ASSERT_EQ(gMainDialogWindow.shownId, 402);
    ASSERT_GT(gPopupMenuA.count, 2);
    send(EventKind::MouseMove, 100, 20);
    const int menuX = gMainDialogWindow.shown.x + 15, menuY = gMainDialogWindow.shown.y;
    const int rowsTop = menuY + gPopupMenuA.entries[1].rowY;
    const int rowsBottom = menuY + gPopupMenuA.entries[gPopupMenuA.count - 1].rowY + 22;
    ScreenShot sub;
    const double labels = shootUntil(&sub, menuX, rowsTop, menuX + 170, rowsBottom, WHITE, 40, 0.02);
    const std::string subShot = windowtest::keepShot(game_.screenFile(), "editor_sub_menu_800");
    EXPECT_GT(labels, 0.02) << "the sub-menu's rows are drawn; see " << subShot;
    EXPECT_LT(windowtest::shareOfColour(after, onScreen(after, menuX, rowsTop, menuX + 170, rowsBottom), WHITE, 40),
              labels / 4)
        << "see " << afterShot;
    EXPECT_GT(windowtest::shareOfColour(sub, onScreen(sub, 166, 10, 196, 150), PANEL, 10), 0.9) << "see " << subShot;
}

TEST_F(EditorsWindow, TheSaveModeOutlinesTheNameField) {
    openSample();
    // Finish: the map selection in save mode.
    clickMenuRow(gPopupMenuB, gPopupMenuB.x, gPopupMenuB.y, 12);
    for (int i = 0; i < 40 && gGameMode.state != 101; ++i) windowtest::runFrames(1);
    ASSERT_EQ(gGameMode.state, 101);
    ASSERT_EQ(gGameMode.subState, 1);
    send(EventKind::MouseMove, 10, 10);
    // The outline's top edge.
    ScreenShot shot;
    const double edge = shootUntil(&shot, 230, 503, 570, 506, LIGHT_GREEN, 24, 0.2);
    const std::string kept = windowtest::keepShot(game_.screenFile(), "editor_save_800");
    EXPECT_GT(edge, 0.2) << "the name field is outlined; see " << kept;
    // And nothing of that colour inside the field.
    EXPECT_LT(windowtest::shareOfColour(shot, onScreen(shot, 230, 510, 570, 528), LIGHT_GREEN, 24), edge / 4)
        << "see " << kept;
}

TEST_F(EditorsWindow, TheCampaignEditorShowsItsMissionsAndTheMissionDialog) {
    gGameMode.requestState(CAMPAIGN_EDITOR_STATE, 0);
    for (int i = 0; i < 40 && gGameMode.state != CAMPAIGN_EDITOR_STATE; ++i) windowtest::runFrames(1);
    ASSERT_EQ(gGameMode.state, CAMPAIGN_EDITOR_STATE);
    ScreenShot empty;
    // A campaign of its own in place of the one the screen opened.
    std::memset(&gMissionManager.campaign, 0, sizeof gMissionManager.campaign);
    windowtest::runFrames(2);
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &empty));
    gMissionManager.addMissionToCampaign("sample", -1);
    gMissionManager.addMissionToCampaign("sample", -1);
    ASSERT_EQ(gMissionManager.campaign.missionCount, 2u);
    send(EventKind::MouseMove, 10, 10);
    // The two rows gain their white texts, the third stays bare.
    ScreenShot listed;
    const double rows = shootUntil(&listed, 78, 74, 690, 74 + 48, WHITE, 40, 0.01);
    const std::string listShot = windowtest::keepShot(game_.screenFile(), "campaign_editor_800");
    EXPECT_GT(rows, 0.01) << "see " << listShot;
    EXPECT_GT(windowtest::changedShare(empty, listed, onScreen(listed, 78, 74, 690, 74 + 48)), 0.005)
        << "see " << listShot;
    EXPECT_LT(windowtest::shareOfColour(listed, onScreen(listed, 78, 74 + 72, 690, 74 + 96), WHITE, 40), rows / 4)
        << "see " << listShot;

    handleCampaignMissionRow(1);
    ASSERT_EQ(gMainDialogWindow.shownId, DIALOG_CAMPAIGN_MISSION);
    const DialogDef& d = gMainDialogWindow.shown;
    const Box box = onScreen(listed, d.x + 10, d.y + 10, d.x + d.w - 10, d.y + d.h - 10);
    ScreenShot dialog;
    double changed = 0;
    for (int attempt = 0; attempt < TRIES && changed < 0.3; ++attempt) {
        if (!windowtest::shoot(game_.screenFile(), &dialog)) break;
        changed = windowtest::changedShare(listed, dialog, box);
    }
    const std::string dialogShot = windowtest::keepShot(game_.screenFile(), "campaign_mission_dialog_800");
    EXPECT_GT(changed, 0.3) << "dialog 150 is drawn; see " << dialogShot;
    EXPECT_GT(windowtest::shareOfColour(dialog, box, WHITE, 40), 0.002) << "its labels; see " << dialogShot;
}

TEST_F(EditorsWindow, TheMissionEditorsScreensShowTheirPopUpAndDialogs) {
    // Three events, the second with two conditions.
    MissionManager& mm = gMissionManager;
    std::memset(mm.events, 0, sizeof mm.events);
    mm.events[0] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE, 0, 1);
    mm.events[1] = support::missionEvent({{CONDITION_ALWAYS}, {CONDITION_CREDITS, 500}}, ACTION_NONE, 0, 2);
    mm.events[2] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE, 0, 3);
    mm.eventCount = 3;
    enter(102);
    send(EventKind::MouseMove, 790, 5);
    ScreenShot plain;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &plain));
    // The second row hovered: its conditions in a pop-up below it, on a
    // box of its own that hides the third row's texts under it.
    send(EventKind::MouseMove, 52 + 100, 62 + 24 + 12);
    const Box popup{395 + 10, 62 + 24 + 10, 395 + 374 - 10, 62 + 24 + 3 * 24 - 4};
    ScreenShot hovered;
    const double popupChanged = shootChanged(plain, &hovered, popup, 0.02);
    const std::string listShot = windowtest::keepShot(game_.screenFile(), "event_list_popup_800");
    EXPECT_GT(popupChanged, 0.02) << "the pop-up is drawn; see " << listShot;
    EXPECT_GT(whiteIn(hovered, popup), 0.005) << "its conditions; see " << listShot;
    const Box popupBox{395 + 2, 62 + 24 + 2, 395 + 374 - 2, 62 + 24 + 3 * 24 - 2};
    EXPECT_GT(windowtest::shareOfColour(hovered, onScreen(hovered, popupBox.left, popupBox.top, popupBox.right,
                                                          popupBox.bottom),
                                        PANEL, 10),
              0.5)
        << "the pop-up's box is behind its lines; see " << listShot;
    // The plain list shows its three rows, and nothing of the box.
    EXPECT_GT(whiteIn(plain, Box{52, 62, 52 + 300, 62 + 72}), 0.01) << "the three rows; see " << listShot;
    EXPECT_LT(windowtest::shareOfColour(plain, onScreen(plain, popupBox.left, popupBox.top, popupBox.right,
                                                        popupBox.bottom),
                                        PANEL, 10),
              0.1)
        << "no box there before the hover; see " << listShot;

    // Sixteen events, the last (the list's bottom row) with seven
    // conditions: below its row its pop-up would pass the display's bottom,
    // so it is moved up to end there.
    constexpr int32_t LAST_ROW = 15;
    constexpr int32_t POPUP_HEIGHT = 8 * 24;
    for (int32_t k = 3; k < LAST_ROW; ++k) mm.events[k] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE, 0, k + 1);
    mm.events[LAST_ROW] = support::missionEvent({{CONDITION_ALWAYS},
                                                 {CONDITION_CREDITS, 500},
                                                 {CONDITION_CREDITS, 600},
                                                 {CONDITION_CREDITS, 700},
                                                 {CONDITION_CREDITS, 800},
                                                 {CONDITION_CREDITS, 900},
                                                 {CONDITION_CREDITS, 1000}},
                                                ACTION_NONE, 0, LAST_ROW + 1);
    mm.eventCount = LAST_ROW + 1;
    send(EventKind::MouseMove, 790, 5);
    gMissionEditor.enterEventList();
    ScreenShot longList;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &longList));
    const int rowTop = 62 + 24 * LAST_ROW;
    const int popupTop = SCREEN_HEIGHT - POPUP_HEIGHT;
    ASSERT_GT(rowTop + POPUP_HEIGHT, SCREEN_HEIGHT) << "the case needs a pop-up that must move";
    send(EventKind::MouseMove, 52 + 100, rowTop + 12);
    const Box lowBox{395 + 2, popupTop + 2, 395 + 374 - 2, SCREEN_HEIGHT - 2};
    ScreenShot low;
    const double lowChanged = shootChanged(longList, &low, lowBox, 0.3);
    const std::string lowShot = windowtest::keepShot(game_.screenFile(), "event_list_popup_bottom_800");
    EXPECT_GT(lowChanged, 0.3) << "the pop-up is drawn; see " << lowShot;
    auto panelIn = [&](int top, int bottom) {
        return windowtest::shareOfColour(low, onScreen(low, lowBox.left, top, lowBox.right, bottom), PANEL, 10);
    };
    EXPECT_GT(panelIn(lowBox.top, lowBox.bottom), 0.5) << "see " << lowShot;
    EXPECT_GT(panelIn(SCREEN_HEIGHT - 4, SCREEN_HEIGHT - 1), 0.5) << "it ends at the display's bottom; see " << lowShot;
    EXPECT_GT(panelIn(popupTop + 2, rowTop - 2), 0.5) << "it starts above its row; see " << lowShot;
    EXPECT_LT(panelIn(popupTop - 24, popupTop - 2), 0.2) << "and not higher; see " << lowShot;

    // Dialog 510 from the settings button.
    send(EventKind::MouseMove, 790, 5);
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &plain));
    clickAt(20 + 140, 560 + 13);
    send(EventKind::MouseMove, 790, 5);
    ASSERT_EQ(gMainDialogWindow.shownId, 510);
    ScreenShot settings;
    const double settingsChanged = shootChanged(plain, &settings, dialogInside(), 0.3);
    const std::string settingsShot = windowtest::keepShot(game_.screenFile(), "dialog_510_800");
    EXPECT_GT(settingsChanged, 0.3) << "dialog 510 is drawn; see " << settingsShot;
    EXPECT_GT(whiteIn(settings, dialogInside()), 0.002) << "its labels; see " << settingsShot;
    gMainDialogWindow.open(-1);

    // The event editor on the first event, with dialog 518 open.
    gMissionEditor.editedEvent = 0;
    enter(103);
    send(EventKind::MouseMove, 790, 5);
    ScreenShot editor;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &editor));
    gMissionEditor.clickCondition(23);
    ASSERT_EQ(gMainDialogWindow.shownId, 518);
    ScreenShot dialog518;
    const double changed518 = shootChanged(editor, &dialog518, dialogInside(), 0.3);
    const std::string editorShot = windowtest::keepShot(game_.screenFile(), "dialog_518_800");
    EXPECT_GT(changed518, 0.3) << "dialog 518 is drawn; see " << editorShot;
    EXPECT_GT(whiteIn(dialog518, dialogInside()), 0.002) << "its labels; see " << editorShot;
    // Its bottom row: the count's label and value, the level's label and
    // value, four texts at least 8 blank columns apart (the space inside
    // "any level" is narrower).
    {
        const DialogDef& d = gMainDialogWindow.shown;
        const std::vector<std::pair<int, int>> texts =
            whiteRuns(dialog518, Box{d.x + 10, d.y + 272, d.x + d.w - 10, d.y + 292}, 8);
        std::string seen;
        for (const auto& [from, to] : texts) seen += " " + std::to_string(from) + "-" + std::to_string(to);
        EXPECT_GE(texts.size(), 4u) << "the labels run together:" << seen << "; see " << editorShot;
    }
    gMainDialogWindow.open(-1);

    // Table 107 at its top, then scrolled to its end by its scroll bar.
    enter(107);
    send(EventKind::MouseMove, 790, 5);
    ScreenShot top;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &top));
    bool scrolled = false;
    for (LayoutControl* c = tableScreenControls(107); c != nullptr && c->op != OP_END; ++c) {
        if (!c->isScrollBar() || c->valueHandler == nullptr) continue;
        int32_t low = 0, high = 0, value = 0;
        c->valueHandler(c->id, 1, &low, &high, &value);
        ASSERT_GT(high, 0) << "the table is longer than the screen";
        value = high;
        c->valueHandler(c->id, 3, &low, &high, &value);
        scrolled = true;
    }
    ASSERT_TRUE(scrolled);
    ASSERT_GT(gMissionEditor.tableScroll, 0);
    // The rows' labels move: the list's part of the screen differs.
    ScreenShot end;
    const double rowsChanged = shootChanged(top, &end, Box{20, 60, 780, 460}, 0.01);
    const std::string tableShot = windowtest::keepShot(game_.screenFile(), "table_107_end_800");
    EXPECT_GT(rowsChanged, 0.01) << "the rows scrolled; see " << tableShot;
    EXPECT_GT(whiteIn(end, Box{20, 60, 780, 460}), 0.002) << "the last rows are drawn; see " << tableShot;
}

}  // namespace
