// The 16-bit colour family.
#include "app/display.h"
#include "gfx/blit_core.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"

using namespace blit;

void GfxManager::blit16(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data) {
    if (data.data == nullptr || h < 1) return;
    const bool half = halfScale != 0;
    // At half scale both the target and the walk change, so the same flag has to choose the target
    // here and be passed on to drawPlain.
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, true, h);
    // Half scale draws every second pixel of every second line: there the
    // stream walk passes the rest as cheaply as the form would.
    if (!half && data.form) {
        drawPlainForm(t, x, y, w, h, data);
        return;
    }
    // No palette is passed, as the pixels of this family are colours already.
    drawPlain<Colour16, Layout::Colour16>(t, half, x, y, w, h, data, nullptr);
}

void GfxManager::blit16Translucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                   int32_t b) {
    if (data.data == nullptr || h < 1) return;
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    const Translucent fx(a, b);
    // When the form cannot be drawn, control falls through to the stream walk, which draws the
    // whole image from the start. A false return must therefore mean that no pixel was blended
    // yet, or those pixels would be blended twice.
    if (!half && data.form && drawTranslucentForm(t, x, y, w, h, data, fx)) return;
    drawVariant<Colour16, Layout::Colour16>(t, half, x, y, w, h, data, nullptr, fx);
}

// Goes by the stream even when the image has a form, at full scale as at half scale.
void GfxManager::blit16Darkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t level) {
    if (data.data == nullptr || h < 1) return;
    const bool half = halfScale != 0;
    const BlitTarget t = half ? halfScaleTarget() : blitTarget(target, false, h);
    drawVariant<Colour16, Layout::Colour16>(t, half, x, y, w, h, data, nullptr, Darkened(level));
}

void GfxManager::blit16Modulated(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                 int32_t threshold) {
    // A fade of 0 weighs the image by k exactly as the plain masked blend.
    blit16ModulatedLevel(x, y, w, h, data, threshold, 0);
}

void GfxManager::blit16ModulatedLevel(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                      int32_t threshold, int32_t fade) {
    if (data.data == nullptr || h < 1) return;
    // There is no half-scale branch here: the target is the full-scale one whatever halfScale
    // says. The scratch buffer belongs to gControlGraphics and is handed over together with its
    // capacity.
    const BlitTarget t = blitTarget(target, false, h);
    drawMasked<Colour16>(t, gControlGraphics.scratch, gControlGraphics.scratchCapacity(), x, y, w, h, data, nullptr,
                         threshold, fade);
}

void GfxManager::blit16Coverage(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, uint16_t colour,
                                int32_t level) {
    if (data.data == nullptr || h < 1) return;
    const BlitTarget t = blitTarget(target, false, h);
    Placed at;
    // Fills `at`, which holds nothing to draw from until this returns true.
    if (!placeFull(t, StreamEncoding::Colour16, x, y, w, h, data, false, at)) return;
    // Built for each draw, so that it follows the display's current pixel format.
    Coverage fx(colour, level, gDisplay.pixelFormat);
    drawEffectLines<Colour16, 1>(at, t.pitch, nullptr, fx);
}

// The width goes unused; the columns drawn are bounded by clipX1 and clipX2.
void GfxManager::blit16ClipX(int32_t x, int32_t y, int32_t, int32_t h, StreamBytes data) {
    if (data.data == nullptr || h < 1) return;
    drawClipX<Colour16>(clipTarget(), clipX1, clipX2, x, y, h, data, nullptr);
}
