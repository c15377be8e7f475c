#pragma once
// 2-D drawing primitives on the current render target.
#include <cstdint>

class Draw2D {
public:
    int32_t toBackBuffer = 0;

    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    void shadeBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
    void drawRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
};

extern Draw2D gDraw2D;
