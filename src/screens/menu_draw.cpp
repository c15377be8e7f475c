/*
 * Draws the title and the text buttons of the menus and builds the layout records that carry them.
 * The button draws take no position: they read it, with the mouse state, from gCurrentControl, so
 * they must run while their control is the current one. The two plain draws use the control's id
 * as its string number.
 */
#include "screens/menu_draw.h"

#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"

void drawMenuTitle(int32_t section, int32_t title, int32_t x, int32_t y, int32_t w, int32_t h, int32_t titleY) {
    gDraw2D.drawPanelFrameDefault(MENU_FRAME_TITLE, x, y, w, h);
    gTextDrawer.drawTableString(section, title, x, y + titleY, w, MENU_LABEL_WHITE, MENU_TITLE_FONT, 0);
}

void drawMenuButtonLabel(int32_t section, int32_t string, MenuColours colours, bool greyed) {
    const CurrentControl& c = gCurrentControl;
    int32_t style = 1;
    if (!greyed && c.disabled == 0) {
        // The bit of value 2 is tested first, so state 3 takes frame 3 while state 1, the mouse
        // alone, takes frame 2. A greyed or disabled control keeps frame 1 whatever its state.
        if ((c.state & 2) != 0) style = 3;
        else if (c.state != 0) style = 2;
    }
    gDraw2D.drawPanelFrameDefault(style, c.x, c.y, c.width, c.height);
    const int32_t labelY = c.y + 7;
    if (greyed || c.disabled != 0) {
        gTextDrawer.drawTableString(section, string, c.x, labelY, c.width, MENU_LABEL_GREY, MENU_LABEL_FONT, 0);
        return;
    }
    const bool hovered = (c.state & 1) != 0;
    if (colours == MenuColours::White) {
        gTextDrawer.drawTableString(section, string, c.x, labelY, c.width, hovered ? MENU_LABEL_HOVERED : MENU_LABEL_WHITE,
                                    MENU_LABEL_FONT, 0);
    } else if (hovered) {
        gTextDrawer.drawTableStringShadowed(section, string, c.x, labelY, c.width, MENU_LABEL_HOVERED, 0,
                                            MENU_LABEL_FONT, 0);
    } else {
        gTextDrawer.drawTableString(section, string, c.x, labelY, c.width, MENU_LABEL_GREEN, MENU_LABEL_FONT, 0);
    }
}

void drawWhiteMenuButton(int32_t id) { drawMenuButtonLabel(MENU_TEXT_SECTION, id, MenuColours::White, false); }

void drawGreenMenuButton(int32_t id) { drawMenuButtonLabel(MENU_TEXT_SECTION, id, MenuColours::Green, false); }

LayoutControl menuButton(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ControlHandler handler,
                         ControlDraw draw) {
    return drawnControl(KIND_BUTTON, x, y, w, h, id, handler, draw);
}

LayoutControl perFrameControl(ControlHandler handler) {
    // Everything but the op and the handler is left as LayoutControl's own initialisation makes
    // it.
    LayoutControl c;
    c.op = KIND_PER_PASS;
    c.handler = handler;
    return c;
}
