#pragma once
// The sprite and glyph draw entry points of the image store, as the 2-D
// drawer and the text drawer reach them: through this table, so that tests
// can count the tiles a panel draws and give the fonts glyphs of known
// widths without loading sprite sets.
#include <cstdint>

struct SpriteEntryPoints {
    void* context = nullptr;
    // Image n (from 1) of set s with its top-left corner at (x, y) on the
    // graphics manager's target.
    void (*drawSprite)(void* context, int32_t set, int32_t image, int32_t x, int32_t y) = nullptr;
    void (*drawSpriteThroughMask)(void* context, int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet,
                                  int32_t maskImage, int32_t threshold) = nullptr;
    // The same at a translucency level (0 solid, 32 and above not seen).
    void (*drawSpriteTranslucent)(void* context, int32_t set, int32_t image, int32_t x, int32_t y,
                                  int32_t level) = nullptr;
    // The image number of image 1 of a set; 0 while the set holds no images.
    int32_t (*firstImageNumber)(void* context, int32_t set) = nullptr;
    // The width of an image by its image number; 0 for an image without one.
    int32_t (*imageWidth)(void* context, int32_t imageNumber) = nullptr;
    // A glyph image at (x, y + baseline) of the text drawer's pen.
    void (*drawGlyphImage)(void* context, int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode,
                           int32_t lineHeight, uint16_t colour, int32_t level) = nullptr;
};

// The image store's own entry points.
SpriteEntryPoints storeSpriteEntryPoints();
void installSpriteEntryPoints(const SpriteEntryPoints& entryPoints);
const SpriteEntryPoints& spriteEntryPoints();

// Calls through the installed table; an entry left null does nothing (or
// gives 0).
void drawSpriteEntry(int32_t set, int32_t image, int32_t x, int32_t y);
void drawSpriteThroughMaskEntry(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                                int32_t threshold);
void drawSpriteTranslucentEntry(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level);
int32_t firstImageNumberEntry(int32_t set);
int32_t imageWidthEntry(int32_t imageNumber);
void drawGlyphImageEntry(int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                         uint16_t colour, int32_t level);
