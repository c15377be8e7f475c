// The sprite sets of structures: a block per look (structure_looks.h) in the
// layout the map grid stamps, and the shared sets of their animated parts.
#include <cmath>
#include <string>

#include "content/animation_frame_markers.h"
#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "content/structure_looks.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Image;
using support::Gm2Set;

// A colour with its channels scaled by percent (at most 31 each).
uint16_t shade(uint16_t colour, int32_t percent) {
    auto channel = [&](int32_t shift) {
        const int32_t c = ((colour >> shift) & 31) * percent / 100;
        return c > 31 ? 31 : c;
    };
    return static_cast<uint16_t>(channel(0) | (channel(5) << 5) | (channel(10) << 10));
}

// Half the width of the tile diamond at column x, in rows (0 at the corners).
int32_t diamondHalfRows(int32_t x) {
    const int32_t fromCentre = x < STRUCTURE_TILE_WIDTH / 2 ? STRUCTURE_TILE_WIDTH / 2 - 1 - x : x - STRUCTURE_TILE_WIDTH / 2;
    return (STRUCTURE_TILE_WIDTH / 2 - fromCentre) / 2;
}

// One tile of a block: its diamond in the class colour at the bottom, the
// sides above it to the tall top's height and a roof whose brightness
// tells the facing group.
Cells blockTile(int32_t height, uint16_t colour, int32_t roofPercent) {
    const int32_t rows = STRUCTURE_TILE_HEIGHT + height;
    Cells c(STRUCTURE_TILE_WIDTH, rows);
    const int32_t middle = STRUCTURE_TILE_HEIGHT / 2;
    for (int32_t x = 0; x < STRUCTURE_TILE_WIDTH; ++x) {
        const int32_t half = diamondHalfRows(x);
        if (half == 0) continue;
        const uint16_t side = shade(colour, x < STRUCTURE_TILE_WIDTH / 2 ? 60 : 80);
        for (int32_t y = middle - half; y < middle + half + height; ++y) c.set(x, y, side);
        for (int32_t y = middle - half; y < middle + half; ++y) {
            c.set(x, y + height, colour);
            if (height > 0) c.set(x, y, shade(colour, roofPercent));
        }
    }
    return c;
}

Gm2Image flagged(Gm2Image image, bool tall) {
    image.contentFlag = tall ? 1 : 0;
    return image;
}

// A look's set: its frames in groups (a facing, or one action of the
// glow), every frame of a group the same picture, repeated from the
// group's first.
Gm2Set blockSet(const StructureLook& look) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    set.originX = -STRUCTURE_TILE_WIDTH / 2;
    set.originY = -look.height;
    const bool tall = look.height > 0;
    const uint16_t colour = structureClassColour(look.minimapClass);
    const int32_t squared = look.footprint * look.footprint;
    const int32_t group = look.actionStride > 0 ? look.actionStride : squared;
    const int32_t rows = STRUCTURE_TILE_HEIGHT + look.height;
    for (int32_t k = 0; k < look.images; ++k) {
        if (k % group != 0) {
            set.images.push_back(flagged(support::gm2RepeatImage(STRUCTURE_TILE_WIDTH, static_cast<int16_t>(rows)), tall));
            continue;
        }
        const int32_t g = k / group;
        const int32_t roof = look.actionStride > 0 ? (g == 0 ? 70 : 140) : 110 + 5 * (g % 8);
        set.images.push_back(flagged(streamImage(KIND_COLOUR_STREAM, blockTile(look.height, colour, roof)), tall));
    }
    return set;
}

Gm2Set lampSet() {
    return drawnSet(3, 12, 16, [](int32_t k, Cells& c) {
        c.rect(5, 8, 2, 8, rgb555(8, 8, 9));
        const int32_t glow = k == 0 ? 6 : k == 1 ? 24 : 31;
        c.disc(6, 5, 4, [&](int32_t, int32_t) { return rgb555(glow, glow, k == 0 ? 6 : 10); });
    });
}

// A door opening frame by frame: the panel slides into the frame.
Gm2Set doorSet() {
    return drawnSet(6, 24, 32, [](int32_t k, Cells& c) {
        c.frame(0, 0, 24, 32, rgb555(10, 11, 13));
        c.rect(2 + 2 * k, 2, 20 - 4 * k, 30, rgb555(18, 20, 23));
    });
}

Gm2Set seatSet() {
    return drawnSet(2, 20, 12, [](int32_t k, Cells& c) {
        c.rect(1, 3, 18, 8, rgb555(9 + 8 * k, 12, 20));
        c.frame(1, 3, 18, 8, rgb555(4, 4, 6));
    });
}

// Levels 0-20: a bar that fills from the bottom.
Gm2Set gaugeSet() {
    return drawnSet(21, 16, 24, [](int32_t k, Cells& c) {
        c.frame(0, 0, 16, 24, rgb555(20, 20, 20));
        const int32_t filled = k * 22 / 20;
        c.rect(1, 23 - filled, 14, filled, rgb555(4 + k, 24 - k, 4));
    });
}

// Seven-segment digits 0-9, then a blank.
Gm2Set digitsSet() {
    // Segments a-g of each digit, bit 0 = a.
    static const uint8_t SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    return drawnSet(11, 10, 14, [](int32_t k, Cells& c) {
        c.rect(0, 0, 10, 14, rgb555(2, 3, 2));
        if (k == 10) return;
        const uint16_t lit = rgb555(8, 31, 10);
        const uint8_t s = SEGMENTS[k];
        if (s & 0x01) c.rect(2, 1, 6, 1, lit);
        if (s & 0x02) c.rect(8, 2, 1, 4, lit);
        if (s & 0x04) c.rect(8, 8, 1, 4, lit);
        if (s & 0x08) c.rect(2, 12, 6, 1, lit);
        if (s & 0x10) c.rect(1, 8, 1, 4, lit);
        if (s & 0x20) c.rect(1, 2, 1, 4, lit);
        if (s & 0x40) c.rect(2, 7, 6, 1, lit);
    });
}

Gm2Set beaconSet() {
    return drawnSet(2, 10, 16, [](int32_t k, Cells& c) {
        c.rect(4, 6, 2, 10, rgb555(10, 10, 10));
        c.disc(5, 4, 3, [&](int32_t, int32_t) { return k == 0 ? rgb555(10, 2, 2) : rgb555(31, 6, 4); });
    });
}

// A wheel whose spoke points a little further round in every frame.
Gm2Set machineSet() {
    return drawnSet(80, 24, 24, [](int32_t k, Cells& c) {
        c.disc(12, 12, 10, [&](int32_t, int32_t) { return rgb555(8 + k % 8, 10 + k / 8, 14); });
        const double angle = 2.0 * 3.14159265358979 * k / 80.0;
        for (int32_t r = 1; r < 10; ++r)
            c.set(12 + static_cast<int32_t>(std::lround(r * std::sin(angle))),
                  12 - static_cast<int32_t>(std::lround(r * std::cos(angle))), rgb555(31, 31, 31));
    });
}

Gm2Set wallSet() {
    return drawnSet(2, 32, 48, [](int32_t k, Cells& c) {
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t top = k == 0 ? 16 - x / 2 : x / 2;
            c.rect(x, top, 1, 32, rgb555(14, 18 + k * 4, 22));
        }
    });
}

// Eight elevations of a barrel on a palette ramp; each image's point is
// the muzzle.
Gm2Set gunSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = rampPalette(2, 2, 4, 28, 28, 31);
    set.pointsPerImage = 1;
    for (int32_t k = 0; k < 8; ++k) {
        Cells c(24, 16);
        c.rect(4, 10, 10, 6, 120);
        const int32_t lift = k;
        for (int32_t x = 0; x < 12; ++x) c.rect(10 + x, 10 - x * lift / 11, 1, 2, 220);
        set.images.push_back(streamImage(KIND_PALETTE_STREAM, c));
        set.points.insert(set.points.end(), {0, 22, static_cast<int16_t>(10 - 11 * lift / 11)});
    }
    set.points.insert(set.points.end(), {0, 0, 0});
    return set;
}

// The landing deck coming down; its frame that carries a marker is drawn
// with a bright ring round the deck.
Gm2Set landingSet() {
    return drawnSet(32, 48, 24, [](int32_t k, Cells& c) {
        const int32_t y = k * 12 / 31;
        c.rect(4, y, 40, 10, rgb555(12, 12, 16));
        if (animationFrameMarker(ANIM_PART_LANDING, 1, k) != 0) c.frame(2, y, 44, 12, rgb555(31, 31, 8));
    });
}

}  // namespace

uint16_t structureClassColour(int32_t minimapClass) {
    switch (minimapClass) {
    case 1: return 0x77ba;
    case 2: return 0x3def;
    case 3: return 0x6718;
    case 5: return 0x5263;
    case 6: return 0x50a6;
    case 7: return 0x420b;
    case 8: return 0x6b79;
    case 9: return 0x1631;
    case 10: return 0x1085;
    case 11: return 0x1645;
    default: return 0x2108;  // classes without a colour of their own
    }
}

void writeStructureSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    auto write = [&](int32_t set, const Gm2Set& drawn) {
        kit.write("gm\\" + std::string(names[set]) + ".gm2", support::writeGm2(drawn));
    };
    // A set shared by looks of one footprint and height is drawn once.
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
        if (setLookOf(k) == k) write(lookSet(k), blockSet(STRUCTURE_LOOKS[k]));
    write(SET_PART_LAMP, lampSet());
    write(SET_PART_DOOR, doorSet());
    write(SET_PART_SEAT, seatSet());
    write(SET_PART_GAUGE, gaugeSet());
    write(SET_PART_DIGITS, digitsSet());
    write(SET_PART_BEACON, beaconSet());
    write(SET_PART_MACHINE, machineSet());
    write(SET_PART_WALL, wallSet());
    write(SET_PART_GUN, gunSet());
    write(SET_PART_LANDING, landingSet());
}

}  // namespace datakit
