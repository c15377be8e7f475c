#pragma once
// The leg geometry of walking robots: where each leg's hip sits for the
// body's direction, how far a foot reaches in each of 32 directions, and
// how much higher or lower each leg of a robot kind stands.
#include <cstdint>

struct LegOffset {
    int16_t dx;
    int16_t dy;
};

// One row of hip offsets per four body directions (32-code facings
// 90-93, 94-97, ...).
constexpr int32_t HIP_OFFSET_ROWS = 8;
constexpr int32_t SIX_LEGS = 6;
constexpr int32_t FOUR_LEGS = 4;
constexpr int32_t FOOT_DIRECTIONS = 32;
constexpr int32_t LEG_HEIGHT_ROWS = 4;

// Row 0-7 and leg 0-5 (0-3); the caller keeps both in range.
LegOffset sixLegHipOffset(int32_t row, int32_t leg);
LegOffset fourLegHipOffset(int32_t row, int32_t leg);
// A foot's reach in direction 0-31: a circle of radius 24 map pixels from
// (17, -17), an eighth of a right angle per step.
LegOffset footDirection(int32_t direction);
// The height a leg (0-5) of a robot's geometry row adds to its clearance;
// 0 for a row or leg the table does not have.
int32_t legHeightOffset(int32_t geometryRow, int32_t leg);
// The geometry row of a robot kind (41, 46, 49, 50 in that order), 0 for
// any other kind.
int32_t legGeometryRowOfKind(int32_t robotKind);
