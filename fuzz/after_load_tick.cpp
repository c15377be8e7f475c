#include "after_load_tick.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "session/game_session.h"
#include "support/gfx_fixtures.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The smallest view, 640 x 480: the draw walks only the tiles it shows.
constexpr uint32_t SMALLEST_DISPLAY = 4;
constexpr int32_t VIEW_WIDTH = 640;
constexpr int32_t VIEW_HEIGHT = 480;
constexpr int32_t VIEW_COLUMNS = 8;
constexpr int32_t VIEW_ROWS = 12;

void useSmallView() {
    static support::TestSurface display{VIEW_WIDTH, VIEW_HEIGHT, VIEW_WIDTH, 0, 0};
    static support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gDisplay.displaySize = SMALLEST_DISPLAY;
    gDisplay.modeWidth = VIEW_WIDTH;
    gDisplay.modeHeight = VIEW_HEIGHT;
    gMapView.setViewArea(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    // A part of it: the tiles round the centre.
    gMapView.visibleColumns = VIEW_COLUMNS;
    gMapView.visibleRows = VIEW_ROWS;
    gMapView.centreColumn = VIEW_COLUMNS / 2;
    gMapView.centreRow = VIEW_ROWS / 2;
}

// Centring searches the whole screen table: done once for a tile and a
// rotation, its scroll kept.
void centreOn(int32_t x, int32_t y) {
    static int32_t keptX = -1, keptY = -1, keptRotation = -1, scrollX = 0, scrollY = 0;
    const int32_t rotation = gMapGrid.rotation;
    if (x != keptX || y != keptY || rotation != keptRotation) {
        gMapView.centreOnTile(x, y);
        keptX = x;
        keptY = y;
        keptRotation = rotation;
        scrollX = gMapView.scrollX;
        scrollY = gMapView.scrollY;
    }
    gMapView.scrollX = scrollX;
    gMapView.scrollY = scrollY;
}

}  // namespace

void tickAndDrawWorld(int32_t centreX, int32_t centreY) {
    // A game in progress, so that the in-game upkeep runs.
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameSession.worldTick();

    useSmallView();
    centreOn(centreX, centreY);
    gMapView.resetVisibleLightAndMarks();
    gMapView.drawWorld();
}
