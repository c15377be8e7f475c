// The view area per display size, the scroll limits of the playable
// diamond, the half-size view and centring on a tile.
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "gfx/tile_cache.h"
#include "world/map_view.h"

namespace {

// A display size's view: columns, rows, centre, reference offset (-1 keeps
// the previous one) and the three edge-scroll tuning values.
struct ViewAreaSize {
    // Columns step 32 scroll pixels and rows 8. The centre pair is what centreOnSlot subtracts
    // from a found column and row.
    int32_t columns, rows, centreColumn, centreRow;
    int32_t referenceX, referenceY;
    int32_t startSpeed, msPerStep, speedBasis;
};

// By display size 1 (800 x 600), 2 (1024 x 768), 3 (1280 x 1024), 4 (640 x 480).
constexpr ViewAreaSize NORMAL_VIEW[4] = {
    {30, 79, 12, 40, 32, 7, 1, 20, 40},
    {37, 100, 15, 50, 41, 9, 1, 17, 52},
    {45, 132, 19, 70, 52, 12, 1, 15, 60},
    {25, 64, 10, 30, 30, 7, 1, 40, 20},
};
constexpr ViewAreaSize HALF_VIEW[4] = {
    {60, 158, 31, 68, 65, 6, 2, 10, 80},
    {74, 200, 36, 84, -1, -1, 3, 7, 100},
    {90, 264, 41, 94, -1, -1, 3, 5, 100},
    {50, 128, 25, 50, 30, 7, 1, 20, 40},
};

constexpr int32_t EDITOR_STATE = 12;
// The view files keep their corner for.
constexpr int32_t FILE_VIEW_WIDTH = 800;
constexpr int32_t FILE_VIEW_HEIGHT = 600;
constexpr int32_t TUTORIAL_MIN_SCROLL_X = 3227;

int32_t atLeast(int32_t v, int32_t low) { return v < low ? low : v; }
int32_t atMost(int32_t v, int32_t high) { return v > high ? high : v; }

// What the scroll adds to reach the map point at the middle of the screen
// (the pick's rule), and the same for the file's view.
void screenCentreOffset(int32_t halfSize, int32_t* dx, int32_t* dy) {
    // Matches slotAtScreen at the middle of the display. In half size a screen pixel spans two map
    // pixels, so w / 2 becomes w, plus the 160 added there.
    const int32_t w = gDisplay.modeWidth;
    const int32_t h = gDisplay.modeHeight;
    *dx = halfSize != 0 ? w + 160 : w / 2;
    *dy = halfSize != 0 ? h + 8 : h / 2 + 8;
}

}  // namespace

void MapView::setViewArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    viewX = x;
    viewY = y;
    viewWidth = width;
    viewHeight = height;
    const uint32_t size = gDisplay.displaySize;
    if (size >= 1 && size <= 4) {
        const ViewAreaSize& v = (halfSize != 0 ? HALF_VIEW : NORMAL_VIEW)[size - 1];
        visibleColumns = v.columns;
        visibleRows = v.rows;
        centreColumn = v.centreColumn;
        centreRow = v.centreRow;
        if (v.referenceX >= 0) {
            referenceOffsetX = v.referenceX;
            referenceOffsetY = v.referenceY;
        }
        gEdgeScroll.startSpeed = v.startSpeed;
        gEdgeScroll.msPerStep = v.msPerStep;
        gEdgeScroll.speedBasis = v.speedBasis;
        // The cache size follows the visible area, so it must come after the columns and rows are
        // set. clampScroll below needs the new counts too, and runs even for a display size
        // outside 1 to 4.
        gTileCache.setSize(visibleColumns + 1, visibleRows + 42);
    }
    clampScroll();
}

void MapView::clampScroll() {
    const int32_t s = isPlayableSize(gMapGrid.playableSize) ? gMapGrid.playableSize : MAP_SIZE;
    // The margin on each side of the playable square. With a MAP_SIZE of 500 and a size of 160 it
    // is 170.
    const int32_t m = (MAP_SIZE - s) / 2;
    const int32_t maxX = ((MAP_SIZE - m) / 2 - visibleColumns + 4) * 32;
    const int32_t maxY = (501 - visibleRows - m) * 8;
    const int32_t minY = 8 * m + 16;
    int32_t minX = (m / 2 + 1) * 32;
    if (gGameMode.state == EDITOR_STATE) {
        minX -= 200;
    } else if (gGameMode.subState != SUBSTATE_HIDDEN) {
        minX -= 70;
    }
    if (gGameMode.tutorialRunning != 0) minX = TUTORIAL_MIN_SCROLL_X;
    // Tested last on purpose: half size replaces the editor, interface and tutorial limits alike.
    if (halfSize != 0) minX = (m / 2 - 4) * 32;

    // The upper limit is applied last, so crossed limits give the maximum here; the centring below
    // then replaces it.
    scrollX = atMost(atLeast(scrollX, minX), maxX);
    scrollY = atMost(atLeast(scrollY, minY), maxY);

    switch (gMapGrid.rotation) {
        case MAP_ROTATION_6: scrollX = atMost(scrollX, maxX - 32); break;
        case MAP_ROTATION_4: scrollY = atMost(atLeast(scrollY, 8 * m + 24), maxY - 8); break;
        case MAP_ROTATION_2:
            scrollX = atLeast(scrollX, minX + 16);
            scrollY = atMost(scrollY, maxY - 8);
            break;
        default: break;
    }

    // These limits serve the centring alone; the clamp above keeps minY and maxY. For 160 at 1024
    // x 768 in half size they are 1366 and 1038 (MAP_SIZE 500), so scrollY becomes 1202 instead of
    // 1212.
    int32_t centringMinY = minY;
    int32_t centringMaxY = maxY;
    if (s == 160 && gDisplay.displaySize == DISPLAY_1024X768 && halfSize != 0) {
        centringMinY = 8 * m + 6;
        centringMaxY = maxY - 10;
    }
    // A map narrower than the view sits in the middle of its limits.
    if (maxX < minX) scrollX = maxX + (minX - maxX) / 2;
    if (centringMaxY < centringMinY) scrollY = centringMaxY + (centringMinY - centringMaxY) / 2;

    if (halfSize == 0) {
        // The scroll's remainder within a tile plus a fixed offset. A scrollX of 100 gives 4 + 150
        // = 154.
        screenOriginX = (scrollX & 31) + 150;
        screenOriginY = (scrollY & 15) + 16;
    } else {
        screenOriginX = ((scrollX >> 1) & 15) + 154;
        screenOriginY = ((scrollY >> 1) & 7) + 4;
    }
}

void MapView::setHalfSize(int32_t on) {
    // The centre must be read before setViewArea loads the other centre column and row. At 800 x
    // 600 a scrollX of 3200 has its centre at 3584, which gives 2592 with the half-size column 31.
    const int32_t centreX = scrollX + 32 * centreColumn;
    const int32_t centreY = scrollY + 8 * centreRow;
    halfSize = on;
    setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);
    scrollX = centreX - 32 * centreColumn;
    scrollY = centreY - 8 * centreRow;
    clampScroll();
}

void MapView::reapplyHalfSize() { setHalfSize(halfSize); }

void MapView::centreOnSlot(int32_t slot) {
    // A linear search through the current rotation's table, whose even rows hold 250 entries and
    // odd rows 251. Column 100 with centre column 12 gives a scrollX of 2816.
    const int32_t* table = screenSlots(gMapGrid.rotation);
    int32_t index = 0;
    for (int32_t r = 0; r < SCREEN_ROWS - 1; ++r) {
        const int32_t entries = r % 2 == 0 ? 250 : 251;
        for (int32_t c = 0; c < entries; ++c, ++index) {
            if (table[index] == slot) {
                scrollX = 32 * (c - centreColumn);
                scrollY = 8 * (r - centreRow);
                clampScroll();
                return;
            }
        }
    }
    // Not found: the bottom-right limit, which the clamp corrects.
    scrollX = 32 * (251 - centreColumn);
    scrollY = 8 * (500 - centreRow);
    clampScroll();
}

void MapView::centreOnTile(int32_t x, int32_t y) {
    // Mission actions bring tiles from files: one off the map moves nothing.
    if (!isDiamondTile(x, y)) return;
    centreOnSlot(tileToSlot(x, y));
}

void MapView::centreOnMapPoint(int32_t px, int32_t py) {
    if (px < 0 || py < 0) return;
    // A tile pair spans 16 points across and a row 8 down. A px of 1000 gives tile 124 with 8 left
    // over, which adds 16 scroll pixels below.
    const int32_t x = (px / 8) & ~1;
    const int32_t y = py / 8;
    if (!isDiamondTile(x, y)) return;
    centreOnTile(x, y);
    scrollX += 2 * (px % 16);
    scrollY += py % 8;
    clampScroll();
}

void MapView::pickViewCentre() {
    // This goes through the ordinary pick, so the hover and anchor fields change as if the mouse
    // were there.
    pickAtScreen(viewX + viewWidth / 2, viewY + viewHeight / 2);
    centreSlot = hoverSlot;
}

// The slot is looked up in the current rotation's table, so the same tile is found after the map
// has been turned.
void MapView::recentre() { centreOnSlot(centreSlot); }

void MapView::scrollToFileCorner() {
    int32_t dx = 0, dy = 0;
    screenCentreOffset(halfSize, &dx, &dy);
    // The corner an 800 x 600 view with the same centre would have. At 1024 x 768 in normal size
    // it lies 112 right of and 84 below the scroll position.
    fileCornerX = scrollX + dx - FILE_VIEW_WIDTH / 2;
    fileCornerY = scrollY + dy - (FILE_VIEW_HEIGHT / 2 + 8);
}

void MapView::scrollFromFileCorner() {
    int32_t dx = 0, dy = 0;
    screenCentreOffset(halfSize, &dx, &dy);
    // The exact inverse of scrollToFileCorner as long as the display and half-size setting match.
    // It does not clamp the result.
    scrollX = fileCornerX + FILE_VIEW_WIDTH / 2 - dx;
    scrollY = fileCornerY + FILE_VIEW_HEIGHT / 2 + 8 - dy;
}
