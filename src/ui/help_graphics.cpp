/*
 * Connects the help pages to the game's text drawer and picture manager through a table of
 * functions. The game's table is in place from the start; installHelpGraphics swaps in another,
 * and callers fetch the current one through helpGraphics. The game's functions ignore the context,
 * which stays null.
 */
#include "ui/help_graphics.h"

#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "ui/help_code.h"

namespace {

FontRecord* fontRecord(int32_t font) {
    // A number that is not a help font falls back to font 17, so it cannot index outside the font
    // records.
    return &gTextDrawer.fonts[isHelpFont(font) ? font : 17];
}

int32_t gameLineHeight(void*, int32_t font) { return fontRecord(font)->lineHeight; }

int32_t gameTextWidth(void*, int32_t font, const uint16_t* text, int32_t n) {
    return gTextDrawer.measureWideString(fontRecord(font), text, n);
}

void gameDrawChar(void*, int32_t font, uint16_t character, int32_t x, int32_t y, uint32_t colour, int32_t underline) {
    // Underlining is a setting of the shared text drawer, not an argument, so it is put back to 0
    // after the character or later text would be underlined too.
    gTextDrawer.underline = underline;
    gTextDrawer.drawWideChar(fontRecord(font), character, x, y, colour, 0);
    gTextDrawer.underline = 0;
}

void gamePictureSize(void*, int32_t picture, int32_t* width, int32_t* height) {
    *width = gGfxManager.pictureWidth(picture);
    *height = gGfxManager.pictureHeight(picture);
}

HelpGraphics gInstalled = gameHelpGraphics();

}  // namespace

HelpGraphics gameHelpGraphics() {
    HelpGraphics graphics;
    graphics.lineHeight = gameLineHeight;
    graphics.textWidth = gameTextWidth;
    graphics.drawChar = gameDrawChar;
    graphics.pictureSize = gamePictureSize;
    return graphics;
}

void installHelpGraphics(const HelpGraphics& graphics) { gInstalled = graphics; }

const HelpGraphics& helpGraphics() { return gInstalled; }
