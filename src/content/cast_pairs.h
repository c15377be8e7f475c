#pragma once
// The cast pair table: one entry of eight words for each ordered pair of
// the named characters 1-20, at (A - 1) x 20 + (B - 1). Word 3 is how long
// an affection pact of A with B lasts, in units of 200 ticks (12-120, 0 for
// a character with itself); the other words are kept and not read.
#include <cstdint>

constexpr int32_t CAST_PAIR_IDS = 20;
constexpr int32_t CAST_PAIR_ENTRIES = CAST_PAIR_IDS * CAST_PAIR_IDS;
constexpr int32_t CAST_PAIR_WORDS = 8;
constexpr int32_t CAST_PAIR_PACT_WORD = 3;

struct CastPairEntry {
    int16_t words[CAST_PAIR_WORDS];
};

// The entry at the index; null outside 0-399.
const CastPairEntry* castPairEntry(int32_t index);
// Word 3 of the pair's entry; 0 unless both cast ids are 1-20.
int32_t castPairPactUnits(int32_t castA, int32_t castB);
