// Walking paths: a walker's request staged from cheap to dear (the zone
// test, the straight line, a search whose budget grows with the distance
// and keeps off units, a large search that ignores them), and the route
// read back downhill from the goal.
#include <algorithm>
#include <cstdint>

#include "app/geometry.h"
#include "search/flood_search.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t STRAIGHT_LINE_COUNTER_LIMIT = 500;
constexpr int32_t FULL_SEARCH_BUDGET = 100000;
// Either budget when the goal lies off the map.
constexpr int32_t OFF_MAP_GOAL_BUDGET = 500;
// The trace keeps to neighbours at most this far below its best.
constexpr int32_t TRACE_DROP_LIMIT = 2;

// The bounded search refuses tiles where a unit stands or steps to.
struct AvoidUnits : PathSearchBase {
    const uint8_t* presence = gMapGrid.presenceBits;
    bool admit(const PathTile&, int32_t, int32_t n) const { return presence[n] == 0; }
};

// The goal's slot, or -1 (never taken) for a goal off the map: the slot of
// such a tile could name another tile.
int32_t goalSlotOf(int32_t x, int32_t y) { return MapView::isOnMap(x, y) != 0 ? MapView::tileToSlot(x, y) : -1; }

int32_t boundedBudget(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    gGeometry.axisDistance(fromX, fromY, toX, toY);
    const int64_t d = gGeometry.majorDistance;
    return static_cast<int32_t>(std::min<int64_t>((d + 4) * (d + 4) * 10, INT32_MAX));
}

}  // namespace

void PathFinder::setPathBuffer(uint8_t* buffer) {
    pathBuffer = buffer;
    pathCodeCount = 0;
}

int32_t PathFinder::findPath(int32_t) {
    requestEntriesTaken = 0;
    // The searches fail at once for a start off the map, and the line's
    // only success from there is no step at all: 0 either way.
    if (MapView::isOnMap(startX, startY) == 0) return 0;
    MapGrid& g = gMapGrid;
    const int32_t zoneA = g.zoneMap[MapView::tileToSlot(startX, startY)];
    const int32_t goalSlot = goalSlotOf(goalX, goalY);
    const int32_t zoneB = goalSlot >= 0 ? g.zoneMap[goalSlot] : 0;
    if (zoneA != zoneB && (zoneB == 0 || zonesLinked(zoneA, zoneB) == 0)) return 0;

    pathCodeCount = 0;
    if (tryDirectPath(startX, startY, goalX, goalY) != 0) return pathCodeCount;

    pathCodeCount = 0;
    const int32_t budget = boundedBudget(startX, startY, goalX, goalY);
    bool found = searchBounded(startX, startY, goalX, goalY, budget) != 0;
    requestEntriesTaken += queueHead;
    if (!found) {
        found = searchFull(startX, startY, goalX, goalY, FULL_SEARCH_BUDGET) != 0;
        requestEntriesTaken += queueHead;
    }
    if (!found) return 0;
    tracePath(startX, startY, goalX, goalY, 1, 1);
    return pathCodeCount;
}

int32_t PathFinder::tryDirectPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    if (MapView::isOnMap(fromX, fromY) == 0) return fromX == toX && fromY == toY ? 1 : 0;
    const MapGrid& g = gMapGrid;
    int32_t x = fromX;
    int32_t y = fromY;
    int32_t slot = MapView::tileToSlot(x, y);
    int32_t counter = 0;
    for (;;) {
        if (++counter >= STRAIGHT_LINE_COUNTER_LIMIT) return 0;
        if (x == toX && y == toY) return 1;
        int32_t d;
        if (y > toY) {
            d = x > toX ? DIRECTION_UP_LEFT : x < toX ? DIRECTION_UP_RIGHT : DIRECTION_UP;
        } else if (y < toY) {
            d = x > toX ? DIRECTION_DOWN_LEFT : x < toX ? DIRECTION_DOWN_RIGHT : DIRECTION_DOWN;
        } else {
            d = x > toX ? DIRECTION_LEFT : DIRECTION_RIGHT;
        }
        // The bits never lead off the diamond or onto a 0x30 tile.
        if ((g.passability[slot] & passabilityBit(d)) == 0) return 0;
        slot += g.neighbourDelta[y][d];
        x += TILE_DIRECTION_DX[d];
        y += TILE_DIRECTION_DY[d];
        writePathCode(pathBuffer, pathCodeCount++, d);
    }
}

int32_t PathFinder::searchBounded(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t budget) {
    const int32_t goalSlot = goalSlotOf(toX, toY);
    if (goalSlot < 0) budget = std::min(budget, OFF_MAP_GOAL_BUDGET);
    AvoidUnits search;
    return pathSearch(fromX, fromY, goalSlot, budget, search) ? 1 : 0;
}

int32_t PathFinder::searchFull(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t budget) {
    const int32_t goalSlot = goalSlotOf(toX, toY);
    if (goalSlot < 0) budget = std::min(budget, OFF_MAP_GOAL_BUDGET);
    PathSearchBase search;
    return pathSearch(fromX, fromY, goalSlot, budget, search) ? 1 : 0;
}

void PathFinder::tracePath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t testPassability,
                           int32_t limitDrop) {
    const RouteTraceEnd end = traceRoute(fromX, fromY, toX, toY, testPassability, limitDrop, pathBuffer, nullptr);
    if (end == RouteTraceEnd::ReachedStart) {
        reversePath();
    } else if (end == RouteTraceEnd::Full) {
        // Longer than a walker holds: the codes would be the end of the
        // route, not its start. The map is not at fault.
        pathCodeCount = 0;
    } else if (end == RouteTraceEnd::DeadEnd) {
        // The map disagrees with the search that was run over it (a
        // one-way pair of bits): no path now, and the map mended for
        // the next request.
        pathCodeCount = 0;
        rebuildAllPassability();
        relabelZones(1);
        repairPassabilityAround(traceDeadEndSlot, traceDeadEndRow);
    }
}

RouteTraceEnd PathFinder::traceRoute(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                     int32_t testPassability, int32_t limitDrop, uint8_t* codes,
                                     uint32_t* routeSlots) {
    pathCodeCount = 0;
    // Nothing reached a goal off the map.
    if (MapView::isOnMap(toX, toY) == 0) return RouteTraceEnd::OffMap;
    MapGrid& g = gMapGrid;
    const int32_t startSlot = MapView::isOnMap(fromX, fromY) != 0 ? MapView::tileToSlot(fromX, fromY) : -1;
    int32_t cur = MapView::tileToSlot(toX, toY);
    int32_t row = toY;
    int32_t column = toX;
    const int16_t stamp0 = g.generationStamps[cur];
    int32_t best = g.distanceField[cur];
    // A route list begins with the goal; the codes begin with the first step.
    if (routeSlots != nullptr) routeSlots[pathCodeCount++] = static_cast<uint32_t>(cur);
    if (cur == startSlot) return RouteTraceEnd::ReachedStart;
    for (;;) {
        const uint32_t bits = testPassability != 0 ? g.passability[cur] : 0xFFu;
        // Only a flood's start can carry a 0x30 bit; its neighbours off the
        // diamond do not exist.
        const bool edge = (g.tileFlags[cur] & TILE_OFF_MAP) != 0;
        const int32_t* const delta = g.neighbourDelta[row];
        int32_t taken = -1;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if ((bits & passabilityBit(d)) == 0) continue;
            if (edge && !isDiamondTile(column + TILE_DIRECTION_DX[d], row + TILE_DIRECTION_DY[d])) continue;
            const int32_t n = cur + delta[d];
            if (g.generationStamps[n] != stamp0) continue;
            const int32_t v = g.distanceField[n];
            if (v < best && (limitDrop == 0 || v >= best - TRACE_DROP_LIMIT)) {
                best = v;
                taken = d;
            }
        }
        if (taken < 0) {
            traceDeadEndSlot = cur;
            traceDeadEndRow = row;
            return RouteTraceEnd::DeadEnd;
        }
        cur += delta[taken];
        row += TILE_DIRECTION_DY[taken];
        column += TILE_DIRECTION_DX[taken];
        if (codes != nullptr) writePathCode(codes, pathCodeCount, reverseDirection(taken));
        if (routeSlots != nullptr) routeSlots[pathCodeCount] = static_cast<uint32_t>(cur);
        ++pathCodeCount;
        if (cur == startSlot) return RouteTraceEnd::ReachedStart;
        if (pathCodeCount >= PATH_CODE_LIMIT) return RouteTraceEnd::Full;
    }
}

void PathFinder::reversePath() {
    const int32_t n = pathCodeCount;
    if (n < 2) return;
    for (int32_t i = 0; i <= (n - 2) / 2; ++i) {
        const int32_t j = n - 1 - i;
        const int32_t a = readPathCode(pathBuffer, i);
        const int32_t b = readPathCode(pathBuffer, j);
        replacePathCode(pathBuffer, i, b);
        replacePathCode(pathBuffer, j, a);
    }
}

int32_t PathFinder::traceRequestIgnoringPassability() {
    pathCodeCount = 0;
    tracePath(startX, startY, goalX, goalY, 0, 1);
    return pathCodeCount;
}
