// Routes planned around a player's base: up to three floods from the
// request's start (keeping out of levels 1-3 of the base-distance map,
// then anywhere walkable, then through anything), and the read-back of a
// route into a fly's waypoint buffer.
#include <cstdint>

#include "flies/fly_pool.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Levels 1-3 around the base are kept out of by the first pass.
constexpr int16_t BASE_AVOIDED_BELOW = 4;
constexpr int32_t FIRST_PASS_EXPANSIONS = 9999;

int32_t zoneOfTile(int32_t x, int32_t y) {
    return MapView::isOnMap(x, y) != 0 ? gMapGrid.zoneMap[MapView::tileToSlot(x, y)] : 0;
}

// The goal test comes first for every taken tile.
struct RouteToGoal : FloodSearchBase {
    static constexpr bool FOUND_BEFORE_LIMIT = true;
    int32_t goal = 0;
    FloodVerdict take(const FloodTile& t) const { return t.slot == goal ? FloodVerdict::Found : FloodVerdict::Expand; }
};

struct AvoidingBase : RouteToGoal {
    const uint8_t* passability = gMapGrid.passability;
    const int16_t* values = nullptr;
    int32_t expanded = 0;
    bool beyondLimit(int32_t) { return expanded++ >= FIRST_PASS_EXPANSIONS; }
    bool admit(const FloodTile& from, int32_t d, int32_t n) const {
        return (passability[from.slot] & passabilityBit(d)) != 0 && (values[n] == 0 || values[n] >= BASE_AVOIDED_BELOW);
    }
};

struct Walkable : RouteToGoal {
    const uint8_t* passability = gMapGrid.passability;
    bool admit(const FloodTile& from, int32_t d, int32_t) const {
        return (passability[from.slot] & passabilityBit(d)) != 0;
    }
};

}  // namespace

int32_t PathFinder::searchAvoidingBase(int32_t x, int32_t y, int32_t player, int32_t allowIgnorePassability) {
    if (player < 0 || player >= MAP_PLAYERS) return 0;
    if (zoneOfTile(x, y) == 0 || zoneOfTile(startX, startY) == 0) return 0;
    const int32_t start = MapView::tileToSlot(startX, startY);
    const int32_t goal = MapView::tileToSlot(x, y);

    AvoidingBase first;
    first.goal = goal;
    first.values = gMapGrid.baseDistance[player];
    if (flood(start, startY, startX, first).end == FloodEnd::Found) return 1;

    Walkable second;
    second.goal = goal;
    if (flood(start, startY, startX, second).end == FloodEnd::Found) return 1;

    if (allowIgnorePassability == 0) return 0;
    RouteToGoal third;
    third.goal = goal;
    return flood(start, startY, startX, third).end == FloodEnd::Found ? 1 : 0;
}

void PathFinder::traceRouteToFlyBuffer(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t route) {
    pathCodeCount = 0;
    if (route < 1 || route >= FLY_ROUTES || MapView::isOnMap(toX, toY) == 0) return;
    FlyWaypoint* const waypoints = gFlyPool.routes[route].waypoints;
    const MapGrid& g = gMapGrid;
    const int32_t startSlot = MapView::isOnMap(fromX, fromY) != 0 ? MapView::tileToSlot(fromX, fromY) : -1;
    int32_t cur = MapView::tileToSlot(toX, toY);
    int32_t row = toY;
    int32_t column = toX;
    const int16_t stamp0 = g.generationStamps[cur];
    int32_t best = g.distanceField[cur];
    int32_t countdown = 0;
    int32_t count = 0;
    while (cur != startSlot) {
        // The bits never lead off the diamond.
        const uint32_t bits = g.passability[cur];
        const int32_t* const delta = g.neighbourDelta[row];
        int32_t taken = -1;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if ((bits & passabilityBit(d)) == 0) continue;
            const int32_t n = cur + delta[d];
            if (g.generationStamps[n] != stamp0) continue;
            const int32_t v = g.distanceField[n];
            if (v < best) {
                best = v;
                taken = d;
            }
        }
        if (taken < 0) {
            pathCodeCount = 0;
            return;
        }
        if (--countdown < 1) {
            // A route of more waypoints than the buffer holds is refused
            // whole, and nothing is written past the buffer.
            if (count == FLY_ROUTE_WAYPOINTS) {
                pathCodeCount = 0;
                return;
            }
            waypoints[count].tileX = static_cast<uint16_t>(column);
            waypoints[count].tileY = static_cast<uint16_t>(row);
            ++count;
            countdown = 2;
        }
        cur += delta[taken];
        row += TILE_DIRECTION_DY[taken];
        column += TILE_DIRECTION_DX[taken];
    }
    pathCodeCount = count;
}
