#pragma once
// How well two characters of the cast get on, -100..100: symmetric, 0 on
// the diagonal, and 0 for any pair with a cast id outside 1-20.
#include <cstdint>

// Cast ids 0-20 have a row; the named characters are 1-20.
constexpr int32_t CAST_AFFINITY_IDS = 21;

int32_t castAffinity(int32_t castA, int32_t castB);
