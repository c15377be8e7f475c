// The tiles the framed buttons, panels and lists are put together from. A
// button is a row of 28-pixel tiles, so each tile is a slice of one bar: the
// end caps carry its rounded ends and side edges, the middle only its top
// and bottom edges, and every tile of a row shares the same fill, so that
// the row reads as one button. The panels' and lists' 12-pixel tiles work
// the same way in both directions.
#include <algorithm>

#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_controls.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::CELL_CLEAR;

constexpr int32_t BUTTON_TILE_WIDTH = 28;
constexpr int32_t BUTTON_TILE_HEIGHT = 27;  // the menus' and screens' text buttons
constexpr int32_t EDGE = 2;
constexpr int32_t CORNER = 3;

struct Colour {
    int32_t r, g, b;
};

int32_t mix(Colour a, Colour b, int32_t k, int32_t of) {
    auto channel = [&](int32_t x, int32_t y) { return std::clamp(x + (y - x) * k / std::max(of, 1), 0, 31); };
    return rgb555(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b));
}

// The look of a button's frame style: its fill from top to bottom and its
// edge.
struct ButtonLook {
    Colour top, bottom, edge;
};

ButtonLook buttonLook(int32_t style) {
    switch (style) {
    case 2: return {{8, 15, 22}, {3, 8, 14}, {17, 26, 31}};     // under the mouse
    case 3: return {{1, 3, 7}, {4, 8, 13}, {8, 13, 19}};        // pressed: lit from below
    case 4:                                                     // chosen: a light bar for a dark label
    case 6: return {{24, 27, 29}, {17, 22, 26}, {29, 31, 31}};
    default: {                                                 // 1 and 5
        constexpr int32_t e = TEXT_BUTTON_EDGE_COLOUR;
        return {{5, 10, 16}, {2, 5, 10}, {(e >> 10) & 31, (e >> 5) & 31, e & 31}};
    }
    }
}

// Part 0 a left cap, 1 a middle, 2 a right cap of a w x h bar.
Cells barSlice(int32_t w, int32_t h, int32_t part, const ButtonLook& look) {
    Cells c(w, h);
    const bool left = part == 0, right = part == 2;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t cut = 0;
            if (left && x < CORNER) cut = CORNER - x;
            if (right && x >= w - CORNER) cut = std::max(cut, CORNER - (w - 1 - x));
            if (y < cut || y >= h - cut) continue;
            const bool edge = y < EDGE || y >= h - EDGE || (left && x < EDGE) || (right && x >= w - EDGE) ||
                              (cut > 0 && (y == cut || y == h - 1 - cut));
            c.set(x, y, edge ? rgb555(look.edge.r, look.edge.g, look.edge.b) : mix(look.top, look.bottom, y, h - 1));
        }
    return c;
}

// A small triangle pointing up or down, centred on (cx, cy).
void arrow(Cells& c, int32_t cx, int32_t cy, bool up, int32_t colour) {
    for (int32_t row = 0; row < 5; ++row) {
        const int32_t y = up ? cy - 2 + row : cy + 2 - row;
        c.rect(cx - row, y, 2 * row + 1, 1, colour);
    }
}

// The stepper pair's cap over the right end of its row (styles 17-21):
// the up and the down arrow, the one the style names lit or pressed.
Cells stepperCap(int32_t style) {
    const int32_t h = BUTTON_TILE_HEIGHT + 10;
    const bool upLit = style == 18 || style == 19, downLit = style == 20 || style == 21;
    const bool pressed = style == 19 || style == 21;
    Cells c = barSlice(BUTTON_TILE_WIDTH, h, 2, buttonLook(1));
    c.rect(EDGE, h / 2, BUTTON_TILE_WIDTH - 2 * EDGE, 1, rgb555(11, 19, 27));
    const int32_t idle = rgb555(20, 26, 30), lit = rgb555(31, 31, 24), down = rgb555(31, 24, 8);
    arrow(c, BUTTON_TILE_WIDTH / 2, h / 4, true, upLit ? (pressed ? down : lit) : idle);
    arrow(c, BUTTON_TILE_WIDTH / 2, 3 * h / 4, false, downLit ? (pressed ? down : lit) : idle);
    return c;
}

Cells opaqueMask(const Cells& tile) {
    Cells m(tile.w, tile.h);
    for (size_t i = 0; i < tile.v.size(); ++i)
        if (tile.v[i] != CELL_CLEAR) m.v[i] = rgb555(0, 0, 31);
    return m;
}

// Tile i (1-100) of set 489 before its control items.
Cells buttonTile(int32_t image) {
    const ButtonLook plain = buttonLook(1);
    if (image >= 1 && image <= 18) {
        const int32_t style = (image + 2) / 3;
        return barSlice(BUTTON_TILE_WIDTH, BUTTON_TILE_HEIGHT, (image - 1) % 3, buttonLook(style));
    }
    if (image >= 19 && image <= 23) return stepperCap(image - 2);
    if (image == 24 || image == 25) return barSlice(BUTTON_TILE_WIDTH, BUTTON_TILE_HEIGHT, image - 24, plain);
    switch (image) {
    // The spinner's row of 24-pixel tiles.
    case 77: return barSlice(24, 24, 0, plain);
    case 78: return barSlice(24, 24, 1, plain);
    case 82: return barSlice(24, 24, 2, plain);
    // The spinner's rule: 6-pixel ends and 12-pixel middles.
    case 79: return barSlice(6, 8, 0, plain);
    case 80: return barSlice(12, 8, 1, plain);
    case 81: return barSlice(6, 8, 2, plain);
    default: break;
    }
    // The scroll bar's track (a column of 24-pixel tiles) and its knob (a
    // rule 4 pixels in, 6-pixel ends and 12-pixel middles): the bar slices
    // turned upright.
    auto upright = [](const Cells& across) {
        Cells c(across.h, across.w);
        for (int32_t y = 0; y < across.h; ++y)
            for (int32_t x = 0; x < across.w; ++x) c.set(y, x, across.v[static_cast<size_t>(y * across.w + x)]);
        return c;
    };
    const ButtonLook knob = buttonLook(2);
    switch (image) {
    case 89: return upright(barSlice(24, 20, 0, plain));
    case 90: return upright(barSlice(24, 20, 1, plain));
    case 94: return upright(barSlice(24, 20, 2, plain));
    case 91: return upright(barSlice(6, 12, 0, knob));
    case 92: return upright(barSlice(12, 12, 1, knob));
    case 93: return upright(barSlice(6, 12, 2, knob));
    default: break;
    }
    // Images no frame reads: a middle slice, so that nothing odd shows if
    // one ever does.
    return barSlice(BUTTON_TILE_WIDTH, BUTTON_TILE_HEIGHT, 1, plain);
}

// ---- Sets 487 and 488 ----------------------------------------------------------

constexpr int32_t PANEL_TILE = 12;
constexpr int32_t PANEL_TILE_IMAGES = 36;

// The grid of 12 columns and 3 rows: styles 7-10 take three columns each
// (their left, middle and right), the rows are the top, the middles and the
// bottom. The lists read the same tiles: 7's top and bottom close an open
// list, 10's a closed one, and the middles are its rows: 7 the marked one, 8
// and 9 the others in turn, 10 the one under the mouse.
Cells panelTile(int32_t image) {
    const int32_t column = (image - 1) % 12, row = (image - 1) / 12;
    const int32_t style = 7 + column / 3, part = column % 3;
    // Deep blues: white words blended at their edges into these stay clear
    // of the grey of the lists' unreadable rows.
    constexpr Colour PANEL = {2, 5, 15};
    Colour fill = PANEL;
    if (row == 1) {
        switch (style) {
        case 7: fill = {9, 16, 24}; break;
        case 9: fill = {1, 3, 13}; break;
        case 10: fill = {13, 21, 27}; break;
        default: break;
        }
    }
    const int32_t edge = PANEL_TILE_EDGE_COLOUR;
    Cells c(PANEL_TILE, PANEL_TILE, rgb555(fill.r, fill.g, fill.b));
    if (row == 0) c.rect(0, 0, PANEL_TILE, EDGE, edge);
    if (row == 2) c.rect(0, PANEL_TILE - EDGE, PANEL_TILE, EDGE, edge);
    if (part == 0) c.rect(0, 0, EDGE, PANEL_TILE, edge);
    if (part == 2) c.rect(PANEL_TILE - EDGE, 0, EDGE, PANEL_TILE, edge);
    // The outer corners rounded off.
    const bool top = row == 0, bottom = row == 2;
    const bool left = part == 0, right = part == 2;
    if (top && left) c.set(0, 0, CELL_CLEAR);
    if (top && right) c.set(PANEL_TILE - 1, 0, CELL_CLEAR);
    if (bottom && left) c.set(0, PANEL_TILE - 1, CELL_CLEAR);
    if (bottom && right) c.set(PANEL_TILE - 1, PANEL_TILE - 1, CELL_CLEAR);
    return c;
}

}  // namespace

Cells frameTile(int32_t image, bool mask) {
    const Cells tile = buttonTile(image);
    return mask ? opaqueMask(tile) : tile;
}

support::Gm2Set panelTileSet(bool mask) {
    support::Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t image = 1; image <= PANEL_TILE_IMAGES; ++image) {
        const Cells tile = panelTile(image);
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, mask ? opaqueMask(tile) : tile));
    }
    return set;
}

}  // namespace datakit
