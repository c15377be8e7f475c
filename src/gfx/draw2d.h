#pragma once
// 2-D drawing primitives on the current render target.
#include <cstdint>

class Draw2D {
public:
    uint16_t* buffer = nullptr;  // pixels drawn into, chosen by selectTarget
    uint32_t pitch = 0;          // bytes per row of buffer
    int32_t toBackBuffer = 0;

    // buffer and pitch from toBackBuffer.
    void selectTarget();

    // Corners in either order, both included; clipped to the target's
    // columns and the graphics manager's open rows of it.
    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    void shadeBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
    void drawRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    void tintBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t colourLevel,
                 int32_t opacity);
    void halfDarkenBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void fillRoundedBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t radius);
    void shadeRoundedBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius);
    // Covers the target with the 4 x 4 background stamp.
    void stampScreenPattern();
    // A bar of width x height showing value out of maximum, in a white frame.
    void drawBarWhiteFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                           uint16_t background, uint16_t fill);
    // A line between two points.
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // One of the tiled frame styles 1-21 at level 0.
    void drawPanelFrameDefault(int32_t style, int32_t x, int32_t y, int32_t width, int32_t height);
    // The current control's on or off picture.
    void drawControlToggleImage(int32_t on, int32_t level);

    void reset() {
        buffer = nullptr;
        pitch = 0;
        toBackBuffer = 0;
    }
};

extern Draw2D gDraw2D;
