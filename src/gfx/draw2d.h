#pragma once
// Everything on screen that is not a sprite or a glyph: clipped lines,
// rectangles and outlines, darkened, tinted and half-darkened boxes (also
// with rounded corners), 2:1 ellipses, value bars, the tiled frames of
// panels, buttons and lists, and the screen-filling dot pattern. Pixels are
// written straight into the back buffer or the display surface, as
// `toBackBuffer` says.
//
// Rectangle operations take two corners in either order, both included,
// clipped to the target's columns and to the graphics manager's open rows
// of it; nothing is drawn when the rectangle lies wholly outside.
#include <cstdint>

// The framed panel styles of drawPanelFrame.
constexpr int32_t FRAME_STYLE_FIRST = 1;
constexpr int32_t FRAME_STYLE_LAST = 21;

// The level bar's style argument that chooses the style by the fraction.
constexpr int32_t LEVEL_BAR_BY_FRACTION = -1;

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
    int32_t toBackBuffer = 0;    // 1: primitives draw into the back buffer; 0: the display surface

    // The state of the primitive being drawn (set by clipCorners).
    int32_t pointX = 0;  // current point of a line being stepped
    int32_t pointY = 0;
    int32_t stepX = 1;   // +1 or -1: from the first corner to the second
    int32_t stepY = 1;
    int32_t spanX = 0;   // clipped width and height minus one
    int32_t spanY = 0;
    int32_t left = 0;    // the clipped corners in order
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint16_t colour = 0;

    // The world view's two range colours (rings and fill) and its detail
    // setting (below 2 low detail), read by the range rings on the map.
    uint16_t rangeColour = 0x07E0;
    uint16_t rangeFillColour = 0x0320;
    int32_t detailLevel = 2;
    // Colour and level of the pixel and ellipse operations.
    uint16_t plotColour = 0;
    int32_t plotLevel = 0;

    // buffer and pitch from toBackBuffer (done by every primitive).
    void selectTarget();
    // Clips and orders the corners and keeps the colour; 0 when nothing is
    // visible.
    int32_t clipCorners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);

    void fillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    void drawRectOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // A vertical, horizontal or stepped line between the clipped points.
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // Darkens to level/32 brightness (33-64 count as 64 - level, above 64
    // as 0).
    void shadeBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level);
    void tintBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t colourLevel,
                 int32_t opacity);
    // Halves every pixel's brightness.
    void halfDarkenBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void drawShadedBoxWithBorder(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t level);

    // Boxes with rounded corners: only radii 5 and 22 draw, and only when
    // the clipped box has at least 2 x radius + 1 rows.
    void fillRoundedBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t radius);
    void shadeRoundedBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius);
    void shadeRoundedBoxLevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t level);

    // Back-buffer pixels in the plot colour: plain, and blended at the plot
    // level (T[level][colour] + T[32 - level][pixel]). Points outside the
    // back buffer are ignored; a span is cut to its columns.
    void plotBackBuffer(int32_t x, int32_t y);
    void plotBlended(int32_t x, int32_t y);
    void spanBlended(int32_t x0, int32_t y, int32_t x1);

    // 2:1 ellipses in the back buffer: horizontal radius r, vertical r / 2;
    // nothing for r below 2.
    void drawEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t colour);
    void drawTranslucentEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t colour, int32_t level);
    void fillTranslucentEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t colour, int32_t level);

    // Bars showing value out of maximum (draw2d_bars.cpp). The sprite bar
    // draws nothing when maximum is 0 or less or value is 0; style
    // LEVEL_BAR_BY_FRACTION chooses red, yellow or green by the fraction.
    void drawLevelBarSprite(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                            int32_t style);
    void drawLevelBarGreenFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum);
    void drawLevelBarBlueFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum);
    void drawBarWhiteFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                           uint16_t background, uint16_t fill);
    void drawBarBlueFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                          uint16_t background, uint16_t fill);

    // Tiled frames (draw2d_panels.cpp): one framed panel style 1-21 (others
    // draw nothing) at a blend level, a list box of 24-pixel rows (-1: no
    // marked or highlighted row), the current control's on/off picture.
    void drawPanelFrame(int32_t style, int32_t x, int32_t y, int32_t width, int32_t height, int32_t level);
    void drawPanelFrameDefault(int32_t style, int32_t x, int32_t y, int32_t width, int32_t height);
    void drawListFrame(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t markedRow, int32_t highlightedRow);
    void drawControlToggleImage(int32_t on, int32_t level);
    // Covers the display area of the target with the 4 x 4 background stamp.
    void stampScreenPattern();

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

    void reset();

private:
    uint16_t* row(int32_t y) const;
    // The back buffer as buffer and pitch; false when there is none.
    bool selectBackBuffer();
    void roundedRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t how, int32_t level);
    void ellipse(int32_t cx, int32_t cy, int32_t radius, bool blended, bool filled);
    void framedBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, int32_t maximum,
                   uint16_t frame, uint16_t background, uint16_t fill);

    int32_t backWidth_ = 0;
    int32_t backHeight_ = 0;
};

extern Draw2D gDraw2D;
