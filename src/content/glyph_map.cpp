#include "content/glyph_map.h"

#include <array>
#include <cstddef>

namespace {

using GlyphPage = std::array<int16_t, 256>;

struct GlyphRow {
    uint8_t code;
    int16_t glyph;
};

// Page 0 above 127. Typographic quotes and dashes share the glyphs of the
// plain ones; the letters 0xC0-0xFF (without the multiplication and
// division signs) take glyphs 96-157, then four signs 158-161.
constexpr GlyphRow WESTERN_SHARED[] = {
    {0x91, 7}, {0x92, 7}, {0x93, 2}, {0x94, 2}, {0x96, 13}, {0x97, 13},
    {0x80, 158}, {0xA3, 159}, {0xA9, 160}, {0xB0, 161},
};

// Page 1 above 127: the Polish letters of the Central European code page.
// O and o with acute stand where the Western page has them and share its
// glyphs; the others have glyphs 162-177.
constexpr GlyphRow CENTRAL_EUROPEAN[] = {
    {0xD3, 115}, {0xF3, 146},
    {0xA5, 162}, {0xB9, 163}, {0xC6, 164}, {0xE6, 165}, {0xCA, 166}, {0xEA, 167}, {0xA3, 168}, {0xB3, 169},
    {0xD1, 170}, {0xF1, 171}, {0x8C, 172}, {0x9C, 173}, {0x8F, 174}, {0x9F, 175}, {0xAF, 176}, {0xBF, 177},
};

constexpr GlyphPage basePage() {
    GlyphPage page{};
    for (int16_t& glyph : page) glyph = NO_GLYPH;
    for (int code = 33; code <= 127; ++code) page[code] = static_cast<int16_t>(code - 32);
    return page;
}

constexpr GlyphPage westernPage() {
    GlyphPage page = basePage();
    int16_t next = 96;
    for (int code = 0xC0; code <= 0xFF; ++code) {
        if (code == 0xD7 || code == 0xF7) continue;
        page[code] = next++;
    }
    for (const GlyphRow& row : WESTERN_SHARED) page[row.code] = row.glyph;
    return page;
}

constexpr GlyphPage centralEuropeanPage() {
    GlyphPage page = basePage();
    for (const GlyphRow& row : CENTRAL_EUROPEAN) page[row.code] = row.glyph;
    return page;
}

constexpr std::array<GlyphPage, GLYPH_MAP_PAGES> GLYPH_MAP = {westernPage(), centralEuropeanPage()};

static_assert(GLYPH_MAP[0][0xFF] == 157, "the Western letters end at glyph 157");
static_assert(GLYPH_MAP[0][0xD3] == GLYPH_MAP[1][0xD3] && GLYPH_MAP[0][0xF3] == GLYPH_MAP[1][0xF3],
              "the shared letters keep one glyph on both pages");

}  // namespace

int16_t glyphForCharacter(int32_t page, uint8_t character) {
    if (page < 0 || page >= GLYPH_MAP_PAGES) return NO_GLYPH;
    return GLYPH_MAP[static_cast<size_t>(page)][character];
}
