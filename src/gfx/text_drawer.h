#pragma once
// All on-screen text: the fifteen fonts built on three font sprite sets,
// strings of the text table, measuring, drawing of strings and numbers
// (aligned, chained with a running pen, shadowed), hundredths with a trend
// arrow, word wrap with hyphenation, and the same for UTF-16 text.
//
// Fonts are numbered 5-19: 5-9 glow, 10-14 gradient, 15-19 plain, each in
// sizes 0-4 from large to small. Colours are 24-bit words laid out
// 0x00BBGGRR; levels are blend levels (0 opaque, 32 nothing drawn).
#include <cstddef>
#include <cstdint>

// Text colours are words laid out 0x00BBGGRR.
constexpr uint32_t rgbWord(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr int32_t FONT_RECORD_COUNT = 20;
constexpr int32_t FIRST_FONT = 5;
constexpr int32_t LAST_FONT = 19;
// Each font set holds five sizes (SET_FONT_GLOW, SET_FONT_GRADIENT and
// SET_FONT_PLAIN in content/sprite_set_names.h).
constexpr int32_t FONT_SIZES = 5;

// A word of the word wrap holds at most this many characters; a longer one
// is split into pieces of this length.
constexpr int32_t WRAP_WORD_LIMIT = 63;
// UTF-16 text is converted into buffers of this many bytes: a longer text
// is cut to fit.
constexpr int32_t WIDE_TEXT_BYTES = 3000;

// The modes of layoutWrappedText.
enum WrapMode : int32_t {
    WRAP_DRAW = 0,      // draws; gives the widest line
    WRAP_HEIGHT = 1,    // gives the height of the laid-out text
    WRAP_WIDTH = 2,     // gives the widest line
    WRAP_LINES = 3,     // gives the number of lines
    WRAP_COPY_LINE = 20,  // appends line lineOutputIndex to lineOutput
};

struct FontRecord {
    int32_t spriteSet = 0;
    int32_t glyphOffset = 0;  // 0-based index in the set of this size's first glyph
    int32_t baseImage = -1;   // image number of glyph 0; -1 until resolved
    int32_t drawMode = 0;     // 1: glyphs tinted with the text colour
    int32_t baseline = 0;     // added to the pen's y before a glyph is drawn
    int32_t lineHeight = 0;   // line advance of multi-line text, height of the glyph box
    int32_t letterSpacing = 0;  // added to each glyph's image width
    int32_t blankWidth = 0;   // advance of a character without a glyph
    int32_t unused = 0;
};

class TextDrawer {
public:
    int32_t pen = 0;           // running x offset of chained draws
    int32_t wrapHeight = 0;    // height of the text laid out by the last word wrap
    int32_t clipLeft = 0;      // glyphs are drawn only between these columns
    int32_t clipRight = 10000;
    int32_t noGlyphBackground = 1;  // 0: each glyph gets a COLOUR_WHITE box
    int32_t underline = 0;     // nonzero: glyphs and blanks are underlined
    // Render target of text: 0 display surface, 1 back buffer.
    int32_t textTarget = 0;
    int32_t showPlusSign = 0;  // formatNumber puts "+" before positive numbers
    // The next word wrap takes every character as a word and stops after
    // the first line; the wrapped draws clear it.
    int32_t characterWrap = 0;
    int32_t wrapLineAdvance = 0;  // when not 0, the line advance of wrapped text
    uint32_t sharedColour = 0;    // kept for interface code; text does not use it
    // Glyphs of one size in a font set: a fifth of the plain set's images,
    // set when the sprite sets are loaded.
    int32_t glyphsPerSize = 0;
    FontRecord fonts[FONT_RECORD_COUNT] = {};
    char digits[20] = {};       // the last number formatNumber wrote
    // Where a wrap in WRAP_COPY_LINE appends line lineOutputIndex: a buffer
    // of lineOutputCapacity bytes holding a NUL-terminated string.
    char* lineOutput = nullptr;
    size_t lineOutputCapacity = 0;
    int32_t lineOutputIndex = 0;

    // ---- Fonts and measuring (text_drawer.cpp) -------------------------------

    // Fills the fifteen records (once the font sets are loaded).
    void setUpFonts();
    void setFontRecord(FontRecord* record, int32_t set, int32_t glyphOffset, int32_t drawMode, int32_t baseline,
                       int32_t lineHeight, int32_t letterSpacing, int32_t blankWidth);
    // The record of a font number; nullptr outside 0-19.
    FontRecord* font(int32_t number);
    // Width of the first n characters (at most up to the terminator): the
    // widest line when the text holds newlines; 0 for n below 1.
    int32_t measureText(FontRecord* record, const char* text, int32_t n);
    int32_t measureStringN(const char* text, int32_t n, int32_t font);
    int32_t measureString(const char* text, int32_t font);
    int32_t measureNumber(int32_t value, int32_t font);
    // Advance of one character: its glyph's width + letterSpacing,
    // blankWidth for a code of 32 or more without a glyph, 0 for a control
    // code.
    int32_t glyphWidth(FontRecord* record, char c);
    int32_t glyphWidthInFont(int32_t font, char c);
    // The glyph number of a character on the table's glyph page; -1 for none.
    int32_t glyphOf(char c) const;
    // Writes the decimal text of a value into digits.
    void formatNumber(int32_t value);
    int32_t getPen() const { return pen; }
    void resetClipColumns();

    // ---- The text table (text_draw.cpp) ---------------------------------------

    // String n of a section of the text table; never null.
    const char* getString(int32_t section, int32_t n);

    // ---- Drawing (text_draw.cpp) -----------------------------------------------

    // align above 0 centres the text in a field of that width from x, 0
    // continues at x + pen, below 0 ends it at x. A continue flag of 0 first
    // resets pen. Returns the x after the last glyph.
    int32_t drawString(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                       int32_t continueFlag, int32_t level);
    int32_t drawNumber(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                       int32_t continueFlag, int32_t level);
    // A shadow pass at (x, y), then the text at (x - 2, y - 1).
    int32_t drawStringShadowed(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                               uint32_t shadowColour, int32_t font, int32_t continueFlag, int32_t level);
    // The same for a number, its text pass at (x - 1, y - 1).
    int32_t drawNumberShadowed(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                               uint32_t shadowColour, int32_t font, int32_t continueFlag, int32_t level);
    // A value in hundredths as a decimal number, then an arrow up (above
    // 0), level (0) or down.
    int32_t drawHundredthsWithTrend(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                                    int32_t continueFlag, int32_t level);
    // The decimal text of a value in hundredths ("12.3", "0.05", "-0.4").
    void formatHundredths(int32_t value, char* out, size_t capacity);
    // The glyph loop: n characters (up to the terminator) from (x, y).
    int32_t drawGlyphs(FontRecord* record, const char* text, int32_t n, int32_t x, int32_t y, uint32_t colour,
                       int32_t level);
    int32_t drawGlyph(FontRecord* record, char c, int32_t x, int32_t y, uint32_t colour, int32_t level);

    int32_t drawStringPlain(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                            int32_t continueFlag);
    int32_t drawNumberPlain(int32_t value, int32_t x, int32_t y, uint32_t colour, int32_t font, int32_t continueFlag);
    int32_t drawNumberDefault(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                              int32_t continueFlag);
    int32_t drawStringShadowedDefault(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                      uint32_t shadowColour, int32_t font, int32_t continueFlag);
    int32_t drawNumberShadowedDefault(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                      uint32_t shadowColour, int32_t font, int32_t continueFlag);
    int32_t drawTableString(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align, uint32_t colour,
                            int32_t font, int32_t continueFlag);
    int32_t drawTableStringFull(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                int32_t font, int32_t continueFlag, int32_t level);
    int32_t measureTableString(int32_t section, int32_t string, int32_t font);
    int32_t drawTableStringShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                    uint32_t colour, uint32_t shadowColour, int32_t font, int32_t continueFlag);
    int32_t drawTableStringShadowedEx(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                      uint32_t colour, uint32_t shadowColour, int32_t font, int32_t continueFlag,
                                      int32_t level);

    // ---- Word wrap (text_wrap.cpp) ----------------------------------------------

    // The word splitter: skips the blanks at position (counted into
    // *blanks) and copies the next word, at most WRAP_WORD_LIMIT characters
    // and capacity - 1, into buffer; with characterWrap every character,
    // blank included, is a word. Returns the word's length, 0 when the text
    // is used up.
    int32_t nextWord(const char* text, int32_t* position, char* buffer, int32_t capacity, int32_t* blanks);
    // Lays text out in lines of a width from (x, y); what it gives depends
    // on the mode (WrapMode).
    int32_t layoutWrappedText(FontRecord* record, const char* text, int32_t x, int32_t y, int32_t width,
                              uint32_t colour, int32_t level, int32_t mode);
    int32_t drawWrappedTextInFont(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                  int32_t font, int32_t level);
    void drawWrappedTextShadowed(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                 uint32_t shadowColour, int32_t font, int32_t level);
    int32_t drawTableStringWrapped(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                   uint32_t colour, int32_t font, int32_t level);
    // String n of a section, word-wrapped to a width and shadowed.
    void drawTableStringWrappedShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                        uint32_t colour, uint32_t shadowColour, int32_t font, int32_t level);
    // Appends text to the string at lineOutput, within its capacity.
    void appendToLineOutput(const char* text);

    // ---- UTF-16 text (text_wide.cpp) ---------------------------------------------

    int32_t drawStringWide(const uint16_t* text, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t font,
                           int32_t continueFlag, int32_t level);
    int32_t drawGlyphsWide(FontRecord* record, const uint16_t* text, int32_t n, int32_t x, int32_t y,
                           uint32_t colour, int32_t level);
    int32_t drawWideChar(FontRecord* record, uint16_t c, int32_t x, int32_t y, uint32_t colour, int32_t level);
    int32_t layoutWrappedTextWide(FontRecord* record, const uint16_t* text, int32_t x, int32_t y, int32_t width,
                                  uint32_t colour, int32_t level, int32_t mode);
    int32_t measureWideString(FontRecord* record, const uint16_t* text, int32_t n);
    int32_t measureWideChar(FontRecord* record, uint16_t c);
    int32_t glyphWidthWide(FontRecord* record, uint16_t c);

    void reset();

private:
    // Resolves the record's baseImage once its set holds images.
    void resolve(FontRecord* record);
    void appendToLineOutputN(const char* text, int32_t n);
};

extern TextDrawer gTextDrawer;
