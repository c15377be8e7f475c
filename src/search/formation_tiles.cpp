// Where the members of a squad stand when they walk to one tile together:
// our own formation, the rings around the target tile taken in a fixed
// order, so every machine and every click gives the same places.
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t FORMATION_RINGS = 4;

// Tile k (0 .. 8r - 1) of ring r: from the tile above the centre,
// clockwise.
void ringTile(int32_t r, int32_t k, int32_t* dx, int32_t* dy) {
    if (k <= r) {
        *dx = k;
        *dy = -r;
        return;
    }
    k -= r + 1;
    if (k < 2 * r) {
        *dx = r;
        *dy = -r + 1 + k;
        return;
    }
    k -= 2 * r;
    if (k < 2 * r) {
        *dx = r - 1 - k;
        *dy = r;
        return;
    }
    k -= 2 * r;
    if (k < 2 * r) {
        *dx = -r;
        *dy = r - 1 - k;
        return;
    }
    k -= 2 * r;
    *dx = -r + 1 + k;
    *dy = -r;
}

}  // namespace

int32_t PathFinder::formationTile(int32_t, int32_t index, int32_t x, int32_t y, int32_t* outX,
                                  int32_t* outY) const {
    *outX = 0;
    *outY = 0;
    if (index < 0 || MapView::isOnMap(x, y) == 0) return 0;
    const MapGrid& grid = gMapGrid;
    const int32_t zone = grid.zoneMap[MapView::tileToSlot(x, y)];
    if (zone == 0) return 0;
    int32_t left = index;
    for (int32_t r = 1; r <= FORMATION_RINGS; ++r) {
        for (int32_t k = 0; k < 8 * r; ++k) {
            int32_t dx = 0;
            int32_t dy = 0;
            ringTile(r, k, &dx, &dy);
            const int32_t tx = x + dx;
            const int32_t ty = y + dy;
            if (MapView::isOnMap(tx, ty) == 0) continue;
            const int32_t slot = MapView::tileToSlot(tx, ty);
            if ((grid.tileFlags[slot] & TILE_OFF_MAP) != 0) continue;
            // A tile without a step out of it is not one to stand on.
            if (grid.zoneMap[slot] != zone || grid.passability[slot] == 0) continue;
            if (left-- == 0) {
                *outX = tx;
                *outY = ty;
                return 1;
            }
        }
    }
    return 0;
}
