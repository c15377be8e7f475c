/*
 * Draws horizontal value bars in two ways: from start, middle and end sprites of one set, or as
 * filled rectangles inside an outline. The framed entry points only settle the colours and pass
 * everything on to framedBar. Where the caller leaves the choice to the fraction, styleByFraction
 * decides for both ways.
 */
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/sprite_entry_points.h"

namespace {

constexpr int32_t LEVEL_BAR_SET = 733;
// Below this height the small bar's images are used.
constexpr int32_t SMALL_BAR_HEIGHT = 13;

// 3 red up to a quarter, 1 yellow up to three quarters, else 2 green.
int32_t styleByFraction(int32_t value, int32_t maximum) {
    if (value <= maximum / 4) return 3;
    // Widened because three times a large maximum can overflow 32 bits. Both limits truncate: a
    // maximum of 10 gives 2 and 7, so 2 is red, 3 yellow and 8 green.
    if (value <= 3 * static_cast<int64_t>(maximum) / 4) return 1;
    return 2;
}

uint16_t colourByFraction(int32_t value, int32_t maximum) {
    switch (styleByFraction(value, maximum)) {
    case 3: return COLOUR_RED;
    case 1: return COLOUR_YELLOW;
    default: return COLOUR_GREEN;
    }
}

}  // namespace

void Draw2D::drawLevelBarSprite(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                                int32_t style) {
    // A bar without a maximum has no fraction to show.
    if (maximum <= 0 || value == 0) return;
    if (style == LEVEL_BAR_BY_FRACTION) style = styleByFraction(value, maximum);
    const bool small = height < SMALL_BAR_HEIGHT;
    // Each style has three consecutive images, start, middle and end: style 1 uses 4 to 6, or 19
    // to 21 when small.
    const int32_t base = small ? style * 3 + 16 : style * 3 + 1;
    const int64_t m = small ? 4 : 8;
    drawSpriteEntry(LEVEL_BAR_SET, base, x, y);
    // Middles sit two pixels apart. Width 100 at half value in the large size gives 46 / 2 + 1 =
    // 24, the last at x + 50, where the end image then covers it.
    const int64_t middles = (width - m + 1) / 2 * value / maximum + 1;
    for (int64_t i = 0; i < middles; ++i) {
        drawSpriteEntry(LEVEL_BAR_SET, base + 1, static_cast<int32_t>(x + m / 2 + 2 * i), y);
    }
    const int64_t endX = x + (width - m) * value / maximum + m / 2;
    drawSpriteEntry(LEVEL_BAR_SET, base + 2, static_cast<int32_t>(endX), y);
}

void Draw2D::framedBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                       uint16_t frame, uint16_t background, uint16_t fill) {
    drawRectOutline(x - 1, y - 1, x + width + 1, y + height + 1, frame);
    fillRect(x, y, x + width, y + height, background);
    if (maximum == 0) return;
    // A full value ends at x + width, the background's last column; a value of 0 still fills
    // columns x and x + 1.
    const int64_t end = x + static_cast<int64_t>(width - 1) * value / maximum + 1;
    fillRect(x, y, static_cast<int32_t>(end), y + height, fill);
}

void Draw2D::drawLevelBarGreenFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value,
                                    int32_t maximum) {
    // With maximum 0 the black is only a placeholder, as framedBar returns before using fill.
    const uint16_t fill = maximum != 0 ? colourByFraction(value, maximum) : COLOUR_BLACK;
    framedBar(x, y, width, height, value, maximum, COLOUR_HALF_GREEN, COLOUR_BLACK, fill);
}

void Draw2D::drawLevelBarBlueFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value,
                                   int32_t maximum) {
    const uint16_t fill = maximum != 0 ? colourByFraction(value, maximum) : COLOUR_BLACK;
    framedBar(x, y, width, height, value, maximum, COLOUR_PANEL_BLUE, COLOUR_BLACK, fill);
}

void Draw2D::drawBarWhiteFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                               uint16_t background, uint16_t fill) {
    framedBar(x, y, width, height, value, maximum, COLOUR_WHITE, background, fill);
}

void Draw2D::drawBarBlueFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                              uint16_t background, uint16_t fill) {
    framedBar(x, y, width, height, value, maximum, COLOUR_PANEL_BLUE, background, fill);
}
