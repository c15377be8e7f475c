/*
 * Draws strings and numbers character by character from font records, and measures strings of the
 * text table. The string and number calls end in drawString, which works out the start from the
 * alignment and advances the shared pen, and then in drawGlyphs, which places each character.
 * Numbers are first written to the shared digits buffer, so the next number overwrites them. A
 * zero continueFlag restarts the pen, while a non-zero one lets a call carry on where the last one
 * stopped. The shadowed forms draw twice and rewind the pen in between.
 */
#include <cstring>

#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "platform/files.h"

namespace {

constexpr char NEWLINE = '\n';
// The sprite set and its three images that drawHundredthsWithTrend chooses from by the sign of the
// value.
constexpr int32_t ARROW_SET = 314;
constexpr int32_t ARROW_UP = 130;
constexpr int32_t ARROW_LEVEL = 131;
constexpr int32_t ARROW_DOWN = 132;
// From this level upwards drawGlyphs leaves out the underline of blanks.
constexpr int32_t NOTHING_DRAWN = 32;

int32_t textLength(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

}  // namespace

const char* TextDrawer::getString(int32_t section, int32_t n) { return gTextTable.getString(section, n); }

// Stops after n characters or at the terminator, whichever comes first, and returns the x after
// the last character; after a newline that is a position on the new line. Without a record or text
// it returns x before touching the draw target.
int32_t TextDrawer::drawGlyphs(FontRecord* record, const char* text, int32_t n, int32_t x, int32_t y,
                               uint32_t colour, int32_t level) {
    if (record == nullptr || text == nullptr) return x;
    const uint16_t pixel = gGfxManager.rgbToPixel(colour);
    // The text may go to another target than the sprites around it, so the current one is saved
    // here and put back at the end.
    const int32_t savedTarget = gGfxManager.target;
    gGfxManager.target = textTarget;
    resolve(record);
    const int32_t startX = x;
    for (int32_t i = 0; i < n && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == NEWLINE) {
            // A line step is the baseline plus a third of it, so a baseline of 12 moves down 16.
            // The new line begins at the x the call was given, so centred or right-aligned text is
            // not aligned again for each line.
            y += record->baseline + record->baseline / 3;
            x = startX;
            continue;
        }
        const int32_t glyph = glyphOf(c);
        const bool hasImage = glyph > 0 && record->baseImage >= 0;
        // A printable character without an image is treated as a space. The unsigned cast puts
        // codes above 127 in this group too, while control codes without an image take no room at
        // all.
        const bool blank = !hasImage && static_cast<uint8_t>(c) >= 32;
        // Outside the clip columns a character costs only its advance.
        const bool clipped = x + 5 * record->blankWidth <= clipLeft || x >= clipRight;
        // The left clip test allows a margin of five blank widths, as the glyph's own width is not
        // known yet. With a blank width of 8 and a left edge of 100, characters at x 60 or less
        // are skipped.
        if (hasImage) {
            const int32_t image = record->baseImage + glyph;
            if (!clipped) drawGlyphImageEntry(x, y + record->baseline, image, record->drawMode, record->lineHeight, pixel, level);
            // The advance is added for clipped characters too, so those that follow land in the
            // right place and the returned x does not depend on the clipping.
            x += imageWidthEntry(image) + record->letterSpacing;
        } else if (blank) {
            if (!clipped && underline != 0 && level < NOTHING_DRAWN) {
                const int32_t lineY = y + record->baseline + 2;
                // Only blanks are underlined here, with a line across their width two pixels below
                // the baseline.
                gDraw2D.drawLine(x, lineY, x + record->blankWidth, lineY, pixel);
            }
            x += record->blankWidth;
        }
    }
    gGfxManager.target = savedTarget;
    return x;
}

int32_t TextDrawer::drawGlyph(FontRecord* record, char c, int32_t x, int32_t y, uint32_t colour, int32_t level) {
    const char text[2] = {c, '\0'};
    return drawGlyphs(record, text, 1, x, y, colour, level);
}

// A positive align is the width of a box to centre in, a negative one puts the right edge at x,
// and 0 starts at x plus the pen. Text 60 wide with align 200 starts at x + 70. The pen grows by
// the text's width in all three cases.
int32_t TextDrawer::drawString(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                               int32_t fontNumber, int32_t continueFlag, int32_t level) {
    // The pen is reset before the null checks, so a call without text still begins a new line when
    // its flag is 0.
    if (continueFlag == 0) pen = 0;
    if (text == nullptr) return x;
    FontRecord* record = font(fontNumber);
    if (record == nullptr) return x;
    const int32_t n = textLength(text);
    const int32_t w = measureText(record, text, n);
    int32_t start = x + pen;
    if (align > 0) start = x + (align - w) / 2;
    else if (align < 0) start = x - w;
    pen += w;
    return drawGlyphs(record, text, n, start, y, colour, level);
}

int32_t TextDrawer::drawNumber(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t fontNumber,
                               int32_t continueFlag, int32_t level) {
    formatNumber(value);
    return drawString(digits, x, y, align, colour, fontNumber, continueFlag, level);
}

// The shadow goes first so that the text covers it, and the text is set 2 left and 1 up from it.
// The pen reset is done here once, and both passes then run with a flag of 1.
int32_t TextDrawer::drawStringShadowed(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                       uint32_t shadowColour, int32_t fontNumber, int32_t continueFlag,
                                       int32_t level) {
    if (continueFlag == 0) pen = 0;
    const int32_t before = pen;
    drawString(text, x, y, align, shadowColour, fontNumber, 1, level);
    // Without this rewind the second pass would start after the shadow, and the pen would count
    // the width twice.
    pen = before;
    return drawString(text, x - 2, y - 1, align, colour, fontNumber, 1, level);
}

// The digits are formatted once and read by both passes, as drawString does not write to them. The
// text is offset from its shadow by 1 in each direction, not 2 across as for strings.
int32_t TextDrawer::drawNumberShadowed(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                       uint32_t shadowColour, int32_t fontNumber, int32_t continueFlag,
                                       int32_t level) {
    formatNumber(value);
    if (continueFlag == 0) pen = 0;
    const int32_t before = pen;
    drawString(digits, x, y, align, shadowColour, fontNumber, 1, level);
    pen = before;
    return drawString(digits, x - 1, y - 1, align, colour, fontNumber, 1, level);
}

// Writes a count of hundredths as a decimal without trailing zeros: 1234 gives 12.34, 1250 gives
// 12.5, 1200 gives 12, 50 gives 0.5 and -7 gives -0.07.
void TextDrawer::formatHundredths(int32_t value, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return;
    // The point is placed in the digits of the magnitude; the sign goes in
    // front of the result.
    const int32_t savedPlus = showPlusSign;
    showPlusSign = 0;
    formatNumber(value);
    // The setting must be back before the sign is chosen below, since that test reads it.
    showPlusSign = savedPlus;
    const char* d = digits[0] == '-' ? digits + 1 : digits;
    const size_t length = std::strlen(d);
    char text[24] = {};
    size_t at = 0;
    if (value < 0) text[at++] = '-';
    else if (value > 0 && showPlusSign != 0) text[at++] = '+';
    if (length >= 3) {
        std::memcpy(text + at, d, length - 2);
        at += length - 2;
        text[at++] = '.';
        text[at++] = d[length - 2];
        text[at++] = d[length - 1];
        // One trailing zero is dropped, and if the digit before it is zero as well, that digit
        // goes together with the point: 12.00 becomes 12.
        if (text[at - 1] == '0') {
            --at;
            if (text[at - 1] == '0') at -= 2;
        }
    } else if (length == 2) {
        text[at++] = '0';
        text[at++] = '.';
        text[at++] = d[0];
        if (d[1] != '0') text[at++] = d[1];
    } else if (d[0] == '0') {
        // Zero is written as a bare 0, with no point and no sign.
        text[at++] = '0';
    } else {
        text[at++] = '0';
        text[at++] = '.';
        text[at++] = '0';
        text[at++] = d[0];
    }
    text[at] = '\0';
    platform::copyBounded(out, capacity, text);
}

// Draws the value and then an arrow for its sign. The returned x is the end of the text and does
// not count the arrow.
int32_t TextDrawer::drawHundredthsWithTrend(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                            int32_t fontNumber, int32_t continueFlag, int32_t level) {
    char text[24];
    formatHundredths(value, text, sizeof text);
    const int32_t end = drawString(text, x, y, align, colour, fontNumber, continueFlag, level);
    gGfxManager.target = textTarget != 0 ? 1 : 0;
    // The pen already includes the text's width. For text 40 wide on a fresh line the arrow is
    // drawn at x + 42 and the pen ends at 61, so a continuing call starts to the right of the
    // arrow.
    pen += 2;
    const int32_t arrow = value > 0 ? ARROW_UP : (value == 0 ? ARROW_LEVEL : ARROW_DOWN);
    drawSpriteEntry(ARROW_SET, arrow, x + pen, y - 2);
    pen += 19;
    gGfxManager.target = 0;
    return end;
}

int32_t TextDrawer::drawStringPlain(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                    int32_t fontNumber, int32_t continueFlag) {
    return drawString(text, x, y, align, colour, fontNumber, continueFlag, 0);
}

// The align is fixed at 0, so the number starts at x plus the pen and can follow earlier text on
// the line.
int32_t TextDrawer::drawNumberPlain(int32_t value, int32_t x, int32_t y, uint32_t colour, int32_t fontNumber,
                                    int32_t continueFlag) {
    return drawNumber(value, x, y, 0, colour, fontNumber, continueFlag, 0);
}

int32_t TextDrawer::drawNumberDefault(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                      int32_t fontNumber, int32_t continueFlag) {
    return drawNumber(value, x, y, align, colour, fontNumber, continueFlag, 0);
}

int32_t TextDrawer::drawStringShadowedDefault(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                              uint32_t shadowColour, int32_t fontNumber, int32_t continueFlag) {
    return drawStringShadowed(text, x, y, align, colour, shadowColour, fontNumber, continueFlag, 0);
}

int32_t TextDrawer::drawNumberShadowedDefault(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                              uint32_t shadowColour, int32_t fontNumber, int32_t continueFlag) {
    return drawNumberShadowed(value, x, y, align, colour, shadowColour, fontNumber, continueFlag, 0);
}

int32_t TextDrawer::drawTableString(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                    uint32_t colour, int32_t fontNumber, int32_t continueFlag) {
    return drawString(getString(section, string), x, y, align, colour, fontNumber, continueFlag, 0);
}

// Unlike drawTableString, which fixes the level at 0, this passes the caller's level on to the
// glyph drawing.
int32_t TextDrawer::drawTableStringFull(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                        uint32_t colour, int32_t fontNumber, int32_t continueFlag, int32_t level) {
    return drawString(getString(section, string), x, y, align, colour, fontNumber, continueFlag, level);
}

// Looks the string up the same way as the table drawing calls, so the width fits what they draw
// when the font number is the same.
int32_t TextDrawer::measureTableString(int32_t section, int32_t string, int32_t fontNumber) {
    return measureString(getString(section, string), fontNumber);
}

int32_t TextDrawer::drawTableStringShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                            uint32_t colour, uint32_t shadowColour, int32_t fontNumber,
                                            int32_t continueFlag) {
    return drawStringShadowed(getString(section, string), x, y, align, colour, shadowColour, fontNumber, continueFlag,
                              0);
}

// The level applies to the shadow and the text alike, as both passes are given the same one.
int32_t TextDrawer::drawTableStringShadowedEx(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align,
                                              uint32_t colour, uint32_t shadowColour, int32_t fontNumber,
                                              int32_t continueFlag, int32_t level) {
    return drawStringShadowed(getString(section, string), x, y, align, colour, shadowColour, fontNumber, continueFlag,
                              level);
}
