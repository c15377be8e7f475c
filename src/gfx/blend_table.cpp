/*
 * Precomputes every 16-bit pixel at each of the 33 blend levels, so that blending at draw time is
 * two look-ups and an addition.
 */
#include "gfx/blend_table.h"

#include <cstring>

#include "gfx/pixel_format.h"

BlendTable gBlendTable;

void BlendTable::build(uint32_t pixelFormat) {
    // Per level, the scaled value of every channel value, then one OR of
    // three lookups per pixel.
    const bool is565 = pixelFormat == PIXEL_FORMAT_565;
    const int redShift = is565 ? 11 : 10;
    const uint32_t greenMask = is565 ? 63 : 31;
    for (int32_t L = 0; L < BLEND_LEVELS; ++L) {
        uint16_t red[32], green[64], blue[32];
        for (uint32_t v = 0; v < 32; ++v) {
            red[v] = static_cast<uint16_t>(((v * L) / 32) << redShift);
            blue[v] = static_cast<uint16_t>((v * L) / 32);
        }
        // Green has 64 values in 5-6-5 and 32 in 5-5-5. At level 16 a green of 63 becomes 31, the
        // half being cut off.
        for (uint32_t v = 0; v <= greenMask; ++v) green[v] = static_cast<uint16_t>(((v * L) / 32) << 5);
        uint16_t* out = entries_[L];
        for (uint32_t c = 0; c < 65536; ++c) {
            uint32_t r = (c >> redShift) & 31;
            uint32_t g = (c >> 5) & greenMask;
            out[c] = static_cast<uint16_t>(red[r] | green[g] | blue[c & 31]);
        }
    }
    // Set last, since a format other than 0 is what marks the table as built.
    format_ = is565 ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
}

void BlendTable::reset() {
    std::memset(entries_, 0, sizeof entries_);
    format_ = 0;
}
