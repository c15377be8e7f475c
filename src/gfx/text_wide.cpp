/*
 * Gives UTF-16 text the same drawing, wrapping and measuring as 8-bit text. Each string call
 * converts its text into a buffer on its own stack and hands that to the 8-bit method, so fonts,
 * pen and wrap state are shared between both kinds. The single-character calls convert one unit
 * and need no buffer.
 */
#include <algorithm>

#include "gfx/text_drawer.h"
#include "gfx/unicode_converter.h"

namespace {

// Converts at most what the fixed buffer holds; a longer text is cut.
int32_t convertInto(char (&buffer)[WIDE_TEXT_BYTES], const uint16_t* text, int32_t n) {
    if (text == nullptr || n < 0) n = 0;
    // One byte stays free for the terminator, so at most 2999 characters get through.
    n = std::min(n, WIDE_TEXT_BYTES - 1);
    if (text == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    gUnicodeConverter.toMultiByteN(buffer, text, n);
    return n;
}

// The text must not be null; the callers test that first. The cap is applied before the cast, so
// even a huge length fits an int32_t.
int32_t wholeLength(const uint16_t* text) {
    return static_cast<int32_t>(std::min(wideLength(text), static_cast<size_t>(WIDE_TEXT_BYTES - 1)));
}

}  // namespace

int32_t TextDrawer::drawStringWide(const uint16_t* text, int32_t x, int32_t y, int32_t align, uint32_t colour,
                                   int32_t fontNumber, int32_t continueFlag, int32_t level) {
    // Null text still honours the continue flag, so a chain that starts with it does not pick up
    // the pen of an earlier one.
    if (text == nullptr) {
        if (continueFlag == 0) pen = 0;
        return x;
    }
    char buffer[WIDE_TEXT_BYTES];
    convertInto(buffer, text, wholeLength(text));
    return drawString(buffer, x, y, align, colour, fontNumber, continueFlag, level);
}

int32_t TextDrawer::drawGlyphsWide(FontRecord* record, const uint16_t* text, int32_t n, int32_t x, int32_t y,
                                   uint32_t colour, int32_t level) {
    if (text == nullptr) return x;
    char buffer[WIDE_TEXT_BYTES];
    // The converted count is passed on, not n, which may be negative or larger than the buffer.
    const int32_t converted = convertInto(buffer, text, n);
    return drawGlyphs(record, buffer, converted, x, y, colour, level);
}

int32_t TextDrawer::drawWideChar(FontRecord* record, uint16_t c, int32_t x, int32_t y, uint32_t colour,
                                 int32_t level) {
    return drawGlyph(record, static_cast<char>(gUnicodeConverter.wideCharToByte(c)), x, y, colour, level);
}

int32_t TextDrawer::layoutWrappedTextWide(FontRecord* record, const uint16_t* text, int32_t x, int32_t y,
                                          int32_t width, uint32_t colour, int32_t level, int32_t mode) {
    // Null is passed on, not answered here, so that layoutWrappedText still sets wrapHeight to 0
    // and no height from an earlier text remains.
    if (text == nullptr) return layoutWrappedText(record, nullptr, x, y, width, colour, level, mode);
    char buffer[WIDE_TEXT_BYTES];
    convertInto(buffer, text, wholeLength(text));
    return layoutWrappedText(record, buffer, x, y, width, colour, level, mode);
}

int32_t TextDrawer::measureWideString(FontRecord* record, const uint16_t* text, int32_t n) {
    if (text == nullptr) return 0;
    char buffer[WIDE_TEXT_BYTES];
    const int32_t converted = convertInto(buffer, text, n);
    return measureText(record, buffer, converted);
}

int32_t TextDrawer::measureWideChar(FontRecord* record, uint16_t c) {
    return glyphWidth(record, static_cast<char>(gUnicodeConverter.wideCharToByte(c)));
}

int32_t TextDrawer::glyphWidthWide(FontRecord* record, uint16_t c) { return measureWideChar(record, c); }
