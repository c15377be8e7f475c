#pragma once
// 2-D drawing primitives on the current render target.
#include <cstdint>

// The ripple's precomputed frames: 88 quarters of 64 x 64 surface heights.
constexpr int32_t RIPPLE_FRAMES = 88;
constexpr int32_t RIPPLE_QUARTER = 64;
constexpr int32_t RIPPLE_FRAME_BYTES = RIPPLE_QUARTER * RIPPLE_QUARTER;
// The square a ripple distorts.
constexpr int32_t RIPPLE_AREA = 125;
// The level surface of a ripple frame.
constexpr uint8_t RIPPLE_LEVEL = 26;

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

    // The water ripple (draw2d_ripple.cpp): frame n (taken modulo 88)
    // distorts the 125 x 125 square of the back buffer at (x, y), cut at the
    // buffer's edges. The frames are built once, at start-up; until then a
    // ripple copies its square undisplaced.
    static void buildRippleFrames();
    void drawRipple(int32_t x, int32_t y, int32_t frame);
    static uint8_t rippleFrames[RIPPLE_FRAMES][RIPPLE_FRAME_BYTES];

    // Energy beams between two points of the map view in the back buffer
    // (draw2d_beams.cpp): kinds 0 green, 1-4 red, 6 bright green for
    // drawBeam, 5 the wide cyan beam; percent (0 the whole way) ends the
    // beam part way along. Kinds without colours draw nothing.
    void drawBeam(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind, int32_t percent);
    void drawWideBeam(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind, int32_t percent);

    // A player's statistic 1-4 over the history rings as bars (1, 2, 4) or
    // a line (3) in width x height at (x, y); fixedMaximum 0 scales to the
    // highest column (draw2d_graph.cpp).
    void drawHistoryGraph(int32_t player, int32_t statistic, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t fixedMaximum, uint16_t colour);

    void reset() {
        buffer = nullptr;
        pitch = 0;
        toBackBuffer = 0;
    }
};

extern Draw2D gDraw2D;
