/*
 * Runs a screen of buttons whose hint text sits in a darkened box, and a plain screen that shows a
 * picture alone. Entering loads the picture, and later passes draw it again. The hint number lives
 * in gFrontEnd: the run step shows it and then resets it, so it lasts one frame unless it is set
 * again.
 */
#include "app/game_mode.h"
#include "gfx/draw2d.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "ui/layout_manager.h"

void enterEditorChoice() {
    loadScreenBackground("background_editors.tgx");
    gFrontEnd.hintIndex = -1;
}

void redrawEditorChoice() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void runEditorChoice() {
    if (!frontEndSettled()) return;
    drawScreenBackground();
    int32_t ox = gLayoutManager.originX;
    int32_t oy = gLayoutManager.originY;
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    gDraw2D.shadeBox(ox + 380, oy + 250, ox + 680, oy + 350, 16);
    gDraw2D.toBackBuffer = previous;
    int32_t hint = gFrontEnd.hintIndex;
    if (hint > 0) {
        int32_t previousTarget = gTextDrawer.textTarget;
        gTextDrawer.textTarget = TARGET_DISPLAY;
        gTextDrawer.drawTableString(FRONT_END_HINTS, hint, ox + 390, oy + 260, 0, FRONT_END_WHITE, 17, 0);
        // A hint takes two strings in a row: 5 would draw string 5 as the heading and 6 as the
        // wrapped text below it.
        gTextDrawer.drawWrappedTextInFont(gTextDrawer.getString(FRONT_END_HINTS, hint + 1), ox + 390, oy + 290, 280,
                                          FRONT_END_WHITE, 18, 0);
        gTextDrawer.textTarget = previousTarget;
    } else {
        gFrontEnd.lastHint = 0;
    }
    gFrontEnd.hintIndex = -1;
}

void handleEditorChoiceButton(int32_t id) {
    // Presses are ignored while a main dialog is open.
    if (!mainDialogEmpty()) return;
    switch (id) {
    case 3:
    case 40: sayFeatureAbsent(); break;
    case 6: gGameMode.requestState(106, 0); break;
    default: break;
    }
}

void enterBackgroundOnlyScreen(const char* picture) { loadScreenBackground(picture); }

void redrawBackgroundOnlyScreen() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void runBackgroundOnlyScreen() {
    setWorkAreaOrigin();
    drawScreenBackground();
}
