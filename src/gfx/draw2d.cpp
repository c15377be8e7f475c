/*
 * Draws solid, darkened, tinted and blended shapes into the 16-bit pixels of the display surface
 * or the back buffer. Boxes and lines go through clipCorners, which picks the surface by
 * toBackBuffer and leaves the clipped box, the steps and the colour in members that the drawing
 * loops read, so each call overwrites what the last one left. Plots, blended spans and ellipses go
 * through selectBackBuffer instead, whatever toBackBuffer says, and take their colour and level
 * from plotColour and plotLevel. Corners are inclusive throughout. Shading and tinting by level
 * are handed to gGfxManager once the box is clipped.
 */
#include "gfx/draw2d.h"

#include <algorithm>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"

Draw2D gDraw2D;

namespace {

// How far each of the first rows of a rounded box is pulled in from both
// sides, top down.
constexpr int32_t INSETS_5[] = {5, 3, 2, 1, 1};
// One entry for each row of the corner: the length must equal the radius that selects the table,
// since roundedRows indexes up to radius - 1.
constexpr int32_t INSETS_22[] = {22, 19, 16, 14, 13, 11, 10, 9, 8, 7, 6, 5, 5, 4, 3, 3, 2, 2, 2, 1, 1, 1};

// Null for a radius without a table, on which roundedRows draws nothing.
const int32_t* cornerInsets(int32_t radius) {
    if (radius == 5) return INSETS_5;
    if (radius == 22) return INSETS_22;
    return nullptr;
}

enum RoundedFill : int32_t { ROUNDED_FILL, ROUNDED_HALF_DARKEN, ROUNDED_SHADE };

// Each channel shifted right by one, without the bit that falls into the
// channel below.
uint16_t halfMask() { return gDisplay.pixelFormat == PIXEL_FORMAT_565 ? 0x7BEF : 0x3DEF; }

// Rows an ellipse can touch in the back buffer: half the radius, and the
// largest radius whose rows are all kept.
constexpr int32_t ELLIPSE_ROWS = 2048;

}  // namespace

void Draw2D::reset() { *this = Draw2D{}; }

// pitch counts bytes, not pixels, hence the step through uint8_t: with a pitch of 1600, row 2
// starts 3200 bytes in, at pixel 1600 of the buffer. The caller must have selected a surface and
// kept y inside it.
uint16_t* Draw2D::row(int32_t y) const {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(buffer) + static_cast<ptrdiff_t>(y) * pitch);
}

void Draw2D::selectTarget() {
    const TargetSurface s = toBackBuffer != 0 ? gGfxManager.backBufferSurface() : gGfxManager.displaySurface();
    buffer = s.pixels;
    pitch = static_cast<uint32_t>(s.pitch);
}

// Also records the size that plots and spans clip against. It replaces buffer and pitch, so a box
// drawn afterwards relies on clipCorners selecting its own surface again.
bool Draw2D::selectBackBuffer() {
    const TargetSurface s = gGfxManager.backBufferSurface();
    buffer = s.pixels;
    pitch = static_cast<uint32_t>(s.pitch);
    backWidth_ = s.width;
    backHeight_ = s.height;
    return buffer != nullptr && s.pitch >= 2 && s.width > 0 && s.height > 0;
}

// Returns 0 when nothing is to be drawn; the members then hold no usable box, so every caller must
// stop there. On 1 the box has at least one pixel, and left to right and top to bottom are in
// order, whichever way round the corners came.
int32_t Draw2D::clipCorners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    selectTarget();
    const GfxManager& g = gGfxManager;
    const TargetSurface s = toBackBuffer != 0 ? g.backBufferSurface() : g.displaySurface();
    if (buffer == nullptr || s.pitch < 2 || s.width < 1) return 0;
    const int32_t rowFirst = std::max(toBackBuffer != 0 ? g.backRowMin : g.screenRowMin, 0);
    // The row maximum is exclusive: a maximum of 600 on a surface 600 high makes 599 the last row.
    const int32_t rowLast = std::min(toBackBuffer != 0 ? g.backRowMax : g.screenRowMax, s.height) - 1;
    const int32_t columnLast = s.width - 1;
    if (rowFirst > rowLast) return 0;
    // A box is dropped only when both corners lie beyond the same edge. One that spans the surface
    // from side to side has both corners outside and must still be drawn.
    if ((x0 < 0 && x1 < 0) || (x0 > columnLast && x1 > columnLast)) return 0;
    if ((y0 < rowFirst && y1 < rowFirst) || (y0 > rowLast && y1 > rowLast)) return 0;

    stepX = x1 >= x0 ? 1 : -1;
    stepY = y1 >= y0 ? 1 : -1;
    // Each corner is moved to the nearest allowed pixel on its own: x from -10 to 30 becomes 0 to
    // 30, and spanX is 30.
    x0 = std::clamp(x0, 0, columnLast);
    x1 = std::clamp(x1, 0, columnLast);
    y0 = std::clamp(y0, rowFirst, rowLast);
    y1 = std::clamp(y1, rowFirst, rowLast);
    left = std::min(x0, x1);
    right = std::max(x0, x1);
    top = std::min(y0, y1);
    bottom = std::max(y0, y1);
    spanX = right - left;
    spanY = bottom - top;
    // The line walk starts from the first corner given, not from the top left, and moves by stepX
    // and stepY.
    pointX = x0;
    pointY = y0;
    colour = c;
    return 1;
}

void Draw2D::fillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (clipCorners(x0, y0, x1, y1, c) == 0) return;
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* r = row(y);
        std::fill(r + left, r + right + 1, colour);
    }
}

void Draw2D::drawRectOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (clipCorners(x0, y0, x1, y1, c) == 0) return;
    // The rows are filled first and the side loop writes the corners again, which changes nothing
    // because the colour is stored, not blended.
    std::fill(row(top) + left, row(top) + right + 1, colour);
    std::fill(row(bottom) + left, row(bottom) + right + 1, colour);
    for (int32_t y = top; y <= bottom; ++y) {
        row(y)[left] = colour;
        row(y)[right] = colour;
    }
}

void Draw2D::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (clipCorners(x0, y0, x1, y1, c) == 0) return;
    // Straight lines, and the single point where both spans are 0, are done here, so the walk
    // below has both spans above 0.
    if (spanX == 0) {
        for (int32_t y = top; y <= bottom; ++y) row(y)[left] = colour;
        return;
    }
    if (spanY == 0) {
        std::fill(row(top) + left, row(top) + right + 1, colour);
        return;
    }
    const bool xLong = spanX >= spanY;
    const int32_t longSpan = xLong ? spanX : spanY;
    const int32_t shortSpan = xLong ? spanY : spanX;
    // Bresenham's walk: one pixel for each step along the longer span, with a step along the
    // shorter one when the error is above 0. From (0, 0) to (4, 2) the error runs 0, 4, 0, 4, 0
    // and the pixels are (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
    int32_t error = 2 * shortSpan - longSpan;
    for (int32_t i = 0; i <= longSpan; ++i) {
        row(pointY)[pointX] = colour;
        if (error > 0) {
            if (xLong) pointY += stepY;
            else pointX += stepX;
            error += 2 * (shortSpan - longSpan);
        } else {
            error += 2 * shortSpan;
        }
        if (xLong) pointX += stepX;
        else pointY += stepY;
    }
}

void Draw2D::shadeBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level) {
    // The 0 only fills the colour argument, but it does replace the colour member.
    if (clipCorners(x0, y0, x1, y1, 0) == 0) return;
    gGfxManager.shadeRect(left, top, right, bottom, level);
}

void Draw2D::tintBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t colourLevel,
                     int32_t opacity) {
    if (clipCorners(x0, y0, x1, y1, c) == 0) return;
    gGfxManager.tintRect(left, top, right, bottom, c, colourLevel, opacity);
}

void Draw2D::halfDarkenBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (clipCorners(x0, y0, x1, y1, 0) == 0) return;
    const uint16_t mask = halfMask();
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* r = row(y);
        // In 565, white 0xFFFF shifts to 0x7FFF and is masked to 0x7BEF: 15, 31 and 15 in the
        // three channels.
        for (int32_t x = left; x <= right; ++x) r[x] = static_cast<uint16_t>((r[x] >> 1) & mask);
    }
}

void Draw2D::drawShadedBoxWithBorder(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t level) {
    // The shading comes first; the other way round it would alter the border as well.
    shadeBox(x0, y0, x1, y1, level);
    drawRectOutline(x0, y0, x1, y1, c);
}

void Draw2D::roundedRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t how,
                         int32_t level) {
    const int32_t* insets = cornerInsets(radius);
    if (insets == nullptr) return;
    // colour is passed back in because clipCorners stores its argument there; any other value
    // would lose the one fillRoundedBox has just set.
    if (clipCorners(x0, y0, x1, y1, colour) == 0) return;
    const int32_t rows = spanY + 1;
    // Counted after clipping. Both corner zones and at least one full row between them must fit,
    // so radius 5 needs 11 rows and radius 22 needs 45.
    if (rows < 2 * radius + 1) return;
    const uint16_t mask = halfMask();
    for (int32_t i = 0; i < rows; ++i) {
        int32_t inset = 0;
        // The table is read forwards at the top and backwards at the bottom: with 11 rows and
        // radius 5, row 0 and row 10 both use insets[0], which is 5, and row 5 is full width.
        if (i < radius) inset = insets[i];
        else if (i >= rows - radius) inset = insets[rows - 1 - i];
        const int32_t a = left + inset;
        const int32_t b = right - inset;
        // In a narrow box the insets can cross: columns 10 to 17 with an inset of 5 give 15 to 12,
        // and the row is skipped.
        if (a > b) continue;
        const int32_t y = top + i;
        uint16_t* r = row(y);
        switch (how) {
        case ROUNDED_FILL: std::fill(r + a, r + b + 1, colour); break;
        case ROUNDED_HALF_DARKEN:
            for (int32_t x = a; x <= b; ++x) r[x] = static_cast<uint16_t>((r[x] >> 1) & mask);
            break;
        default: gGfxManager.shadeRow(a, y, b, level); break;
        }
    }
}

void Draw2D::fillRoundedBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t radius) {
    colour = c;
    roundedRows(x0, y0, x1, y1, radius, ROUNDED_FILL, 0);
}

void Draw2D::shadeRoundedBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius) {
    roundedRows(x0, y0, x1, y1, radius, ROUNDED_HALF_DARKEN, 0);
}

void Draw2D::shadeRoundedBoxLevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t level) {
    roundedRows(x0, y0, x1, y1, radius, ROUNDED_SHADE, level);
}

void Draw2D::plotBackBuffer(int32_t x, int32_t y) {
    if (!selectBackBuffer()) return;
    // Clips to the whole back buffer; the row limits that clipCorners applies play no part here.
    if (x < 0 || x >= backWidth_ || y < 0 || y >= backHeight_) return;
    row(y)[x] = plotColour;
}

void Draw2D::plotBlended(int32_t x, int32_t y) {
    if (!selectBackBuffer()) return;
    if (x < 0 || x >= backWidth_ || y < 0 || y >= backHeight_) return;
    const int32_t level = clampBlendLevel(plotLevel);
    uint16_t& p = row(y)[x];
    // The two levels add up to BLEND_OPAQUE, so what the new colour gains the old pixel gives up.
    // The level is clamped first because both it and its complement index the table.
    p = static_cast<uint16_t>(gBlendTable.at(level, plotColour) + gBlendTable.at(BLEND_OPAQUE - level, p));
}

void Draw2D::spanBlended(int32_t x0, int32_t y, int32_t x1) {
    if (!selectBackBuffer()) return;
    if (y < 0 || y >= backHeight_) return;
    if (x0 > x1) std::swap(x0, x1);
    // A span wholly off one side ends with x0 above x1, and the loop does not run.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, backWidth_ - 1);
    const int32_t level = clampBlendLevel(plotLevel);
    // The new colour's share is the same for the whole span, so it is looked up once and only the
    // old pixels need a look-up each.
    const uint16_t tint = gBlendTable.at(level, plotColour);
    const uint16_t* keep = gBlendTable.level(BLEND_OPAQUE - level);
    uint16_t* r = row(y);
    for (int32_t x = x0; x <= x1; ++x) r[x] = static_cast<uint16_t>(tint + keep[r[x]]);
}

// Walks an eighth of a circle by the midpoint method and halves the vertical offsets, so the shape
// is radius wide and radius / 2 high on each side of the centre. The filled form is always
// blended, whatever the blended argument says.
void Draw2D::ellipse(int32_t cx, int32_t cy, int32_t radius, bool blended, bool filled) {
    if (radius < 2) return;
    if (!selectBackBuffer()) return;
    auto plot = [this, blended](int32_t x, int32_t y) {
        if (blended) plotBlended(x, y);
        else plotBackBuffer(x, y);
    };
    // One point of the quarter circle, offsets (dx, dy) before halving dy;
    // mirrored into the other quadrants without plotting the axes twice.
    auto outlinePoint = [&](int32_t dx, int32_t dy) {
        const int32_t h = dy >> 1;
        plot(cx + dx, cy + h);
        if (dx != 0) plot(cx - dx, cy + h);
        if (h != 0) {
            plot(cx + dx, cy - h);
            if (dx != 0) plot(cx - dx, cy - h);
        }
    };
    // The filled form keeps the widest offset of each halved row and draws
    // one span per row, so that no pixel is blended twice.
    int32_t halfWidth[ELLIPSE_ROWS];
    // Offsets 2h and 2h + 1 share row h, so radius 4 needs rows 0 to 2. They end with half widths
    // 4, 3 and 1, drawn as spans of 9, 7 and 3 pixels.
    const int32_t rows = std::min(radius / 2 + 1, ELLIPSE_ROWS);
    if (filled) std::fill(halfWidth, halfWidth + rows, -1);
    auto fillPoint = [&](int32_t dx, int32_t dy) {
        const int32_t h = dy >> 1;
        if (h < rows) halfWidth[h] = std::max(halfWidth[h], dx);
    };

    int32_t x = 0;
    int32_t y = radius;
    int32_t error = 1 - radius;
    while (x <= y) {
        if (filled) {
            fillPoint(x, y);
            fillPoint(y, x);
        } else {
            // Near the top every step moves x; at the sides the vertical
            // offset x is halved, so only its even steps are plotted.
            outlinePoint(x, y);
            // Where x equals y the swapped point is the one just plotted, and a blended pixel
            // would be tinted twice.
            if ((x & 1) == 0 && x != y) outlinePoint(y, x);
        }
        // A negative error means the midpoint lies inside the circle, so y stays; otherwise y
        // moves in by one.
        if (error < 0) {
            error += 2 * x + 3;
        } else {
            error += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    if (!filled) return;
    for (int32_t h = 0; h < rows; ++h) {
        if (halfWidth[h] < 0) continue;
        spanBlended(cx - halfWidth[h], cy + h, cx + halfWidth[h]);
        // Row 0 is its own mirror image, so it is drawn once.
        if (h != 0) spanBlended(cx - halfWidth[h], cy - h, cx + halfWidth[h]);
    }
}

void Draw2D::drawEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t c) {
    plotColour = c;
    ellipse(cx, cy, radius, false, false);
}

void Draw2D::drawTranslucentEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t c, int32_t level) {
    plotColour = c;
    plotLevel = level;
    ellipse(cx, cy, radius, true, false);
}

void Draw2D::fillTranslucentEllipse(int32_t cx, int32_t cy, int32_t radius, uint16_t c, int32_t level) {
    plotColour = c;
    plotLevel = level;
    ellipse(cx, cy, radius, true, true);
}

void Draw2D::stampScreenPattern() {
    // Raw pixel values, the same in both formats.
    static constexpr uint16_t STAMP[4][4] = {
        {0x7BCF, 0xFFFF, 0x0000, 0x39C7},
        {0x7BCF, 0x7BCF, 0x0000, 0x39C7},
        {0x39C7, 0x39C7, 0x0000, 0x39C7},
        {0x0000, 0x0000, 0x0000, 0x0000},
    };
    const TargetSurface display = gGfxManager.displaySurface();
    // The area is the display's size, yet the pixels go to the surface toBackBuffer selects,
    // clipped to that one.
    if (clipCorners(0, 0, display.width - 1, display.height - 1, 0) == 0) return;
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* r = row(y);
        const uint16_t* stampRow = STAMP[y & 3];
        // The tile is anchored at pixel (0, 0), not at the clipped corner, so clipping never
        // shifts the pattern: pixel (5, 4) takes STAMP[0][1].
        for (int32_t x = left; x <= right; ++x) r[x] = stampRow[x & 3];
    }
}
