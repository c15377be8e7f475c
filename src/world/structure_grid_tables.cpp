/*
 * Answers questions of layout from constant tables and switches and keeps no state, so a result
 * depends on the arguments alone. occupancyBits gives the pattern of one footprint tile, and
 * occupiedFlags merges such a pattern into the word a tile already has. The two shape functions
 * judge the edge neighbours of a mask first and then share one search through the mask groups,
 * from which each takes its own shape. The rest turn codes into entrance entries, phrase files and
 * preview mark frames.
 */
#include "world/structure_grid_tables.h"

#include "world/tile_flags.h"

namespace {

constexpr uint32_t SOLID_PASSAGE = TILE_STRUCTURE_SOLID | TILE_STRUCTURE_PASSAGE;

// Mode 6's passages through a 9 x 9 footprint.
bool isMode6Passage(int32_t i) {
    // Entries run row by row, so i = row * 9 + column and the list holds for a side of 9 only. 4,
    // 22, 31, 49, 58 and 76 lie in column 4; 36-44 is the whole of row 4; 13-17 and 67-71 are
    // columns 4-8 of rows 1 and 7.
    return i == 4 || (i >= 13 && i <= 17) || i == 22 || i == 31 || (i >= 36 && i <= 44) || i == 49 || i == 58 ||
           (i >= 67 && i <= 71) || i == 76;
}

// The entrance entries of sizes 0-20 in rotations 0, 2, 4, 6. Sizes 3-14
// lie one tile in from a corner turning with the view; sizes 15-20 keep
// the size-14 entries in the last three columns.
constexpr int32_t ENTRANCE_INDEX[FOOTPRINT_MAX_SIZE + 1][4] = {
    {0, 0, 0, 0},         {0, 0, 0, 0},        {3, 2, 0, 1},        {4, 4, 4, 4},
    {10, 9, 5, 6},        {18, 16, 6, 8},      {28, 25, 7, 10},     {40, 36, 8, 12},
    {54, 49, 9, 14},      {70, 64, 10, 16},    {88, 81, 11, 18},    {108, 100, 12, 20},
    {130, 121, 13, 22},   {154, 144, 14, 24},  {180, 169, 15, 26},  {208, 169, 15, 26},
    {238, 169, 15, 26},   {270, 169, 15, 26},  {306, 169, 15, 26},  {340, 169, 15, 26},
    {376, 169, 15, 26},
};

// The twelve groups of masks both shape tables share, and the shape each
// group gives.
struct MaskGroup {
    int32_t masks[7];
    int32_t count;
    int32_t surround;
    int32_t edge;
};

// No mask stands in two groups, so their order does not matter; keep it so when adding one, since
// the search takes the first match.
constexpr MaskGroup MASK_GROUPS[] = {
    {{1}, 1, 7, 7},
    {{2, 3, 5, 6, 7, 253}, 6, 2, 3},
    {{4}, 1, 6, 6},
    {{8, 12, 20, 24, 28, 247}, 6, 3, 2},
    {{14, 15, 30, 31, 63, 159, 191}, 7, 10, 12},
    {{16}, 1, 5, 5},
    {{32, 48, 80, 96, 112, 223}, 6, 4, 1},
    {{56, 60, 120, 124, 126, 252, 254}, 7, 9, 11},
    {{64}, 1, 8, 8},
    {{65, 127, 128, 129, 192, 193}, 6, 1, 4},
    {{131, 135, 195, 199, 207, 231, 239}, 7, 11, 9},
    {{224, 225, 240, 241, 243, 249, 251}, 7, 12, 10},
};

constexpr int32_t OTHER_MASK_SHAPE = 15;

const MaskGroup* groupOfMask(int32_t mask) {
    for (const MaskGroup& g : MASK_GROUPS) {
        for (int32_t k = 0; k < g.count; ++k)
            if (g.masks[k] == mask) return &g;
    }
    return nullptr;
}

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

uint32_t occupancyBits(int32_t mode, int32_t i, int32_t size) {
    if (size < 1 || i < 0) return 0;
    // Row by row: entry 7 of a side of 5 is column 2 of row 1. The check above keeps the division
    // from a size of 0.
    const int32_t column = i % size;
    const int32_t row = i / size;
    switch (mode) {
    case 0: return TILE_STRUCTURE_SOLID;
    case 1: return TILE_STRUCTURE_FLOOR;
    case 2: return TILE_STRUCTURE_OPEN;
    case 3: return column == 0 || column == 3 ? TILE_STRUCTURE_SOLID : TILE_STRUCTURE_FLOOR;
    case 4: return row == 0 || row == 3 ? TILE_STRUCTURE_SOLID : TILE_STRUCTURE_FLOOR;
    case 5: return column == 4 || row == 4 ? SOLID_PASSAGE : TILE_STRUCTURE_SOLID;
    case 6: return isMode6Passage(i) ? SOLID_PASSAGE : TILE_STRUCTURE_SOLID;
    case 7: return row <= 6 ? TILE_STRUCTURE_SOLID : TILE_STRUCTURE_OPEN;
    case 8: return column < 5 && row < 5 ? TILE_STRUCTURE_SOLID : TILE_STRUCTURE_OPEN;
    default: return 0;
    }
}

bool occupancyLaysFloor(int32_t mode) { return mode == 1 || mode == 3 || mode == 4; }

uint32_t occupiedFlags(uint32_t flags, uint32_t pattern) {
    return (flags & ~(TILE_STRUCTURE_FLOOR | TILE_STRUCTURE_OPEN)) | pattern;
}

int32_t entranceIndex(int32_t size, int32_t rotation) {
    if (size < 0 || size > FOOTPRINT_MAX_SIZE) return 0;
    // Any rotation but 2, 4 and 6 reads the first column. Size 5 in rotation 2 gives entry 16,
    // which is row 3, column 1.
    const int32_t column = rotation == 2 ? 1 : rotation == 4 ? 2 : rotation == 6 ? 3 : 0;
    return ENTRANCE_INDEX[size][column];
}

int32_t surroundShapeOfMask(int32_t mask) {
    if (mask == 0) return 0;
    // 0xAA keeps up, right, down and left. Left and right alone (0x22) or up and down alone (0x88)
    // settle the shape whatever the corners hold.
    const int32_t edges = mask & 0xAA;
    if (edges == 0x22) return 14;
    if (edges == 0x88) return 13;
    const MaskGroup* g = groupOfMask(mask);
    return g != nullptr ? g->surround : OTHER_MASK_SHAPE;
}

int32_t edgeShapeOfMask(int32_t mask) {
    if (mask == 0) return 0;
    // These are all the masks with two opposite edge neighbours, which take shape 15 here before
    // the groups are asked. Mask 253 has up, right and down set (0xA8): it gives 15, while
    // surroundShapeOfMask finds its group and gives 2.
    switch (mask & 0xAA) {
    case 0x22:
    case 0x2A:
    case 0x88:
    case 0x8A:
    case 0xA2:
    case 0xA8:
    case 0xAA: return OTHER_MASK_SHAPE;
    default: break;
    }
    const MaskGroup* g = groupOfMask(mask);
    return g != nullptr ? g->edge : OTHER_MASK_SHAPE;
}

const char* placementReasonPhrase(int32_t reason) {
    switch (reason) {
    case REASON_CANNOT_AFFORD: return "computer\\placement_warning01";
    case REASON_BLOCKED: return "computer\\placement_warning02";
    case REASON_FIELD_A: return "computer\\placement_warning03";
    case REASON_FIELD_B: return "computer\\placement_warning04";
    case REASON_ENEMY_NEAR: return "computer\\placement_warning05";
    case REASON_AREA_MARKED_1: return "computer\\placement_warning06";
    case REASON_AREA_MARKED_2: return "computer\\placement_warning07";
    case REASON_AREA_MARKED_3: return "computer\\placement_warning08";
    default: return nullptr;
    }
}

// Writes through oneTile without a test, so it must point to a bool. It is cleared first and set
// in two branches only: items 8 and 44 both give 58, but just 44 marks a single tile.
int32_t editorItemMark(int32_t item, bool* oneTile) {
    *oneTile = false;
    const int32_t i = item;
    if (i == 521) return 55;
    if (i == 4 || i == 9 || i == 14 || i == 17 || i == 45 || i == 106 || i == 524) return 57;
    if (i == 8 || i == 15 || i == 522) return 58;
    if (i == 44 || i == 49) {
        *oneTile = true;
        return 58;
    }
    if (inRange(i, 10, 13)) return 59;
    if (i == 18) return 60;
    if (i == 2 || i == 3 || i == 23 || i == 36 || i == 37 || i == 39 || i == 520) return 62;
    if (i == 16 || i == 27 || inRange(i, 40, 43) || i == 50 || i == 51 || inRange(i, 130, 139) || inRange(i, 220, 225) ||
        i == 445 || i == 451 || i == 454 || i == 460 || i == 461 || i == 463 || i == 470 || i == 471 || i == 483 ||
        inRange(i, 489, 491) || i == 500 || inRange(i, 503, 509) || i == 514 || i == 533 || inRange(i, 537, 546)) {
        *oneTile = true;
        return 62;
    }
    if (i == 59 || i == 350 || i == 351 || inRange(i, 353, 356) || inRange(i, 358, 367) || inRange(i, 374, 384) ||
        i == 389 || inRange(i, 391, 394) || i == 396 || i == 397 || inRange(i, 399, 441) || i == 446 || i == 447 ||
        i == 449 || i == 456 || i == 458 || i == 464 || i == 469 || i == 472 || inRange(i, 478, 482) || i == 492 ||
        i == 510 || inRange(i, 515, 519) || inRange(i, 534, 536) || inRange(i, 547, 549))
        return 0;
    return 56;
}
