// The control sprite items drawn as simple shapes: each item an idle
// picture, a pulse of four brighter hover frames and three pressed frames,
// with transparent pixels round the shape so that hit tests can tell them
// from the painted ones; the alpha sets hold the same shapes as masks.
#include <algorithm>
#include <string>
#include <vector>

#include "content/control_sprite_items.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_controls.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::CELL_CLEAR;
using support::Gm2Set;

enum class Shape { Disc, Diamond, NotchedBox, TriangleUp, TriangleDown, TriangleLeft, TriangleRight, Box };

// The look of one set's items.
struct SetLook {
    int32_t set;
    int32_t faceWidth;
    int32_t faceHeight;
    int32_t margin;  // room round the face for the hover glow; the origin of origin-placed items
    int32_t red, green, blue;
};

constexpr SetLook LOOKS[] = {
    {SET_BUTTON_BRIDGE, 48, 48, 6, 8, 14, 28},       {SET_BUTTON_ENGINEERING, 48, 48, 6, 26, 18, 6},
    {SET_BUTTON_HR, 48, 48, 6, 24, 10, 20},          {SET_BUTTON_INDUSTRY, 48, 48, 6, 18, 18, 18},
    {SET_BUTTON_FOOD, 48, 48, 6, 10, 24, 8},         {SET_BUTTON_MAP, 48, 48, 6, 6, 20, 20},
    {SET_BUTTON_MILITARY, 48, 48, 6, 26, 6, 6},      {SET_BUTTON_OPTIONS, 48, 48, 6, 14, 14, 20},
    {SET_BUTTON_RADAR, 48, 48, 6, 6, 26, 12},        {SET_BUTTON_RECREATION, 48, 48, 6, 28, 20, 8},
    {SET_BUTTON_TOURISM, 48, 48, 6, 20, 8, 28},      {SET_BUTTON_DELETE, 48, 48, 6, 28, 4, 4},
    {SET_INTERFACE_BUTTONS, 20, 20, 0, 18, 22, 28},  {SET_SIDE_BAR_BUTTONS, 40, 40, 6, 12, 18, 24},
    {SET_BUTTON_FURNITURE, 48, 48, 6, 22, 14, 8},    {SET_ARROW_BUTTONS, 32, 20, 0, 20, 24, 30},
    {SET_FRONT_END_BUTTONS, 160, 32, 0, 3, 8, 16},  {SET_SIDE_BAR_MILITARY_BUTTONS, 40, 40, 6, 24, 10, 8},
    {SET_BUTTON_BRIEFING, 48, 48, 6, 8, 22, 26},     {SET_HELP_ICON, 24, 24, 4, 10, 20, 30},
    {SET_HINT_ICON, 24, 24, 4, 30, 26, 8},           {SET_HELP_MINI_ICON, 16, 16, 3, 10, 20, 30},
};

const SetLook* lookOf(int32_t set) {
    for (const SetLook& l : LOOKS)
        if (l.set == set) return &l;
    return nullptr;
}

Shape shapeOf(int32_t item, int32_t set) {
    switch (item) {
    case 12: return Shape::TriangleLeft;
    case 13: return Shape::TriangleRight;
    // Items 19-22 share the images of the up and down arrows (14 and 15):
    // they must draw the same arrows, or the last written squares them.
    case 14:
    case 19:
    case 21: return Shape::TriangleUp;
    case 15:
    case 20:
    case 22: return Shape::TriangleDown;
    case 26: return Shape::TriangleRight;
    case 27: return Shape::TriangleLeft;
    default: break;
    }
    if (set == SET_FRONT_END_BUTTONS) return Shape::NotchedBox;
    if (set == SET_SIDE_BAR_MILITARY_BUTTONS) return Shape::Diamond;
    if (set == SET_INTERFACE_BUTTONS || set == SET_SIDE_BAR_BUTTONS) return Shape::Box;
    return Shape::Disc;
}

// Whether (x, y) of a w x h face lies on the shape.
bool onShape(Shape shape, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const int32_t cx2 = 2 * x + 1 - w;  // twice the distance from the centre
    const int32_t cy2 = 2 * y + 1 - h;
    switch (shape) {
    case Shape::Disc: return cx2 * cx2 * h * h + cy2 * cy2 * w * w <= w * w * h * h;
    case Shape::Diamond: return std::abs(cx2) * h + std::abs(cy2) * w <= w * h;
    case Shape::NotchedBox: {
        // Corners cut at 45 degrees, 8 pixels deep.
        const int32_t dx = std::min(x, w - 1 - x);
        const int32_t dy = std::min(y, h - 1 - y);
        return dx + dy >= 8;
    }
    case Shape::TriangleUp: return std::abs(cx2) * h <= (y + 1) * w;
    case Shape::TriangleDown: return std::abs(cx2) * h <= (h - y) * w;
    case Shape::TriangleLeft: return std::abs(cy2) * w <= (x + 1) * h;
    case Shape::TriangleRight: return std::abs(cy2) * w <= (w - x) * h;
    case Shape::Box: return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
    }
    return false;
}

bool nearShape(Shape shape, int32_t w, int32_t h, int32_t x, int32_t y, int32_t reach) {
    static const int32_t DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int32_t DY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int32_t d = 1; d <= reach; ++d)
        for (int32_t k = 0; k < 8; ++k)
            if (onShape(shape, w, h, x + DX[k] * d, y + DY[k] * d)) return true;
    return false;
}

int32_t channel(int32_t v) { return std::clamp(v, 0, 31); }

// Image k (0 idle, 1-4 hover, 5-7 press) of an item; the mask images hold
// the same pixels in blue, full inside the face and half on the glow.
Cells itemImage(const SetLook& look, Shape shape, int32_t k, bool mask) {
    const int32_t w = look.faceWidth + 2 * look.margin;
    const int32_t h = look.faceHeight + 2 * look.margin;
    Cells c(w, h);
    const bool hover = k >= 1 && k <= CONTROL_HOVER_FRAMES;
    const bool press = k > CONTROL_HOVER_FRAMES;
    const int32_t glow = hover ? std::min(look.margin, 1 + k % 3) : 0;
    const int32_t lift = hover ? 2 * k : press ? -6 - 2 * (k - CONTROL_HOVER_FRAMES) : 0;
    const int32_t sink = press ? 1 : 0;  // the pressed face sits a pixel lower
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t fx = x - look.margin;
            const int32_t fy = y - look.margin - sink;
            if (onShape(shape, look.faceWidth, look.faceHeight, fx, fy)) {
                // Lit from the top left.
                const int32_t shade = (look.faceWidth - fx + look.faceHeight - fy) * 8 / (look.faceWidth + look.faceHeight);
                c.set(x, y, mask ? rgb555(0, 0, 31)
                                 : rgb555(channel(look.red + shade + lift), channel(look.green + shade + lift),
                                          channel(look.blue + shade + lift)));
            } else if (glow > 0 && nearShape(shape, look.faceWidth, look.faceHeight, fx, fy, glow)) {
                c.set(x, y, mask ? rgb555(0, 0, 16) : rgb555(31, 31, 24));
            }
        }
    }
    return c;
}

Gm2Set controlSet(int32_t set, bool mask) {
    Gm2Set out;
    out.kind = KIND_COLOUR_STREAM;
    const SetLook* look = lookOf(set);
    if (look == nullptr) return out;
    out.originX = look->margin;
    out.originY = look->margin;
    int32_t images = 0;
    for (int32_t i = 0; i < CONTROL_SPRITE_ITEM_COUNT; ++i) {
        const ControlSpriteItemRow& row = controlSpriteItemRow(i);
        if (row.set == set) images = std::max(images, row.firstImage - 1 + CONTROL_ITEM_IMAGES);
    }
    std::vector<Cells> cells(static_cast<size_t>(images), Cells(1, 1));
    for (int32_t k = 0; k < images && set == SET_INTERFACE_BUTTONS; ++k) cells[static_cast<size_t>(k)] = frameTile(k + 1, mask);
    for (int32_t i = 0; i < CONTROL_SPRITE_ITEM_COUNT; ++i) {
        const ControlSpriteItemRow& row = controlSpriteItemRow(i);
        if (row.set != set) continue;
        // A front-end button's face may be narrower than its frame, so
        // that neighbours placed closer than the frame's width do not
        // overlap; the frame keeps its size.
        SetLook itemLook = *look;
        if (set == SET_FRONT_END_BUTTONS) itemLook.faceWidth = frontEndFaceWidth(i, look->faceWidth);
        for (int32_t k = 0; k < CONTROL_ITEM_IMAGES; ++k) {
            Cells& c = cells[static_cast<size_t>(row.firstImage - 1 + k)];
            c = itemImage(itemLook, shapeOf(i, set), k, mask);
            if (set != SET_FRONT_END_BUTTONS) continue;
            // The pressed face sits a pixel lower, and its words with it.
            if (!mask) labelFrontEndButton(c, i, itemLook.margin, itemLook.margin + (k > CONTROL_HOVER_FRAMES ? 1 : 0), itemLook.faceWidth, itemLook.faceHeight);
            c = widenedTo(c, look->faceWidth + 2 * look->margin);
        }
    }
    for (const Cells& c : cells) out.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    return out;
}

// ---- The beam's glow -----------------------------------------------------------

constexpr int32_t GLOW_SIZE = 150;
constexpr int32_t GLOW_IMAGES = 16;

Gm2Set beamGlowSet(bool mask) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t k = 0; k < GLOW_IMAGES; ++k) {
        Cells c(GLOW_SIZE, GLOW_SIZE);
        // A soft disc that swells and shrinks over the sixteen images.
        const int32_t r = 14 + (k < 8 ? k : 15 - k);
        c.disc(GLOW_SIZE / 2, GLOW_SIZE / 2, r, [&](int32_t dx, int32_t dy) {
            const int32_t fall = 31 - (dx * dx + dy * dy) * 31 / ((r + 1) * (r + 1));
            return mask ? rgb555(0, 0, fall) : rgb555(channel(fall), 31, channel(fall + 8));
        });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// ---- Set 314's pieces ------------------------------------------------------------

struct PieceSize {
    int32_t image;
    int32_t width;
    int32_t height;
};

// Each piece is followed by its mask and its shadow.
constexpr PieceSize SINGLE_PIECES[] = {{24, 60, 18}, {27, 20, 18}, {39, 200, 40}, {42, 80, 18}, {97, 300, 40},
                                       {179, 100, 100}};
constexpr int32_t LAST_PIECE_IMAGE = 181;

// The caps and middles: three pieces, their three masks, their three shadows.
struct PieceRun {
    int32_t first;
    int32_t height;
};
constexpr PieceRun PIECE_RUNS[] = {{106, 24}, {115, 32}, {124, 20}};
constexpr int32_t PIECE_WIDTH = 10;

// Piece 0 is a left cap, 1 a middle, 2 a right cap, 3 a single piece; caps and
// single pieces round their outer corners.
Cells buttonPiece(int32_t w, int32_t h, int32_t part) {
    Cells c(w, h);
    const bool roundLeft = part == 0 || part == 3;
    const bool roundRight = part == 2 || part == 3;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t cut = 0;
            if (roundLeft && x < 3) cut = 3 - x;
            if (roundRight && x >= w - 3) cut = std::max(cut, 3 - (w - 1 - x));
            if (y < cut || y >= h - cut) continue;
            c.set(x, y, rgb555(6, 10 + y * 10 / h, 16 + y * 8 / h));
        }
    return c;
}

Cells pieceMask(const Cells& piece) {
    Cells m(piece.w, piece.h);
    for (size_t i = 0; i < piece.v.size(); ++i)
        if (piece.v[i] != CELL_CLEAR) m.v[i] = rgb555(0, 0, 31);
    return m;
}

Cells pieceShadow(const Cells& piece) {
    Cells s(piece.w, piece.h);
    for (size_t i = 0; i < piece.v.size(); ++i)
        if (piece.v[i] != CELL_CLEAR) s.v[i] = rgb555(28, 28, 20);
    return s;
}

// The control toggles: images 81 (on) and 85 (off), each with its lit form
// one above and the masks two above.
Cells toggleImage(bool on, bool lit, bool mask) {
    Cells c(16, 16);
    c.disc(7, 7, 7, [&](int32_t, int32_t) {
        if (mask) return rgb555(0, 0, 31);
        return on ? rgb555(6, lit ? 31 : 24, 6) : rgb555(lit ? 20 : 12, 6, 6);
    });
    return c;
}

// An arrow pointer on a dark square; lit when it is the chosen set.
Cells cursorChoiceImage(bool animated, bool chosen) {
    Cells c(36, 36, chosen ? rgb555(4, 14, 8) : rgb555(3, 5, 8));
    for (int32_t y = 0; y < 22; ++y)
        for (int32_t x = 0; x <= y / 2 + 1; ++x)
            c.set(8 + x, 6 + y, animated ? rgb555(31, 28, 8) : rgb555(31, 31, 31));
    return c;
}

}  // namespace

Gm2Set withButtonPieces(Gm2Set borderSet) {
    std::vector<Cells> cells(LAST_PIECE_IMAGE, Cells(4, 4, rgb555(8, 8, 8)));
    for (const PieceSize& p : SINGLE_PIECES) {
        const Cells piece = buttonPiece(p.width, p.height, 3);
        cells[static_cast<size_t>(p.image - 1)] = piece;
        cells[static_cast<size_t>(p.image)] = pieceMask(piece);
        cells[static_cast<size_t>(p.image + 1)] = pieceShadow(piece);
    }
    for (const PieceRun& run : PIECE_RUNS)
        for (int32_t part = 0; part < 3; ++part) {
            const Cells piece = buttonPiece(PIECE_WIDTH, run.height, part);
            cells[static_cast<size_t>(run.first - 1 + part)] = piece;
            cells[static_cast<size_t>(run.first + 2 + part)] = pieceMask(piece);
            cells[static_cast<size_t>(run.first + 5 + part)] = pieceShadow(piece);
        }
    for (int32_t k = 0; k < 8; ++k)
        cells[static_cast<size_t>(80 + k)] = toggleImage(k < 4, k % 2 == 1, k % 4 >= 2);
    // The display options' cursor choice: the resource and the animated
    // cursors (148, 149), each two images on as the chosen one.
    for (int32_t k = 0; k < 4; ++k) cells[static_cast<size_t>(147 + k)] = cursorChoiceImage(k % 2 == 1, k >= 2);
    // The border's tiles keep their places at the start of the set.
    const size_t border = borderSet.images.size();
    for (size_t i = border; i < cells.size(); ++i) borderSet.images.push_back(streamImage(KIND_COLOUR_STREAM, cells[i]));
    return borderSet;
}

void writeControlSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    auto write = [&](int32_t set, const Gm2Set& s) { kit.write("gm\\" + std::string(names[set]) + ".gm2", support::writeGm2(s)); };
    for (const SetLook& look : LOOKS) write(look.set, controlSet(look.set, false));
    write(SET_INTERFACE_BUTTONS_ALPHA, controlSet(SET_INTERFACE_BUTTONS, true));
    write(SET_HELP_ICON_ALPHA, controlSet(SET_HELP_ICON, true));
    write(SET_HINT_ICON_ALPHA, controlSet(SET_HINT_ICON, true));
    write(SET_BEAM_GLOW, beamGlowSet(false));
    write(SET_BEAM_GLOW_MASK, beamGlowSet(true));
}

}  // namespace datakit
