#include "gfx/text_drawer.h"

TextDrawer gTextDrawer;

void TextDrawer::setUpFonts() {
    // TODO: the fifteen fonts and their glyph sets.
}
