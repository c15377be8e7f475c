// Ground routes: claiming the shared buffers, taking back those of flies
// that are gone, planning, the read-back of a search into a buffer, and
// following waypoints.
#include "fly_test_support.h"

#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// The route buffers outlive a world reset, as they do between maps.
class FlyRoutes : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        gFlyPool.clearRoutes();
    }
};

int32_t buffersOwnedBy(int32_t slot) {
    int32_t n = 0;
    for (const FlyRouteOwner& o : gFlyPool.routeOwners) n += o.slot == slot ? 1 : 0;
    return n;
}

TEST_F(FlyRoutes, ABufferComesBackOnlyOnceItsFlyIsGoneAndOnlyOneAClaim) {
    std::vector<int32_t> owners;
    for (int32_t i = 0; i < FLY_ROUTES - 1; ++i) {
        const int32_t bike = fly(72);
        ASSERT_NE(bike, 0);
        EXPECT_EQ(gFlyPool.claimRoute(bike), i + 1) << "the first free buffer, never 0";
        owners.push_back(bike);
    }
    const int32_t late = fly(72);
    EXPECT_EQ(gFlyPool.claimRoute(late), 0) << "all 99 owned by live flies";
    EXPECT_EQ(gFlyPool.claimRoute(late), 0);

    // Two owners go: one freed (its record zeroed), one whose slot another
    // fly takes. Each claim takes back one of them, the first in the table.
    gFlyPool.freeFly(owners[10]);  // buffer 11
    gFlyPool.freeFly(owners[4]);   // buffer 5
    gFlyPool.nextFreeHint = 1;
    const int32_t reused = fly(72);
    EXPECT_EQ(reused, owners[4]) << "the freed slot is taken again, with a new serial";
    EXPECT_EQ(gFlyPool.claimRoute(late), 5);
    EXPECT_EQ(gFlyPool.routeOwners[11].slot, owners[10]) << "still held until a later claim";
    EXPECT_EQ(gFlyPool.claimRoute(reused), 11);
    EXPECT_EQ(gFlyPool.routeOwners[11].serial, rec(reused).serial);
    EXPECT_EQ(gFlyPool.routeOwners[0].slot, 0);
}

TEST_F(FlyRoutes, AFlyNeverHoldsTwoBuffersAndForgetsTheOneItGaveUp) {
    const int32_t a = fly(72);
    const int32_t b = fly(72);
    EXPECT_EQ(gFlyPool.claimRoute(a), 1);
    EXPECT_EQ(gFlyPool.claimRoute(b), 2);
    rec(a).routeBuffer = 1;
    rec(a).routeCount = 5;
    rec(a).routeIndex = 4;
    gFlyPool.routes[1].waypoints[3].tileX = 77;
    EXPECT_EQ(gFlyPool.claimRoute(a), 1) << "its own, given up and taken again";
    EXPECT_EQ(buffersOwnedBy(a), 1);
    EXPECT_EQ(gFlyPool.routes[1].waypoints[3].tileX, 0) << "a claimed buffer is cleared";
    EXPECT_EQ(rec(a).routeBuffer, 0) << "it follows no buffer it gave up";
    EXPECT_EQ(rec(a).routeCount, 0);
    EXPECT_EQ(rec(a).routeIndex, 0);
    EXPECT_EQ(gFlyPool.claimRoute(0), 0);
    EXPECT_EQ(gFlyPool.claimRoute(FLY_SLOTS), 0);
}

TEST_F(FlyRoutes, WaypointsAreTakenInTurnDownToOneAndThenTheDestination) {
    const int32_t bike = gFlyPool.createFly(1, MID, MID, 8, MID + 400, MID, 8, 72, 0);
    FlyRecord& f = rec(bike);
    const int32_t b = gFlyPool.claimRoute(bike);
    FlyRoute& r = gFlyPool.routes[b];
    // Waypoint 0 is the goal; the fly starts at the last one.
    for (int32_t i = 0; i < 4; ++i) r.waypoints[i] = {static_cast<uint16_t>(MID / 8 + 8 * (4 - i)), MID / 8};
    f.routeBuffer = static_cast<int16_t>(b);
    f.routeCount = 4;
    f.routeIndex = 3;

    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.waypointX, (MID / 8 + 8) * 8);
    EXPECT_EQ(f.routeIndex, 3);
    EXPECT_EQ(f.waypointTicks, 1);
    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.waypointTicks, 2) << "counting while it is not there";

    std::vector<int32_t> targets;
    while (f.routeIndex > 0 && targets.size() < 10) {
        gFlyPool.followRoute(bike);
        targets.push_back(f.waypointX);
        const int32_t before = f.routeIndex;
        f.pixelX = static_cast<int16_t>(f.waypointX - 15);
        gFlyPool.followRoute(bike);
        EXPECT_EQ(f.routeIndex, before - 1) << "near enough: the next one";
        EXPECT_EQ(f.waypointTicks, 0) << "and the count starts again";
    }
    EXPECT_EQ(targets, (std::vector<int32_t>{(MID / 8 + 8) * 8, (MID / 8 + 16) * 8, (MID / 8 + 24) * 8}))
        << "waypoints 3, 2 and 1; 0 is never a target";
    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.waypointX, MID + 400) << "after waypoint 1 the destination itself";

    // Sixteen pixels is not near enough.
    f.routeIndex = 2;
    gFlyPool.followRoute(bike);
    f.pixelX = f.waypointX + 16;
    f.pixelY = f.waypointY;
    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.routeIndex, 2);
}

TEST_F(FlyRoutes, ABufferTheFlyDoesNotOwnIsNeverFollowed) {
    const int32_t bike = gFlyPool.createFly(1, MID, MID, 8, MID + 400, MID, 8, 72, 0);
    const int32_t other = fly(72);
    FlyRecord& f = rec(bike);
    const int32_t b = gFlyPool.claimRoute(other);
    gFlyPool.routes[b].waypoints[2] = {10, 10};
    f.routeBuffer = static_cast<int16_t>(b);
    f.routeCount = 3;
    f.routeIndex = 2;
    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.waypointX, MID + 400);
    EXPECT_EQ(f.routeBuffer, 0);
    f.routeBuffer = 150;
    f.routeIndex = 2;
    gFlyPool.followRoute(bike);
    EXPECT_EQ(f.waypointX, MID + 400);
}

TEST_F(FlyRoutes, AFailedPlanLeavesTheFlyWithoutARoute) {
    const int32_t bike = fly(72);
    FlyRecord& f = rec(bike);
    const int32_t zone = MapView::tileToSlot(f.tileX, f.tileY);
    for (bool inZone : {false, true}) {
        gMapGrid.zoneMap[zone] = inZone ? 3 : 0;
        const int32_t b = gFlyPool.claimRoute(bike);
        f.routeBuffer = static_cast<int16_t>(b);
        f.routeCount = 12;
        f.routeIndex = 11;
        // No zone under it; or no path (the search finds none here).
        EXPECT_EQ(gFlyPool.planRoute(f.tileX + 30, f.tileY, bike), 0);
        EXPECT_EQ(buffersOwnedBy(bike), 0) << "nothing claimed stays claimed";
        EXPECT_EQ(f.routeBuffer, 0);
        EXPECT_EQ(f.routeCount, 0);
        gFlyPool.followRoute(bike);
        EXPECT_EQ(f.waypointX, f.destX) << "it heads for its destination";
    }
    // With every buffer taken the plan fails as well.
    for (int32_t b = 1; b < FLY_ROUTES; ++b) gFlyPool.routeOwners[b] = {bike == 1 ? 2 : 1, 0};
    for (int32_t b = 1; b < FLY_ROUTES; ++b) rec(gFlyPool.routeOwners[b].slot).serial = 0;
    EXPECT_EQ(gFlyPool.planRoute(f.tileX + 30, f.tileY, bike), 0);
    EXPECT_EQ(f.routeBuffer, 0);
}

// A searched corridor along row 250 from x = first (level 1) to x = last,
// each tile stepping back west to the one before.
void searchedRow(int32_t first, int32_t last) {
    constexpr int32_t Y = 250;
    const int16_t stamp = 77;
    for (int32_t x = first; x <= last; ++x) {
        const int32_t s = MapView::tileToSlot(x, Y);
        gMapGrid.generationStamps[s] = stamp;
        gMapGrid.distanceField[s] = static_cast<int16_t>(x - first + 1);
        gMapGrid.passability[s] = static_cast<uint8_t>(1u << DIRECTION_LEFT);
    }
}

TEST_F(FlyRoutes, TheReadBackWritesEverySecondTileFromTheGoalAndNeverTheStart) {
    searchedRow(100, 109);
    gPathFinder.traceRouteToFlyBuffer(100, 250, 109, 250, 7);
    ASSERT_EQ(gPathFinder.pathCodeCount, 5);
    const FlyWaypoint* w = gFlyPool.routes[7].waypoints;
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(w[i].tileX, 109 - 2 * i);
        EXPECT_EQ(w[i].tileY, 250);
    }
    EXPECT_EQ(w[5].tileX, 0);
    // No way down from the goal: an empty route. No buffer 0 or 100.
    gPathFinder.traceRouteToFlyBuffer(100, 250, 120, 250, 7);
    EXPECT_EQ(gPathFinder.pathCodeCount, 0);
    gPathFinder.traceRouteToFlyBuffer(100, 250, 109, 250, 0);
    EXPECT_EQ(gPathFinder.pathCodeCount, 0);
    gPathFinder.traceRouteToFlyBuffer(100, 250, 109, 250, FLY_ROUTES);
    EXPECT_EQ(gPathFinder.pathCodeCount, 0);
}

TEST_F(FlyRoutes, ARouteLongerThanTheBufferNeverWritesPastIt) {
    // 461 tiles: some 230 waypoints, more than the buffer's 200. The route
    // is refused whole: a fly must not start out towards a waypoint it
    // cannot reach in a line.
    searchedRow(20, 480);
    const int32_t afterPool = gFlyPool.currentFly;
    for (int32_t buffer : {98, 99}) {
        gPathFinder.traceRouteToFlyBuffer(20, 250, 480, 250, buffer);
        EXPECT_EQ(gPathFinder.pathCodeCount, 0);
    }
    for (const FlyWaypoint& w : gFlyPool.routes[1].waypoints) EXPECT_EQ(w.tileX, 0);
    EXPECT_EQ(gFlyPool.currentFly, afterPool) << "the word after the last buffer";
}

}  // namespace
