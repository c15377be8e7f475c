// An idle colonist's choice: the ladder of needs in its order, the
// affection, the bridge without air, the tourists' outings, a breakdown's
// programme and the fribulan's look for a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "use_fixture.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::UseTest;

// The tests that need somewhere to go call buildAmenities themselves, or build one structure of
// their own, so that each map holds just what its check is about. Structures sit in fixed slots,
// and the expectations name them by slot number.
class DecisionTest : public UseTest {
protected:
    // One amenity of each kind round (X, Y), each usable.
    void buildAmenities() {
        // Slots 5, 8 and 9 return as orderAt values in the ladder's table, so a slot changed here
        // must be changed there too. The hall in slot 6 is not named in the table, since the rows
        // that end in eating leave no pending order.
        StructureRecord& bay = structure(5, 52, X + 6, Y + 6);
        bay.charge = 1000;
        givePlace(bay, 0, 10);
        StructureRecord& hall = structure(6, 44, X - 12, Y + 6);
        giveUserPlaces(hall, 20);
        giveCounter(hall, 7, 5);
        StructureRecord& shower = structure(8, 128, X + 6, Y - 12);
        givePlace(shower, 0, 30);
        StructureRecord& cash = structure(9, 127, X - 12, Y - 12);
        givePlace(cash, 0, 31);
        gGameSession.cashSwitch[1] = 1;
    }
    StructureRecord& freeBed(int32_t slot, int32_t x, int32_t y) { return structure(slot, 42, x, y); }
};

// Most rows set two needs against each other, so the answer shows which rung comes first and not
// merely that a rung exists. With a dirtiness of 10001, a hunger of 10000 still wins, while 9999
// lets the shower go first.
TEST_F(DecisionTest, TheLadderTakesTheFirstRungThatHoldsWithItsThresholds) {
    struct Case {
        const char* what;
        int32_t health, hunger, dirtiness, cash;
        int32_t answer;
        int32_t orderAt;  // the pending order's structure, 0 none
    };
    // The numbers after the text are health, hunger, dirtiness and cash. Neighbouring rows often
    // differ by one point across a threshold: health 1999 leads to the bay, health 2000 with the
    // same hunger leads to food. A moved threshold therefore fails exactly the row that names it.
    const Case cases[] = {
        {"ill beats starving", 1999, 10000, 0, 10000, ACTIVITY_MEDICAL_BAY, 5},
        {"health 2000 is not ill at the first rung", 2000, 10000, 0, 10000, ACTIVITY_EAT, 0},
        {"hunger 10000 counts at rung 4", 10000, 10000, 10001, 10000, ACTIVITY_EAT, 0},
        {"hunger 9999 waits for rung 11, after the shower", 10000, 9999, 10001, 10000, ACTIVITY_SHOWER, 8},
        {"hunger 7500 does not count at rung 11", 10000, 7500, 7501, 10000, ACTIVITY_SHOWER, 8},
        {"hunger 7501 counts at rung 11", 10000, 7501, 7501, 10000, ACTIVITY_EAT, 0},
        {"hunger 6000 does not count at rung 16", 10000, 6000, 7001, 10000, ACTIVITY_SHOWER, 8},
        {"hunger 6001 counts at rung 16", 10000, 6001, 7001, 10000, ACTIVITY_EAT, 0},
        {"no cash before hunger", 10000, 10000, 0, 0, ACTIVITY_PAY_POINT, 9},
        {"cash 2499 before a hunger of 7501", 10000, 7501, 0, 2499, ACTIVITY_PAY_POINT, 9},
        {"health 2499 at rung 8 before cash 2499", 2499, 0, 0, 2499, ACTIVITY_MEDICAL_BAY, 5},
        {"cash 3999 at the last rung", 10000, 0, 0, 3999, ACTIVITY_PAY_POINT, 9},
    };
    buildAmenities();
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        // This has to come before the four assignments below, so that the row's values are the
        // ones that stay in the fields it sets.
        content(p);
        p.health = c.health;
        p.hunger = c.hunger;
        p.dirtiness = static_cast<int16_t>(c.dirtiness);
        p.cash = c.cash;
        EXPECT_EQ(p.decideNextTask(), c.answer) << c.what;
        EXPECT_EQ(p.pendingOrderStructure, c.orderAt) << c.what;
        // Gives up this row's colonist before the next row makes its own, so that no earlier peep
        // stays live with an order on the same amenities.
        p.state = PEEP_FREE;
    }
}

TEST_F(DecisionTest, CashPointsCountOnlyWithTheCashSwitchOn) {
    buildAmenities();
    // This must follow buildAmenities, which turns the switch on. With the switch on, an empty
    // purse gives the pay point in slot 9, as the ladder's table shows, so the switch alone makes
    // the difference here.
    gGameSession.cashSwitch[1] = 0;
    PeepRecord& p = colonist();
    content(p);
    p.cash = 0;
    EXPECT_NE(p.decideNextTask(), ACTIVITY_PAY_POINT);
    EXPECT_NE(p.pendingOrderStructure, 9);
}

TEST_F(DecisionTest, ABedIsSearchedOnlyAtTheTwoHigherTirednessRungs) {
    struct Case {
        int32_t tiredness;
        bool claims;
    };
    // 7499 and 7500 stand on either side of the threshold for looking for a free bed; 7000 is used
    // again below, where the colonist already has a bed.
    for (const Case c : {Case{7000, false}, Case{7499, false}, Case{7500, true}, Case{10000, true}}) {
        StructureRecord& bed = freeBed(12, X + 8, Y);
        // A claim made in an earlier round would leave the bed taken. Without this reset, the
        // round with 10000 could not claim the bed that the round with 7500 had claimed.
        bed.unitIndex = 0;
        PeepRecord& p = colonist();
        content(p);
        p.tiredness = c.tiredness;
        const int32_t answer = p.decideNextTask();
        // Comparing two truth values checks both directions in one line: the tired rounds must
        // claim slot 12, and the others must neither answer with the bed nor take it.
        EXPECT_EQ(answer == ACTIVITY_BED, c.claims) << c.tiredness;
        EXPECT_EQ(p.assignedStructure == 12, c.claims) << c.tiredness;
        if (c.claims) {
            EXPECT_EQ(p.pendingOrderCode, 35) << c.tiredness;
        }
        p.state = PEEP_FREE;
    }
    // With its own bed a tiredness of 7000 is enough.
    freeBed(12, X + 8, Y);
    PeepRecord& owner = colonist();
    content(owner);
    // Ownership is written on both sides: the peep keeps the bed's slot and serial, and the bed
    // keeps the peep's slot and serial. All four must agree, because a peep forgets a bed that no
    // longer names it.
    owner.assignedStructure = 12;
    owner.assignedStructureSerial = gStructureManager.records[12].serial;
    gStructureManager.records[12].unitIndex = static_cast<uint16_t>(owner.slot);
    gStructureManager.records[12].unitSerial = owner.serial;
    owner.tiredness = 7000;
    EXPECT_EQ(owner.decideNextTask(), ACTIVITY_BED);
    EXPECT_EQ(owner.pendingOrderStructure, 12);
}

TEST_F(DecisionTest, APartnerAsleepSendsBothToThePartnersBed) {
    StructureRecord& bed = freeBed(12, X + 8, Y);
    PeepRecord& lover = colonist(1);
    PeepRecord& partner = colonist(2, X + 3, Y);
    content(lover);
    gGameSession.addToRoster(1, lover.slot);
    gGameSession.addToRoster(1, partner.slot);
    partner.activity = 91;
    partner.assignedStructure = 12;
    partner.assignedStructureSerial = bed.serial;
    // kindCopy counts from 1 and the template array from 0, hence the minus one. The lover's
    // affectionCastId below must equal the number written here, as that is what ties the two peeps
    // together.
    gPeepManager.characterTemplates[partner.kindCopy - 1].words[TEMPLATE_PARAM_CAST_INDEX] = 7;
    lover.affectionCastId = 7;
    // One decision by the lover writes two orders. The partner never decides anything in this
    // test, yet it ends with the same code and the same bed.
    EXPECT_EQ(lover.decideNextTask(), ACTIVITY_INVITE_TO_BED);
    EXPECT_EQ(lover.pendingOrderCode, 66);
    EXPECT_EQ(lover.pendingOrderStructure, 12);
    EXPECT_EQ(partner.pendingOrderCode, 66);
    EXPECT_EQ(partner.pendingOrderStructure, 12);
}

TEST_F(DecisionTest, NothingDueWandersOutdoorsFromAFloorOnlyWithAir) {
    StructureRecord& bridge = structure(7, 35, X + 20, Y - 20);
    StructureRecord& floor = structure(15, 97, X - 3, Y - 3);
    for (const bool air : {true, false}) {
        // Air counts as gone only with both fields at zero in this setup: the reserve is switched
        // per round, and the domes are held at zero so that they cannot supply it.
        gGameSession.players[1].airReserve = air ? 1000 : 0;
        gGameSession.players[1].domesWithAir = 0;
        PeepRecord& p = colonist();
        content(p);
        p.bridgeSpot = 1;
        // Places the colonist on the floor of slot 15 through the network layer of the map, which
        // is a different table from the structureIndex used by the idle pose test.
        gMapGrid.networkStructureIndex[p.cell] = static_cast<uint16_t>(floor.slot);
        const int32_t answer = p.decideNextTask();
        EXPECT_EQ(p.decisionCooldown, 20) << air;
        ASSERT_EQ(p.pendingOrderStructure, ORDER_WALK_TO_TILE) << air;
        if (air) {
            EXPECT_EQ(answer, ACTIVITY_WALK_TO_TILE);
        } else {
            // Without air the answer is 0 although an order is pending, so the order must be read
            // from the peep and not from the return value. Bridge spot 1 lies at an offset of (5,
            // 5) from the bridge's tile.
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(static_cast<int32_t>(p.walkOrderTileX()), bridge.tileX + 5);
            EXPECT_EQ(static_cast<int32_t>(p.walkOrderTileY()), bridge.tileY + 5);
        }
        p.state = PEEP_FREE;
    }
}

TEST_F(DecisionTest, TheIdlePoseShowsWhereAColonistCanBreathe) {
    StructureRecord& corridor = structure(15, 93, X, Y);
    struct Case {
        const char* what;
        bool air;
        int32_t type;
        bool operating;
        int32_t action;
    };
    const Case cases[] = {
        {"an operating corridor with air", true, 93, true, 0},
        {"a stopped corridor", true, 93, false, 21},
        {"the bridge without air", false, 35, true, 0},
        {"a corridor without air", false, 93, true, 21},
    };
    for (const Case& c : cases) {
        gGameSession.players[1].airReserve = c.air ? 1000 : 0;
        gGameSession.players[1].domesWithAir = 0;
        // Slot 15 is built anew with the row's type, while the corridor reference goes on naming
        // the record of that slot. The operating flag is set afterwards so that the row's value is
        // the one that counts.
        world().putStructure(15, c.type, 1, X, Y);
        corridor.operating = c.operating ? 1 : 0;
        PeepRecord& p = colonist();
        gMapGrid.structureIndex[p.cell] = 15;
        // Holds back the colonist's own decision for this tick; a walk chosen here would replace
        // the pose that is being checked.
        p.decisionCooldown = 100;
        p.updateColonist();
        EXPECT_EQ(p.sprite.action, c.action) << c.what;
        p.state = PEEP_FREE;
        gMapGrid.structureIndex[p.cell] = 0;
    }
}

TEST_F(DecisionTest, TouristChildrenWanderOneTimeInEightEvenWithAnAttraction) {
    // A restaurant the children like, hungry enough to be drawn to it.
    const int32_t slot = support::SmallWorld::build(46, 1, X + 10, Y);
    ASSERT_NE(slot, 0);
    const int32_t interest = gStructureManager.records[slot].def()->interest;
    int32_t wanders = 0;
    // The loop feeds each value from 0 to 7 as the first draw, and just the value 5 makes the
    // child wander, which is the one time in eight.
    for (int16_t draw = 0; draw < 8; ++draw) {
        PeepRecord& child = colonist(37);
        // The attraction is made through the template: the word picked by the restaurant's
        // interest gets a 5, which makes this kind of child like it.
        gPeepManager.characterTemplates[child.kindCopy - 1].words[interest] = 5;
        child.hunger = 5000;
        scriptRandom({draw, 3, 0, 0, 0, 0});
        ColonistTick t;
        child.runTouristIdle(t);
        const bool wandered = child.pendingOrderStructure == ORDER_WALK_TO_TILE;
        if (wandered) {
            ++wanders;
            // The second scripted draw is 3, so the number of walks is 3 % 5 + 1 = 4. A wandering
            // child leaves its order on the peep and no request in the tick.
            EXPECT_EQ(child.repeatCount, 3 % 5 + 1);
            EXPECT_EQ(t.request, 0);
        } else {
            EXPECT_NE(t.request, 0) << "the attraction";
        }
        EXPECT_EQ(wandered, draw == 5) << draw;
        child.state = PEEP_FREE;
        child.pendingOrderStructure = 0;
    }
    EXPECT_EQ(wanders, 1);
}

TEST_F(DecisionTest, ATouristEatsAfter2400TicksWhenHungryEnough) {
    StructureRecord& hall = structure(6, 44, X - 12, Y + 6);
    giveUserPlaces(hall, 20);
    giveCounter(hall, 7, 5);
    struct Case {
        int32_t ticks, hunger;
        bool eats;
    };
    // Both conditions must hold, and both limits are inclusive: 2400 ticks with hunger 5000 eats,
    // whereas one tick less or one point less does not, however large the other value is.
    for (const Case c : {Case{2400, 5000, true}, Case{2399, 9000, false}, Case{5000, 4999, false}}) {
        PeepRecord& t = colonist(35);
        t.ticksSinceMeal = c.ticks;
        t.hunger = c.hunger;
        ColonistTick tick;
        t.runTouristIdle(tick);
        EXPECT_EQ(tick.request == ACTIVITY_EAT, c.eats) << c.ticks << " " << c.hunger;
        // The meal clock returns to zero as soon as eating is requested, not when the meal is
        // over.
        EXPECT_EQ(t.ticksSinceMeal == 0, c.eats);
        t.state = PEEP_FREE;
    }
}

// ---- A breakdown ------------------------------------------------------------------------------

TEST_F(DecisionTest, ABreakdownSabotagesRantsAndWalksRoundTheBridge) {
    StructureRecord& bridge = structure(7, 35, X - 6, Y - 6);
    // The waypoints are offsets from the bridge's own tile, such as (1, 6) and (1, 1), so the
    // ground there has to be open for the walks to find a path.
    openFootprint(bridge);
    PeepRecord& p = colonist();
    content(p);
    p.conditionFlag = 1;
    p.breakdownStep = 0;
    const int32_t first = p.decideNextTask();
    EXPECT_EQ(p.breakdownStep, 2);
    // The first step may answer in either way, so the test accepts both. What is fixed is that the
    // programme moves on to step 2.
    EXPECT_TRUE(first == 0 || first == ACTIVITY_SABOTAGE);
    EXPECT_EQ(p.decideNextTask(), ACTIVITY_RANT);
    EXPECT_EQ(p.breakdownStep, 3);

    // Waypoint 7 first, then the wrap to 0; 15 + 2 % 6 = 17 walks.
    scriptRandom({7, 2});
    EXPECT_EQ(p.decideNextTask(), 0);
    EXPECT_EQ(p.breakdownStep, 4);
    EXPECT_EQ(p.repeatCount, 16);
    EXPECT_EQ(p.destX, bridge.tileX + 1);
    EXPECT_EQ(p.destY, bridge.tileY + 6);
    // breakdownWaypoint already holds the next stop when the call returns: the walk goes to
    // waypoint 7 at (1, 6), and the field has wrapped to 0, whose tile (1, 1) is the next
    // destination.
    EXPECT_EQ(p.breakdownWaypoint, 0);
    p.clearPath();
    EXPECT_EQ(p.decideNextTask(), 0);
    EXPECT_EQ(p.destX, bridge.tileX + 1);
    EXPECT_EQ(p.destY, bridge.tileY + 1);
    int32_t calls = 2;
    // The count starts at 17 and falls by one per call: 16 after the first, 1 after the sixteenth,
    // 0 on the seventeenth, which moves on to step 5. clearPath stands for a finished walk, and
    // the limit of 40 ends the loop if the step never changes.
    while (p.breakdownStep == 4 && calls < 40) {
        p.clearPath();
        p.decideNextTask();
        ++calls;
    }
    EXPECT_EQ(calls, 17) << "16 walks, and the call that counts out";
    EXPECT_EQ(p.breakdownStep, 5);
}

TEST_F(DecisionTest, ABreakdownStaresAtAPlantOrGoesOnWithoutOne) {
    PeepRecord& p = colonist();
    content(p);
    p.conditionFlag = 1;
    p.breakdownStep = 5;
    // The answer is 0 whether or not something was found, so breakdownStep is what tells the cases
    // apart: 5 to 8 to 0 without targets, 5 to 6 to 7 to 8 with a plant.
    EXPECT_EQ(p.decideNextTask(), 0);
    EXPECT_EQ(p.breakdownStep, 8) << "no plant";
    EXPECT_EQ(p.decideNextTask(), 0);
    EXPECT_EQ(p.breakdownStep, 0) << "no type 150 either";

    StructureRecord& plant = structure(20, 129, X + 4, Y);
    p.breakdownStep = 5;
    EXPECT_EQ(p.decideNextTask(), 0);
    EXPECT_EQ(p.breakdownStep, 6);
    // In this part of the programme the waypoint field holds the map slot of the plant's tile, not
    // a number of a stop round the bridge.
    EXPECT_EQ(p.breakdownWaypoint, MapView::tileToSlot(plant.tileX, plant.tileY));
    EXPECT_EQ(p.destX, plant.tileX);
    EXPECT_EQ(p.destY, plant.tileY - 1) << "the first side tile";
    p.clearPath();
    EXPECT_EQ(p.decideNextTask(), 0);
    // The stare is set directly on the peep, with its activity, repeat count and pose, while the
    // answer stays 0. A caller that looked only at the answer would miss it.
    EXPECT_EQ(p.activity, 417);
    EXPECT_EQ(p.repeatCount, 3);
    EXPECT_EQ(p.sprite.action, 72);
    EXPECT_EQ(p.breakdownStep, 7);
    EXPECT_EQ(p.decideNextTask(), ACTIVITY_RANT);
    EXPECT_EQ(p.breakdownStep, 8);
}

// ---- Fribulans ----------------------------------------------------------------------------------

TEST_F(DecisionTest, AFribulanRoamsToTheLastHarvesterDeathWhenFirstOfTheTick) {
    PeepRecord& f = colonist(40);
    f.searchCountdown = 5;
    gGameSession.lastHarvesterDeathX[1] = X + 9;
    gGameSession.lastHarvesterDeathY[1] = Y + 2;
    f.fribulanRank = 1;
    ColonistTick t;
    f.runFribulanIdle(t);
    EXPECT_EQ(f.pendingOrderStructure, ORDER_WALK_TO_TILE);
    EXPECT_EQ(static_cast<int32_t>(f.walkOrderTileX()), X + 9);

    // The second of the tick asks the computer player, who has nothing listed.
    PeepRecord& g = colonist(40, X + 1, Y);
    g.searchCountdown = 5;
    // The same tick and the same recorded death are used again, so the rank is what keeps this
    // second fribulan from getting the first one's order.
    g.fribulanRank = 2;
    g.runFribulanIdle(t);
    EXPECT_EQ(g.pendingOrderStructure, 0);
}

TEST_F(DecisionTest, AFribulanOnTheAttackMovesByTheBaseDistanceAtTen) {
    gGameSession.attackOrder[1] = 1;
    struct Case {
        int16_t distance;
        int16_t countdown;
        bool walks;
    };
    // The first row is too near with the right countdown, and the last is far enough with a
    // countdown of 11. Only the middle row meets both conditions.
    for (const Case c : {Case{5, 10, false}, Case{20, 10, true}, Case{20, 11, false}}) {
        PeepRecord& f = colonist(40);
        f.fribulanRank = 2;
        f.searchCountdown = c.countdown;
        // Builds a ridge that is highest in the column of X and falls by one per column to either
        // side. For 20 it holds 20 at X, 12 eight columns away and 5 at the rim; for 5 it is zero
        // from the fifth column on.
        for (int32_t dy = -15; dy <= 15; ++dy)
            for (int32_t dx = -15; dx <= 15; ++dx)
                gMapGrid.baseDistance[1][MapView::tileToSlot(X + dx, Y + dy)] =
                    static_cast<int16_t>(std::max(0, c.distance - std::abs(dx)));
        ColonistTick t;
        f.runFribulanIdle(t);
        EXPECT_EQ(f.pendingOrderStructure == ORDER_WALK_TO_TILE, c.walks) << c.distance << " " << c.countdown;
        if (c.walks) {
            const int32_t to = MapView::tileToSlot(static_cast<int32_t>(f.walkOrderTileX()),
                                                   static_cast<int32_t>(f.walkOrderTileY()));
            // Columns on both sides and many rows hold the same value, so the check is on the
            // distance reached and not on a tile: 20 - 8 = 12.
            EXPECT_EQ(gMapGrid.baseDistance[1][to], c.distance - 8);
        }
        f.state = PEEP_FREE;
    }
}

}  // namespace
