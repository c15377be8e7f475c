// Ground routes: the shared buffers of waypoints that a few flies (bikes)
// follow over the ground, their owners, and the following itself.
#include <cstring>

#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Within this many pixels of a waypoint the fly takes the next one.
constexpr int32_t WAYPOINT_REACH = 16;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

void clearRouteWords(FlyRecord& f) {
    f.routeBuffer = 0;
    f.routeCount = 0;
    f.routeIndex = 0;
}

// The search of a ground route may pass tiles a walker could not.
constexpr int32_t ROUTE_MAY_IGNORE_PASSABILITY = 1;

}  // namespace

int32_t FlyPool::claimRoute(int32_t flySlot) {
    if (!isFlySlot(flySlot)) return 0;
    FlyRecord& f = records[flySlot];
    for (int32_t b = 0; b < FLY_ROUTES; ++b) {
        if (routeOwners[b].slot != flySlot) continue;
        routeOwners[b] = FlyRouteOwner{};
        // It no longer owns that buffer, so it must not follow it.
        if (f.routeBuffer == b) clearRouteWords(f);
        break;
    }
    // One buffer of a fly that is gone (freed, or its slot taken by another)
    // comes back per claim.
    for (int32_t b = 0; b < FLY_ROUTES; ++b) {
        const FlyRouteOwner& o = routeOwners[b];
        if (o.slot == 0) continue;
        if (isFlySlot(o.slot) && records[o.slot].serial == o.serial) continue;
        routeOwners[b] = FlyRouteOwner{};
        break;
    }
    for (int32_t b = 1; b < FLY_ROUTES; ++b) {
        if (routeOwners[b].slot != 0) continue;
        routeOwners[b].slot = flySlot;
        routeOwners[b].serial = f.serial;
        std::memset(static_cast<void*>(&routes[b]), 0, sizeof routes[b]);
        return b;
    }
    return 0;
}

void FlyPool::followRoute(int32_t flySlot) {
    FlyRecord* f = flyInSlot(flySlot);
    if (f == nullptr) return;
    const int32_t b = f->routeBuffer;
    const bool owned = b >= 1 && b < FLY_ROUTES && routeOwners[b].slot == flySlot &&
                       routeOwners[b].serial == f->serial;
    if (!owned) clearRouteWords(*f);
    if (!owned || f->routeIndex <= 0 || f->routeIndex >= FLY_ROUTE_WAYPOINTS) {
        f->waypointX = f->destX;
        f->waypointY = f->destY;
        return;
    }
    const FlyWaypoint& w = routes[b].waypoints[f->routeIndex];
    f->waypointX = static_cast<int16_t>(w.tileX * 8);
    f->waypointY = static_cast<int16_t>(w.tileY * 8);
    const int32_t dx = absolute(f->pixelX - f->waypointX);
    const int32_t dy = absolute(f->pixelY - f->waypointY);
    if ((dx > dy ? dx : dy) < WAYPOINT_REACH) {
        --f->routeIndex;
        f->waypointTicks = 0;
        return;
    }
    ++f->waypointTicks;
}

int32_t FlyPool::planRoute(int32_t tileX, int32_t tileY, int32_t flySlot) {
    FlyRecord* f = flyInSlot(flySlot);
    if (f == nullptr) return 0;
    // Whatever fails, the fly holds no buffer and follows none: it heads for
    // its destination.
    auto fail = [&]() {
        for (FlyRouteOwner& o : routeOwners)
            if (o.slot == flySlot) o = FlyRouteOwner{};
        clearRouteWords(*f);
        return 0;
    };
    const int32_t fromX = f->pixelX / 8;
    const int32_t fromY = f->pixelY / 8;
    if (!isDiamondTile(fromX, fromY) || gMapGrid.zoneMap[MapView::tileToSlot(fromX, fromY)] == 0) return fail();
    const int32_t buffer = claimRoute(flySlot);
    if (buffer == 0) return fail();
    gPathFinder.startX = fromX;
    gPathFinder.startY = fromY;
    if (gPathFinder.searchAvoidingBase(tileX, tileY, f->owner, ROUTE_MAY_IGNORE_PASSABILITY) < 1) return fail();
    gPathFinder.traceRouteToFlyBuffer(fromX, fromY, tileX, tileY, buffer);
    int32_t count = gPathFinder.pathCodeCount;
    // Nothing past the buffer's end is ever taken as a waypoint.
    if (count > FLY_ROUTE_WAYPOINTS) count = FLY_ROUTE_WAYPOINTS;
    if (count < 0) count = 0;
    f->routeBuffer = static_cast<int16_t>(buffer);
    f->routeCount = static_cast<int16_t>(count);
    f->routeIndex = static_cast<int16_t>(count - 1);
    return 1;
}
