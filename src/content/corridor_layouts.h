#pragma once
// The corridor option dialog's layouts 2-7: up to eight pieces each, drawn
// from the sets of their kind at an offset in the dialog's picture. The
// game's own table is data of its interface; these pieces are ours.
#include <cstdint>

struct CorridorPiece {
    int32_t imageBase;  // 0 ends the layout
    int32_t kind;       // 0 set 756, 1 set 757, 2 set 758
    int32_t dx;
    int32_t dy;
};

constexpr int32_t CORRIDOR_LAYOUT_FIRST = 2;
constexpr int32_t CORRIDOR_LAYOUT_LAST = 7;
constexpr int32_t CORRIDOR_LAYOUT_PIECES = 8;

// The eight rows of a layout (2-7); null for another number.
const CorridorPiece* corridorLayout(int32_t layout);
