/*
 * Shows a group picture in the left half of the display beside a help page that scrolls by itself
 * in the right half. Entering loads both and records a start time; each run works out the scroll
 * offset from the time since then, so the plain scroll keeps its pace at any frame rate. A left
 * click closes the page and requests state 106.
 */
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_screens.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"

CreditsScroll gCredits;

namespace {

constexpr int32_t SCROLL_MS_PER_PIXEL = 15;
constexpr uint32_t DOWN_STEP_MS = 60;
constexpr uint32_t SHIFT_DOWN_STEP_MS = 200;

}  // namespace

void enterCredits() {
    gGfxManager.pictureCount = 0;
    gCredits.reset();
    gCredits.picture = gGfxManager.loadPicture("group_shot.tgx");
    if (gCredits.picture < 0) reportMissingOnce("picture", "group_shot.tgx");
    gCredits.page = gHelpViewer.registerHelpFile("credits.hlp");
    if (gCredits.page >= 0) gHelpViewer.openRightHalfPage(gCredits.page);
    else reportMissingOnce("help page", "credits.hlp");
    // Offset and start time are set together, so the first run finds no change until 15 ms have
    // passed.
    gCredits.offset = CREDITS_FIRST_OFFSET;
    gHelpViewer.setScrollOffset(CREDITS_FIRST_OFFSET);
    gCredits.scrollStart = platform::nowMs();
    fillDisplayWithBackground();
}

void redrawCredits() {
    fillDisplayWithBackground();
    setWorkAreaOrigin();
    gHelpViewer.redrawFlag = 1;
    if (gCredits.picture < 0 || gDisplay.started == 0) return;
    // Centres within the left half: at mode width 800, a picture 300 wide gets x = (400 - 300) / 2
    // = 50.
    int32_t x = (gDisplay.modeWidth / 2 - gGfxManager.pictureWidth(gCredits.picture)) / 2;
    int32_t y = (gDisplay.modeHeight - gGfxManager.pictureHeight(gCredits.picture)) / 2;
    gGfxManager.drawPictureToAltTarget(gCredits.picture, x, y);
}

void runCredits() {
    // Holding Down moves the start back, which speeds the scroll.
    if (gEdgeScroll.downHeld != 0) {
        // Applied on every run while held: 60 ms adds 4 pixels, 200 ms about 13.
        gCredits.scrollStart -= gKeyboardInput.shiftHeld != 0 ? SHIFT_DOWN_STEP_MS : DOWN_STEP_MS;
    }
    uint32_t now = platform::nowMs();
    int32_t offset = static_cast<int32_t>((now - gCredits.scrollStart) / SCROLL_MS_PER_PIXEL) + CREDITS_FIRST_OFFSET;
    if (offset != gCredits.offset) {
        gCredits.offset = offset;
        gHelpViewer.setScrollOffset(offset);
        // Past the end of the text, offset and start time go back together; otherwise the next run
        // would jump forward again.
        if (offset > gHelpViewer.contentHeight) {
            gCredits.offset = CREDITS_FIRST_OFFSET;
            gCredits.scrollStart = now;
            gHelpViewer.setScrollOffset(CREDITS_FIRST_OFFSET);
        }
        gHelpViewer.redrawFlag = 1;
        if (gDisplay.started != 0) {
            int32_t ox = gLayoutManager.originX;
            int32_t oy = gLayoutManager.originY;
            int32_t previous = gDraw2D.toBackBuffer;
            gDraw2D.toBackBuffer = 0;
            // Blacks out the right half of the 800 by 600 work area.
            gDraw2D.fillRect(ox + 400, oy, ox + 799, oy + 599, COLOUR_BLACK);
            gDraw2D.toBackBuffer = previous;
        }
    }
    if (gMouseInput.leftPressed != 0) {
        gHelpViewer.close();
        gGameMode.requestState(106, 0);
        gMainDialogWindow.close();
    }
}
