// The world view's own sprite sets: status icons over structures, the timed
// icons, the tutorial's markers, the map cursor and the glow under parts,
// each with its mask set where it is drawn through one.
#include <cstdlib>

#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"
#include "kit_view_sets.h"

namespace datakit {

namespace {

using support::Gm2Set;

constexpr int32_t PART_GLOW_SET = SET_PART_GLOW;
constexpr int32_t PART_GLOW_MASK_SET = SET_PART_GLOW_MASK;
constexpr uint16_t MASK_FULL = 31;

Gm2Set colourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    return set;
}

// A mask's opacity as its blue channel.
int32_t opacity(int32_t level) { return rgb555(0, 0, level < 0 ? 0 : level > 31 ? 31 : level); }

// Eight pulses of a power icon (a bolt in a ring), then eight of the
// damaged-network icon (a cracked ring); their masks: a disc per width.
Gm2Set statusIcons() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 16; ++k) {
        const bool damage = k >= 8;
        const int32_t pulse = k % 8;
        Cells c(24, 24);
        const uint16_t ring = damage ? rgb555(24 + pulse, 6, 4) : rgb555(28, 24 + pulse, 4);
        c.disc(12, 12, 11, [&](int32_t, int32_t) { return ring; });
        c.disc(12, 12, 8, [&](int32_t, int32_t) { return rgb555(4, 4, 6); });
        if (damage) {
            for (int32_t i = 4; i < 20; ++i) c.set(i, i + (i % 3) - 1, rgb555(31, 31, 31));
        } else {
            for (int32_t i = 0; i < 7; ++i) c.rect(13 - i, 5 + i, 3, 1, rgb555(31, 31, 10 + 2 * pulse));
            for (int32_t i = 0; i < 7; ++i) c.rect(9 + i, 12 + i, 3, 1, rgb555(31, 31, 10 + 2 * pulse));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

Gm2Set statusIconMasks() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 5; ++k) {
        Cells m(24, 24, opacity(0));
        m.disc(12, 12, 11, [&](int32_t dx, int32_t dy) { return opacity(MASK_FULL - (dx * dx + dy * dy) / (8 + 4 * k)); });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, m));
    }
    return set;
}

// The timed icon: a gear turning through 25 steps, in two colours.
Gm2Set timedIcons() {
    Gm2Set set = colourSet();
    for (int32_t sequence = 0; sequence < 2; ++sequence) {
        for (int32_t k = 0; k < 25; ++k) {
            Cells c(54, 40);
            const uint16_t body = sequence == 0 ? rgb555(10 + k / 2, 22, 31) : rgb555(31, 20, 6 + k / 2);
            c.disc(27, 20, 14, [&](int32_t, int32_t) { return body; });
            c.disc(27, 20, 5, [&](int32_t, int32_t) { return rgb555(3, 3, 4); });
            // Four teeth that move round with the step.
            for (int32_t t = 0; t < 4; ++t) {
                const int32_t a = (k + 6 * t) % 24;
                const int32_t dx = a < 6 ? a * 3 - 9 : a < 12 ? 9 : a < 18 ? 9 - (a - 12) * 3 : -9;
                const int32_t dy = a < 6 ? -16 : a < 12 ? (a - 6) * 5 - 14 : a < 18 ? 16 : 14 - (a - 18) * 5;
                c.rect(27 + dx - 2, 20 + dy - 2, 5, 4, body);
            }
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
    }
    return set;
}

Gm2Set timedIconMasks() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 50; ++k) {
        Cells m(54, 40, opacity(0));
        m.disc(27, 20, 19, [&](int32_t dx, int32_t dy) { return opacity(MASK_FULL + 6 - (dx * dx + dy * dy) / 12); });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, m));
    }
    return set;
}

// Arrows pointing down at a tile, bobbing over ten frames, in four colours
// (the tutorial's colour steps of ten frames).
Gm2Set tutorialMarkers() {
    Gm2Set set = colourSet();
    const uint16_t colours[4] = {rgb555(31, 31, 8), rgb555(8, 31, 8), rgb555(31, 12, 8), rgb555(8, 20, 31)};
    for (int32_t colour = 0; colour < 4; ++colour) {
        for (int32_t k = 0; k < 10; ++k) {
            Cells c(90, 123);
            const int32_t bob = k < 5 ? k * 3 : (10 - k) * 3;
            c.rect(37, 40 + bob, 16, 45, colours[colour]);
            for (int32_t row = 0; row < 30; ++row) c.rect(45 - (30 - row), 85 + bob + row / 2 - 15, 2 * (30 - row), 1, colours[colour]);
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
    }
    // Frames 41-60: the tutorial's pointer pointing right, then left.
    for (int32_t left = 0; left < 2; ++left) {
        for (int32_t k = 0; k < 10; ++k) {
            Cells c(90, 123);
            const int32_t bob = k < 5 ? k * 3 : (10 - k) * 3;
            const int32_t shaft = left != 0 ? 40 + bob : 10 - bob;
            c.rect(shaft + 10, 38, 30, 14, colours[0]);
            for (int32_t col = 0; col < 22; ++col) {
                const int32_t x = left != 0 ? shaft + 10 - 22 + col : shaft + 40 + col;
                const int32_t half = left != 0 ? col : 22 - col;
                c.rect(x, 45 - half, 1, 2 * half, colours[0]);
            }
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
    }
    return set;
}

// The map cursor's top: a marker over the mouse point, 150 wide, bobbing.
Gm2Set cursorTop(bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 6; ++k) {
        Cells c(150, 150, mask ? opacity(0) : support::CELL_CLEAR);
        const int32_t y = 40 + 4 * k;
        for (int32_t row = 0; row < 24; ++row) c.rect(75 - (24 - row), y + row, 2 * (24 - row), 1, mask ? opacity(24) : rgb555(8, 28, 31));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// Its base: a ring on the ground round the mouse point (75, 117), turning.
Gm2Set cursorBase(bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 8; ++k) {
        Cells c(150, 150, mask ? opacity(0) : support::CELL_CLEAR);
        for (int32_t a = 0; a < 64; ++a) {
            // A flat ring drawn as points; a brighter arc moves with k.
            static const int8_t COS[16] = {32, 30, 23, 12, 0, -12, -23, -30, -32, -30, -23, -12, 0, 12, 23, 30};
            const int32_t i = a % 16;
            const int32_t x = 75 + COS[i] * (a / 16 + 1) / 2;
            const int32_t y = 117 + COS[(i + 12) % 16] * (a / 16 + 1) / 4;
            const bool lit = std::abs(i - 2 * k) < 2;
            c.rect(x - 1, y - 1, 3, 2, mask ? opacity(lit ? 31 : 20) : rgb555(lit ? 31 : 8, lit ? 31 : 26, 31));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// The glow under a part: soft discs of a few tints, 150 wide, centred.
Gm2Set partGlow(bool mask) {
    Gm2Set set = colourSet();
    const uint16_t tints[4] = {rgb555(31, 28, 16), rgb555(16, 28, 31), rgb555(31, 16, 12), rgb555(16, 31, 16)};
    for (int32_t k = 0; k < 4; ++k) {
        Cells c(150, 150, mask ? opacity(0) : support::CELL_CLEAR);
        c.disc(75, 75, 40, [&](int32_t dx, int32_t dy) {
            return mask ? opacity(26 - (dx * dx + dy * dy) / 64) : tints[k];
        });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    // Image 5: the flat shadow under a robot (peeps take 1-5 by their size).
    Cells shadow(150, 150, mask ? opacity(0) : support::CELL_CLEAR);
    for (int32_t y = -8; y <= 8; ++y)
        for (int32_t x = -20; x <= 20; ++x)
            if (x * x * 64 + y * y * 400 <= 25600)
                shadow.set(75 + x, 75 + y, mask ? opacity(14) : static_cast<int32_t>(rgb555(2, 2, 3)));
    set.images.push_back(streamImage(KIND_COLOUR_STREAM, shadow));
    return set;
}

// The hover boxes' work icons: an emblem per work (23), centred in a
// 96-wide image whose top edge the box's anchor row lies 15 pixels below.
Gm2Set hoverWorkIcons() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 23; ++k) {
        Cells c(96, 40);
        const uint16_t body = rgb555(8 + (k * 7) % 24, 10 + (k * 11) % 22, 31 - (k * 5) % 20);
        c.disc(48, 14, 13, [&](int32_t, int32_t) { return body; });
        c.disc(48, 14, 9, [&](int32_t, int32_t) { return rgb555(3, 4, 6); });
        // k + 1 marks round the inner disc tell the works apart.
        for (int32_t m = 0; m <= k % 8; ++m) c.rect(42 + (m % 4) * 3, 10 + (m / 4) * 5, 2, 3, rgb555(31, 31, 28));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// The social icons' backdrop: a dark rounded bar behind the icon row, in
// its two widths.
Gm2Set socialBackdrop() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t w = k == 0 ? 122 : 118;
        Cells c(w, 34);
        c.rect(8, 0, w - 16, 34, rgb555(3, 5, 9));
        c.disc(8, 17, 8, [&](int32_t, int32_t) { return rgb555(3, 5, 9); });
        c.disc(w - 9, 17, 8, [&](int32_t, int32_t) { return rgb555(3, 5, 9); });
        c.rect(0, 9, w, 16, rgb555(3, 5, 9));
        c.frame(8, 0, w - 16, 34, rgb555(10, 16, 26));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

}  // namespace

bool writeViewSet(int32_t slot, support::Gm2Set* out) {
    switch (slot) {
    case SET_STATUS_ICONS: *out = statusIcons(); return true;
    case SET_STATUS_ICONS_MASK: *out = statusIconMasks(); return true;
    case SET_TIMED_ICONS: *out = timedIcons(); return true;
    case SET_TIMED_ICONS_MASK: *out = timedIconMasks(); return true;
    case SET_TUTORIAL_MARKERS: *out = tutorialMarkers(); return true;
    case SET_MAP_CURSOR_TOP: *out = cursorTop(false); return true;
    case SET_MAP_CURSOR_TOP_MASK: *out = cursorTop(true); return true;
    case SET_MAP_CURSOR_BASE: *out = cursorBase(false); return true;
    case SET_MAP_CURSOR_BASE_MASK: *out = cursorBase(true); return true;
    case PART_GLOW_SET: *out = partGlow(false); return true;
    case PART_GLOW_MASK_SET: *out = partGlow(true); return true;
    case SET_HOVER_WORK_ICONS: *out = hoverWorkIcons(); return true;
    case SET_SOCIAL_BACKDROP: *out = socialBackdrop(); return true;
    default: return false;
    }
}

void addOffMapAndAreaMarkTiles(support::Gm2Set& tileData) {
    // The off-map filler is image 321 and the editor's four area marks
    // images 320, 322, 323 and 324; the images before them repeat the last.
    while (tileData.images.size() < 319) {
        const support::Gm2Image& last = tileData.images.back();
        tileData.images.push_back(support::gm2RepeatImage(last.width, last.height));
    }
    struct Look {
        int32_t base;
        int32_t grain;
    };
    const Look looks[5] = {{200, 5}, {4, 2}, {215, 5}, {230, 5}, {245, 5}};
    for (const Look& look : looks) {
        int32_t state[2] = {look.base, look.grain};
        tileData.images.push_back(support::gm2TileImage(
            false, [](int32_t column, int32_t row, void* context) {
                const int32_t* s = static_cast<int32_t*>(context);
                return static_cast<uint8_t>(s[0] + (column + 2 * row) % s[1]);
            },
            state));
    }
}

void addHitPointImages(support::Gm2Set& floats) {
    // Images 17-27: a bar filled by tenths of the hit points.
    while (floats.images.size() < 16) floats.images.push_back(streamImage(KIND_COLOUR_STREAM, Cells(32, 16)));
    for (int32_t tenth = 0; tenth <= 10; ++tenth) {
        Cells c(32, 6, rgb555(2, 2, 2));
        c.frame(0, 0, 32, 6, rgb555(20, 20, 20));
        const uint16_t fill = tenth < 3 ? rgb555(31, 4, 4) : tenth < 7 ? rgb555(31, 28, 4) : rgb555(4, 28, 4);
        c.rect(1, 1, tenth * 3, 4, fill);
        floats.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
}

}  // namespace datakit
