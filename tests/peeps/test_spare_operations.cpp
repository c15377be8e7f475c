// The operations of the people kept for later callers: the job target, the
// training badges, the nearest colonist within a radius, the fades started
// from outside, a kind flag, the base-band targets, the damage by fly type
// and the fixed answers.
#include <gtest/gtest.h>

#include "colonist_fixture.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::ColonistTest;
using support::SmallWorld;

// Each test calls a peep operation directly on a small world and checks both its answer and the
// fields it leaves behind. Peeps and structures are made through the fixture's helpers and then
// edited in place, because the operations read the same records through the peep and structure
// slots. Where an operation works over several passes, such as a fade, the test starts it and then
// steps the peep until it stops. Out-of-range slots, empty slots and stale serials are tried
// beside the working cases, and they answer 0.
class SpareOperationsTest : public ColonistTest {};

// The order names slot 6, but the annex's first link leads to slot 5, so the target and its serial
// are the extractor's. A leftover retry count of 3 must return to 0, or the new target would
// inherit old failures.
TEST_F(SpareOperationsTest, AJobTargetIsTheMainLinkWithoutTouchingTheStack) {
    // A nutrient extractor's annex: the group's worked member is the extractor.
    StructureRecord& extractor = structure(5, 2, X + 10, Y - 30);
    StructureRecord& annex = structure(6, 103, X + 10, Y - 24);
    annex.linkSlots[0] = 5;
    annex.linkSerials[0] = extractor.serial;
    PeepRecord& p = colonist();
    p.jobStack[0] = 4;
    p.jobRetries = 3;
    EXPECT_EQ(p.setJobTarget(1, 6), static_cast<int32_t>(extractor.serial));
    EXPECT_EQ(p.jobTarget, 5);
    EXPECT_EQ(p.jobTargetSerial, extractor.serial);
    EXPECT_EQ(p.jobCategory, 1);
    EXPECT_EQ(p.jobRetries, 0);
    EXPECT_EQ(p.jobStack[0], 4) << "no job is put on the stack";

    p.jobRetries = 2;
    // Slot 0, an empty slot, a negative one and the first one past the end are refused with 0. The
    // retry count is cleared even so, while the target from the first call remains.
    for (int32_t none : {0, 9, -1, STRUCTURE_SLOTS}) {
        EXPECT_EQ(p.setJobTarget(7, none), 0) << none;
        EXPECT_EQ(p.jobTarget, 5) << "the old target stays";
        EXPECT_EQ(p.jobRetries, 0);
    }
}

// The code 22 in the first stack entry is matched by the library's job code, and the answer is the
// worker activity from the type definition, not a slot. The slot arrives through jobTarget. With
// the entry empty there is nothing to look for and the answer is 0.
TEST_F(SpareOperationsTest, TheCurrentJobsBuildingIsFoundAsForEntryZero) {
    StructureRecord& library = structure(5, 50, X + 10, Y - 30);
    library.jobCode = 22;
    PeepRecord& p = colonist();
    p.trainingCode = 140;
    p.jobStack[0] = 22;
    EXPECT_EQ(p.findBuildingForCurrentJob(), structureTypeDef(50)->workerActivity);
    EXPECT_EQ(p.jobTarget, 5);
    p.jobStack[0] = 0;
    p.jobTarget = 0;
    EXPECT_EQ(p.findBuildingForCurrentJob(), 0);
}

// The training array starts at code 138, so code 144 is entry 6. A badge is level - 1 + 5 * code -
// 689: level 3 of code 144 gives 2 + 720 - 689 = 33. Categories 2 to 4 share one level but have
// their own rows, with different bases for the small badge.
TEST_F(SpareOperationsTest, TrainingBadgesByCodeLevelAndTheMiningRows) {
    PeepRecord& p = colonist();
    p.training[144 - 138] = 3;  // category 5
    p.training[0] = 2;          // code 138: the three mining categories
    const struct {
        int32_t category, badge, small;
    } cases[] = {
        {5, 2 + 5 * 144 - 689, 2 + 5 * 144 - 689},
        {2, 1 + 565, 1 + 530},
        {3, 1 + 515, 1 + 480},
        {4, 1 + 540, 1 + 505},
        {6, -1 + 5 * 140 - 689, -1 + 5 * 140 - 689},  // level 0
        {10, 0, 111},                                // no training code
        {0, 0, 111},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trainingBadgeImage(p.slot, c.category), c.badge) << c.category;
        EXPECT_EQ(trainingBadgeImageSmall(p.slot, c.category), c.small) << c.category;
    }
    // A slot without a live peep gives 0 for both sizes, unlike a live peep in a category without
    // a code, whose small badge is 111.
    EXPECT_EQ(trainingBadgeImage(0, 5), 0);
    EXPECT_EQ(trainingBadgeImageSmall(499, 5), 0) << "a free slot";
}

// The walkers stand 3 and 2 tiles away and the idle one 1 tile away, so a search that ignored
// walking would return the wrong slot. The radius itself is excluded: 2 finds nobody, 3 finds the
// peep at distance 2.
TEST_F(SpareOperationsTest, TheNearestColonistWithinARadiusCountsNewPeepsToo) {
    PeepRecord& near = colonist(1, X + 3, Y);
    PeepRecord& newer = colonist(2, X + 2, Y);
    PeepRecord& standing = colonist(3, X + 1, Y);
    near.walking = 1;
    newer.walking = 1;
    newer.state = PEEP_NEW;
    (void)standing;  // not walking: never counted
    EXPECT_EQ(gPeepManager.findNearestColonist(X, Y), near.slot) << "the game's search takes live peeps only";
    EXPECT_EQ(gPeepManager.findNearestColonistWithin(X, Y, 5), newer.slot);
    EXPECT_EQ(gPeepManager.findNearestColonistWithin(X, Y, 2), 0) << "a distance of 2 is not below 2";
    EXPECT_EQ(gPeepManager.findNearestColonistWithin(X, Y, 3), newer.slot);
    newer.state = PEEP_FREE;
    EXPECT_EQ(gPeepManager.findNearestColonistWithin(X, Y, 4), near.slot);
}

TEST_F(SpareOperationsTest, FadesStartedFromOutsideRunThroughTheStepper) {
    PeepRecord& p = colonist();
    p.fadeCounter = 5;
    p.startFadeIn(8, 2);
    EXPECT_EQ(p.fadeLevel, 24);
    EXPECT_EQ(p.fadeStep, -8);
    EXPECT_EQ(p.fadeCounter, 0);
    int32_t steps = 0;
    // The level goes 24, 16, 8, 0, and the step is cleared one step later, which makes 4 steps of
    // 2 passes. The limit of 100 keeps a fade that never stops from hanging the test.
    while (p.fadeStep != 0 && steps < 100) {
        p.stepFade();
        ++steps;
    }
    EXPECT_EQ(p.fadeLevel, 0);
    EXPECT_EQ(steps, 8) << "three steps of 8 and the one that stops at 0, two passes each";

    p.startFadeOut(16, 1);
    EXPECT_EQ(p.fadeLevel, 0) << "a fade out starts where the peep is";
    // Two steps of 16 would reach 32, and the level is held at 31, where the fade ends.
    for (steps = 0; p.fadeStep != 0 && steps < 100; ++steps) p.stepFade();
    EXPECT_EQ(p.fadeLevel, 31);
    EXPECT_EQ(steps, 2);
}

// Flag numbers count from 1, so flag 1 is flags[0] and flag 8 is flags[7]. The byte 200 read as
// signed is 200 - 256 = -56. The edits go to a local copy, which leaves the definition shared by
// other peeps unchanged.
TEST_F(SpareOperationsTest, KindFlagsAreSignedBytesOneToEight) {
    PeepRecord& p = colonist();
    PeepKindDef def = *p.kindDef();
    def.flags[0] = 200;
    def.flags[7] = 5;
    p.definition = &def;
    EXPECT_EQ(p.getKindFlag(1), -56);
    EXPECT_EQ(p.getKindFlag(8), 5);
    EXPECT_EQ(p.getKindFlag(0), 0);
    EXPECT_EQ(p.getKindFlag(9), 0);
    p.definition = nullptr;
    EXPECT_EQ(p.getKindFlag(1), 0);
}

// The band includes both ends: a minimum of 1 accepts the creature at distance 1, and a band from
// 6 to 6 accepts one at 6. The unmarked creature at distance 4 would win the first search if the
// base map were ignored.
TEST_F(SpareOperationsTest, BandTargetsStandOnThePlayersBaseMapWithinTheBand) {
    auto creature = [&](int32_t kind, int32_t x, int32_t y, bool marked) {
        const int32_t s = place(kind, x, y);
        gMapGrid.baseDistance[2][MapView::tileToSlot(x, y)] = static_cast<int16_t>(marked ? 5 : 0);
        return s;
    };
    const int32_t unmarked = creature(47, X + 4, Y, false);
    const int32_t other = creature(48, X + 5, Y, true);  // not a band kind
    const int32_t tooNear = creature(52, X + 1, Y, true);
    const int32_t a = creature(47, X + 6, Y, true);
    const int32_t b = creature(52, X, Y + 6, true);  // as near as a, later slot
    const int32_t far = creature(52, X + 20, Y, true);
    (void)unmarked;
    (void)other;
    EXPECT_EQ(gPeepManager.findBandTarget(2, X, Y, 3, 10), a);
    EXPECT_EQ(gPeepManager.findBandTarget(2, X, Y, 1, 10), tooNear);
    EXPECT_EQ(gPeepManager.findBandTarget(2, X, Y, 7, 30), far);
    EXPECT_EQ(gPeepManager.findBandTarget(1, X, Y, 0, 30), 0) << "player 1's base map marks none";
    const uint32_t serial = peep(b).serial;
    EXPECT_EQ(gPeepManager.isPeepInBand(b, serial, 2, X, Y, 6, 6), 1);
    EXPECT_EQ(gPeepManager.isPeepInBand(b, serial + 1, 2, X, Y, 6, 6), 0) << "a stale serial";
    EXPECT_EQ(gPeepManager.isPeepInBand(b, serial, 2, X, Y, 7, 9), 0);
    EXPECT_EQ(gPeepManager.isPeepInBand(far, peep(far).serial, 9, X, Y, 0, 30), 0) << "no such player";
}

// A missile takes 400 points, so 1000 falls to 600, then 200, and the third hit kills. The answer
// is 1 for the killing hit and 0 otherwise, including for fly slot 0.
TEST_F(SpareOperationsTest, TheDamageOfAFlyGoesByItsType) {
    const int32_t target = place(47, X, Y, 0);
    PeepRecord& c = peep(target);
    c.maxHitPoints = 1000;
    c.hitPoints = 1000;
    const int32_t missile = gFlyPool.createFlyAt(2, X * 8, Y * 8, 20, 44, 0);
    const int32_t spark = gFlyPool.createFlyAt(2, X * 8, Y * 8, 20, 2, 0);
    ASSERT_NE(missile, 0);
    ASSERT_NE(spark, 0);
    EXPECT_EQ(c.takeDamageFromFly(spark), 0);
    EXPECT_EQ(c.hitPoints, 1000) << "a type without a row does nothing";
    EXPECT_EQ(c.takeDamageFromFly(missile), 0);
    EXPECT_EQ(c.hitPoints, 600);
    EXPECT_EQ(c.takeDamageFromFly(missile), 0);
    EXPECT_EQ(c.takeDamageFromFly(missile), 1) << "the hit that kills";
    EXPECT_EQ(c.takeDamageFromFly(0), 0);
}

TEST_F(SpareOperationsTest, TheFixedAnswers) {
    stubNoEffect(12);
    EXPECT_EQ(stubAnswerZero(), 0);
    EXPECT_EQ(stubAnswerOne(), 1);
    EXPECT_EQ(stubAnswerFive(), 5);
}

}  // namespace
