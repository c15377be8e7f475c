// The sprite sets of structures: a block per look (structure_looks.h) in the
// layout the map grid stamps, and the shared sets of their animated parts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// One tile of a block as a whole picture, its footprint's diamond at the
// bottom: the floor in the class colour, the two front faces over it up to
// the tall top's height, and a roof whose brightness tells the facing group.
Cells blockTile(int32_t height, uint16_t colour, int32_t roofPercent) {
    const int32_t rows = STRUCTURE_TILE_HEIGHT + height;
    Cells c(STRUCTURE_TILE_WIDTH, rows);
    const int32_t middle = STRUCTURE_TILE_HEIGHT / 2;
    for (int32_t x = 0; x < STRUCTURE_TILE_WIDTH; ++x) {
        const int32_t half = diamondHalfRows(x);
        if (half == 0) continue;
        for (int32_t y = middle - half; y < middle + half; ++y) c.set(x, y + height, colour);
        if (height == 0) continue;
        const uint16_t side = shade(colour, x < STRUCTURE_TILE_WIDTH / 2 ? 60 : 80);
        for (int32_t y = middle - half; y < middle + half + height; ++y) c.set(x, y, side);
        for (int32_t y = middle - half; y < middle + half; ++y) c.set(x, y, shade(colour, roofPercent));
    }
    return c;
}

// The few colours of a set's blocks as its palette, in the order met after
// a black index 0.
struct BlockPalette {
    support::Palette colours{};
    int32_t used = 1;
    int32_t indexOf(int32_t colour) {
        for (int32_t i = 0; i < used; ++i)
            if (colours[static_cast<size_t>(i)] == colour) return i;
        if (used == 256) return 0;
        colours[static_cast<size_t>(used)] = static_cast<uint16_t>(colour);
        return used++;
    }
};

// A block's tile in the map's tile form: the diamond of the picture's
// lowest rows, which the tile cache copies, and the rows above it as the
// tall top, drawn after the tiles in front of it.
Gm2Image blockTileImage(const Cells& picture, int32_t height, uint16_t floor, BlockPalette& palette) {
    struct Source {
        const Cells* cells;
        int32_t top;
        BlockPalette* palette;
        int32_t floorIndex;
    };
    Source source{&picture, height, &palette, palette.indexOf(floor)};
    auto diamond = [](int32_t column, int32_t row, void* context) {
        Source& from = *static_cast<Source*>(context);
        const int32_t v = from.cells->v[static_cast<size_t>(row + from.top) * from.cells->w + column];
        return static_cast<uint8_t>(v == support::CELL_CLEAR ? from.floorIndex : from.palette->indexOf(v));
    };
    std::vector<uint8_t> tallTop;
    if (height > 0) {
        std::vector<int32_t> top(static_cast<size_t>(picture.w * height));
        for (size_t i = 0; i < top.size(); ++i) {
            const int32_t v = picture.v[i];
            top[i] = v == support::CELL_CLEAR ? v : palette.indexOf(v);
        }
        tallTop = support::gm2StreamImage(KIND_PALETTE_STREAM, picture.w, height, top).data;
    }
    Gm2Image image = support::gm2TileImage(false, diamond, &source, tallTop);
    if (height > 0) image.height = static_cast<int16_t>(height);
    return image;
}

// Where each frame of a square footprint's facing group lies: frames come
// front corner first, by diagonals towards the back corner, the same in
// every view rotation. Column s-1 is the upper-left edge, row s-1 the
// upper-right one.
struct FootprintSpot {
    int32_t column;
    int32_t row;
};
std::vector<FootprintSpot> framesOfFootprint(int32_t s) {
    std::vector<FootprintSpot> spots;
    for (int32_t k = 0; k <= 2 * s - 2; ++k)
        for (int32_t r = (k - s + 1 > 0 ? k - s + 1 : 0); r <= (k < s - 1 ? k : s - 1); ++r) spots.push_back({k - r, r});
    return spots;
}

// A tile of a structure larger than one tile, drawn open to the front so
// that the colonists inside show: the floor in the class colour (shaded by
// the facing group), and the walls of its two back edges as high as the
// type, their foot a darker band along the floor's edge.
Cells roomTile(int32_t height, uint16_t colour, int32_t floorPercent, bool wallLeft, bool wallRight) {
    const int32_t rows = STRUCTURE_TILE_HEIGHT + height;
    Cells c(STRUCTURE_TILE_WIDTH, rows);
    const int32_t middle = STRUCTURE_TILE_HEIGHT / 2;
    const uint16_t floor = shade(colour, floorPercent);
    for (int32_t x = 0; x < STRUCTURE_TILE_WIDTH; ++x) {
        const int32_t half = diamondHalfRows(x);
        if (half == 0) continue;
        const bool left = x < STRUCTURE_TILE_WIDTH / 2;
        const int32_t top = middle - half;  // the diamond's upper edge in this column
        for (int32_t y = top; y < middle + half; ++y) c.set(x, y + height, floor);
        if (!(left ? wallLeft : wallRight)) continue;
        const uint16_t wall = shade(colour, left ? 55 : 75);
        for (int32_t y = top; y < top + 2; ++y) c.set(x, y + height, shade(colour, 40));
        for (int32_t y = top; y < top + height; ++y) c.set(x, y, wall);
        c.set(x, top, shade(colour, 120));
    }
    return c;
}

// A look's set: its frames in groups (a facing, or one action of the
// glow). A one-tile look is a solid block; a larger one a room whose
// frames differ by where they lie in the footprint, every group the same
// pictures as the first, in its own shade.
Gm2Set blockSet(int32_t lookId) {
    const StructureLook& look = STRUCTURE_LOOKS[lookId];
    const int32_t side = lookStampedSide(lookId);
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    BlockPalette palette;
    const uint16_t colour = structureClassColour(look.minimapClass);
    const int32_t squared = look.footprint * look.footprint;
    const int32_t group = look.actionStride > 0 ? look.actionStride : squared;
    const bool room = look.footprint > 1 && look.height > 0;
    const std::vector<FootprintSpot> spots = framesOfFootprint(side);
    bool previousWalled = false;
    for (int32_t k = 0; k < look.images; ++k) {
        const int32_t g = k / group;
        const int32_t percent = look.actionStride > 0 ? (g == 0 ? 70 : 140) : 100 + 5 * (g % 8);
        if (room) {
            // Frames past the stamped square are never shown: plain floor.
            const int32_t at = k % squared;
            const FootprintSpot spot = at < side * side ? spots[static_cast<size_t>(at)] : FootprintSpot{0, 0};
            const bool left = spot.column == side - 1, right = spot.row == side - 1;
            // The floor between the walls repeats the frame before it.
            if (!left && !right && k % squared != 0 && !previousWalled) {
                set.images.push_back(support::gm2RepeatImage(set.images.back().width, set.images.back().height));
                continue;
            }
            previousWalled = left || right;
            const int32_t height = previousWalled ? std::min<int32_t>(look.height, ROOM_WALL_LIMIT) : 0;
            set.images.push_back(blockTileImage(roomTile(height, colour, percent, left, right), height, colour, palette));
            continue;
        }
        if (k % group != 0) {
            const Gm2Image& first = set.images.back();
            Gm2Image repeat = support::gm2RepeatImage(first.width, first.height);
            repeat.contentFlag = first.contentFlag;
            set.images.push_back(repeat);
            continue;
        }
        set.images.push_back(blockTileImage(blockTile(look.height, colour, percent), look.height, colour, palette));
    }
    set.palettes[0] = palette.colours;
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
        if (setLookOf(k) == k) write(lookSet(k), blockSet(k));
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
