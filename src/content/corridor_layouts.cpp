#include "content/corridor_layouts.h"

namespace {

constexpr int32_t LAYOUTS = CORRIDOR_LAYOUT_LAST - CORRIDOR_LAYOUT_FIRST + 1;

// Corridor pieces (kind 0) step down the picture's diagonal; the joints
// (kind 1) and the end caps (kind 2) sit on them.
constexpr CorridorPiece TABLE[LAYOUTS][CORRIDOR_LAYOUT_PIECES] = {
    {{1, 0, 0, 120}, {1, 0, 32, 136}, {0, 0, 0, 0}},
    {{1, 0, 0, 120}, {1, 0, 32, 136}, {2, 0, 64, 152}, {1, 2, 96, 168}, {0, 0, 0, 0}},
    {{2, 0, 0, 120}, {1, 1, 32, 136}, {2, 0, 64, 120}, {0, 0, 0, 0}},
    {{3, 0, 16, 110}, {3, 0, 48, 126}, {1, 1, 80, 142}, {1, 2, 112, 158}, {0, 0, 0, 0}},
    {{1, 0, 0, 104}, {2, 0, 32, 120}, {3, 0, 64, 136}, {4, 0, 96, 152}, {1, 1, 128, 168}, {0, 0, 0, 0}},
    {{4, 0, 0, 120}, {4, 0, 32, 104}, {4, 0, 64, 88}, {1, 1, 96, 120}, {1, 1, 32, 152}, {1, 2, 0, 168},
     {1, 2, 128, 136}, {4, 0, 96, 72}},
};

}  // namespace

const CorridorPiece* corridorLayout(int32_t layout) {
    if (layout < CORRIDOR_LAYOUT_FIRST || layout > CORRIDOR_LAYOUT_LAST) return nullptr;
    return TABLE[layout - CORRIDOR_LAYOUT_FIRST];
}
