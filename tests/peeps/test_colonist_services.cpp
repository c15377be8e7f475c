// The uses of services and leisure: the happy colonist's early leave, the
// cash machine's loops, the last bite, the android's short circuit, the
// medical bay's cure, the sleeper's alert, the social area's seats and the
// dancer's fun.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "use_fixture.h"
#include "app/game_mode.h"
#include "content/cast_names.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "world/map_grid.h"

namespace {

using support::SmallWorld;
using support::UseTest;

// Fixture for driving one service handler by hand. inUse puts a peep straight into the middle of a
// use, so a test skips the walk and the entry, and animationEnd then steps that use one loop at a
// time. Tests about the entry itself set the activity and the target on a plain colonist instead.
class ServiceTest : public UseTest {
protected:
    // A peep already at its place in the structure, the use's action on.
    PeepRecord& inUse(int32_t kind, int32_t slot, int32_t activity, int32_t action) {
        PeepRecord& p = colonist(kind);
        p.activity = static_cast<uint16_t>(activity);
        target(p, slot);
        p.sprite.setProperty(PROP_ACTION, action);
        return p;
    }
    // One animation end and a tick of the handler.
    static void animationEnd(PeepRecord& p, ColonistTick& t) {
        // The flag is set by hand because just the handler runs here, not updateColonist. The test
        // thereby decides exactly when a loop ends.
        p.sprite.finished = 1;
        p.runServiceHandler(t);
    }
};

// The two cases lie one point apart, which pins the limit at a happiness of exactly 10000: that
// peep must be out after 400 to 450 ticks, while 9999 already stays for 800 to 850.
TEST_F(ServiceTest, APerfectlyHappyColonistLeavesAfterAbout400TicksNot800) {
    struct Case {
        int32_t happiness;
        int32_t least, most;
    };
    for (const Case c : {Case{10000, 400, 450}, Case{9999, 800, 850}}) {
        StructureRecord& room = structure(5, 55, X + 6, Y);
        giveUserPlaces(room, 10);
        PeepRecord& p = colonist();
        p.activity = 131;
        target(p, 5);
        // Part index and serial come from the same userPartFirst entry, since the two together
        // name the part.
        p.partObject = static_cast<int16_t>(room.partIndex[room.def()->userPartFirst]);
        p.partObjectSerial = room.partSerial[room.def()->userPartFirst];
        p.happiness = c.happiness;
        const int32_t ticks = ticksIn(p, 131, 2000);
        EXPECT_GE(ticks, c.least) << c.happiness;
        EXPECT_LE(ticks, c.most) << c.happiness;
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        EXPECT_EQ(room.damage, 1) << "the use wears the room";
        // Frees the peep before the next pass makes its own. The room is built again in slot 5,
        // and the expected damage of 1 in both passes relies on it starting undamaged.
        p.state = PEEP_FREE;
    }
}

// Follows the machine from entry to exit. The wear and the spoken line belong to the entry, the
// cash to the animation ends: with five loops each one adds 10000 / 5 = 2000.
TEST_F(ServiceTest, TheCashMachineFillsTheCashInEqualShares) {
    StructureRecord& machine = structure(5, 127, X + 6, Y);
    giveUserPlaces(machine, 10);
    PeepRecord& p = colonist();
    p.activity = 326;
    target(p, 5);
    // A fade level of 32 is a peep fully faded out, so the first handler call can begin the use at
    // once, without ticks spent on fading.
    p.fadeLevel = 32;
    p.cash = 0;
    // kindCopy counts from 1 and characterTemplates from 0, hence the minus one. The 0 in the sum
    // is the place of the pay level, which the next test sets to 4.
    gPeepManager.characterTemplates[p.kindCopy - 1].words[173] = 2;  // 2 + 3 - 0 = 5 loops
    support::CallLog log;
    ColonistTick t;
    p.runServiceHandler(t);
    ASSERT_EQ(p.sprite.action, 77);
    EXPECT_EQ(p.repeatCount, 5);
    EXPECT_EQ(machine.damage, 1) << "wear on entering";
    EXPECT_TRUE(log.has("sayColonistLine(" + std::to_string(p.slot) + ", 80, 0)")) << "paid below what it expects";
    // The fifth loop is left out of this list because it also ends the use: the activity stays 326
    // through 8000 and turns idle together with 10000.
    for (const int32_t cash : {2000, 4000, 6000, 8000}) {
        animationEnd(p, t);
        EXPECT_EQ(p.cash, cash);
        EXPECT_EQ(p.activity, 326);
    }
    animationEnd(p, t);
    EXPECT_EQ(p.cash, 10000);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
}

// The other end of the loop formula: 1 + 3 - 4 = 0 loops. Equal shares would divide by that zero,
// so the first animation end has to take the cash from 100 straight to 10000 and finish the use.
TEST_F(ServiceTest, APayLevelThreeAboveTheExpectedPayFillsTheCashAtOnce) {
    StructureRecord& machine = structure(5, 127, X + 6, Y);
    giveUserPlaces(machine, 10);
    PeepRecord& p = colonist();
    p.activity = 326;
    target(p, 5);
    p.fadeLevel = 32;
    p.cash = 100;
    gPeepManager.characterTemplates[p.kindCopy - 1].words[173] = 1;
    gGameSession.cashSwitch[1] = 1;
    gGameSession.payLevel[1] = 4;
    support::CallLog log;
    ColonistTick t;
    p.runServiceHandler(t);
    EXPECT_EQ(p.repeatCount, 0);
    EXPECT_TRUE(log.has("sayColonistLine(" + std::to_string(p.slot) + ", 127, 0)"));
    animationEnd(p, t);
    EXPECT_EQ(p.cash, 10000);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);

    // A pay level below the expected pay grumbles.
    PeepRecord& q = colonist(1, X + 1, Y);
    q.activity = 326;
    target(q, 5);
    q.fadeLevel = 32;
    gGameSession.payLevel[1] = 0;
    q.runServiceHandler(t);
    // The log has been running since before the first peep's use, so the slot number in the text
    // is what ties this line to the second peep.
    EXPECT_TRUE(log.has("sayColonistLine(" + std::to_string(q.slot) + ", 80, 0)"));
}

// Bites of 3000 take a hunger of 7000 to 4000, then 1000, then 0, because 1000 - 3000 is cut off
// at zero. The bite that reaches zero also ends the meal, and the rest is read after it: 6000 for
// setting 0, 4000 for setting 1.
TEST_F(ServiceTest, TheLastBiteClampsHungerAndRestsByTheMealSetting) {
    for (const int32_t setting : {1, 0}) {
        StructureRecord& hall = structure(5, 44, X + 6, Y);
        giveUserPlaces(hall, 10);
        PeepRecord& p = inUse(1, 5, 77, 9);
        p.activitySeenBefore = p.activitySeen = 77;
        p.biteSize = 3000;
        p.hunger = 7000;
        p.mealRest = 0;
        gGameSession.mealSetting = setting;
        ColonistTick t;
        animationEnd(p, t);
        EXPECT_EQ(p.hunger, 4000);
        animationEnd(p, t);
        EXPECT_EQ(p.hunger, 1000);
        EXPECT_EQ(p.activity, 77);
        animationEnd(p, t);
        EXPECT_EQ(p.hunger, 0) << "clamped";
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        EXPECT_EQ(p.mealRest, setting == 0 ? 6000 : 4000);
        EXPECT_EQ(hall.damage, 1);
        p.state = PEEP_FREE;
    }
}

// The stock is kept by the counter, a structure of its own in slot 6, and not by the hall. With
// none left the peep goes idle in the same call; with two, one is taken and the peep stays in 76
// for the handing over.
TEST_F(ServiceTest, AnEateryWithoutServingsSendsThePeepBack) {
    StructureRecord& hall = structure(5, 44, X + 6, Y);
    giveUserPlaces(hall, 10);
    StructureRecord& counter = giveCounter(hall, 6, 0);
    PeepRecord& p = colonist();
    p.activity = 76;
    target(p, 5);
    ColonistTick t;
    p.runServiceHandler(t);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    counter.stockCount = 2;
    // The refused try has turned the peep idle, so the activity is set again; the target from
    // above is used once more.
    p.activity = 76;
    p.runServiceHandler(t);
    EXPECT_EQ(counter.stockCount, 1) << "a serving taken";
    EXPECT_EQ(p.sprite.action, 18);
    EXPECT_EQ(p.activity, 76) << "a mess hall hands the serving over first";
    // The test does not fix which place the peep gets, so the expected seat is worked out from
    // partOffset. Entry 2 sits at tileY - 1, the others at tileY + 3, and tileX + 2 holds for
    // both.
    const int32_t entry = p.partOffset + hall.def()->userPartFirst;
    EXPECT_EQ(p.seatX, hall.tileX + 2);
    EXPECT_EQ(p.seatY, hall.tileY + (entry == 2 ? -1 : 3)) << "entries without an offset take entry 1's";
}

// The short circuit is looked at from two sides. In the shower just the handler runs, so the
// result is still in the ColonistTick, as request 405 with free set. At the jacuzzi updateColonist
// is called and the result shows in the activity, 406.
TEST_F(ServiceTest, AnAndroidInAShowerOrAJacuzziShortCircuits) {
    StructureRecord& shower = structure(5, 128, X + 6, Y);
    giveUserPlaces(shower, 10);
    PeepRecord& a = inUse(39, 5, 321, 93);
    // With both at zero the one call made here finds neither time nor dirt left.
    a.activityTimer = 0;
    a.dirtiness = 0;
    ColonistTick t;
    a.runServiceHandler(t);
    EXPECT_EQ(t.request, 405);
    EXPECT_TRUE(t.free);

    StructureRecord& jacuzzi = structure(6, 61, X - 10, Y);
    // Starting at 20 keeps the jacuzzi's parts apart from the shower's, which start at 10.
    giveUserPlaces(jacuzzi, 20);
    PeepRecord& b = colonist(39, X + 1, Y);
    b.activity = 61;
    target(b, 6);
    b.updateColonist();
    EXPECT_EQ(b.activity, 406);
}

// Health is restored to 10000 with or without the goods; kind 17 decides just over the disease.
// With one unit in stock it is used up, the disease goes from 4 to 0 and immunity becomes 9600.
// Without it the disease and the immunity stay as they were, though the charge of 1000 is spent
// all the same.
TEST_F(ServiceTest, TheMedicalBayCuresADiseaseOnlyWithGoodsOfKind17) {
    for (const bool stocked : {true, false}) {
        StructureRecord& bay = structure(5, 52, X + 6, Y);
        giveUserPlaces(bay, 10);
        bay.charge = 1000;
        bay.goods[17] = stocked ? 1 : 0;
        PeepRecord& p = inUse(1, 5, 191, 69);
        // A timer at zero makes the next call the end of the treatment, so a single call shows the
        // whole effect.
        p.activityTimer = 0;
        p.health = 3000;
        p.disease = 4;
        p.immunity = 0;
        ColonistTick t;
        p.runServiceHandler(t);
        EXPECT_EQ(p.health, 10000);
        EXPECT_EQ(p.disease, stocked ? 0 : 4) << stocked;
        EXPECT_EQ(p.immunity, stocked ? 9600 : 0);
        EXPECT_EQ(bay.goods[17], 0);
        EXPECT_EQ(bay.charge, 0);
        EXPECT_EQ(bay.damage, 1);
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        p.state = PEEP_FREE;
    }
    // An uncharged bay turns the peep away.
    StructureRecord& bay = structure(5, 52, X + 6, Y);
    bay.charge = 999;
    PeepRecord& p = colonist();
    p.activity = 191;
    target(p, 5);
    ColonistTick t;
    p.runServiceHandler(t);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
}

// Stress alone holds the cure back. While it is 1 nothing is healed; at 0 the next call clears the
// condition, the breakdown level and the sabotage together, takes fun from 100 to 3000 and brings
// hunger from 9000 down to 7000.
TEST_F(ServiceTest, CounsellingCuresABreakdownOnceTheStressIsGone) {
    StructureRecord& pod = structure(5, 53, X + 6, Y);
    giveUserPlaces(pod, 10);
    PeepRecord& p = inUse(1, 5, 201, 29);
    p.conditionFlag = 1;
    p.breakdownLevel = 3;
    p.sabotageStarted = 1;
    p.stress = 1;
    p.fun = 100;
    p.hunger = 9000;
    p.cash = 2600;
    ColonistTick t;
    p.runServiceHandler(t);
    // Keeping the timer at 1 instead of letting it run out means the following call comes to the
    // end of the session again and can look at the stress anew.
    EXPECT_EQ(p.activityTimer, 1) << "held while stressed";
    EXPECT_EQ(p.conditionFlag, 1);
    p.stress = 0;
    p.runServiceHandler(t);
    EXPECT_EQ(p.conditionFlag, 0);
    EXPECT_EQ(p.breakdownLevel, 0);
    EXPECT_EQ(p.sabotageStarted, 0);
    EXPECT_EQ(p.fun, 3000);
    EXPECT_EQ(p.hunger, 7000);
    EXPECT_EQ(p.cash, 2600) << "not below 2500";
}

// One sleeper goes through the whole circle: asleep in 91, up in 92 because of the alert, asleep
// again when the new wake timer has run out, and at last up for good. The wake timer of 3 covers
// the first three handler calls, so the first animation end leaves it asleep and the one in the
// third call wakes it.
TEST_F(ServiceTest, ASleeperWakesOnItsFloorsAlertOnceTheWakeTimerRanOut) {
    StructureRecord& bed = structure(5, 42, X + 6, Y);
    StructureRecord& floor = structure(6, 97, X - 5, Y - 5);
    PeepRecord& p = inUse(1, 5, 91, 8);
    // The map cell under the peep is tied to the floor structure, because the alert is the floor's
    // and not the bed's.
    gMapGrid.networkStructureIndex[p.cell] = static_cast<uint16_t>(floor.slot);
    gGameSession.players[1].alertMode = 1;
    // Tiredness and a count of 500 keep the peep from getting up by itself, so leaving 91 can come
    // from the alert alone.
    p.tiredness = 5000;
    p.repeatCount = 500;
    p.wakeTimer = 3;
    ColonistTick t;
    animationEnd(p, t);
    EXPECT_EQ(p.activity, 91) << "the wake timer still runs";
    p.runServiceHandler(t);
    animationEnd(p, t);
    EXPECT_EQ(p.activity, 92);
    EXPECT_EQ(p.sprite.action, 86);
    EXPECT_EQ(p.wakeTimer, 200);
    // Lying down again once the timer has run out.
    for (int32_t i = 0; i < 200 && p.activity == 92; ++i) p.runServiceHandler(t);
    // The loop above allows 200 calls, the same number the wake timer was set to, so the peep must
    // be lying again by the last of them.
    EXPECT_EQ(p.activity, 91);
    // Rested and the count run out: up.
    p.tiredness = 0;
    p.repeatCount = 0;
    // The sleeping action is put back by hand, so that the next animation end is one of sleep
    // whatever lying down has left on the sprite.
    p.sprite.setProperty(PROP_ACTION, 8);
    animationEnd(p, t);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    // Unlike the room, the cash machine and the hall, the bed is not worn by its use.
    EXPECT_EQ(bed.damage, 0);
}

TEST_F(ServiceTest, ASocialAreaReadsNoSeatPastItsRow) {
    // Type 130's row holds one seat; its part count is made larger.
    StructureTypeDef& def = const_cast<StructureTypeDef&>(*structureTypeDef(130));
    // The definition outlives this test, so both values are kept and written back at the end.
    // Between here and there just EXPECT checks may stand: a failing ASSERT would return early and
    // leave the changed row to later tests.
    const int16_t savedCount = def.userPartCount;
    const int16_t savedFirst = def.userPartFirst;
    def.userPartFirst = 1;
    def.userPartCount = 3;
    StructureRecord& area = structure(5, 130, X + 6, Y);
    // Seat k gets structure slot 10 + k and part 40 + k, so partObject alone tells later which
    // seat was chosen: 41 is entry 1.
    for (int32_t k = 1; k <= 3; ++k) {
        StructureRecord& seat = structure(10 + k, 55, X + 6 + k * 6, Y + 10);
        givePlace(seat, 1, 40 + k);  // a seat structure seats its peep on part 1
        area.linkSlots[k] = static_cast<uint16_t>(10 + k);
        area.linkSerials[k] = seat.serial;
    }
    // The row's only seat is taken: entries 2 and 3 are not seats.
    gStructureManager.animObjects[41].userSlot = 99;
    for (int16_t draw = 0; draw < 3; ++draw) {
        PeepRecord& p = colonist();
        p.activity = 81;
        target(p, 5);
        // The first value is the draw for the entry. All three draws must end in idle, since
        // entries 2 and 3 look free but do not count.
        scriptRandom({draw, 7, 7});
        ColonistTick t;
        p.runServiceHandler(t);
        EXPECT_EQ(p.activity, ACTIVITY_IDLE) << draw;
        p.state = PEEP_FREE;
    }
    gStructureManager.animObjects[41].userSlot = 0;
    PeepRecord& p = colonist();
    p.activity = 81;
    target(p, 5);
    // The same kind of draw now has to end at the one real seat. A following 7 feeds the repeat
    // count, 7 % 20 + 10 = 17.
    scriptRandom({1, 7, 7});
    ColonistTick t;
    p.runServiceHandler(t);
    EXPECT_EQ(p.activity, 82);
    EXPECT_EQ(p.partObject, 41);
    EXPECT_EQ(p.repeatCount, 7 % 20 + 10);
    // The destination is measured from the social area's corner. The chosen seat's own structure
    // stands elsewhere, at X + 12 and Y + 10.
    EXPECT_EQ(p.destX, area.tileX + 2);
    EXPECT_EQ(p.destY, area.tileY);
    def.userPartCount = savedCount;
    def.userPartFirst = savedFirst;
}

// Here the build command makes the links and places that the test above fills by hand. The order
// of the steps matters: the area is searched while empty, then both peeps sit down, then it is
// searched again for a strange pair and for the seated one, and at last the talk is set up.
TEST_F(ServiceTest, APairTalksSeatedAtASocialAreaOfTheKitAndShowsWhatTheyThinkOfEachOther) {
    // The social area and its two seats as the build command lays them.
    const int32_t area = SmallWorld::build(133, 1, X + 4, Y);
    ASSERT_NE(area, 0);
    StructureRecord& a = gStructureManager.records[area];
    for (int32_t k = 0; k < 3; ++k) gStructureManager.records[a.linkSlots[k]].operating = 1;
    PeepRecord& first = colonist(1, X, Y);
    PeepRecord& second = colonist(2, X, Y + 1);
    EXPECT_EQ(gPathFinder.findStructureForPair(first.slot, second.slot, 1), area) << "both seats are free places";

    for (PeepRecord* p : {&first, &second}) {
        p->activity = 81;
        target(*p, area);
        ColonistTick t;
        p->runServiceHandler(t);
        ASSERT_EQ(p->activity, 82);
        // No tick moves the peeps in this test, so the walk is ended by hand.
        p->walking = 0;  // arrived at the seat
    }
    const AnimObject& seat = SmallWorld::part(a.linkSlots[structureTypeDef(133)->userPartFirst], 1);
    ASSERT_NE(seat.userSlot, 0) << "the first seat's place holds one of the pair";
    PeepRecord& third = colonist(3, X, Y + 2);
    PeepRecord& fourth = colonist(4, X, Y + 3);
    EXPECT_EQ(gPathFinder.findStructureForPair(third.slot, fourth.slot, 1), 0) << "no places left for another pair";
    // A place held by one of the two asking counts as open to them. That is why the same full area
    // is found for this pair and refused to the third and fourth peep.
    EXPECT_EQ(gPathFinder.findStructureForPair(first.slot, second.slot, 1), area) << "the pair's own places";

    // Which of the two took the first seat is not fixed, so it is read from the seat's userSlot.
    PeepRecord& sitter = peep(seat.userSlot);
    PeepRecord& other = sitter.slot == first.slot ? second : first;
    // The two ends of a talk carry opposite signs: one side holds its partner's slot as it is, the
    // other holds it negated, and the sign tells the sides apart.
    sitter.conversationPartner = other.slot;
    other.conversationPartner = static_cast<int16_t>(-sitter.slot);
    // Counts flies in use of kind 66, with slot 0 left out. Taking the count before and after
    // makes the check independent of flies that are already there.
    const auto icons = [] {
        int32_t n = 0;
        for (int32_t f = 1; f < FLY_SLOTS; ++f)
            n += gFlyPool.records[f].state != 0 && gFlyPool.records[f].kindCopy == 66 ? 1 : 0;
        return n;
    };
    const int32_t before = icons();
    gGameMode.gameTick = 125;
    a.updateSocialArea();
    EXPECT_EQ(icons(), before + 1) << "the opinion icon over the talk";
}

}  // namespace

namespace {

using support::UseTest;

class LeavingTest : public UseTest {};

// The peep is run by whole ticks up to the narrow moment when it is inside but not yet faded in,
// and gets an order for the gym in slot 6 just then. The half done fade must turn into leaving and
// let activity 70 begin.
TEST_F(LeavingTest, ARequestJustAfterEnteringLeavesAndStartsItInsteadOfHoldingHalfFaded) {
    StructureRecord& room = structure(5, 55, X + 6, Y);
    giveUserPlaces(room, 10);
    StructureRecord& gym = structure(6, 63, X - 12, Y);
    giveUserPlaces(gym, 20);
    PeepRecord& p = colonist();
    p.activity = 131;
    target(p, 5);
    int32_t ticks = 0;
    while (p.sprite.action != 12 && ticks++ < 40) p.updateColonist();
    ASSERT_EQ(p.sprite.action, 12) << "in the meditation room";
    // The order tests something just while this flag is set. Were the fade already over, the test
    // would pass without touching its case, so the flag is asserted first.
    ASSERT_NE(p.fadeFlags & FADE_FLAG_IN, 0) << "still fading back in";
    ASSERT_EQ(p.setPendingOrder(20, 6), 1);
    EXPECT_TRUE(runUntil(p, 70, 60)) << "stuck at fade " << p.fadeLevel << " flags " << p.fadeFlags;
}

}  // namespace

namespace {

using support::UseTest;

class TwoStepTest : public UseTest {};

TEST_F(TwoStepTest, TwoOfTheCastKeepToTheirOwnTubAndTheLineTellsARecentVisit) {
    struct Case {
        int32_t cast;
        uint32_t sinceLastVisit;
        int32_t offset;  // -1: any entry
        int32_t line;
    };
    const Case cases[] = {{12, 500, 2, 131}, {13, 79, 0, 132}, {13, 80, 0, 131}, {5, 500, -1, 131}};
    // Visits are counted back from this tick in unsigned numbers, 1000 - 79 = 921 for example. The
    // clock must not be smaller than the longest gap, 500, or the difference would wrap around.
    gGameMode.gameTick = 1000;
    for (const Case& c : cases) {
        StructureRecord& jacuzzi = structure(5, 61, X + 6, Y);
        giveUserPlaces(jacuzzi, 10);
        PeepRecord& p = colonist(3);
        // The template belongs to the kind and not to the peep, so each pass writes its cast index
        // anew before the handler runs.
        gPeepManager.characterTemplates[p.kindCopy - 1].words[TEMPLATE_PARAM_CAST_INDEX] = c.cast;
        p.activity = 61;
        target(p, 5);
        p.lastJacuzziTick = 1000 - c.sinceLastVisit;
        support::CallLog log;
        ColonistTick t;
        p.runServiceHandler(t);
        EXPECT_EQ(p.activity, 62) << c.cast;
        if (c.offset >= 0) {
            EXPECT_EQ(p.partOffset, c.offset) << c.cast;
        }
        // partOffset counts from the first user part, so userPartFirst is added to get the index
        // into the structure's parts.
        EXPECT_EQ(p.partObject, jacuzzi.partIndex[jacuzzi.def()->userPartFirst + p.partOffset]);
        EXPECT_TRUE(log.has("sayColonistLine(" + std::to_string(p.slot) + ", " + std::to_string(c.line) + ", 0)"))
            << c.cast << " " << c.sinceLastVisit;
        p.state = PEEP_FREE;
    }
}

TEST_F(TwoStepTest, TheZeroGPartFloatsAtEightWithoutSpeed) {
    StructureRecord& room = structure(5, 64, X + 6, Y);
    giveUserPlaces(room, 10);
    // The parts get a speed first, so that the zero read later proves that going in has stopped
    // the part.
    for (int32_t k = 0; k < 5; ++k) gStructureManager.animObjects[10 + k].floatSpeed = 3.5f;
    PeepRecord& p = colonist();
    p.activity = 161;
    target(p, 5);
    ColonistTick t;
    p.runServiceHandler(t);
    ASSERT_EQ(p.activity, 162);
    const AnimObject& part = gStructureManager.animObjects[p.partObject];
    EXPECT_EQ(part.floatHeight, 8.0f);
    EXPECT_EQ(part.floatSpeed, 0.0f);
    EXPECT_EQ(p.placementMode, PLACED_INSIDE);
    EXPECT_EQ(p.tileX, room.tileX + 1);
}

// The first of the cast, the colonist the tutorial's leisure lesson sends
// to the disco, likes dancing: its fun rises while it dances, every
// hundred ticks of the needs pass, which runs after the colonists' pass,
// and while the tutorial runs it leaves once its fun is full, which is
// what the lesson waits for.
TEST_F(TwoStepTest, TheFirstOfTheCastHasFunDancingUntilItsFunIsFull) {
    constexpr int32_t DISCO = 62;
    StructureRecord& disco = structure(5, DISCO, X + 6, Y);
    giveUserPlaces(disco, 10);
    openFootprint(disco);
    // The kind is looked up by the cast name and not written as a number, so the peep gets that
    // character's own likes.
    const int32_t kind = gPeepManager.registerColonistName(castName(1));
    ASSERT_NE(kind, 0);
    PeepRecord& p = colonist(kind);
    content(p);
    p.fun = 7500;
    // The rise in fun rests on this interest being above zero, so it is checked before any tick is
    // run.
    ASSERT_GT(p.getTemplateParam(disco.def()->interest), 0) << "dancing is a like of the character";
    gGameMode.tutorialRunning = 1;
    p.activity = 156;
    target(p, 5);
    int32_t funWhileDancing = p.fun;
    int32_t ticks = 0;
    // For the first 40 ticks the loop goes on whatever the activity is, which leaves time to get
    // from 156 to 157. After that it stops at the first tick outside 157, or at 800.
    for (; ticks < 800 && (ticks < 40 || p.activity == 157); ++ticks) {
        gPeepManager.updatePeeps();
        gPeepManager.updateColonistNeedsAndRelations();
        if (p.activity == 157) {
            EXPECT_GE(p.fun, funWhileDancing) << "no fun is lost while dancing, tick " << ticks;
            funWhileDancing = p.fun;
        }
    }
    // Switched off before the ASSERT further down, whose early return would otherwise leave the
    // global flag on for later tests.
    gGameMode.tutorialRunning = 0;
    // This is the last fun seen while still in 157, so the peep must have been full before it left
    // and not just afterwards.
    EXPECT_EQ(funWhileDancing, 10000);
    EXPECT_NE(p.activity, 157) << "full of fun, the dancer leaves the floor";
    EXPECT_LT(ticks, 800);

    // Faded out of the dance, it holds its part no more: it is drawn where
    // it stands, and the part takes another dancer.
    const AnimObject* part = gStructureManager.animObject(p.partObject);
    ASSERT_NE(part, nullptr);
    for (int32_t t = 0; t < 40; ++t) {
        gPeepManager.updatePeeps();
        gPeepManager.updateColonistNeedsAndRelations();
    }
    EXPECT_EQ(p.partObjectAttached, 0);
    EXPECT_NE(part->userSlot, p.slot);
}

TEST_F(TwoStepTest, AFullPlaceSendsThePeepBackToIdle) {
    StructureRecord& sauna = structure(5, 60, X + 6, Y);
    const StructureTypeDef* def = sauna.def();
    // At least one place is made even for a type whose user part count is zero, and each gets a
    // stranger as its user, so no draw can find a free one.
    for (int32_t i = 0; i < std::max<int32_t>(1, def->userPartCount); ++i)
        givePlace(sauna, def->userPartFirst + i, 10 + i).userSlot = 77;
    PeepRecord& p = colonist();
    p.activity = 146;
    target(p, 5);
    ColonistTick t;
    p.runServiceHandler(t);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
}

}  // namespace
