/*
 * Draws the mission editor's text, panels, buttons and list boxes on the display. Text and panel
 * calls run inside a guard that saves the shared text and drawing targets, points them at the
 * display and puts them back on return, so a helper can be called in the middle of other drawing.
 * The button and stepper helpers read the current control, which must be set before they run.
 */
#include "editor/mission_editor_draw.h"

#include "app/interface_colours.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "ui/screen_layout.h"

namespace {

// Text and panels go to the display, whatever the caller had chosen.
struct DisplayTarget {
    // The members take the caller's targets as they are initialised, before the constructor's body
    // replaces them.
    int32_t text = gTextDrawer.textTarget;
    int32_t back = gDraw2D.toBackBuffer;
    DisplayTarget() {
        gTextDrawer.textTarget = TARGET_DISPLAY;
        gDraw2D.toBackBuffer = 0;
    }
    ~DisplayTarget() {
        gTextDrawer.textTarget = text;
        gDraw2D.toBackBuffer = back;
    }
};

}  // namespace

int32_t editorText(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour) {
    DisplayTarget target;
    return gTextDrawer.drawString(text, x, y, align, colour, EDITOR_FONT, 0, 0);
}

int32_t editorLabel(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align, uint32_t colour) {
    return editorText(gTextDrawer.getString(section, string), x, y, align, colour);
}

int32_t editorNumber(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour) {
    DisplayTarget target;
    return gTextDrawer.drawNumber(value, x, y, align, colour, EDITOR_FONT, 0, 0);
}

void editorPieces(const TextPieces& pieces, int32_t x, int32_t y, uint32_t colour) {
    DisplayTarget target;
    int32_t pen = x;
    for (const TextPiece& p : pieces) {
        // drawString returns where the text ended, so each gap counts from the true end of the
        // piece before it.
        pen = gTextDrawer.drawString(p.text.c_str(), pen + p.gap, y, 0, colour, EDITOR_FONT, 0, 0);
    }
}

void editorPanel(int32_t style, int32_t x, int32_t y, int32_t w, int32_t h) {
    DisplayTarget target;
    gDraw2D.drawPanelFrameDefault(style, x, y, w, h);
}

void editorBackingBox(int32_t x, int32_t y, int32_t w, int32_t h) {
    DisplayTarget target;
    gDraw2D.fillRect(x, y, x + w - 1, y + h - 1, COLOUR_PANEL);
    gDraw2D.drawRectOutline(x, y, x + w - 1, y + h - 1, COLOUR_PANEL_LIGHT_BLUE);
}

void editorListBox(int32_t x, int32_t y, int32_t w, int32_t rows, int32_t marked, int32_t highlighted) {
    DisplayTarget target;
    gDraw2D.drawListFrame(x, y, w, rows, marked, highlighted);
}

void editorButton(const char* text, bool chosen, int32_t textDown) {
    const CurrentControl& c = gCurrentControl;
    // Chosen outranks pressed, and pressed is tested before hovered because the press bit also
    // makes the state nonzero.
    int32_t style = 1;
    if (chosen) style = 4;
    else if ((c.state & 2) != 0) style = 3;
    else if (c.state != 0) style = 2;
    editorPanel(style, c.x, c.y, c.width, c.height);
    editorText(text, c.x, c.y + 6 + (chosen ? textDown : 0), c.width, chosen ? EDITOR_BLACK : EDITOR_WHITE);
}

int32_t stepperPress(bool up) {
    const int32_t state = gCurrentControl.state;
    if ((state & 2) != 0) return up ? 2 : 4;
    if (state != 0) return up ? 1 : 3;
    return 0;
}

void editorStepperFrame(int32_t x, int32_t y, int32_t w, int32_t press) {
    editorPanel(17 + press, x, y, w, 19);
}

void drawEditorArrow(int32_t id) { drawControlSpriteToScreen(id); }


// Adding in 64 bits keeps a stored value near the 32-bit limit from overflowing before it is
// clamped: 98 with step 5 and high 99 gives 99.
int32_t steppedValue(int64_t value, int32_t step, int32_t low, int32_t high) {
    int64_t v = value + step;
    if (v < low) v = low;
    if (v > high) v = high;
    return static_cast<int32_t>(v);
}
