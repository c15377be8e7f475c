// The fly pool: creation, the two slot ranges and the search for a free
// slot, kills and removals, the queries, and what every entry point does
// with slots and types that do not exist.
#include "fly_test_support.h"

#include "app/game_mode.h"
#include "gfx/animation_def.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

using FlyPoolTest = FlyTest;

// Types from each range that do nothing on their own yet.
// Wasp shells: ordinary flies whose type has no behaviour of its own, so
// nothing but the pool moves them in or out of their slots.
constexpr int32_t ORDINARY = 26;
constexpr int32_t EFFECT = 13;    // sparks

TEST_F(FlyPoolTest, ANewFlyTakesItsWordsFromTheCallAndItsType) {
    gGameMode.nextSerial = 700;
    gGameMode.gameTick = 1234;
    const int32_t slot = gFlyPool.createFly(3, MID, MID + 16, 40, MID + 80, MID - 8, 10, 21, 7);
    ASSERT_EQ(slot, 1);
    const FlyRecord& f = rec(slot);
    EXPECT_EQ(f.state, FLY_NEW);
    EXPECT_EQ(f.serial, 700u);
    EXPECT_EQ(gGameMode.nextSerial, 701u);
    EXPECT_EQ(f.createdTick, 1234u);
    EXPECT_EQ(f.slot, slot);
    EXPECT_EQ(f.owner, 3);
    EXPECT_EQ(f.parameter, 7);
    EXPECT_EQ(f.type(), 21);
    EXPECT_EQ(f.typeCopy(), 21);
    EXPECT_EQ(f.def(), flyTypeDef(21));
    EXPECT_EQ(f.pixelX, MID);
    EXPECT_EQ(f.pixelY, MID + 16);
    EXPECT_EQ(f.height, 40);
    EXPECT_EQ(f.floatX, static_cast<float>(MID));
    EXPECT_EQ(f.floatZ, 40.0f);
    EXPECT_EQ(f.destX, MID + 80);
    EXPECT_EQ(f.destY, MID - 8);
    EXPECT_EQ(f.destZ, 10);
    EXPECT_EQ(f.startX, MID);
    EXPECT_EQ(f.startZ, 40);
    EXPECT_EQ(f.arcBase, 40);
    EXPECT_EQ(f.arcBaseCopy, 40);
    EXPECT_EQ(f.heightDifference, -30);
    EXPECT_EQ(f.hitPoints, 500);
    EXPECT_EQ(f.maxHitPoints, 500);
    EXPECT_EQ(f.speed, flyTypeDef(21)->speed);
    EXPECT_EQ(f.launchSpeed, 20);
    EXPECT_EQ(f.movementMode, 16);
    EXPECT_EQ(f.trailCountdown, 1);
    EXPECT_EQ(f.sprite.definition, flyTypeDef(21)->animation);
    EXPECT_EQ(f.sprite.action, 0);
    EXPECT_EQ(f.tileX, (MID) / 8);
    EXPECT_EQ(f.tileY, (MID + 16) / 8);
    EXPECT_EQ(gFlyPool.creating, 0);
}

TEST_F(FlyPoolTest, TheAnimationStartsOfTheTypesThatChooseOne) {
    const int32_t debris = gFlyPool.createFlyAt(1, MID, MID, 8, 2, 5);
    EXPECT_EQ(rec(debris).sprite.action, 2) << "parameter mod 3";
    EXPECT_EQ(rec(debris).sprite.frame, 0);
    script({13, 900});
    const int32_t meteor = gFlyPool.createFlyAt(0, MID, MID, 1000, 7, 1);
    EXPECT_EQ(rec(meteor).sprite.action, 1);
    EXPECT_EQ(rec(meteor).meteorAction, 1);
    EXPECT_EQ(rec(meteor).sprite.frame, 13 % 8);
    EXPECT_EQ(rec(meteor).randomValue, 900);
    for (int32_t type : {38, 74}) EXPECT_EQ(rec(gFlyPool.createFlyAt(1, MID, MID, 8, type, 1)).sprite.action, 1);
    // Litter starts at frame 0; its behaviour, run at once, shows the frame
    // of its random value.
    const FlyRecord& litter = rec(gFlyPool.createFlyAt(1, MID, MID, 8, 75, 0));
    EXPECT_EQ(litter.sprite.frame, litter.randomValue % 40);
}

TEST_F(FlyPoolTest, EachCreationDrawsItsOwnNumberOfValues) {
    struct Case {
        int32_t type;
        int32_t draws;
    };
    // One random value each; the meteor's frame, the golf ball's miss and
    // the wasp's heading on its first behaviour are one more; the debris only
    // reads the cursor's current value.
    for (const Case c : {Case{21, 2}, Case{EFFECT, 1}, Case{2, 1}, Case{7, 2}, Case{62, 2}}) {
        const uint32_t before = cursor();
        EXPECT_NE(gFlyPool.createFly(1, MID, MID, 20, MID + 40, MID, 8, c.type, 0), 0) << c.type;
        EXPECT_EQ(stepsSince(before), c.draws) << c.type;
    }
    const uint32_t before = cursor();
    for (int32_t type : {0, 3, 4, 80, -2}) EXPECT_EQ(gFlyPool.createFly(1, MID, MID, 20, MID, MID, 8, type, 0), 0);
    EXPECT_EQ(stepsSince(before), 0) << "a refused creation draws nothing";
}

TEST_F(FlyPoolTest, DebrisScattersByTheCursorsValueReadWithoutAStep) {
    // r = 5000: (5000 mod 80) * 4 - 160 = 0, (19 mod 80) * 4 - 160 = -84.
    script({5000, 77});
    const int32_t slot = gFlyPool.createFly(1, MID, MID, 20, MID + 100, MID + 100, 8, 2, 0);
    EXPECT_EQ(rec(slot).destX, MID + 100 + (5000 % 80) * 4 - 160);
    EXPECT_EQ(rec(slot).destY, MID + 100 + ((5000 / 256) % 80) * 4 - 160);
    EXPECT_EQ(rec(slot).randomValue, 5000) << "the value it read is the one it then draws";
}

TEST_F(FlyPoolTest, AGolfBallAimsAtItsMissAndLandsFortyPixelsShort) {
    // A draw of 7 (not 20 mod 50) moves the aim by r = 1000: (1000 mod 80) - 40 = 0,
    // ((1000 / 256) mod 80) - 40 = -37.
    script({7, 1000});
    const int32_t ball = gFlyPool.createFly(1, MID, MID, 8, MID + 200, MID, 8, 62, 0);
    const FlyRecord& f = rec(ball);
    EXPECT_EQ(f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X), MID + 200);
    EXPECT_EQ(f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y), MID);
    EXPECT_EQ(f.typeI16(FLY_WORD_GOLF_AIM_X), MID + 200);
    EXPECT_EQ(f.typeI16(FLY_WORD_GOLF_AIM_Y), MID - 37);
    // Pulled back toward the source along the larger axis (200): x by -40,
    // y by 37 * 40 / 200 = 7.
    EXPECT_EQ(f.destX, MID + 160);
    EXPECT_EQ(f.destY, MID - 37 + 7);

    // A draw of 20 mod 50 keeps the aim; on its own source there is no way
    // back.
    script({70, 1000});
    const int32_t still = gFlyPool.createFly(1, MID, MID, 8, MID, MID, 8, 62, 0);
    EXPECT_EQ(rec(still).destX, MID);
    EXPECT_EQ(rec(still).destY, MID);
}

TEST_F(FlyPoolTest, TheTwoRangesFillApart) {
    for (int32_t k = 1; k <= 1999; ++k) ASSERT_EQ(fly(ORDINARY), k);
    EXPECT_EQ(fly(ORDINARY), 0) << "the ordinary range is full";
    EXPECT_EQ(fly(EFFECT), FLY_FIRST_EFFECT_SLOT) << "effects still find their slots";
    for (int32_t k = FLY_FIRST_EFFECT_SLOT + 1; k <= FLY_LAST_SLOT; ++k) ASSERT_EQ(fly(EFFECT), k);
    EXPECT_EQ(fly(EFFECT), 0);
    gFlyPool.freeFly(1234);
    EXPECT_EQ(fly(EFFECT), 0) << "a free ordinary slot is no effect slot";
    EXPECT_EQ(fly(ORDINARY), 1234);
    gFlyPool.freeFly(4321);
    EXPECT_EQ(fly(EFFECT), 4321);
}

TEST_F(FlyPoolTest, AFullRangeStillGivesTheLowestSlotFreedSince) {
    for (int32_t k = 1; k < FLY_SLOTS; ++k) fly(k < FLY_FIRST_EFFECT_SLOT ? ORDINARY : EFFECT);
    EXPECT_EQ(fly(EFFECT), 0);
    EXPECT_EQ(fly(ORDINARY), 0);
    gFlyPool.freeFly(5000);
    gFlyPool.freeFly(3000);
    EXPECT_EQ(fly(EFFECT), 3000) << "the lower of the two, though freed last";
    EXPECT_EQ(fly(EFFECT), 5000);
    EXPECT_EQ(fly(EFFECT), 0);
    // Freed by the pass: a killed fly's slot is found after it.
    gFlyPool.killFly(2222);
    gFlyPool.killFly(17);
    gFlyPool.updateAll();
    EXPECT_EQ(fly(EFFECT), 2222);
    EXPECT_EQ(fly(ORDINARY), 17);
    // A load brings its own records: the searches start over.
    for (int32_t s : {2001, 1999}) gFlyPool.records[s].clear();
    gFlyPool.forgetFreeSlotSearches();
    EXPECT_EQ(fly(EFFECT), 2001);
    EXPECT_EQ(fly(ORDINARY), 1999);
}

TEST_F(FlyPoolTest, TheSearchStartsAtTheHintStaysOnItsFindAndWrapsPastTheTop) {
    for (int32_t k = 1; k <= 1999; ++k) fly(ORDINARY);
    gFlyPool.freeFly(5);
    gFlyPool.freeFly(1500);
    gFlyPool.freeFly(1700);
    gFlyPool.nextFreeHint = 1600;
    EXPECT_EQ(fly(ORDINARY), 1700) << "the next free slot above the hint";
    EXPECT_EQ(gFlyPool.nextFreeHint, 1700) << "the hint stays on the slot it found";
    // Everything above is taken: the search goes on from slot 1.
    EXPECT_EQ(fly(ORDINARY), 5);
    EXPECT_EQ(gFlyPool.nextFreeHint, 5);
    EXPECT_EQ(fly(ORDINARY), 1500);
    EXPECT_EQ(fly(ORDINARY), 0);
}

TEST_F(FlyPoolTest, TheHighWaterMarkFollowsTheOrdinarySlotsInUse) {
    fly(ORDINARY);
    fly(ORDINARY);
    const int32_t third = fly(ORDINARY);
    gFlyPool.updateAll();
    EXPECT_EQ(gFlyPool.highWaterMark, third + 1);
    // A creation at or above the mark raises it at once.
    gFlyPool.nextFreeHint = 40;
    EXPECT_EQ(fly(ORDINARY), 40);
    EXPECT_EQ(gFlyPool.highWaterMark, 41);
    for (int32_t s : {1, 2, third, 40}) gFlyPool.freeFly(s);
    gFlyPool.updateAll();
    EXPECT_EQ(gFlyPool.highWaterMark, 0);

    // A mark of 0 never cuts the pass short: a fly placed without the
    // search, high in the ordinary range, is still run.
    FlyRecord& placed = rec(1234);
    placed.state = FLY_NEW;
    placed.slot = 1234;
    gFlyPool.updateAll();
    EXPECT_EQ(placed.state, FLY_LIVE);
    EXPECT_EQ(gFlyPool.liveCount, 1);
    EXPECT_EQ(gFlyPool.highWaterMark, 1235);

    // Above the mark the pass jumps to the effects and never sees it.
    FlyRecord& hidden = rec(1500);
    hidden.state = FLY_NEW;
    hidden.slot = 1500;
    const int32_t effect = fly(EFFECT);
    gFlyPool.updateAll();
    EXPECT_EQ(hidden.state, FLY_NEW);
    EXPECT_EQ(rec(effect).state, FLY_LIVE);
    EXPECT_EQ(gFlyPool.liveCount, 2);
}

TEST_F(FlyPoolTest, TheHintGoesBackToSlotOneEveryTenthCycleStep) {
    struct Case {
        int32_t step;
        int32_t hint;
    };
    for (const Case c : {Case{0, 1}, Case{10, 1}, Case{20, 1}, Case{190, 1}, Case{1, 77}, Case{9, 77}, Case{15, 77},
                         Case{199, 77}}) {
        gGameSession.cycleStep = c.step;
        gFlyPool.nextFreeHint = 77;
        gFlyPool.updateAll();
        EXPECT_EQ(gFlyPool.nextFreeHint, c.hint) << "cycle step " << c.step;
    }
}

TEST_F(FlyPoolTest, AKilledFlyStaysUntilTheNextPassAFreedOneGoesAtOnce) {
    const int32_t killed = fly(ORDINARY);
    const int32_t freed = fly(ORDINARY, 1, 1);
    gFlyPool.killFly(killed);
    EXPECT_EQ(rec(killed).state, FLY_REMOVED);
    EXPECT_EQ(rec(killed).holdCounter, 10);
    EXPECT_EQ(rec(killed).type(), ORDINARY);
    gFlyPool.freeFly(freed);
    EXPECT_EQ(rec(freed).state, FLY_FREE);
    EXPECT_EQ(rec(freed).serial, 0u);
    EXPECT_EQ(gFlyPool.flyInSlot(freed), nullptr);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(killed).state, FLY_FREE);
    EXPECT_EQ(rec(killed).type(), 0);
}

TEST_F(FlyPoolTest, KillsByOwnerAndByTypeTakeOnlyLiveFlies) {
    const int32_t mine = fly(ORDINARY, 1);
    const int32_t theirs = fly(ORDINARY, 2, 1);
    const int32_t theirEffect = fly(EFFECT, 2, 2);
    gFlyPool.updateAll();
    const int32_t newOfTheirs = fly(ORDINARY, 2, 3);
    gFlyPool.killFliesOfOwner(2);
    EXPECT_EQ(rec(mine).state, FLY_LIVE);
    EXPECT_EQ(rec(theirs).state, FLY_REMOVED);
    EXPECT_EQ(rec(theirEffect).state, FLY_REMOVED) << "the effect slots too";
    EXPECT_EQ(rec(newOfTheirs).state, FLY_NEW) << "not live yet";

    const int32_t marker = fly(68, 1, 4);
    gFlyPool.updateAll();
    gFlyPool.killFliesOfType(68);
    EXPECT_EQ(rec(marker).state, FLY_REMOVED);
    EXPECT_EQ(rec(mine).state, FLY_LIVE);
}

TEST_F(FlyPoolTest, TheNthInvasionMarker) {
    uint32_t before = cursor();
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_EQ(gFlyPool.getNthMarker68Position(&x, &y, 1), 0);
    EXPECT_EQ(stepsSince(before), 0);
    for (int32_t k = 0; k < 3; ++k) fly(68, 1, 2 * k);
    gFlyPool.updateAll();
    fly(68, 1, 9);  // still new: not counted
    EXPECT_EQ(gFlyPool.getNthMarker68Position(&x, &y, 2), 1);
    EXPECT_EQ(x, 252);
    EXPECT_EQ(y, 250);
    // There is no fifth: the one at a drawn value mod their count, 11 mod 3.
    script({11});
    before = cursor();
    EXPECT_EQ(gFlyPool.getNthMarker68Position(&x, &y, 5), 1);
    EXPECT_EQ(stepsSince(before), 1);
    EXPECT_EQ(x, 254);
}

TEST_F(FlyPoolTest, CountsLiveYoungOfAParent) {
    const int32_t mother = fly(57);
    for (int32_t k = 1; k <= 3; ++k) rec(fly(56, 0, k)).typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(mother);
    rec(fly(56, 0, 4)).typeI16(FLY_WORD_PARENT_SLOT) = 99;
    EXPECT_EQ(gFlyPool.countLiveOfTypeWithParent(mother, 56), 0) << "new flies are not live yet";
    gFlyPool.updateAll();
    EXPECT_EQ(gFlyPool.countLiveOfTypeWithParent(mother, 56), 3);
    EXPECT_EQ(gFlyPool.countLiveOfTypeWithParent(mother, 57), 0);
}

TEST_F(FlyPoolTest, DamageWithoutAnAttackingPlayer) {
    const int32_t wasp = fly(21);
    EXPECT_EQ(gFlyPool.damageFly(wasp, 200), 0);
    EXPECT_EQ(rec(wasp).hitPoints, 300);
    EXPECT_EQ(rec(wasp).hitPercent, 60);
    EXPECT_EQ(gFlyPool.damageFly(wasp, 300), 1);
    EXPECT_EQ(rec(wasp).hitPoints, 0);
    EXPECT_EQ(rec(wasp).dying(), 1);
}

TEST_F(FlyPoolTest, SlotsAndTypesOutsideThePoolAreIgnored) {
    const int32_t live = fly(21);
    gFlyPool.updateAll();
    const std::vector<uint8_t> before = poolBytes();
    const uint32_t cursorBefore = cursor();
    for (int32_t slot : {0, -1, FLY_SLOTS, 65535, -32768, 7000}) {
        SCOPED_TRACE(slot);
        gFlyPool.killFly(slot);
        gFlyPool.freeFly(slot);
        EXPECT_EQ(gFlyPool.damageFly(slot, 100), 0);
        EXPECT_EQ(gFlyPool.makeTrailCopy(slot, 5), 0);
        gFlyPool.runTypeHandler(slot);
        EXPECT_EQ(gFlyPool.flyInSlot(slot), nullptr);
    }
    // A free slot has no fly to kill, damage or copy.
    gFlyPool.killFly(live + 1);
    EXPECT_EQ(gFlyPool.damageFly(live + 1, 100), 0);
    EXPECT_EQ(gFlyPool.makeTrailCopy(live + 1, 5), 0);
    for (int32_t type : {0, 3, 4, 80, -1, 32767}) EXPECT_EQ(gFlyPool.createFlyAt(1, MID, MID, 8, type, 0), 0) << type;
    EXPECT_EQ(poolBytes(), before);
    EXPECT_EQ(cursor(), cursorBefore);
    EXPECT_EQ(gFlyPool.flyInSlot(live), &rec(live));
}

TEST_F(FlyPoolTest, AResetEmptiesThePoolAndKeepsTheRoutes) {
    fly(21);
    fly(EFFECT);
    gFlyPool.routeOwners[3] = {5, 99};
    gFlyPool.routes[3].waypoints[0] = {10, 20};
    gFlyPool.meteorShower.countdown = 500;
    gFlyPool.meteorShower.phase = 4;
    gFlyPool.nextFreeHint = 300;
    gFlyPool.creating = 1;
    gFlyPool.reset();
    EXPECT_EQ(gFlyPool.flyInSlot(1), nullptr);
    EXPECT_EQ(gFlyPool.flyInSlot(FLY_FIRST_EFFECT_SLOT), nullptr);
    EXPECT_EQ(gFlyPool.highWaterMark, FLY_SLOTS);
    EXPECT_EQ(gFlyPool.nextFreeHint, 1);
    EXPECT_EQ(gFlyPool.creating, 0);
    EXPECT_EQ(gFlyPool.meteorShower.countdown, 0);
    EXPECT_EQ(gFlyPool.meteorShower.phase, 0) << "a new map starts without the last one's shower";
    EXPECT_EQ(gFlyPool.routeOwners[3].slot, 5);
    gFlyPool.clearRoutes();
    EXPECT_EQ(gFlyPool.routeOwners[3].slot, 0);
    EXPECT_EQ(gFlyPool.routes[3].waypoints[0].tileX, 0);
}

}  // namespace
