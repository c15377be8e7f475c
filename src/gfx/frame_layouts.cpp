// The per-frame copy of the interface frame over the world.
#include "gfx/frame_layouts.h"

#include <algorithm>

#include "app/interface_colours.h"
#include "gfx/gfx_manager.h"
#include "ui/layout_manager.h"
#include "world/map_view.h"

namespace {

// Only x is tested for the end, so no real rectangle may start at column -1.
constexpr FrameLayoutRect END = {-1, 0, 0, 0};

constexpr FrameLayoutRect LOWER_BAR = {0, 472, 800, 62};

}  // namespace

// A negative y reaches above the area: the first rectangle of layout 1 covers rows -168 to 599,
// 768 in all.
const FrameLayoutRect FRAME_LAYOUTS[FRAME_LAYOUT_COUNT][FRAME_LAYOUT_RECTS] = {
    {{0, 0, 70, 600}, {70, 414, 41, 186}, {111, 421, 28, 179}, {139, 439, 24, 142}, {406, 0, 394, 29}, END},
    {{0, -168, 70, 768}, {70, 414, 41, 186}, {111, 421, 28, 179}, {139, 439, 24, 142}, {630, -168, 394, 29}, END},
    {{0, -424, 70, 1024}, {70, 414, 41, 186}, {111, 421, 28, 179}, {139, 439, 24, 142}, {886, -424, 394, 29}, END},
    {END},
    {LOWER_BAR, END},
    {END},
    {LOWER_BAR, END},
    {LOWER_BAR, END},
    {LOWER_BAR, END},
    {LOWER_BAR, END},
    {END},
};

void GfxManager::setFrameLayout(int32_t layout) {
    // Stored one higher so that 0 can mean no layout; a number out of range keeps the previous
    // choice.
    if (layout >= 0 && layout < FRAME_LAYOUT_COUNT) frameLayout = layout + 1;
}

void GfxManager::clearFrameLayout() { frameLayout = 0; }

void GfxManager::copyFrameLayout() {
    if (frameLayout < 1 || frameLayout > FRAME_LAYOUT_COUNT) return;
    const TargetSurface from = displaySurface();
    const TargetSurface to = backBufferSurface();
    if (from.pixels == nullptr || to.pixels == nullptr) return;
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    // Added to a display position, these give the matching back-buffer position.
    const int32_t dx = gMapView.screenOriginX;
    const int32_t dy = gMapView.screenOriginY;
    // Pixels of this colour are skipped, which leaves the world visible through the frame.
    const uint16_t key = COLOUR_MAGENTA;
    for (const FrameLayoutRect& r : FRAME_LAYOUTS[frameLayout - 1]) {
        if (r.x == -1) break;
        // Pixels outside either surface are left out: the columns that lie
        // inside both are the same on every row, so they are cut once.
        const int64_t firstX = static_cast<int64_t>(ox) + r.x;
        // lowI and highI bound the offset within the rectangle. With firstX -10, dx 0 and width 70
        // on wide surfaces they are 10 and 70, so display columns 0 to 59 are copied.
        const int64_t lowI = std::max<int64_t>({0, -firstX, -(firstX + dx)});
        const int64_t highI = std::min<int64_t>({r.width, from.width - firstX, to.width - (firstX + dx)});
        if (lowI >= highI) continue;
        for (int32_t j = 0; j < r.height; ++j) {
            const int64_t sy = static_cast<int64_t>(oy) + r.y + j;
            const int64_t ty = sy + dy;
            // Rows are tested one by one, as a rectangle may begin above a surface and still reach
            // into it.
            if (sy < 0 || sy >= from.height || ty < 0 || ty >= to.height) continue;
            // The pitch counts bytes and a pixel takes two, hence the half.
            const uint16_t* src = from.pixels + sy * (from.pitch / 2);
            uint16_t* dst = to.pixels + ty * (to.pitch / 2);
            for (int64_t sx = firstX + lowI; sx < firstX + highI; ++sx) {
                if (src[sx] != key) dst[sx + dx] = src[sx];
            }
        }
    }
}
