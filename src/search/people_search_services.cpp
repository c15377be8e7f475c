// Searches the people's behaviours call.
#include <algorithm>
#include <cstdlib>

#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

int32_t PathFinder::findRingTileNearestPoint(int32_t pointX, int32_t pointY, int32_t startX, int32_t startY,
                                             int32_t ring) {
    // TODO: the flood from the start over tiles without 0x30 (levels, the
    // flood's order for ties). Until then the ring is walked row by row:
    // with every tile admitted an 8-connected flood's level is the larger
    // axis difference.
    if (MapView::isOnMap(pointX, pointY) == 0 || ring < 0) return 0;
    const int32_t zone = gMapGrid.zoneMap[MapView::tileToSlot(pointX, pointY)];
    int32_t best = 1000;
    for (int32_t y = startY - ring; y <= startY + ring; ++y) {
        for (int32_t x = startX - ring; x <= startX + ring; ++x) {
            if (std::max(std::abs(x - startX), std::abs(y - startY)) != ring) continue;
            if (MapView::isOnMap(x, y) == 0) continue;
            const int32_t slot = MapView::tileToSlot(x, y);
            if ((gMapGrid.tileFlags[slot] & 0x30) != 0 || gMapGrid.zoneMap[slot] != zone) continue;
            const int32_t d = std::max(std::abs(x - pointX), std::abs(y - pointY));
            if (d < best) {
                best = d;
                resultX = x;
                resultY = y;
            }
        }
    }
    return best < 1000 ? 1 : 0;
}
