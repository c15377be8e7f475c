/*
 * Opens, places, feeds and paints the three dialog windows. An open call copies a definition from
 * the registry, rounds its size, turns its placement into pixels and restarts its layout;
 * afterwards handleInput and draw work on that copy. mouseOver records whether a window took the
 * mouse, and giveInputToDialogWindows uses it to decide which window is asked next. shownId, not
 * the contents of shown, tells whether a window is open. A fading close depends on further draw
 * calls, since the window shuts there once the level reaches 0.
 */
#include "ui/dialog_window.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/menu_history.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

// The number changes behaviour: only window 0 closes an open menu when it takes a dialog, and only
// window 0 claims the mouse everywhere while the simulation is held.
DialogWindow gMainDialogWindow(0);
DialogWindow gSideDialogWindow(1);
DialogWindow gPopupDialogWindow(2);
// Each window's draw overwrites this, so it is meaningful only inside the callbacks of the window
// being drawn.
int32_t gDialogJustOpened = 0;

namespace {

// Sprite set of the tiled border; each tile is drawn through the image three
// numbers higher.
constexpr int32_t BORDER_SPRITE_SET = 314;
constexpr int32_t ROUNDED_RADIUS = 22;

// Codes 1 to 9 pick named colours and other values pass through as 16-bit colours, so the raw
// colours 1 to 9 cannot be reached here.
uint16_t drawingColour(uint32_t colour) {
    switch (colour) {
    case 1: return COLOUR_RED;
    case 2: return COLOUR_GREEN;
    case 3: return COLOUR_BLUE;
    case 4: return COLOUR_WHITE;
    case 5: return COLOUR_BLACK;
    case 6: return COLOUR_GREY;
    case 7: return COLOUR_DARK_GREY;
    case 8: return COLOUR_MAGENTA;
    case 9: return COLOUR_SKY;
    default: return static_cast<uint16_t>(colour & 0xFFFF);
    }
}

int32_t clampFade(int64_t level) {
    if (level < 0) return 0;
    if (level > DIALOG_FADE_FULL) return DIALOG_FADE_FULL;
    return static_cast<int32_t>(level);
}

// Counts whole steps: 1000 ms gives 1000 / 75 = 13, and from 2400 ms on the result stays at 32.
int32_t fadeStepsSince(uint32_t start) { return clampFade((platform::nowMs() - start) / DIALOG_FADE_STEP_MS); }

}  // namespace

// The clean-up precedes the lookup, so it also runs when the window closes or the id is unknown.
// Showing 15 again over itself keeps the help viewer's state. Closing changes only shownId; shown
// keeps the last dialog.
bool DialogWindow::takeDefinition(int32_t id, bool closeMenu) {
    if (gGameMode.state == 14 && gVideoPlayer.isOpen(1)) gVideoPlayer.close(1);
    if (shownId == 15 && id != 15) gHelpViewer.reset();
    if (closeMenu && number == 0 && gMenuHistory.isMenuOpen()) gMenuHistory.closeMenu();
    if (id == -1) {
        shownId = -1;
        return true;
    }
    const DialogDef* def = findDialogDef(id);
    if (def == nullptr) {
        // Nothing to show: the window closes, as for id -1.
        shownId = -1;
        return false;
    }
    shownId = id;
    // A copy, because placement overwrites x, y, w and h. The layout pointer is still the
    // registry's, so layout state is shared.
    shown = *def;
    return true;
}

// Rounds up: 230 becomes (229 / 24 + 1) * 24 = 240, and 432 stays. drawTiledBorder relies on whole
// tiles to find the last row and column. It must run before place or clampToScreen, which need the
// final size.
void DialogWindow::roundToTiles() {
    if ((shown.flags & (DIALOG_HELP_FRAME | DIALOG_TILED_BORDER)) == 0) return;
    shown.w = ((shown.w - 1) / DIALOG_BORDER_TILE + 1) * DIALOG_BORDER_TILE;
    shown.h = ((shown.h - 1) / DIALOG_BORDER_TILE + 1) * DIALOG_BORDER_TILE;
}

// Replaces codes by pixels in shown itself, so it must run once per copied definition; a second
// run would shift a plain coordinate again on a screen larger than 800 by 600.
void DialogWindow::place() {
    int32_t screenWidth = gDisplay.modeWidth;
    int32_t screenHeight = gDisplay.modeHeight;
    int32_t x = shown.x;
    // The sign test is needed because the negative codes have bit 28 set too: DIALOG_RIGHT_EDGE is
    // -4, or 0xFFFFFFFC.
    if ((x & DIALOG_FROM_RIGHT_AREA) != 0 && x > 0) x = (x & ~DIALOG_FROM_RIGHT_AREA) + screenWidth - 800;
    else if (x == DIALOG_CENTRED) x = screenWidth / 2 - shown.w / 2;
    else if (x == DIALOG_RIGHT_EDGE) x = screenWidth - shown.w;
    else x = (screenWidth - 800) / 2 + x;
    int32_t y = shown.y;
    if (y == DIALOG_CENTRED) y = screenHeight / 2 - shown.h / 2;
    else if (y == DIALOG_BOTTOM_EDGE) y = screenHeight - shown.h;
    else if (y == DIALOG_TOP_EDGE) y = 0;
    else y = (screenHeight - 600) / 2 + y;
    shown.x = x;
    shown.y = y;
}

// Right and bottom are tested last, so a dialog 1100 wide on a 1024-wide screen ends flush right
// at x = -76.
void DialogWindow::clampToScreen() {
    int32_t screenWidth = gDisplay.modeWidth;
    int32_t screenHeight = gDisplay.modeHeight;
    if (shown.x < 0) shown.x = 0;
    if (shown.y < 0) shown.y = 0;
    if (shown.x + shown.w >= screenWidth) shown.x = screenWidth - shown.w;
    if (shown.y + shown.h >= screenHeight) shown.y = screenHeight - shown.h;
}

// Also runs when a window closes, and then restarts the layout of the last dialog. A fading dialog
// starts at level 0, and draw raises it by the time since fadeStart.
void DialogWindow::startShowing() {
    fadeLevel = DIALOG_FADE_FULL;
    closing = 0;
    fadeStart = platform::nowMs();
    if ((shown.flags & DIALOG_FADES) != 0) fadeLevel = 0;
    if (shown.layout != nullptr) shown.layout->restart();
    // The click that opened the dialog reaches nothing else in this frame.
    gMouseInput.consumeClicks();
}

// A nonzero keepMenu leaves an open menu alone. Of the open operations only this one sets
// justOpened, which the next draw publishes and clears.
bool DialogWindow::open(int32_t id, int32_t keepMenu) {
    bool found = takeDefinition(id, keepMenu == 0);
    roundToTiles();
    dragging = 0;
    justOpened = 1;
    // A closed window keeps the placed rectangle of what it showed last.
    if (shownId != -1) place();
    startShowing();
    return found;
}

// Placement codes have no effect here: an x of -1 is clamped to 0. The clamp follows the rounding
// because rounding can push an edge past the screen.
bool DialogWindow::openAtPosition(int32_t id, int32_t x, int32_t y) {
    bool found = takeDefinition(id, true);
    if (shownId != -1) {
        shown.x = x;
        shown.y = y;
    }
    roundToTiles();
    if (shownId != -1) clampToScreen();
    startShowing();
    return found;
}

bool DialogWindow::openAt(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    bool found = takeDefinition(id, true);
    if (shownId != -1) {
        shown.x = x;
        shown.y = y;
        shown.w = w;
        shown.h = h;
    }
    roundToTiles();
    if (shownId != -1) clampToScreen();
    startShowing();
    return found;
}

// Treats id -1 as a failure, although takeDefinition accepts it. closing is cleared before the
// draw, which would otherwise carry on an earlier fade-out.
bool DialogWindow::showImmediately(int32_t id) {
    bool found = takeDefinition(id, true);
    if (!found || shownId == -1) return false;
    roundToTiles();
    place();
    fadeLevel = DIALOG_FADE_FULL;
    closing = 0;
    fadeStart = platform::nowMs();
    if ((shown.flags & DIALOG_FADES) != 0) fadeLevel = 0;
    draw();
    int32_t x1 = shown.x;
    int32_t y1 = shown.y;
    // In a game draw paints into the back buffer, shifted by the map view's origin, so the
    // presented rectangle needs the same shift.
    if (gGameMode.isInGame()) {
        x1 += gMapView.screenOriginX;
        y1 += gMapView.screenOriginY;
        gDisplay.presentBackBufferRect(x1, y1, x1 + shown.w, y1 + shown.h);
    } else {
        gDisplay.presentRect(x1, y1, x1 + shown.w, y1 + shown.h);
    }
    shownId = -1;
    gMouseInput.consumeClicks();
    return true;
}

// For a fading dialog this only starts the fade; isShowing stays true until draw brings the level
// to 0. Further calls leave a running fade alone, and opening another dialog cancels it.
void DialogWindow::close() {
    if (shownId == -1) return;
    if ((shown.flags & DIALOG_FADES) != 0) {
        if (closing == 0) {
            closing = 1;
            fadeStart = platform::nowMs();
            fadeOutFrom = fadeLevel;
        }
        return;
    }
    open(-1, 0);
}

// Lends the window's subState to gGameMode while the controls run and restores the game's own at
// the end. With a menu other than 207 open, the controls see the game's sub-state instead.
void DialogWindow::handleInput() {
    mouseOver = 0;
    if (shownId == -1) return;
    int32_t gameSubState = gGameMode.subState;
    bool menuOpen = gMenuHistory.isMenuOpen() && gMenuHistory.openMenuId != 207;
    if (!menuOpen) gGameMode.subState = subState;

    int32_t screenWidth = gDisplay.modeWidth;
    int32_t screenHeight = gDisplay.modeHeight;
    const MouseInput& mouse = gMouseInput;
    if ((shown.flags & DIALOG_TITLE_STRIP) != 0 && (shown.flags & DIALOG_DRAGGABLE) != 0) {
        // A drag starts only from a press in the strip but continues wherever the pointer goes
        // while the button is held. The stored offset keeps the window from jumping to the
        // pointer.
        if (mouse.leftPressed != 0 && dragging == 0 && mouse.isInRect(shown.x, shown.y, shown.w, DIALOG_TITLE_HEIGHT)) {
            dragging = 1;
            grabX = mouse.x - shown.x;
            grabY = mouse.y - shown.y;
        } else if (dragging != 0) {
            if (mouse.leftDown != 0) {
                int32_t x = mouse.x - grabX;
                int32_t y = mouse.y - grabY;
                if (x < 0) x = 0;
                if (y < 0) y = 0;
                if (x + shown.w >= screenWidth) x = screenWidth - shown.w;
                if (y + shown.h >= screenHeight) y = screenHeight - shown.h;
                shown.x = x;
                shown.y = y;
            } else {
                dragging = 0;
            }
        }
    }

    bool overControl = false;
    if (shown.layout != nullptr) {
        // Set on every pass, because in a game draw leaves the layout at coordinates shifted by
        // the map view's origin, while input works in plain screen pixels.
        shown.layout->x = shown.x;
        shown.layout->y = shown.y + ((shown.flags & DIALOG_TITLE_STRIP) != 0 ? DIALOG_TITLE_HEIGHT : 0);
        shown.layout->processInput();
        overControl = gMouseOverControl != 0;
    }

    // mouseOver was zeroed at the top, so a -1 here was set while the layout ran.
    if (mouseOver == -1) {
        mouseOver = 0;
    } else {
        bool over = mouse.isInRect(shown.x, shown.y, shown.w, shown.h) || dragging != 0;
        if (number == 0 && gGameMode.isSimulationHeld()) over = true;
        mouseOver = over ? 1 : 0;
    }
    // These two flags come last so that they override both a drag and a held simulation.
    if ((shown.flags & DIALOG_MOUSE_ONLY_OVER_CONTROLS) != 0 && !overControl) mouseOver = 0;
    if ((shown.flags & DIALOG_NEVER_UNDER_MOUSE) != 0) mouseOver = 0;
    // The world under the window is not picked.
    if (mouseOver > 0) gMapView.hoverSlot = 0;
    gGameMode.subState = gameSubState;
}

void DialogWindow::draw() {
    gDialogJustOpened = justOpened;
    if (shownId == -1) {
        justOpened = 0;
        return;
    }
    int32_t gameSubState = gGameMode.subState;
    gGameMode.subState = subState;

    if (closing != 0) {
        // The fade goes down linearly from where it stood when the close began.
        fadeLevel = clampFade(static_cast<int64_t>(fadeOutFrom) - fadeStepsSince(fadeStart));
        // From the full 32 the fade-out takes 32 * 75 = 2400 ms, from 20 it takes 1500. The early
        // return has to restore the sub-state itself.
        if (fadeLevel <= 0) {
            open(-1, 0);
            fadeLevel = 0;
            closing = 0;
            gGameMode.subState = gameSubState;
            return;
        }
    }

    int32_t px = shown.x;
    int32_t py = shown.y;
    bool inGame = gGameMode.isInGame();
    auto setTargets = [inGame]() {
        if (inGame) {
            gDraw2D.toBackBuffer = 1;
            gTextDrawer.textTarget = 1;
        } else {
            gGfxManager.target = 0;
        }
    };
    if (inGame) {
        px += gMapView.screenOriginX;
        py += gMapView.screenOriginY;
    }
    setTargets();
    // Only the frame is cut at the screen's right edge; the callback still gets the full width.
    int32_t wd = shown.w;
    if (shown.x + shown.w > gDisplay.modeWidth) wd = gDisplay.modeWidth - shown.x;
    int32_t hb = shown.h;

    if ((shown.flags & DIALOG_FADES) != 0 && closing == 0 && fadeLevel < DIALOG_FADE_FULL) {
        fadeLevel = fadeStepsSince(fadeStart);
    }

    if ((shown.flags & DIALOG_TITLE_STRIP) != 0) {
        gDraw2D.fillRect(px, py, px + wd, py + DIALOG_TITLE_HEIGHT, COLOUR_GREY);
        py += DIALOG_TITLE_HEIGHT;
        hb -= DIALOG_TITLE_HEIGHT;
    }
    drawFrame(px, py, wd, hb);

    if (shown.draw != nullptr) shown.draw(px, py, shown.w, shown.h);
    // Set again for the controls, in case the callback switched the targets.
    setTargets();

    if (shown.layout != nullptr) {
        shown.layout->x = px;
        shown.layout->y = py;
        shown.layout->walk(PASS_DRAW);
        shown.layout->updateHoverHint();
    }

    gGfxManager.target = 1;
    gDraw2D.toBackBuffer = 0;
    gTextDrawer.textTarget = 0;
    gGameMode.subState = gameSubState;
    justOpened = 0;
}

// The flags are not alternatives; several can be layered in this order. The plain fill uses the
// raw low 16 bits of colour, while the rounded boxes go through drawingColour.
void DialogWindow::drawFrame(int32_t px, int32_t py, int32_t wd, int32_t hb) {
    uint32_t flags = shown.flags;
    uint16_t colour = drawingColour(shown.colour);
    if ((flags & DIALOG_FILL) != 0) gDraw2D.fillRect(px, py, px + wd, py + hb, static_cast<uint16_t>(shown.colour));
    if ((flags & DIALOG_DARKEN) != 0) gDraw2D.halfDarkenBox(px, py, px + wd, py + hb);
    if ((flags & DIALOG_SHADED_ROUNDED_BOX) != 0) gDraw2D.shadeRoundedBox(px, py, px + wd, py + hb, ROUNDED_RADIUS);
    if ((flags & DIALOG_HELP_FRAME) != 0) gHelpViewer.setFrame(px, py, wd, hb);
    if ((flags & DIALOG_ROUNDED_BOX) != 0) gDraw2D.fillRoundedBox(px, py, px + wd, py + hb, colour, ROUNDED_RADIUS);
    if ((flags & DIALOG_ROUNDED_BOX_ON_BLACK) != 0) {
        gDraw2D.fillRoundedBox(px, py, px + wd, py + hb, COLOUR_BLACK, ROUNDED_RADIUS);
        gDraw2D.fillRoundedBox(px + 3, py + 3, px + wd - 3, py + hb - 3, colour, ROUNDED_RADIUS);
    }
    if ((flags & (DIALOG_HELP_FRAME | DIALOG_TILED_BORDER)) != 0) drawTiledBorder(px, py);
    if ((flags & DIALOG_GREEN_TINT) != 0) gDraw2D.tintBox(px, py, px + wd, py + hb, COLOUR_GREEN, 16, 24);
}

void DialogWindow::drawTiledBorder(int32_t px, int32_t py) {
    // Runs against fadeLevel: 32 at level 0 and 0 when fully shown.
    int32_t opacity = DIALOG_FADE_FULL - fadeLevel;
    for (int32_t row = 0; row < shown.h; row += DIALOG_BORDER_TILE) {
        bool top = row == 0;
        bool bottom = !top && row == shown.h - DIALOG_BORDER_TILE;
        for (int32_t column = 0; column < shown.w; column += DIALOG_BORDER_TILE) {
            bool left = column == 0;
            bool right = !left && column == shown.w - DIALOG_BORDER_TILE;
            int32_t image = 0;
            // 1 to 3 form the top row, 7 and 9 the sides, 13 to 15 the bottom; 0 marks an inner
            // tile, which is skipped.
            if (top) image = left ? 1 : right ? 3 : 2;
            else if (bottom) image = left ? 13 : right ? 15 : 14;
            else if (left) image = 7;
            else if (right) image = 9;
            if (image == 0) continue;
            gGfxManager.drawSpriteThroughMask(BORDER_SPRITE_SET, image, px + column, py + row, BORDER_SPRITE_SET, image + 3,
                                              opacity);
        }
    }
    // The shade value falls from 32 at fade level 0 to 16 when fully shown; level 16 gives 32 - 16
    // * 16 / 32 = 24.
    gDraw2D.shadeBox(px + DIALOG_BORDER_TILE, py + DIALOG_BORDER_TILE, px + shown.w - 25, py + shown.h - 25,
                     DIALOG_FADE_FULL - fadeLevel * 16 / DIALOG_FADE_FULL);
}

// Uses the draw callback's coordinates, but takes the title strip off the height. All four
// pointers must be valid.
bool DialogWindow::contentRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    if (shownId == -1) return false;
    int32_t top = shown.y;
    int32_t height = shown.h;
    if ((shown.flags & DIALOG_TITLE_STRIP) != 0) {
        top += DIALOG_TITLE_HEIGHT;
        height -= DIALOG_TITLE_HEIGHT;
    }
    int32_t left = shown.x;
    if (gGameMode.isInGame()) {
        left += gMapView.screenOriginX;
        top += gMapView.screenOriginY;
    }
    *x = left;
    *y = top;
    *w = shown.w;
    *h = height;
    return true;
}

// A skipped window keeps mouseOver from its last input; only the pop-up's is cleared up front.
// With tutorialRunning at 1 the pop-up is asked last, and only if neither other window has the
// mouse.
void giveInputToDialogWindows() {
    gPopupDialogWindow.mouseOver = 0;
    if (gGameMode.tutorialRunning != 1) {
        gPopupDialogWindow.handleInput();
        // A right press anywhere closes dialog 15, and it is cleared so that the windows asked
        // afterwards do not see it.
        if (gPopupDialogWindow.shownId == 15 && gMouseInput.rightPressed != 0) {
            gPopupDialogWindow.open(-1);
            gMouseInput.rightPressed = 0;
            gMouseInput.rightDown = 0;
        }
        if (gPopupDialogWindow.mouseOver <= 0) gSideDialogWindow.handleInput();
        if (gSideDialogWindow.mouseOver <= 0) gMainDialogWindow.handleInput();
        if (gGameMode.tutorialRunning == 2 && gSideDialogWindow.mouseOver <= 0 && gMainDialogWindow.mouseOver <= 0) {
            gPopupDialogWindow.handleInput();
        }
    } else {
        gSideDialogWindow.handleInput();
        if (gSideDialogWindow.mouseOver <= 0) gMainDialogWindow.handleInput();
        if (gSideDialogWindow.mouseOver <= 0 && gMainDialogWindow.mouseOver <= 0) gPopupDialogWindow.handleInput();
    }
}

bool isMouseOverDialogWindow() {
    return gPopupDialogWindow.mouseOver > 0 || gSideDialogWindow.mouseOver > 0 || gMainDialogWindow.mouseOver > 0;
}
