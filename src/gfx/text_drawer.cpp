#include "gfx/text_drawer.h"

TextDrawer gTextDrawer;

void TextDrawer::setUpFonts() {
    // TODO: the fifteen fonts and their glyph sets.
}

void TextDrawer::resetClipColumns() {
    // TODO: the clip columns of text drawing (0 and 10000).
}

const char* TextDrawer::getString(int32_t, int32_t) {
    // TODO: strings of the text table "nb.tex".
    return "";
}

int32_t TextDrawer::measureString(const char*, int32_t) {
    // TODO: widths from the font's glyphs.
    return 0;
}

int32_t TextDrawer::drawString(const char*, int32_t x, int32_t, int32_t, uint32_t, int32_t, int32_t, int32_t) {
    // TODO: drawing glyphs.
    return x;
}

int32_t TextDrawer::drawWrappedTextInFont(const char*, int32_t, int32_t, int32_t, uint32_t, int32_t, int32_t) {
    // TODO: the word wrap and drawing glyphs.
    wrapHeight = 0;
    return 0;
}

int32_t TextDrawer::measureStringN(const char*, int32_t, int32_t) {
    // TODO: widths from the font's glyphs.
    return 0;
}

int32_t TextDrawer::drawNumber(int32_t, int32_t x, int32_t, int32_t, uint32_t, int32_t, int32_t, int32_t) {
    // TODO: number formatting and drawing.
    return x;
}

int32_t TextDrawer::drawStringShadowed(const char*, int32_t x, int32_t, int32_t, uint32_t, uint32_t, int32_t, int32_t,
                                       int32_t) {
    // TODO: the two passes of shadowed text.
    return x;
}

int32_t TextDrawer::drawNumberShadowed(int32_t, int32_t x, int32_t, int32_t, uint32_t, uint32_t, int32_t, int32_t,
                                       int32_t) {
    // TODO: the two passes of shadowed numbers.
    return x;
}

void TextDrawer::drawWrappedTextShadowed(const char*, int32_t, int32_t, int32_t, uint32_t, uint32_t, int32_t,
                                         int32_t) {
    // TODO: the word wrap.
}

void TextDrawer::drawTableStringWrappedShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                                uint32_t colour, uint32_t shadowColour, int32_t font, int32_t level) {
    drawWrappedTextShadowed(getString(section, string), x, y, width, colour, shadowColour, font, level);
}

int32_t TextDrawer::measureWideString(const FontRecord*, const uint16_t*, int32_t) {
    // TODO: widths from the font's glyphs.
    return 0;
}

int32_t TextDrawer::drawWideChar(const FontRecord*, uint16_t, int32_t x, int32_t, uint32_t, int32_t) {
    // TODO: drawing glyphs.
    return x;
}
