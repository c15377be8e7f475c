#pragma once
// The cast attribute table: the personality, likes, pacing, starting
// training, need rates and emphases of each character, by column, for the
// cast ids 0-26. A character's template words are filled from its column
// values (the peep manager knows which column feeds which word).
#include <cstdint>

constexpr int32_t CAST_ATTRIBUTE_COLUMNS = 71;
constexpr int32_t CAST_ATTRIBUTE_IDS = 27;

// The value of a column for a cast id; 0 outside the table.
int32_t castAttribute(int32_t column, int32_t castId);
