#pragma once
// Facing codes. One 16-bit number holds a facing, and its range tells how
// finely the turn is divided: 0-7 (8 directions), 60-75 (16), 90-121 (32),
// 130-193 (64). The first code of each range is the same direction, and
// codes grow in the same turning sense in all four.
#include <cstdint>

#include "world/map_rotation.h"

constexpr int32_t FACING8_FIRST = 0;
constexpr int32_t FACING16_FIRST = 60;
constexpr int32_t FACING32_FIRST = 90;
constexpr int32_t FACING64_FIRST = 130;

// The first code of the encoding of `codes` directions (8, 16, 32 or 64).
int32_t facingRangeStart(int32_t codes);

// The encoding (8, 16, 32 or 64) a facing's value belongs to when it is
// converted: below 8, below 76, below 122, otherwise.
int32_t facingSourceCodes(int32_t facing);

// The facing in the encoding of `codes` directions (8, 16, 32 or 64), by
// the conversion table; divisions truncate toward zero. Any other `codes`
// returns the facing unchanged.
int32_t convertFacing(int32_t facing, int32_t codes);

// The encoding an action of `directions` directions keeps its facings in:
// 8 up to 8 directions, 16 up to 16, 32 up to 32, 64 up to 64; 0 (facings
// left unconverted) above 64.
int32_t encodingForDirections(int32_t directions);

// The facing turned back by the view rotation (0, 2, 4 or 6 eighths of a
// turn) within the encoding of `codes` directions.
int32_t unrotateFacing(int32_t facing, int32_t codes, MapRotation rotation);

// a mod n in 0 .. n-1 for n > 0, negative a wrapping upward.
inline int32_t wrapIndex(int32_t a, int32_t n) {
    int32_t r = a % n;
    return r < 0 ? r + n : r;
}
