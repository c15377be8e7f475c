#pragma once
// Text drawing in the game's fonts.
#include <cstdint>

class TextDrawer {
public:
    // Render target of text: 0 display surface, 1 back buffer.
    int32_t textTarget = 0;
    // Glyph images per font size: a fifth of the plain font set's images.
    int32_t glyphsPerSize = 0;
    // 0: each glyph is drawn on a white box; 1: on what is there.
    int32_t noGlyphBackground = 0;
    int32_t underline = 0;

    void setUpFonts();
    // Clip columns back to 0 and 10000.
    void resetClipColumns();
    // String n of a section of the text table; never null.
    const char* getString(int32_t section, int32_t n);
    int32_t measureString(const char* text, int32_t font);
    // Draws text at (x, y) in a font and a 24-bit colour; align above 0
    // centres it in a field of that width. Returns the x after the text.
    int32_t drawString(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                       int32_t continueFlag, int32_t level);
};

extern TextDrawer gTextDrawer;
