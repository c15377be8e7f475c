/*
 * Computes one blink cycle's levels at compile time, then picks one by the tick's remainder.
 */
#include "content/status_blink_levels.h"

#include <array>

namespace {

constexpr std::array<uint8_t, STATUS_BLINK_PERIOD> blinkLevels() {
    // Ticks 0-29 and 75-89 keep this zero, so the icon is solid there.
    std::array<uint8_t, STATUS_BLINK_PERIOD> t{};
    for (int32_t k = 0; k < 15; ++k) {
        t[30 + k] = static_cast<uint8_t>(2 * (k + 1));  // 2 … 30
        t[45 + k] = STATUS_BLINK_HIDDEN;
        t[60 + k] = static_cast<uint8_t>(30 - 2 * k);  // 30 … 2
    }
    return t;
}
constexpr std::array<uint8_t, STATUS_BLINK_PERIOD> LEVELS = blinkLevels();

}  // namespace

int32_t statusBlinkLevel(uint32_t gameTick) { return LEVELS[gameTick % STATUS_BLINK_PERIOD]; }
