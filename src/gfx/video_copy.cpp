#include <algorithm>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"

namespace {

// Where the video player stages a frame before it is copied.
constexpr int32_t DISPLAY_STAGE_X = 200;
constexpr int32_t DISPLAY_STAGE_Y = 100;

struct VideoBlock {
    const uint16_t* source = nullptr;
    ptrdiff_t sourcePitch = 0;  // pixels
    uint16_t* dest = nullptr;
    ptrdiff_t destPitch = 0;
    int32_t w = 0;
    int32_t h = 0;
};

uint16_t* pixelAt(const TargetSurface& s, int32_t x, int32_t y) {
    return s.pixels + static_cast<ptrdiff_t>(y) * (s.pitch / 2) + x;
}

// Cuts the block to both surfaces. Videos are meant to be placed inside the
// destination, but their size comes from the file: a block that reaches
// past any edge is cut there rather than written past the row.
bool placeBlock(int32_t w, int32_t h, int32_t x, int32_t y, bool toBackBuffer, VideoBlock& out) {
    const TargetSurface src = toBackBuffer ? gGfxManager.displaySurface() : gGfxManager.backBufferSurface();
    const TargetSurface dst = toBackBuffer ? gGfxManager.backBufferSurface() : gGfxManager.displaySurface();
    if (src.pixels == nullptr || dst.pixels == nullptr) return false;
    int32_t sx = toBackBuffer ? DISPLAY_STAGE_X : 0;
    int32_t sy = toBackBuffer ? DISPLAY_STAGE_Y : 0;
    w = std::min<int64_t>(w, static_cast<int64_t>(src.width) - sx);
    h = std::min<int64_t>(h, static_cast<int64_t>(src.height) - sy);
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    h = std::min<int64_t>(h, static_cast<int64_t>(dst.height) - y);
    w = std::min<int64_t>(w, static_cast<int64_t>(dst.width) - x);
    if (w < 1 || h < 1) return false;
    out.source = pixelAt(src, sx, sy);
    out.sourcePitch = src.pitch / 2;
    out.dest = pixelAt(dst, x, y);
    out.destPitch = dst.pitch / 2;
    out.w = w;
    out.h = h;
    return true;
}

// A staged pixel in the display's format; bit 15 marks the pixels to copy.
inline uint16_t videoPixel(uint16_t v, bool is565) {
    return is565 ? convert555To565(v) : static_cast<uint16_t>(v & 0x7FFF);
}

}  // namespace

void GfxManager::copyVideoFrameKeyed(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer) {
    VideoBlock b;
    if (!placeBlock(w, h, x, y, toBackBuffer != 0, b)) return;
    const bool is565 = gDisplay.pixelFormat == PIXEL_FORMAT_565;
    for (int32_t j = 0; j < b.h; ++j) {
        const uint16_t* s = b.source + j * b.sourcePitch;
        uint16_t* d = b.dest + j * b.destPitch;
        for (int32_t i = 0; i < b.w; ++i)
            if ((s[i] & 0x8000) != 0) d[i] = videoPixel(s[i], is565);
    }
}

void GfxManager::copyVideoFrameBlended(int32_t w, int32_t h, int32_t x, int32_t y, int32_t level,
                                       int32_t toBackBuffer) {
    VideoBlock b;
    if (!placeBlock(w, h, x, y, toBackBuffer != 0, b)) return;
    level = clampBlendLevel(level);
    const bool is565 = gDisplay.pixelFormat == PIXEL_FORMAT_565;
    const uint16_t* frame = gBlendTable.level(BLEND_OPAQUE - level);
    const uint16_t* under = gBlendTable.level(level);
    for (int32_t j = 0; j < b.h; ++j) {
        const uint16_t* s = b.source + j * b.sourcePitch;
        uint16_t* d = b.dest + j * b.destPitch;
        for (int32_t i = 0; i < b.w; ++i)
            if ((s[i] & 0x8000) != 0) d[i] = static_cast<uint16_t>(frame[videoPixel(s[i], is565)] + under[d[i]]);
    }
}
