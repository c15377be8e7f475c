#include "content/shake_table.h"

#include <array>
#include <cstddef>

namespace {

// The quake's opening jolts and their repeats.
constexpr int8_t OPENING[70] = {
    10, 12, 0, 6, 6, 0, 8, 0, 10, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,  //
    0,  3,  0, 9, 0, 14, 0, 18, 0, 20, 0, 3, 0, 9, 0, 14, 0, 18, 0, 20,  //
    0,  3,  0, 9, 0, 14, 0, 18, 0, 20, 0, 3, 0, 9, 0, 14, 0, 18, 0, 20,  //
    10, 0,  8, 0, 6, 0,  4, 0,  2, 0,
};

constexpr int32_t WOBBLE_FIRST = 70;
constexpr int32_t WOBBLE_END = 270;

// Our own after-shake: a swing between the amplitude and a third of it,
// the amplitude falling from 9 to 0 over the 200 steps.
constexpr std::array<int8_t, SHAKE_TABLE_SIZE> build() {
    std::array<int8_t, SHAKE_TABLE_SIZE> t{};
    for (int32_t k = 0; k < WOBBLE_FIRST; ++k) t[static_cast<std::size_t>(k)] = OPENING[k];
    for (int32_t k = WOBBLE_FIRST; k < WOBBLE_END; ++k) {
        const int32_t amplitude = (WOBBLE_END - 1 - k) * 10 / (WOBBLE_END - WOBBLE_FIRST);
        t[static_cast<std::size_t>(k)] = static_cast<int8_t>(k % 2 == 0 ? amplitude : amplitude / 3);
    }
    return t;
}

}  // namespace

constinit const std::array<int8_t, SHAKE_TABLE_SIZE> SHAKE_TABLE = build();

int32_t shakeOffset(int32_t quakeCounter) {
    if (quakeCounter < 0) quakeCounter = 0;
    if (quakeCounter >= SHAKE_TABLE_SIZE) quakeCounter = SHAKE_TABLE_SIZE - 1;
    return SHAKE_TABLE[static_cast<std::size_t>(quakeCounter)];
}
