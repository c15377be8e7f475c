/*
 * Turns a choice of target into the BlitTarget a blitter draws through: pixels, pitch, open rows
 * and memory limits. Surfaces come from the display, or from a pair set by useSurfaces, and are
 * looked up anew for each blit. Clip rows are stored as given and only clamped to the surface when
 * a target is made. The blend table is kept here too, rebuilt when the pixel format changes.
 */
#include <algorithm>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"

namespace {

// The inner max keeps the upper limit from falling below 0, as std::clamp needs its limits in
// order.
int32_t clampRow(int32_t row, int32_t height) { return std::clamp(row, 0, std::max(height, 0)); }

BlitTarget fromSurface(const TargetSurface& s, int32_t rowMin, int32_t rowMax, bool wrap) {
    BlitTarget t;
    // An unusable surface gives the default target, whose null pixels draw nothing.
    if (s.pixels == nullptr || s.pitch < 2 || s.height < 1) return t;
    t.pixels = s.pixels;
    t.pitch = s.pitch / 2;
    t.width = s.width;
    t.rowMin = clampRow(rowMin, s.height);
    t.rowMax = clampRow(rowMax, s.height);
    // The memory limits are wider than the open rows where a surface has spill rows. With a pitch
    // of 1656 pixels, 1076 open rows and one spare row on each side, they are -1656 and 1077 *
    // 1656 = 1783512.
    t.lowest = -static_cast<int64_t>(s.rowsAbove) * t.pitch;
    t.highest = static_cast<int64_t>(s.height + s.rowsBelow) * t.pitch;
    t.wrapNegativeX = wrap;
    return t;
}

}  // namespace

uint16_t GfxManager::rgbToPixel(uint32_t colour) const { return ::rgbToPixel(colour, gDisplay.pixelFormat); }

void GfxManager::convertKeyedPixelsTo565(void* buffer, size_t bytes) { ::convertKeyedPixelsTo565(buffer, bytes); }
void GfxManager::convertPixelsTo565(void* buffer, size_t bytes) { ::convertPixelsTo565(buffer, bytes); }
void GfxManager::convertPaletteTo565(uint16_t* palette) { ::convertPaletteTo565(palette); }
bool GfxManager::convertStreamTo565(uint8_t* stream, size_t bytes) { return ::convertStreamTo565(stream, bytes); }

void GfxManager::buildBlendTable(uint32_t pixelFormat) {
    // Built per format: a display restarted in the other format must not
    // blend with the old table.
    const uint32_t format = pixelFormat == PIXEL_FORMAT_565 ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    if (blendTableBuilt != 0 && gBlendTable.format() == format) return;
    gBlendTable.build(format);
    blendTableBuilt = 1;
}

// Clearing the flag makes the next buildBlendTable build again, even for the same format.
void GfxManager::resetBlitTables() {
    gBlendTable.reset();
    blendTableBuilt = 0;
}

void GfxManager::setBackBufferClipRows(int32_t min, int32_t max) {
    backRowMin = min;
    backRowMax = max;
}
void GfxManager::resetBackBufferClipRows() { setBackBufferClipRows(0, BACK_BUFFER_ROWS); }

void GfxManager::setScreenClipRows(int32_t min, int32_t max) {
    screenRowMin = min;
    screenRowMax = max;
}
// Takes the height the display has now; after a change of mode the rows stay as they were until
// this is called again.
void GfxManager::resetScreenClipRows() { setScreenClipRows(0, displaySurface().height); }

void GfxManager::setScreenClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    clipX1 = x1;
    clipY1 = y1;
    clipX2 = x2;
    clipY2 = y2;
}
void GfxManager::resetScreenClip() {
    const TargetSurface d = displaySurface();
    setScreenClip(0, 0, d.width, d.height);
}

// No spill rows are set here, so the memory limits of a display target are exactly its rows.
TargetSurface GfxManager::displaySurface() const {
    if (useOwnSurfaces_) return ownDisplay_;
    TargetSurface s;
    s.pixels = gDisplay.displayPixels;
    s.width = gDisplay.modeWidth;
    s.height = gDisplay.modeHeight;
    s.pitch = gDisplay.pitch;
    return s;
}

TargetSurface GfxManager::backBufferSurface() const {
    if (useOwnSurfaces_) return ownBackBuffer_;
    TargetSurface s;
    s.pixels = gDisplay.backBufferPixels;
    s.width = BACK_BUFFER_WIDTH;
    s.height = BACK_BUFFER_ROWS;
    s.pitch = BACK_BUFFER_PITCH;
    // The pixel pointer starts at row 1 of the 1078-row surface.
    s.rowsAbove = 1;
    s.rowsBelow = BACK_BUFFER_HEIGHT - 1 - BACK_BUFFER_ROWS;
    return s;
}

// Copies the descriptions, not the pixels: the caller's memory must outlive their use, which
// useDisplaySurfaces ends.
void GfxManager::useSurfaces(const TargetSurface& display, const TargetSurface& backBuffer) {
    useOwnSurfaces_ = true;
    ownDisplay_ = display;
    ownBackBuffer_ = backBuffer;
}

void GfxManager::useDisplaySurfaces() {
    useOwnSurfaces_ = false;
    ownDisplay_ = TargetSurface{};
    ownBackBuffer_ = TargetSurface{};
}

// Without threeTargets the scratch number falls through to the back buffer, as does any number
// that is not the display's. Only the back buffer wraps a negative x.
BlitTarget GfxManager::blitTarget(int32_t which, bool threeTargets, int32_t imageHeight) {
    BlitTarget t;
    if (threeTargets && which == TARGET_SCRATCH) {
        const ControlGraphics& cg = gControlGraphics;
        if (cg.scratch != nullptr && cg.scratchPitch > 0) {
            t.pixels = cg.scratch;
            t.pitch = cg.scratchPitch;
            t.width = cg.scratchPitch;
            t.rowMin = 0;
            // The scratch image has no clip rows of its own: the image's height opens the rows,
            // and the capacity bounds the memory.
            t.rowMax = imageHeight;
            t.lowest = 0;
            t.highest = cg.scratchCapacity();
        }
    } else if (which == TARGET_DISPLAY) {
        t = fromSurface(displaySurface(), screenRowMin, screenRowMax, false);
    } else {
        t = fromSurface(backBufferSurface(), backRowMin, backRowMax, true);
    }
    targetBuffer = t.pixels;
    return t;
}

// Draws to the back buffer whatever target is chosen, and without the wrap that blitTarget gives
// it.
BlitTarget GfxManager::halfScaleTarget() {
    BlitTarget t = fromSurface(backBufferSurface(), backRowMin, backRowMax, false);
    targetBuffer = t.pixels;
    return t;
}

// Follows altTarget, not target, and takes its rows from the clip rectangle in place of the clip
// rows; x1 and x2 are not part of the result.
BlitTarget GfxManager::clipTarget() {
    const bool toDisplay = altTarget == TARGET_DISPLAY;
    const TargetSurface s = toDisplay ? displaySurface() : backBufferSurface();
    // Clipping never leaves the surface, whatever the rectangle says.
    BlitTarget t = fromSurface(s, clipY1, clipY2, false);
    targetBuffer = t.pixels;
    return t;
}
