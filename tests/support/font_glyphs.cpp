/*
 * Draws the test fonts' glyphs from small bitmaps written out as text. A glyph number is turned
 * into a bitmap of 11 rows by 5 columns, either straight from the ASCII table or as a base letter
 * with a mark. fontGlyph then trims the unused columns, scales the bitmap to the font size with
 * smoothed edges, adds the glow or gradient of the face, and packs the coverage into the cells the
 * blitter reads. The tables are constant and no state is kept, so the same arguments give the same
 * glyph.
 */
#include "support/font_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/glyph_map.h"
#include "support/image_stream_writer.h"

namespace support {

namespace {

// The drawing cell: two rows for accents over capitals, seven body rows
// (capitals fill them; small letters start at row 2) and two rows below the
// baseline.
constexpr int32_t CELL_COLUMNS = 5;
// Left empty by the ASCII shapes; a mark over a capital goes here.
constexpr int32_t ACCENT_ROWS = 2;
constexpr int32_t BODY_ROWS = 7;
// 2 + 7 + 2 = 11 rows. The text tables hold the last nine, without the accent rows.
constexpr int32_t CELL_ROWS = ACCENT_ROWS + BODY_ROWS + 2;
// Row 9, the first one below the body, where descenders and the marks under a letter begin.
constexpr int32_t BASELINE_ROW = ACCENT_ROWS + BODY_ROWS;

using Bitmap = std::array<uint8_t, CELL_ROWS>;  // bit 4 is the leftmost column

// Codes 33-127: seven body rows, then the two rows below the line.
// '#' is ink.
constexpr const char* ASCII_ROWS[95] = {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ..... .....",  // !
    ".#.#. .#.#. ..... ..... ..... ..... ..... ..... .....",  // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. ..... .....",  // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#.. ..... .....",  // $
    "##... ##..# ...#. ..#.. .#... #..## ...## ..... .....",  // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ..... .....",  // &
    "..#.. ..#.. ..... ..... ..... ..... ..... ..... .....",  // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#. ..... .....",  // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#... ..... .....",  // )
    "..... ..#.. #.#.# .###. #.#.# ..#.. ..... ..... .....",  // *
    "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ..... .....",  // +
    "..... ..... ..... ..... ..... ..#.. ..#.. .#... .....",  // ,
    "..... ..... ..... ##### ..... ..... ..... ..... .....",  // -
    "..... ..... ..... ..... ..... ..... ..#.. ..... .....",  // .
    "....# ...#. ...#. ..#.. .#... .#... #.... ..... .....",  // /
    ".###. #...# #..## #.#.# ##..# #...# .###. ..... .....",  // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ..... .....",  // 1
    ".###. #...# ....# ...#. ..#.. .#... ##### ..... .....",  // 2
    "##### ...#. ..#.. ...#. ....# #...# .###. ..... .....",  // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#. ..... .....",  // 4
    "##### #.... ####. ....# ....# #...# .###. ..... .....",  // 5
    "..##. .#... #.... ####. #...# #...# .###. ..... .....",  // 6
    "##### ....# ...#. ..#.. .#... .#... .#... ..... .....",  // 7
    ".###. #...# #...# .###. #...# #...# .###. ..... .....",  // 8
    ".###. #...# #...# .#### ....# ...#. .##.. ..... .....",  // 9
    "..... ..... ..#.. ..... ..... ..#.. ..... ..... .....",  // :
    "..... ..... ..#.. ..... ..... ..#.. ..#.. .#... .....",  // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#. ..... .....",  // <
    "..... ..... ##### ..... ##### ..... ..... ..... .....",  // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#... ..... .....",  // >
    ".###. #...# ....# ...#. ..#.. ..... ..#.. ..... .....",  // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###. ..... .....",  // @
    ".###. #...# #...# ##### #...# #...# #...# ..... .....",  // A
    "####. #...# #...# ####. #...# #...# ####. ..... .....",  // B
    ".###. #...# #.... #.... #.... #...# .###. ..... .....",  // C
    "###.. #..#. #...# #...# #...# #..#. ###.. ..... .....",  // D
    "##### #.... #.... ####. #.... #.... ##### ..... .....",  // E
    "##### #.... #.... ####. #.... #.... #.... ..... .....",  // F
    ".###. #...# #.... #.### #...# #...# .#### ..... .....",  // G
    "#...# #...# #...# ##### #...# #...# #...# ..... .....",  // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ..... .....",  // I
    "..### ...#. ...#. ...#. ...#. #..#. .##.. ..... .....",  // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...# ..... .....",  // K
    "#.... #.... #.... #.... #.... #.... ##### ..... .....",  // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...# ..... .....",  // M
    "#...# #...# ##..# #.#.# #..## #...# #...# ..... .....",  // N
    ".###. #...# #...# #...# #...# #...# .###. ..... .....",  // O
    "####. #...# #...# ####. #.... #.... #.... ..... .....",  // P
    ".###. #...# #...# #...# #.#.# #..#. .##.# ..... .....",  // Q
    "####. #...# #...# ####. #.#.. #..#. #...# ..... .....",  // R
    ".#### #.... #.... .###. ....# ....# ####. ..... .....",  // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..... .....",  // T
    "#...# #...# #...# #...# #...# #...# .###. ..... .....",  // U
    "#...# #...# #...# #...# #...# .#.#. ..#.. ..... .....",  // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ..... .....",  // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...# ..... .....",  // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ..... .....",  // Y
    "##### ....# ...#. ..#.. .#... #.... ##### ..... .....",  // Z
    ".###. .#... .#... .#... .#... .#... .###. ..... .....",  // [
    "#.... .#... .#... ..#.. ...#. ...#. ....# ..... .....",  // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###. ..... .....",  // ]
    "..#.. .#.#. #...# ..... ..... ..... ..... ..... .....",  // ^
    "..... ..... ..... ..... ..... ..... ##### ..... .....",  // _
    ".#... ..#.. ..... ..... ..... ..... ..... ..... .....",  // `
    "..... ..... .###. ....# .#### #...# .#### ..... .....",  // a
    "#.... #.... #.##. ##..# #...# #...# ####. ..... .....",  // b
    "..... ..... .###. #.... #.... #...# .###. ..... .....",  // c
    "....# ....# .##.# #..## #...# #...# .#### ..... .....",  // d
    "..... ..... .###. #...# ##### #.... .###. ..... .....",  // e
    "..##. .#..# .#... ###.. .#... .#... .#... ..... .....",  // f
    "..... ..... .#### #...# #...# .#### ....# ....# .###.",  // g
    "#.... #.... #.##. ##..# #...# #...# #...# ..... .....",  // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ..... .....",  // i
    "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",  // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#. ..... .....",  // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ..... .....",  // l
    "..... ..... ##.#. #.#.# #.#.# #...# #...# ..... .....",  // m
    "..... ..... #.##. ##..# #...# #...# #...# ..... .....",  // n
    "..... ..... .###. #...# #...# #...# .###. ..... .....",  // o
    "..... ..... ####. #...# #...# ####. #.... #.... #....",  // p
    "..... ..... .#### #...# #...# .#### ....# ....# ....#",  // q
    "..... ..... #.##. ##..# #.... #.... #.... ..... .....",  // r
    "..... ..... .#### #.... .###. ....# ####. ..... .....",  // s
    ".#... .#... ###.. .#... .#... .#..# ..##. ..... .....",  // t
    "..... ..... #...# #...# #...# #..## .##.# ..... .....",  // u
    "..... ..... #...# #...# #...# .#.#. ..#.. ..... .....",  // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#. ..... .....",  // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...# ..... .....",  // x
    "..... ..... #...# #...# #...# .#### ....# ....# .###.",  // y
    "..... ..... ##### ...#. ..#.. .#... ##### ..... .....",  // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. ..... .....",  // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..... .....",  // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... ..... .....",  // }
    "..... ..... .#... #.#.# ...#. ..... ..... ..... .....",  // ~
    "##### #...# #...# #...# #...# #...# ##### ..... .....",  // the last code: a box
};

// Marks added to a base letter: two rows over it (over the body's first
// rows for small letters, over the cell's accent rows for capitals), or two
// rows under the line.
enum Mark : int32_t { NONE, GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CARON, DOT, CEDILLA, OGONEK, STROKE, BAR };

// Indexed by Mark, so the order must match the enum. STROKE and BAR have no entry because
// composedBitmap draws them itself; looking them up here would read past the end.
constexpr const char* MARK_ROWS[] = {
    "..... .....", ".#... ..#..", "...#. ..#..", "..#.. .#.#.", ".#..# #.##.", "..... .#.#.",
    ".###. .###.", ".#.#. ..#..", "..... ..#..", "..#.. .##..", "...#. ...##",
};

// One accented letter: its code on a code page, the ASCII character that gives the shape, and the
// mark put on it. The page is not stored, since it follows from the table the entry stands in.
struct Composed {
    uint8_t code;
    char base;
    Mark mark;
};

// The letters above 127 as a base letter and a mark. Letters of their own
// (AE, thorn, sharp s) are drawn from near shapes.
constexpr Composed COMPOSED[] = {
    {0xC0, 'A', GRAVE},     {0xC1, 'A', ACUTE},     {0xC2, 'A', CIRCUMFLEX}, {0xC3, 'A', TILDE},
    {0xC4, 'A', DIAERESIS}, {0xC5, 'A', RING},      {0xC6, 'E', NONE},       {0xC7, 'C', CEDILLA},
    {0xC8, 'E', GRAVE},     {0xC9, 'E', ACUTE},     {0xCA, 'E', CIRCUMFLEX}, {0xCB, 'E', DIAERESIS},
    {0xCC, 'I', GRAVE},     {0xCD, 'I', ACUTE},     {0xCE, 'I', CIRCUMFLEX}, {0xCF, 'I', DIAERESIS},
    {0xD0, 'D', BAR},       {0xD1, 'N', TILDE},     {0xD2, 'O', GRAVE},      {0xD3, 'O', ACUTE},
    {0xD4, 'O', CIRCUMFLEX}, {0xD5, 'O', TILDE},    {0xD6, 'O', DIAERESIS},  {0xD8, 'O', STROKE},
    {0xD9, 'U', GRAVE},     {0xDA, 'U', ACUTE},     {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS},
    {0xDD, 'Y', ACUTE},     {0xDE, 'P', NONE},      {0xDF, 'B', NONE},       {0xE0, 'a', GRAVE},
    {0xE1, 'a', ACUTE},     {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE},     {0xE4, 'a', DIAERESIS},
    {0xE5, 'a', RING},      {0xE6, 'e', NONE},      {0xE7, 'c', CEDILLA},    {0xE8, 'e', GRAVE},
    {0xE9, 'e', ACUTE},     {0xEA, 'e', CIRCUMFLEX}, {0xEB, 'e', DIAERESIS}, {0xEC, 'i', GRAVE},
    {0xED, 'i', ACUTE},     {0xEE, 'i', CIRCUMFLEX}, {0xEF, 'i', DIAERESIS}, {0xF0, 'd', BAR},
    {0xF1, 'n', TILDE},     {0xF2, 'o', GRAVE},     {0xF3, 'o', ACUTE},      {0xF4, 'o', CIRCUMFLEX},
    {0xF5, 'o', TILDE},     {0xF6, 'o', DIAERESIS}, {0xF8, 'o', STROKE},     {0xF9, 'u', GRAVE},
    {0xFA, 'u', ACUTE},     {0xFB, 'u', CIRCUMFLEX}, {0xFC, 'u', DIAERESIS}, {0xFD, 'y', ACUTE},
    {0xFE, 'p', NONE},      {0xFF, 'y', DIAERESIS}, {0x80, 'C', BAR},        {0xA3, 'L', BAR},
    {0xA9, 'O', NONE},      {0xB0, 'o', NONE},
};

// The Central European page's own letters, by code on that page.
constexpr Composed CENTRAL_EUROPEAN[] = {
    {0xA5, 'A', OGONEK}, {0xB9, 'a', OGONEK}, {0xC6, 'C', ACUTE}, {0xE6, 'c', ACUTE}, {0xCA, 'E', OGONEK},
    {0xEA, 'e', OGONEK}, {0xA3, 'L', STROKE}, {0xB3, 'l', STROKE}, {0xD1, 'N', ACUTE}, {0xF1, 'n', ACUTE},
    {0x8C, 'S', ACUTE},  {0x9C, 's', ACUTE},  {0x8F, 'Z', ACUTE}, {0x9F, 'z', ACUTE}, {0xAF, 'Z', DOT},
    {0xBF, 'z', DOT},
};

// Reads five characters, the leftmost into bit 4: "..#.." gives 0x04 and ".###." gives 0x0E. It
// stops after the fifth, so it can be pointed into the middle of a longer row string.
uint8_t rowBits(const char* row) {
    uint8_t bits = 0;
    for (int32_t c = 0; c < CELL_COLUMNS; ++c) {
        if (row[c] == '#') bits = static_cast<uint8_t>(bits | (0x10 >> c));
    }
    return bits;
}

Bitmap asciiBitmap(uint8_t code) {
    Bitmap b{};
    // Codes outside the table, the space among them, give an empty bitmap.
    if (code < 33 || code > 127) return b;
    const char* rows = ASCII_ROWS[code - 33];
    // Each row takes six characters in the string, five cells and a blank, so row r starts at 6 *
    // r. The nine rows land in bitmap rows 2 to 10.
    for (int32_t r = 0; r < BODY_ROWS + 2; ++r) b[static_cast<size_t>(ACCENT_ROWS + r)] = rowBits(rows + 6 * r);
    return b;
}

bool isSmall(char base) { return base >= 'a' && base <= 'z'; }

// Starts from the base letter's bitmap and sets further bits in it. Apart from the dot of a small
// i, nothing of the base is cleared, so a mark may merge with the letter's ink.
Bitmap composedBitmap(const Composed& c) {
    Bitmap b = asciiBitmap(static_cast<uint8_t>(c.base));
    // Small i loses its dot under a mark.
    if (c.base == 'i' && c.mark != NONE) b[ACCENT_ROWS] = 0;
    // Lays the two rows of a mark over the bitmap at rows at and at + 1. The second row's text
    // starts six characters in, as in the ASCII table.
    const auto put = [&b](int32_t at, Mark mark) {
        const char* rows = MARK_ROWS[mark];
        b[static_cast<size_t>(at)] = static_cast<uint8_t>(b[static_cast<size_t>(at)] | rowBits(rows));
        b[static_cast<size_t>(at + 1)] = static_cast<uint8_t>(b[static_cast<size_t>(at + 1)] | rowBits(rows + 6));
    };
    switch (c.mark) {
    case NONE: break;
    case CEDILLA:
    // Rows 9 and 10, the two below the line.
    case OGONEK: put(BASELINE_ROW, c.mark); break;
    case STROKE:
        // A slant through the middle of the body.
        b[ACCENT_ROWS + 2] |= 0x02;
        // With the lines around it this sets columns 3, 2 and 1 in rows 4, 5 and 6, a slant
        // falling to the left.
        b[ACCENT_ROWS + 3] |= 0x04;
        b[ACCENT_ROWS + 4] |= 0x08;
        break;
    // A bar in row 5, the middle of the body: columns 1 to 3 for small letters, 0 to 2 for
    // capitals, so that it crosses the left stem of a D.
    case BAR: b[ACCENT_ROWS + 3] |= isSmall(c.base) ? 0x0E : 0x1C; break;
    // Small letters leave body rows 2 and 3 to the mark, as their own shape starts at row 4;
    // capitals take it in rows 0 and 1. An acute on 'a' is thus drawn two rows lower than one on
    // 'A'.
    default: put(isSmall(c.base) ? ACCENT_ROWS : 0, c.mark); break;
    }
    return b;
}

// The bitmap of a glyph number; all clear for a number no code maps to.
Bitmap glyphBitmap(int32_t glyph) {
    // Glyphs 1 to 95 follow codes 33 to 127 in order, so glyph 33 is code 65, 'A'.
    if (glyph >= 1 && glyph <= 95) return asciiBitmap(static_cast<uint8_t>(glyph + 32));
    // The other glyphs are found backwards, by mapping each listed code to its glyph number and
    // comparing. The first match wins, so a glyph that both tables reach is drawn from this one.
    for (const Composed& c : COMPOSED) {
        if (glyphForCharacter(0, c.code) == glyph) return composedBitmap(c);
    }
    for (const Composed& c : CENTRAL_EUROPEAN) {
        // The page number matters here, since a code can stand in both tables with different
        // letters: 0xC6 is drawn as an E there and as a C with an acute here.
        if (glyphForCharacter(1, c.code) == glyph) return composedBitmap(c);
    }
    return Bitmap{};
}

// Pixels per cell unit of each size, largest first.
constexpr float SIZE_SCALE[FONT_SIZE_COUNT] = {4.0f, 3.0f, 2.5f, 1.8f, 1.4f};
// The glow and gradient faces are padded so that their letter spacing of
// -5 still leaves a gap, and sit 3 pixels lower.
constexpr int32_t PADDED_SIDE = 3;

}  // namespace

// Builds the glyph in steps that depend on their order: the ink columns settle the width, the
// padding makes room for the glow, and the face's effect works on finished coverage before it is
// packed into cells.
GlyphCells fontGlyph(FontFace face, int32_t size, int32_t glyph) {
    GlyphCells out;
    // A size out of range is drawn as the nearest one that exists, which also keeps the index into
    // SIZE_SCALE valid.
    size = std::clamp(size, 0, FONT_SIZE_COUNT - 1);
    const Bitmap bitmap = glyphBitmap(glyph);
    // Start values beyond both ends, so that the first inked column replaces them; last stays at
    // -1 if there is no ink.
    int32_t first = CELL_COLUMNS;
    int32_t last = -1;
    // Takes the leftmost and rightmost inked columns over the whole bitmap, which makes the font
    // proportional: 'I' spans columns 1 to 3 and is three units wide, 'M' takes five.
    for (uint8_t row : bitmap) {
        for (int32_t c = 0; c < CELL_COLUMNS; ++c) {
            if ((row & (0x10 >> c)) == 0) continue;
            first = std::min(first, c);
            last = std::max(last, c);
        }
    }
    // An empty glyph keeps a width of one column, so the sizes and the arrays below do not become
    // zero or negative.
    if (last < 0) {
        first = 0;
        last = 0;
    }
    const float scale = SIZE_SCALE[size];
    const int32_t pad = face == FontFace::Plain ? 0 : PADDED_SIDE;
    // Rounded up so that a part pixel at the edge is kept. At scale 2.5 an 'I' is 7.5 wide and
    // gets 8 pixels.
    const int32_t inkWidth = static_cast<int32_t>(std::ceil((last - first + 1) * scale));
    // Uses the full cell height whatever the ink, so glyphs of one face and size share their
    // height and baseline. At scale 2.5 that is 27.5, so 28 pixels.
    const int32_t inkHeight = static_cast<int32_t>(std::ceil(CELL_ROWS * scale));
    out.width = inkWidth + 2 * pad;
    out.height = inkHeight + 2 * pad;
    // The distance from the top edge to the baseline, padding included: at scale 2.5, 22.5 rounds
    // to 23, and a padded face has 26.
    out.verticalOffset = static_cast<int32_t>(std::lround(BASELINE_ROW * scale)) + pad;

    // Coverage of each pixel by the scaled bitmap, from 4 x 4 samples.
    std::vector<int32_t> coverage(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // Takes a point in pixels of the unpadded ink area and looks up the bitmap cell under it. The
    // bounds matter because the area was rounded up: in the 8-pixel 'I', a sample at 7.625 falls
    // in column 4, past last, and counts as empty.
    const auto inked = [&](float u, float v) {
        const int32_t column = static_cast<int32_t>(u / scale) + first;
        const int32_t row = static_cast<int32_t>(v / scale);
        if (u < 0 || v < 0 || column > last || row >= CELL_ROWS) return false;
        return (bitmap[static_cast<size_t>(row)] & (0x10 >> column)) != 0;
    };
    for (int32_t y = 0; y < inkHeight; ++y) {
        for (int32_t x = 0; x < inkWidth; ++x) {
            int32_t hits = 0;
            for (int32_t j = 0; j < 4; ++j) {
                // The samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions, so
                // none sits on its border.
                for (int32_t i = 0; i < 4; ++i) hits += inked(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4) ? 1 : 0;
            }
            // Scales 0 to 16 hits to the 0 to 31 of a 5-bit channel: 8 hits give 15, and a single
            // hit still gives 1. The pad shifts the ink away from the edges.
            coverage[static_cast<size_t>(y + pad) * static_cast<size_t>(out.width) + static_cast<size_t>(x + pad)] =
                hits * 31 / 16;
        }
    }
    if (face == FontFace::Glow) {
        // A faint halo around the ink.
        std::vector<int32_t> glow = coverage;
        // Reads coverage and writes to the copy, so that the halo grows from the ink alone and not
        // from halo pixels set earlier in the loop.
        for (int32_t y = 0; y < out.height; ++y) {
            for (int32_t x = 0; x < out.width; ++x) {
                int32_t near = 0;
                // Looks two pixels each way for the strongest coverage. With a padding of 3 the
                // halo fits inside the glyph and leaves its outermost ring clear.
                for (int32_t dy = -2; dy <= 2; ++dy) {
                    for (int32_t dx = -2; dx <= 2; ++dx) {
                        const int32_t nx = x + dx;
                        const int32_t ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= out.width || ny >= out.height) continue;
                        near = std::max(near, coverage[static_cast<size_t>(ny * out.width + nx)]);
                    }
                }
                int32_t& g = glow[static_cast<size_t>(y * out.width + x)];
                // A third of the strongest neighbour, so full ink of 31 spreads a halo of 10. The
                // maximum keeps the ink itself from being dimmed.
                g = std::max(g, near / 3);
            }
        }
        coverage = glow;
    } else if (face == FontFace::Gradient) {
        // Full at the top, fading towards the bottom of the cell.
        for (int32_t y = 0; y < out.height; ++y) {
            for (int32_t x = 0; x < out.width; ++x) {
                int32_t& c = coverage[static_cast<size_t>(y * out.width + x)];
                // The factor falls from 32/32 in the top row to just above 18/32 at the bottom, in
                // whole steps. In a glyph 34 high, row 17 has 32 - 7 = 25, which turns 31 into 24.
                // The division rounds down, so a coverage of 1 vanishes once the factor drops
                // below 32.
                c = c * (32 - 14 * y / std::max(out.height, 1)) / 32;
            }
        }
    }

    // Pixels without coverage keep CELL_CLEAR, which sets them apart from drawn ones.
    out.cells.resize(coverage.size(), CELL_CLEAR);
    // Green takes bits 5 to 9 of a 5-5-5 colour, hence the shift: full coverage of 31 is stored as
    // 0x3E0. The limit of 31 keeps a value from running into the red bits.
    for (size_t i = 0; i < coverage.size(); ++i) {
        // The coverage blitter reads the green channel.
        if (coverage[i] > 0) out.cells[i] = static_cast<int32_t>(std::min(coverage[i], 31) << 5);
    }
    return out;
}

}  // namespace support
