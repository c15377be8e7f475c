#include "gfx/text_drawer.h"

TextDrawer gTextDrawer;

void TextDrawer::setUpFonts() {
    // TODO: the fifteen fonts and their glyph sets.
}

void TextDrawer::resetClipColumns() {
    // TODO: the clip columns of text drawing (0 and 10000).
}
