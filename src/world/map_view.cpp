#include "world/map_view.h"

MapView gMapView;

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
