// The 6-bit packed palette family.
#include "gfx/blit_core.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"

using namespace blit;

// The palette is looked up at each draw from gDrawState.paletteIndex, so the caller sets the index
// before the call. The test for missing data or no lines comes first, and an empty draw does not
// reach the palette.
void GfxManager::blitPacked6(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    drawPlain<Packed6, Layout::Palette>(t, half, x, y, w, h, data, pal);
}

void GfxManager::blitPacked6Translucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                        int32_t b) {
    if (data.data == nullptr || h < 1) return;
    // The same palette serves the full-scale and the half-scale walk; only the target and the flag
    // passed to drawVariant differ.
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    drawVariant<Packed6, Layout::Palette>(t, half, x, y, w, h, data, pal, Translucent(a, b));
}

void GfxManager::blitPacked6Darkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                     int32_t level) {
    if (data.data == nullptr || h < 1) return;
    const uint16_t* pal = getPalette(gDrawState.paletteIndex, 0);
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    // Differs from the translucent draw only in the effect object, which carries the level into
    // the shared walk.
    drawVariant<Packed6, Layout::Palette>(t, half, x, y, w, h, data, pal, Darkened(level));
}
