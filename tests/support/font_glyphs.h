#pragma once
// Our own glyph images for the font sets of the tests and the data kit: a
// small hand-drawn 5 x 7 letter set (with accented letters built from a
// base letter and a mark), scaled to each font size with coverage, in three
// faces. The coverage blitter reads coverage from the green channel.
#include <array>
#include <cstdint>
#include <vector>

namespace support {

enum class FontFace { Plain, Glow, Gradient };
constexpr int32_t FONT_SIZE_COUNT = 5;

struct GlyphCells {
    int32_t width = 0;
    int32_t height = 0;
    // Rows from the image's top to the baseline.
    int32_t verticalOffset = 0;
    // Row by row: CELL_CLEAR, or a 5-5-5 pixel whose green is the coverage.
    std::vector<int32_t> cells;
};

// Glyph n (from 1, as the glyph map numbers them) of a size 0-4. A number
// no character maps to is a blank image one column wide.
GlyphCells fontGlyph(FontFace face, int32_t size, int32_t glyph);

}  // namespace support
