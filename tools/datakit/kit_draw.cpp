/*
 * Builds a 256-entry palette by moving each colour channel in even steps from one end colour to
 * the other.
 */
#include "kit_draw.h"

namespace datakit {

support::Palette rampPalette(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1) {
    support::Palette p{};
    for (int32_t i = 0; i < 256; ++i) {
        // Multiplying before dividing keeps the steps: 0 to 31 at i = 128 gives 15.
        auto mix = [&](int32_t a, int32_t b) { return a + (b - a) * i / 255; };
        p[static_cast<size_t>(i)] = rgb555(mix(r0, r1), mix(g0, g1), mix(b0, b1));
    }
    return p;
}

}  // namespace datakit
