#pragma once
// The graphics engine: render targets, the image store, pictures, the
// terrain tile cache and the sprite draw entry points.
#include <cstddef>
#include <cstdint>

#include "gfx/render_target.h"

class GfxManager {
public:
    int32_t constructionError = 0;
    int32_t pictureCount = 0;
    int32_t cacheBudget = 25000000;

    // Drawing fields (render_target.cpp).
    int32_t target = TARGET_BACK_BUFFER;      // RenderTarget of every blit
    int32_t altTarget = TARGET_DISPLAY;       // target of the clipping blitters
    uint16_t* targetBuffer = nullptr;         // buffer the last blitter drew into
    int32_t halfScale = 0;                    // 1 while the world view draws zoomed out
    int32_t backRowMin = 0;                   // back-buffer rows open to blits: min .. max - 1
    int32_t backRowMax = BACK_BUFFER_ROWS;
    int32_t screenRowMin = 0;                 // display-surface rows open to blits
    int32_t screenRowMax = 600;
    int32_t clipX1 = 0;                       // clip rectangle: columns x1 .. x2 - 1, rows y1 .. y2 - 1
    int32_t clipY1 = 0;
    int32_t clipX2 = 800;
    int32_t clipY2 = 600;
    int32_t blendTableBuilt = 0;

    // Loads a ".tgx" picture from "gfx\" into the bottom of the picture
    // pool; returns its number, or -1.
    int32_t loadPicture(const char* name);
    int32_t pictureWidth(int32_t picture) const;
    int32_t pictureHeight(int32_t picture) const;
    void drawPicture(int32_t picture, int32_t x, int32_t y);
    // Unclipped into the altTarget; the translucent form draws for levels
    // 0-31 only.
    void drawPictureToAltTarget(int32_t picture, int32_t x, int32_t y);
    void drawPictureTranslucentToAltTarget(int32_t picture, int32_t x, int32_t y, int32_t level);
    // Image n (from 1) of sprite set s with its top-left at (x, y) on the target.
    void drawSprite(int32_t set, int32_t image, int32_t x, int32_t y);
    void drawSpriteTranslucent(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level);
    void drawSpriteThroughMask(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                               int32_t threshold);
    void loadAllSpriteSets();
    // The loading bar at n of total steps. The sprite-set load runs it over
    // its loadingSetCount sets; the sound-effect load continues from there.
    void drawLoadingProgress(int32_t n, int32_t total);
    int32_t loadingSetCount = 0;
    void loadLandscapeTheme(int32_t theme);
    void clearSetTables();
    void copyFrameLayout();
    void clearFrameLayout();
    // Palette n (variant) of the set gDrawState.paletteSet: 256 colours.
    const uint16_t* getPalette(int32_t n, int32_t variant);
    // Until the sprite-set store holds palettes, getPalette hands out this
    // one (black when none is installed).
    const uint16_t* installedPalette = nullptr;

    // Pixel formats (render_target.cpp): the display's format word is read
    // at each call.
    uint16_t rgbToPixel(uint32_t colour) const;
    void convertKeyedPixelsTo565(void* buffer, size_t bytes);
    void convertPixelsTo565(void* buffer, size_t bytes);
    void convertPaletteTo565(uint16_t* palette);
    bool convertStreamTo565(uint8_t* stream, size_t bytes);

    // Builds the blend table for a pixel format (0x555 or 0x565); a call
    // with the format the table already has does nothing.
    void buildBlendTable(uint32_t pixelFormat);
    // Clears the blend table and blendTableBuilt.
    void resetBlitTables();

    // Row ranges and the clip rectangle, reset when the display is set up.
    // They are kept as given; each blit holds them to its target surface.
    void setBackBufferClipRows(int32_t min, int32_t max);
    void resetBackBufferClipRows();
    void setScreenClipRows(int32_t min, int32_t max);
    void resetScreenClipRows();
    void setScreenClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void resetScreenClip();

    // The surfaces of targets 0 and 1: the display's unless tests install
    // their own (small) buffers.
    TargetSurface displaySurface() const;
    TargetSurface backBufferSurface() const;
    void useSurfaces(const TargetSurface& display, const TargetSurface& backBuffer);
    void useDisplaySurfaces();

    // Shading on the current Draw2D target, inclusive coordinates already
    // clipped by Draw2D (shading.cpp).
    void shadeRow(int32_t x1, int32_t y, int32_t x2, int32_t level);
    void shadeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
    void tintRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t colourLevel,
                  int32_t opacity);

    // Video frames between the display surface (staged at column 200, row
    // 100) and the back buffer (staged at 0, 0) (video_copy.cpp). Only
    // pixels with bit 15 set are copied.
    void copyVideoFrameKeyed(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer);
    void copyVideoFrameBlended(int32_t w, int32_t h, int32_t x, int32_t y, int32_t level, int32_t toBackBuffer);

    // The sprite blitters. (x, y) is the image's top-left corner before its
    // blank lines, w and h its size (h counts the blank lines), data its
    // stream, validated for a width of w or less. Levels run 0-32; values
    // outside are clamped. An image that would reach outside the target's
    // memory is not drawn.
    void blit16(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
    void blit16Translucent(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t a, int32_t b);
    void blit16Darkened(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t level);
    void blit16Modulated(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t threshold);
    void blit16ModulatedLevel(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t threshold,
                              int32_t fade);
    void blit16Coverage(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, uint16_t colour,
                        int32_t level);
    void blit16ClipX(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);

    void blitPalette(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
    void blitPaletteTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t a,
                                int32_t b);
    void blitPaletteDarkened(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t level);
    void blitPaletteTinted(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t threshold);
    void blitPaletteTintedLevel(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t threshold,
                                int32_t fade);
    void blitPaletteClipX(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);

    void blitPaletteMirrored(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
    void blitPaletteMirroredTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t a,
                                        int32_t b);
    void blitPaletteMirroredDarkened(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data,
                                     int32_t level);

    void blitPacked6(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
    void blitPacked6Translucent(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t a,
                                int32_t b);
    void blitPacked6Darkened(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data, int32_t level);

    // The top of the picture pool (the help pages' pictures, 99 downward).
    void resetTopPictures();
    // Loads a picture into the top of the pool; its number, or -1.
    int32_t loadPictureFromTop(const char* name);
    // 1 when the ".tgx" file in "gfx\" has a size other than 0.
    int32_t pictureFileExists(const char* name);
    // 1 when picture n's first line starts with a skip, a line end or the end.
    int32_t testPictureFlag(int32_t picture);

    // The drawing fields and blend table back to their start values.
    void reset();

private:
    // The destination of a blit into a target: with three values (plain
    // 16-bit and palette blitters) or two (0 display, anything else the
    // back buffer).
    BlitTarget blitTarget(int32_t which, bool threeTargets, int32_t imageHeight);
    BlitTarget halfScaleTarget();
    BlitTarget clipTarget();

    bool useOwnSurfaces_ = false;
    TargetSurface ownDisplay_;
    TargetSurface ownBackBuffer_;
};

extern GfxManager gGfxManager;
