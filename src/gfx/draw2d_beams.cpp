// Energy beams in the map view: a line of the core colour stepped along its
// longer axis, with rings of blended colour beside it across the line, and
// a glow where the beam ends.
#include <algorithm>
#include <cstdlib>

#include "content/sprite_set_names.h"
#include "gfx/blend_table.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "world/map_view.h"

namespace {

// Sizes the colour and level arrays, so no look may have a larger ringCount.
constexpr int32_t MAX_RINGS = 3;
constexpr int32_t GLOW_REACH = 72;     // an end this close to the view shows its glow
constexpr int32_t GLOW_HALF_SIZE = 75;
constexpr int32_t GLOW_IMAGES = 16;
constexpr int32_t KIND_WIDE = 5;
constexpr int32_t KIND_NO_GLOW = 6;

struct Rgb {
    uint32_t r, g, b;
};

// One beam's appearance, filled in by narrowLook or wideLook and only read by drawBeamWith. The
// margin must be at least ringCount: only the core pixel is tested against the view, and the rings
// reach ringCount pixels beyond it.
struct BeamLook {
    bool drawn = false;
    Rgb core{};
    Rgb rings[MAX_RINGS] = {};
    int32_t levels[MAX_RINGS] = {};
    int32_t ringCount = 0;  // pixels on each side of the core
    int32_t margin = 0;     // the view's edge the core stays inside
};

BeamLook narrowLook(int32_t kind) {
    BeamLook look;
    look.ringCount = 2;
    look.margin = 3;
    look.drawn = true;
    if (kind == 0) {
        look.core = {220, 220, 220};
        look.rings[0] = {0, 110, 0};
        look.rings[1] = {0, 73, 0};
        look.levels[0] = 12;
        look.levels[1] = 24;
    } else if (kind >= 1 && kind <= 4) {
        look.core = {255, 220, 220};
        look.rings[0] = {127, 60, 60};
        look.rings[1] = {85, 0, 0};
        look.levels[0] = 12;
        look.levels[1] = 24;
    } else if (kind == KIND_NO_GLOW) {
        // Sets no levels, so both rings blend at level 0.
        look.core = {50, 220, 50};
        look.rings[0] = {40, 180, 40};
        look.rings[1] = {20, 120, 20};
    } else {
        // Kind 5 is the wide beam's; others have no colours.
        look.drawn = false;
    }
    return look;
}

BeamLook wideLook(int32_t kind) {
    BeamLook look;
    look.ringCount = 3;
    look.margin = 4;
    look.drawn = true;
    if (kind == KIND_WIDE) {
        look.core = {120, 255, 255};
        look.rings[0] = {0, 127, 127};
        look.rings[1] = {0, 85, 85};
        look.rings[2] = {0, 51, 51};
        look.levels[0] = 16;
        look.levels[1] = 20;
        look.levels[2] = 24;
    }
    // Any other kind keeps black and level 0: a black line.
    return look;
}

// Packs red into the lowest byte, then green, then blue: {120, 255, 255} becomes 0xFFFF78. A
// component above 255 would spill into the next one.
uint16_t pixelOf(const Rgb& c) { return gGfxManager.rgbToPixel(c.r | c.g << 8 | c.b << 16); }

void drawGlow(int32_t x, int32_t y) {
    gMapView.clockedImagesDrawn = 1;
    // Each image lasts three counts: 0 to 2 show image 1, 45 to 47 image 16, and 48 starts again
    // at image 1.
    const int32_t image = static_cast<int32_t>(gMapView.frameCounter / 3 % GLOW_IMAGES) + 1;
    // The beam is written straight into the back buffer, so the glow has to go there too, whatever
    // target is selected. The caller's target is put back afterwards; the palette fields keep
    // their new values.
    const int32_t held = gGfxManager.target;
    gGfxManager.target = TARGET_BACK_BUFFER;
    gDrawState.paletteIndex = 0;
    gDrawState.paletteSet = SET_BEAM_GLOW;
    drawSpriteThroughMaskEntry(SET_BEAM_GLOW, image, x - GLOW_HALF_SIZE, y - GLOW_HALF_SIZE, SET_BEAM_GLOW_MASK, image,
                               0);
    gGfxManager.target = held;
}

void drawBeamWith(const BeamLook& look, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind,
                  int32_t percent) {
    if (!look.drawn) return;
    const TargetSurface s = gGfxManager.backBufferSurface();
    if (s.pixels == nullptr || s.pitch < 2) return;
    // The view in the back buffer, never more than the buffer holds.
    const int64_t viewWidth = std::min<int64_t>(static_cast<int64_t>(gMapView.visibleColumns) * 32, s.width);
    const int64_t viewHeight = std::min<int64_t>(static_cast<int64_t>(gMapView.visibleRows) * 8, s.height);
    const int64_t left = look.margin;
    const int64_t top = look.margin;
    const int64_t right = viewWidth - look.margin;
    const int64_t bottom = viewHeight - look.margin;
    if (right <= left || bottom <= top) return;
    // Rejects only a beam with both ends beyond the same edge. Others are stepped in full and
    // tested pixel by pixel, so a beam may start or end outside the view.
    if ((x0 < left && x1 < left) || (x0 >= right && x1 >= right) || (y0 < top && y1 < top) ||
        (y0 >= bottom && y1 >= bottom))
        return;

    int64_t ex = x1;
    int64_t ey = y1;
    // Shortens the beam from its far end: from 100 to 300 at 25 percent it stops at 150. The
    // 64-bit difference keeps the product from overflowing.
    if (percent != 0) {
        ex = x0 + (static_cast<int64_t>(x1) - x0) * percent / 100;
        ey = y0 + (static_cast<int64_t>(y1) - y0) * percent / 100;
    }
    // Uses the shortened end, so the glow follows a beam that is part way along. It is drawn
    // before the line, which therefore lies on top of it.
    if (kind != KIND_NO_GLOW && ex >= left - GLOW_REACH && ex < right + GLOW_REACH && ey >= top - GLOW_REACH &&
        ey < bottom + GLOW_REACH)
        drawGlow(static_cast<int32_t>(ex), static_cast<int32_t>(ey));

    const uint16_t core = pixelOf(look.core);
    uint16_t rings[MAX_RINGS];
    int32_t levels[MAX_RINGS];
    for (int32_t i = 0; i < look.ringCount; ++i) {
        rings[i] = pixelOf(look.rings[i]);
        levels[i] = clampBlendLevel(look.levels[i]);
    }
    // The pitch counts bytes, while the indexing below counts 16-bit pixels.
    const ptrdiff_t rowPixels = s.pitch / 2;
    const int64_t dx = ex - x0;
    const int64_t dy = ey - y0;
    // Stepping the longer axis leaves no gaps in the line. An exact diagonal counts as along x.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = alongX ? std::llabs(dy) : std::llabs(dx);
    const int64_t stepX = dx < 0 ? -1 : 1;
    const int64_t stepY = dy < 0 ? -1 : 1;
    int64_t px = x0;
    int64_t py = y0;
    // Starting at half centres the minor steps. For dx 4 and dy 2 the error starts at 2 and the
    // core visits (0,0), (1,0), (2,1), (3,1) and (4,2).
    int64_t error = steps / 2;
    // Both ends are included, so a beam of length 0 still draws one core pixel with its rings.
    for (int64_t i = 0; i <= steps; ++i) {
        if (px >= left && px < right && py >= top && py < bottom) {
            s.pixels[py * rowPixels + px] = core;
            for (int32_t k = 1; k <= look.ringCount; ++k) {
                const int32_t level = levels[k - 1];
                for (int32_t side : {-k, k}) {
                    // The rings lie across the stepping axis: above and below a beam stepped along
                    // x, left and right of one stepped along y.
                    uint16_t& p = alongX ? s.pixels[(py + side) * rowPixels + px] : s.pixels[py * rowPixels + px + side];
                    // Reads and replaces the pixel in place, so the ring colour is added to
                    // whatever the buffer already holds there, the glow included.
                    p = static_cast<uint16_t>(gBlendTable.at(level, p) + rings[k - 1]);
                }
            }
        }
        error -= minor;
        if (error < 0) {
            error += steps;
            if (alongX) py += stepY;
            else px += stepX;
        }
        if (alongX) px += stepX;
        else py += stepY;
    }
}

}  // namespace

// For kind 5 narrowLook leaves drawn false, so neither line nor glow appears here; that kind has
// its colours in wideLook.
void Draw2D::drawBeam(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind, int32_t percent) {
    drawBeamWith(narrowLook(kind), x0, y0, x1, y1, kind, percent);
}

void Draw2D::drawWideBeam(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind, int32_t percent) {
    drawBeamWith(wideLook(kind), x0, y0, x1, y1, kind, percent);
}
