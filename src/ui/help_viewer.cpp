/*
 * Opens help pages in a dialog or on the full screen, moves through them and draws them. Every
 * opening function ends in openInDialog or openFullScreen, which set the page area, push the old
 * page on the history and load the new one. Loading compiles the page, loads its pictures and lays
 * it out, in that order. Each drawing then notes the link and position under the mouse, and the
 * control callbacks at the end act on those notes when a click comes.
 */
#include "ui/help_viewer.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "ui/dialog_window.h"
#include "ui/help_graphics.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_view.h"

namespace {

constexpr int32_t DIALOG_CENTRED_PANEL = 15;
constexpr int32_t DIALOG_FRAMED_PAGE = 26;
constexpr int32_t DIALOG_WIDE_PANEL = 28;
constexpr int32_t DIALOG_RIGHT_HALF_PAGE = 30;
constexpr int32_t MAIN_WINDOW = 1;
constexpr int32_t POPUP_WINDOW = 3;

constexpr HelpMargins CENTRED_PANEL_MARGINS{15, 60, 13, 61};
constexpr HelpMargins WIDE_PANEL_MARGINS{15, 60, 13, 65};
constexpr HelpMargins FRAMED_PAGE_MARGINS{10, 45, 10, 20};
constexpr HelpMargins RIGHT_HALF_MARGINS{0, 0, 0, 0};

constexpr int32_t CLOSE_TEXT_SECTION = 75;
constexpr int32_t CLOSE_TEXT_STRING = 2;

// Any number other than the popup's gives the main window.
DialogWindow& windowOf(int32_t number) { return number == POPUP_WINDOW ? gPopupDialogWindow : gMainDialogWindow; }

// The same three states have a remembered sub-state that close fills in.
bool isInGameState(int32_t state) { return state == 12 || state == 14 || state == 16; }

// The pixel of an RGB colour in the display's format.
uint16_t pixel(uint32_t r, uint32_t g, uint32_t b) { return gDisplay.packRgb(r, g, b); }

// Picks the surfaces the page is drawn into and restores the previous ones.
class DrawTargets {
public:
    // Saves targets and clip before changing them, and the destructor puts them back, also on an
    // early return. Keep the object alive until the last drawing call.
    explicit DrawTargets(int32_t windowMode)
        : target_(gGfxManager.target), altTarget_(gGfxManager.altTarget), text_(gTextDrawer.textTarget),
          toBack_(gDraw2D.toBackBuffer), clipX1_(gGfxManager.clipX1), clipY1_(gGfxManager.clipY1),
          clipX2_(gGfxManager.clipX2), clipY2_(gGfxManager.clipY2) {
        // The panel draws straight to the screen; the other windows into the
        // back buffer in a game and into the display surface outside one.
        int32_t into = windowMode != HELP_MODE_PANEL && gGameMode.isInGame() ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
        gGfxManager.target = into;
        gGfxManager.altTarget = into;
        gTextDrawer.textTarget = into;
        gDraw2D.toBackBuffer = into;
    }
    void clipTo(const HelpRect& area) { gGfxManager.setScreenClip(area.x, area.y, area.x + area.w, area.y + area.h); }
    ~DrawTargets() {
        gGfxManager.target = target_;
        gGfxManager.altTarget = altTarget_;
        gTextDrawer.textTarget = text_;
        gDraw2D.toBackBuffer = toBack_;
        gGfxManager.setScreenClip(clipX1_, clipY1_, clipX2_, clipY2_);
    }

private:
    int32_t target_, altTarget_, text_, toBack_, clipX1_, clipY1_, clipX2_, clipY2_;
};

// The two-pixel frame around an opaque picture of the panel, each strip cut
// to the page area's rows.
void drawPictureFrame(int32_t x, int32_t y, int32_t w, int32_t h, const HelpRect& area) {
    uint16_t colour = pixel(111, 230, 108);
    int32_t top = area.y;
    int32_t bottom = area.y + area.h - 1;
    auto strip = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        // Only the rows are cut here; a strip wholly above or below the area ends up with y1 past
        // y2 and is skipped.
        if (y1 < top) y1 = top;
        if (y2 > bottom) y2 = bottom;
        if (y1 <= y2) gDraw2D.fillRect(x1, y1, x2, y2, colour);
    };
    // The corners are inclusive: a picture at x 100 with width 50 covers 100 to 149, so its frame
    // runs from 98 to 151.
    strip(x - 2, y - 2, x + w + 1, y - 1);
    strip(x - 2, y + h, x + w + 1, y + h + 1);
    strip(x - 2, y, x - 1, y + h - 1);
    strip(x + w, y, x + w + 1, y + h - 1);
}

}  // namespace

// --- Opening and closing ------------------------------------------------------

void HelpViewer::openInDialog(int32_t page, int32_t windowMode, int32_t wideFlag, int32_t dialog,
                              int32_t windowNumber, const HelpMargins& margins, int32_t frameDown) {
    // Mode and editor switches are set only for a window that was closed. A link followed in an
    // open window arrives here too and leaves them alone.
    if (windowOpen == 0) {
        windowOpen = 1;
        mode = windowMode;
        wide = wideFlag;
        symbolView = 0;
        editSwitch = 0;
        viewOriginX = 0;
        viewOriginY = 0;
    }
    caret = 0;
    // A negative page means close; the Close button sends -1 through openPage.
    if (page < 0) {
        close();
        return;
    }
    layoutEnabled = 1;
    DialogWindow& window = windowOf(windowNumber);
    // The dialog has to be opened before its rectangle is read below.
    window.open(dialog);
    dialogWindow = windowNumber;
    // setFrame reads these margins, so they must be in place before it is called.
    gHelpMargins = margins;
    setFrame(window.shown.x, window.shown.y + frameDown, window.shown.w, window.shown.h);
    pushHistory(page);
    loadCurrentPage();
}

void HelpViewer::openCentredPanel(int32_t page) {
    openInDialog(page, HELP_MODE_PANEL, 0, DIALOG_CENTRED_PANEL, POPUP_WINDOW, CENTRED_PANEL_MARGINS, 19);
}

void HelpViewer::openWidePanel(int32_t page) {
    openInDialog(page, HELP_MODE_PANEL, 1, DIALOG_WIDE_PANEL, POPUP_WINDOW, WIDE_PANEL_MARGINS, 0);
}

void HelpViewer::openFramedPage(int32_t page) {
    openInDialog(page, HELP_MODE_PAGE, 0, DIALOG_FRAMED_PAGE, MAIN_WINDOW, FRAMED_PAGE_MARGINS, 0);
}

void HelpViewer::openRightHalfPage(int32_t page) {
    openInDialog(page, HELP_MODE_PAGE, 0, DIALOG_RIGHT_HALF_PAGE, MAIN_WINDOW, RIGHT_HALF_MARGINS, 0);
}

// Shows a page in the kind of window already open, so links stay in their window. With nothing
// open it uses the full screen. An open editor stays an editor.
void HelpViewer::openPage(int32_t page) {
    if (windowOpen != 0 && mode == HELP_MODE_PAGE) {
        openFramedPage(page);
    } else if (windowOpen != 0 && mode == HELP_MODE_PANEL) {
        if (wide != 0) openWidePanel(page);
        else openCentredPanel(page);
    } else {
        openFullScreen(page, windowOpen != 0 && editSwitch != 0);
    }
}

void HelpViewer::openEditor(int32_t page) {
    // The editor is a mode of the full-screen screen only.
    if (windowOpen != 0 && mode != HELP_MODE_FULL_SCREEN) close();
    openFullScreen(page, true);
}

void HelpViewer::openFullScreen(int32_t page, bool edit) {
    // The game's state is saved only on the first opening. Following a link must not overwrite it
    // with the help screen's own state.
    if (windowOpen == 0) {
        savedState = gGameMode.state;
        savedSubState = gGameMode.subState;
        savedTabPage = gGameMode.tabPage;
        justOpened = 1;
        windowOpen = 1;
        mode = HELP_MODE_FULL_SCREEN;
        wide = 0;
        symbolView = 0;
        smallView = 0;
        viewOriginX = 0;
        viewOriginY = 0;
    }
    editSwitch = edit ? 1 : 0;
    caret = 0;
    if (page < 0) {
        close();
        return;
    }
    layoutEnabled = 1;
    gGameMode.requestState(HELP_SCREEN_STATE, 0);
    gGameMode.requestedSubState = editSwitch != 0 ? 1 : 0;
    int32_t ox = gDisplay.originX;
    int32_t oy = gDisplay.originY;
    // The frame leaves 80 pixels at each side and 60 above and below in an 800 by 600 screen,
    // counted from the display origin.
    frame = HelpRect{ox + 80, oy + 60, 640, 480};
    if (smallView != 0) pageArea = HelpRect{frame.x + 10, oy + 70, 360, 301};
    else pageArea = HelpRect{ox + 90, oy + 70, 600, 435};
    pushHistory(page);
    loadCurrentPage();
}

// Leaves the window the way it was opened: a dialog window gets dialog -1, the full screen asks
// for the saved game state. The mode is read for that choice, so it may be reset only afterwards.
void HelpViewer::close() {
    if (windowOpen == 0) return;
    emptyHistory();
    windowOpen = 0;
    currentPage = -1;
    if (mode == HELP_MODE_PANEL || mode == HELP_MODE_PAGE) {
        windowOf(dialogWindow).open(-1);
        clearSubstitutions();
    } else {
        // States 12, 14 and 16 each have their own field for the sub-state to return to; the
        // others use the requested one.
        switch (savedState) {
        case 12: gGameMode.rememberedSubState12 = savedSubState; break;
        case 14: gGameMode.rememberedSubState14 = savedSubState; break;
        case 16: gGameMode.rememberedSubState16 = savedSubState; break;
        default: gGameMode.requestedSubState = savedSubState; break;
        }
        gGameMode.requestState(savedState, 0);
    }
    mode = HELP_MODE_FULL_SCREEN;
    editSwitch = 0;
}

// Forgets the open window without touching the dialog or the game state.
void HelpViewer::reset() {
    emptyHistory();
    windowOpen = 0;
    mode = HELP_MODE_FULL_SCREEN;
    clearSubstitutions();
}

// Shifts from the end so that no entry is overwritten before it is copied; the oldest one drops
// out. With page 4 shown and 2 in front of the history, opening 7 gives 4, 2. The first page after
// a close pushes -1, which leaves nothing to go back to.
void HelpViewer::pushHistory(int32_t page) {
    for (int32_t i = HELP_HISTORY - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = currentPage;
    currentPage = page;
    scroll = 0;
}

void HelpViewer::emptyHistory() {
    for (int32_t& entry : history) entry = -1;
}

// The page being left is not stored, so there is no way forward again.
void HelpViewer::goBack() {
    if (history[0] == -1) return;
    currentPage = history[0];
    for (int32_t i = 0; i < HELP_HISTORY - 1; ++i) history[i] = history[i + 1];
    history[HELP_HISTORY - 1] = -1;
    loadCurrentPage();
}

void HelpViewer::setFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    frame = HelpRect{x, y, w, h};
    // The totals are taken off the width and height, so they include the left and top margins. A
    // left margin of 10 with a total of 30 leaves 20 at the right.
    pageArea = HelpRect{x + gHelpMargins.left, y + gHelpMargins.top, w - gHelpMargins.rightTotal,
                        h - gHelpMargins.bottomTotal};
    viewOriginX = gMapView.screenOriginX;
    viewOriginY = gMapView.screenOriginY;
}

// Used for new pages and for going back. The tables belong to one page, so they are emptied before
// the next is compiled.
void HelpViewer::loadCurrentPage() {
    pictures.clear();
    sounds.clear();
    for (uint8_t& reached : soundReached) reached = 0;
    contentHeight = -1;
    scroll = 0;
    compilePage();
    // Must follow compiling, which settles the picture names, and precede the layout, which asks
    // for the pictures' sizes.
    loadPagePictures();
    // In the editor the layout scrolls to the caret, so an old caret would open the page somewhere
    // in the middle.
    caret = 0;
    pendingCode = 0;
    prepareLayout();
    updateCodeUnderCaret();
}

void HelpViewer::loadPagePictures() {
    gGfxManager.resetTopPictures();
    // The order matters: slot 0 has to get the top number and each later slot the next one down,
    // as layout and drawing compute the number from the slot.
    for (int32_t slot = 0; slot < pictures.count; ++slot) gGfxManager.loadPictureFromTop(pictures.at(slot));
}

// --- Drawing -------------------------------------------------------------------

void HelpViewer::drawWindow() {
    if (layoutEnabled == 0) return;
    DrawTargets targets(mode);
    targets.clipTo(pageArea);
    // Text goes first, so pictures lie over it and their links win over text links under the
    // mouse. This pass also clears the old hover values.
    layoutPage(1);
    drawPagePictures();
}

void HelpViewer::drawPagePictures() {
    const HelpGraphics& graphics = helpGraphics();
    for (int32_t i = 0; i < placementCount && i < HELP_PLACEMENTS; ++i) {
        const HelpPicturePlacement& p = placements[i];
        int32_t picture = HELP_TOP_PICTURE - p.slot;
        int32_t x = pageArea.x + p.x;
        int32_t y = pageArea.y + p.y - scroll;
        int32_t w = 0;
        int32_t h = 0;
        graphics.pictureSize(graphics.context, picture, &w, &h);
        // In the panel, a picture whose flag is 0 gets the frame.
        if (mode == HELP_MODE_PANEL && gGfxManager.testPictureFlag(picture) == 0) drawPictureFrame(x, y, w, h, pageArea);
        gGfxManager.drawPicture(picture, x, y);
        // A picture without a link holds -1, so it also hides a text link beneath it.
        if (gMouseInput.isInRect(x - viewOriginX, y - viewOriginY, w, h)) hoveredLink = p.link;
    }
}

// The background fills the whole page area, so it has to be painted before the page.
void HelpViewer::drawIfOpen() {
    if (windowOpen == 0) return;
    drawBackground();
    drawWindow();
}

void HelpViewer::drawBackground() {
    DrawTargets targets(mode);
    if (editSwitch == 0) {
        gDraw2D.fillRect(frame.x, frame.y, frame.x + frame.w, frame.y + frame.h, COLOUR_BLACK);
        return;
    }
    gDraw2D.fillRect(frame.x, frame.y, frame.x + frame.w, frame.y + frame.h, COLOUR_DARK_GREY);
    gDraw2D.fillRect(pageArea.x, pageArea.y, pageArea.x + pageArea.w, pageArea.y + pageArea.h, COLOUR_BLACK);
    // The editor's buttons stand on this strip.
    gDraw2D.fillRect(frame.x, frame.y + frame.h, frame.x + frame.w, frame.y + frame.h + 60, COLOUR_GREY);
}

void HelpViewer::restoreViewAfterClose() {
    // savedState is the game state from before the full-screen help opened. The view is copied
    // only for the in-game states, and only once per opening.
    if (justOpened != 0 && isInGameState(savedState)) gDisplay.copyViewToDisplaySurface();
    justOpened = 0;
}

// --- Scrolling and keys -----------------------------------------------------------

int32_t HelpViewer::maxScroll() const {
    int32_t most = contentHeight - pageArea.h;
    return most > 0 ? most : 0;
}

void HelpViewer::scrollBy(int32_t delta) {
    // Added in 64 bits so that an extreme step cannot overflow before it is clamped.
    int64_t moved = static_cast<int64_t>(scroll) + delta;
    if (moved > maxScroll()) moved = maxScroll();
    if (moved < 0) moved = 0;
    scroll = static_cast<int32_t>(moved);
}

void HelpViewer::handleKey(int32_t code) {
    // A negative code stands for no key.
    if (code < 0) return;
    if (editSwitch != 0) {
        handleEditKey(code);
        return;
    }
    switch (code) {
    case EDIT_UP: scrollBy(-HELP_SCROLL_STEP); break;
    case EDIT_DOWN: scrollBy(HELP_SCROLL_STEP); break;
    case EDIT_HOME: scroll = 0; break;
    case EDIT_END: scroll = maxScroll(); break;
    case EDIT_PAGE_UP: scrollBy(-pageArea.h); break;
    case EDIT_PAGE_DOWN: scrollBy(pageArea.h); break;
    default: break;
    }
}

// --- Control callbacks ----------------------------------------------------------------

void handleHelpKeys(int32_t) { gHelpViewer.handleKey(gTextEntryManager.popKey()); }

// Operations 1 and 4 report range and value, 2 and 3 take a new value and 5 and 6 step up and
// down. The viewer's scroll offset is the only store of the position.
void helpScrollBarCallback(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    HelpViewer& v = gHelpViewer;
    int32_t most = v.maxScroll();
    // A twentieth of the way: 465 gives 23. A range below 20 would give 0 and is raised to 1, and
    // the last check brings it back to 0 when there is nothing to scroll.
    int32_t step = most / 20;
    if (step < 1) step = 1;
    if (step > most) step = most;
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = most;
        *value = v.scroll;
        break;
    case 2:
    // Clamped here because the value is set directly, without scrollBy.
    case 3: v.scroll = *value < 0 ? 0 : *value > most ? most : *value; break;
    case 5:
        v.scrollBy(-step);
        *value = v.scroll;
        break;
    case 6:
        v.scrollBy(step);
        *value = v.scroll;
        break;
    default: break;
    }
}

void drawHelpScrollBar(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(14, c.x, c.y, c.width, c.height);
    // Rounds the thumb up to a multiple of 12, so 24 stays 24 and 25 becomes 36.
    int32_t length = (thumbLength + 11) / 12 * 12;
    gDraw2D.drawPanelFrameDefault(15, c.x - 1, c.y + thumbOffset, c.width, length);
}

void handleHelpControl(int32_t id) {
    HelpViewer& v = gHelpViewer;
    switch (id) {
    case -1: v.scrollBy(-HELP_SCROLL_STEP); break;
    case -2: v.scrollBy(HELP_SCROLL_STEP); break;
    // Acts on what the last drawing found under the mouse, with no hit test of its own.
    case -3:
        if (v.editSwitch == 0) {
            if (v.hoveredLink >= 0) v.openPage(v.hoveredLink);
        } else if (v.hoveredPosition >= 0) {
            v.caret = v.hoveredPosition;
            v.updateCodeUnderCaret();
        }
        break;
    case -4:
    case -10: v.goBack(); break;
    // Page -1 goes to the opener of the current window, which closes it.
    case -5: v.openPage(-1); break;
    default: v.handleEditorControl(id); break;
    }
}

void drawHelpControl(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    switch (id) {
    case -1: gDraw2D.drawControlToggleImage(1, 0); break;
    case -2: gDraw2D.drawControlToggleImage(0, 0); break;
    case -4:
    case -10:
        // Back shows only while there is a page to go back to.
        if (gHelpViewer.history[0] == -1) break;
        // Layouts that give the button a sprite have an item number; the full screen and the wide
        // panel get an outlined text button.
        if (c.item != 0) {
            drawControlSpriteOutsideGame(id);
        } else {
            gDraw2D.drawRectOutline(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, COLOUR_WHITE);
            gTextDrawer.drawString("Back", c.x, c.y + 3, c.width, 0xFFFFFF, 18, 0, 0);
        }
        break;
    case -5:
        gDraw2D.drawRectOutline(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, COLOUR_WHITE);
        gTextDrawer.drawString(gTextDrawer.getString(CLOSE_TEXT_SECTION, CLOSE_TEXT_STRING), c.x, c.y + 3, c.width,
                               0xFFFFFF, 18, 0, 0);
        break;
    // Positive ids belong to the editor's buttons, as in handleHelpControl.
    default: gHelpViewer.drawEditorControl(id); break;
    }
}
