// What lies under the mouse: the tile by the sub-tile rule, the interface
// frame that covers the view, the anchor tile, and boxes kept on screen.
#include "app/display.h"
#include "gfx/frame_layouts.h"
#include "gfx/gfx_manager.h"
#include "platform/clock.h"
#include "ui/layout_manager.h"
#include "world/map_view.h"

namespace {

// The anchor probes run down from 8 pixels above the point, at most this far.
constexpr int32_t ANCHOR_PROBES = 8;
constexpr int32_t HALF_SIZE_ANCHOR_PROBES = 4;

// Whether the point lies on a rectangle of the selected screen frame (bounds
// inclusive on both sides).
bool isUnderInterfaceFrame(int32_t mx, int32_t my) {
    const int32_t layout = gGfxManager.frameLayout;
    if (layout < 1 || layout > FRAME_LAYOUT_COUNT) return false;
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    for (const FrameLayoutRect& r : FRAME_LAYOUTS[layout - 1]) {
        if (r.x == -1) break;
        const int32_t x0 = ox + r.x;
        const int32_t y0 = oy + r.y;
        if (mx >= x0 && mx <= x0 + r.width && my >= y0 && my <= y0 + r.height) return true;
    }
    return false;
}

// Row y of the slot by the row table (the first row whose successor starts
// past the slot).
int32_t rowHoldingSlot(int32_t slot) {
    int32_t low = 0;
    int32_t high = MAP_ROWS - 1;
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (gMapView.rows[mid + 1].firstSlot > slot) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

void tileOfSlot(int32_t slot, int32_t* x, int32_t* y) {
    const int32_t row = rowHoldingSlot(slot);
    *y = row;
    *x = slot - gMapView.rows[row].firstSlot + gMapView.rows[row].firstX;
}

}  // namespace

int32_t MapView::slotAtScreen(int32_t mx, int32_t my) const {
    // Integer division truncates toward zero and the remainder keeps the sign,
    // as in the formulas; 64 bits keep a far scroll from overflowing.
    int64_t u, v, bx, by;
    if (halfSize == 0) {
        u = int64_t{scrollX % 32} - viewX + mx;
        v = int64_t{scrollY % 16} - viewY - 8 + my;
        bx = int64_t{scrollX} - viewX + mx;
        by = int64_t{scrollY} - viewY + 8 + my;
    } else {
        u = int64_t{scrollX % 32} + 2 * int64_t{mx} - viewX;
        v = int64_t{scrollY % 16} - 8 + 2 * int64_t{my} - viewY;
        bx = 2 * int64_t{mx} + 160 - viewX + scrollX;
        by = 2 * int64_t{my} + 8 - viewY + scrollY;
    }
    const int64_t cu = (u >> 1) & 15;
    const int64_t cv = v & 15;
    int64_t step;
    if (cu + cv <= 14) {
        step = cu >= cv ? 0 : 250;
    } else {
        step = cu >= cv ? 251 : 501;
    }
    return screenSlotAt(gMapGrid.rotation, bx / 32 + (by / 16) * SCREEN_ROW_PAIR + step);
}

void MapView::pickAtScreen(int32_t mx, int32_t my) {
    overMap = 1;
    if (my - viewY < 0 || my - viewY >= viewHeight || mx - viewX < 0 || mx - viewX >= viewWidth) overMap = 0;
    if (isUnderInterfaceFrame(mx, my)) {
        overMap = 0;
        return;
    }
    if (overMap == 0) return;
    hoverSlot = slotAtScreen(mx, my);
    hoverStructure = gMapGrid.structureIndex[hoverSlot];
    if (pickedPeep != 0) {
        lastPickedPeep = pickedPeep;
        lastPickedPeepTime = platform::nowMs();
    }
    updateHoverTileXY();
    pickAnchor(mx, my);
}

void MapView::pickAnchor(int32_t mx, int32_t my) {
    anchorSlot = 0;
    anchorSlotCopy = 0;
    anchorX = 0;
    anchorY = 0;
    if (overMap == 0) return;
    int32_t anchor = 0;
    if (gMapGrid.tileCursorMode != 0) {
        anchor = slotAtScreen(mx, halfSize == 0 ? my - 8 : my - 4);
    } else {
        // Half-size probes step two back-buffer rows: (my - 4 + j) doubled.
        const int32_t probes = halfSize == 0 ? ANCHOR_PROBES : HALF_SIZE_ANCHOR_PROBES;
        const int32_t top = halfSize == 0 ? my - 8 : my - 4;
        for (int32_t j = 0; j <= probes; ++j) {
            const int32_t slot = slotAtScreen(mx, top + j);
            if ((gMapGrid.tileFlags[slot] & TILE_OFF_MAP) != 0) break;
            anchor = slot;
        }
    }
    if (anchor == 0) return;
    anchorSlot = anchor;
    anchorSlotCopy = anchor;
    tileOfSlot(anchor, &anchorX, &anchorY);
}

void MapView::updateHoverTileXY() {
    if (hoverSlot < 0 || hoverSlot >= MAP_TILE_COUNT) return;
    tileOfSlot(hoverSlot, &tileX, &tileY);
}

void MapView::updateAnchorTileXY() {
    if (anchorSlot < 0 || anchorSlot >= MAP_TILE_COUNT) return;
    tileOfSlot(anchorSlot, &tileX, &tileY);
}

void MapView::clampBoxToScreen(int32_t* x, int32_t* y, int32_t width, int32_t height) const {
    const int32_t screenWidth = gDisplay.modeWidth;
    const int32_t screenHeight = gDisplay.modeHeight;
    int32_t sx = *x - screenOriginX;
    int32_t sy = *y - screenOriginY;
    if (sx + width + 5 >= screenWidth) sx = screenWidth - width - 6;
    if (sx - 5 < 70) sx = 70;
    if (sy + height + 19 >= screenHeight) sy = screenHeight - height - 20;
    *x = sx + screenOriginX;
    *y = sy + screenOriginY;
}
