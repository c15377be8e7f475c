#include "content/robot_leg_geometry.h"

namespace {

// Row 0 is the robots' own; the other rows are row 0 turned by 45 degrees
// a row, the way the foot directions turn.
constexpr LegOffset SIX_LEG_HIPS[HIP_OFFSET_ROWS][SIX_LEGS] = {
    {{37, -12}, {13, 12}, {-13, 37}, {-37, 12}, {-13, -13}, {12, -37}},
    {{35, 18}, {1, 18}, {-35, 17}, {-35, -18}, {0, -18}, {35, -18}},
    {{12, 37}, {-12, 13}, {-37, -13}, {-12, -37}, {13, -13}, {37, 12}},
    {{-18, 35}, {-18, 1}, {-17, -35}, {18, -35}, {18, 0}, {18, 35}},
    {{-37, 12}, {-13, -12}, {13, -37}, {37, -12}, {13, 13}, {-12, 37}},
    {{-35, -18}, {-1, -18}, {35, -17}, {35, 18}, {0, 18}, {-35, 18}},
    {{-12, -37}, {12, -13}, {37, 13}, {12, 37}, {-13, 13}, {-37, -12}},
    {{18, -35}, {18, -1}, {17, 35}, {-18, 35}, {-18, 0}, {-18, -35}},
};

constexpr LegOffset FOUR_LEG_HIPS[HIP_OFFSET_ROWS][FOUR_LEGS] = {
    {{35, -4}, {-2, 13}, {15, 18}, {-20, 3}},
    {{28, 22}, {-11, 8}, {-2, 23}, {-16, -12}},
    {{4, 35}, {-13, -2}, {-18, 15}, {-3, -20}},
    {{-22, 28}, {-8, -11}, {-23, -2}, {12, -16}},
    {{-35, 4}, {2, -13}, {-15, -18}, {20, -3}},
    {{-28, -22}, {11, -8}, {2, -23}, {16, 12}},
    {{-4, -35}, {13, 2}, {18, -15}, {3, 20}},
    {{22, -28}, {8, 11}, {23, 2}, {-12, 16}},
};

// Directions 0-5 and 31 are the robots' own; the rest follow from them by
// the circle's symmetry: 6 and 7 mirror 2 and 1, and every eighth entry
// is the one before it turned by a right angle.
constexpr LegOffset QUARTER[8] = {{17, -17}, {20, -14}, {22, -9}, {23, -5}, {24, 0}, {23, 5}, {22, 9}, {20, 14}};

constexpr LegOffset turned(LegOffset v, int32_t quarters) {
    for (int32_t i = 0; i < quarters; ++i) v = LegOffset{static_cast<int16_t>(-v.dy), v.dx};
    return v;
}

struct FootTable {
    LegOffset v[FOOT_DIRECTIONS];
};

constexpr FootTable buildFootTable() {
    FootTable t{};
    for (int32_t d = 0; d < FOOT_DIRECTIONS; ++d) t.v[d] = turned(QUARTER[d % 8], d / 8);
    return t;
}

constexpr FootTable FOOT = buildFootTable();
static_assert(FOOT.v[12].dx == 0 && FOOT.v[12].dy == 24 && FOOT.v[20].dx == -24 && FOOT.v[28].dy == -24);
static_assert(FOOT.v[31].dx == 14 && FOOT.v[31].dy == -20, "the last direction as the robots give it");

// Our sample robot kinds: level, standing tall, leaning forward, crouched.
constexpr int16_t LEG_HEIGHTS[LEG_HEIGHT_ROWS][SIX_LEGS] = {
    {0, 0, 0, 0, 0, 0},
    {4, 4, 4, 4, 4, 4},
    {3, 0, -3, -3, 0, 3},
    {-2, -2, -2, -2, -2, -2},
};

}  // namespace

LegOffset sixLegHipOffset(int32_t row, int32_t leg) { return SIX_LEG_HIPS[row][leg]; }

LegOffset fourLegHipOffset(int32_t row, int32_t leg) { return FOUR_LEG_HIPS[row][leg]; }

LegOffset footDirection(int32_t direction) { return FOOT.v[direction]; }

int32_t legHeightOffset(int32_t geometryRow, int32_t leg) {
    if (geometryRow < 0 || geometryRow >= LEG_HEIGHT_ROWS || leg < 0 || leg >= SIX_LEGS) return 0;
    return LEG_HEIGHTS[geometryRow][leg];
}

int32_t legGeometryRowOfKind(int32_t robotKind) {
    switch (robotKind) {
    case 46: return 1;
    case 49: return 2;
    case 50: return 3;
    default: return 0;
    }
}
