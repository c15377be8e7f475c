#include "screens/edge_scroll_view.h"

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "session/mission_manager.h"
#include "ui/overlay_draws.h"
#include "ui/overlays.h"
#include "world/map_view.h"

namespace {

// Per direction (0 up, clockwise to 7 up-left): the steps of x and y.
constexpr int32_t SCROLL_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t SCROLL_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The frame time the distances are meant for.
constexpr int64_t REFERENCE_FRAME_MS = 40;
// The tutorial's enable flag of the view's scrolling and the minimap.
constexpr int32_t TUTORIAL_SCROLL_LOCK = 0;
constexpr int32_t FRAME_SAMPLE_ONLY = -1000;

}  // namespace

void scrollViewByEdge() {
    // The frame-time graph samples every frame, shown or not.
    if (isOverlayShown(OVERLAY_FRAME_TIME) == 0) drawFrameTimeOverlay(0, 0, FRAME_SAMPLE_ONLY);
    const MouseInput& mouse = gMouseInput;
    if (mouse.dragScroll != 0 || mouse.rightDown != 0) return;
    if (gGameMode.tutorialRunning == 1 && gTutorialController.enableFlags[TUTORIAL_SCROLL_LOCK] != 0) return;
    const uint32_t direction = gEdgeScroll.direction;
    int64_t distance = gEdgeScroll.scrolling != 0 && direction < 8 ? gEdgeScroll.speed : 0;
    if (gEdgeScroll.timeScaling != 0 && gFrameTimer.elapsedMs != 0)
        distance = distance * REFERENCE_FRAME_MS / static_cast<int64_t>(gFrameTimer.elapsedMs);
    if (distance == 0) {
        gMapView.clampScroll();
        return;
    }
    const int32_t d = static_cast<int32_t>(distance);
    gMapView.scrollX += SCROLL_DX[direction] * d;
    gMapView.scrollY += SCROLL_DY[direction] * d;
    gMapView.clampScroll();
    gTutorialController.scrolled = 1;
}
