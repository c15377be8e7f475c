/*
 * Hands out image lists by cycle number, each as a pointer and a length into constant arrays that
 * outlive the caller's use.
 */
#include "content/colonist_panel_frames.h"

#include <array>

namespace {

constexpr uint16_t TRAINING_800[] = {26, 27, 28, 29, 30, 31, 32};
constexpr uint16_t TRAINING_1200[] = {33, 34, 35, 36, 37, 38, 39};
constexpr uint16_t TRAINING_1600[] = {40, 41, 42, 43, 44, 45, 46};
// Runs up to 50 and back down, stopping at 48 so that the wrap to 47 shows neither end twice.
constexpr uint16_t TRAINING_2000[] = {47, 48, 49, 50, 49, 48};
constexpr uint16_t TRAINING_MOST[] = {51, 52, 53, 54, 53, 52};
constexpr uint16_t RELATIONSHIPS[] = {56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67};

// Image 1 for most of the cycle; the eye blinks (2-4) twice and the head
// turns (5-16) once near its end.
constexpr std::array<uint16_t, 186> centreViewCycle() {
    // At 75 ms an image the 186 entries take 13.95 seconds; the blinks start at entries 60 and
    // 110, the head turn at 160.
    std::array<uint16_t, 186> c{};
    for (uint16_t& i : c) i = 1;
    for (int32_t k = 0; k < 3; ++k) {
        c[60 + k] = static_cast<uint16_t>(2 + k);
        c[110 + k] = static_cast<uint16_t>(2 + k);
    }
    for (int32_t k = 0; k < 12; ++k) c[160 + k] = static_cast<uint16_t>(5 + k);
    return c;
}
constexpr std::array<uint16_t, 186> CENTRE_VIEW = centreViewCycle();

}  // namespace

ImageCycle colonistPanelCycle(int32_t cycle) {
    // The lengths are written by hand and must follow any change to the lists.
    switch (cycle) {
    case CYCLE_TRAINING_800: return {TRAINING_800, 7};
    case CYCLE_TRAINING_1200: return {TRAINING_1200, 7};
    case CYCLE_TRAINING_1600: return {TRAINING_1600, 7};
    case CYCLE_TRAINING_2000: return {TRAINING_2000, 6};
    case CYCLE_TRAINING_MOST: return {TRAINING_MOST, 6};
    case CYCLE_RELATIONSHIPS: return {RELATIONSHIPS, 12};
    case CYCLE_CENTRE_VIEW: return {CENTRE_VIEW.data(), static_cast<int32_t>(CENTRE_VIEW.size())};
    default: return {nullptr, 0};
    }
}
