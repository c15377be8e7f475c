#include "gfx/draw2d.h"

#include <algorithm>

#include "gfx/gfx_manager.h"

Draw2D gDraw2D;

void Draw2D::selectTarget() {
    const TargetSurface s = toBackBuffer != 0 ? gGfxManager.backBufferSurface() : gGfxManager.displaySurface();
    buffer = s.pixels;
    pitch = static_cast<uint32_t>(s.pitch);
}

void Draw2D::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    selectTarget();
    const GfxManager& g = gGfxManager;
    const TargetSurface s = toBackBuffer != 0 ? g.backBufferSurface() : g.displaySurface();
    if (buffer == nullptr || s.pitch < 2) return;
    const int32_t rowMin = std::max(toBackBuffer != 0 ? g.backRowMin : g.screenRowMin, 0);
    const int32_t rowMax = std::min(toBackBuffer != 0 ? g.backRowMax : g.screenRowMax, s.height);
    const int32_t left = std::max(std::min(x1, x2), 0);
    const int32_t right = std::min(std::max(x1, x2), s.width - 1);
    const int32_t top = std::max(std::min(y1, y2), rowMin);
    const int32_t bottom = std::min(std::max(y1, y2), rowMax - 1);
    if (left > right || top > bottom) return;
    const size_t rowPixels = pitch / 2;
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* row = buffer + static_cast<size_t>(y) * rowPixels;
        std::fill(row + left, row + right + 1, colour);
    }
}


void Draw2D::shadeBox(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: shading through the blend table.
}

void Draw2D::drawRectOutline(int32_t, int32_t, int32_t, int32_t, uint16_t) {
    // TODO: outlines.
}

void Draw2D::tintBox(int32_t, int32_t, int32_t, int32_t, uint16_t, int32_t, int32_t) {
    // TODO: tinting through the blend table.
}

void Draw2D::halfDarkenBox(int32_t, int32_t, int32_t, int32_t) {
    // TODO: halving each channel.
}

void Draw2D::fillRoundedBox(int32_t, int32_t, int32_t, int32_t, uint16_t, int32_t) {
    // TODO: the rounded corner tables.
}

void Draw2D::shadeRoundedBox(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the rounded corner tables, half-darkened.
}

void Draw2D::stampScreenPattern() {
    // TODO: the background stamp pattern.
}

void Draw2D::drawBarWhiteFrame(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint16_t, uint16_t) {
    // TODO: framed bars.
}

void Draw2D::drawLine(int32_t, int32_t, int32_t, int32_t, uint16_t) {
    // TODO: lines.
}

void Draw2D::drawPanelFrameDefault(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the tiled frames of panels, buttons and lists.
}

void Draw2D::drawControlToggleImage(int32_t, int32_t) {
    // TODO: images 81 and 85 of sprite set 314 through their masks.
}
