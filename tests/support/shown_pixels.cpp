/*
 * Copies the display's primary surface into one vector, stepping from row to row by the pitch but
 * taking only the width, so pixels past the visible row are left out.
 */
#include "support/shown_pixels.h"

#include <cstddef>

#include "app/display.h"

namespace support {

std::vector<uint16_t> shownPixels() {
    const Surface16 s = gDisplay.primarySurface();
    std::vector<uint16_t> pixels;
    pixels.reserve(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    for (int32_t y = 0; y < s.height; ++y) {
        const uint16_t* row = s.pixels + static_cast<ptrdiff_t>(y) * s.pitchPixels;
        pixels.insert(pixels.end(), row, row + s.width);
    }
    return pixels;
}

}  // namespace support
