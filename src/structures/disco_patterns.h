#pragma once
// The disco floor's light patterns: for each of the ten patterns and each
// of the 25 floor tiles, the action the tile plays and the step of the
// pattern at which it starts it. An eleventh row whose first value is -1
// ends the table.
#include <cstdint>

constexpr int32_t DISCO_PATTERN_COUNT = 10;
constexpr int32_t DISCO_TILES = 25;

struct DiscoTileCue {
    int32_t action;
    int32_t step;
};

extern const DiscoTileCue DISCO_PATTERNS[DISCO_PATTERN_COUNT + 1][DISCO_TILES];
