/*
 * Both public functions run through copyBlock, which picks the two surfaces, cuts the rectangle to
 * them and walks what is left. Each marked pixel is put into the display's format and handed, with
 * the pixel already at its destination, to the caller's function, whose result is stored. Nothing
 * is copied unless the display has started and both surfaces have pixels.
 */
#include "gfx/video_frame_copy.h"

#include <algorithm>

#include "app/display.h"

namespace {

constexpr int32_t BACK_BUFFER_ROWS = BACK_BUFFER_HEIGHT - 2;

struct Plane {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;  // pixels
    int32_t width = 0;
    int32_t height = 0;
};

bool planes(int32_t toBackBuffer, Plane* from, Plane* to, int32_t* fromX, int32_t* fromY) {
    if (gDisplay.started == 0 || gDisplay.displayPixels == nullptr || gDisplay.backBufferPixels == nullptr) return false;
    // The display's pitch is in bytes, hence the halving to 16-bit pixels; the back buffer's rows
    // are exactly its width apart.
    Plane display{gDisplay.displayPixels, gDisplay.pitch / 2, gDisplay.modeWidth, gDisplay.modeHeight};
    Plane back{gDisplay.backBufferPixels, BACK_BUFFER_WIDTH, BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS};
    if (toBackBuffer != 0) {
        *from = display;
        *to = back;
        *fromX = 200;
        *fromY = 100;
    } else {
        *from = back;
        *to = display;
        *fromX = 0;
        *fromY = 0;
    }
    return true;
}

uint16_t toDisplayFormat(uint16_t v) {
    if (gDisplay.pixelFormat == platform::PIXELS_565) {
        // Blue stays in place while green and red move up one bit, leaving green's new lowest bit
        // 0. The masks drop the bit 15 mark: 0xFFFF becomes 0x1F + 0x7C0 + 0xF800 = 0xFFDF.
        return static_cast<uint16_t>((v & 0x1F) + 2 * (v & 0x3E0) + 2 * (v & 0x7C00));
    }
    return static_cast<uint16_t>(v & 0x7FFF);
}

// Each channel of c scaled by level / 32, truncated.
uint16_t scaled(uint16_t c, int32_t level) {
    uint32_t v = c;
    if (gDisplay.pixelFormat == platform::PIXELS_565) {
        uint32_t r = ((v >> 11) * static_cast<uint32_t>(level)) / 32;
        uint32_t g = (((v >> 5) & 63) * static_cast<uint32_t>(level)) / 32;
        uint32_t b = ((v & 31) * static_cast<uint32_t>(level)) / 32;
        return static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
    uint32_t r = (((v >> 10) & 31) * static_cast<uint32_t>(level)) / 32;
    uint32_t g = (((v >> 5) & 31) * static_cast<uint32_t>(level)) / 32;
    uint32_t b = ((v & 31) * static_cast<uint32_t>(level)) / 32;
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

template <typename Put>
void copyBlock(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer, Put put) {
    Plane from, to;
    int32_t fromX = 0, fromY = 0;
    if (!planes(toBackBuffer, &from, &to, &fromX, &fromY)) return;
    // The block never reads past its staging surface ...
    w = std::min<int64_t>(w, from.width - fromX);
    h = std::min<int64_t>(h, from.height - fromY);
    // ... and is cut to the destination on all four sides.
    int64_t skipX = x < 0 ? -static_cast<int64_t>(x) : 0;
    int64_t skipY = y < 0 ? -static_cast<int64_t>(y) : 0;
    // Columns cut off on the left are skipped in the source too, so the picture does not shift.
    // With x = -10, w = 64 and a destination 640 wide, skipX is 10 and 54 columns are copied, from
    // source column 10 to column 0.
    int64_t cols = std::min<int64_t>(w - skipX, to.width - std::max<int64_t>(x, 0));
    int64_t rows = std::min<int64_t>(h - skipY, to.height - std::max<int64_t>(y, 0));
    if (cols <= 0 || rows <= 0) return;
    for (int64_t r = 0; r < rows; ++r) {
        const uint16_t* in = from.pixels + (fromY + skipY + r) * from.pitch + fromX + skipX;
        uint16_t* out = to.pixels + (std::max<int64_t>(y, 0) + r) * to.pitch + std::max<int64_t>(x, 0);
        for (int64_t c = 0; c < cols; ++c) {
            // The mark is tested on the staged value because the conversion removes it. Unmarked
            // pixels leave the destination as it was.
            if (in[c] & 0x8000) out[c] = put(toDisplayFormat(in[c]), out[c]);
        }
    }
}

}  // namespace

void copyVideoFrameKeyed(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer) {
    copyBlock(w, h, x, y, toBackBuffer, [](uint16_t p, uint16_t) { return p; });
}

void copyVideoFrameBlended(int32_t w, int32_t h, int32_t x, int32_t y, int32_t level, int32_t toBackBuffer) {
    // TODO: read the graphics engine's blend table once it has one; the
    // sums below are the same values.
    level = std::clamp(level, 0, 32);
    // The weights add up to 32, so no channel's sum can overflow into its neighbour. Each part is
    // truncated separately: at level 8, 31 over 31 gives 23 + 7 = 30, slightly darker than either.
    copyBlock(w, h, x, y, toBackBuffer, [level](uint16_t p, uint16_t d) {
        return static_cast<uint16_t>(scaled(p, 32 - level) + scaled(d, level));
    });
}
