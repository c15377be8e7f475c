/*
 * Sends sprite and glyph calls through one replaceable table of function pointers. The table
 * starts out with the image store's functions, which ignore the context and forward to the
 * graphics manager or read the image tables. The Entry functions are the callers' side: each tests
 * its pointer for null and passes the table's context along. The installed table is global state
 * shared by all callers, so a replacement affects everyone until another is installed.
 */
#include "gfx/sprite_entry_points.h"

#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"

namespace {

void storeDrawSprite(void*, int32_t set, int32_t image, int32_t x, int32_t y) {
    gGfxManager.drawSprite(set, image, x, y);
}

void storeDrawSpriteThroughMask(void*, int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet,
                                int32_t maskImage, int32_t threshold) {
    gGfxManager.drawSpriteThroughMask(set, image, x, y, maskSet, maskImage, threshold);
}

void storeDrawSpriteTranslucent(void*, int32_t set, int32_t image, int32_t x, int32_t y, int32_t level) {
    gGfxManager.drawSpriteTranslucent(set, image, x, y, level);
}

// The range is tested before setHead is called, and an empty set gives 0 even if a first number is
// recorded for it.
int32_t storeFirstImageNumber(void*, int32_t set) {
    if (set < 1 || set >= SET_SLOT_COUNT || gGfxManager.setHead(set).imageCount < 1) return 0;
    return gImageTables.setFirstImage[set];
}

int32_t storeImageWidth(void*, int32_t imageNumber) {
    // Glyphs are images of the start-up sets, which keep their whole headers.
    if (imageNumber < 1 || imageNumber >= HEADER_NUMBER_COUNT) return 0;
    return gImageTables.headers[imageNumber].width;
}

void storeDrawGlyphImage(void*, int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                         uint16_t colour, int32_t level) {
    gGfxManager.drawGlyphImage(x, y, imageNumber, drawMode, lineHeight, colour, level);
}

// Filled in during static initialisation. A call from another file's static initialiser may come
// earlier and find null entries, which the Entry functions tolerate.
SpriteEntryPoints gInstalled = storeSpriteEntryPoints();

}  // namespace

// The context keeps its null default, as none of these functions read it.
SpriteEntryPoints storeSpriteEntryPoints() {
    SpriteEntryPoints e;
    e.drawSprite = storeDrawSprite;
    e.drawSpriteThroughMask = storeDrawSpriteThroughMask;
    e.drawSpriteTranslucent = storeDrawSpriteTranslucent;
    e.firstImageNumber = storeFirstImageNumber;
    e.imageWidth = storeImageWidth;
    e.drawGlyphImage = storeDrawGlyphImage;
    return e;
}

// Copies the table, so the argument need not outlive the call, but whatever context points to
// must. Null entries do not fall back to the store's; to replace only some, start from
// storeSpriteEntryPoints().
void installSpriteEntryPoints(const SpriteEntryPoints& entryPoints) { gInstalled = entryPoints; }
// Refers to the live table, so a later install shows through it. Take a copy to restore the table
// afterwards.
const SpriteEntryPoints& spriteEntryPoints() { return gInstalled; }

void drawSpriteEntry(int32_t set, int32_t image, int32_t x, int32_t y) {
    if (gInstalled.drawSprite != nullptr) gInstalled.drawSprite(gInstalled.context, set, image, x, y);
}

void drawSpriteThroughMaskEntry(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                                int32_t threshold) {
    if (gInstalled.drawSpriteThroughMask != nullptr)
        gInstalled.drawSpriteThroughMask(gInstalled.context, set, image, x, y, maskSet, maskImage, threshold);
}

void drawSpriteTranslucentEntry(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level) {
    if (gInstalled.drawSpriteTranslucent != nullptr)
        gInstalled.drawSpriteTranslucent(gInstalled.context, set, image, x, y, level);
}

int32_t firstImageNumberEntry(int32_t set) {
    return gInstalled.firstImageNumber != nullptr ? gInstalled.firstImageNumber(gInstalled.context, set) : 0;
}

int32_t imageWidthEntry(int32_t imageNumber) {
    return gInstalled.imageWidth != nullptr ? gInstalled.imageWidth(gInstalled.context, imageNumber) : 0;
}

void drawGlyphImageEntry(int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                         uint16_t colour, int32_t level) {
    if (gInstalled.drawGlyphImage != nullptr)
        gInstalled.drawGlyphImage(gInstalled.context, x, y, imageNumber, drawMode, lineHeight, colour, level);
}
