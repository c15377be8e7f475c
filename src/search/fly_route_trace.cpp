// The read-back of a search into the waypoints of a fly's ground route.
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "world/map_view.h"

void PathFinder::traceRouteToFlyBuffer(int32_t fromX, int32_t fromY, int32_t goalX, int32_t goalY, int32_t route) {
    pathCodeCount = 0;
    if (route < 1 || route >= FLY_ROUTES || !isDiamondTile(goalX, goalY) || !isDiamondTile(fromX, fromY)) return;
    const MapGrid& g = gMapGrid;
    FlyWaypoint* waypoints = gFlyPool.routes[route].waypoints;
    int32_t x = goalX;
    int32_t y = goalY;
    int32_t cell = MapView::tileToSlot(x, y);
    const int16_t stamp = g.generationStamps[cell];
    int32_t countdown = 0;
    // Every step goes to a strictly lower level, so the walk ends.
    while (x != fromX || y != fromY) {
        int32_t best = g.distanceField[cell];
        int32_t next = -1;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if ((g.passability[cell] & (1u << d)) == 0) continue;
            const int32_t nx = x + TILE_DIRECTION_DX[d];
            const int32_t ny = y + TILE_DIRECTION_DY[d];
            if (!isDiamondTile(nx, ny)) continue;
            const int32_t n = MapView::tileToSlot(nx, ny);
            if (g.generationStamps[n] != stamp || g.distanceField[n] >= best) continue;
            best = g.distanceField[n];
            next = d;
        }
        if (next < 0) {
            pathCodeCount = 0;
            return;
        }
        if (--countdown < 1) {
            // A route longer than the buffer keeps its first waypoints, the
            // goal's end, and ends there.
            if (pathCodeCount == FLY_ROUTE_WAYPOINTS) return;
            waypoints[pathCodeCount].tileX = static_cast<uint16_t>(x);
            waypoints[pathCodeCount].tileY = static_cast<uint16_t>(y);
            ++pathCodeCount;
            countdown = 2;
        }
        x += TILE_DIRECTION_DX[next];
        y += TILE_DIRECTION_DY[next];
        cell = MapView::tileToSlot(x, y);
    }
}
