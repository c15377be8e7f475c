// The water ripple: a wave started by a drop in the middle of a 127 x 127
// grid, simulated once for 88 frames and kept as quarter frames of surface
// heights, then drawn by moving each pixel of a back-buffer square by the
// slope of the surface under it.
#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "gfx/draw2d.h"
#include "gfx/facing.h"
#include "gfx/gfx_manager.h"

uint8_t Draw2D::rippleFrames[RIPPLE_FRAMES][RIPPLE_FRAME_BYTES] = {};

namespace {

constexpr int32_t GRID = 127;
constexpr int32_t GRID_CELLS = GRID * GRID;
constexpr int16_t DROP_HEIGHT = 900;
// The part of the grid a stored frame keeps; row and column 63 stay level.
constexpr int32_t STORED = 63;

void storeFrame(int32_t k, const int16_t* grid) {
    uint8_t* out = Draw2D::rippleFrames[k];
    for (int32_t r = 0; r < STORED; ++r)
        for (int32_t c = 0; c < STORED; ++c) {
            const int32_t v = (grid[r * GRID + c] + 130) / 5;
            out[r * RIPPLE_QUARTER + c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
}

bool isFlat(const int16_t* grid) { return std::all_of(grid, grid + GRID_CELLS, [](int16_t v) { return v == 0; }); }

// The height at a pixel (0-125) of the area: the quarter mirrored about the
// area's centre.
int32_t mirrored(int32_t i) { return i < 125 - i ? i : 125 - i; }

}  // namespace

void Draw2D::buildRippleFrames() {
    // Each frame needs only the two before it.
    std::unique_ptr<int16_t[]> work(new (std::nothrow) int16_t[3 * GRID_CELLS]());
    if (work == nullptr) return;
    std::fill(&rippleFrames[0][0], &rippleFrames[0][0] + sizeof rippleFrames, RIPPLE_LEVEL);
    auto frame = [&](int32_t k) { return work.get() + (k % 3) * GRID_CELLS; };

    int16_t* first = frame(0);
    first[63 * GRID + 63] = first[63 * GRID + 64] = first[64 * GRID + 63] = first[64 * GRID + 64] = DROP_HEIGHT;
    storeFrame(0, first);
    for (int32_t k = 1; k < RIPPLE_FRAMES; ++k) {
        const int16_t* previous = frame(k - 1);
        if (isFlat(previous)) break;
        const int16_t* older = k >= 2 ? frame(k - 2) : nullptr;
        int16_t* next = frame(k);
        for (int32_t r = 1; r < GRID - 1; ++r) {
            for (int32_t c = 1; c < GRID - 1; ++c) {
                const int16_t* p = previous + r * GRID + c;
                const int32_t around = p[-GRID - 1] + p[-GRID] + p[-GRID + 1] + p[-1] + p[1] + p[GRID - 1] +
                                       p[GRID] + p[GRID + 1];
                int32_t v = (around >> 2) - (older != nullptr ? older[r * GRID + c] : 0);
                v -= v >> 4;
                next[r * GRID + c] = static_cast<int16_t>(v);
            }
        }
        storeFrame(k, next);
    }
}

void Draw2D::drawRipple(int32_t x, int32_t y, int32_t frame) {
    const TargetSurface s = gGfxManager.backBufferSurface();
    if (s.pixels == nullptr || s.pitch < 2) return;
    const ptrdiff_t rowPixels = s.pitch / 2;
    // The square keeps a pixel's distance from the right and bottom edges
    // and is cut at all four.
    const int32_t c0 = static_cast<int32_t>(std::clamp<int64_t>(-static_cast<int64_t>(x), 0, RIPPLE_AREA));
    const int32_t r0 = static_cast<int32_t>(std::clamp<int64_t>(-static_cast<int64_t>(y), 0, RIPPLE_AREA));
    const int32_t c1 = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(s.width) - 1 - x, 0, RIPPLE_AREA));
    const int32_t r1 = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(s.height) - 1 - y, 0, RIPPLE_AREA));
    if (c0 >= c1 || r0 >= r1) return;

    const uint8_t* heights = rippleFrames[wrapIndex(frame, RIPPLE_FRAMES)];
    auto h = [&](int32_t r, int32_t c) -> int32_t { return heights[mirrored(r) * RIPPLE_QUARTER + mirrored(c)]; };
    constexpr int32_t LOCAL_WIDTH = RIPPLE_AREA + 1;
    std::array<uint16_t, LOCAL_WIDTH * RIPPLE_AREA> local;
    for (int32_t r = r0; r < r1; ++r) {
        for (int32_t c = c0; c < c1; ++c) {
            const int32_t here = h(r, c);
            int64_t sx = static_cast<int64_t>(x) + c + here - h(r, c + 1);
            int64_t sy = static_cast<int64_t>(y) + r + here - h(r + 1, c);
            if (sx < 0 || sx >= s.width || sy < 0 || sy >= s.height) {
                sx = static_cast<int64_t>(x) + c;
                sy = static_cast<int64_t>(y) + r;
            }
            local[static_cast<size_t>(r * LOCAL_WIDTH + c)] = s.pixels[sy * rowPixels + sx];
        }
    }
    for (int32_t r = r0; r < r1; ++r) {
        uint16_t* to = s.pixels + (static_cast<ptrdiff_t>(y) + r) * rowPixels + (static_cast<ptrdiff_t>(x) + c0);
        std::copy(local.begin() + r * LOCAL_WIDTH + c0, local.begin() + r * LOCAL_WIDTH + c1, to);
    }
}
