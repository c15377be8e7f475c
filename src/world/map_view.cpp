#include "world/map_view.h"

MapView gMapView;

int32_t MapView::tileToSlot(int32_t x, int32_t y) {
    if (y <= 249) return y * (y + 1) - (249 - y) + x;
    // Rows 250 on narrow by two tiles each: rows 250 .. y - 1 hold n(501 - n).
    const int32_t n = y - 250;
    return 62750 + n * (501 - n) - n + x;
}

void MapView::clampScroll() {
    // TODO: keep the view on the map.
}

void MapView::resetVisibleLightAndMarks() {
    // TODO: per-frame light stamps.
}

void MapView::drawWorld() {
    // TODO: the world draw walk.
}

void MapView::pickAtScreen(int32_t, int32_t) {
    // TODO: picking under the mouse.
}

void MapView::reapplyHalfSize() {
    // TODO: half-size view.
}

void MapView::drawDebugOverlay(int32_t, int32_t) {
    // TODO: the view's developer read-out.
}
