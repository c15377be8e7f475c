/*
 * Gives the dialog windows their drawing and control callbacks, largely by passing the window's
 * rectangle to the object that holds the data. buildDialogLayouts has to run before the layout
 * from minimapDialogLayout is of use. Input is handled in the same calls: the small help window
 * and the pop-up closers read gMouseInput when they run. The drawing targets in gDraw2D and
 * gGfxManager are shared, so callbacks that switch them set them again before returning.
 */
#include "ui/dialog_callbacks.h"

#include <array>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "ui/dialog_window.h"
#include "ui/help_layouts.h"
#include "ui/help_viewer.h"
#include "ui/popup_dialogs.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace {

std::array<LayoutControl, 2> gMinimapDialogControls;
ScreenLayout gMinimapDialogLayout;

// Draws nothing when no peep is selected (slot 0) or the slot gives no record. A page other than 1
// or 2 shows the third.
void drawSelectedPeepPage(int32_t page, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (gPeepManager.selectedPeep == 0) return;
    PeepRecord* peep = gPeepManager.peepInSlot(gPeepManager.selectedPeep);
    if (peep == nullptr) return;
    switch (page) {
    case 1: peep->drawStatsPage1(x, y, w, h); break;
    case 2: peep->drawStatsPage2(x, y, w, h); break;
    default: peep->drawStatsPage3(x, y, w, h); break;
    }
}

// A right click closes the window wherever it falls, a left click only outside the rectangle. The
// window is closed before the callback runs; the callback was copied as an argument, so changes
// that open makes to the window can't alter which function is called.
void closeOnOutsideClick(DialogWindow& window, PopupCallback callback) {
    bool outside = gMouseInput.leftPressed != 0 &&
                   !gMouseInput.isInRect(window.shown.x, window.shown.y, window.shown.w, window.shown.h);
    if (gMouseInput.rightPressed == 0 && !outside) return;
    window.open(-1, 0);
    if (callback != nullptr) {
        // The pop-up was cancelled: no row or value was chosen.
        callback(-1);
        window.mouseOver = -1;
    }
}

}  // namespace

void buildDialogLayouts() {
    LayoutControl close;
    close.op = KIND_BUTTON;
    close.x = 138;
    close.y = 4;
    close.w = 12;
    close.h = 12;
    close.handler = minimapDialogButtonHandler;
    close.id = 1;
    close.draw = drawMinimapDialogButton;
    close.style = STYLE_DRAW;
    // build receives a bare pointer, so the empty control has to stay last to mark the end.
    gMinimapDialogControls = {close, LayoutControl{}};
    gMinimapDialogLayout.build(gMinimapDialogControls.data());
    buildPopupDialogLayouts();
    buildMenuDialogLayouts();
    buildHelpLayouts();
}

ScreenLayout* minimapDialogLayout() { return &gMinimapDialogLayout; }

void drawNothing(int32_t, int32_t, int32_t, int32_t) {}

void drawSessionDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h) { gGameSession.drawDebugOverlay(x, y, w, h); }

void drawSyncDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    gMultiplayerManager.drawSyncOverlay(x, y, w, h);
}

void drawSplinterDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    gMultiplayerManager.drawSplinterBox(x, y, w, h);
}

void drawViewDebugDialog(int32_t x, int32_t y, int32_t, int32_t) { gMapView.drawDebugOverlay(x, y); }

void drawPeepStatsDialog1(int32_t x, int32_t y, int32_t w, int32_t h) { drawSelectedPeepPage(1, x, y, w, h); }
void drawPeepStatsDialog2(int32_t x, int32_t y, int32_t w, int32_t h) { drawSelectedPeepPage(2, x, y, w, h); }
void drawPeepStatsDialog3(int32_t x, int32_t y, int32_t w, int32_t h) { drawSelectedPeepPage(3, x, y, w, h); }

void drawSkirmishDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    gSkirmishPlayers.drawDebugTable(x, y, w, h);
}

void drawSmallHelpDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    gGfxManager.drawSpriteTranslucent(888, 1, x, y, 8);
    // The rectangles are set anew on each draw, ahead of drawWindow, so that they follow the
    // window. With x 100, y 50, w 300, h 200 the frame is 100, 69, 300, 200 and the page area 115,
    // 82, 240, 139.
    gHelpViewer.frame = HelpRect{x, y + 19, w, h};
    gHelpViewer.pageArea = HelpRect{x + 15, y + 32, w - 60, h - 61};
    gHelpViewer.viewOriginX = gMapView.screenOriginX;
    gHelpViewer.viewOriginY = gMapView.screenOriginY;
    gHelpViewer.drawWindow();
    if (gMouseInput.rightPressed != 0) gHelpViewer.close();
}

void drawHelpDialog(int32_t, int32_t, int32_t, int32_t) { gHelpViewer.drawWindow(); }

void drawRightHalfHelpDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (gHelpViewer.redrawFlag == 0) return;
    // Cleared before drawing, so that a request made during drawWindow would last until the next
    // call.
    gHelpViewer.redrawFlag = 0;
    gHelpViewer.drawWindow();
    // The text fades out toward the top and bottom edges.
    for (int32_t band = 0; band < 30; ++band) {
        // Thirty bands of 4 cover 120 at each edge: level 2 at the rim, 31 at the innermost, whose
        // top is y + 116.
        int32_t level = 2 + band;
        int32_t top = y + band * 4;
        int32_t bottom = y + h - band * 4 - 4;
        gDraw2D.shadeBox(x, top, x + w, top + 3, level);
        gDraw2D.shadeBox(x, bottom, x + w, bottom + 3, level);
    }
}

// The four tinted strips frame the map and start one past each other's ends, such as y + 17 and y
// + 18, so the tint isn't laid twice at the corners.
void drawMinimapDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    gDraw2D.tintBox(x, y, x + w, y + 17, COLOUR_GREEN, 16, 24);
    gDraw2D.tintBox(x, y + 18, x + 9, y + h + 8, COLOUR_GREEN, 16, 24);
    gDraw2D.tintBox(x + 10, y + h - 2, x + w, y + h + 8, COLOUR_GREEN, 16, 24);
    gDraw2D.tintBox(x + w - 10, y + 18, x + w, y + h - 3, COLOUR_GREEN, 16, 24);
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 1;
    gMinimap.redrawRequest = 1;
    gMinimap.blendLevel = 8;
    gMinimap.drawFrame(x + 10, y + 18, w - 20, h - 20);
    gDraw2D.toBackBuffer = previous;
}

void drawMinimapDialogButton(int32_t) {
    gTextDrawer.drawString("X", gCurrentControl.x, gCurrentControl.y, gCurrentControl.width, 0xFFFFFF, 19, 0, 0);
}

void minimapDialogButtonHandler(int32_t id) {
    if (id == 1) gInGameInterface.minimapWindowMode = -1;
    gMouseInput.consumeClicks();
}

void drawControlFrameSprite(int32_t) {
    if (gCurrentControl.state == 0) return;
    gGfxManager.target = gGameMode.isInGame() ? 1 : 0;
    gGfxManager.drawSprite(903, 1, gCurrentControl.x, gCurrentControl.y);
    // Sets 1 rather than the earlier target, so later sprites use target 1 outside the game too.
    gGfxManager.target = 1;
}

void closeSidePopupOnOutsideClick(int32_t) { closeOnOutsideClick(gSideDialogWindow, gSideDialogWindow.slider.callback); }

void closeMainPopupOnOutsideClick(int32_t) { closeOnOutsideClick(gMainDialogWindow, gMainDialogWindow.list.callback); }
