// The loading bar under the loading picture: the sprite-set load runs it
// over its sets, the sound-effect load continues it.
#include "app/display.h"
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "platform/clock.h"
#include "ui/layout_manager.h"

namespace {

// The screen shows one present per display frame: the bar is shown again
// only when it grew and a frame's time has passed, or the start-up would
// wait for the display once per sprite set.
constexpr uint32_t LOADING_BAR_PRESENT_GAP_MS = 16;
constexpr int64_t LOADING_BAR_WIDTH = 596;

}  // namespace

void GfxManager::drawLoadingProgress(int32_t n, int32_t total) {
    if (total <= 0) return;
    int64_t w = static_cast<int64_t>(n) * LOADING_BAR_WIDTH / total;
    if (w < 0) w = 0;
    if (w > LOADING_BAR_WIDTH) w = LOADING_BAR_WIDTH;
    const int32_t width = static_cast<int32_t>(w);
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    // Into the display surface whatever Draw2D's target was; nothing is
    // drawn before the display has surfaces.
    const int32_t held = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    gDraw2D.fillRect(ox + 102, oy + 548, ox + 102 + width, oy + 552, COLOUR_PANEL);
    gDraw2D.toBackBuffer = held;
    const uint32_t now = platform::nowMs();
    if (width == loadingBarShownWidth_ ||
        (loadingBarShownWidth_ >= 0 && now - loadingBarShownAt_ < LOADING_BAR_PRESENT_GAP_MS))
        return;
    loadingBarShownWidth_ = width;
    loadingBarShownAt_ = now;
    gDisplay.presentRect(ox + 100, oy + 546, ox + 700, oy + 554);
}
