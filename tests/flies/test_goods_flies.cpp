// The goods flies over their ticks: pallets into warehouse slots or sold,
// the pallets' way off the import bay, the container's round at the port
// with its cranes, and the fribulan cargo ship with the goods it lifts and
// the goods a creature carries.
#include <vector>

#include "fly_test_support.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using flytest::FlyTest;
using flytest::MID;
using support::SmallWorld;

// The record numbers under which SetUp puts the two structures. The tiles name a structure by this
// number, and 0 on a tile stands for no structure, so both must be non-zero.
constexpr int32_t WAREHOUSE = 5;
constexpr int32_t CONVEYOR = 6;
// The tile at which the warehouse is put. Places in the tests are counted from it: slot 0's
// parking tile is WX + 8, WY + 1, which is tile 248, 241.
constexpr int32_t WX = 240;
constexpr int32_t WY = 240;
constexpr int32_t FOOD = 3;

// Sets up one warehouse of player 1 and a conveyor record for each test. The tests then put a
// pallet straight into the sub-state they are about, instead of playing through all the steps
// before it.
class GoodsFlies : public FlyTest {
protected:
    // Runs once before the first test of the suite; the definitions are shared by its tests and
    // not built again in SetUp.
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }

    // The base's set-up has to come first, since the structures are added to the world it
    // prepares.
    void SetUp() override {
        FlyTest::SetUp();
        world().putStructure(WAREHOUSE, 11, 1, WX, WY);
        // A structure far off whose record the conveyor tiles name.
        world().putStructure(CONVEYOR, 109, 1, 100, 300);
    }
    // Hands out the live record, not a copy, so a test can fill the slots through it and read what
    // the flies wrote.
    static StructureRecord& warehouse() { return gStructureManager.records[WAREHOUSE]; }
    // Tiles of the conveyor (with the track flag) that belong to a structure.
    static void conveyorTiles(int32_t x0, int32_t x1, int32_t y, int32_t structure = CONVEYOR) {
        // Both ends are included: WX + 9 to WX + 11 marks three tiles. The structure number is
        // overwritten, while the passage flag is added to the flags the tile already has.
        for (int32_t x = x0; x <= x1; ++x) {
            gMapGrid.structureIndex[SmallWorld::slot(x, y)] = static_cast<uint16_t>(structure);
            SmallWorld::flags(x, y) |= TILE_STRUCTURE_PASSAGE;
        }
    }
    // Takes tiles and turns them into pixels, eight to a tile. The goods kind travels in the
    // sprite's action property. Kind and sub-state are written after the creation has returned, so
    // nothing the creation does can depend on them.
    static FlyRecord& pallet(int32_t x, int32_t y, int32_t kind, int32_t subState, int32_t owner = 1) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(owner, x * 8, y * 8, 12, settlement_flies::TYPE_PALLET, 0));
        f.sprite.setProperty(PROP_ACTION, kind);
        f.subState() = static_cast<int16_t>(subState);
        return f;
    }
    // Passes until the fly leaves the sub-state or the tick limit is reached.
    static void runWhile(const FlyRecord& f, int32_t subState, int32_t limit = 400) {
        // The limit keeps a stuck fly from hanging the test. The loop ends silently in either
        // case, so callers have to check the state afterwards. It stops right after the pass that
        // changed the sub-state, before the next pass can change it again.
        for (int32_t t = 0; t < limit && f.state != FLY_FREE && f.subState() == subState; ++t) gFlyPool.updateAll();
    }
};

TEST_F(GoodsFlies, APalletRunsIntoTheNearestEmptySlotAndLeavesItsGoodsThere) {
    // Slot 0's entry lies on the warehouse's east edge; the pallet comes
    // along the track three tiles out.
    conveyorTiles(WX + 9, WX + 11, WY + 1);
    // Sub-state 100 is the search for a slot. One pass finds warehouse and slot and moves the
    // pallet to 101, the run to that slot.
    FlyRecord& f = pallet(WX + 11, WY + 1, FOOD, 100);
    // Number and serial are noted at the start, to show at the end that the slot's crate is this
    // same fly and not a new one made on arrival.
    const int32_t slot = f.slot;
    const uint32_t serial = f.serial;
    gFlyPool.updateAll();
    EXPECT_EQ(f.subState(), 101);
    EXPECT_EQ(f.typeI16(settlement_flies::WORD_PALLET_WAREHOUSE), WAREHOUSE);
    EXPECT_EQ(f.typeI16(settlement_flies::WORD_PALLET_WAREHOUSE_SLOT), 0);
    runWhile(f, 101);
    ASSERT_EQ(f.state, FLY_LIVE);
    EXPECT_EQ(f.subState(), 0) << "parked";
    // The entry tile, 240 + 8 = 248, one tile inward from the last track tile at 249.
    EXPECT_EQ(f.tileX, WX + 8);
    EXPECT_EQ(f.tileY, WY + 1);
    const StructureRecord& w = warehouse();
    EXPECT_EQ(w.slotKind[0], FOOD);
    // The load is booked twice, in the slot and in the warehouse's total for the kind, and the two
    // must agree.
    EXPECT_EQ(w.slotCount[0], 5) << "a load of food";
    EXPECT_EQ(w.goods[FOOD], 5);
    EXPECT_EQ(w.crateFly[0], slot);
    EXPECT_EQ(w.crateFlySerial[0], serial);
}

TEST_F(GoodsFlies, WithNoEmptySlotAPalletIsSoldForTenTimesItsPrice) {
    PlayerRecord& p = gGameSession.players[1];
    // The prices differ so that the result tells which was used: 1000 + 10 * 50 = 1500 with the
    // selling price, but 2000 with the buying price.
    p.goodsPrices[FOOD].sell = 50;
    p.goodsPrices[FOOD].buy = 100;
    p.credits = 1000;
    // Every slot gets another kind, so there is neither an empty slot nor one that already holds
    // food.
    for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) {
        warehouse().slotKind[k] = 4;
        warehouse().slotCount[k] = 10;
    }
    // Another player's empty warehouse is none of its owner's.
    world().putStructure(7, 11, 2, 260, 240);
    conveyorTiles(WX + 11, WX + 11, WY + 1);
    FlyRecord& f = pallet(WX + 11, WY + 1, FOOD, 100);
    gFlyPool.updateAll();
    // The sale happens in the same pass as the failed search. The pallet is marked as removed at
    // that point and not yet free.
    EXPECT_EQ(f.state, FLY_REMOVED);
    EXPECT_EQ(p.credits, 1500);
    // Player 2 must gain nothing either, although the empty warehouse is theirs.
    EXPECT_EQ(gGameSession.players[2].credits, 0);
}

TEST_F(GoodsFlies, ASlotThatRefusesTheGoodsDoesNotTakeThePallet) {
    conveyorTiles(WX + 9, WX + 11, WY + 1);
    // Goods of a kind no slot may hold (a record from elsewhere).
    FlyRecord& f = pallet(WX + 11, WY + 1, FOOD, 100);
    // Overwrites the food kind set by the helper, so that the refusal comes from the kind and not
    // from a lack of room: slot 0 is empty.
    f.sprite.action = 40;
    gFlyPool.updateAll();
    // Returns on the pass in which the pallet gives up the slot, so sub-state 100 is seen before a
    // new search can begin.
    runWhile(f, 101);
    EXPECT_EQ(f.state, FLY_LIVE);
    EXPECT_EQ(f.subState(), 100) << "back to look for a slot or the sale";
    // The refused slot must stay wholly unclaimed. A crate number or serial left behind would tie
    // it to a pallet that is not parked there.
    EXPECT_EQ(warehouse().crateFly[0], 0);
    EXPECT_EQ(warehouse().crateFlySerial[0], 0u);
    EXPECT_EQ(warehouse().slotCount[0], 0);
}

TEST_F(GoodsFlies, APalletOffTheBayWakesTheNextOnlyOnTheMap) {
    // The first tile of a row on the map, and the tile six west of one two
    // tiles further in: off the map, although its slot number lies inside
    // the grid's arrays.
    const int32_t y = 250;
    // Searches for the row's first tile on the map instead of assuming its column, so the test
    // follows the map's shape.
    int32_t x0 = 0;
    while (MapView::isOnMap(x0, y) == 0) ++x0;
    // Two tiles in, so that x - 6 is x0 - 4 and lies outside the map.
    const int32_t x = x0 + 2;
    ASSERT_EQ(MapView::isOnMap(x - 6, y), 0);
    // The slot number still passes a check of the array's bounds. The handler therefore has to ask
    // whether the tile is on the map, and a range check would not do.
    const int32_t outside = MapView::tileToSlot(x - 6, y);
    ASSERT_GT(outside, 0);
    ASSERT_LT(outside, MAP_TILE_COUNT);
    conveyorTiles(x, x, y);
    world().putStructure(8, 11, 1, 300, 200);
    // Parked in sub-state 0 as the pallet of structure 8. If it moves to sub-state 1, the handler
    // has read that structure.
    FlyRecord& next = pallet(301, 201, FOOD, 0);
    gStructureManager.records[8].craftIndex = static_cast<uint16_t>(next.slot);
    gStructureManager.records[8].craftSerial = next.serial;
    // The bait: a handler that reads the tile off the map finds structure 8 here and wakes its
    // pallet.
    gMapGrid.structureIndex[outside] = 8;

    FlyRecord& f = pallet(x, y, FOOD, 5);
    // Marks the way off the bay as finished, as the handler's step in sub-state 5 waits for
    // arrival. Running the handler alone keeps the other pallet from taking a step of its own.
    f.arrived = 1;
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(f.state, FLY_REMOVED);
    EXPECT_EQ(next.subState(), 0) << "no structure read off the map";

    // On the map the structure six tiles west gets its pallet going.
    conveyorTiles(290, 296, 250, 8);
    // 296 - 6 = 290, the first tile of the stretch just given to structure 8, so the same lookup
    // now finds it.
    FlyRecord& g = pallet(296, 250, FOOD, 5);
    g.arrived = 1;
    gFlyPool.runTypeHandler(g.slot);
    EXPECT_EQ(g.state, FLY_REMOVED);
    EXPECT_EQ(next.subState(), 1);
}

TEST_F(GoodsFlies, APalletOnTheBayWaitsForTheDeliveryPalletThere) {
    world().putStructure(9, 100, 1, 200, 200);
    StructureRecord& bay = gStructureManager.records[9];
    FlyRecord& delivery = pallet(201, 201, FOOD, 100);
    // A structure names its pallet by number and serial together. With the number alone, a later
    // fly in the same pool slot could be taken for it.
    bay.craftIndex = static_cast<uint16_t>(delivery.slot);
    bay.craftSerial = delivery.serial;
    delivery.arrived = 0;  // still on its way: it takes no step of its own

    FlyRecord& f = pallet(202, 202, FOOD, 4);
    f.arrived = 1;
    // The first call changes the other pallet, from 100 to 101, and leaves this one where it is.
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(delivery.subState(), 101) << "the delivery pallet is sent on";
    EXPECT_EQ(f.subState(), 4);
    // The sub-state is set by hand to play the other pallet's progress. In 3 it still holds this
    // one back; in 0, parked, it lets it go.
    delivery.subState() = 3;
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(f.subState(), 4) << "waits while the other is under way";
    delivery.subState() = 0;
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(f.subState(), 5);
    // 48 pixels are six tiles. This is the distance that sub-state 5 looks back west on arrival to
    // find the structure the pallet came from.
    EXPECT_EQ(f.destX, 202 * 8 + 48);
    EXPECT_EQ(f.destY, 202 * 8);
}

TEST_F(GoodsFlies, ALeavingPalletTakesTheTrackAndSendsTheBaysPalletOn) {
    world().putStructure(9, 100, 1, 200, 200);
    StructureRecord& bay = gStructureManager.records[9];
    FlyRecord& delivery = pallet(201, 201, FOOD, 100);
    // Keeps the delivery pallet from stepping by itself, so its change to 101 can come just from
    // the pallet that leaves.
    delivery.arrived = 0;
    bay.craftIndex = static_cast<uint16_t>(delivery.slot);
    bay.craftSerial = delivery.serial;
    // From slot 0's crate place the only track tile lies north.
    FlyRecord& f = pallet(WX + 1, WY + 1, FOOD, 2);
    // The flag alone makes the tile a track; its structure number is left as it was.
    SmallWorld::flags(WX + 1, WY) |= TILE_STRUCTURE_PASSAGE;
    // Fixes the handler's random draws, so the outcome does not hang on the generator's state.
    script({1, 0});
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(f.subState(), 3);
    EXPECT_EQ(f.destX, (WX + 1) * 8);
    EXPECT_EQ(f.destY, WY * 8);
    EXPECT_EQ(delivery.subState(), 101);

    // Without a track tile around it waits, drawing again each tick.
    FlyRecord& stuck = pallet(WX + 4, WY + 4, FOOD, 2);
    // Two runs of the handler must use up exactly two draws. A loop inside one tick that drew
    // until it found a track would never end here.
    const uint32_t before = cursor();
    gFlyPool.runTypeHandler(stuck.slot);
    gFlyPool.runTypeHandler(stuck.slot);
    EXPECT_EQ(stuck.subState(), 2);
    EXPECT_EQ(stepsSince(before), 2);
}

TEST_F(GoodsFlies, APalletOffAnyStructureIsRemoved) {
    FlyRecord& f = pallet(WX + 1, WY + 1, FOOD, 0);
    gFlyPool.runTypeHandler(f.slot);
    // The handler alone does not make a new fly live, so FLY_NEW shows that the pallet on the
    // warehouse's tile was left as it was.
    EXPECT_EQ(f.state, FLY_NEW);
    gMapGrid.structureIndex[SmallWorld::slot(WX + 1, WY + 1)] = 0;
    gFlyPool.runTypeHandler(f.slot);
    EXPECT_EQ(f.state, FLY_REMOVED);
}

// ---- The container ----------------------------------------------------------------

TEST_F(GoodsFlies, TheContainerRunsTheWholePortRoundFromAnOrder) {
    // The bay's links 1 to 3 are records 21 to 23. The container reaches its cranes through these
    // links, each held with its serial.
    constexpr int32_t BAY = 20;
    world().putStructure(BAY, 100, 1, 200, 200);
    StructureRecord& bay = gStructureManager.records[BAY];
    for (int32_t k = 1; k <= 3; ++k) {
        world().putStructure(BAY + k, 109, 1, 100 + 10 * k, 320);
        bay.linkSlots[k] = static_cast<uint16_t>(BAY + k);
        bay.linkSerials[k] = gStructureManager.records[BAY + k].serial;
    }
    StructureRecord& crane = gStructureManager.records[BAY + 1];
    PlayerRecord& p = gGameSession.players[1];
    FlyRecord& c = rec(gFlyPool.createFlyAt(1, 1700, 1700, 20, settlement_flies::TYPE_CONTAINER, 0));
    // Sub-state 100 is the wait for an order; boughtGoodsDelivered, set to 1 below, is the order.
    c.subState() = 100;

    gFlyPool.updateAll();
    EXPECT_EQ(c.subState(), 100) << "no order";
    EXPECT_EQ(c.fadeCounter, 32) << "hidden while it waits";
    p.boughtGoodsDelivered = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(c.subState(), 199);
    // The round starts 25 tiles south of the bay's origin: pixelX 1600 + 139 = 1739 and pixelY 225
    // * 8 = 1800.
    EXPECT_EQ(c.pixelX, 200 * 8 + 139);
    EXPECT_EQ(c.pixelY, 225 * 8);
    // The first crane now holds the container by number and serial, and its activity 1 starts its
    // part. The test has to play that part from here on.
    EXPECT_EQ(crane.craftIndex, c.slot);
    EXPECT_EQ(crane.craftSerial, c.serial);
    EXPECT_EQ(crane.craftType, 2);
    EXPECT_EQ(crane.activity, 1);

    c.busy = 7;
    gFlyPool.updateAll();
    EXPECT_EQ(c.busy, 0);
    // The first link sends it on.
    c.subState() = 200;
    std::vector<int32_t> seen;
    for (int32_t t = 0; t < 2000 && c.subState() != 100; ++t) {
        // The sub-state is noted before the pass and repeats are dropped, so the list holds the
        // order of the steps without the ticks spent in them.
        if (seen.empty() || seen.back() != c.subState()) seen.push_back(c.subState());
        // The cranes run their steps.
        if (crane.activity == 130) crane.activity = 131;
        // The last step waits for the first crane to be idle. Without this the loop would run to
        // its limit.
        if (c.subState() == 205) crane.activity = 0;
        gFlyPool.updateAll();
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{200, 201, 202, 203, 204, 205}));
    EXPECT_EQ(c.subState(), 100);
    EXPECT_EQ(p.boughtGoodsDelivered, 0) << "the order is served";
    EXPECT_EQ(c.pixelY, 200 * 8 + 64);
    EXPECT_EQ(c.pixelX, 200 * 8 + 80);
    EXPECT_EQ(gStructureManager.records[BAY + 2].activity, 120);
    EXPECT_EQ(gStructureManager.records[BAY + 3].activity, 110);

    // Unloaded at the bay's side, it waits for the first crane.
    c.subState() = 101;
    gFlyPool.updateAll();
    EXPECT_EQ(c.subState(), 102);
    // 210 * 8 = 1680 and 208 * 8 = 1664, the same point at which the round ended above.
    EXPECT_EQ(c.pixelX, 210 * 8);
    EXPECT_EQ(c.pixelY, 208 * 8);
    EXPECT_EQ(crane.activity, 30);
    EXPECT_EQ(gStructureManager.records[BAY + 2].activity, 20);
    EXPECT_EQ(gStructureManager.records[BAY + 3].activity, 10);
    gFlyPool.updateAll();
    EXPECT_EQ(c.subState(), 102);
    // The first crane's move from 30 to 31 is what releases the container; the other two cranes
    // are left as they are.
    crane.activity = 31;
    gFlyPool.updateAll();
    EXPECT_EQ(c.subState(), 0);
    // The fade follows the sub-state one pass later: 32 is hidden and 0 fully shown.
    gFlyPool.updateAll();
    EXPECT_EQ(c.fadeCounter, 0) << "shown once it no longer waits";
}

// ---- The fribulan cargo ship -------------------------------------------------------

class CargoShip : public GoodsFlies {
protected:
    // The goods kinds of the lifted goods made in the passes, in order.
    std::vector<int32_t> run(int32_t ticks) {
        std::vector<int32_t> kinds;
        for (int32_t t = 0; t < ticks; ++t) {
            gFlyPool.updateAll();
            for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
                const FlyRecord& g = rec(s);
                if (g.state == FLY_FREE || g.typeCopy() != settlement_flies::TYPE_LIFTED_GOODS) continue;
                // Tells new goods from those counted in earlier passes, and still works when a
                // pool slot is used again. It relies on serials growing with each fly made.
                if (g.serial <= lastSeen_) continue;
                lastSeen_ = g.serial;
                kinds.push_back(g.typeI16(settlement_flies::WORD_GOODS_KIND));
            }
        }
        return kinds;
    }

private:
    // Kept between calls of run, so a second call in the same test does not count the goods of the
    // first again.
    uint32_t lastSeen_ = 0;
};

TEST_F(CargoShip, LiftsOneUnitALoweringInTheOrderOfTheKindsAndWaitsForFiveMore) {
    PlayerRecord& p = gGameSession.players[1];
    // One unit of each kind and a second of kind 8 make six units, so six lowerings are expected.
    for (int32_t kind : {3, 4, 5, 6, 8}) p.playerNotes[kind] = 1;
    p.playerNotes[8] = 2;
    FlyRecord& ship = rec(gFlyPool.createFlyAt(1, MID, MID, 408, settlement_flies::TYPE_CARGO_SHIP, 0));
    ship.fadeCounter = 32;
    const std::vector<int32_t> kinds = run(12000);
    // The order is fixed by kind but not by number: 4 goes before 5, and a kind is emptied before
    // the next begins.
    EXPECT_EQ(kinds, (std::vector<int32_t>{8, 8, 6, 4, 5, 3}));
    for (int32_t kind : {3, 4, 5, 6, 8}) EXPECT_EQ(p.playerNotes[kind], 0) << kind;
    EXPECT_EQ(gGameSession.shippedGoods[1][8], 2u);
    EXPECT_EQ(gGameSession.shippedGoods[1][3], 1u);
    EXPECT_EQ(ship.subState(), 4) << "waits above";
    EXPECT_EQ(ship.height, 500);
    EXPECT_EQ(ship.fadeCounter, 32);

    // Four units are not worth the trip; a fifth brings the ship down.
    p.playerNotes[4] = 4;
    EXPECT_TRUE(run(1500).empty());
    EXPECT_EQ(ship.subState(), 4);
    // The units are summed over the kinds: 4 of kind 4 and 1 of kind 3 make the five needed.
    p.playerNotes[3] = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(ship.subState(), 0);
    const std::vector<int32_t> more = run(12000);
    EXPECT_EQ(more, (std::vector<int32_t>{4, 4, 4, 4, 3}));
    // The count of shipped goods runs on over the trips: 1 from the first and 4 from the second.
    EXPECT_EQ(gGameSession.shippedGoods[1][4], 5u);
}

TEST_F(CargoShip, LiftedGoodsRiseFadeAndGo) {
    FlyRecord& g = rec(gFlyPool.createFlyAt(1, MID, MID, 20, settlement_flies::TYPE_LIFTED_GOODS, 0));
    g.fadeCounter = 32;
    g.typeI16(settlement_flies::WORD_GOODS_KIND) = 6;
    int32_t lowestFade = 32;
    int32_t ticks = 0;
    while (g.state != FLY_FREE && ticks < 1000) {
        gFlyPool.updateAll();
        if (g.state != FLY_FREE && g.fadeCounter < lowestFade) lowestFade = g.fadeCounter;
        // The state is asked again after the pass, since that pass may have freed the fly, and a
        // freed record has no look to check.
        if (g.state != FLY_FREE) {
            EXPECT_EQ(g.sprite.action, 5) << "kind 6's look";
        }
        ++ticks;
    }
    EXPECT_EQ(g.state, FLY_FREE);
    EXPECT_LT(ticks, 1000);
    EXPECT_LT(lowestFade, 32) << "it showed on its way up";
}

TEST_F(CargoShip, CarriedGoodsVanishWhenTheCreatureDropsItsLoadOrDies) {
    // Both ways of losing the load run through the same steps, and the creature is new each time.
    for (const bool dies : {false, true}) {
        const int32_t creature = SmallWorld::placePeep(40, 250, 250);
        ASSERT_NE(creature, 0);
        PeepRecord& c = gPeepManager.peeps[creature];
        c.carriedVegKind() = 8;
        FlyRecord& g = rec(gFlyPool.createFlyAt(1, MID, MID, 20, settlement_flies::TYPE_CARRIED_GOODS, 0));
        EXPECT_EQ(g.state, FLY_NEW) << "made before its creature names itself";
        g.typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(creature);
        // The serial ties the goods to this one creature, so another that later gets its slot is
        // not followed.
        g.setTypeU32(FLY_WORD_PARENT_SERIAL, c.serial);
        g.typeI16(settlement_flies::WORD_GOODS_KIND) = 8;
        for (int32_t t = 0; t < 60; ++t) gFlyPool.updateAll();
        ASSERT_EQ(g.state, FLY_LIVE);
        EXPECT_EQ(g.subState(), 1) << "floating over the creature";
        EXPECT_EQ(g.sprite.action, 1) << "kind 8's look";
        if (dies) {
            gPeepManager.deletePeep(creature);
        } else {
            c.carriedVegKind() = 0;
        }
        gFlyPool.updateAll();
        // Leaving takes two passes: one marks the fly as removed and the next frees its slot.
        EXPECT_TRUE(g.state == FLY_REMOVED || g.state == FLY_FREE) << dies;
        gFlyPool.updateAll();
        EXPECT_EQ(g.state, FLY_FREE) << dies;
        if (!dies) gPeepManager.deletePeep(creature);
    }
}

}  // namespace
