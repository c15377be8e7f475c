/*
 * Draws the report dialogs and handles their OK button. The four graph pages pass different
 * strings, kinds and scales to one helper, which plots the local player's history; the objectives
 * page refreshes its list while the game runs. OK collects the objectives, resets the trend arrows
 * and opens the bridge dialog.
 */
#include "screens/report_pages.h"

#include <array>

#include "app/game_mode.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "screens/bridge_screen.h"
#include "screens/menu_draw.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr int32_t OBJECTIVES_EVERY_TICKS = 40;

void reportTitle(int32_t string, int32_t x, int32_t y, int32_t w) {
    gTextDrawer.drawTableString(248, string, x, y + 15, w, WHITE, 17, 0);
}

// The plot keeps its size of 352 by 204 whatever w is; the width serves the title alone.
void reportGraph(int32_t string, int32_t kind, int32_t scale, int32_t x, int32_t y, int32_t w) {
    reportTitle(string, x, y, w);
    gDraw2D.drawHistoryGraph(gMultiplayerManager.localPlayer, kind, x + 22, y + 45, 352, 204, scale, 0x07E0);
}

std::array<LayoutControl, 2> gReportControls;
ScreenLayout gReportLayout;

void drawOkButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    // Bit 0 of the control's state picks frame 2 in place of 1. The control's id is also its
    // caption's string number.
    gDraw2D.drawPanelFrameDefault((c.state & 1) != 0 ? 2 : 1, c.x, c.y, c.width, c.height);
    gTextDrawer.drawTableString(239, id, c.x, c.y + 6, c.width, WHITE, 19, 0);
}

}  // namespace

void drawReportGraph404(int32_t x, int32_t y, int32_t w, int32_t) { reportGraph(47, 1, 0, x, y, w); }
void drawReportGraph405(int32_t x, int32_t y, int32_t w, int32_t) { reportGraph(48, 3, 10000, x, y, w); }
void drawReportGraph406(int32_t x, int32_t y, int32_t w, int32_t) { reportGraph(49, 2, 0, x, y, w); }
void drawReportGraph407(int32_t x, int32_t y, int32_t w, int32_t) { reportGraph(50, 4, 0, x, y, w); }

void drawObjectivesReport(int32_t x, int32_t y, int32_t w, int32_t) {
    // Collects on ticks such as 0, 40 and 80. The pause test keeps a game stopped on such a tick
    // from collecting again on every drawn frame.
    if (gGameMode.paused == 0 && gGameMode.gameTick % OBJECTIVES_EVERY_TICKS == 0) gMissionManager.collectObjectives();
    reportTitle(51, x, y, w);
    gMissionManager.drawObjectiveList(x + 20, y + 50, 0, 0);
}

void drawTourismReport(int32_t x, int32_t y, int32_t w, int32_t) { drawTourismRating(x + 20, y + 20, w - 40); }

void onReportOk(int32_t id) {
    if (id != 1) return;
    gMissionManager.collectObjectives();
    resetTrendArrows();
    gMainDialogWindow.open(BRIDGE_DIALOG);
}

ScreenLayout* reportLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gReportControls = {drawnControl(KIND_BUTTON, 150, 260, 96, 27, 1, onReportOk, drawOkButton), LayoutControl{}};
        gReportLayout.build(gReportControls.data());
    }
    return &gReportLayout;
}
