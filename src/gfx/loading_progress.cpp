#include "app/display.h"
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "ui/layout_manager.h"

void GfxManager::drawLoadingProgress(int32_t n, int32_t total) {
    // Before the display is up there is nothing to draw on.
    if (gDisplay.started == 0 || total <= 0) return;
    int32_t ox = gLayoutManager.originX;
    int32_t oy = gLayoutManager.originY;
    int64_t width = static_cast<int64_t>(n) * 596 / total;
    if (width < 0) width = 0;
    if (width > 596) width = 596;
    gDraw2D.fillRect(ox + 102, oy + 548, ox + 102 + static_cast<int32_t>(width), oy + 552, COLOUR_PANEL);
    gDisplay.presentRect(ox + 100, oy + 546, ox + 700, oy + 554);
}
