#pragma once
// The three font sprite sets in the ".gm2" format, built from our own glyph
// images (font_glyphs.h): five sizes, largest first, of every glyph number
// the glyph map uses.
#include <cstdint>

#include "support/font_glyphs.h"
#include "support/sprite_set_writer.h"

namespace support {

// Glyphs of one size in our font sets.
int32_t fontSetGlyphsPerSize();

Gm2Set fontSpriteSet(FontFace face);

}  // namespace support
