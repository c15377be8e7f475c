/*
 * Darkens or tints rectangles of the 2-D draw buffer in place, replacing each 16-bit pixel through
 * a blend table. Both corners are inclusive and nothing is clipped, so callers must pass
 * rectangles inside the buffer; without a buffer nothing happens.
 */
#include "gfx/blend_table.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"

namespace {

// The pitch is in bytes, so it is applied before the cast back to pixels.
uint16_t* drawRow(int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(gDraw2D.buffer) +
                                       static_cast<ptrdiff_t>(y) * gDraw2D.pitch);
}

}  // namespace

void GfxManager::shadeRow(int32_t x1, int32_t y, int32_t x2, int32_t level) {
    shadeRect(x1, y, x2, y, level);
}

void GfxManager::shadeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    if (gDraw2D.buffer == nullptr) return;
    const uint16_t* T = gBlendTable.level(foldShadeLevel(level));
    for (int32_t y = y1; y <= y2; ++y) {
        uint16_t* row = drawRow(y);
        for (int32_t x = x1; x <= x2; ++x) row[x] = T[row[x]];
    }
}

void GfxManager::tintRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t colourLevel,
                          int32_t opacity) {
    if (gDraw2D.buffer == nullptr) return;
    colourLevel = clampBlendLevel(colourLevel);
    // The background gets what colourLevel leaves, scaled by opacity; the sum below has no clamp.
    const int32_t b = ((BLEND_OPAQUE - colourLevel) * foldShadeLevel(opacity)) / BLEND_OPAQUE;
    const uint16_t* T = gBlendTable.level(b);
    const uint16_t tint = gBlendTable.at(colourLevel, colour);
    for (int32_t y = y1; y <= y2; ++y) {
        uint16_t* row = drawRow(y);
        for (int32_t x = x1; x <= x2; ++x) row[x] = static_cast<uint16_t>(T[row[x]] + tint);
    }
}
