#include "gfx/draw2d.h"

#include "gfx/gfx_manager.h"

Draw2D gDraw2D;

void Draw2D::selectTarget() {
    const TargetSurface s = toBackBuffer != 0 ? gGfxManager.backBufferSurface() : gGfxManager.displaySurface();
    buffer = s.pixels;
    pitch = static_cast<uint32_t>(s.pitch);
}

void Draw2D::fillRect(int32_t, int32_t, int32_t, int32_t, uint16_t) {
    // TODO: rectangles on the render target.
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
