#include "gfx/sprite_entry_points.h"

#include "gfx/gfx_manager.h"

namespace {

void storeDrawSprite(void*, int32_t set, int32_t image, int32_t x, int32_t y) {
    gGfxManager.drawSprite(set, image, x, y);
}

void storeDrawSpriteThroughMask(void*, int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet,
                                int32_t maskImage, int32_t threshold) {
    gGfxManager.drawSpriteThroughMask(set, image, x, y, maskSet, maskImage, threshold);
}

int32_t storeFirstImageNumber(void*, int32_t) {
    // TODO: the image store's first image number of a set (setFirstImage).
    return 0;
}

int32_t storeImageWidth(void*, int32_t) {
    // TODO: the image store's ImageHeader width of an image number.
    return 0;
}

void storeDrawGlyphImage(void*, int32_t, int32_t, int32_t, int32_t, int32_t, uint16_t, int32_t) {
    // TODO: GfxManager::drawGlyphImage of the image store.
}

SpriteEntryPoints gInstalled = storeSpriteEntryPoints();

}  // namespace

SpriteEntryPoints storeSpriteEntryPoints() {
    SpriteEntryPoints e;
    e.drawSprite = storeDrawSprite;
    e.drawSpriteThroughMask = storeDrawSpriteThroughMask;
    e.firstImageNumber = storeFirstImageNumber;
    e.imageWidth = storeImageWidth;
    e.drawGlyphImage = storeDrawGlyphImage;
    return e;
}

void installSpriteEntryPoints(const SpriteEntryPoints& entryPoints) { gInstalled = entryPoints; }
const SpriteEntryPoints& spriteEntryPoints() { return gInstalled; }

void drawSpriteEntry(int32_t set, int32_t image, int32_t x, int32_t y) {
    if (gInstalled.drawSprite != nullptr) gInstalled.drawSprite(gInstalled.context, set, image, x, y);
}

void drawSpriteThroughMaskEntry(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                                int32_t threshold) {
    if (gInstalled.drawSpriteThroughMask != nullptr)
        gInstalled.drawSpriteThroughMask(gInstalled.context, set, image, x, y, maskSet, maskImage, threshold);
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
