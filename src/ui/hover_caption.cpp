/*
 * Places a one-line caption near the mouse pointer and draws it. The string-table variant fetches
 * its text and passes it on to the drawing function, which measures it, has the box worked out by
 * pure arithmetic, then draws box and text from the same result.
 */
#include "ui/hover_caption.h"

#include <algorithm>

#include "app/display.h"
#include "app/input.h"
#include "gfx/draw2d.h"
#include "app/interface_colours.h"
#include "gfx/text_drawer.h"

namespace {

constexpr uint32_t CAPTION_COLOUR = rgbWord(218, 158, 93);

}  // namespace

HoverCaptionPlace placeHoverCaption(int32_t pointerX, int32_t pointerY, int32_t textWidth, int32_t screenWidth,
                                    int32_t screenHeight) {
    const int32_t m = HOVER_CAPTION_MARGIN;
    const int32_t width = std::max(textWidth, 0);
    int32_t x = pointerX + HOVER_CAPTION_OFFSET;
    int32_t y = pointerY + HOVER_CAPTION_OFFSET;
    // The box reaches m past the text; it keeps another m to the edge.
    x = std::min(x, screenWidth - 2 * m - width);
    y = std::min(y, screenHeight - 2 * m - HOVER_CAPTION_TEXT_HEIGHT);
    // The lower limits come last, so a text too wide for the screen still starts at 10 and
    // overruns on the right. With the pointer at 780, a text 100 wide and a screen 800 wide, x
    // goes from 813 to 690 and the box spans 685 to 795.
    x = std::max(x, 2 * m);
    y = std::max(y, 2 * m);
    HoverCaptionPlace p;
    p.textX = x;
    p.textY = y;
    p.boxX0 = x - m;
    p.boxY0 = y - m;
    p.boxX1 = x + width + m;
    p.boxY1 = y + HOVER_CAPTION_TEXT_HEIGHT + m;
    return p;
}

HoverCaptionPlace drawHoverCaption(const char* text) {
    if (text == nullptr || text[0] == 0) return HoverCaptionPlace{};
    const int32_t width = gTextDrawer.measureString(text, HOVER_CAPTION_FONT);
    const HoverCaptionPlace p =
        placeHoverCaption(gMouseInput.x, gMouseInput.y, width, gDisplay.modeWidth, gDisplay.modeHeight);
    gDraw2D.drawShadedBoxWithBorder(p.boxX0, p.boxY0, p.boxX1, p.boxY1, COLOUR_PANEL_BLUE, HOVER_CAPTION_SHADE);
    gTextDrawer.drawString(text, p.textX, p.textY, 0, CAPTION_COLOUR, HOVER_CAPTION_FONT, 0, 0);
    return p;
}

HoverCaptionPlace drawHoverCaptionString(int32_t section, int32_t string) {
    return drawHoverCaption(gTextDrawer.getString(section, string));
}
