#pragma once
// The sprite sets and frames the rebuild passes draw the ground with, as
// plain functions of a tile's codes so that every shape can be checked
// without a map.
#include <cstdint>

// Sprite sets of the ground.
constexpr int32_t SET_FIELD_B = 3;
constexpr int32_t SET_ITEM_GROUND = 7;
constexpr int32_t SET_GROUND_KINDS = 9;
constexpr int32_t SET_SURROUND_PLAIN = 10;
constexpr int32_t SET_FIELD_A_INNER = 15;
constexpr int32_t SET_GROUND_UNDERLAY = 20;  // layer 1 of every ground tile, frame 1
constexpr int32_t SET_EDGE_SHAPES = 39;
constexpr int32_t SET_FIELD_A_EDGES = 40;
constexpr int32_t SET_SURROUND_DAMAGED = 58;
constexpr int32_t SET_SURROUND_LANDING = 102;
constexpr int32_t SET_BLOCKS = 119;
constexpr int32_t SET_SURROUND_CORRIDOR = 121;
constexpr int32_t SET_BLOCKS_SEE_THROUGH = 129;
constexpr int32_t SET_PLAIN_GROUND = 255;

// The start-up sets above whose images are ground tiles (raw diamonds).
constexpr bool isGroundTileSet(int32_t set) {
    return set == SET_GROUND_KINDS || set == SET_SURROUND_PLAIN || set == SET_FIELD_A_INNER ||
           set == SET_GROUND_UNDERLAY || set == SET_SURROUND_DAMAGED || set == SET_SURROUND_LANDING ||
           set == SET_SURROUND_CORRIDOR || set == 132;
}

// The last frame each set's pictures must hold.
constexpr int32_t BLOCK_FRAMES = 944;
constexpr int32_t FIELD_B_FRAMES = 152;
constexpr int32_t ITEM_GROUND_FRAMES = 8;
constexpr int32_t GROUND_KIND_FRAMES = 32;
constexpr int32_t SURROUND_FRAMES = 105;
constexpr int32_t EDGE_FRAMES = 68;
constexpr int32_t PLAIN_GROUND_FRAMES = 8100;

// First frame of the blocks of each size 1-8 in set 119.
constexpr int32_t BLOCK_BASE[9] = {0, 1, 17, 49, 121, 249, 349, 493, 689};
constexpr int32_t BLOCK_SIZE_MAX = 8;

// terrainCode on blocking terrain: order | variant << 8 | size << 12.
constexpr int32_t blockCodeSize(uint16_t code) { return (code >> 12) & 0xF; }
constexpr int32_t blockCodeVariant(uint16_t code) { return (code >> 8) & 0xF; }
constexpr int32_t blockCodeOrder(uint16_t code) { return code & 0xFF; }
constexpr uint16_t blockCode(int32_t order, int32_t size, int32_t variant) {
    return static_cast<uint16_t>((order & 0xFF) | (size << 12) | ((variant & 0xF) << 8));
}
// Variants of a block of each size: 16 for size 1, 8 up to size 4, then 4.
constexpr int32_t blockVariantMask(int32_t size) { return size == 1 ? 15 : size <= 4 ? 7 : 3; }
// A block's frame in set 119; 0 for a size outside 1-8, which no block has.
constexpr int32_t blockFrame(int32_t size, int32_t variant, int32_t order) {
    if (size < 1 || size > BLOCK_SIZE_MAX) return 0;
    return BLOCK_BASE[size] + (variant & blockVariantMask(size)) * size * size + order;
}

// terrainCode on a painted field: the kind in bits 0-4, the line bit, the
// tile's index in its block in bits 6-10 and the block's variant in 12-15.
constexpr uint16_t FIELD_EDGE = 1;
constexpr uint16_t FIELD_INTERIOR = 2;
constexpr uint16_t FIELD_BLOCK_2 = 4;
constexpr uint16_t FIELD_BLOCK_3 = 8;
constexpr uint16_t FIELD_BLOCK_4 = 16;
constexpr uint16_t FIELD_KIND_BITS = 0x1F;
constexpr uint16_t FIELD_LINE = 32;
constexpr uint16_t FIELD_MAY_JOIN = 2048;  // while the editor pass runs
constexpr int32_t fieldCodeIndex(uint16_t code) { return (code >> 6) & 0x1F; }
constexpr int32_t fieldCodeVariant(uint16_t code) { return (code >> 12) & 0xF; }
constexpr int32_t fieldBlockSize(uint16_t code) {
    switch (code & FIELD_KIND_BITS) {
    case FIELD_BLOCK_2: return 2;
    case FIELD_BLOCK_3: return 3;
    case FIELD_BLOCK_4: return 4;
    default: return 0;
    }
}
// The edge neighbours of one field are at most a straight pair.
constexpr bool isFieldLine(uint8_t sameFieldMask) {
    switch (sameFieldMask & 0xAA) {
    case 0x00:
    case 0x02:
    case 0x08:
    case 0x20:
    case 0x22:
    case 0x80:
    case 0x88: return true;
    default: return false;
    }
}

// Field B in set 3: an edge tile beside other ground, other edge and
// interior tiles, and the tiles of 2 x 2, 3 x 3 and 4 x 4 blocks by their
// order in the block for the view's rotation.
constexpr int32_t fieldBEdgeFrame(bool besideOtherGround, uint16_t variant) {
    return (besideOtherGround ? 21 : 33) + (variant & 7);
}
constexpr int32_t fieldBBlockFrame(int32_t size, int32_t blockVariant, int32_t order) {
    const int32_t v = blockVariant & 3;
    switch (size) {
    case 2: return 37 + 4 * v + order;
    case 3: return 53 + 9 * v + order;
    case 4: return 89 + 16 * v + order;
    default: return 0;
    }
}

// Field A's edge tiles in set 40 by the mask m of neighbours that are other
// ground; 0 when the mask names no edge (the tile is drawn as an inner one).
constexpr int32_t fieldAEdgeFrame(uint8_t m, uint16_t variant) {
    struct Row {
        int32_t base;
        int32_t modulus;
        uint8_t masks[7];
        int32_t count;
    };
    constexpr Row ROWS[] = {
        {1, 8, {2, 3, 5, 6, 7, 253}, 6},
        {25, 8, {8, 12, 20, 24, 28, 247}, 6},
        {45, 4, {14, 15, 30, 31, 63, 159, 191}, 7},
        {17, 8, {32, 48, 80, 96, 112, 223}, 6},
        {41, 4, {56, 60, 120, 124, 126, 252, 254}, 7},
        {9, 8, {65, 127, 128, 129, 192, 193}, 6},
        {33, 4, {131, 135, 195, 199, 207, 231, 239}, 7},
        {37, 4, {224, 225, 240, 241, 243, 249, 251}, 7},
    };
    // The listed masks without an edge neighbour (5, 20, 65, 80: two
    // corners) are looked up like the others.
    for (const Row& row : ROWS) {
        for (int32_t k = 0; k < row.count; ++k) {
            if (row.masks[k] == m) return row.base + variant % row.modulus;
        }
    }
    if ((m & 0xAA) != 0) return 0;
    switch (m) {
    case 1: return 57 + variant % 4;
    case 4: return 53 + variant % 4;
    case 16: return 45 + variant % 4;
    case 64: return 49 + variant % 4;
    default: return 0;
    }
}
constexpr int32_t fieldALineFrame(uint16_t variant) { return 65 + variant % 4; }

// Ground kinds 1 and 2 in set 9 and item ground in set 7.
constexpr int32_t groundKind1Frame(uint16_t variant) { return (variant & 31) + 1; }
constexpr int32_t groundKind2Frame(uint16_t variant) { return (variant & 15) + 1; }
constexpr int32_t itemGroundFrame(uint16_t variant) { return (variant & 7) + 1; }

// The edge shape e beside a structure, in set 39.
constexpr int32_t edgeShapeFrame(int32_t e, uint16_t variant) {
    if (e >= 1 && e <= 4) return (variant & 7) + 1 + 8 * (e - 1);
    if (e >= 5 && e <= 12) return (variant & 3) + 33 + 4 * (e - 5);
    return (variant & 3) + 65;
}

// The surround shape 1-15 of a free tile beside a structure; column is the
// tile's place in its row. 0 for any other shape.
constexpr int32_t surroundFrame(int32_t shape, int32_t column, int32_t row) {
    const int32_t c = column % 16;
    const int32_t r = row % 16;
    switch (shape) {
    case 1: return 9 + c;
    case 2: return 40 - r;
    case 3: return 41 + c;
    case 4: return 72 - r;
    case 5: return 5;
    case 6: return 6;
    case 7: return 3;
    case 8: return 4;
    case 9: return 1;
    case 10: return 2;
    case 11: return 7;
    case 12: return 8;
    case 13: return 73 + c;
    case 14: return 104 - r;
    case 15: return 105;
    default: return 0;
    }
}

// The plain ground: a 90 x 90-tile picture in 100 blocks of 9 x 9 tiles,
// turned with the view. order9 gives the rotation-0 order of a tile (c, r)
// in a 9 x 9 square.
template <typename Order9>
constexpr int32_t plainGroundFrame(int32_t x, int32_t y, int32_t rotation, Order9 order9) {
    const int32_t u = x % 90;
    const int32_t w = y % 90;
    int32_t c = u;
    int32_t r = w;
    switch (rotation) {
    case 2: c = w; r = 89 - u; break;
    case 4: c = 89 - u; r = 89 - w; break;
    case 6: c = 89 - w; r = u; break;
    default: break;
    }
    return ((c / 9) * 10 + r / 9) * 81 + order9(c % 9, r % 9) + 1;
}
