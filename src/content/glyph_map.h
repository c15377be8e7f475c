#pragma once
// Which glyph of a font draws each 8-bit character: two pages of 256
// entries, page 0 for text in the Western code page and page 1 for Central
// European text. An entry is the glyph number (1 and up) or -1 for a
// character without a glyph. On both pages codes 33-127 are glyphs 1-95 in
// order; the blank and the control codes have none. The codes above 127
// are our own sample set: the accented letters, quotes and dashes of each
// page.
#include <cstdint>

constexpr int32_t GLYPH_MAP_PAGES = 2;
constexpr int16_t NO_GLYPH = -1;
// The highest glyph number either page uses: a font set needs this many
// glyphs per size.
constexpr int32_t GLYPH_MAP_HIGHEST = 177;

// The glyph of a character; NO_GLYPH for a page outside 0-1.
int16_t glyphForCharacter(int32_t page, uint8_t character);
