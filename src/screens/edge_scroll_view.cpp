#include "screens/edge_scroll_view.h"

#include "app/input.h"
#include "world/map_view.h"

namespace {

// Per direction (0 up, clockwise to 7 up-left): the steps of x and y.
constexpr int32_t SCROLL_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t SCROLL_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

void scrollViewByEdge() {
    // TODO: the frame-time graph's sample, the drag scroll, the right button
    // and the tutorial's scroll lock before the scroll, the frame-time
    // scaling of the distance and the tutorial's view-moved flag after it
    // (the front end's in-game screens).
    const uint32_t direction = gEdgeScroll.direction;
    const int32_t distance = gEdgeScroll.scrolling != 0 ? gEdgeScroll.speed : 0;
    if (distance != 0 && direction < 8) {
        gMapView.scrollX += SCROLL_DX[direction] * distance;
        gMapView.scrollY += SCROLL_DY[direction] * distance;
    }
    gMapView.clampScroll();
}
