// The posts that keep one unit, the chicken farmer's craft, bays and yard,
// and the pharmaceutical extractor's batches.
#include <memory>

#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "service_test.h"
#include "world/map_grid.h"

namespace {

// Fixture for structures that depend on a separate unit, a fly or a peep. The unit is held as a
// slot index plus the record's serial, and index 0 stands for no unit.
class UnitPostTest : public ServiceTest {
protected:
    static int32_t newFly(int32_t type) { return gFlyPool.createFlyAt(1, 2000, 2000, 8, type, 0); }
    static int32_t chickensOn(int32_t x, int32_t y) {
        int32_t n = 0;
        for (const PeepRecord& p : gPeepManager.peeps)
            n += p.state != PEEP_FREE && p.kindCopy == 48 && p.tileX == x && p.tileY == y ? 1 : 0;
        return n;
    }
    static int32_t chickens() {
        int32_t n = 0;
        for (const PeepRecord& p : gPeepManager.peeps) n += p.state != PEEP_FREE && p.kindCopy == 48 ? 1 : 0;
        return n;
    }
    // Fixes the coming random draws. The first value becomes mainValue, which the next draw
    // returns; the others fill the table from entry 0, where the rewound cursor picks them up. The
    // list needs at least one value.
    static void script(std::initializer_list<int32_t> values) {
        auto it = values.begin();
        gRandomTable.mainValue = static_cast<int16_t>(*it++);
        gRandomTable.mainCursor = 0;
        for (int32_t i = 0; it != values.end(); ++it, ++i) gRandomTable.values[i] = static_cast<int16_t>(*it);
    }
};

// Each row takes one post through three states: unit missing, delivered, and lost to a changed
// serial. Types 79 and 13 use flies, the others peeps, and type 13 alone keeps its unit in the
// craft words. Part 0 shows action 1 while an animated post waits and 0 once it is manned.
TEST_F(UnitPostTest, APostOrdersItsLostUnitOnceAndShowsItOnOrder) {
    struct Case {
        int32_t type, recipe;
        bool flyUnit, inCraftWords, animated;
        int32_t unitKind;
    };
    const Case cases[] = {
        {75, 10, false, false, true, 56}, {76, 9, false, false, true, 58}, {77, 11, false, false, true, 55},
        {79, 13, true, false, false, 43}, {13, 14, true, true, true, 72},
    };
    for (const Case& c : cases) {
        fresh();
        gGameSession.reset();
        const int32_t post = place(c.type);
        StructureRecord& r = World::structure(post);
        // Whatever unit the placement made is gone.
        (c.inCraftWords ? r.craftIndex : r.unitIndex) = 0;
        r.robotOrderPending = 0;
        // The first run orders and raises robotOrderPending; the next two must see the flag and
        // add nothing, or the count would be 3.
        for (int32_t t = 0; t < 3; ++t) r.runBehaviour();
        EXPECT_EQ(ordersOf(1, c.recipe), 1) << c.type;
        EXPECT_EQ(r.robotOrderPending, 1);
        if (c.animated) {
            EXPECT_EQ(action(post, 0), 1) << c.type;
        }
        // The plant hands over the unit.
        int32_t unit = 0;
        uint32_t serial = 0;
        if (c.flyUnit) {
            unit = newFly(c.unitKind);
            ASSERT_NE(unit, 0) << c.type;
            serial = gFlyPool.records[unit].serial;
        } else {
            unit = World::placePeep(c.unitKind, 245, 245, 1);
            ASSERT_NE(unit, 0) << c.type;
            serial = gPeepManager.peeps[unit].serial;
        }
        (c.inCraftWords ? r.craftIndex : r.unitIndex) = static_cast<uint16_t>(unit);
        (c.inCraftWords ? r.craftSerial : r.unitSerial) = serial;
        // With the flag lowered by hand, only the live unit can keep the post from ordering, which
        // the unchanged count then shows.
        r.robotOrderPending = 0;
        r.runBehaviour();
        if (c.animated) {
            EXPECT_EQ(action(post, 0), 0) << c.type;
        }
        EXPECT_EQ(ordersOf(1, c.recipe), 1) << "manned: nothing more is ordered";
        // The slot taken by another record: the unit is lost.
        (c.inCraftWords ? r.craftSerial : r.unitSerial) = serial + 1000;
        // The index still names a live record, so only the serial reveals the loss. The first
        // order was left in the list, hence 2.
        r.runBehaviour();
        EXPECT_EQ(ordersOf(1, c.recipe), 2) << c.type;
    }
}

TEST_F(UnitPostTest, AFullOrderListIsTriedAgainNextTickAndADyingUnitStillCounts) {
    const int32_t post = place(75);
    StructureRecord& r = World::structure(post);
    r.unitIndex = 0;
    for (RobotOrder& o : gGameSession.tail.robotOrders[1]) o.recipe = 1;
    r.updateSoldierPost();
    // The flag has to stay down when no entry was free; raised, it would make the post wait for an
    // order nobody holds.
    EXPECT_EQ(r.robotOrderPending, 0);
    EXPECT_EQ(ordersOf(1, 10), 0);
    gGameSession.tail.robotOrders[1][37] = RobotOrder{};
    r.updateSoldierPost();
    EXPECT_EQ(r.robotOrderPending, 1);
    EXPECT_EQ(ordersOf(1, 10), 1);

    // A soldier on its way out keeps its serial, and the post waits for it.
    fresh();
    const int32_t other = place(75);
    StructureRecord& s = World::structure(other);
    const int32_t soldier = World::placePeep(56, 245, 245, 1);
    ASSERT_NE(soldier, 0);
    s.unitIndex = static_cast<uint16_t>(soldier);
    s.unitSerial = gPeepManager.peeps[soldier].serial;
    // Only the state changes: index and serial still match, so the post neither orders a
    // replacement nor animates part 0.
    gPeepManager.peeps[soldier].state = PEEP_TO_DELETE;
    s.robotOrderPending = 0;
    const int32_t before = ordersOf(1, 10);
    s.updateSoldierPost();
    EXPECT_EQ(ordersOf(1, 10), before);
    EXPECT_EQ(action(other, 0), 0);
}

class ChickenFarmerTest : public UnitPostTest {
protected:
    // Places a farmer with its side activities held off: the countdown outlasts the 80 ticks of
    // the bay test, and the raised flag blocks craft orders.
    int32_t farmer() {
        const int32_t slot = place(104);
        StructureRecord& r = World::structure(slot);
        r.cycle = 500;  // no chicken check during the bay tests
        r.robotOrderPending = 1;
        return slot;
    }
};

// A bay's byte is its whole state: 0 empty, low values ripening, 254 ready, 255 claimed. Bay 2
// starts at 1 and must reach 254 on tick 70.
TEST_F(ChickenFarmerTest, AChickenInABayRipensInSeventyTicksIntoOneUnit) {
    const int32_t slot = farmer();
    StructureRecord& r = World::structure(slot);
    r.chickenSlots[2] = 1;
    const int32_t produced = gGameSession.tail.producedHistory[1][gGameSession.tail.producedHistoryIndex];
    int32_t readyAt = 0;
    // The ten ticks after the expected 70 show that a ready bay is counted once, as the totals
    // must still stand at one unit.
    for (int32_t tick = 1; tick <= 80; ++tick) {
        gGameMode.gameTick = tick;
        quiet();
        r.updateChickenFarmer();
        if (r.chickenSlots[2] == 254 && readyAt == 0) {
            readyAt = tick;
            EXPECT_EQ(heard(120), 1);
        }
    }
    EXPECT_EQ(readyAt, 70);
    EXPECT_EQ(r.goods[16], 1);
    EXPECT_EQ(requestsFor(1, 16), 1);
    EXPECT_EQ(gGameSession.tail.producedHistory[1][gGameSession.tail.producedHistoryIndex], produced + 1);
    EXPECT_EQ(action(slot, 27), 1) << "bay 2 is shown by part 27";
    EXPECT_EQ(action(slot, 29), 0);
    EXPECT_EQ(r.chickenSlots[0], 0) << "an empty bay stays empty";
}

// Bay 0 is ripening and bay 3 already claimed, so only 1 and 2 can be handed out. A claim returns
// the bay's number, turns 254 into 255 and fills in the place to stand.
TEST_F(ChickenFarmerTest, ACargoDroidClaimsTheLowestReadyBayAndCanGiveItBack) {
    const int32_t slot = farmer();
    StructureRecord& r = World::structure(slot);
    const StructureTypeDef& d = *r.def();
    r.chickenSlots[0] = 5;
    r.chickenSlots[1] = 254;
    r.chickenSlots[2] = 254;
    r.chickenSlots[3] = 255;
    int32_t x = -7, y = -7, dir = -7;
    EXPECT_EQ(r.claimPickupBox(&x, &y, &dir), 1);
    // Places are combined from two stand spots: bay 1 takes x from the second and y from the
    // first, bay 2 the other way round.
    EXPECT_EQ(x, d.standSpot2[0]);
    EXPECT_EQ(y, d.standSpot1[1]);
    EXPECT_EQ(dir, d.standSpot1[2]);
    EXPECT_EQ(r.chickenSlots[1], 255);
    EXPECT_EQ(r.claimPickupBox(&x, &y, &dir), 2);
    EXPECT_EQ(x, d.standSpot1[0]);
    EXPECT_EQ(y, d.standSpot2[1]);
    // The value -7 shows that a failed claim leaves all three outputs untouched.
    x = y = dir = -7;
    EXPECT_EQ(r.claimPickupBox(&x, &y, &dir), -1);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(dir, -7);
    // The droid holding bay 1 was removed: the bay is ready again.
    r.releasePickupBox(1);
    r.releasePickupBox(0);  // ripening: not a claim
    r.releasePickupBox(9);
    // Only the claimed bay goes back to 254; the ripening one keeps its 5, so a stray release
    // cannot make it ready early.
    EXPECT_EQ(r.chickenSlots[1], 254);
    EXPECT_EQ(r.chickenSlots[0], 5);
    EXPECT_EQ(r.claimPickupBox(&x, &y, &dir), 1);
}

TEST_F(ChickenFarmerTest, TheYardGetsAChickenOnAFreeTileUntilThirtyGraze) {
    const int32_t slot = farmer();
    StructureRecord& r = World::structure(slot);
    const int32_t x0 = r.tileX, y0 = r.tileY;
    // A corner draw (0, 0), one on a grazing chicken (10, 10), then (12, 3):
    // x = r mod 20, y = r / 32 mod 20.
    const int32_t grazer = World::placePeep(48, x0 + 10, y0 + 10, 0);
    ASSERT_NE(grazer, 0);
    gPeepManager.peeps[grazer].activity = 5111;
    // The second value is 330: 330 mod 20 is 10 and 330 / 32 is 10, the grazer's tile, so it is
    // refused like the corner. For 112 the result is 12 and 3, a free tile. The 99 is left for the
    // new chicken.
    script({0, 10 + 32 * 10, 112, 99});
    // A countdown at 1 runs out in this very update, which starts the yard check.
    r.cycle = 1;
    r.updateChickenFarmer();
    EXPECT_EQ(gRandomTable.mainCursor, 4u) << "three draws, and the new chicken's own";
    ASSERT_EQ(chickensOn(x0 + 12, y0 + 3), 1);
    const PeepRecord* chicken = nullptr;
    for (const PeepRecord& p : gPeepManager.peeps)
        if (p.state != PEEP_FREE && p.kindCopy == 48 && p.tileX == x0 + 12) chicken = &p;
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->activity, 5113);
    EXPECT_EQ(chicken->targetIndex, slot);
    EXPECT_EQ(chicken->targetSerial, r.serial);
    EXPECT_EQ(chicken->repeatCount, 80);
    EXPECT_EQ(chicken->owner, 0);
    // The next countdown: 300 + the draw mod 600.
    script({650});
    r.updateChickenFarmer();
    // 650 mod 600 is 50, which gives 350, and the same update already counts one tick off: 349.
    // The yard check itself draws no countdown.
    EXPECT_EQ(r.cycle, 300 + 50 - 1);

    // Thirty in the yard: no more.
    fresh();
    const int32_t full = farmer();
    StructureRecord& f = World::structure(full);
    // Three rows of ten, from offset (6, 6) to (15, 8), all inside the 20 by 20 tiles the draws
    // can reach.
    for (int32_t i = 0; i < 30; ++i) ASSERT_NE(World::placePeep(48, f.tileX + 6 + i % 10, f.tileY + 6 + i / 10, 0), 0);
    const int32_t before = chickens();
    script({112});
    f.cycle = 1;
    f.updateChickenFarmer();
    EXPECT_EQ(chickens(), before);
    EXPECT_EQ(gRandomTable.mainCursor, 0u) << "nothing drawn";
}

TEST_F(ChickenFarmerTest, ATableThatKeepsHittingTheCornerGivesUpAfterFourHundredDraws) {
    const int32_t slot = farmer();
    StructureRecord& r = World::structure(slot);
    gRandomTable.mainValue = 0;
    gRandomTable.mainCursor = 0;
    // With zeros throughout, every draw gives the refused corner tile, so only the cap on tries
    // can end the search.
    for (int16_t& v : gRandomTable.values) v = 0;
    const int32_t before = chickens();
    r.cycle = 1;
    r.updateChickenFarmer();
    EXPECT_EQ(gRandomTable.mainCursor, 400u);
    EXPECT_EQ(chickens(), before);
}

TEST_F(ChickenFarmerTest, TheFarmersWorkerSetsTheCraftsSkillAndLeavesWhileItIsAway) {
    const int32_t slot = farmer();
    StructureRecord& r = World::structure(slot);
    // farmer() raised this flag, and it would block the order expected next.
    r.robotOrderPending = 0;
    r.craftIndex = 0;
    r.updateChickenFarmer();
    EXPECT_EQ(ordersOf(1, 6), 1) << "no craft: one is ordered";
    const int32_t craft = newFly(12);
    ASSERT_NE(craft, 0);
    r.craftIndex = static_cast<uint16_t>(craft);
    r.craftSerial = gFlyPool.records[craft].serial;
    PeepRecord& worker = staff(slot, 86);
    worker.training[141 - FIRST_TRAINING_CODE] = 4;
    // Worker and part 2 are tied both ways: the worker holds the part's index and serial, the part
    // lists the worker as occupant.
    worker.partObject = static_cast<int16_t>(r.partIndex[2]);
    worker.partObjectSerial = World::part(slot, 2).serial;
    World::setPartOccupants(slot, 2, worker.slot);
    r.updateChickenFarmer();
    EXPECT_EQ(gFlyPool.records[craft].typeI16(FLY_WORD_CRAFT_SKILL), 4);
    EXPECT_EQ(r.beingOperated, 1);
    EXPECT_EQ(worker.quitWork, 0);
    gFlyPool.records[craft].busy = 1;
    r.updateChickenFarmer();
    EXPECT_EQ(worker.quitWork, 1) << "the craft is out on a run";
    // The update raises quitWork, so it is lowered by hand before the next cause is tried on its
    // own.
    worker.quitWork = 0;
    gFlyPool.records[craft].busy = 0;
    r.operating = 0;
    r.updateChickenFarmer();
    EXPECT_EQ(worker.quitWork, 1) << "switched off";
    worker.activity = 87;
    r.updateChickenFarmer();
    EXPECT_EQ(r.workerIndex, 0);
}

TEST_F(UnitPostTest, TheExtractorsWorkerNeedsFewerLoopsPerUnitAsItLearns) {
    struct Case {
        int32_t level, loops;
    };
    // The cases fit 24 - 4 x level: level 5 gives 4 loops, level 3 gives 12, level 0 gives 24.
    for (const Case& c : {Case{5, 4}, Case{3, 12}, Case{0, 24}}) {
        fresh();
        gGameSession.reset();
        const int32_t slot = place(30);
        StructureRecord& r = World::structure(slot);
        const int32_t station = World::member(slot, 1);
        const int32_t craft = newFly(22);
        ASSERT_NE(craft, 0);
        r.craftIndex = static_cast<uint16_t>(craft);
        r.craftSerial = gFlyPool.records[craft].serial;
        PeepRecord& worker = colonist();
        // The worker is recorded at the workstation, the extractor's member 1, not in the
        // extractor's own words.
        World::structure(station).workerIndex = static_cast<uint16_t>(worker.slot);
        World::structure(station).workerSerial = worker.serial;
        worker.activity = 56;
        worker.targetType = 30;
        worker.training[142 - FIRST_TRAINING_CODE] = c.level;
        worker.partObject = static_cast<int16_t>(r.partIndex[0]);
        worker.partObjectSerial = World::part(slot, 0).serial;
        World::setPartOccupants(slot, 0, worker.slot);
        r.cycle = 1000;  // the craft brought a load
        r.updatePharmaceuticalExtractor();
        // The first update swaps the 1000 for the number of loops the batch needs and starts part
        // 0.
        EXPECT_EQ(r.cycle, c.loops) << c.level;
        EXPECT_EQ(action(slot, 0), 1);
        int32_t loops = 0;
        // Each pass ends part 0's animation by hand, and the update counts one loop off. The limit
        // of 40 lies above the longest case, 24, so a batch that never finishes fails instead of
        // hanging.
        while (r.goods[17] == 0 && loops < 40) {
            World::setPartEnded(slot, 0);
            r.updatePharmaceuticalExtractor();
            ++loops;
        }
        EXPECT_EQ(loops, c.loops) << c.level;
        EXPECT_EQ(requestsFor(1, 17), 1);
        EXPECT_EQ(action(slot, 29), 1) << "the full lamp";
        EXPECT_EQ(r.cycle, 0) << "a batch of one rests";
        r.updatePharmaceuticalExtractor();
        EXPECT_EQ(r.beingOperated, r.getFreeCapacity() > 0 ? 1 : 0);
    }
}

TEST_F(UnitPostTest, TheExtractorWorksOnlyForItsWorkerAtItsWorkAndForgetsOneWhoIsGone) {
    const int32_t slot = place(30);
    StructureRecord& r = World::structure(slot);
    StructureRecord& station = World::structure(World::member(slot, 1));
    PeepRecord& worker = colonist();
    station.workerIndex = static_cast<uint16_t>(worker.slot);
    station.workerSerial = worker.serial;
    worker.activity = 56;
    worker.targetType = 31;  // at another structure's station
    // Part 0 is set running first, so the 0 found afterwards must come from the update.
    World::setPartAction(slot, 0, 1);
    r.cycle = 1000;
    r.updatePharmaceuticalExtractor();
    EXPECT_EQ(action(slot, 0), 0);
    EXPECT_EQ(r.cycle, 1000) << "no batch is started";
    EXPECT_EQ(station.workerIndex, worker.slot) << "the workstation keeps its worker";
    // Unlike a soldier post's unit, a worker in this state no longer counts, even though its
    // serial is unchanged.
    worker.state = PEEP_TO_DELETE;
    r.updatePharmaceuticalExtractor();
    EXPECT_EQ(station.workerIndex, 0) << "a worker on the way out is gone";
    EXPECT_EQ(station.workerSerial, 0u);
}

}  // namespace
