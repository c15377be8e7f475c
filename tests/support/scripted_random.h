#pragma once
// Sets the game's random table so that the main cursor gives the values
// in order, for tests whose outcome hangs on a draw.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "app/random_table.h"

namespace support {

inline void scriptMainRandom(std::initializer_list<int16_t> values) {
    const int16_t* v = values.begin();
    gRandomTable.mainValue = v[0];
    for (size_t i = 1; i < values.size(); ++i) gRandomTable.values[i - 1] = v[i];
    gRandomTable.mainCursor = 0;
}

}  // namespace support
