// The food counters with their eating places, and the service posts, the
// cash machine, the plants and the annexes: servings per unit, the one
// request for food, the worker-out look re-stamped once, the payday clock
// and annexes that follow only their own main structure.
#include <string>

#include "flies/fly_pool.h"
#include "service_test.h"
#include "support/call_log.h"

namespace {

constexpr int32_t FOOD = 3;

// An eating place and its counter are separate structures, and the counter is reached through link
// 1. counterOf also switches the counter on, which the tests depend on, because a counter that is
// off asks for no food.
class EatingPlaceTest : public ServiceTest {
protected:
    // An eating place of the type and its counter (link 1).
    int32_t counterOf(int32_t place) {
        const int32_t counter = World::member(place, 1);
        EXPECT_EQ(World::structure(counter).type(), 19);
        World::structure(counter).operating = 1;
        return counter;
    }
};

TEST_F(EatingPlaceTest, AUnitOfFoodGivesFourServingsOrEightBesideAPubAndFillsTheDisplay) {
    struct Case {
        int32_t place, servings, shown;
    };
    // Type 47 gets eight servings from a unit and the others four, yet a full display is 8 in all
    // four rows. The display's step is therefore 8 / servings: 2 for types 44, 46 and 48, and 1
    // for type 47.
    for (const Case& c : {Case{44, 4, 8}, Case{46, 4, 8}, Case{48, 4, 8}, Case{47, 8, 8}}) {
        fresh();
        gGameSession.reset();
        const int32_t counter = counterOf(place(c.place));
        StructureRecord& r = World::structure(counter);
        r.updateFoodCounter();  // nothing to serve: food is asked for
        EXPECT_EQ(r.cycle, 1) << c.place;
        EXPECT_EQ(requestsFor(1, FOOD), 1);
        ASSERT_EQ(r.addGoodsToStore(FOOD, 1), 1);
        // The counter was waiting with cycle 1, so the unit now in its store is opened: cycle
        // returns to 0 and stockCount takes the servings, while the unit itself is still counted
        // in goods.
        r.updateFoodCounter();
        EXPECT_EQ(r.cycle, 0);
        EXPECT_EQ(r.stockCount, c.servings) << c.place;
        EXPECT_EQ(action(counter, 0), c.shown) << c.place;
        EXPECT_EQ(r.goods[FOOD], 1) << "the unit stays until its servings are eaten";
        // One serving eaten: the display counts down by its step.
        r.stockCount = static_cast<int16_t>(c.servings - 1);
        r.updateFoodCounter();
        EXPECT_EQ(action(counter, 0), c.shown - c.shown / c.servings) << c.place;
    }
}

TEST_F(EatingPlaceTest, EatenUpServingsTakeTheUnitAndAskOnceForTheNext) {
    const int32_t counter = counterOf(place(44));
    StructureRecord& r = World::structure(counter);
    r.addGoodsToStore(FOOD, 1);
    // Cycle 0 with no servings left and a unit still in goods means that unit is eaten up, so the
    // tick removes it. With cycle 1 the same unit would count as newly delivered and be opened, as
    // in the test above.
    r.cycle = 0;
    r.stockCount = 0;
    r.updateFoodCounter();
    EXPECT_EQ(r.goods[FOOD], 0) << "the used unit is taken";
    EXPECT_EQ(r.cycle, 1);
    EXPECT_EQ(requestsFor(1, FOOD), 1) << "asked in the same tick";
    const DroidRequest* q = nullptr;
    for (const DroidRequest& d : gGameSession.players[1].droidRequests)
        if (d.state != 0) q = &d;
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->structure, counter);
    EXPECT_EQ(q->priorityStep, 2);
    // No food ever comes: the counter waits on its one request.
    for (int32_t t = 0; t < 50; ++t) r.updateFoodCounter();
    EXPECT_EQ(r.cycle, 1);
    EXPECT_EQ(requestsFor(1, FOOD), 1);
    EXPECT_EQ(action(counter, 0), 0);
    // Switched off, it asks for nothing and leaves the display.
    r.cycle = 0;
    // An empty store at cycle 0 would otherwise lead to a new request, so the count staying at 1
    // comes from operating being 0.
    r.operating = 0;
    r.updateFoodCounter();
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(requestsFor(1, FOOD), 1);
}

TEST_F(EatingPlaceTest, TheLateDisplayShowsFoodWaitingAsAFullCounter) {
    struct Case {
        int32_t place, stock, goods, shown;
    };
    // A waiting unit with no servings opened shows 8, not 0. Otherwise the display is servings
    // times the step: 3 * 2 = 6 at type 44 and 3 * 1 = 3 at type 47.
    const Case cases[] = {
        {44, 0, 1, 8}, {47, 0, 1, 8},  // food waiting: full either way
        {44, 3, 1, 6}, {47, 3, 1, 3},  // servings by the counter's step
        {44, 3, 0, 4},                 // no food in stock: left as it was (4)
    };
    for (const Case& c : cases) {
        fresh();
        const int32_t counter = counterOf(place(c.place));
        StructureRecord& r = World::structure(counter);
        r.state = STRUCTURE_ACTIVE;
        // The pass works out 4 for none of the rows with food in stock, so finding it afterwards
        // shows that the display was left alone.
        World::setPartAction(counter, 0, 4);
        r.goods[FOOD] = static_cast<uint16_t>(c.goods);
        r.stockCount = static_cast<int16_t>(c.stock);
        gStructureManager.runLateTypePass();
        EXPECT_EQ(action(counter, 0), c.shown) << c.place << " " << c.stock;
    }
}

TEST_F(EatingPlaceTest, ThePubShowsTheCountersServingsTwoToAGlass) {
    const int32_t pub = place(47);
    const int32_t counter = counterOf(pub);
    struct Case {
        int32_t servings;
        std::vector<int32_t> glasses;
    };
    // Parts 4 to 7 fill in order with at most two servings apiece: five servings give 2, 2, 1 and
    // 0.
    const Case cases[] = {{0, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}, {5, {2, 2, 1, 0}}, {8, {2, 2, 2, 2}}};
    for (const Case& c : cases) {
        World::structure(counter).stockCount = static_cast<int16_t>(c.servings);
        World::structure(pub).updatePub();
        EXPECT_EQ((std::vector<int32_t>{action(pub, 4), action(pub, 5), action(pub, 6), action(pub, 7)}), c.glasses)
            << c.servings;
    }
    // A counter whose slot now holds another record is not read.
    World::structure(counter).stockCount = 8;
    // A link stores a slot and a serial, and holds only while that serial matches the record in
    // the slot. Changing the stored serial has the same effect as the slot being reused.
    World::structure(pub).linkSerials[1] += 1;
    World::structure(pub).updatePub();
    EXPECT_EQ(action(pub, 4), 2);
    EXPECT_EQ(action(pub, 7), 2);
    // Through a good link the glasses would now drop to 0, so the 2 that remains shows the
    // counter's stock was not read.
    World::structure(counter).stockCount = 0;
    World::structure(pub).updatePub();
    EXPECT_EQ(action(pub, 4), 2) << "stale link: the glasses stay";
}

TEST_F(EatingPlaceTest, ServiceAnimationsAndTheHatchSettleOnceTheyHavePlayed) {
    const int32_t restaurant = place(46);
    const int32_t counter = counterOf(restaurant);
    World::setPartAction(restaurant, 0, 1);
    World::structure(restaurant).updateServingPlace();
    EXPECT_EQ(action(restaurant, 0), 1) << "still playing";
    World::setPartEnded(restaurant, 0);
    World::structure(restaurant).updateServingPlace();
    EXPECT_EQ(action(restaurant, 0), 0);
    World::setPartAction(counter, 1, 1);
    World::setPartEnded(counter, 1);
    // Closing the hatch must not depend on operating, or a counter switched off in the middle of
    // serving would keep it open.
    World::structure(counter).operating = 0;
    World::structure(counter).updateFoodCounter();
    EXPECT_EQ(action(counter, 1), 0) << "the hatch closes even when switched off";
}

// ---- Posts -----------------------------------------------------------------

class ServicePostTest : public ServiceTest {};

TEST_F(ServicePostTest, TheWeederPostShowsItsWeederOutAndIsStampedOnlyOnAChange) {
    const int32_t post = place(118);
    StructureRecord& r = World::structure(post);
    PeepRecord& weeder = staff(post, 271);
    support::CallLog log;
    const std::string stamp = "MapGrid::stampStructure(" + std::to_string(post) + ")";
    r.beingOperated = 1;
    r.updateWeederPost();
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 1);
    EXPECT_EQ(r.beingOperated, 0);
    EXPECT_EQ(log.count(stamp), 1);
    // Activity 270 still counts as the weeder's work: the look changes and is stamped, but the
    // worker reference stays. Activity 1 further down clears it.
    weeder.activity = 270;  // home again
    r.updateWeederPost();
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 0);
    EXPECT_EQ(log.count(stamp), 2);
    for (int32_t t = 0; t < 5; ++t) r.updateWeederPost();
    EXPECT_EQ(log.count(stamp), 2) << "home: nothing to stamp";
    EXPECT_EQ(r.workerIndex, weeder.slot);
    weeder.activity = 1;  // no weeder's work any more
    r.updateWeederPost();
    EXPECT_EQ(r.workerIndex, 0);
    EXPECT_EQ(r.workerSerial, 0u);
}

TEST_F(ServicePostTest, EachPostKeepsOnlyAWorkerInItsOwnActivities) {
    struct Case {
        int32_t type, kept, dropped;
    };
    // After the type comes an activity the post accepts for its worker, then one it does not. The
    // two can be neighbours: type 128 keeps 321 and drops 322.
    const Case cases[] = {{146, 358, 354}, {126, 315, 319}, {128, 321, 322}, {127, 325, 327}};
    for (const Case& c : cases) {
        fresh();
        const int32_t post = place(c.type);
        StructureRecord& r = World::structure(post);
        PeepRecord& worker = staff(post, c.kept);
        r.beingOperated = 1;
        r.runBehaviour();
        EXPECT_EQ(r.workerIndex, worker.slot) << c.type;
        EXPECT_EQ(r.beingOperated, 0) << c.type;
        if (c.type == 146) {
            EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 1);
        }
        worker.activity = static_cast<uint16_t>(c.dropped);
        r.runBehaviour();
        EXPECT_EQ(r.workerIndex, 0) << c.type;
        if (c.type == 146) {
            EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 0);
        }
        // A worker reference whose serial went with its peep is dropped too.
        PeepRecord& next = staff(post, c.kept);
        // The activity is one the post accepts, so the wrong serial alone must be enough to drop
        // the worker.
        r.workerSerial = next.serial + 1;
        r.runBehaviour();
        EXPECT_EQ(r.workerIndex, 0) << c.type;
    }
}

TEST_F(ServicePostTest, TheCashMachineClockCountsDownToPaydayAndShowsEachAmountOnce) {
    const int32_t cash = place(127);
    StructureRecord& r = World::structure(cash);
    struct Case {
        int32_t hours, step, frame;
    };
    // The rows fit (800 - t) / 20 + 1 in whole numbers, capped at 40, with t = hours * 200 + step.
    // Hour 3, step 180 makes t 780 and the frame 20 / 20 + 1 = 2; at step 199 it is 0 + 1 = 1. At
    // t = 0 the result would be 41, so the cap applies.
    const Case cases[] = {{0, 0, 40}, {0, 19, 40}, {0, 20, 40}, {1, 0, 31}, {3, 180, 2}, {3, 199, 1}};
    for (const Case& c : cases) {
        gGameSession.players[1].hoursSincePayday = static_cast<uint16_t>(c.hours);
        gGameSession.cycleStep = c.step;
        r.updateCashMachine();
        EXPECT_EQ(action(cash, 1), 1);
        EXPECT_EQ(frame(cash, 1), c.frame) << c.hours << " " << c.step;
    }
    // The card slot in use stops the clock until it has played.
    World::setPartAction(cash, 0, 1);
    // While part 0 plays, the clock's part 1 is put to 0. The update that finds part 0 ended
    // settles it and starts the clock again in the same call.
    r.updateCashMachine();
    EXPECT_EQ(action(cash, 1), 0);
    World::setPartEnded(cash, 0);
    r.updateCashMachine();
    EXPECT_EQ(action(cash, 0), 0);
    EXPECT_EQ(action(cash, 1), 1);

    auto numbers = [] {
        int32_t n = 0;
        for (const FlyRecord& f : gFlyPool.records) n += f.state != 0 && f.kindCopy == 73 ? 1 : 0;
        return n;
    };
    // floatValue is an amount waiting to be shown. The update hands it to a fly record as its
    // parameter and sets the field to 0, which is why the next update makes no second number.
    r.floatValue = 120;
    r.updateCashMachine();
    EXPECT_EQ(r.floatValue, 0);
    EXPECT_EQ(numbers(), 1);
    int32_t shown = 0;
    for (const FlyRecord& f : gFlyPool.records)
        if (f.state != 0 && f.kindCopy == 73) shown = f.parameter;
    EXPECT_EQ(shown, 120);
    r.updateCashMachine();
    EXPECT_EQ(numbers(), 1) << "one number per amount";
}

TEST_F(ServicePostTest, PlantsCountTheirTicksAndARaidersHoldRunsOut) {
    const int32_t plants = place(129);
    StructureRecord& r = World::structure(plants);
    gGameSession.players[1].plantTickCount = 0;
    r.plantsBusy = 2;
    // Three updates against a hold of 2 show that it stops at 0 and does not go below, while the
    // owner's tick count rises once per update.
    for (int32_t t = 0; t < 3; ++t) r.updatePlants();
    EXPECT_EQ(gGameSession.players[1].plantTickCount, 3);
    EXPECT_EQ(r.plantsBusy, 0);
}

TEST_F(ServicePostTest, AnAnnexFollowsItsMainStructureOnlyWhileTheLinkHolds) {
    const int32_t main = place(19);
    const int32_t annex = World::build(101, 1, 270, 270);
    ASSERT_NE(annex, 0);
    StructureRecord& a = World::structure(annex);
    a.linkSlots[0] = static_cast<uint16_t>(main);
    a.linkSerials[0] = World::structure(main).serial;
    World::structure(main).operating = 1;
    a.copyLinkedOperating();
    EXPECT_EQ(a.operating, 1);
    World::structure(main).operating = 0;
    a.copyLinkedOperating();
    EXPECT_EQ(a.operating, 0);
    // The main structure's slot now holds another record.
    World::structure(main).operating = 1;
    // This time the main record's own serial changes, not the annex's copy of it. The main
    // structure is operating, so a 0 on the annex shows that its state was not copied over the
    // broken link.
    World::structure(main).serial += 7;
    a.copyLinkedOperating();
    EXPECT_EQ(a.operating, 0) << "a stale main structure switches the annex off";
    a.linkSlots[0] = 0;
    // Slot 0 means no link at all, which differs from a broken one: the annex keeps the state it
    // had and is not switched off.
    a.operating = 1;
    a.copyLinkedOperating();
    EXPECT_EQ(a.operating, 1) << "no main structure: left alone";
}

TEST_F(ServicePostTest, TypeOneClearsTheStaleWorkerOfItsLinkedStructure) {
    const int32_t one = place(1);
    const int32_t other = place(126);
    StructureRecord& r = World::structure(one);
    r.linkSlots[1] = static_cast<uint16_t>(other);
    r.linkSerials[1] = World::structure(other).serial;
    PeepRecord& worker = staff(other, 315);
    r.updateType1();
    EXPECT_EQ(World::structure(other).workerIndex, worker.slot) << "a live worker stays";
    // The worker is still there and only the stored serial is off. It is the update of type 1, not
    // the post's own, that clears both index and serial here.
    World::structure(other).workerSerial = worker.serial + 1;
    r.updateType1();
    EXPECT_EQ(World::structure(other).workerIndex, 0);
    EXPECT_EQ(World::structure(other).workerSerial, 0u);
}

}  // namespace
