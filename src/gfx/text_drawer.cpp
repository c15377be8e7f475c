/*
 * Fills the font records and works out how wide characters, strings and numbers are in them. Order
 * matters: glyphsPerSize has to be set before setUpFonts, which turns it into each size's glyph
 * offset, while the image numbers are looked up later, when a record is first used. The string
 * measuring calls come down to measureText, which adds up glyphWidth for one character after
 * another. Numbers are first written into the shared digits buffer and then measured like any
 * other string.
 */
#include <algorithm>
#include <cstring>

#include "content/glyph_map.h"
#include "content/sprite_set_names.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"

TextDrawer gTextDrawer;

namespace {

struct FontFamily {
    int32_t firstFont;
    int32_t set;
    int32_t baselines[FONT_SIZES];
    int32_t letterSpacing;
};

constexpr FontFamily FAMILIES[] = {
    {5, SET_FONT_GLOW, {35, 26, 21, 16, 13}, -5},
    {10, SET_FONT_GRADIENT, {35, 26, 21, 16, 13}, -5},
    {15, SET_FONT_PLAIN, {32, 22, 18, 13, 10}, 1},
};
constexpr int32_t LINE_HEIGHTS[FONT_SIZES] = {46, 32, 27, 20, 16};
constexpr int32_t BLANK_WIDTHS[FONT_SIZES] = {5, 5, 4, 3, 3};
constexpr int32_t GLYPHS_TINTED = 1;

constexpr char NEWLINE = '\n';

}  // namespace

// Puts every field back to its default, font records and glyphsPerSize included, so setUpFonts has
// to run again before text has a width.
void TextDrawer::reset() {
    *this = TextDrawer{};
}

void TextDrawer::setFontRecord(FontRecord* record, int32_t set, int32_t glyphOffset, int32_t drawMode,
                               int32_t baseline, int32_t lineHeight, int32_t letterSpacing, int32_t blankWidth) {
    if (record == nullptr) return;
    *record = FontRecord{};
    record->spriteSet = set;
    record->glyphOffset = glyphOffset;
    // -1 makes the next resolve look the image up afresh, so refilling a record also drops an
    // image number found earlier.
    record->baseImage = -1;
    record->drawMode = drawMode;
    record->baseline = baseline;
    record->lineHeight = lineHeight;
    record->letterSpacing = letterSpacing;
    record->blankWidth = blankWidth;
}

void TextDrawer::setUpFonts() {
    for (const FontFamily& family : FAMILIES) {
        for (int32_t size = 0; size < FONT_SIZES; ++size) {
            setFontRecord(&fonts[family.firstFont + size], family.set, size * glyphsPerSize, GLYPHS_TINTED,
                          family.baselines[size], LINE_HEIGHTS[size], family.letterSpacing, BLANK_WIDTHS[size]);
        }
    }
}

FontRecord* TextDrawer::font(int32_t number) {
    if (number < 0 || number >= FONT_RECORD_COUNT) return nullptr;
    return &fonts[number];
}

// The record must not be null; glyphWidth and layoutWrappedText test it before they call.
void TextDrawer::resolve(FontRecord* record) {
    if (record->baseImage >= 0 || record->spriteSet == 0) return;
    // A set that is not loaded yet leaves the record to be resolved later.
    const int32_t first = firstImageNumberEntry(record->spriteSet);
    // Glyph numbers start at 1, hence the - 1: with a first image of 1000 and a glyphOffset of
    // 200, baseImage is 1199 and glyph 1 is image 1200.
    if (first > 0) record->baseImage = first + record->glyphOffset - 1;
}

int32_t TextDrawer::glyphOf(char c) const {
    // The map is indexed by the character's byte: a plain char is signed.
    const int32_t glyph = glyphForCharacter(gTextTable.glyphPage, static_cast<uint8_t>(c));
    // A glyph past this size's glyphs would be one of the next size.
    if (glyph < 1 || (glyphsPerSize > 0 && glyph > glyphsPerSize)) return NO_GLYPH;
    return glyph;
}

// Until the set is loaded, a character of code 32 or more counts as blankWidth, so a width
// measured too early can differ from the later one.
int32_t TextDrawer::glyphWidth(FontRecord* record, char c) {
    if (record == nullptr) return 0;
    resolve(record);
    const int32_t glyph = glyphOf(c);
    if (glyph > 0 && record->baseImage >= 0) return imageWidthEntry(record->baseImage + glyph) + record->letterSpacing;
    return static_cast<uint8_t>(c) >= 32 ? record->blankWidth : 0;
}

int32_t TextDrawer::glyphWidthInFont(int32_t fontNumber, char c) { return glyphWidth(font(fontNumber), c); }

int32_t TextDrawer::measureText(FontRecord* record, const char* text, int32_t n) {
    if (record == nullptr || text == nullptr || n < 1) return 0;
    int32_t widest = 0;
    int32_t current = 0;
    for (int32_t i = 0; i < n && text[i] != '\0'; ++i) {
        if (text[i] == NEWLINE) {
            widest = std::max(widest, current);
            current = 0;
            continue;
        }
        current += glyphWidth(record, text[i]);
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, current);
}

int32_t TextDrawer::measureStringN(const char* text, int32_t n, int32_t fontNumber) {
    if (text == nullptr) return 0;
    return measureText(font(fontNumber), text, n);
}

int32_t TextDrawer::measureString(const char* text, int32_t fontNumber) {
    if (text == nullptr) return 0;
    return measureText(font(fontNumber), text, static_cast<int32_t>(std::strlen(text)));
}

// Overwrites digits, so text left there by an earlier formatNumber is lost.
int32_t TextDrawer::measureNumber(int32_t value, int32_t fontNumber) {
    formatNumber(value);
    return measureString(digits, fontNumber);
}

void TextDrawer::formatNumber(int32_t value) {
    std::memset(digits, 0, sizeof digits);
    // The magnitude as unsigned: negating the lowest value would overflow.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    size_t at = 0;
    if (value < 0) digits[at++] = '-';
    else if (value > 0 && showPlusSign != 0) digits[at++] = '+';
    // Starts at 1 so that zero still gets its one digit.
    int32_t count = 1;
    for (uint32_t rest = magnitude / 10; rest != 0; rest /= 10) ++count;
    // Filled from the last digit back: for -120, count is 3 and at is 1, so '0', '2' and '1' go to
    // indexes 3, 2 and 1. The longest text, a sign and ten digits, still leaves cleared bytes to
    // end the string.
    for (int32_t i = count - 1; i >= 0; --i) {
        digits[at + static_cast<size_t>(i)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
}

void TextDrawer::resetClipColumns() {
    clipLeft = 0;
    clipRight = 10000;
}
