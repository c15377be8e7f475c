// The 8-bit palette family, drawn as stored or mirrored left to right.
#include "gfx/blit_core.h"
#include "gfx/control_graphics.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"

using namespace blit;

// Pixels are indices, so the colours come from the palette that gDrawState.paletteIndex selects at
// the time of the call. Changing the index later does not alter what is already drawn.
void GfxManager::blitPalette(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, true, h);
    drawPlain<Palette8, Layout::Palette>(t, half, x, y, w, h, data, pal);
}

void GfxManager::blitPaletteTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                        int32_t b) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    // Read once and used twice, so that the target and the walk agree on the scale; a half-scale
    // walk over a full-scale target would place the pixels wrongly.
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    drawVariant<Palette8, Layout::Palette>(t, half, x, y, w, h, data, pal, Translucent(a, b));
}

void GfxManager::blitPaletteDarkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                     int32_t level) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    // Shares its walk with the translucent draw; Darkened takes one level where Translucent takes
    // two.
    drawVariant<Palette8, Layout::Palette>(t, half, x, y, w, h, data, pal, Darkened(level));
}

void GfxManager::blitPaletteTinted(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                   int32_t threshold) {
    // Tinting without a fade is the levelled draw with a fade of 0, so both keep to one path,
    // including its check for empty input.
    blitPaletteTintedLevel(x, y, w, h, data, threshold, 0);
}

void GfxManager::blitPaletteTintedLevel(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                        int32_t threshold, int32_t fade) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    // Takes the full-scale target without looking at halfScale. The masked draw works with the
    // shared scratch buffer of gControlGraphics, whose capacity goes along with it.
    const BlitTarget t = blitTarget(target, false, h);
    drawMasked<Palette8>(t, gControlGraphics.scratch, gControlGraphics.scratchCapacity(), x, y, w, h, data, pal,
                         threshold, fade);
}

void GfxManager::blitPaletteClipX(int32_t x, int32_t y, int32_t, int32_t h, StreamBytes data) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    // The unnamed width has no part in this: clipX1 and clipX2 limit the columns, and the target
    // comes from clipTarget instead of blitTarget.
    drawClipX<Palette8>(clipTarget(), clipX1, clipX2, x, y, h, data, pal);
}

// Mirrored lines start at column x + w - 1 and run leftward. At half scale
// they stay mirrored, drawing the even columns of the full-scale target like
// the other palette blitters.
void GfxManager::blitPaletteMirrored(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data) {
    // With x = 10 and w = 4 a line's first pixel lands in column 13 and its fourth in column 10.
    // The width thus decides where the image lies, and one that does not match the stream's lines
    // shifts the whole picture sideways.
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    drawPlain<Palette8, Layout::Mirrored>(t, half, x, y, w, h, data, pal);
}

void GfxManager::blitPaletteMirroredTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                                int32_t a, int32_t b) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    // Only the layout argument sets this apart from blitPaletteTranslucent: the stream is read in
    // the same order and the columns run the other way.
    drawVariant<Palette8, Layout::Mirrored>(t, half, x, y, w, h, data, pal, Translucent(a, b));
}

void GfxManager::blitPaletteMirroredDarkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                             int32_t level) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    // Layout::Mirrored needs the image's true width here too, since the start column is derived
    // from it.
    drawVariant<Palette8, Layout::Mirrored>(t, half, x, y, w, h, data, pal, Darkened(level));
}
