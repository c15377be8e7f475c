#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/sprite_entry_points.h"
#include "ui/screen_layout.h"

namespace {

// Tile sets; each tile is drawn through the image of the same number in
// the mask set.
constexpr int32_t BUTTON_TILES = 489;
constexpr int32_t BUTTON_MASKS = 490;
constexpr int32_t PANEL_TILES = 487;
constexpr int32_t PANEL_MASKS = 488;
constexpr int32_t DIALOG_TILES = 303;
constexpr int32_t DIALOG_MASKS = 308;
constexpr int32_t WIDE_TILES = 299;
constexpr int32_t WIDE_MASKS = 300;
constexpr int32_t CONTROL_SET = 314;

struct Tiles {
    int32_t set;
    int32_t mask;
    int32_t level;

    void draw(int32_t image, int32_t x, int32_t y) const { drawSpriteThroughMaskEntry(set, image, x, y, mask, image, level); }
};

// Image of tile i of n: the first shows `first`, the last `last`, the
// others `middle`; a run of one tile shows only the first.
int32_t pick(int32_t i, int32_t n, int32_t first, int32_t middle, int32_t last) {
    if (i == 0) return first;
    return i == n - 1 ? last : middle;
}

// Whole tiles covering a size, at least none.
int32_t tilesFor(int32_t size, int32_t tile) { return size > 0 ? (size + tile - 1) / tile : 0; }

// A row of n tiles of width t from x.
void tileRow(const Tiles& tiles, int32_t n, int32_t x, int32_t y, int32_t t, int32_t first, int32_t middle,
             int32_t last) {
    for (int32_t i = 0; i < n; ++i) tiles.draw(pick(i, n, first, middle, last), x + i * t, y);
}

// A row of tiles centred on the requested width.
void centredRow(const Tiles& tiles, int32_t x, int32_t y, int32_t width, int32_t t, int32_t first, int32_t middle,
                int32_t last) {
    const int32_t n = tilesFor(width, t);
    tileRow(tiles, n, x - (n * t - width) / 2, y, t, first, middle, last);
}

// A frame of a top row, middle rows and a bottom row of t-wide tiles with
// images 1-3, 4-6 and 7-9, centred on both width and height.
void tallFrame(const Tiles& tiles, int32_t x, int32_t y, int32_t width, int32_t height, int32_t t, int32_t topHeight,
               int32_t bottomHeight) {
    const int32_t columns = tilesFor(width, t);
    int32_t middleRows = (height - topHeight - bottomHeight + 32) / 33;
    if (middleRows < 0) middleRows = 0;
    const int32_t total = topHeight + middleRows * 33 + bottomHeight;
    const int32_t startX = x - (columns * t - width) / 2;
    const int32_t startY = y - (total - height) / 2;
    tileRow(tiles, columns, startX, startY, t, 1, 2, 3);
    for (int32_t r = 0; r < middleRows; ++r) tileRow(tiles, columns, startX, startY + topHeight + r * 33, t, 4, 5, 6);
    tileRow(tiles, columns, startX, startY + topHeight + middleRows * 33, t, 7, 8, 9);
}

}  // namespace

void Draw2D::drawPanelFrame(int32_t style, int32_t x, int32_t y, int32_t width, int32_t height, int32_t level) {
    if (style < FRAME_STYLE_FIRST || style > FRAME_STYLE_LAST) return;
    gDrawState.paletteIndex = 0;
    const Tiles buttons{BUTTON_TILES, BUTTON_MASKS, level};
    if (style <= 6) {
        centredRow(buttons, x, y, width, 28, 3 * style - 2, 3 * style - 1, 3 * style);
    } else if (style <= 10) {
        const Tiles panel{PANEL_TILES, PANEL_MASKS, level};
        const int32_t b = 3 * style - 20;
        const int32_t columns = tilesFor(width, 12);
        const int32_t rows = tilesFor(height, 12);
        const int32_t startX = x - (columns * 12 - width) / 2;
        const int32_t startY = y - (rows * 12 - height) / 2;
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t rowBase = b + 12 * pick(r, rows, 0, 1, 2);
            tileRow(panel, columns, startX, startY + r * 12, 12, rowBase, rowBase + 1, rowBase + 2);
        }
    } else if (style == 11) {
        tallFrame(Tiles{DIALOG_TILES, DIALOG_MASKS, level}, x, y, width, height, 33, 66, 29);
    } else if (style == 12) {
        tileRow(buttons, tilesFor(width, 24), x, y, 24, 77, 78, 82);
    } else if (style == 13) {
        const int32_t w = width < 24 ? 24 : width;
        buttons.draw(79, x, y + 4);
        for (int32_t at = x + 6; at < x + w - 6; at += 12) buttons.draw(80, at, y + 4);
        buttons.draw(81, x + w - 6, y + 4);
    } else if (style == 14) {
        const int32_t n = tilesFor(height, 24);
        for (int32_t i = 0; i < n; ++i) buttons.draw(pick(i, n, 89, 90, 94), x, y + i * 24);
    } else if (style == 15) {
        const int32_t h = height < 24 ? 24 : height;
        buttons.draw(91, x + 4, y);
        for (int32_t at = y + 6; at < y + h - 6; at += 12) buttons.draw(92, x + 4, at);
        buttons.draw(93, x + 4, y + h - 6);
    } else if (style == 16) {
        tallFrame(Tiles{WIDE_TILES, WIDE_MASKS, level}, x, y, width, height, 40, 68, 46);
    } else {
        // The stepper pair: a row with its cap over the last tile.
        const int32_t n = tilesFor(width, 28);
        const int32_t startX = x - (n * 28 - width) / 2;
        tileRow(buttons, n, startX, y, 28, 24, 25, 25);
        if (n > 0) buttons.draw(style + 2, startX + (n - 1) * 28, y - 5);
    }
}

void Draw2D::drawPanelFrameDefault(int32_t style, int32_t x, int32_t y, int32_t width, int32_t height) {
    drawPanelFrame(style, x, y, width, height, 0);
}

void Draw2D::drawListFrame(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t markedRow,
                           int32_t highlightedRow) {
    const Tiles tiles{PANEL_TILES, PANEL_MASKS, 0};
    const int32_t columns = tilesFor(width, 12);
    // A list without rows but with a marked one is drawn closed.
    const bool closed = rows < 0 && markedRow >= 0;
    const int32_t topImage = closed ? 10 : 1;
    const int32_t bottomImage = closed ? 34 : 25;
    tileRow(tiles, columns, x, y, 12, topImage, topImage + 1, topImage + 2);
    int32_t at = y + 12;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t image = (r & 1) == 0 ? 19 : 16;
        if (r == markedRow) image = 13;
        if (r == highlightedRow) image = 22;
        tileRow(tiles, columns, x, at, 12, image, image + 1, image + 2);
        tileRow(tiles, columns, x, at + 12, 12, image, image + 1, image + 2);
        at += 24;
    }
    tileRow(tiles, columns, x, at, 12, bottomImage, bottomImage + 1, bottomImage + 2);
}

void Draw2D::drawControlToggleImage(int32_t on, int32_t level) {
    int32_t image = on != 0 ? 81 : 85;
    if (gCurrentControl.state != 0) ++image;
    drawSpriteThroughMaskEntry(CONTROL_SET, image, gCurrentControl.x, gCurrentControl.y, CONTROL_SET, image + 2, level);
}
