/*
 * Answers how long a pact between two characters lasts from a table fixed at compile time. The
 * durations are written as a square grid, which buildEntries spreads into the flat list of
 * eight-word entries that castPairEntry serves by index. castPairPactUnits turns two cast ids into
 * such an index and reads the duration back. The grid is not symmetric, so the order of the ids
 * matters: 1 with 2 gives 94, 2 with 1 gives 93.
 */
#include "content/cast_pairs.h"

#include <array>
#include <cstddef>

namespace {

// Word 3 by the two cast ids: pairs who get on better keep a pact longer.
constexpr int16_t PACT_UNITS[CAST_PAIR_IDS][CAST_PAIR_IDS] = {
    {  0,  94,  70,  46,  98,  85, 104,  81,  78,  82,  69,  88,  86, 100,  33,  53,  56, 108,  89,  39},  // 1
    { 93,   0,  29,  75,  84,  71,  64,  67,  43,  62,  71,  80,  83,  38,  73,  39,  58,  72,  75,  57},  // 2
    { 73,  28,   0,  72,  43,  62,  71,  64,  50,  81,  78,  33,  31,  77,  86,  51,  63,  58,  77,  59},  // 3
    { 43,  78,  71,   0,  56,  86,  46,  49,  42,  50,  70,  73,  71,  64,  50,  59,  35,  60,  64,  67},  // 4
    { 99,  81,  46,  55,   0,  77,  75,  73,  87,  74,  72,  54,  57,  76,  58,  72,  59, 100,  93,  53},  // 5
    { 85,  72,  59,  89,  76,   0,  94,  75,  84,  76,  74,  67,  65,  73,  71,  96,  61,  86,  78,  66},  // 6
    {103,  64,  72,  43,  78,  93,   0,  72,  86,  73,  76,  96,  99,  59,  57,  39, 107,  77,  97,  73},  // 7
    { 84,  66,  64,  50,  70,  78,  71,   0,  72,  70,  73,  44,  42,  56,  70,  46,  55,  69,  83,  65},  // 8
    { 75,  46,  49,  42,  88,  81,  89,  71,   0,  61,  70,  68,  66,  53,  45,  38,  57,  87,  85,  23},  // 9
    { 83,  59,  84,  49,  74,  77,  70,  73,  60,   0,  72,  54,  57,  71,  69,  88,  59,  68,  76,  53},  // 10
    { 69,  72,  75,  73,  71,  74,  77,  70,  73,  71,   0,  72,  70,  30,  71,  53,  67,  70,  84,  66},  // 11
    { 87,  80,  34,  70,  57,  66,  96,  45,  65,  57,  71,   0, 120,  27,  51,  55,  58,  67, 113,  62},  // 12
    { 89,  82,  31,  72,  54,  68,  98,  42,  67,  54,  73, 120,   0,  29,  48,  57,  60,  64, 115,  59},  // 13
    { 97,  41,  76,  64,  77,  70,  62,  55,  53,  72,  27,  30,  28,   0,  61,  65,  57,  76,  91,  61},  // 14
    { 34,  70,  89,  49,  58,  72,  54,  73,  44,  69,  72,  48,  51,  60,   0,  77,  59,  41,  76,  69},  // 15
    { 53,  40,  48,  62,  71,  96,  40,  43,  41,  87,  53,  56,  54,  68,  76,   0,  72,  32,  68,  66},  // 16
    { 55,  58,  64,  32,  62,  60, 107,  56,  54,  62,  66,  58,  61,  54,  62,  71,   0,  45,  75,  89},  // 17
    {111,  71,  58,  61,  97,  89,  76,  69,  88,  65,  73,  66,  64,  77,  38,  35,  44,   0,  99,  38},  // 18
    { 86,  78,  76,  64,  94,  75, 100,  82,  85,  77,  81, 116, 114,  91,  77,  65,  78,  98,   0,  67},  // 19
    { 40,  54,  62,  66,  53,  67,  70,  68,  22,  53,  67,  59,  62,  60,  69,  67,  86,  41,  66,   0},  // 20
};

constexpr std::array<CastPairEntry, CAST_PAIR_ENTRIES> buildEntries() {
    // The empty braces zero all eight words, so the seven that the loop leaves alone read as 0.
    std::array<CastPairEntry, CAST_PAIR_ENTRIES> entries{};
    for (int32_t a = 0; a < CAST_PAIR_IDS; ++a)
        for (int32_t b = 0; b < CAST_PAIR_IDS; ++b)
            entries[static_cast<std::size_t>(a * CAST_PAIR_IDS + b)].words[CAST_PAIR_PACT_WORD] = PACT_UNITS[a][b];
    return entries;
}

constexpr std::array<CastPairEntry, CAST_PAIR_ENTRIES> ENTRIES = buildEntries();

}  // namespace

// The pointer leads into a constant table that lasts for the whole run, so callers may keep it and
// must not free it.
const CastPairEntry* castPairEntry(int32_t index) {
    if (index < 0 || index >= CAST_PAIR_ENTRIES) return nullptr;
    return &ENTRIES[static_cast<std::size_t>(index)];
}

int32_t castPairPactUnits(int32_t castA, int32_t castB) {
    // Both ids need their own check, as a bad one can still give a valid index: A = 1 with B = 21
    // would land on entry 20, which belongs to 2 with 1.
    if (castA < 1 || castA > CAST_PAIR_IDS || castB < 1 || castB > CAST_PAIR_IDS) return 0;
    // Ids count from 1 and entries from 0: A = 2, B = 1 gives 1 x 20 + 0 = 20. The check above
    // keeps the index within 0-399, so the result is not null here.
    return castPairEntry((castA - 1) * CAST_PAIR_IDS + (castB - 1))->words[CAST_PAIR_PACT_WORD];
}
