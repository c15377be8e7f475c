// The robotics plants: taking up a recipe with its order, the inputs the
// droids are asked for, the work capped by what was delivered, the
// progress carriage and the unit handed to the ordering structure.
#include <vector>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/robot_recipes.h"
#include "structures/structure_types.h"

namespace {

// Each test puts up a plant, places an order from a second structure where the recipe needs one,
// starts the recipe, fills the stock and then steps updateRoboticsPlant. That order matters: a
// recipe that needs an order does not start without an open one, and starting clears the stock.
// Plant, worker, link and ordering structure are held as a slot with a serial, so a test can make
// a reference stale by changing the serial alone.
class RoboticsPlantTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        // The work done in a tick depends on the tick number, so each test starts at the same
        // point of the six-tick pattern.
        gGameMode.gameTick = 0;
    }
    // A plant of the type for player 1, switched on, its link 1 a live
    // structure, worked at part 4 by a colonist of the level.
    int32_t plant(int32_t type, int32_t level) {
        const int32_t slot = World::build(type, 1, 250, 250);
        EXPECT_NE(slot, 0);
        StructureRecord& r = World::structure(slot);
        r.operating = 1;
        // A link the build already made is kept. Otherwise the slot and its serial are stored
        // together, since a slot number alone does not tell a structure from a later one in the
        // same place.
        if (r.linkSlots[1] == 0) {
            const int32_t link = World::create(4, 1, 280, 280);
            r.linkSlots[1] = static_cast<uint16_t>(link);
            r.linkSerials[1] = World::structure(link).serial;
        }
        const int32_t peep = World::placePeep(1, 245, 245, 1);
        PeepRecord& p = gPeepManager.peeps[peep];
        // The post is tied from three sides: the plant names its worker, the colonist names part 4
        // with its serial, and the part lists the colonist as occupant. Change them together when
        // altering this setup.
        r.workerIndex = static_cast<uint16_t>(peep);
        r.workerSerial = p.serial;
        p.activity = 216;
        p.walking = 0;
        p.partObject = static_cast<int16_t>(r.partIndex[4]);
        p.partObjectSerial = World::part(slot, 4).serial;
        World::setPartOccupants(slot, 4, peep);
        // Type 33 is worked with training 147 and the other plant with 148. The training array
        // starts at FIRST_TRAINING_CODE, hence the subtraction.
        p.training[(type == 33 ? 147 : 148) - FIRST_TRAINING_CODE] = level;
        return slot;
    }
    PeepRecord& colonist(int32_t slot) { return gPeepManager.peeps[World::structure(slot).workerIndex]; }
    // The kinds of player 1's open droid requests at the structure, in slot order.
    std::vector<int32_t> requestedKinds(int32_t slot) const {
        std::vector<int32_t> kinds;
        // State 0 marks an unused request. One entry is returned per request, so two units of a
        // kind appear twice.
        for (const DroidRequest& q : gGameSession.players[1].droidRequests)
            if (q.state != 0 && q.structure == slot) kinds.push_back(q.goodsKind);
        return kinds;
    }
    // Overwrites these four goods with exactly what the recipe needs, so a kind it does not use
    // becomes 0. Call it after startProductionOrder, which would otherwise clear the delivery.
    void deliverInputs(StructureRecord& r, int32_t recipe) {
        const RobotRecipe& row = robotRecipe(recipe);
        r.goods[5] = static_cast<uint16_t>(row.kind5);
        r.goods[8] = static_cast<uint16_t>(row.kind8);
        r.goods[6] = static_cast<uint16_t>(row.kind6);
        r.goods[19] = static_cast<uint16_t>(row.kind19);
    }
    // Ticks until the plant is idle again (or the limit); the ticks run.
    int32_t runUntilIdle(StructureRecord& r, int32_t limit = 20000) {
        // Recipe 0 means idle, so an idle plant returns 0 at once. Reaching the limit ends the
        // loop without failing; a caller must look at the recipe itself to tell a finished unit
        // from a run cut short.
        int32_t ticks = 0;
        while (r.recipe != 0 && ticks < limit) {
            r.updateRoboticsPlant();
            ++gGameMode.gameTick;
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(RoboticsPlantTest, TheRecipeTableAndTheWorkTable) {
    // Indexed by recipe number. Recipe 11, for example, takes 5 of kind 5, 1 of kind 6 and 10 of
    // kind 19, which makes 16.
    const int32_t totals[15] = {0, 2, 2, 1, 2, 4, 2, 10, 2, 4, 8, 16, 2, 16, 1};
    for (int32_t n = 0; n <= 14; ++n) EXPECT_EQ(recipeInputTotal(robotRecipe(n)), totals[n]) << n;
    // Numbers beyond either end of the table read as an empty recipe.
    EXPECT_EQ(recipeInputTotal(robotRecipe(15)), 0);
    EXPECT_EQ(robotRecipe(-1).product, 0);
    EXPECT_EQ(robotRecipe(12).noOrder, 1);
    // Steps are whole numbers, so rates between them come from uneven ticks: level 1 makes 4 in
    // six ticks, and level 4 makes 9, an average of 1.5 a tick. Only the sum over six ticks is
    // checked, not which tick gives more.
    const int32_t perSixTicks[6] = {0, 4, 6, 8, 9, 12};
    for (int32_t code : {147, 148})
        for (int32_t level = 0; level <= 5; ++level) {
            int32_t sum = 0;
            for (int32_t t = 0; t < 6; ++t) sum += roboticsWorkStep(code, level, t);
            EXPECT_EQ(sum, perSixTicks[level]) << code << " " << level;
        }
    // A code that belongs to neither plant yields no work, even at the top level.
    EXPECT_EQ(roboticsWorkStep(139, 5, 0), 0);
}

TEST_F(RoboticsPlantTest, AnOrderAsksForEachInputUnitInKindOrderAndClearsTheStock) {
    const int32_t slot = plant(34, 3);
    StructureRecord& r = World::structure(slot);
    const int32_t post = World::create(75, 1, 300, 300);
    // Kind 7 is no input of recipe 11, so it shows whether the stock was touched: it stays 3 on a
    // refused start and drops to 0 on an accepted one.
    r.goods[7] = 3;
    // No open order: nothing starts.
    r.startProductionOrder(11);
    EXPECT_EQ(r.recipe, 0);
    EXPECT_TRUE(requestedKinds(slot).empty());
    EXPECT_EQ(r.goods[7], 3);

    World::structure(post).orderRobotOnce(11);
    ASSERT_EQ(World::structure(post).robotOrderPending, 1);
    r.startProductionOrder(11);
    EXPECT_EQ(r.recipe, 11);
    EXPECT_EQ(r.orderTotal, 16);
    EXPECT_EQ(r.inputsMissing, 16);
    // Each input unit stands for 1000 of work, so 16 units need 16000.
    EXPECT_EQ(r.workNeeded, 16000);
    EXPECT_EQ(r.progress, 0);
    EXPECT_EQ(r.robotOrderIndex, 0);
    // The order stays in its row with the plant's slot written in. The search for an open order
    // then passes over it, so a second plant cannot take it up.
    EXPECT_EQ(gGameSession.tail.robotOrders[1][0].plant, slot);
    EXPECT_EQ(gGameSession.findRobotOrder(1, 11), -1) << "taken";
    // One request per unit, not per kind: five 5s, one 6 and ten 19s, the same 16 as the order
    // total.
    std::vector<int32_t> expected(5, 5);
    expected.push_back(6);
    expected.insert(expected.end(), 10, 19);
    EXPECT_EQ(requestedKinds(slot), expected);
    EXPECT_EQ(r.goods[7], 0);
    for (const DroidRequest& q : gGameSession.players[1].droidRequests)
        if (q.state != 0) {
            EXPECT_EQ(q.priority, 100);
        }

    // A busy plant, recipes 0 and 15 and a structure that is no plant are refused.
    World::structure(post).robotOrderPending = 0;
    World::structure(post).orderRobotOnce(10);
    // An order for recipe 10 is open here, so the refusal can only come from the plant being busy.
    r.startProductionOrder(10);
    EXPECT_EQ(r.recipe, 11);
    // Made idle by hand, so that the recipe number alone causes the refusals below.
    r.recipe = 0;
    for (int32_t recipe : {0, 15, -3}) {
        r.startProductionOrder(recipe);
        EXPECT_EQ(r.recipe, 0) << recipe;
    }
    StructureRecord& other = World::structure(post);
    // Recipe 12 needs no order, which leaves the structure's type as the reason for refusing.
    other.startProductionOrder(12);
    EXPECT_EQ(other.recipe, 0);
}

TEST_F(RoboticsPlantTest, WorkStopsAtTheDeliveredShareAndLevelZeroMakesNone) {
    const int32_t slot = plant(33, 5);
    StructureRecord& r = World::structure(slot);
    const int32_t mine = World::create(17, 1, 300, 300);
    World::structure(mine).orderRobotOnce(4);
    r.startProductionOrder(4);
    ASSERT_EQ(r.recipe, 4);
    // Nothing delivered: no work.
    for (int32_t t = 0; t < 10; ++t) r.updateRoboticsPlant();
    EXPECT_EQ(r.progress, 0);
    EXPECT_EQ(World::part(slot, 5).visible, 0);
    // Half delivered: work runs to half of what is needed and waits.
    r.goods[5] = 1;
    // Recipe 4 takes 2 units, so 2000 of work is needed and one delivered unit allows 1000. Level
    // 5 averages 2 a tick, enough for about 2000 in this loop, so the delivered share is what
    // stops it.
    for (int32_t t = 0; t < 1000; ++t, ++gGameMode.gameTick) r.updateRoboticsPlant();
    EXPECT_EQ(r.inputsMissing, 1);
    EXPECT_EQ(r.progress, 1000);
    EXPECT_EQ(World::part(slot, 4).sprite.getProperty(PROP_ACTION), 1);
    // More than the order needs counts as nothing missing.
    r.goods[5] = 4;
    r.updateRoboticsPlant();
    // With 4 delivered against 2 needed the difference would be -2; it is held at 0.
    EXPECT_EQ(r.inputsMissing, 0);
    EXPECT_GT(r.progress, 1000);

    // A colonist with no training makes no progress at all.
    const int32_t second = plant(33, 0);
    StructureRecord& s = World::structure(second);
    // Recipe 12 starts without an ordering structure, and with all its inputs delivered only the
    // missing training can hold the work back.
    s.startProductionOrder(12);
    ASSERT_EQ(s.recipe, 12);
    deliverInputs(s, 12);
    for (int32_t t = 0; t < 600; ++t, ++gGameMode.gameTick) s.updateRoboticsPlant();
    EXPECT_EQ(s.progress, 0);
    EXPECT_EQ(s.recipe, 12);
}

TEST_F(RoboticsPlantTest, TheProgressCarriageMovesWithTheShareOfWorkDone) {
    struct Case {
        int32_t type, percent, x, y;
    };
    // In each row x is minus twice y. Type 34 travels 33 down in full, and half of that drops to
    // 16, which gives -32 across rather than -33.
    const Case cases[] = {
        {33, 0, 0, 0}, {33, 50, -60, 30}, {33, 100, -120, 60},
        {34, 0, 0, 0}, {34, 50, -32, 16}, {34, 100, -66, 33},
    };
    for (const Case& c : cases) {
        support::SmallWorld().seeAll();
        // Level 0 adds no work, so the update cannot shift the progress set by hand below.
        const int32_t slot = plant(c.type, 0);
        StructureRecord& r = World::structure(slot);
        r.workNeeded = 16000;
        // The product reaches 1600000 and is formed in 32 bits; only the quotient, at most 16000,
        // is narrowed to 16.
        r.progress = static_cast<int16_t>(16000 * c.percent / 100);
        r.updateRoboticsPlant();
        EXPECT_EQ(World::part(slot, 7).drawOffsetX, c.x) << c.type << " " << c.percent;
        EXPECT_EQ(World::part(slot, 7).drawOffsetY, c.y) << c.type << " " << c.percent;
    }
}

TEST_F(RoboticsPlantTest, TheFinishedUnitGoesToTheOrderingStructure) {
    struct Case {
        int32_t recipe, orderingType;
        int32_t homeDx, homeDy;  // from the ordering structure's tile (robots 41, 46: its centre)
        int32_t door;
    };
    const Case cases[] = {
        {1, 2, 0, 5, 700},     // nutrient robot: centre + (0, 5)
        {2, 15, 0, 10, 700},   // silicon robot: centre + (0, 10)
        {3, 16, 4, 10, 700},   // iron mining robot
        {4, 17, 4, 10, 700},   // titanium mining robot
        {7, 27, 4, 7, 200},    // scavenger
        {10, 75, 1, 1, 200},   // soldier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        support::SmallWorld().seeAll();
        gGameSession.reset();
        // Recipes 1 to 4 are made here at type 33, the later ones at type 34.
        const int32_t slot = plant(c.recipe <= 4 ? 33 : 34, 5);
        StructureRecord& r = World::structure(slot);
        const int32_t ordering = World::create(c.orderingType, 1, 300, 300);
        ASSERT_NE(ordering, 0);
        StructureRecord& b = World::structure(ordering);
        // Emptied so that a unit found afterwards must be the one delivered.
        b.unitIndex = 0;
        b.unitSerial = 0;
        b.orderRobotOnce(c.recipe);
        ASSERT_EQ(b.robotOrderPending, 1);
        r.startProductionOrder(c.recipe);
        deliverInputs(r, c.recipe);
        runUntilIdle(r);
        ASSERT_EQ(r.recipe, 0);
        // The door time depends on what comes out: 700 for the robots of recipes 1 to 4, 200 for
        // the scavenger and the soldier.
        EXPECT_EQ(r.cycle, c.door);
        EXPECT_EQ(b.robotOrderPending, 0) << "the order is filled";
        EXPECT_EQ(gGameSession.tail.robotOrders[1][0].recipe, 0);
        for (int32_t k : {5, 6, 8, 19}) EXPECT_EQ(r.goods[k], 0);
        ASSERT_NE(b.unitIndex, 0);
        // The product class decides which pool unitIndex points into. Reading the other pool with
        // the same index would give an unrelated record.
        const bool robot = robotRecipe(c.recipe).productClass == RECIPE_ROBOT;
        const PeepRecord& unit =
            robot ? static_cast<const PeepRecord&>(gPeepManager.robots[b.unitIndex]) : gPeepManager.peeps[b.unitIndex];
        EXPECT_EQ(unit.serial, b.unitSerial);
        EXPECT_EQ(unit.kind, robotRecipe(c.recipe).product);
        EXPECT_EQ(unit.activity, 24);
        // Recipes 1 and 2 measure the home tile from the ordering structure's centre, the others
        // from its tile: for recipe 3, a structure at tile (300, 300) gives (304, 310).
        const bool fromCentre = c.recipe == 1 || c.recipe == 2;
        EXPECT_EQ(unit.homeTileX, (fromCentre ? b.centreX : b.tileX) + c.homeDx);
        EXPECT_EQ(unit.homeTileY, (fromCentre ? b.centreY : b.tileY) + c.homeDy);
        if (robot) {
            EXPECT_EQ(colonist(slot).socialState, 24) << "the plant's colonist takes the second word";
            const RobotRecord& bot = gPeepManager.robots[b.unitIndex];
            if (c.recipe >= 3) {
                EXPECT_EQ(bot.assignedStructure, ordering);
                EXPECT_EQ(bot.auxFlag, c.recipe == 4 ? 1 : 0);
                EXPECT_EQ(bot.waitTicks, 1);
                EXPECT_EQ(bot.partFlags[5], 0);
            } else {
                // These two robots are assigned to a structure linked to the ordering one, by link
                // 1 for recipe 1 and link 3 for recipe 2, not to the ordering structure itself.
                const int32_t link = c.recipe == 1 ? 1 : 3;
                EXPECT_EQ(bot.assignedStructure, b.linkSlots[link]);
            }
        } else {
            EXPECT_EQ(unit.socialState, 24);
            EXPECT_EQ(unit.assignedStructure, ordering);
        }
    }
}

TEST_F(RoboticsPlantTest, AnOrderingStructureGoneByTheDeliveryGetsNothingAndTheOrderIsFreed) {
    const int32_t slot = plant(33, 5);
    StructureRecord& r = World::structure(slot);
    const int32_t mine = World::create(16, 1, 300, 300);
    World::structure(mine).unitIndex = 0;
    World::structure(mine).orderRobotOnce(3);
    r.startProductionOrder(3);
    deliverInputs(r, 3);
    // Counted before the run, so that robots already present do not hide or imitate a delivery.
    const int32_t robotsBefore = [] {
        int32_t n = 0;
        for (const RobotRecord& b : gPeepManager.robots) n += b.state != PEEP_FREE ? 1 : 0;
        return n;
    }();
    // The mine's slot is taken by another structure before the robot is done.
    World::structure(mine).serial += 7;
    // The slot still holds a live record, but its serial no longer matches the one ordered for.
    // The plant finishes all the same: it goes idle, uses up the inputs and releases the order
    // row, so it is not left stuck on a delivery nobody can take.
    runUntilIdle(r);
    EXPECT_EQ(r.recipe, 0);
    EXPECT_EQ(r.cycle, 200) << "no robot, the short door";
    EXPECT_EQ(gGameSession.tail.robotOrders[1][0].recipe, 0);
    EXPECT_EQ(World::structure(mine).robotOrderPending, 1) << "a stranger's pending word is left alone";
    int32_t robotsAfter = 0;
    for (const RobotRecord& b : gPeepManager.robots) robotsAfter += b.state != PEEP_FREE ? 1 : 0;
    EXPECT_EQ(robotsAfter, robotsBefore);
    EXPECT_EQ(r.goods[5], 0) << "the inputs are used up";
}

TEST_F(RoboticsPlantTest, HoverMinesSpreadOverTheAttractorsWithRoom) {
    const int32_t slot = plant(34, 5);
    StructureRecord& r = World::structure(slot);
    const int32_t full = World::create(78, 1, 200, 300);
    const int32_t nearlyFull = World::create(78, 1, 220, 300);
    const int32_t empty = World::create(78, 1, 240, 300);
    const int32_t theirs = World::create(78, 2, 260, 300);
    // Eight mines fill an attractor. This one is passed over, the next has room for 2, and the
    // remaining 3 of the 5 new mines go to the empty one.
    World::structure(full).mineCount = 8;
    World::structure(nearlyFull).mineCount = 6;
    World::structure(nearlyFull).mineCountShown = 6;
    ASSERT_EQ(gFlyPool.findMineAttractorWithRoom(1), nearlyFull);
    r.startProductionOrder(12);
    ASSERT_EQ(r.recipe, 12);
    // No order row belongs to this recipe, so the index is -1 instead of a row number.
    EXPECT_EQ(r.robotOrderIndex, -1);
    deliverInputs(r, 12);
    // The attractors came with mines of their own; only the new ones count.
    std::vector<bool> before(FLY_SLOTS);
    for (int32_t f = 1; f < FLY_SLOTS; ++f) before[f] = gFlyPool.records[f].state != FLY_FREE;
    runUntilIdle(r);
    EXPECT_EQ(World::structure(nearlyFull).mineCount, 8);
    EXPECT_EQ(World::structure(nearlyFull).mineCountShown, 8);
    EXPECT_EQ(World::structure(empty).mineCount, 3);
    EXPECT_EQ(World::structure(theirs).mineCount, 0);
    std::vector<int32_t> numbers;
    int32_t mines = 0;
    for (int32_t f = 1; f < FLY_SLOTS; ++f) {
        const FlyRecord& fly = gFlyPool.records[f];
        if (fly.state == FLY_FREE || before[f]) continue;
        EXPECT_EQ(fly.type(), 39);
        ++mines;
        EXPECT_EQ(fly.subState(), 10);
        EXPECT_TRUE(fly.homeSlot == nearlyFull || fly.homeSlot == empty);
        // Adding 100 marks the mines of the empty attractor, so one list shows both attractor and
        // place. The cast is there because typeI16 is called on a const record; the value is only
        // read.
        numbers.push_back(fly.homeSlot == empty ? 100 + const_cast<FlyRecord&>(fly).typeI16(FLY_WORD_PLACE_NUMBER)
                                                : const_cast<FlyRecord&>(fly).typeI16(FLY_WORD_PLACE_NUMBER));
    }
    EXPECT_EQ(mines, 5);
    // Place numbers continue from the count already there: 6 and 7 at the attractor that held six,
    // then 0, 1 and 2 at the empty one. The list follows fly slot order, so it also expects the
    // first attractor's mines in the lower slots.
    EXPECT_EQ(numbers, (std::vector<int32_t>{6, 7, 100, 101, 102}));
}

}  // namespace
