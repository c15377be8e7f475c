#include "gfx/draw2d.h"

Draw2D gDraw2D;

void Draw2D::fillRect(int32_t, int32_t, int32_t, int32_t, uint16_t) {
    // TODO: rectangles on the render target.
}

void Draw2D::shadeBox(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: shading through the blend table.
}

void Draw2D::drawRectOutline(int32_t, int32_t, int32_t, int32_t, uint16_t) {
    // TODO: outlines.
}
