// The repair craft, the extractor and seeder craft and the sentinel: the
// heal they give, the requests they let go, the harvest, the greens and
// the patrol between attacks.
#include "fly_test_support.h"

#include <functional>
#include <utility>

#include "flies/craft_words.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "peeps/peep_training.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

using flytest::FlyTest;

constexpr int32_t OWNER = 1;
// Structure slots: HOME holds the craft's own structure, whose type each fixture chooses, and
// DAMAGED the one to be mended.
constexpr int32_t HOME = 10;
constexpr int32_t DAMAGED = 11;

StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }

// Tests the condition before each tick, so one that already holds costs no tick, and once more
// after the last. It returns false when the limit runs out, which is why callers wrap it in an
// ASSERT or EXPECT.
bool runUntil(const std::function<bool()>& done, int32_t limit = 3000) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        gFlyPool.updateAll();
    }
    return done();
}

// A craft of the type over its home structure, the home's craft.
int32_t craftAt(int32_t type, int32_t x, int32_t y, int32_t z) {
    const int32_t c = gFlyPool.createFlyAt(OWNER, x, y, z, type, 0);
    FlyRecord& f = gFlyPool.records[c];
    f.homeSlot = HOME;
    // The link to the home is a slot together with its serial, so the structure must be placed
    // before the craft is made.
    f.homeSerial = structure(HOME).serial;
    f.homeKind = FLY_TARGET_STRUCTURE;
    return c;
}

// ---- Repair craft ---------------------------------------------------------------

class RepairCraft : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        world().putStructure(HOME, 40, OWNER, 240, 240);
        world().putStructure(DAMAGED, 26, OWNER, 260, 240);
        structure(HOME).operating = 1;
        // Half the hit points leaves enough to mend for the repair to last many ticks.
        structure(DAMAGED).hitPoints = structure(DAMAGED).maxHitPoints / 2;
    }
    // A craft given the repair request for the damaged structure, as the
    // job service gives it.
    int32_t craftWithJob() {
        const int32_t c = craftAt(8, 240 * 8, 240 * 8, 159);
        const int32_t request = gGameSession.addRepairRequest(OWNER, DAMAGED, 0);
        FlyRecord& f = rec(c);
        f.typeI16(FLY_WORD_REPAIR_REQUEST) = static_cast<int16_t>(request);
        // The craft keeps the request's serial beside its index, as it does for structures, so the
        // two must be copied from the same entry.
        f.setTypeU32(REPAIR_WORD_REQUEST_SERIAL, gGameSession.players[OWNER].repairRequests[request].serial);
        f.typeI16(REPAIR_WORD_JOB_KIND) = 0;
        f.typeI16(REPAIR_WORD_START_HEIGHT) = 159;
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = DAMAGED;
        f.targetSerial = structure(DAMAGED).serial;
        // With destZ equal to its height the craft has no climb left, and busy = 1 then sets it
        // off on the next ticks.
        f.destZ = f.height;
        f.busy = 1;
        return c;
    }
};

TEST_F(RepairCraft, FliesToTheDamagedStructureAndMendsIt) {
    const int32_t c = craftWithJob();
    ASSERT_TRUE(runUntil([&] { return rec(c).busy == 6; }));
    // Over the structure's middle, 8 pixels north of it: footprint 7.
    EXPECT_EQ(rec(c).pixelX, (7 + 260 * 2) * 4);
    // Worked out, x is (7 + 520) * 4 = 2108 and y is (7 + 480) * 4 - 8 = 1940.
    EXPECT_EQ(rec(c).pixelY, (7 + 240 * 2) * 4 - 8);
    const int32_t before = structure(DAMAGED).hitPoints;
    gFlyPool.updateAll();
    EXPECT_EQ(structure(DAMAGED).hitPoints, before + 6) << "no operator: rate 1, plus 5";
    ASSERT_TRUE(runUntil([&] { return rec(c).busy != 6; }));
    EXPECT_EQ(structure(DAMAGED).hitPoints, structure(DAMAGED).maxHitPoints);
    // The request made by craftWithJob is the first of the test and sits in entry 1.
    EXPECT_EQ(gGameSession.players[OWNER].repairRequests[1].state, 0) << "done: the request is let go";
    EXPECT_EQ(rec(c).typeI16(FLY_WORD_REPAIR_REQUEST), 0);
    EXPECT_EQ(rec(c).typeI16(REPAIR_WORD_JOB_KIND), -1) << "no other job: home";
    EXPECT_EQ(rec(c).destX, 240 * 8);
}

TEST_F(RepairCraft, TheHealPerTickFollowsTheOperatorsTraining) {
    struct Case {
        bool withOperator;
        int32_t level;
        int32_t heal;
    };
    // With an operator the heal is 5 plus 3 for each level: 5, 8 and 20 for levels 0, 1 and 5.
    // Without one it is 6, more than an untrained operator gives.
    for (const Case c : {Case{false, 0, 6}, Case{true, 0, 5}, Case{true, 1, 8}, Case{true, 5, 20}}) {
        SCOPED_TRACE(testing::Message() << c.withOperator << " " << c.level);
        gFlyPool.reset();
        // Removes the operator link a previous case left, so the case without an operator really
        // has none.
        structure(HOME).workerIndex = 0;
        structure(HOME).workerSerial = 0;
        if (c.withOperator) {
            const int32_t p = support::SmallWorld::placePeep(1, 241, 241, OWNER);
            // The training array starts at FIRST_TRAINING_CODE, so a code has to be shifted down
            // by it to become an index.
            gPeepManager.peeps[p].training[140 - FIRST_TRAINING_CODE] = static_cast<int16_t>(c.level);
            structure(HOME).workerIndex = static_cast<uint16_t>(p);
            structure(HOME).workerSerial = gPeepManager.peeps[p].serial;
        }
        const int32_t craft = craftWithJob();
        // Puts the craft straight into the mending state with time left on its timer, so the one
        // tick that follows is a mending tick and its whole gain is one heal.
        rec(craft).busy = 6;
        rec(craft).typeI16(REPAIR_WORD_TIMER) = 40;
        structure(DAMAGED).hitPoints = 100;
        gFlyPool.updateAll();
        EXPECT_EQ(structure(DAMAGED).hitPoints, 100 + c.heal);
    }
}

TEST_F(RepairCraft, ATargetDestroyedInFlightLetsItsRequestGoAndTheCraftGoesHome) {
    const int32_t c = craftWithJob();
    // State 2 is the flight itself, so the target is lost on the way and not before the start or
    // during the repair.
    ASSERT_TRUE(runUntil([&] { return rec(c).busy == 2; }));
    gFlyPool.updateAll();
    structure(DAMAGED).serial += 1;  // destroyed, the slot used again
    ASSERT_TRUE(runUntil([&] { return rec(c).typeI16(REPAIR_WORD_JOB_KIND) == -1; }));
    EXPECT_EQ(gGameSession.players[OWNER].repairRequests[1].state, 0);
    EXPECT_EQ(rec(c).typeI16(FLY_WORD_REPAIR_REQUEST), 0);
    // Being in state 2 again does not mean the old flight went on: the destination is now the
    // home, as the next two lines check.
    EXPECT_EQ(rec(c).busy, 2) << "a new leg, home";
    EXPECT_EQ(rec(c).destX, 240 * 8);
    EXPECT_EQ(rec(c).destY, 240 * 8);
    // Home, it lands and waits for the next job.
    EXPECT_TRUE(runUntil([&] { return rec(c).busy == 0; }));
}

// ---- Extractor craft ------------------------------------------------------------

class ExtractorCraft : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        // Opens the ground that takes in both the home at 240, 240 and the plant the tests put at
        // 250, 245.
        world().walkableSquare(200, 200, 100);
        world().putStructure(HOME, 30, OWNER, 240, 240);
        structure(HOME).operating = 1;
    }
};

TEST_F(ExtractorCraft, WithNoInkjetInReachItStaysHomeWithItsFlagSet) {
    const int32_t c = craftAt(22, 240 * 8, 240 * 8 - 8, 90);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(c).busy, 0);
    // The flag tells a craft that found no plant from one that has not looked; the harvest test
    // sees it at 0 once a plant is found.
    EXPECT_EQ(rec(c).typeI16(HARVEST_WORD_NO_PLANT), 1);
    EXPECT_EQ(rec(c).height, 90);
}

TEST_F(ExtractorCraft, AHarvestSpentThePlantAndStocksTheHome) {
    const int32_t plant = support::SmallWorld::placePlant(VEG_XEROXIAN_INKJET, 250, 245);
    // 0 means that no plant was placed, and every later check would then be about the wrong
    // record.
    ASSERT_NE(plant, 0);
    const int32_t c = craftAt(22, 240 * 8, 240 * 8 - 8, 90);
    gFlyPool.updateAll();
    ASSERT_EQ(rec(c).busy, 1);
    EXPECT_EQ(rec(c).typeI16(HARVEST_WORD_NO_PLANT), 0);
    // This timer value is the reservation. It has to be lifted if the harvest fails, which the
    // test with the full pool checks.
    EXPECT_EQ(gVegetationManager.records[plant].timer, -1000) << "reserved for this craft";
    // Out to the plant, the spray, the harvest, home.
    ASSERT_TRUE(runUntil([&] { return rec(c).busy == 7; }));
    // The craft remembers the slot of the spray it made, a type 24 fly, and the spray must still
    // be there while the craft is in state 7.
    const int32_t goop = rec(c).typeI16(HARVEST_WORD_GOOP);
    ASSERT_NE(gFlyPool.flyInSlot(goop), nullptr);
    EXPECT_EQ(rec(goop).typeCopy(), 24);
    // Takes in the rest of the spraying, the harvest and the flight back, hence the doubled limit.
    // The home's cycle reaching 1000 is the sign of the delivery.
    ASSERT_TRUE(runUntil([&] { return structure(HOME).cycle == 1000; }, 6000));
    EXPECT_EQ(gVegetationManager.records[plant].growthStage, 10);
    int32_t delivered = 0;
    // Exactly one type 23 fly may exist after the delivery; a second would mean that one harvest
    // was handed over twice.
    for (const FlyRecord& f : gFlyPool.records) delivered += f.state != FLY_FREE && f.typeCopy() == 23 ? 1 : 0;
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(runUntil([&] { return rec(c).busy == 0; }));
}

TEST_F(ExtractorCraft, ASprayThatCannotBeMadeLetsThePlantGoAndKeepsTheCraft) {
    const int32_t plant = support::SmallWorld::placePlant(VEG_XEROXIAN_INKJET, 250, 245);
    const int32_t c = craftAt(22, 240 * 8, 240 * 8 - 8, 90);
    // Waits until the craft has reached its working height at the plant but has not sprayed yet.
    // Filling the pool earlier or later would miss the moment the spray is created.
    ASSERT_TRUE(runUntil([&] { return rec(c).busy == 3 && rec(c).height == rec(c).destZ; }));
    // Every slot taken.
    for (int32_t s = 1; s < FLY_SLOTS; ++s)
        if (gFlyPool.records[s].state == FLY_FREE) gFlyPool.records[s].state = FLY_FROZEN;
    // It turns to the plant and plays its spraying action first.
    ASSERT_TRUE(runUntil([&] { return rec(c).busy != 3 || rec(c).state != FLY_LIVE; }, 200));
    // With no free slot the spray cannot be created. The craft must stay live and turn back
    // instead of waiting in state 3 or being removed with its failed spray.
    EXPECT_EQ(rec(c).state, FLY_LIVE);
    EXPECT_EQ(rec(c).typeI16(HARVEST_WORD_RETURNING), 1);
    // Any value but -1000 will do: the point is that the plant is no longer held by a craft that
    // gave up on it.
    EXPECT_NE(gVegetationManager.records[plant].timer, -1000);
}

// ---- Seeder craft ---------------------------------------------------------------

class SeederCraft : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        world().putStructure(HOME, 31, OWNER, 240, 240);
    }
};

TEST_F(SeederCraft, InGolfModeItGreensOnlyTheTilesWithoutExcludingFlagsOneDrawEach) {
    // The extra 4 pixels put the craft over the middle of tile 250, 250, the centre of the square
    // it greens.
    const int32_t c = craftAt(60, 250 * 8 + 4, 250 * 8 + 4, 68);
    FlyRecord& f = rec(c);
    f.busy = 7;
    f.parameter = 1;
    // Together with state 7 this brings the greening on the very next tick, so the single
    // updateAll below covers it.
    f.typeI16(SEEDER_WORD_COUNTDOWN) = 249;
    f.typeI16(SEEDER_WORD_SITE_X) = 250;
    f.typeI16(SEEDER_WORD_SITE_Y) = 250;
    // Three tiles of the square carry a flag that keeps the green off.
    support::SmallWorld::flags(249, 249) |= 0x1;
    // Each of the three tiles gets a different flag, so a test of just one of the bits would let a
    // tile through.
    support::SmallWorld::flags(252, 250) |= 0x20000000;
    support::SmallWorld::flags(250, 252) |= 0x10;
    const uint32_t before = cursor();
    gFlyPool.updateAll();
    // The square is 5 by 5: 25 tiles less the 3 flagged ones leaves 22. A flagged tile must be
    // skipped before its draw, or the count would be 25.
    EXPECT_EQ(stepsSince(before), 22);
    int32_t greened = 0;
    for (int32_t y = 248; y <= 252; ++y)
        for (int32_t x = 248; x <= 252; ++x)
            greened += gMapGrid.vegIndex[support::SmallWorld::slot(x, y)] >= GROUND_ITEM_INDEX_BASE ? 1 : 0;
    EXPECT_EQ(greened, 22);
    for (const auto& [x, y] : {std::pair{249, 249}, std::pair{252, 250}, std::pair{250, 252}})
        EXPECT_LT(gMapGrid.vegIndex[support::SmallWorld::slot(x, y)], GROUND_ITEM_INDEX_BASE) << x << "," << y;
    EXPECT_EQ(f.typeI16(HARVEST_WORD_RETURNING), 1);
    EXPECT_EQ(f.busy, 1);
}

TEST_F(SeederCraft, WithoutASiteItWaitsFortyTicksBeforeItLooksAgain) {
    // Nothing is open ground: no site.
    const int32_t c = craftAt(60, 240 * 8, 240 * 8 - 2, 78);
    FlyRecord& f = rec(c);
    // Raises the launch request by hand. It must outlast the failed search, so that the craft
    // tries again when the 40 ticks are over.
    f.typeWords[FLY_WORD_LAUNCH_FLAG] = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(f.busy, 0);
    EXPECT_EQ(f.typeI16(SEEDER_WORD_COUNTDOWN), 40);
    EXPECT_EQ(f.typeWords[FLY_WORD_LAUNCH_FLAG], 1) << "the request waits";
}

// ---- Sentinel -------------------------------------------------------------------

class Sentinel : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        world().putStructure(HOME, 79, OWNER, 240, 240);
        // The centre is set by hand to the tile where the tests put the sentinel, so it starts
        // right over its nest.
        structure(HOME).centreX = 241;
        structure(HOME).centreY = 241;
        // Opens the map so that fog plays no part in whether the sentinel finds or keeps a target.
        world().seeAll();
    }
    // A sentinel over its nest attacking an enemy colonist five tiles away.
    int32_t attacking(int32_t* enemy) {
        *enemy = support::SmallWorld::placePeep(1, 246, 241, 2);
        const int32_t s = craftAt(43, 241 * 8, 241 * 8, 100);
        FlyRecord& f = rec(s);
        // -1 is the attack state; patrol states are 0 and up.
        f.subState() = -1;
        f.targetKind = FLY_TARGET_PEEP;
        f.targetSlot = static_cast<int16_t>(*enemy);
        f.targetSerial = gPeepManager.peeps[*enemy].serial;
        // At 1 the timer runs out on the next tick, so one updateAll is enough for a shot.
        f.typeI16(SENTINEL_WORD_FIRE_TIMER) = 1;
        return s;
    }
};

TEST_F(Sentinel, ItsBoltNamesTheSentinelAsItsShooterAndCarriesTheTarget) {
    int32_t enemy = 0;
    const int32_t s = attacking(&enemy);
    gFlyPool.updateAll();
    const FlyRecord* bolt = nullptr;
    for (const FlyRecord& f : gFlyPool.records)
        if (f.state != FLY_FREE && f.typeCopy() == 42) bolt = &f;
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->parameter, 1);
    // The bolt's home fields name its shooter by kind, slot and serial, while its target fields
    // are taken over from the sentinel.
    EXPECT_EQ(bolt->homeKind, FLY_TARGET_FLY);
    EXPECT_EQ(bolt->homeSlot, s);
    EXPECT_EQ(bolt->homeSerial, rec(s).serial);
    EXPECT_EQ(bolt->targetKind, FLY_TARGET_PEEP);
    EXPECT_EQ(bolt->targetSlot, enemy);
    EXPECT_EQ(rec(s).typeI16(SENTINEL_WORD_FIRE_TIMER), 20);
}

TEST_F(Sentinel, ASentinelThatLosesItsTargetIsBackOnPatrolWithinOneFirePeriod) {
    int32_t enemy = 0;
    const int32_t s = attacking(&enemy);
    gFlyPool.updateAll();
    ASSERT_EQ(rec(s).subState(), -1);
    // The peep's record stays in place, but the serial the sentinel holds no longer matches, so
    // the target counts as lost.
    gPeepManager.peeps[enemy].serial += 1;  // gone
    int32_t ticks = 0;
    while (rec(s).subState() == -1 && ticks < 100) {
        gFlyPool.updateAll();
        ++ticks;
    }
    // The shot set the fire timer to 20, so the loss must be noticed by the time that timer runs
    // out. The loop's own limit of 100 just keeps a failure from hanging.
    EXPECT_LE(ticks, 20);
    EXPECT_GE(rec(s).subState(), 0);
}

TEST_F(Sentinel, OnPatrolItGuardsTheNestAndFadesWhenTheNestIsGone) {
    const int32_t s = craftAt(43, 241 * 8, 241 * 8, 248);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(s).subState(), 1) << "a structure to guard: its own nest";
    EXPECT_EQ(rec(s).destX, structure(HOME).centreX * 8);
    // Only the state changes; slot and serial still match, so the sentinel has to look at the
    // state as well to see that its nest is gone.
    structure(HOME).state = STRUCTURE_DOOMED;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(s).state, FLY_FADING);
}

}  // namespace

namespace {

// The flights of the craft keep every craft in the tile list of the tile it
// is over, which a saved game rebuilds from the positions.
TEST_F(Sentinel, AnAttackDoesNotMoveTheSentinelOffItsTile) {
    int32_t enemy = 0;
    const int32_t s = attacking(&enemy);
    FlyRecord& f = rec(s);
    // On its way over the nest when it sees the enemy.
    f.launch(f.pixelX, f.pixelY, f.height, f.pixelX + 40, f.pixelY + 40, f.height);
    for (int32_t t = 0; t < 60; ++t) {
        gFlyPool.updateAll();
        // Shifting by 3 divides by 8: pixels 1928 to 1935 are tile 241 and 1936 begins tile 242.
        // Checking on each tick catches a position changed without its tile.
        ASSERT_EQ(f.tileX, f.pixelX >> 3) << t;
        ASSERT_EQ(f.tileY, f.pixelY >> 3) << t;
        ASSERT_NE(f.pixelX, gPeepManager.peeps[enemy].pixelX) << "not onto the target";
    }
}

}  // namespace
