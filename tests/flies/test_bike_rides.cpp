// Bike rides: which bikes fetch which colonists and when, the ride that
// hides its rider and sets them down where they were going, a colonist who
// nearly arrived on foot, and a bike that leaves the pool mid-ride.
#include <functional>

#include "app/game_mode.h"
#include "fly_test_support.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

using flytest::FlyTest;
using support::SmallWorld;
namespace sf = settlement_flies;

// Follows a bike through its `busy` word: 0 parked, 1 fetching a colonist, 2 carrying one, 3 going
// home. A test places bikes and walking colonists, matches them with assignOnTick and then runs
// passes of the fly pool until `busy` changes. Bike and rider are tied by slot and serial, and so
// are a bike and its home structure. Player 1's bikes live at HOME, player 2's at the slot after
// it.
constexpr int32_t HOME = 50;
constexpr int32_t EAST = 2;

class BikeRides : public FlyTest {
protected:
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }
    void SetUp() override {
        FlyTest::SetUp();
        world().walkableSquare(150, 150, 200);
        world().putStructure(HOME, 11, 1, 160, 160);
        world().putStructure(HOME + 1, 11, 2, 160, 300);
    }
    // A parked bike of a player at tile (x, y) whose home is that player's
    // structure.
    static FlyRecord& bike(int32_t x, int32_t y, int32_t owner = 1) {
        FlyRecord& b = rec(gFlyPool.createFlyAt(owner, x * 8, y * 8, 0, sf::TYPE_BIKE, 0));
        const int32_t home = owner == 1 ? HOME : HOME + 1;
        b.homeKind = FLY_TARGET_STRUCTURE;
        b.homeSlot = static_cast<int16_t>(home);
        b.homeSerial = gStructureManager.records[home].serial;
        b.state = FLY_LIVE;
        return b;
    }
    // A colonist at tile (x, y) about to walk `steps` tiles east.
    static PeepRecord& walker(int32_t x, int32_t y, int32_t steps, int32_t owner = 1) {
        const int32_t slot = SmallWorld::placePeep(1, x, y, owner);
        PeepRecord& p = gPeepManager.peeps[slot];
        p.state = PEEP_LIVE;
        p.activity = 5;
        p.walkStraight(steps, EAST);
        return p;
    }
    static int32_t riderOf(const FlyRecord& b) { return b.typeI16(FLY_WORD_RIDER); }
    // The matching depends on the global tick: player p is served when the tick leaves p on
    // division by 24, so 1, 25 and 49 serve player 1 and 50 serves player 2.
    static void assignOnTick(int32_t tick) {
        gGameMode.gameTick = tick;
        gFlyPool.assignBikeRides();
    }
    // Passes until the condition holds; false when it never did.
    static bool runUntil(const std::function<bool()>& done, int32_t limit = 600) {
        for (int32_t t = 0; t < limit; ++t) {
            if (done()) return true;
            gFlyPool.updateAll();
        }
        return done();
    }
};

// The colonist at 214 comes first and takes the west bike, 14 tiles away. The one at 205 is only 5
// tiles from it but finds it taken and gets the east bike, 55 tiles off. No bike is left for the
// third.
TEST_F(BikeRides, TheFirstColonistsInSlotOrderGetTheNearestBikesTheRestWalk) {
    FlyRecord& west = bike(200, 200);
    FlyRecord& east = bike(260, 200);
    PeepRecord& first = walker(214, 200, 20);
    PeepRecord& second = walker(205, 200, 20);  // nearer the west bike, but second
    PeepRecord& third = walker(201, 200, 20);
    PeepRecord& shortWalk = walker(258, 200, 5);  // too short a walk to ride
    // The expectations rest on slot order, so it is checked before the matching.
    ASSERT_LT(first.slot, second.slot);
    ASSERT_LT(second.slot, third.slot);
    assignOnTick(24 + 1);
    EXPECT_EQ(riderOf(west), first.slot);
    EXPECT_EQ(west.typeU32(FLY_WORD_RIDER_SERIAL), first.serial);
    EXPECT_EQ(riderOf(east), second.slot);
    EXPECT_EQ(west.busy, 1);
    EXPECT_EQ(east.busy, 1);
    (void)third;
    (void)shortWalk;
}

TEST_F(BikeRides, EachPlayerIsMatchedOnlyOnItsOwnTickAndNotEarlyInTheTutorial) {
    FlyRecord& mine = bike(200, 200, 1);
    FlyRecord& theirs = bike(200, 320, 2);
    walker(205, 200, 20, 1);
    walker(205, 320, 20, 2);
    // None of these ticks belongs to player 1 or 2: 24 leaves 0, for example, and 51 leaves 3.
    for (const int32_t tick : {0, 3, 4, 23, 24, 48 + 3}) assignOnTick(tick);
    EXPECT_EQ(mine.busy, 0);
    EXPECT_EQ(theirs.busy, 0);
    assignOnTick(48 + 2);
    EXPECT_EQ(mine.busy, 0);
    EXPECT_EQ(theirs.busy, 1);

    gGameMode.tutorialRunning = 1;
    // Step 46 still blocks the matching and 47 is the first that allows it, on the same tick.
    gTutorialController.step = 46;
    assignOnTick(48 + 1);
    EXPECT_EQ(mine.busy, 0) << "no rides this early in the tutorial";
    gTutorialController.step = 47;
    assignOnTick(48 + 1);
    EXPECT_EQ(mine.busy, 1);
}

TEST_F(BikeRides, ABikeLeftOverIsSentHomeAndAParkedOneStays) {
    FlyRecord& busy = bike(200, 200);
    FlyRecord& parked = bike(210, 200);
    busy.busy = 1;  // fetching a colonist who no longer wants a ride
    assignOnTick(1);
    EXPECT_EQ(busy.busy, 3);
    EXPECT_EQ(parked.busy, 0);
}

TEST_F(BikeRides, TheRideHidesTheRiderAndSetsThemDownWhereTheyWereGoing) {
    FlyRecord& b = bike(200, 200);
    PeepRecord& p = walker(206, 200, 30);
    int32_t endX = 0;
    int32_t endY = 0;
    int32_t steps = 0;
    // The end of the walk is taken down before the ride, since the bike must head for it and drop
    // the rider there.
    p.traceStraightPath(&steps, &endX, &endY);
    ASSERT_GE(steps, 6);
    assignOnTick(1);
    ASSERT_EQ(b.busy, 1);
    ASSERT_TRUE(runUntil([&] { return b.busy == 2; }));
    EXPECT_EQ(p.activity, 26);
    EXPECT_EQ(p.hidden, 1);
    EXPECT_EQ(b.typeI16(sf::WORD_BIKE_RIDER_FLAG), 1);
    EXPECT_TRUE(b.typeI16(FLY_WORD_RIDER_IMAGE) == 234 || b.typeI16(FLY_WORD_RIDER_IMAGE) == 736);
    // Bike destinations are in pixels and path ends in tiles, hence the factor of 8.
    EXPECT_EQ(b.destX, endX * 8);
    EXPECT_EQ(b.destY, endY * 8);
    ASSERT_TRUE(runUntil([&] { return b.busy != 2; }));
    EXPECT_EQ(b.busy, 3) << "home again";
    EXPECT_EQ(p.hidden, 0);
    EXPECT_EQ(p.activity, 5) << "what it was doing before the ride";
    EXPECT_EQ(p.tileX, endX);
    EXPECT_EQ(p.tileY, endY);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(riderOf(b), 0);
    EXPECT_EQ(b.typeI16(FLY_WORD_RIDER_IMAGE), 0);
    ASSERT_TRUE(runUntil([&] { return b.busy == 0; }, 2000)) << "parked at home";
}

TEST_F(BikeRides, AColonistNearlyThereOnFootWalksAndTheBikeGoesHome) {
    FlyRecord& b = bike(200, 200);
    PeepRecord& p = walker(215, 200, 20);
    assignOnTick(1);
    ASSERT_EQ(b.busy, 1);
    // Before the bike arrives the colonist has walked on: four steps left.
    p.walkStraight(4, EAST);
    ASSERT_TRUE(runUntil([&] { return b.busy != 1; }));
    EXPECT_EQ(b.busy, 3);
    EXPECT_EQ(p.hidden, 0);
    EXPECT_EQ(p.activity, 5);
    EXPECT_EQ(riderOf(b), 0);
}

// However the bike goes, its rider must reappear on the tile the bike had reached, not at the end
// of the walk, with the old activity restored.
TEST_F(BikeRides, ABikeTakenAwayMidRideSetsItsRiderDown) {
    const std::function<void(FlyRecord&)> removals[] = {
        [](FlyRecord& b) { gFlyPool.killFly(b.slot); },
        [](FlyRecord&) { gFlyPool.killFliesOfOwner(1); },
        [](FlyRecord&) { gFlyPool.killFliesOfType(sf::TYPE_BIKE); },
        [](FlyRecord& b) { b.dying() = 1; },
        [](FlyRecord& b) { gFlyPool.freeFly(b.slot); },
    };
    int32_t k = 0;
    for (const auto& remove : removals) {
        FlyRecord& b = bike(200, 200);
        PeepRecord& p = walker(206, 200, 30);
        assignOnTick(1);
        ASSERT_TRUE(runUntil([&] { return b.busy == 2; })) << k;
        ASSERT_EQ(p.hidden, 1) << k;
        // Read before the removal, because the record may no longer hold the place afterwards.
        const int32_t x = b.tileX;
        const int32_t y = b.tileY;
        remove(b);
        // Some removals only mark the bike; the pass carries them out, so the checks come after
        // it.
        gFlyPool.updateAll();
        EXPECT_EQ(b.state, FLY_FREE) << k;
        EXPECT_EQ(p.hidden, 0) << k;
        EXPECT_EQ(p.activity, 5) << k;
        EXPECT_EQ(p.tileX, x) << k;
        EXPECT_EQ(p.tileY, y) << k;
        EXPECT_EQ(p.height, 8) << k;
        // Without this the colonist of one round would still be there to be matched with the next
        // round's bike.
        gPeepManager.deletePeep(p.slot);
        ++k;
    }
}

TEST_F(BikeRides, ABikeWhoseHomeIsGoneFadesOut) {
    FlyRecord& b = bike(200, 200);
    // A pass with the home intact comes first, to show that the changed serial alone starts the
    // fading.
    gFlyPool.updateAll();
    EXPECT_EQ(b.state, FLY_LIVE);
    gStructureManager.records[HOME].serial += 1;
    gFlyPool.updateAll();
    EXPECT_EQ(b.state, FLY_FADING);
}

}  // namespace
