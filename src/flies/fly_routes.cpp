// Ground routes: the shared buffers of waypoints that a few flies (bikes)
// follow over the ground, their owners, and the following itself.
#include <cstring>

#include "flies/fly_pool.h"

namespace {

// Within this many pixels of a waypoint the fly takes the next one.
constexpr int32_t WAYPOINT_REACH = 16;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

void clearRouteWords(FlyRecord& f) {
    f.routeBuffer = 0;
    f.routeCount = 0;
    f.routeIndex = 0;
}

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
