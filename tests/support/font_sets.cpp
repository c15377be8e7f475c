/*
 * Lays the glyph images out size by size, with blank ones kept, so glyph n of size s sits at index
 * s * fontSetGlyphsPerSize() + n - 1.
 */
#include "support/font_sets.h"

#include "content/glyph_map.h"

namespace support {

int32_t fontSetGlyphsPerSize() { return GLYPH_MAP_HIGHEST; }

Gm2Set fontSpriteSet(FontFace face) {
    Gm2Set set;
    set.kind = 1;
    for (int32_t size = 0; size < FONT_SIZE_COUNT; ++size) {
        for (int32_t glyph = 1; glyph <= fontSetGlyphsPerSize(); ++glyph) {
            const GlyphCells g = fontGlyph(face, size, glyph);
            Gm2Image image = gm2StreamImage(1, g.width, g.height, g.cells);
            image.verticalOffset = static_cast<int16_t>(g.verticalOffset);
            set.images.push_back(image);
        }
    }
    return set;
}

}  // namespace support
