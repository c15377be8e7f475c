// The extractors, mines and the gas rig with their colonist and robot:
// the work cycles by training, full stocks, the once-only robot order and
// the words the structure and its robot exchange.
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/vegetation_manager.h"

namespace {

// Except in the last test, animations do not run by themselves: a test marks a part as ended and
// calls the update by hand, so that one step of a work cycle can be checked at a time. The helpers
// supply what the updates look for, namely a trained worker, a robot and, for type 2, an operating
// base.
class ExtractorTest : public StructureTest {
protected:
    // A structure of the type for player 1, switched on.
    int32_t place(int32_t type) {
        const int32_t slot = World::build(type, 1, 250, 250);
        EXPECT_NE(slot, 0) << type;
        World::structure(slot).operating = 1;
        return slot;
    }
    // Links the structure to an operating type-4 base at (200, 200); the base's slot.
    static int32_t linkToOperatingBase(StructureRecord& r) {
        const int32_t base = World::create(4, 1, 200, 200);
        World::structure(base).operating = 1;
        r.linkSlots[1] = static_cast<uint16_t>(base);
        r.linkSerials[1] = World::structure(base).serial;
        return base;
    }
    // A colonist working it in the activity, standing at part k, trained
    // to the level in the code.
    PeepRecord& man(int32_t slot, int32_t activity, int32_t k, int32_t code, int32_t level) {
        PeepRecord& p = placeWorker(slot, activity, k);
        // Training is indexed from FIRST_TRAINING_CODE, so a code below it would write in front of
        // the array.
        p.training[code - FIRST_TRAINING_CODE] = level;
        return p;
    }
    RobotRecord& robot(int32_t slot, int32_t kind) {
        const int32_t bot = World::placeRobot(kind, 246, 246, 1);
        EXPECT_NE(bot, 0);
        RobotRecord& b = gPeepManager.robots[bot];
        // Types 2, 16 and 17 already get a robot when they are placed. Index and serial are both
        // overwritten here, so that the structure works with the new robot instead.
        World::structure(slot).unitIndex = static_cast<uint16_t>(bot);
        World::structure(slot).unitSerial = b.serial;
        return b;
    }
    int32_t ordersOf(int32_t player, int32_t recipe) const {
        int32_t n = 0;
        for (const RobotOrder& o : gGameSession.tail.robotOrders[player]) n += o.recipe == recipe ? 1 : 0;
        return n;
    }
    int32_t requestsFor(int32_t player, int32_t kind) const {
        int32_t n = 0;
        for (const DroidRequest& q : gGameSession.players[player].droidRequests)
            n += q.state != 0 && q.goodsKind == kind ? 1 : 0;
        return n;
    }
    int32_t produced(int32_t player) const { return gGameSession.tail.producedHistory[player][0]; }
    int32_t capacity(int32_t slot) const { return World::structure(slot).def()->goodsCapacity; }
};

TEST_F(ExtractorTest, TheSiliconExtractorNeedsFewerCyclesPerUnitAsItsColonistLearns) {
    struct Case {
        int32_t level, cycles;
    };
    // The cycles per unit follow 12 - 2 * level, so levels 0, 3 and 5 need 12, 6 and 2. The
    // robot's speed follows 50 + 30 * level: 50, 140 and 200.
    for (const Case& c : {Case{0, 12}, Case{3, 6}, Case{5, 2}}) {
        support::SmallWorld().seeAll();
        gGameSession.reset();
        const int32_t slot = place(15);
        StructureRecord& r = World::structure(slot);
        man(slot, 306, 1, 138, c.level);
        RobotRecord& bot = robot(slot, 46);
        // Cycle 1000 announces a delivery. The update answers with eight units of raw stock and
        // replaces the 1000 by the cycles needed for the first unit.
        r.cycle = 1000;
        r.updateSiliconExtractor();
        EXPECT_EQ(r.stockCount, 8);
        EXPECT_EQ(r.cycle, c.cycles) << c.level;
        EXPECT_EQ(bot.collectRequest, 1) << "the robot may fetch more";
        EXPECT_EQ(bot.speedPercent, c.level * 30 + 50);
        int32_t ended = 0;
        // An ended animation of part 1 takes one cycle off, and after the last one the count goes
        // to 999, not 0. The limit of 50 ends the loop if 999 is never reached.
        while (r.cycle != 999 && ended < 50) {
            World::setPartEnded(slot, 1);
            r.updateSiliconExtractor();
            ++ended;
        }
        EXPECT_EQ(ended, c.cycles) << c.level;
        EXPECT_EQ(r.goods[4], 0) << "the unit waits for its last animation";
        // At 999 the extractor waits for part 3. Its end puts the unit into goods[4], sets cycle
        // to -1, counts the unit as produced and leaves one request for the kind.
        World::setPartEnded(slot, 3);
        r.updateSiliconExtractor();
        EXPECT_EQ(r.goods[4], 1);
        EXPECT_EQ(r.cycle, -1);
        EXPECT_EQ(produced(1), 1);
        EXPECT_EQ(requestsFor(1, 4), 1);
    }
}

TEST_F(ExtractorTest, ADeliveryMakesEightSiliconUnitsAndAFullStockKeepsTheNextWaiting) {
    const int32_t slot = place(15);
    StructureRecord& r = World::structure(slot);
    man(slot, 306, 1, 138, 5);
    robot(slot, 46);
    r.cycle = 1000;
    const int32_t room = capacity(slot);
    ASSERT_GT(room, 0);
    // The room must be below eight, or the store would not fill up before the delivery is used and
    // the waiting branch would go untested.
    ASSERT_LT(room, 8);
    int32_t units = 0;
    for (int32_t tick = 0; tick < 400 && !(r.cycle == 0 && units == 8); ++tick) {
        World::setPartEnded(slot, 1);
        World::setPartEnded(slot, 3);
        const int32_t before = r.goods[4];
        r.updateSiliconExtractor();
        // Units are counted as they appear, because the branch below empties the store and
        // goods[4] cannot serve as a total.
        if (r.goods[4] > before) ++units;
        if (r.goods[4] == room && r.cycle == -1) {
            // Full: nothing starts until a droid takes a unit away.
            r.updateSiliconExtractor();
            // Cycle -1 marks a finished unit, and with no room it holds, so the raw stock has to
            // wait. Parts 26 to 29 light up one by one for the units in store.
            EXPECT_EQ(r.cycle, -1);
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(World::part(slot, 26 + i).sprite.getProperty(PROP_ACTION), i < room ? 1 : 0) << i;
            r.takeGoods(4, room);
        }
    }
    EXPECT_EQ(units, 8);
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(produced(1), 8);
}

TEST_F(ExtractorTest, TheNutrientGaugeShowsHalfTheStockUpToSevenAndAStaleLinkStopsIt) {
    const int32_t slot = place(2);
    StructureRecord& r = World::structure(slot);
    const int32_t base = linkToOperatingBase(r);
    man(slot, 176, 2, 139, 2);
    RobotRecord& bot = robot(slot, 41);
    struct Case {
        int32_t stock, gauge;
    };
    // The gauge is half the stock in whole numbers, held between 1 and 7: stock 1 gives 0 and is
    // raised to 1, 9 gives 4, and 30 gives 15 and is cut to 7.
    for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{9, 4}, Case{14, 7}, Case{30, 7}}) {
        r.stockCount = static_cast<int16_t>(c.stock);
        r.updateNutrientExtractor();
        EXPECT_EQ(World::part(slot, 1).sprite.getProperty(PROP_ACTION), c.gauge) << c.stock;
        EXPECT_EQ(r.beingOperated, 1);
    }
    // Level 2 means 150 here, where the rule of the silicon robot would give 110, so the two must
    // not share one formula.
    EXPECT_EQ(bot.speedPercent, 150);
    EXPECT_EQ(World::part(slot, 2).sprite.getProperty(PROP_DELAY), 16);
    // The slot of link 1 reused by another structure: it does not work.
    World::setPartAction(slot, 1, 0);
    r.linkSerials[1] += 1;
    r.updateNutrientExtractor();
    EXPECT_EQ(r.beingOperated, 0);
    // The stock is still 30, so a gauge left at 0 shows that the update does not reach it when the
    // link is broken.
    EXPECT_EQ(World::part(slot, 1).sprite.getProperty(PROP_ACTION), 0);
    // Nor when that structure stops working.
    r.linkSerials[1] -= 1;
    World::structure(base).operating = 0;
    r.updateNutrientExtractor();
    EXPECT_EQ(r.beingOperated, 0);
}

TEST_F(ExtractorTest, TheNutrientExtractorTurnsItsRawStockIntoFood) {
    const int32_t slot = place(2);
    StructureRecord& r = World::structure(slot);
    linkToOperatingBase(r);
    PeepRecord& colonist = man(slot, 176, 2, 139, 0);
    RobotRecord& bot = robot(slot, 41);
    r.stockCount = 2;
    r.updateNutrientExtractor();
    EXPECT_EQ(World::part(slot, 2).sprite.getProperty(PROP_ACTION), 1) << "the press starts";
    World::setPartEnded(slot, 2);
    r.updateNutrientExtractor();
    EXPECT_EQ(r.goods[3], 1);
    EXPECT_EQ(r.stockCount, 1);
    EXPECT_EQ(World::part(slot, 29).sprite.getProperty(PROP_ACTION), 1);
    // Nothing left and the robot at home with nothing to fetch: the
    // colonist goes and the report is taken.
    r.stockCount = 0;
    bot.reportWord = 2;
    r.updateNutrientExtractor();
    EXPECT_EQ(colonist.quitWork, 1);
    EXPECT_EQ(bot.reportWord, 0);
    EXPECT_EQ(bot.collectRequest, 0);
}

TEST_F(ExtractorTest, AMineWithoutItsRobotSendsItsColonistAwayAndOrdersOnce) {
    for (int32_t type : {16, 17}) {
        support::SmallWorld().seeAll();
        gGameSession.reset();
        const int32_t slot = place(type);
        StructureRecord& r = World::structure(slot);
        PeepRecord& colonist = man(slot, type == 16 ? 186 : 196, 1, 138, 1);
        // The robot made with the mine is gone.
        ASSERT_NE(r.unitIndex, 0);
        // The mine's unitIndex still names this record; freeing the record is what makes the robot
        // count as gone.
        gPeepManager.robots[r.unitIndex].state = PEEP_FREE;
        for (int32_t tick = 0; tick < 4; ++tick) {
            // Cleared before each update so that the colonist has to be sent away anew on every
            // tick. The order, in contrast, is made once: robotOrderPending holds back the other
            // three ticks.
            colonist.quitWork = 0;
            if (type == 16) r.updateIronMine();
            else r.updateTitaniumMine();
            EXPECT_EQ(colonist.quitWork, 1) << type << " tick " << tick;
        }
        const int32_t recipe = type == 16 ? 3 : 4;
        EXPECT_EQ(ordersOf(1, recipe), 1) << type;
        EXPECT_EQ(r.robotOrderPending, 1);
        const int32_t order = gGameSession.findRobotOrder(1, recipe);
        // Index 0 is a valid order and -1 means none, so the result must not be tested as true or
        // false. The next check reads entry 0 directly and relies on this assertion.
        ASSERT_EQ(order, 0);
        EXPECT_EQ(gGameSession.tail.robotOrders[1][0].structure, slot);
        // Filling the order frees it and lets the mine order again.
        gGameSession.removeRobotOrder(1, order);
        // Removing an order also clears the flag on the structure that placed it. Without that the
        // mine could not order another robot.
        EXPECT_EQ(r.robotOrderPending, 0);
        EXPECT_EQ(gGameSession.findRobotOrder(1, recipe), -1);
    }
}

TEST_F(ExtractorTest, AFullMineHoldsItsRobotAtHomeAndAnIdleOneSendsItOut) {
    const int32_t slot = place(16);
    StructureRecord& r = World::structure(slot);
    man(slot, 186, 1, 138, 2);
    RobotRecord& bot = robot(slot, 49);
    const int32_t room = capacity(slot);
    r.goods[5] = static_cast<uint16_t>(room);
    // Cycle -1 with a full store: neither the cycle nor the raw stock may move, and haltFlag 1
    // keeps the robot from going out for more.
    r.cycle = -1;
    r.stockCount = 3;
    r.updateIronMine();
    EXPECT_EQ(bot.haltFlag, 1);
    EXPECT_EQ(r.cycle, -1) << "the finished unit waits";
    EXPECT_EQ(r.stockCount, 3);
    EXPECT_EQ(World::part(slot, 29).sprite.getProperty(PROP_ACTION), 1);
    r.takeGoods(5, 1);
    // One free place is enough to go on: one of the three raw units is used, and the next round
    // starts with 16 cycles at level 2.
    r.updateIronMine();
    EXPECT_EQ(r.cycle, 16);
    EXPECT_EQ(r.stockCount, 2);
    EXPECT_EQ(bot.haltFlag, 1) << "busy";

    // Idle and manned: the robot at home is sent out for ore.
    r.cycle = 0;
    r.takeGoods(5, room - 1);
    // Activity and socialState of 100 stand for the robot at home. The titanium test below shows
    // that a mine does not send its robot out until both are set.
    bot.activity = 100;
    bot.socialState = 100;
    r.updateIronMine();
    EXPECT_EQ(bot.haltFlag, 0);
    EXPECT_EQ(bot.activity, 1015);
    EXPECT_EQ(bot.auxFlag, 0);
    EXPECT_EQ(bot.waitTicks, 1);
    EXPECT_EQ(bot.speedPercent, 70);
    // The robot found nothing to mine: the colonist leaves.
    bot.haltFlag = 2;
    PeepRecord& colonist = gPeepManager.peeps[r.workerIndex];
    r.updateIronMine();
    EXPECT_EQ(colonist.quitWork, 1);
}

TEST_F(ExtractorTest, ATitaniumDeliveryYieldsTwoUnits) {
    const int32_t slot = place(17);
    StructureRecord& r = World::structure(slot);
    man(slot, 196, 1, 138, 5);
    RobotRecord& bot = robot(slot, 50);
    r.cycle = 1000;
    r.updateTitaniumMine();
    EXPECT_EQ(r.cycle, 2);
    EXPECT_EQ(r.stockCount, 2);
    // Two units at two cycles each need only a few ends of part 1, so twenty ticks also show that
    // no third unit is made.
    for (int32_t tick = 0; tick < 20; ++tick) {
        World::setPartEnded(slot, 1);
        r.updateTitaniumMine();
        r.takeGoods(6, 1);  // a droid carries each unit away
    }
    EXPECT_EQ(produced(1), 2);
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(bot.auxFlag, 0) << "not yet sent";
    bot.activity = 100;
    bot.socialState = 100;
    r.updateTitaniumMine();
    EXPECT_EQ(bot.activity, 1015);
    // The two mines send their robots out with the same activity but a different auxFlag: 1 here
    // and 0 at the iron mine.
    EXPECT_EQ(bot.auxFlag, 1);
}

TEST_F(ExtractorTest, TheGasRigAtLevelFiveMakesAUnitEverySeventyFiveTicksAfterTheDrill) {
    const int32_t slot = place(18);
    StructureRecord& r = World::structure(slot);
    PeepRecord& colonist = man(slot, 96, 1, 143, 5);
    r.updateGasRig();
    // 100000 is a mark for waiting on part 0, not a count running down: ten more updates leave the
    // store empty, and the 75 ticks begin once the part has ended.
    EXPECT_EQ(r.cycleTimer, 100000) << "waits for the drill";
    EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_DELAY), 3);
    for (int32_t i = 0; i < 10; ++i) r.updateGasRig();
    EXPECT_EQ(r.goods[7], 0);
    World::setPartEnded(slot, 0);
    int32_t ticks = 0;
    while (r.goods[7] == 0 && ticks < 500) {
        r.updateGasRig();
        ++ticks;
    }
    EXPECT_EQ(ticks, 75);
    EXPECT_EQ(produced(1), 1);
    EXPECT_EQ(World::part(slot, 29).sprite.getProperty(PROP_ACTION), 1) << "the store light";
    // Full, the rig waits; once a droid has the unit, the drill goes down.
    ASSERT_EQ(r.getFreeCapacity(), 0);
    // One unit fills the rig, so the timer rests at 0 until there is room and then returns to the
    // waiting mark.
    r.updateGasRig();
    EXPECT_EQ(r.cycleTimer, 0);
    r.takeGoods(7, 1);
    r.updateGasRig();
    EXPECT_EQ(r.cycleTimer, 100000);
    // A colonist only at the rig, not at its part, works nothing.
    colonist.activity = 95;
    const int32_t timer = r.cycleTimer;
    // Activity 95 only freezes the timer and keeps the colonist, whereas activity 0 below sets the
    // timer to 0 and drops the worker.
    r.updateGasRig();
    EXPECT_EQ(r.cycleTimer, timer);
    // Without its colonist the rig resets.
    colonist.activity = 0;
    r.updateGasRig();
    EXPECT_EQ(r.cycleTimer, 0);
    EXPECT_EQ(r.workerIndex, 0);
}

// The whole round of the harvester's robot on open ground: out to a ripe
// plant on its legs, the harvest, home with the full load, and the food
// pressed from what it brought.
TEST_F(ExtractorTest, TheHarvestersRobotWalksToAPlantAndItsLoadFillsTheStore) {
    constexpr int32_t TICK_LIMIT = 3000;
    support::SmallWorld().seeAll().walkableSquare(200, 200, 100);
    const int32_t slot = place(2);
    StructureRecord& r = World::structure(slot);
    linkToOperatingBase(r);
    man(slot, 176, 2, 139, 5);
    ASSERT_NE(r.unitIndex, 0) << "the robot comes with the harvester";
    RobotRecord& bot = gPeepManager.robots[r.unitIndex];
    const int32_t plant = World::placePlant(VEG_HYDROMORPHUS, 262, 250);
    ASSERT_NE(plant, 0);
    gVegetationManager.records[plant].state = OBJECT_LIVE;
    const int32_t homeX = bot.tileX;
    const int32_t homeY = bot.tileY;

    int32_t leftHome = -1;
    int32_t harvested = -1;
    int32_t stocked = -1;
    int32_t food = -1;
    for (int32_t t = 0; t < TICK_LIMIT && food < 0; ++t) {
        // No part is marked as ended by hand here. The three calls together move the structures,
        // the animations and the robots, and the round needs them all to get through.
        gStructureManager.tick();
        gStructureManager.tickAnimObjects();
        gPeepManager.updateRobots();
        if (leftHome < 0 && (bot.tileX != homeX || bot.tileY != homeY)) leftHome = t;
        if (harvested < 0 && bot.load == 6) harvested = t;
        if (stocked < 0 && r.stockCount > 0) stocked = t;
        if (r.goods[3] > 0) food = t;
    }
    EXPECT_GE(leftHome, 0) << "the robot never stepped off its tile";
    // A stage that was never seen stays at -1 and fails its comparison. The strict order also
    // catches a load that is there before the robot has left home.
    EXPECT_GT(harvested, leftHome) << "it never filled up at the plant";
    EXPECT_GT(stocked, harvested) << "it never brought its load home";
    EXPECT_GT(food, stocked) << "nothing was pressed from the load";
    EXPECT_EQ(bot.load, 0);
}

}  // namespace
