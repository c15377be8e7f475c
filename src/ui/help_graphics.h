#pragma once
// What the help pages take from the fonts and the picture pool: line
// heights, text widths, glyph drawing and picture sizes. The game uses the
// text drawer and the graphics manager; tests install fixed metrics so that
// layouts can be checked to the pixel without drawing.
#include <cstdint>

struct HelpGraphics {
    void* context = nullptr;
    // Line height of a font (5-19).
    int32_t (*lineHeight)(void* context, int32_t font) = nullptr;
    // Width of n UTF-16 units in a font.
    int32_t (*textWidth)(void* context, int32_t font, const uint16_t* text, int32_t n) = nullptr;
    // Draws one character with the top of its line at (x, y); colour 0x00BBGGRR.
    void (*drawChar)(void* context, int32_t font, uint16_t character, int32_t x, int32_t y, uint32_t colour,
                     int32_t underline) = nullptr;
    // Width and height of a picture of the pool (0 when it has none).
    void (*pictureSize)(void* context, int32_t picture, int32_t* width, int32_t* height) = nullptr;
};

HelpGraphics gameHelpGraphics();
void installHelpGraphics(const HelpGraphics& graphics);
const HelpGraphics& helpGraphics();
