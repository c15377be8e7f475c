// The cargo droid: its trips between a warehouse and the structures its
// requests name, its landing spots and what it gives back when it goes.
// Each test gives the droid its job words as the job service would, so
// that a trip starts where the test wants it.
#include "fly_test_support.h"

#include <cmath>
#include <functional>

#include "app/geometry.h"
#include "flies/craft_words.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "structures/structure_types.h"

namespace {

using flytest::FlyTest;

// Runs a cargo droid through the states in its `busy` word: climbing, cruising, descending, on the
// pad and idle. The fixture sets up a stocked warehouse and a consumer; helpers then create the
// droid, claim a request for it, write its job words and choose the state it starts in, and passes
// of the fly pool do the rest. Job, target and claim name their partners by slot and serial. A
// request must exist before giveJob can enter it as the claim. DroidLandings adds two structures
// where the landing spot depends on what they hold.
constexpr int32_t OWNER = 1;
constexpr int32_t WAREHOUSE = 10;
constexpr int32_t CONSUMER = 11;  // an electronics fab: it wants goods kind 4
constexpr int32_t SECOND_WAREHOUSE = 12;
constexpr int32_t GOODS = 4;

class CargoDroid : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        world().putStructure(WAREHOUSE, 11, OWNER, 240, 240);
        world().putStructure(CONSUMER, 26, OWNER, 270, 240);
        StructureRecord& w = structure(WAREHOUSE);
        // The stock is kept twice, by slot and as a total for the kind, and the two have to agree;
        // the tests check both after a collection.
        w.slotKind[0] = GOODS;
        w.slotCount[0] = 3;
        w.goods[GOODS] = 3;
    }

    static StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }

    // The warehouse's droid hovering over its pad (home tile + 4), or over
    // another tile.
    int32_t droidAtPad(int32_t height = 98) { return droidAt(244, 244, height); }
    // The height goes into the record and into floatZ, so both agree when the first tick moves the
    // droid.
    int32_t droidAt(int32_t tileX, int32_t tileY, int32_t height) {
        const int32_t d = gFlyPool.createFlyAt(OWNER, tileX * 8 + 4, tileY * 8 + 4, height, 5, 0);
        FlyRecord& f = rec(d);
        f.homeSlot = WAREHOUSE;
        f.homeSerial = structure(WAREHOUSE).serial;
        f.homeKind = FLY_TARGET_STRUCTURE;
        f.floatZ = static_cast<float>(height);
        return d;
    }

    // A delivery request of the consumer for the kind, taken by the droid.
    int32_t request(int32_t droid, int32_t at = CONSUMER, int32_t direction = 0) {
        const int32_t r = gGameSession.addDroidRequest(OWNER, at, GOODS, 100, 1, direction);
        DroidRequest& q = gGameSession.players[OWNER].droidRequests[r];
        q.droid = static_cast<uint16_t>(droid);
        q.droidSerial = rec(droid).serial;
        return r;
    }

    // What the job service gives: source, destination, kind, slot, claim.
    static void giveJob(int32_t droid, int32_t source, int32_t destination, int32_t kind, int32_t slot, int32_t claim) {
        FlyRecord& f = rec(droid);
        f.typeI16(CRAFT_WORD_SOURCE) = static_cast<int16_t>(source);
        f.setTypeU32(CRAFT_WORD_SOURCE_SERIAL, structure(source).serial);
        f.typeI16(CRAFT_WORD_DESTINATION) = static_cast<int16_t>(destination);
        f.setTypeU32(CRAFT_WORD_DESTINATION_SERIAL, structure(destination).serial);
        f.typeI16(CRAFT_WORD_GOODS_KIND) = static_cast<int16_t>(kind);
        f.typeI16(CRAFT_WORD_WAREHOUSE_SLOT) = static_cast<int16_t>(slot);
        f.typeI16(CRAFT_WORD_FIRST_CLAIM) = static_cast<int16_t>(claim);
        f.setTypeU32(CRAFT_WORD_FIRST_CLAIM_SERIAL,
                     claim != 0 ? gGameSession.players[OWNER].droidRequests[claim].serial : 0);
    }
    // The target is separate from the job words: it is the structure the droid flies to now,
    // either the source or the destination.
    static void aimAt(int32_t droid, int32_t structureSlot) {
        FlyRecord& f = rec(droid);
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = static_cast<int16_t>(structureSlot);
        f.targetSerial = structure(structureSlot).serial;
    }
    // Over a structure and coming down to it.
    void descendingOver(int32_t droid, int32_t structureSlot, int32_t height) {
        FlyRecord& f = rec(droid);
        aimAt(droid, structureSlot);
        f.busy = DROID_DESCENDING;
        f.typeI16(CRAFT_WORD_LANDING_HEIGHT) = static_cast<int16_t>(height);
        f.verticalSpeed = 0.0f;
    }

    // Ticks until the condition holds; false after `limit` ticks.
    static bool runUntil(const std::function<bool()>& done, int32_t limit = 3000) {
        for (int32_t t = 0; t < limit; ++t) {
            if (done()) return true;
            gFlyPool.updateAll();
        }
        return done();
    }
    static const DroidRequest& requestAt(int32_t r) { return gGameSession.players[OWNER].droidRequests[r]; }
    static int16_t word(int32_t droid, int32_t w) { return rec(droid).typeI16(w); }
};

// A full trip: the warehouse loses its unit at the pickup, 3 becoming 2, but the request lives on
// until the consumer has received it. Only then are the load, kind and claim words cleared.
TEST_F(CargoDroid, CollectsOneUnitDeliversItAndRemovesTheRequestOnlyAtTheDelivery) {
    const int32_t d = droidAtPad();
    const int32_t r = request(d);
    giveJob(d, WAREHOUSE, CONSUMER, GOODS, 0, r);
    aimAt(d, WAREHOUSE);
    rec(d).busy = DROID_CLIMBING;

    ASSERT_TRUE(runUntil([&] { return word(d, CRAFT_WORD_LOADED) == 1; }));
    EXPECT_EQ(structure(WAREHOUSE).slotCount[0], 2);
    EXPECT_EQ(structure(WAREHOUSE).goods[GOODS], 2);
    EXPECT_EQ(requestAt(r).state, 2) << "the request stays while the unit travels";
    EXPECT_EQ(rec(d).targetSlot, CONSUMER);
    // The word holds the kind plus one, so kind 4 is shown as 5.
    EXPECT_EQ(word(d, FLY_WORD_CARRIED_GOODS), GOODS + 1) << "the draw shows the unit under the droid";

    // It waits its 40 ticks on the pad before it climbs with the unit.
    int32_t padTicks = 0;
    // The cap of 100 ends the loop if the droid never leaves the pad, so the test fails on the
    // count instead of hanging.
    while (rec(d).busy == DROID_ON_PAD && padTicks < 100) {
        gFlyPool.updateAll();
        ++padTicks;
    }
    EXPECT_EQ(padTicks, 40);

    ASSERT_TRUE(runUntil([&] { return structure(CONSUMER).goods[GOODS] == 1; }));
    EXPECT_EQ(word(d, CRAFT_WORD_LOADED), 0);
    EXPECT_EQ(word(d, CRAFT_WORD_GOODS_KIND), 0);
    EXPECT_EQ(word(d, CRAFT_WORD_FIRST_CLAIM), 0);
    EXPECT_EQ(requestAt(r).state, 0) << "delivered: the request is gone";
    EXPECT_EQ(structure(WAREHOUSE).goods[GOODS], 2) << "one unit a trip";
    // Then home to hover over the pad again.
    EXPECT_TRUE(
        runUntil([&] { return rec(d).busy == DROID_IDLE && rec(d).tileX == 244 && rec(d).tileY == 244; }));
}

TEST_F(CargoDroid, TheCruiseStartsWithTheHeadingPointingAway) {
    // Just below the height where the cruise begins, and already rising, so the change of state
    // comes within the five ticks allowed.
    const int32_t d = droidAtPad(159);
    giveJob(d, WAREHOUSE, CONSUMER, GOODS, 0, 0);
    rec(d).typeI16(CRAFT_WORD_LOADED) = 1;
    aimAt(d, CONSUMER);
    rec(d).busy = DROID_CLIMBING;
    rec(d).verticalSpeed = 2.0f;
    ASSERT_TRUE(runUntil([&] { return rec(d).busy == DROID_CRUISING; }, 5));
    const FlyRecord& f = rec(d);
    const double bearing = Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, f.destX, f.destY);
    // A difference of 180 degrees means the droid sets off with its back to the destination and
    // has to turn while it flies.
    EXPECT_NEAR(Geometry::angleDifference(f.heading, bearing), 180.0, 0.01);
    EXPECT_FLOAT_EQ(f.headingSpeed, 1.0f);
    EXPECT_FLOAT_EQ(f.typeF32(CRAFT_WORD_BRAKING), 0.1f);
    // The consumer's goods spot for kind 4 is its second stand spot (20, 28).
    EXPECT_EQ(f.destX, 270 * 8 + 4 + 20);
    EXPECT_EQ(f.destY, 240 * 8 + 4 + 28);
}

TEST_F(CargoDroid, AFastDroidOvershootsTurnsBackAndDescendsOnlyWhenSlowAndNear) {
    const int32_t d = droidAtPad(165);
    FlyRecord& f = rec(d);
    aimAt(d, WAREHOUSE);
    f.movementMode = 16;
    f.busy = DROID_CRUISING;
    // Ten pixels short of the destination, heading straight at it at 3.0.
    f.destX = static_cast<int16_t>(f.pixelX + 10);
    f.destY = f.pixelY;
    // The float position has to match the pixel position, or the ten pixels set up here would not
    // be the real distance.
    f.floatX = static_cast<float>(f.pixelX);
    f.floatY = static_cast<float>(f.pixelY);
    // A heading of 90 points towards larger x, which is where the destination lies.
    f.heading = 90.0f;
    f.headingSpeed = 3.0f;
    f.setTypeF32(CRAFT_WORD_BRAKING, -1.0f);

    bool passedNearFast = false;
    bool wentBeyond = false;
    for (int32_t t = 0; t < 2000 && f.busy == DROID_CRUISING; ++t) {
        // Being within 3 pixels on both axes is not enough to land: the test wants to see the
        // droid inside that box while still faster than 0.8, then beyond it, and only later
        // descending.
        const bool near = std::abs(f.pixelX - f.destX) < 3 && std::abs(f.pixelY - f.destY) < 3;
        if (near && f.headingSpeed > 0.8f) passedNearFast = true;
        if (f.pixelX > f.destX + 3) wentBeyond = true;
        gFlyPool.updateAll();
    }
    EXPECT_TRUE(passedNearFast);
    EXPECT_TRUE(wentBeyond) << "it overshoots";
    ASSERT_EQ(f.busy, DROID_DESCENDING);
    EXPECT_LT(std::abs(f.pixelX - f.destX), 3);
    EXPECT_LT(std::abs(f.pixelY - f.destY), 3);
    // The descent starts from a standstill, so the droid comes down on the spot without drifting.
    EXPECT_EQ(f.headingSpeed, 0.0f);
}

// The same loss is played twice, with a second warehouse to take the unit and without one. Either
// way the request of the vanished consumer is removed, not offered again.
TEST_F(CargoDroid, ALoadedDroidWhoseDestinationVanishesStoresTheUnitOrLosesIt) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        gFlyPool.reset();
        // Clears the warehouse left by the first round, so that the second really has no room.
        structure(SECOND_WAREHOUSE) = StructureRecord{};
        if (room) world().putStructure(SECOND_WAREHOUSE, 11, OWNER, 300, 300);
        // The home warehouse is full of another kind.
        StructureRecord& home = structure(WAREHOUSE);
        // With every slot holding another kind, the home warehouse cannot take the unit back.
        for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) {
            home.slotKind[k] = 7;
            home.slotCount[k] = 10;
        }
        const int32_t d = droidAtPad(120);
        const int32_t r = request(d);
        giveJob(d, WAREHOUSE, CONSUMER, GOODS, 0, r);
        rec(d).typeI16(CRAFT_WORD_LOADED) = 1;
        descendingOver(d, CONSUMER, 120);
        // The job and the target keep the old serial, so the slot now counts as a different
        // structure.
        structure(CONSUMER).serial += 1;  // destroyed and built over
        gFlyPool.updateAll();
        EXPECT_EQ(rec(d).busy, DROID_ON_PAD);
        EXPECT_EQ(requestAt(r).state, 0) << "the requests go with the destination";
        if (room) {
            EXPECT_EQ(rec(d).targetSlot, SECOND_WAREHOUSE);
            EXPECT_EQ(word(d, CRAFT_WORD_DESTINATION), SECOND_WAREHOUSE);
            EXPECT_EQ(word(d, CRAFT_WORD_LOADED), 1);
            ASSERT_TRUE(runUntil([&] { return structure(SECOND_WAREHOUSE).goods[GOODS] == 1; }));
        } else {
            EXPECT_EQ(word(d, CRAFT_WORD_LOADED), 0) << "nowhere to go: the unit is lost";
            EXPECT_EQ(word(d, CRAFT_WORD_GOODS_KIND), 0);
        }
        // The serial is put back so the next round starts with a consumer that matches.
        structure(CONSUMER).serial -= 1;
    }
}

TEST_F(CargoDroid, AFailedCollectionReleasesTheClaimsAndTheDroidPlansAgainAtTheClimb) {
    const int32_t d = droidAt(246, 241, 120);
    const int32_t r = request(d);
    // The three units are in slot 0, so a pickup from slot 1 fails although the warehouse has the
    // goods.
    giveJob(d, WAREHOUSE, CONSUMER, GOODS, 1, r);  // slot 1 holds nothing
    descendingOver(d, WAREHOUSE, 120);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(d).busy, DROID_ON_PAD);
    EXPECT_EQ(requestAt(r).state, 2) << "an undelivered request stays";
    EXPECT_EQ(requestAt(r).droid, 0) << "and is offered to the droids again";
    EXPECT_EQ(word(d, CRAFT_WORD_FIRST_CLAIM), 0);
    EXPECT_EQ(word(d, CRAFT_WORD_GOODS_KIND), 0);
    // The failed pickup must not have touched the stock.
    EXPECT_EQ(structure(WAREHOUSE).goods[GOODS], 3);
    // Empty after its pad wait, it asks for a job at the idle step; with
    // none it climbs out to its pad.
    gGameSession.removeDroidRequest(OWNER, r);
    // 41 ticks cover the wait of 40 on the pad and the one that ends it.
    ASSERT_TRUE(runUntil([&] { return rec(d).busy != DROID_ON_PAD; }, 41));
    gFlyPool.updateAll();
    EXPECT_EQ(rec(d).busy, DROID_CLIMBING);
    EXPECT_EQ(rec(d).targetSlot, WAREHOUSE);
}

// Slots form a square of two by two, 48 pixels apart: an odd slot adds 48 in x, slots 2 and 3 add
// 48 in y. Slot 1 therefore gives 1924 + 36 + 56 = 2016 in x.
TEST_F(CargoDroid, TheWarehouseSlotOffsetsTheLandingSpot) {
    struct Case {
        int32_t slot, dx, dy;
    };
    // The warehouse's goods spot is (36, 36) from its first tile's centre.
    for (const Case c : {Case{0, 8, 8}, Case{1, 56, 8}, Case{2, 8, 56}, Case{3, 56, 56}}) {
        SCOPED_TRACE(c.slot);
        gFlyPool.reset();
        // At 170 the droid is high enough for a single tick to turn the climb into a cruise and
        // fix the destination.
        const int32_t d = droidAtPad(170);
        giveJob(d, WAREHOUSE, CONSUMER, GOODS, c.slot, 0);
        aimAt(d, WAREHOUSE);
        rec(d).busy = DROID_CLIMBING;
        gFlyPool.updateAll();
        ASSERT_EQ(rec(d).busy, DROID_CRUISING);
        EXPECT_EQ(rec(d).destX, 240 * 8 + 4 + 36 + c.dx);
        EXPECT_EQ(rec(d).destY, 240 * 8 + 4 + 36 + c.dy);
    }
}

// One tick decides each case. The droid aims at its warehouse in all of them, but only the one
// exactly on tile (244, 244) stays idle; one tile off is enough to send it up.
TEST_F(CargoDroid, TheHomeCheckUsesThePadTile) {
    struct Case {
        int32_t tileX, tileY;
        uint16_t busy;
    };
    // Over the pad it stays; anywhere else over its warehouse it flies to it.
    for (const Case c : {Case{244, 244, DROID_IDLE}, Case{243, 244, DROID_CLIMBING}, Case{244, 245, DROID_CLIMBING},
                         Case{240, 240, DROID_CLIMBING}}) {
        SCOPED_TRACE(testing::Message() << c.tileX << "," << c.tileY);
        gFlyPool.reset();
        const int32_t d = gFlyPool.createFlyAt(OWNER, c.tileX * 8 + 4, c.tileY * 8 + 4, 120, 5, 0);
        rec(d).homeSlot = WAREHOUSE;
        rec(d).homeSerial = structure(WAREHOUSE).serial;
        gFlyPool.updateAll();
        EXPECT_EQ(rec(d).busy, c.busy);
        EXPECT_EQ(rec(d).targetSlot, WAREHOUSE);
    }
}

TEST_F(CargoDroid, AnIdleDroidWhoseHomeIsGoneIsRemoved) {
    const int32_t d = droidAtPad();
    gFlyPool.updateAll();
    EXPECT_EQ(rec(d).state, FLY_LIVE);
    // The serial is unchanged here: a doomed structure no longer counts as a home even while its
    // record is still there.
    structure(WAREHOUSE).state = STRUCTURE_DOOMED;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(d).state, FLY_REMOVED);
}

// Adds a storage facility, where a droid claims a seat, and a farm, where it claims a bay. Both
// claims are made as the cruise begins and have to be settled later by a pickup or given back.
class DroidLandings : public CargoDroid {
protected:
    static constexpr int32_t STORAGE = 13;
    static constexpr int32_t FARM = 14;
    void SetUp() override {
        CargoDroid::SetUp();
        world().putStructure(STORAGE, 28, OWNER, 200, 300);
        world().putStructure(FARM, 104, OWNER, 300, 200);
    }
    // A droid at the top of its climb towards a structure for a kind. Its
    // request is parked, so that once let go it is no job for the droid.
    int32_t climbingTo(int32_t target, int32_t kind) {
        const int32_t d = droidAtPad(170);
        const int32_t r = request(d, target, 1);
        gGameSession.players[OWNER].droidRequests[r].priority = 0;
        giveJob(d, target, WAREHOUSE, kind, 0, r);
        aimAt(d, target);
        rec(d).busy = DROID_CLIMBING;
        return d;
    }
};

TEST_F(DroidLandings, AnAlienStorageFacilityGivesItsStoredSeat) {
    // A seat is 2 while stored and 3 once a droid has claimed it, so no second droid can take it.
    structure(STORAGE).itemSlots[1] = 2;  // stored
    const int32_t d = climbingTo(STORAGE, 9);
    gFlyPool.updateAll();
    ASSERT_EQ(rec(d).busy, DROID_CRUISING);
    // Seat 1 stands at the second spot's x and the first spot's y.
    EXPECT_EQ(rec(d).destX, 200 * 8 + 4 + 32);
    EXPECT_EQ(rec(d).destY, 300 * 8 + 4 + 16);
    // The claim word counts from 1, so seat 1 is kept as 2.
    EXPECT_EQ(word(d, CRAFT_WORD_SEAT_CLAIM), 2);
    EXPECT_EQ(structure(STORAGE).itemSlots[1], 3);
}

TEST_F(DroidLandings, WithoutAStoredSeatTheDroidLetsTheJobGoAndFliesHome) {
    const int32_t d = climbingTo(STORAGE, 9);
    // Read before the tick, because letting the job go clears the word.
    const int32_t r = word(d, CRAFT_WORD_FIRST_CLAIM);
    gFlyPool.updateAll();
    EXPECT_EQ(requestAt(r).droid, 0);
    EXPECT_EQ(word(d, CRAFT_WORD_GOODS_KIND), 0);
    EXPECT_EQ(rec(d).busy, DROID_CRUISING);
    EXPECT_EQ(rec(d).targetSlot, WAREHOUSE);
    // This gives 1956, which lies in tile 244, the pad's column.
    EXPECT_EQ(rec(d).destX, 240 * 8 + 4 + 32) << "home to the pad";
}

TEST_F(DroidLandings, AChickenFarmGivesItsReadyBay) {
    // A bay is 254 when ready and 255 once claimed.
    structure(FARM).chickenSlots[2] = 254;
    const int32_t d = climbingTo(FARM, 16);
    gFlyPool.updateAll();
    ASSERT_EQ(rec(d).busy, DROID_CRUISING);
    // Bay 2: the first spot's x, the second spot's y.
    EXPECT_EQ(rec(d).destX, 300 * 8 + 4 + 40);
    EXPECT_EQ(rec(d).destY, 200 * 8 + 4 + 120);
    // Unlike the seat claim, this word holds the bay's own index, since 0 is a real bay and -1
    // stands for none.
    EXPECT_EQ(word(d, CRAFT_WORD_BAY), 2);
    EXPECT_EQ(structure(FARM).chickenSlots[2], 255);
}

TEST_F(DroidLandings, AFarmWithoutAReadyBayGivesItsFirstSpotAndNoBayIsWritten) {
    StructureRecord& farm = structure(FARM);
    // These two values act as sentinels: using the bay word's -1 as an index, or running past bay
    // 3, could change one of them.
    farm.itemSlots[5] = 77;  // the bytes on either side of the bays
    farm.supplyReached = 88;
    // One unit in stock lets the pickup succeed even though no bay is ready.
    farm.goods[16] = 1;
    const int32_t d = climbingTo(FARM, 16);
    gFlyPool.updateAll();
    ASSERT_EQ(rec(d).busy, DROID_CRUISING);
    EXPECT_EQ(rec(d).destX, 300 * 8 + 4 + 40);
    EXPECT_EQ(rec(d).destY, 200 * 8 + 4 + 40);
    EXPECT_EQ(word(d, CRAFT_WORD_BAY), -1);
    // The collection itself writes no bay either.
    descendingOver(d, FARM, 119);
    // The droid is moved from its climb height to the landing height, so the next tick is the
    // landing itself.
    rec(d).floatZ = 119.0f;
    gFlyPool.updateAll();
    EXPECT_EQ(word(d, CRAFT_WORD_LOADED), 1);
    EXPECT_EQ(farm.itemSlots[5], 77);
    EXPECT_EQ(farm.supplyReached, 88);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(farm.chickenSlots[k], 0) << k;
}

// The bay goes from 254 to 255 with the claim and to 0 with the pickup, and the droid forgets it
// at once, so its later removal has no bay to give back.
TEST_F(DroidLandings, ACollectedBayIsEmptied) {
    StructureRecord& farm = structure(FARM);
    farm.chickenSlots[1] = 254;
    farm.goods[16] = 1;
    const int32_t d = climbingTo(FARM, 16);
    gFlyPool.updateAll();
    descendingOver(d, FARM, 119);
    rec(d).floatZ = 119.0f;
    gFlyPool.updateAll();
    EXPECT_EQ(word(d, CRAFT_WORD_LOADED), 1);
    EXPECT_EQ(farm.chickenSlots[1], 0);
    EXPECT_EQ(word(d, CRAFT_WORD_BAY), -1);
}

// A droid killed before its pickup must undo its claim, 3 back to 2 for the seat and 255 back to
// 254 for the bay; otherwise both would stay blocked for other droids. The pass after the kills
// has to run before this is checked.
TEST_F(DroidLandings, ARemovedDroidGivesBackItsSeatAndItsBay) {
    structure(STORAGE).itemSlots[0] = 2;
    structure(FARM).chickenSlots[3] = 254;
    const int32_t seatDroid = climbingTo(STORAGE, 9);
    const int32_t bayDroid = climbingTo(FARM, 16);
    gFlyPool.updateAll();
    ASSERT_EQ(structure(STORAGE).itemSlots[0], 3);
    ASSERT_EQ(structure(FARM).chickenSlots[3], 255);
    gFlyPool.killFly(seatDroid);
    gFlyPool.killFly(bayDroid);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(seatDroid).state, FLY_FREE);
    EXPECT_EQ(structure(STORAGE).itemSlots[0], 2) << "stored again for the next droid";
    EXPECT_EQ(structure(FARM).chickenSlots[3], 254) << "ready again";
}

}  // namespace
