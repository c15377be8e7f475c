#pragma once
// The isometric world view: projection, scrolling, drawing and picking.
#include <cstdint>

class MapView {
public:
    int32_t lastTickOfFrame = 0;
    int32_t halfSize = 0;
    int32_t screenOriginX = 0;
    int32_t screenOriginY = 0;
    // Slot of the tile under the mouse; cleared while a dialog window has the mouse.
    int32_t hoverSlot = 0;
    // The tile under the mouse.
    int32_t tileX = 0;
    int32_t tileY = 0;
    // A tile near the view centre, recomputed by every world draw;
    // positional sounds and voice lines are measured from it.
    int32_t referenceX = 0;
    int32_t referenceY = 0;
    // The view's size in the back buffer, in 32-pixel columns and 8-pixel
    // rows, set with the view area for the display size.
    // TODO: set by the view area and raised by the world draw, when the map
    // view is written; until then beams have no view to be drawn in.
    int32_t visibleColumns = 0;
    int32_t visibleRows = 0;
    // Raised once per world draw.
    uint32_t frameCounter = 0;

    // The slot of tile (x, y), which must lie on the diamond: row y's first
    // slot minus its first x, plus x.
    static int32_t tileToSlot(int32_t x, int32_t y);

    void clampScroll();
    void resetVisibleLightAndMarks();
    void drawWorld();
    void pickAtScreen(int32_t x, int32_t y);
    void reapplyHalfSize();
    // The view's developer read-out at (x, y).
    void drawDebugOverlay(int32_t x, int32_t y);
};

extern MapView gMapView;
