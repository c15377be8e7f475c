#pragma once
// Text drawing in the game's fonts.
#include <cstdint>

// Text colours are words laid out 0x00BBGGRR.
constexpr uint32_t rgbWord(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// One size of one font: its glyph images and metrics.
struct FontRecord {
    int32_t spriteSet = 0;
    int32_t glyphOffset = 0;
    int32_t baseImage = -1;
    int32_t drawMode = 0;
    int32_t baseline = 0;
    int32_t lineHeight = 0;
    int32_t letterSpacing = 0;
    int32_t blankWidth = 0;
    int32_t unused = 0;
};

// Font numbers 0-19; only 5-19 are set up.
constexpr int32_t FONT_RECORD_COUNT = 20;

class TextDrawer {
public:
    // Render target of text: 0 display surface, 1 back buffer.
    int32_t textTarget = 0;
    // Nonzero: glyphs and blanks are underlined (set by callers around a draw).
    int32_t underline = 0;
    FontRecord fonts[FONT_RECORD_COUNT] = {};
    // Height of the last word-wrapped text.
    int32_t wrapHeight = 0;
    // Glyph images per font size: a fifth of the plain font set's images.
    int32_t glyphsPerSize = 0;
    // 0: each glyph is drawn on a white box; 1: on what is there.
    int32_t noGlyphBackground = 0;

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
    // Word-wraps text into a box of the width from (x, y); leaves the
    // height it took in wrapHeight and returns the widest line.
    int32_t drawWrappedTextInFont(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                  int32_t font, int32_t level);
    // Width of the first n characters of a text.
    int32_t measureStringN(const char* text, int32_t n, int32_t font);
    int32_t drawNumber(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                       int32_t continueFlag, int32_t level);
    // A shadow pass at (x, y), then the text at (x - 2, y - 1).
    int32_t drawStringShadowed(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                               uint32_t shadowColour, int32_t font, int32_t continueFlag, int32_t level);
    int32_t drawNumberShadowed(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                               uint32_t shadowColour, int32_t font, int32_t continueFlag, int32_t level);
    void drawWrappedTextShadowed(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                 uint32_t shadowColour, int32_t font, int32_t level);
    // String n of a section, word-wrapped to a width and shadowed.
    void drawTableStringWrappedShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                        uint32_t colour, uint32_t shadowColour, int32_t font, int32_t level);
    // Width of n UTF-16 characters in a font record.
    int32_t measureWideString(const FontRecord* font, const uint16_t* text, int32_t n);
    // Draws one UTF-16 character with its top-left pen at (x, y); returns the advanced x.
    int32_t drawWideChar(const FontRecord* font, uint16_t character, int32_t x, int32_t y, uint32_t colour,
                         int32_t level);
};

extern TextDrawer gTextDrawer;
