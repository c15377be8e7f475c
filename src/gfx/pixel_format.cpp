/*
 * Turns loaded 5-5-5 colours into 5-6-5 in place; a buffer must pass through once only, as a
 * second pass would shift its colours again.
 */
#include "gfx/pixel_format.h"

#include <cstring>

namespace {

template <bool KEYED>
void convertValues(void* buffer, size_t bytes) {
    auto* p = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i + 2 <= bytes; i += 2) {
        uint16_t v;
        std::memcpy(&v, p + i, 2);
        // Converted, the key 0xF81F would become 0xF01F and no longer match.
        if (KEYED && v == KEY_COLOUR) continue;
        v = convert555To565(v);
        std::memcpy(p + i, &v, 2);
    }
}

}  // namespace

void convertKeyedPixelsTo565(void* buffer, size_t bytes) { convertValues<true>(buffer, bytes); }

void convertPixelsTo565(void* buffer, size_t bytes) { convertValues<false>(buffer, bytes); }

void convertPaletteTo565(uint16_t* palette) {
    for (int i = 0; i < 256; ++i) palette[i] = convert555To565(palette[i]);
}
