/*
 * Draws a small picture of the map and keeps it on screen. Tile colours are first rendered into a
 * stored picture, whole or in bands, and drawPanel then copies a window of it to a target and adds
 * unit dots and the outline of the visible area. drawFrame repeats that when the view's centre
 * moves or a redraw is requested. drawPanel also records the panel's place, scale and first column
 * and row, which scrollViewToClick uses to turn a click back into a scroll position, so a panel
 * has to be drawn first. A second picture holds a preview that can be packed into a palette with
 * byte indices and expanded again in place.
 */
#include "world/minimap.h"

#include <algorithm>
#include <cstring>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "flies/fly_pool.h"
#include "gfx/blend_table.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

Minimap gMinimap;

namespace {

// Colours as (5-5-5, 5-6-5) pairs; the display's format picks one.
struct ColourPair {
    uint16_t c555;
    uint16_t c565;
};

constexpr ColourPair SURROUND_COLOUR{0x18c6, 0x3186};
constexpr ColourPair SPECKLE_8A[8] = {{0x2d48, 0x5a88}, {0x420d, 0x840d}, {0x39ab, 0x734b}, {0x5691, 0xad11},
                                      {0x5ed2, 0xbd92}, {0x6714, 0xce14}, {0x7bb8, 0xf758}, {0x6713, 0xce13}};
constexpr ColourPair ITEM_COLOURS_A[4] = {{0x6738, 0xce58}, {0x4e4f, 0x9c8f}, {0x3148, 0x6288}, {0x5ab2, 0xb552}};
constexpr ColourPair ITEM_COLOURS_B[4] = {{0x658c, 0xcb2c}, {0x4d27, 0x9a67}, {0x30a4, 0x6144}, {0x5949, 0xb2a9}};
constexpr ColourPair BLOCK_COLOURS[4] = {{0x24e6, 0x49c6}, {0x20c5, 0x4185}, {0x1ca5, 0x3945}, {0x1ca4, 0x3944}};
constexpr ColourPair ROCK_COLOURS[4] = {{0x3def, 0x7bcf}, {0x5250, 0xa490}, {0x66b2, 0xcd52}, {0x5a71, 0xb4d1}};
constexpr ColourPair DARK_RED_COLOURS[4] = {{0x2400, 0x4800}, {0x2c00, 0x5800}, {0x2000, 0x4000}, {0x1000, 0x2000}};
constexpr ColourPair GROUND_COLOURS[8] = {{0x4e91, 0x9d11}, {0x56b5, 0xad55}, {0x62f6, 0xc5d6}, {0x6716, 0xce16},
                                          {0x6b39, 0xd659}, {0x4e2f, 0x9c4f}, {0x4e51, 0x9cb1}, {0x5693, 0xad13}};
constexpr ColourPair VEG_FREE_COLOURS[4] = {{0x1943, 0x3283}, {0x21e5, 0x43c5}, {0x1e05, 0x3c05}, {0x1d44, 0x3a84}};
constexpr ColourPair PLANT_COLOURS_8[4] = {{0x7ffd, 0xffdd}, {0x7ff5, 0xffd5}, {0x7fb3, 0xff53}, {0x7b2c, 0xf64c}};
constexpr ColourPair PLANT_KIND_7{0x7f2c, 0xfe4c};
constexpr ColourPair PLANT_KIND_9{0x673f, 0xce5f};
constexpr ColourPair PLANT_KIND_10{0x2bea, 0x57ea};
// By the structure type's minimap class 0-11; class 0, 4 and any other
// take the ground colour (marked by 0xffff here, which no class uses).
constexpr ColourPair NO_CLASS_COLOUR{0xffff, 0xffff};
constexpr ColourPair CLASS_COLOURS[12] = {
    NO_CLASS_COLOUR,  {0x77ba, 0xef5a}, {0x3def, 0x7bcf}, {0x6718, 0xce18}, NO_CLASS_COLOUR,  {0x5263, 0xa4e3},
    {0x50a6, 0xa146}, {0x420b, 0x840b}, {0x6b79, 0xd6d9}, {0x1631, 0x2c71}, {0x1085, 0x2105}, {0x1645, 0x2ca5}};
constexpr ColourPair AREA_MARK_COLOURS[32] = {
    {0x6f7b, 0xdefb}, {0x6400, 0xc800}, {0x6720, 0xce40}, {0x0320, 0x0640}, {0x0019, 0x0019}, {0, 0},
    {0x55a8, 0xab68}, {0x6e4a, 0xdc8a}, {0x76af, 0xed4f}, {0x6209, 0xc409}, {0x55c8, 0xab88}, {0x55a8, 0xab68},
    {0x3104, 0x6204}, {0x6a2a, 0xd46a}, {0x7b79, 0xf6f9}, {0x001f, 0x001f}, {0x001f, 0x001f}, {0x001f, 0x001f},
    {0x001f, 0x001f}, {0x7d08, 0xfa08}, {0x78e7, 0xf1c7}, {0x74c6, 0xe986}, {0x78e7, 0xf1c7}, {0x7f08, 0xfe08},
    {0x7ae7, 0xf5c7}, {0x76c6, 0xed86}, {0x7ae7, 0xf5c7}, {0x7fe0, 0xffe0}, {0x7bc0, 0xf7a0}, {0x77a0, 0xef60},
    {0x7bc0, 0xf7a0}, {0x7c1f, 0xf81f}};
// Percent brightness by fog / 19.
constexpr int32_t FOG_BRIGHTNESS[14] = {100, 86, 74, 62, 50, 44, 38, 32, 26, 20, 16, 12, 6, 0};

constexpr uint16_t DOT_COLOUR = 0x001F;
constexpr uint16_t FRAME_COLOUR = 0xffff;
// The tile's vegIndex serves two lists. Values below 3000 are vegetation records and values from
// 3001 are ground items, so 3001 means item 1; 3000 itself selects neither.
constexpr uint32_t FIRST_GROUND_ITEM = 3000;
constexpr int32_t STATE_EDITOR = 12;
constexpr int32_t STATE_IN_GAME_ALT = 14;
constexpr int32_t AREA_MARK_TOOL_FIRST = 520;
constexpr int32_t AREA_MARK_TOOL_LAST = 524;
constexpr uint32_t BLIP_LIFETIME_MS = 20000;
constexpr int32_t EVEN_ROW_ENTRIES = 250;

bool is565() { return gDisplay.pixelFormat == PIXEL_FORMAT_565; }
uint16_t pick(const ColourPair& c) { return is565() ? c.c565 : c.c555; }

int32_t playableOrFull() {
    const int32_t s = gMapGrid.playableSize;
    return s <= 0 ? 500 : s;
}

// The first table entry of screen row r.
int64_t screenRowStart(int32_t r) {
    // Rows come in pairs, 250 entries for the even row and 251 for the odd one. Row 5 therefore
    // starts two pairs plus 250 entries into the table.
    return static_cast<int64_t>(r / 2) * SCREEN_ROW_PAIR + (r % 2) * EVEN_ROW_ENTRIES;
}

uint16_t applyFog(uint16_t c, uint8_t fog) {
    if (fog == 0) return c;
    // Fog 1 to 18 still gives 100 percent, and 247 or more gives 0, which is black. Fog 95 picks
    // entry 5, 44 percent, and turns a red of 31 into 13.
    const int32_t percent = FOG_BRIGHTNESS[std::min(fog / 19, 13)];
    const bool wide = is565();
    const uint32_t redShift = wide ? 11 : 10;
    const uint32_t greenMask = wide ? 63 : 31;
    const uint32_t r = ((c >> redShift) & 31u) * static_cast<uint32_t>(percent) / 100;
    const uint32_t g = ((c >> 5) & greenMask) * static_cast<uint32_t>(percent) / 100;
    const uint32_t b = (c & 31u) * static_cast<uint32_t>(percent) / 100;
    return static_cast<uint16_t>((r << redShift) | (g << 5) | b);
}

bool isDotFlyType(int32_t type) {
    switch (type) {
    case 11: case 21: case 27: case 49: case 50: case 51: case 52: case 56: case 57:
        return true;
    default:
        return false;
    }
}

// Any peep on the tile is enough, while flies count only if one in the tile's list has a dot type.
// Slot 0 is treated as no tile.
bool tileHasUnit(int32_t slot) {
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return false;
    const MapGrid& g = gMapGrid;
    if (g.peepCellHead[slot] != 0) return true;
    int32_t fly = g.flyCellHead[slot];
    if (fly == 0) return false;
    // A list longer than the pool is a broken one.
    for (int32_t guard = 0; fly != 0 && guard < FLY_SLOTS; ++guard) {
        const FlyRecord* f = gFlyPool.flyInSlot(fly);
        if (f == nullptr) break;
        if (isDotFlyType(f->type())) return true;
        fly = f->nextInTile;
    }
    return false;
}

void putPixel(const MinimapSurface& t, int32_t x, int32_t y, uint16_t c) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    // The pitch counts pixels, not bytes; drawFrame halves the surface's byte pitch for this.
    t.pixels[static_cast<int64_t>(y) * t.pitch + x] = c;
}

// Whether eight list heads in a row are all empty.
bool noListHeads(const uint16_t* heads) {
    uint64_t a;
    uint64_t b;
    // Reads 16 bytes as two words, and memcpy makes that valid at any alignment. The caller must
    // make sure that eight entries remain.
    std::memcpy(&a, heads, 8);
    std::memcpy(&b, heads + 4, 8);
    return (a | b) == 0;
}

// Screen row of a table index at or past the row's first entry.
int32_t screenRowOfIndex(int64_t index) {
    // The inverse of screenRowStart for indices of zero or more. Position 250 within a pair is the
    // first entry of the odd row.
    const int64_t pair = index / SCREEN_ROW_PAIR;
    return static_cast<int32_t>(2 * pair + (index - pair * SCREEN_ROW_PAIR >= EVEN_ROW_ENTRIES ? 1 : 0));
}

// The dots of the units on a panel. Panel row i shows screen row r =
// firstRow + i (with row r + 1 at half density, which draws only rows
// whose r * sy is even): its entries firstColumn - 2 .. firstColumn +
// columnsShown - 1, counted on from the row's first table index, so that an
// entry past a row's end is one of the next row's. Units are few and the
// tiles the panel reaches many, so the band of screen rows the panel reaches
// is scanned in memory order for a unit's list head, and each tile that has
// a unit is dotted wherever a panel row reaches its table index.
struct UnitDots {
    MinimapSurface target;
    // dens columns take sx pixels and dens rows take sy pixels. With sx 2, sy 1 and density 2, a
    // column is one pixel wide and two rows share one pixel line.
    int32_t x, y, clipRight, clipBottom, dotWidth, dotHeight, sx, sy, dens;
    int32_t firstRow, firstColumn, rowsShown, columnsShown;

    bool rowDrawn(int32_t r) const {
        const int32_t i = r - firstRow;
        if (i < 0 || i >= rowsShown || r < 0 || r >= SCREEN_ROWS) return false;
        // With sy 1 at half density only even rows pass, as an odd row would land on the same
        // pixel line. With sy 2 each row has its own line and passes.
        return dens != 2 || (r * sy) % 2 == 0;
    }

    void dot(int32_t r, int32_t c) const {
        // r is a screen row, but c already counts from firstColumn and may be -1 or -2. Whatever
        // falls left of x or above y is clipped below.
        const int32_t py = y + ((r - firstRow) * sy) / dens;
        const int32_t px = x + (c * sx) / dens;
        for (int32_t dy = 0; dy < dotHeight; ++dy) {
            const int32_t ty = py + dy;
            if (ty < y || ty >= clipBottom) continue;
            for (int32_t dx = 0; dx < dotWidth; ++dx) {
                const int32_t tx = px + dx;
                if (tx < x || tx >= clipRight) continue;
                putPixel(target, tx, ty, DOT_COLOUR);
            }
        }
    }

    // Every panel row that reaches table index `index`: through its own
    // screen row (`lead` 0) or, at half density, through the next (`lead` 1).
    void dotIndex(int64_t index) const {
        for (int32_t lead = 0; lead < (dens == 2 ? 2 : 1); ++lead) {
            // A panel row starts two entries before firstColumn, so this is the last table
            // position where a screen row can begin and still reach the index.
            const int64_t last = index - firstColumn + 2;  // the row starts at or before it
            if (last < 0) continue;
            for (int32_t shown = screenRowOfIndex(last); shown >= 0; --shown) {
                const int64_t c = index - screenRowStart(shown) - firstColumn;
                // c grows with each step to an earlier row, so once it passes the panel's width no
                // earlier row can reach the index.
                if (c >= columnsShown) break;
                const int32_t r = shown - lead;
                if (c >= -2 && rowDrawn(r) && (lead == 0 || shown < SCREEN_ROWS)) dot(r, static_cast<int32_t>(c));
            }
        }
    }

    void draw(const int32_t* table, int32_t rotationTable) const {
        // The table indices the panel rows reach.
        int32_t rowFirst = -1;
        int32_t rowLast = -1;
        for (int32_t i = 0; i < rowsShown; ++i) {
            if (!rowDrawn(firstRow + i)) continue;
            if (rowFirst < 0) rowFirst = firstRow + i;
            rowLast = firstRow + i;
        }
        if (rowFirst < 0 || columnsShown + 2 <= 0) return;
        // At half density the last drawn row also shows the row after it, so the band must take
        // that row in.
        if (dens == 2 && rowLast + 1 < SCREEN_ROWS) ++rowLast;
        // The bounds are clipped to the table here, and the test before table[index] relies on it
        // to stay inside.
        const int64_t lowest = std::max<int64_t>(0, screenRowStart(rowFirst) + firstColumn - 2);
        const int64_t highest =
            std::min<int64_t>(MAP_TILE_COUNT - 1, screenRowStart(rowLast) + firstColumn + columnsShown - 1);
        if (lowest > highest) return;
        const int32_t bandLow = screenRowOfIndex(lowest);
        const int32_t bandHigh = screenRowOfIndex(highest);
        const MapGrid& g = gMapGrid;
        const MapView& v = gMapView;
        for (int32_t ty = 0; ty < MAP_ROWS; ++ty) {
            // The unrotated tile (ux, uy) stands in screen row ux + uy - 249;
            // each table turns that into a sum or difference of tx and ty.
            int32_t from = 0;
            int32_t to = 0;
            // Solves the screen row formula for tx, so each map row is scanned only where it
            // crosses the band. For band rows 100 to 110 and ty 200 the default table gives tx 149
            // to 159. Tables 2 and 3 subtract tx, so there the band's ends swap places.
            switch (rotationTable) {
            case 1: from = bandLow - 250 + ty; to = bandHigh - 250 + ty; break;
            case 2: from = 749 - ty - bandHigh; to = 749 - ty - bandLow; break;
            case 3: from = ty + 250 - bandHigh; to = ty + 250 - bandLow; break;
            default: from = bandLow + 249 - ty; to = bandHigh + 249 - ty; break;
            }
            const MapRowRecord& row = v.rows[ty];
            // The width comes from the next row's first slot, so the row table needs an entry past
            // the last map row.
            const int32_t width = v.rows[ty + 1].firstSlot - row.firstSlot;
            from = std::max(from, row.firstX);
            to = std::min(to, row.firstX + width - 1);
            // slotOffset turns an x of this row into a slot, so the tiles of a row are scanned as
            // consecutive slots.
            for (int32_t slot = row.slotOffset + from, end = row.slotOffset + to; slot <= end; ++slot) {
                // Eight tiles at a time while their list heads are all empty.
                while (slot + 8 <= end + 1 && noListHeads(g.peepCellHead + slot) && noListHeads(g.flyCellHead + slot))
                    slot += 8;
                // The jump in steps of eight can end one past the last tile, which must not be
                // read as part of this row.
                if (slot > end) break;
                if ((g.peepCellHead[slot] | g.flyCellHead[slot]) == 0 || !tileHasUnit(slot)) continue;
                // Turns the tile back into its unrotated position, the form in which the screen
                // row and column formulas hold.
                const int32_t tx = slot - row.slotOffset;
                int32_t ux = tx;
                int32_t uy = ty;
                switch (rotationTable) {
                case 1: ux = 499 - ty; uy = tx; break;
                case 2: ux = 499 - tx; uy = 499 - ty; break;
                case 3: ux = ty; uy = 499 - tx; break;
                default: break;
                }
                const int32_t shown = ux + uy - 249;
                // The column within the row is ux - shown / 2. For ux 250 and uy 249 the row is
                // 250 and the column 125. The table must confirm the slot below before anything is
                // dotted.
                const int64_t index = screenRowStart(shown) + ux - shown / 2;
                if (index >= lowest && index <= highest && table[index] == slot) dotIndex(index);
            }
        }
    }
};
}  // namespace

void Minimap::reset() { *this = Minimap{}; }

// The colour is settled in layers. The first group of tests fixes it and shuts out the second
// group, plants may then replace either result, and fog darkens whatever is left. The low bits of
// the tile's variant choose among the shades of a kind, so equal ground still looks varied.
uint16_t Minimap::tileColour(int32_t slot) const {
    const MapGrid& g = gMapGrid;
    if (slot < 0 || slot >= MAP_TILE_COUNT) return 0;
    const uint32_t flags = g.tileFlags[slot];
    const uint32_t v = g.tileVariant[slot];
    const uint32_t veg = g.vegIndex[slot];
    // A network structure hides an ordinary one on the same tile. An index past the structure
    // slots counts as no structure.
    int32_t structure = g.networkStructureIndex[slot] != 0 ? g.networkStructureIndex[slot] : g.structureIndex[slot];
    if (structure >= STRUCTURE_SLOTS) structure = 0;
    const ColourPair ground = GROUND_COLOURS[v & 7];
    ColourPair c = ground;
    bool ruled = false;
    auto rule = [&](const ColourPair& p) {
        c = p;
        ruled = true;
    };
    // Tested before the off-map flag, so a tile with both flags gets the surround colour and not
    // black.
    if ((g.tileFlags2[slot] & TILE2_SURROUND) != 0) {
        rule(SURROUND_COLOUR);
    } else if ((flags & TILE_OFF_MAP) != 0) {
        rule({0, 0});
    } else if ((flags & TILE_GROUND_1) != 0) {
        rule(SPECKLE_8A[v & 7]);
    } else if ((flags & TILE_ITEM) != 0 && veg >= FIRST_GROUND_ITEM + 1) {
        const GroundItem* item = gVegetationManager.groundItemInSlot(static_cast<int32_t>(veg - FIRST_GROUND_ITEM));
        // A missing item counts as kind 0. Kinds without a colour still fix the ground colour, so
        // a blocking flag or structure on that tile does not show.
        const int32_t kind = item != nullptr ? item->kind : 0;
        if (kind >= 1 && kind <= 4)
            rule(ITEM_COLOURS_A[v & 3]);
        else if (kind >= 7 && kind <= 10)
            rule(ITEM_COLOURS_B[v & 3]);
        else
            rule(ground);
    }
    if (!ruled) {
        if ((flags & TILE_BLOCKING) != 0) {
            c = BLOCK_COLOURS[v & 3];
        } else if ((flags & TILE_GROUND_2) != 0) {
            // These tests run in order of precedence: blocking and this ground flag win over a
            // structure, and so does TILE_FIELD_B. The black for TILE_FIELD_A and emitters gives
            // way to a structure.
            c = ROCK_COLOURS[v & 3];
        } else if ((flags & (TILE_FIELD_A | TILE_EMITTER)) != 0 && structure == 0) {
            c = {0, 0};
        } else if ((flags & TILE_FIELD_B) != 0) {
            c = DARK_RED_COLOURS[v & 3];
        } else if (structure != 0) {
            const StructureTypeDef* def = structureTypeDef(gStructureManager.records[structure].type());
            const int32_t cls = def != nullptr ? def->minimapClass : 0;
            // The class is checked against the table's range first, so a negative class or one of
            // 12 and above falls back to the ground colour.
            const ColourPair p = cls >= 0 && cls < 12 ? CLASS_COLOURS[cls] : NO_CLASS_COLOUR;
            c = p.c555 == NO_CLASS_COLOUR.c555 ? ground : p;
        }
    }
    // Plants show over every rule.
    if ((flags & (TILE_PLANT | TILE_PLANT_AREA)) != 0 && veg < FIRST_GROUND_ITEM) {
        const VegRecord* plant = gVegetationManager.recordInSlot(static_cast<int32_t>(veg));
        // A missing record becomes kind 0 and takes the default shades, like any kind without a
        // case of its own.
        const int32_t kind = plant != nullptr ? plant->kind : 0;
        switch (kind) {
        case 8: c = PLANT_COLOURS_8[v & 3]; break;
        case 7: c = PLANT_KIND_7; break;
        case 9: c = PLANT_KIND_9; break;
        case 10: c = PLANT_KIND_10; break;
        default: c = VEG_FREE_COLOURS[v & 3]; break;
        }
    }
    return applyFog(pick(c), g.viewedFog()[slot]);
}

uint16_t Minimap::areaMarkColour(int32_t slot) const {
    const MapGrid& g = gMapGrid;
    if (slot < 0 || slot >= MAP_TILE_COUNT) return 0;
    const int32_t mark = g.areaMark[slot];
    // A tile with a zone but no mark is still shown, in the colour of mark 0. Only tiles with
    // neither are black.
    if (mark == 0 && g.zoneMap[slot] == 0) return 0;
    return pick(AREA_MARK_COLOURS[mark & 31]);
}

template <typename Colour>
void Minimap::drawRows(int32_t first, int32_t count, Colour colour) {
    // Callers count in bands of five screen rows, so 100 bands cover the map and first 10 with
    // count 10 means rows 50 to 99. Maps of up to 250 are drawn enlarged from row 125 on, so their
    // bands 0 to 24 draw nothing.
    const int32_t s = playableOrFull();
    const bool small = s <= 250;
    const int32_t r0 = small ? 125 : 0;
    const int32_t from = std::max(r0, first * 5);
    const int32_t to = std::min(500 - r0 + 1, (first + count) * 5);
    const MapRotation rotation = gMapGrid.rotation;
    const int32_t* table = gMapView.screenSlots(rotation);
    for (int32_t r = from; r < to; ++r) {
        const int64_t start = screenRowStart(r);
        if (small) {
            // The central entries, two pixels each; the odd rows half a
            // tile to the left.
            const int32_t y = r - 125;
            if (y < 0 || y >= PREVIEW_SIZE) continue;
            uint16_t* row = picture + y * PREVIEW_SIZE;
            const int32_t shift = r % 2 == 0 ? 1 : 0;
            for (int32_t k = 0; k <= 125; ++k) {
                // The enlarged picture begins at entry 62 of each row. Entry 72 is k 10 and lands
                // on pixels 21 and 22 in an even row, 20 and 21 in an odd one.
                const int64_t index = start + 62 + k;
                const uint16_t c = index < MAP_TILE_COUNT ? colour(table[index]) : 0;
                const int32_t x = 2 * k + shift;
                if (x < PREVIEW_SIZE) row[x] = c;
                if (x + 1 < PREVIEW_SIZE) row[x + 1] = c;
            }
        } else {
            // Every other screen row, one pixel an entry.
            if (r % 2 != 0) continue;
            const int32_t y = r / 2;
            if (y >= PREVIEW_SIZE) continue;
            uint16_t* row = picture + y * PREVIEW_SIZE;
            for (int32_t x = 1; x < PREVIEW_SIZE; ++x) {
                const int64_t index = start + x;
                row[x] = index < MAP_TILE_COUNT ? colour(table[index]) : 0;
            }
        }
    }
    // Only a pass over the whole map records the rotation. A partial one leaves the rest of the
    // picture as it was, so it must not count as drawn for the new rotation.
    if (first == 0 && count >= 100) drawnRotation = static_cast<int32_t>(rotation);
}

void Minimap::drawTerrainRows(int32_t first, int32_t count) {
    drawRows(first, count, [this](int32_t slot) { return tileColour(slot); });
}

// Nothing more is drawn over the terrain rows; kept for the callers that
// pair it with them.
void Minimap::drawRowsHook(int32_t, int32_t) {}

void Minimap::drawAreaMarkRows(int32_t first, int32_t count) {
    drawRows(first, count, [this](int32_t slot) { return areaMarkColour(slot); });
}

void Minimap::restartRedraw(int32_t mode) {
    app::traceCall("Minimap::restartRedraw", mode);
    // Any mode other than 0 makes the following drawPanel calls refresh ten bands each, so the
    // picture is complete after ten calls. Mode 0 stops a refresh that is under way.
    redrawMode = mode;
    nextBand = 0;
}

void Minimap::drawPanel(const MinimapSurface& target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags,
                        int32_t cx, int32_t cy, int32_t sx, int32_t sy) {
    // cx and cy are the centre column and row with MINIMAP_CENTRE, otherwise the top left corner.
    // sx and sy must not be 0, since the panel's size is divided by them.
    const MapView& view = gMapView;
    const int32_t s = playableOrFull();
    const int32_t d = 500 - s;
    const bool small = s <= 250;
    int32_t minColumn, minRow, rowLimit, maxColumn;
    // The limits are in table columns and screen rows, and narrow panels get slightly tighter
    // ones. For a playable size of 160, d is 340, and a narrow panel is held to columns 86 to 163
    // and rows 172 to 330.
    if (w < 250) {
        minColumn = d / 4 + 1;
        minRow = d / 2 + 2;
        rowLimit = 500 - d / 2;
        maxColumn = rowLimit / 2 - 2;
    } else {
        minColumn = d / 4;
        minRow = d / 2;
        rowLimit = 500 - d / 2;
        maxColumn = rowLimit / 2;
    }
    // A turned map cannot wait for the bands, because old and new rotation would show side by
    // side, so the whole picture is drawn at once.
    if (static_cast<int32_t>(gMapGrid.rotation) != drawnRotation) drawTerrainRows(0, 100);
    if (redrawMode != 0) {
        const bool marks = gGameMode.state == STATE_EDITOR && gInGameInterface.commandMode >= AREA_MARK_TOOL_FIRST &&
                           gInGameInterface.commandMode <= AREA_MARK_TOOL_LAST;
        if (marks)
            drawAreaMarkRows(nextBand, 10);
        else
            drawTerrainRows(nextBand, 10);
        nextBand += 10;
        if (nextBand >= 100) {
            redrawMode = 0;
            nextBand = 0;
        }
    }

    const int32_t dens = (flags & MINIMAP_HALF_DENSITY) != 0 ? 2 : 1;
    panelX = x;
    panelY = y;
    panelWidth = w;
    panelHeight = h;
    scaleX = sx;
    scaleY = sy;
    density = dens;
    // The number of table entries that fit. A width of 200 with sx 4 at half density shows 100
    // columns of two pixels each.
    const int32_t columnsShown = (w / sx) * dens;
    const int32_t rowsShown = (h / sy) * dens;
    const int32_t viewColumns = view.visibleColumns - 5;
    // The frame's far edges as offsets from its near ones. With 30 visible columns, 79 rows, sx 2,
    // sy 1 and half density they are 25 and 38.
    const int32_t frameWidth = (viewColumns * sx) / dens - 1 + sx / dens;
    const int32_t frameHeight = (view.visibleRows * sy) / dens - 1;

    int32_t frameColumn, frameRow;
    bool frameShown = true;
    if (columnsShown > s / 2) {
        // The panel is wider than the map, so the map is centred in it. A size of 160 with 100
        // columns shown starts at column 85 - 10 = 75. The frame is dropped, not clamped, when its
        // corner lies before the limits.
        firstColumn = d / 4 - (columnsShown - s / 2) / 2;
        firstRow = d / 2 - (rowsShown - s) / 2;
        frameColumn = cx - viewColumns / 2;
        frameRow = cy - view.visibleRows / 2;
        if (frameColumn < minColumn || frameRow < minRow) frameShown = false;
    } else {
        if ((flags & MINIMAP_CENTRE) != 0) {
            firstColumn = cx - columnsShown / 2;
            firstRow = cy - rowsShown / 2;
            frameColumn = cx - viewColumns / 2;
            frameRow = cy - view.visibleRows / 2;
        } else {
            firstColumn = frameColumn = cx;
            firstRow = frameRow = cy;
        }
        // The lower limit is applied last and wins if the two cross. Window and frame are clamped
        // separately, so near the map's edge the frame moves off the panel's centre.
        firstColumn = std::max(minColumn, std::min(firstColumn, maxColumn - columnsShown));
        firstRow = std::max(minRow, std::min(firstRow, rowLimit - rowsShown - 1));
        frameColumn = std::max(minColumn, std::min(frameColumn, maxColumn - view.visibleColumns + 5));
        frameRow = std::max(minRow, std::min(frameRow, rowLimit - view.visibleRows - 1));
    }

    // The picture window; what lies outside the picture shows black.
    int32_t copyX = x;
    int32_t copyWidth = w;
    // Converts the first column and row into picture pixels. The row is halved because the full
    // picture keeps every other screen row; for an enlarged map sy 2 makes up for that.
    int32_t sourceColumn = (firstColumn * sx) / dens;
    int32_t sourceRow = (firstRow / 2) * sy;
    if (small) {
        sourceColumn -= 125;
        sourceRow -= 125;
    }
    // The preview gets its own trims for two sizes. For 160 the copy covers x + 3 up to x + w - 2,
    // and the columns outside it keep the black that renderFullImage put there.
    if (target.pixels == previewPicture) {
        if (s == 160) {
            copyWidth -= 5;
            copyX += 3;
        } else if (s == 200) {
            copyX += 3;
            sourceColumn += 1;
            copyWidth -= 4;
        }
    }
    const bool blend = blendLevel > 0 && gBlendTable.built();
    const int32_t level = clampBlendLevel(blendLevel);
    const int32_t left = std::max(copyX, 0);
    const int32_t right = std::min(copyX + copyWidth, target.width);
    for (int32_t row = 0; row < h && left < right; ++row) {
        const int32_t ty = y + row;
        if (ty < 0 || ty >= target.height) continue;
        const int32_t py = sourceRow + row;
        uint16_t* out = target.pixels + static_cast<int64_t>(ty) * target.pitch;
        // Target columns whose source lies inside the picture row.
        const int32_t shift = sourceColumn - copyX;
        const bool rowInside = py >= 0 && py < PREVIEW_SIZE;
        // shift is what leads from a target column to a picture column. A shift of -10 makes the
        // picture begin at target column 10, and the columns before it stay black.
        const int32_t inFirst = rowInside ? std::max(left, -shift) : right;
        const int32_t inEnd = rowInside ? std::min(right, PREVIEW_SIZE - shift) : right;
        const uint16_t* source = rowInside ? picture + py * PREVIEW_SIZE + shift : nullptr;
        if (!blend) {
            // Black, the picture's part of the row, black.
            const int32_t from = std::min(std::max(inFirst, left), right);
            // Both ends are forced into left to right and into order, so a window that misses the
            // picture gives an empty copy and an all-black row.
            const int32_t to = std::max(from, std::min(inEnd, right));
            std::fill(out + left, out + from, uint16_t{0});
            if (to > from) std::memcpy(out + from, source + from, static_cast<size_t>(to - from) * 2);
            std::fill(out + to, out + right, uint16_t{0});
            continue;
        }
        for (int32_t tx = left; tx < right; ++tx) {
            const bool inside = tx >= inFirst && tx < inEnd;
            const uint16_t c = inside ? source[tx] : 0;
            // The two weights add up to BLEND_OPAQUE: a higher level keeps more of what the target
            // already shows. Columns outside the picture blend with black.
            out[tx] = static_cast<uint16_t>(gBlendTable.at(BLEND_OPAQUE - level, c) + gBlendTable.at(level, out[tx]));
        }
    }

    // The units, clipped to the panel and the target.
    const int32_t clipRight = std::min(x + w, target.width);
    const int32_t clipBottom = std::min(y + h, target.height);
    const UnitDots dots{target, x, y, clipRight, clipBottom, std::max(1, sx / dens), std::max(1, sy / dens), sx, sy,
                        dens, firstRow, firstColumn, rowsShown, columnsShown};
    // Drawn after the picture so that the copy does not cover the dots; the frame comes later
    // still and lies over them.
    dots.draw(view.screenSlots(gMapGrid.rotation), screenTableOfRotation(gMapGrid.rotation));

    // The level holds for one drawing only, so a caller that wants blending has to set it before
    // each call.
    blendLevel = 0;
    if ((flags & MINIMAP_VIEW_FRAME) != 0 && frameShown) {
        const int32_t fx = x + ((frameColumn - firstColumn) * sx) / dens;
        const int32_t fy = y + ((frameRow - firstRow) * sy) / dens;
        auto plot = [&](int32_t px, int32_t py) {
            if (px >= x && px < clipRight && py >= y && py < clipBottom) putPixel(target, px, py, FRAME_COLOUR);
        };
        for (int32_t i = 0; i <= frameWidth; ++i) {
            plot(fx + i, fy);
            plot(fx + i, fy + frameHeight);
        }
        for (int32_t i = 0; i <= frameHeight; ++i) {
            plot(fx, fy + i);
            plot(fx + frameWidth, fy + i);
        }
    }
}

void Minimap::drawFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    const MapView& view = gMapView;
    // The view's middle in table columns and screen rows. A scrollX of 3200 with 30 visible
    // columns gives 100 + 12 = 112.
    const int32_t cx = view.scrollX / 32 + (view.visibleColumns - 5) / 2;
    const int32_t cy = view.scrollY / 8 + view.visibleRows / 2;
    // While the centre stays the same and nobody asks for a redraw, nothing is drawn. Moving dots
    // and pending picture bands therefore advance only when a redraw is requested or the view
    // moves.
    if (redrawRequest != 0 || cx != lastCentreColumn || cy != lastCentreRow) {
        gDraw2D.selectTarget();
        const TargetSurface surface =
            gDraw2D.toBackBuffer != 0 ? gGfxManager.backBufferSurface() : gGfxManager.displaySurface();
        if (surface.pixels != nullptr && surface.pitch >= 2 && surface.width > 0 && surface.height > 0) {
            const bool small = playableOrFull() <= 250;
            const MinimapSurface target{surface.pixels, surface.width, surface.height, surface.pitch / 2};
            drawPanel(target, x, y, width, height, MINIMAP_CENTRE | MINIMAP_VIEW_FRAME | MINIMAP_HALF_DENSITY, cx, cy,
                      small ? 4 : 2, small ? 2 : 1);
        }
    }
    lastCentreColumn = cx;
    lastCentreRow = cy;
    redrawRequest = 0;
    panelDrawnFlag = 0;
    dotPhase = (dotPhase + 1) % 4;
}

void Minimap::scrollViewToClick() {
    // In this state the click moves the view only while the right button is down.
    if (gGameMode.state == STATE_IN_GAME_ALT && gGameMode.subState == SUBSTATE_ALTERNATIVE &&
        gMouseInput.rightDown == 0)
        return;
    // No panel drawn yet: nothing to map the click through.
    if (scaleX <= 0 || scaleY <= 0) return;
    MapView& view = gMapView;
    // Reverses the panel's scaling, then steps back half a view so the clicked tile ends up in the
    // middle. A click 100 pixels in, with scale 2, density 2, first column 20 and 30 visible
    // columns, gives (100 - 12 + 20) * 32 = 3456. Clicks near the edge are put right by
    // clampScroll.
    view.scrollX =
        (((gMouseInput.x - panelX) / scaleX) * density - (view.visibleColumns - 5) / 2 + firstColumn) * 32;
    view.scrollY = (((gMouseInput.y - panelY) / scaleY) * density - view.visibleRows / 2 + firstRow) * 8;
    view.clampScroll();
}

void Minimap::renderFullImage(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::memset(previewPicture, 0, sizeof previewPicture);
    const MapView& view = gMapView;
    const int32_t s = playableOrFull();
    const int32_t m = (500 - s) / 2;
    // Together with the next line this places the view near the top left limit of the playable
    // area. drawPanel needs a centre, and its own clamp or centring settles the final window.
    const int32_t minScrollColumn = ((m / 2 + 1) * 32) / 32;
    const int32_t minScrollRow = (8 * m + 8) / 8;
    const bool small = s <= 250;
    const MinimapSurface target{previewPicture, PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_SIZE};
    drawPanel(target, x, y, width, height, MINIMAP_CENTRE | MINIMAP_HALF_DENSITY,
              minScrollColumn + (view.visibleColumns - 5) / 2, minScrollRow + view.visibleRows / 2, small ? 4 : 2,
              small ? 2 : 1);
    // drawPanel has just replaced the stored panel place and scale with those of the preview. The
    // next drawFrame must draw again, or clicks would be mapped through the wrong panel.
    redrawRequest = 1;
}

int32_t Minimap::packPreview() {
    static uint8_t packed[PACKED_PREVIEW_BYTES];
    uint16_t palette[256] = {};
    int32_t used = 0;
    // Clears the lowest bit of red and blue and the lowest bit or two of green, so nearly equal
    // colours share one of the 256 palette entries.
    const uint16_t mask = is565() ? 0xf79e : 0xfbde;
    for (int32_t i = 0; i < PICTURE_PIXELS; ++i) {
        const uint16_t c = static_cast<uint16_t>(previewPicture[i] & mask);
        int32_t index = 0;
        bool found = false;
        for (int32_t k = 0; k < used; ++k) {
            if (palette[k] == c) {
                index = k;
                found = true;
                break;
            }
        }
        // Entries are given out in order of first appearance. Once 256 are used, a further new
        // colour keeps index 0 and so takes the colour of the first pixel.
        if (!found && used < 256) {
            index = used;
            palette[used++] = c;
        }
        packed[PALETTE_BYTES + i] = static_cast<uint8_t>(index);
    }
    for (int32_t k = 0; k < 256; ++k) {
        uint16_t c = k < used ? palette[k] : 0;
        // The palette is stored as 5-5-5 whatever the display uses, so a packed preview does not
        // depend on the pixel format. 0xf79e becomes 0x7bde; the green bit lost here was already
        // cleared by the mask.
        if (k < used && is565()) c = static_cast<uint16_t>(((c >> 1) & 0x7fe0) | (c & 0x1f));
        packed[2 * k] = static_cast<uint8_t>(c & 0xff);
        packed[2 * k + 1] = static_cast<uint8_t>(c >> 8);
    }
    // The packed bytes replace the pixels in place, so previewPicture cannot be drawn again until
    // unpackPreview has run.
    std::memcpy(previewPicture, packed, sizeof packed);
    return PACKED_PREVIEW_BYTES;
}

void Minimap::unpackPreview() {
    // The packed form is read from a copy: expanding in place would
    // overwrite the palette and the indices before they are read.
    static uint8_t packed[PACKED_PREVIEW_BYTES];
    std::memcpy(packed, previewPicture, sizeof packed);
    uint16_t palette[256];
    for (int32_t k = 0; k < 256; ++k) {
        uint16_t c = static_cast<uint16_t>(packed[2 * k] | (packed[2 * k + 1] << 8));
        // Widens green back to six bits with the lowest one 0, so 0x7bde becomes 0xf79e again.
        if (is565()) c = static_cast<uint16_t>(((c & 0xffe0) << 1) | (c & 0x1f));
        palette[k] = c;
    }
    for (int32_t i = 0; i < PICTURE_PIXELS; ++i) previewPicture[i] = palette[packed[PALETTE_BYTES + i]];
}

void Minimap::expireBlips() {
    const uint32_t now = platform::nowMs();
    for (int32_t i = 0; i < blipCount; ++i) {
        // A blip of exactly 20000 ms is still kept.
        if (now - blips[i].time <= BLIP_LIFETIME_MS) continue;
        // Closes the gap and keeps the order of the others. The return after it means one call
        // removes at most one blip, and further old ones go in later calls.
        for (int32_t k = i; k + 1 < blipCount; ++k) blips[k] = blips[k + 1];
        --blipCount;
        return;
    }
}
