// Tiles chosen around a point: the n-th tile of a small four-way walk.
#include "search/path_finder.h"
#include "world/map_view.h"

void PathFinder::findNthNearbyTile(int32_t n, int32_t x, int32_t y) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    if (!isDiamondTile(x, y)) return;
    const int32_t start = MapView::tileToSlot(x, y);
    if (n < 1) {
        pickX = x;
        pickY = y;
        pickSlot = start;
        return;
    }
    // Every queued tile was counted first, so up to n = 999 the queue holds;
    // a larger n runs dry at once.
    if (n >= NEARBY_TILE_QUEUE) return;

    struct Entry {
        int32_t slot, x, y;
    };
    Entry queue[NEARBY_TILE_QUEUE];
    int32_t tail = 0;
    queue[tail++] = {start, x, y};
    int32_t count = 0;
    const MapGrid& g = gMapGrid;
    for (int32_t head = 0; head < tail; ++head) {
        const Entry e = queue[head];
        for (int32_t d = DIRECTION_UP; d < TILE_DIRECTION_COUNT; d += 2) {
            const int32_t nx = e.x + TILE_DIRECTION_DX[d];
            const int32_t ny = e.y + TILE_DIRECTION_DY[d];
            // Only from a start with a 0x30 bit can a neighbour lie off the
            // diamond; such a neighbour does not exist.
            if (!isDiamondTile(nx, ny)) continue;
            const int32_t slot = e.slot + g.neighbourDelta[e.y][d];
            bool seen = false;
            for (int32_t k = 0; k < tail && !seen; ++k) seen = queue[k].slot == slot;
            if (seen) continue;
            if (++count == n) {
                pickX = nx;
                pickY = ny;
                pickSlot = slot;
                return;
            }
            if ((g.tileFlags[slot] & TILE_OFF_MAP) == 0) queue[tail++] = {slot, nx, ny};
        }
    }
}
