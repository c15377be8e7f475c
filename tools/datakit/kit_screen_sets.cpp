// The start-up sets of the objective bar, the briefing, the end screens,
// the bridge, the structure dialogs and the in-game panels: labelled plates
// and simple shapes of our own. Each set holds as many frames as its draw
// reads and no more, since every frame takes one of the start-up image
// numbers; frames a draw never reads repeat the one before them, which
// costs no pixel data.
#include <cmath>
#include <string>

#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

constexpr int32_t BLUE_FULL = (0 << 10) | (0 << 5) | 31;

Gm2Set colourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    return set;
}

void add(Gm2Set& set, const Cells& c) { set.images.push_back(streamImage(KIND_COLOUR_STREAM, c)); }

// Pads the set to `frames` with repeats of its last image.
void repeatTo(Gm2Set& set, int32_t frames) {
    while (static_cast<int32_t>(set.images.size()) < frames) {
        const support::Gm2Image& last = set.images.back();
        set.images.push_back(support::gm2RepeatImage(last.width, last.height));
    }
}

uint16_t scaled(int32_t colour, int32_t percent) {
    auto channel = [&](int32_t shift) {
        const int32_t c = ((colour >> shift) & 31) * percent / 100;
        return c > 31 ? 31 : c;
    };
    return static_cast<uint16_t>(channel(0) | (channel(5) << 5) | (channel(10) << 10));
}

// A flat plate with a lighter rim and its caption in the middle.
Cells plate(int32_t w, int32_t h, int32_t colour, const std::string& caption, int32_t size = 3) {
    Cells c(w, h, colour);
    c.frame(0, 0, w, h, scaled(colour, 200));
    if (!caption.empty()) drawCaption(c, caption.c_str(), w / 2, h / 2 + 5, size, false);
    return c;
}

// The mask of a shape: full opacity wherever the shape has a cell.
Cells maskOf(const Cells& shape) {
    Cells m(shape.w, shape.h);
    for (size_t i = 0; i < shape.v.size(); ++i)
        if (shape.v[i] != support::CELL_CLEAR) m.v[i] = BLUE_FULL;
    return m;
}

// A set whose frames 1 .. frames are plates named by label and frame.
Gm2Set numberedPlates(int32_t frames, int32_t w, int32_t h, int32_t colour, const char* label) {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= frames; ++k)
        add(set, plate(w, h, k % 2 == 0 ? scaled(colour, 140) : colour, std::string(label) + " " + std::to_string(k)));
    return set;
}

Gm2Set onePlate(int32_t w, int32_t h, int32_t colour, const char* caption) {
    Gm2Set set = colourSet();
    add(set, plate(w, h, colour, caption, 2));
    return set;
}

// A dialog's backdrop with its close box marked at (closeX, closeY).
Gm2Set plateWithClose(int32_t w, int32_t h, int32_t colour, int32_t closeX, int32_t closeY) {
    Cells c = plate(w, h, colour, "");
    closeMark(c, closeX, closeY);
    Gm2Set set = colourSet();
    add(set, c);
    return set;
}

// The squad panel (454, 176 x 355): the portrait's well, the hit-point
// bar's groove, the stance buttons' and the squad slots' seats, and its
// close button (23 x 14 at 150, 329).
Gm2Set squadPanelSet() {
    Cells c = plate(176, 355, rgb555(5, 7, 6), "");
    c.rect(19, 6, 138, 104, rgb555(1, 2, 2));
    c.frame(18, 5, 140, 106, rgb555(12, 16, 12));
    c.frame(34, 162, 130, 15, rgb555(12, 16, 12));
    for (int32_t x : {49, 103}) c.frame(x - 1, 181, 28, 28, rgb555(9, 12, 9));
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t col = 0; col < 3; ++col) c.frame(42 + 33 * col - 1, 212 + 33 * r - 1, 32, 32, rgb555(7, 10, 7));
    closeMark(c, 150, 329, false, 23, 14);
    Gm2Set set = colourSet();
    add(set, c);
    return set;
}

// ---- The objective bar -------------------------------------------------------

// The bar's images stand where its icons answer the pointer: the 63 x 63
// square at (77, 6) of a slot's place.
constexpr int32_t ICON_CX = 77 + 31, ICON_CY = 6 + 31;
constexpr int32_t ICON_CELLS_W = 77 + 63, ICON_CELLS_H = 6 + 63;

// Frame a + 1 shows the progress ring at 2a degrees (a = 1-180), frame 181
// the whole ring the icon shows again with.
Gm2Set progressRingSet() {
    Gm2Set set = colourSet();
    constexpr double PI = 3.14159265358979;
    for (int32_t frame = 1; frame <= 181; ++frame) {
        Cells c(ICON_CELLS_W, ICON_CELLS_H);
        const int32_t degrees = frame == 181 ? 360 : 2 * (frame - 1);
        for (int32_t d = 0; d < degrees; ++d) {
            const double a = d * PI / 180.0;
            for (int32_t r = 28; r <= 31; ++r)
                c.set(ICON_CX + static_cast<int32_t>(std::lround(r * std::sin(a))),
                      ICON_CY - static_cast<int32_t>(std::lround(r * std::cos(a))), rgb555(8, 31, 12));
        }
        add(set, c);
    }
    return set;
}

// The completion sparkle, drawn 217 px left and 20 px up of the icon: a
// burst that widens over its 32 frames (a frame every two ticks of the
// completion's 63), or its mask.
Gm2Set sparkleSet(bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 32; ++k) {
        Cells c(217 + ICON_CELLS_W + 40, 20 + ICON_CELLS_H + 20);
        const int32_t cx = 217 + ICON_CX, cy = 20 + ICON_CY;
        const int32_t r = 8 + 2 * k;
        c.disc(cx, cy, r, [&](int32_t dx, int32_t dy) {
            if (mask) return BLUE_FULL;
            const int32_t fall = (dx * dx + dy * dy) * 20 / (r * r + 1);
            return static_cast<int32_t>(rgb555(31, 31 - fall / 2, 20 - fall));
        });
        for (int32_t i = -r - 20; i <= r + 20; ++i) {
            c.set(cx + i, cy, mask ? BLUE_FULL : rgb555(31, 31, 31));
            c.set(cx, cy + i / 2, mask ? BLUE_FULL : rgb555(31, 31, 31));
        }
        add(set, c);
    }
    return set;
}

// ---- The briefing ------------------------------------------------------------

// The clock's ten frames: a dial whose hand steps a tenth round each.
Gm2Set clockSet() {
    Gm2Set set = colourSet();
    constexpr double PI = 3.14159265358979;
    for (int32_t k = 0; k < 10; ++k) {
        Cells c(28, 28);
        c.disc(14, 14, 13, [](int32_t, int32_t) { return static_cast<int32_t>(rgb555(4, 8, 14)); });
        const double a = 2.0 * PI * k / 10.0;
        for (int32_t r = 0; r < 11; ++r)
            c.set(14 + static_cast<int32_t>(std::lround(r * std::sin(a))),
                  14 - static_cast<int32_t>(std::lround(r * std::cos(a))), rgb555(31, 28, 10));
        add(set, c);
    }
    return set;
}

// The page tabs: the draw reads frames 1, 36, 71, 106, 141, 211 and 246,
// one per kind of page; each names what its page holds, as the game's
// icons show it. Selected tabs are lighter; a mask is the tab's shape.
Gm2Set tabSet(bool selected, bool mask) {
    struct Tab {
        int32_t frame;
        const char* name;
    };
    constexpr Tab TABS[] = {{1, "ORDERS"}, {36, "COMPUTER"}, {71, "GOALS"}, {106, "HELP"},
                            {141, "ORLA"},  {211, "BRANN"},   {246, "COMPUTER"}};
    Gm2Set set = colourSet();
    for (const Tab& t : TABS) {
        repeatTo(set, t.frame - 1);
        const int32_t colour = selected ? rgb555(10, 20, 30) : rgb555(4, 9, 16);
        const Cells tab = plate(96, 52, colour, t.name);
        add(set, mask ? maskOf(tab) : tab);
    }
    return set;
}

// The portrait's frame and the glow that runs round it while hovered.
Gm2Set portraitFrameSet() {
    Gm2Set set = colourSet();
    Cells c(79, 76);
    c.frame(0, 0, 79, 76, rgb555(16, 20, 26));
    c.frame(1, 1, 77, 74, rgb555(8, 10, 14));
    c.frame(2, 2, 75, 72, rgb555(16, 20, 26));
    add(set, c);
    return set;
}

Gm2Set portraitGlowSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 13; ++k) {
        Cells c(79, 76);
        const int32_t lit = 12 + (k < 7 ? k : 12 - k) * 3;
        c.frame(0, 0, 79, 76, rgb555(lit, lit, 8));
        c.frame(1, 1, 77, 74, rgb555(lit, lit, 8));
        add(set, c);
    }
    return set;
}

// The difficulty button: frames 1 and 3 the level in force, 4 and 6 the
// choice, 7 and 9 the choice under the pointer.
Gm2Set difficultySet() {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= 9; ++k) {
        const int32_t level = (k - 1) % 3 == 2 ? 2 : 1;
        const int32_t colour = k >= 7 ? rgb555(12, 20, 30) : k >= 4 ? rgb555(6, 12, 20) : rgb555(4, 8, 12);
        add(set, plate(120, 36, colour, "LEVEL " + std::to_string(level)));
    }
    return set;
}

Gm2Set blipSet() {
    Gm2Set set = colourSet();
    Cells c(7, 7);
    c.disc(3, 3, 3, [](int32_t, int32_t) { return static_cast<int32_t>(rgb555(8, 31, 8)); });
    add(set, c);
    return set;
}

// ---- The bridge ----------------------------------------------------------------

// A reserve gauge's liquid, drawn over the empty tube of the bridge's
// backdrop. Every picture of a reading starts 81 rows above the liquid's
// level (the draw puts the head's top at y - h - 81), so those rows are
// clear and the liquid fills exactly the h rows above the base line y:
// frames 1-51 the whole of a low reading (h + 81 rows), and for the taller
// readings the foot (52, the liquid's last 31 rows), a one-row slice (53)
// repeated upward and the head (54, 101 rows, the level in its last 20).
constexpr int32_t GAUGE_W = 48;
constexpr int32_t GAUGE_CLEAR_ROWS = 81;
constexpr int32_t GAUGE_TUBE_ROWS = 268;  // the fullest reading

Cells gaugeColumn(int32_t rows, int32_t clearRows, int32_t fill, bool bottom) {
    const int32_t rim = rgb555(18, 20, 22);
    Cells c(GAUGE_W, rows);
    const int32_t liquid = rows - clearRows;
    c.rect(0, clearRows, GAUGE_W, liquid, fill);
    c.rect(0, clearRows, 1, liquid, rim);
    c.rect(GAUGE_W - 1, clearRows, 1, liquid, rim);
    // A lighter stripe down the liquid reads as its shine, a light row its
    // level.
    c.rect(8, clearRows, 4, liquid, scaled(fill, 150));
    if (clearRows > 0) c.rect(1, clearRows, GAUGE_W - 2, 1, scaled(fill, 200));
    if (bottom) c.rect(0, rows - 1, GAUGE_W, 1, rim);
    return c;
}

Gm2Set gaugeSet(int32_t fill) {
    Gm2Set set = colourSet();
    for (int32_t h = 0; h <= 50; ++h) add(set, gaugeColumn(h + GAUGE_CLEAR_ROWS, GAUGE_CLEAR_ROWS, fill, h > 0));
    add(set, gaugeColumn(31, 0, fill, true));
    add(set, gaugeColumn(1, 0, fill, false));
    add(set, gaugeColumn(101, GAUGE_CLEAR_ROWS, fill, false));
    return set;
}

// A trend arrow growing over its 49 steps, pointing up or down.
Gm2Set arrowSet(bool rising, int32_t colour) {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= 49; ++k) {
        Cells c(16, 14);
        const int32_t rows = 1 + k * 13 / 49;
        for (int32_t y = 0; y < rows; ++y) {
            const int32_t half = y * 8 / 14 + 1;
            c.rect(8 - half, rising ? y : 13 - y, 2 * half, 1, colour);
        }
        add(set, c);
    }
    return set;
}

// The bridge's backdrop, the whole 800 x 600 dialog: the two gauges' empty
// tubes (the liquid rises from y 390 by 268 rows at most), the page's panel,
// the page buttons' plates with their names, and the status picture's well.
constexpr int32_t BRIDGE_W = 800, BRIDGE_H = 600;

Cells bridgeBackdrop() {
    Cells c(BRIDGE_W, BRIDGE_H, rgb555(2, 4, 7));
    c.frame(0, 0, BRIDGE_W, BRIDGE_H, rgb555(10, 16, 22));
    c.frame(1, 1, BRIDGE_W - 2, BRIDGE_H - 2, rgb555(5, 8, 12));
    c.rect(280, 40, 500, 355, rgb555(3, 6, 10));
    c.frame(280, 40, 500, 355, rgb555(8, 14, 20));
    const struct {
        int32_t x;
        const char* name;
    } gauges[2] = {{57, "AIR"}, {155, "POWER"}};
    for (const auto& g : gauges) {
        c.rect(g.x, 390 - GAUGE_TUBE_ROWS, GAUGE_W, GAUGE_TUBE_ROWS, rgb555(4, 5, 7));
        c.frame(g.x - 1, 389 - GAUGE_TUBE_ROWS, GAUGE_W + 2, GAUGE_TUBE_ROWS + 2, rgb555(14, 16, 18));
        drawCaption(c, g.name, g.x + GAUGE_W / 2, 22, 3, false);
    }
    // Names at the top of the buttons, but for the condition button's, below
    // the worst problem's icon that its draw puts in the button's middle.
    const struct {
        int32_t x, y;
        const char* name;
        int32_t baseline;
    } buttons[8] = {{297, 404, "COLONISTS", 18}, {419, 404, "FINANCES", 18}, {540, 404, "TRADE", 18},
                    {662, 404, "", 0},           {297, 485, "", 0},          {419, 485, "BRIEFING", 18},
                    {540, 485, "CONDITION", 65}, {662, 485, "", 0}};
    for (const auto& b : buttons) {
        const bool named = b.name[0] != '\0';
        c.rect(b.x, b.y, 109, 71, named ? rgb555(4, 10, 16) : rgb555(3, 5, 8));
        c.frame(b.x, b.y, 109, 71, named ? rgb555(10, 20, 28) : rgb555(6, 9, 12));
        if (named) drawCaption(c, b.name, b.x + 54, b.y + b.baseline, 4, false);
    }
    c.frame(29, 409, 222, 122, rgb555(10, 16, 22));
    return c;
}

// The bridge's picture set: frame 1 the backdrop, 3 the status picture,
// 10-13 the worst problem's icon, 139-159 the training courses' buttons.
Gm2Set bridgePictureSet() {
    Gm2Set set = colourSet();
    add(set, bridgeBackdrop());
    repeatTo(set, 2);
    add(set, plate(220, 120, rgb555(4, 12, 18), "STATUS", 1));
    repeatTo(set, 9);
    const char* problems[4] = {"LITTER", "DAMAGE", "GROWTH", "UPKEEP"};
    for (const char* p : problems) add(set, plate(80, 40, rgb555(20, 10, 4), p));
    repeatTo(set, 138);
    for (int32_t course = 139; course <= 159; ++course)
        add(set, plate(150, 36, rgb555(6, 10, 18), "COURSE " + std::to_string(course - 138)));
    return set;
}

// The survey's status picture sweeping over its 30 frames.
Gm2Set surveyStatusSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 30; ++k) {
        Cells c = plate(220, 120, rgb555(2, 10, 8), "SURVEY", 1);
        c.rect(4 + k * 7, 4, 3, 112, rgb555(10, 31, 16));
        add(set, c);
    }
    return set;
}

// The goods: three frames a kind (1-34): plain, chosen, under the pointer.
Gm2Set goodsSet() {
    Gm2Set set = colourSet();
    for (int32_t kind = 1; kind <= 34; ++kind)
        for (int32_t state = 0; state < 3; ++state) {
            const int32_t colour = rgb555(4 + kind % 6 * 3, 6 + kind % 4 * 4, 10 + kind % 5 * 3);
            add(set, plate(64, 64, scaled(colour, 100 + 40 * state), "GOODS " + std::to_string(kind)));
        }
    return set;
}

// ---- The panels and the build menus' option dialogs -------------------------------------------

// The colonist panel's status icon, from content (24) to miserable (1).
Gm2Set statusFaceSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= 24; ++k) {
        Cells c(24, 24);
        c.disc(12, 12, 11, [k](int32_t, int32_t) { return static_cast<int32_t>(rgb555(31 - k, 6 + k, 4)); });
        const int32_t curve = (k - 12) / 4;
        for (int32_t x = 7; x <= 17; ++x) c.set(x, 16 + (x - 12) * (x - 12) * curve / 25, rgb555(2, 2, 2));
        add(set, c);
    }
    return set;
}

// The build menus' icons: odd images plain, the next lit.
Gm2Set buildIconSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k < 184; k += 2) {
        const int32_t colour = rgb555(4 + k % 7 * 3, 8 + k % 5 * 3, 12 + k % 3 * 5);
        add(set, plate(40, 40, colour, std::to_string(k / 2 + 1)));
        add(set, plate(40, 40, scaled(colour, 170), std::to_string(k / 2 + 1)));
    }
    return set;
}

// The colonist panel's job icons (the training index, 1-23), plain or
// for a job that is also the next on the stack.
Gm2Set jobIconSet(int32_t colour) { return numberedPlates(23, 36, 36, colour, "J"); }

// The colonist panel's ring of a training level round the job icon.
Gm2Set levelRingSet(int32_t level) {
    Gm2Set set = colourSet();
    Cells c(36, 36);
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 36; ++x) {
            const int32_t d = (x - 18) * (x - 18) + (y - 18) * (y - 18);
            if (d <= 17 * 17 && d >= 15 * 15) c.set(x, y, rgb555(8 + 6 * level, 20, 31 - 5 * level));
        }
    add(set, c);
    return set;
}

// The corridor dialog's pieces of kind 0 (four styles B of four images in
// four bases of six styles A: 96 images) or kinds 1 and 2 (a style B each).
Gm2Set corridorPieceSet(int32_t frames, int32_t colour) {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= frames; ++k) {
        Cells c(32, 16);
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t half = (16 - (x < 16 ? 15 - x : x - 16)) / 2;
            c.rect(x, 8 - half, 1, 2 * half, scaled(colour, 80 + (k % 4) * 20));
        }
        drawCaption(c, std::to_string(k).c_str(), 16, 12, 4, false);
        add(set, c);
    }
    return set;
}

// The six rows of the tourism rating: a lit star and a dark one.
Cells starImage(bool lit) {
    Cells c(16, 16);
    const int32_t colour = lit ? rgb555(31, 28, 4) : rgb555(8, 8, 10);
    for (int32_t y = 0; y < 16; ++y) {
        const int32_t half = y < 6 ? y / 2 : y < 9 ? 7 : 7 - (y - 9);
        c.rect(8 - half, y, 2 * half + 1, 1, colour);
    }
    return c;
}

}  // namespace

bool writeScreenSet(int32_t slot, Gm2Set* out) {
    switch (slot) {
    // The objective bar.
    case 848: *out = progressRingSet(); return true;
    case 860: *out = sparkleSet(false); return true;
    case 861: *out = sparkleSet(true); return true;
    // The briefing, the drops' blip and the win screen's panel.
    case 380: *out = onePlate(340, 44, rgb555(3, 8, 16), "BRIEFING"); return true;
    case 846: *out = clockSet(); return true;
    case 867: *out = tabSet(false, false); return true;
    case 877: *out = tabSet(false, true); return true;
    case 878: *out = tabSet(true, false); return true;
    case 879: *out = tabSet(true, true); return true;
    case 881: *out = portraitFrameSet(); return true;
    case 882: *out = portraitGlowSet(); return true;
    case 883: *out = onePlate(502, 130, rgb555(3, 8, 14), ""); return true;
    case 921: *out = difficultySet(); return true;
    case 738: *out = blipSet(); return true;
    // The bridge and its dialogs.
    case 313: *out = bridgePictureSet(); return true;
    case 821: *out = surveyStatusSet(); return true;
    case 836: *out = numberedPlates(9, 60, 45, rgb555(4, 10, 14), "FIND"); return true;
    case 837: *out = numberedPlates(9, 60, 45, rgb555(8, 20, 26), "FIND"); return true;
    case 845: *out = gaugeSet(rgb555(8, 20, 31)); return true;
    case 859: *out = gaugeSet(rgb555(31, 26, 6)); return true;
    case 855: *out = arrowSet(false, rgb555(31, 8, 6)); return true;
    case 856: *out = arrowSet(false, rgb555(28, 14, 4)); return true;
    case 857: *out = arrowSet(true, rgb555(8, 31, 8)); return true;
    case 858: *out = arrowSet(true, rgb555(8, 26, 20)); return true;
    case 872: *out = goodsSet(); return true;
    // A dialog's background is the dialog's own size: a larger one shows a
    // panel where clicks reach the map, a smaller one leaves the dialog's
    // controls on the bare map. The staff and structure dialogs (540, 543)
    // are 459 x 225, the objectives (541) 430 x 244, the hints (542) 430 x 494;
    // each shows its close box where the dialog's close control stands.
    case 887: *out = plateWithClose(459, 225, rgb555(2, 5, 9), 443, 206); return true;
    case 905: *out = plateWithClose(430, 244, rgb555(2, 6, 8), 413, 225); return true;
    case 913: *out = plateWithClose(430, 494, rgb555(3, 5, 8), 413, 473); return true;
    case 911: *out = numberedPlates(3, 48, 48, rgb555(10, 16, 24), "HINT"); return true;
    case 912: {
        Gm2Set set = colourSet();
        for (int32_t k = 0; k < 3; ++k) add(set, maskOf(plate(48, 48, 1, "")));
        *out = set;
        return true;
    }
    // The colonist and robot panels, the build menus and their option dialogs.
    // The colonist panel (451, 176 x 355) draws its background 5 pixels
    // left of the dialog, the robot's at the dialog.
    case 732: {
        Gm2Set set = colourSet();
        add(set, plate(181, 355, rgb555(3, 7, 12), "COLONIST", 2));
        add(set, plate(24, 24, rgb555(3, 7, 12), ""));
        add(set, plate(24, 24, rgb555(30, 6, 4), "!"));
        *out = set;
        return true;
    }
    case 902: *out = onePlate(176, 355, rgb555(6, 7, 8), "ROBOT"); return true;
    case 458: *out = squadPanelSet(); return true;
    case 854: *out = statusFaceSet(); return true;
    case 767: *out = numberedPlates(67, 48, 48, rgb555(10, 16, 26), "B"); return true;
    case 742: *out = numberedPlates(4, 14, 14, rgb555(28, 20, 4), ""); return true;
    case 660: *out = jobIconSet(rgb555(6, 12, 20)); return true;
    case 890: *out = jobIconSet(rgb555(12, 8, 20)); return true;
    case 910: *out = jobIconSet(rgb555(6, 16, 10)); return true;
    case 900: *out = numberedPlates(8, 12, 12, rgb555(31, 24, 4), ""); return true;
    case 901: {
        Gm2Set set = colourSet();
        for (int32_t k = 0; k < 8; ++k) add(set, maskOf(plate(12, 12, 1, "")));
        *out = set;
        return true;
    }
    case 348: case 349: case 350: case 351: *out = levelRingSet(slot - 347); return true;
    case 322: *out = onePlate(40, 60, rgb555(6, 8, 12), ""); return true;
    // The relationships page (452, 423 x 550): its see-through backdrop and,
    // drawn solid over it, a frame that leaves the backdrop showing.
    case 343: {
        Gm2Set set = colourSet();
        Cells c(423, 550);
        c.frame(0, 0, 423, 550, rgb555(12, 18, 26));
        c.frame(1, 1, 421, 548, rgb555(4, 6, 10));
        closeMark(c, 399, 527);
        add(set, c);
        *out = set;
        return true;
    }
    case 346: *out = onePlate(423, 550, rgb555(1, 2, 4), ""); return true;
    case 345: {
        Gm2Set set = colourSet();
        // The relationships page writes its own words on these headers.
        for (int32_t k = 0; k < 3; ++k) add(set, plate(240, 24, rgb555(6, 10, 16), ""));
        *out = set;
        return true;
    }
    case 606: {
        // The three build menus' backdrops, each its dialog's size (440-442:
        // 498 wide, 233, 319 and 412 high), so that the close control in
        // the corner stands on the backdrop.
        Gm2Set set = colourSet();
        // Their close boxes stand at (472, 216), (473, 299) and (473, 392).
        constexpr int32_t MENUS[3][3] = {{233, 472, 216}, {319, 473, 299}, {412, 473, 392}};
        for (const auto& m : MENUS) {
            Cells c = plate(498, m[0], rgb555(2, 5, 9), "");
            closeMark(c, m[1], m[2]);
            add(set, c);
        }
        *out = set;
        return true;
    }
    case 623: *out = buildIconSet(); return true;
    // The plants' and statues' option dialogs (431, 433) are 429 x 392.
    case 904: *out = plateWithClose(429, 392, rgb555(3, 6, 10), 405, 12); return true;
    case 871: *out = onePlate(150, 120, rgb555(10, 8, 4), ""); return true;
    case 516: *out = onePlate(120, 90, rgb555(6, 14, 6), "ZOO 2"); return true;
    case 517: *out = onePlate(120, 90, rgb555(6, 6, 16), "ZOO 3"); return true;
    case 756: *out = corridorPieceSet(96, rgb555(14, 18, 22)); return true;
    case 757: *out = corridorPieceSet(4, rgb555(22, 18, 8)); return true;
    case 758: *out = corridorPieceSet(4, rgb555(8, 22, 16)); return true;
    default: return false;
    }
}

void addTourismStars(Gm2Set& dialogBorder) {
    // Frames 133 and 134 of the border set.
    while (dialogBorder.images.size() < 134)
        dialogBorder.images.push_back(streamImage(KIND_COLOUR_STREAM, Cells(4, 4, rgb555(8, 8, 8))));
    dialogBorder.images[132] = streamImage(KIND_COLOUR_STREAM, starImage(true));
    dialogBorder.images[133] = streamImage(KIND_COLOUR_STREAM, starImage(false));
}

}  // namespace datakit
