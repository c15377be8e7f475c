// Ground routes: claiming the shared buffers, taking back those of flies
// that are gone, and following waypoints.
#include "fly_test_support.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

using FlyRoutes = FlyTest;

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

}  // namespace
