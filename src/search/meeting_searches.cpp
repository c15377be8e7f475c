// The searches that find where two colonists meet.
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "world/map_view.h"

namespace {

// The tiles two steps away that two peeps on one tile try, in this order.
constexpr int32_t SAME_TILE_OFFSETS[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};

}  // namespace

int32_t PathFinder::findMeetingTiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode) {
    if (mode < 0 || mode > 2 || MapView::isOnMap(x1, y1) == 0 || MapView::isOnMap(x2, y2) == 0) return 0;
    if (x1 == x2 && y1 == y2) {
        const int32_t cell = MapView::tileToSlot(x1, y1);
        for (const auto& d : SAME_TILE_OFFSETS) {
            const int32_t x = x1 + d[0];
            const int32_t y = y1 + d[1];
            if (MapView::isOnMap(x, y) == 0) continue;
            const int32_t c = findCorridorCellBeside(cell, MapView::tileToSlot(x, y));
            if (c == 0) continue;
            secondX = x1;
            secondY = y1;
            MapView::slotToTile(c, &chosenX, &chosenY);
            return 1;
        }
        return 0;
    }
    // TODO: two tiles apart: the full search between them, the route traced
    // back from the second and the pair of route tiles chosen by the mode.
    return 0;
}

int32_t PathFinder::findStructureForPair(int32_t, int32_t, int32_t) {
    // TODO: the flood from peep A's meeting tile for a social area (types
    // 133-141) that is operating, undamaged and, in mode 1, has two places
    // for the pair and no pair countdown running.
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    return 0;
}
