// The chicken attractor robot: its speeds by skill, the hunt, the grab and
// the drop over the farm, the recall, and the chicken it sets down when it
// goes.
#include "fly_test_support.h"

#include <functional>

#include "content/fly_animation_scripts.h"
#include "flies/craft_words.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"

namespace {

using flytest::FlyTest;

constexpr int32_t OWNER = 1;
constexpr int32_t FARM = 10;
constexpr int32_t FARM_X = 240;
constexpr int32_t FARM_Y = 240;

class ChickenRobot : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        world().walkableSquare(200, 200, 100);
        world().putStructure(FARM, 104, OWNER, FARM_X, FARM_Y);
        farm().beingOperated = 1;
        operator_ = support::SmallWorld::placePeep(1, FARM_X + 2, FARM_Y + 2, OWNER);
        farm().workerIndex = static_cast<uint16_t>(operator_);
        farm().workerSerial = peep(operator_).serial;
        peep(operator_).activity = 86;
    }

    static StructureRecord& farm() { return gStructureManager.records[FARM]; }
    static PeepRecord& peep(int32_t slot) { return gPeepManager.peeps[slot]; }

    // The robot resting on its farm as the farm creates it.
    static int32_t robot(int32_t skill = 3) {
        const int32_t r = gFlyPool.createFlyAt(OWNER, FARM_X * 8 + 24, FARM_Y * 8, 157, 12, 0);
        FlyRecord& f = rec(r);
        f.homeSlot = FARM;
        f.homeSerial = farm().serial;
        f.homeKind = FLY_TARGET_STRUCTURE;
        f.floatZ = 157.0f;
        f.typeI16(ROBOT_WORD_SKILL) = static_cast<int16_t>(skill);
        return r;
    }
    // An alien chicken waiting on a tile.
    static int32_t chicken(int32_t x, int32_t y) {
        const int32_t c = support::SmallWorld::placePeep(48, x, y, 0);
        peep(c).activity = 5114;
        return c;
    }
    static bool runUntil(const std::function<bool()>& done, int32_t limit = 4000) {
        for (int32_t t = 0; t < limit; ++t) {
            if (done()) return true;
            gFlyPool.updateAll();
        }
        return done();
    }
    static int16_t word(int32_t r, int32_t w) { return rec(r).typeI16(w); }
    // Whether the peep is in its cell's occupant list.
    static bool listedInCell(int32_t slot) {
        int32_t guard = 0;
        for (int32_t p = gMapGrid.peepCellHead[peep(slot).cell]; p != 0 && guard < 100; p = peep(p).nextInCell, ++guard)
            if (p == slot) return true;
        return false;
    }

    int32_t operator_ = 0;
};

TEST_F(ChickenRobot, TheCruiseSpeedFollowsTheSkillWhichIsNeverBelowOne) {
    struct Case {
        int32_t skill;
        float cruise;
    };
    for (const Case c : {Case{0, 7.0f}, Case{1, 7.0f}, Case{3, 5.0f}, Case{4, 4.0f}}) {
        SCOPED_TRACE(c.skill);
        gFlyPool.reset();
        const int32_t ch = chicken(FARM_X + 30, FARM_Y);
        const int32_t r = robot(c.skill);
        FlyRecord& f = rec(r);
        f.busy = ROBOT_LIFTING;
        f.typeI16(ROBOT_WORD_CHICKEN) = static_cast<int16_t>(ch);
        f.setTypeU32(ROBOT_WORD_CHICKEN_SERIAL, peep(ch).serial);
        f.height = 178;
        f.floatZ = 178.0f;
        gFlyPool.updateAll();
        ASSERT_EQ(f.busy, ROBOT_CRUISING);
        EXPECT_FLOAT_EQ(f.headingSpeed, c.cruise);
        EXPECT_EQ(f.destX, peep(ch).pixelX);
        EXPECT_EQ(f.destY, peep(ch).pixelY);
    }
}

TEST_F(ChickenRobot, HuntsGrabsCarriesAndDropsAChickenIntoTheFarm) {
    const int32_t ch = chicken(FARM_X + 10, FARM_Y + 5);
    const int32_t r = robot();
    FlyRecord& f = rec(r);
    gFlyPool.updateAll();
    EXPECT_EQ(f.busy, ROBOT_LIFTING);
    EXPECT_EQ(word(r, ROBOT_WORD_CHICKEN), ch);
    EXPECT_EQ(peep(ch).heldValue, 10000) << "marked for this robot";
    EXPECT_EQ(peep(ch).takenByCraft, 1);

    // Down onto the chicken to height 40, no lower, and the grab.
    int32_t lowest = 1000;
    ASSERT_TRUE(runUntil([&] {
        if (f.busy == ROBOT_DESCENDING && f.height < lowest) lowest = f.height;
        return word(r, FLY_WORD_RIDER) == ch;
    }));
    EXPECT_EQ(lowest, 40);
    EXPECT_EQ(peep(ch).activity, 5115);
    EXPECT_EQ(peep(ch).carried, 3);
    EXPECT_EQ(word(r, ROBOT_WORD_PHASE), ROBOT_CARRYING);

    // Carried to the farm and dropped where the robot is.
    ASSERT_TRUE(runUntil([&] { return word(r, FLY_WORD_RIDER) == 0; }));
    EXPECT_EQ(peep(ch).activity, 5117);
    EXPECT_EQ(peep(ch).carried, 0);
    EXPECT_EQ(peep(ch).pixelX, f.pixelX);
    EXPECT_EQ(peep(ch).tileX, f.tileX);
    EXPECT_EQ(peep(ch).cell, f.cell);
    EXPECT_TRUE(listedInCell(ch));
}

TEST_F(ChickenRobot, AfterADropItHuntsAgainOnlyWhileTheOperatorWorksTheFarm) {
    for (const int32_t activity : {86, 85}) {
        SCOPED_TRACE(activity);
        gFlyPool.reset();
        peep(operator_).activity = static_cast<uint16_t>(activity);
        const int32_t first = chicken(FARM_X + 10, FARM_Y + 5);
        const int32_t r = robot();
        ASSERT_TRUE(runUntil([&] { return word(r, FLY_WORD_RIDER) == first; }));
        const int32_t second = chicken(FARM_X + 12, FARM_Y + 9);
        ASSERT_TRUE(runUntil([&] { return word(r, FLY_WORD_RIDER) == 0; }));
        if (activity == 86) {
            EXPECT_EQ(word(r, ROBOT_WORD_CHICKEN), second);
            EXPECT_EQ(word(r, ROBOT_WORD_PHASE), ROBOT_HUNTING);
            EXPECT_EQ(peep(second).takenByCraft, 1);
        } else {
            EXPECT_EQ(word(r, ROBOT_WORD_PHASE), ROBOT_RETURNING);
            EXPECT_EQ(peep(second).takenByCraft, 0);
        }
        EXPECT_EQ(rec(r).busy, ROBOT_CRUISING);
        gPeepManager.peeps[first] = PeepRecord{};
        gPeepManager.peeps[second] = PeepRecord{};
    }
}

TEST_F(ChickenRobot, ARecalledRobotIgnoresChickensUntilItHasLanded) {
    const int32_t ch = chicken(FARM_X + 10, FARM_Y + 5);
    const int32_t r = robot();
    FlyRecord& f = rec(r);
    f.typeI16(FLY_WORD_RECALL) = 1;
    f.busy = ROBOT_RECALLED;
    bool landedFromItsOwnSet = false;
    ASSERT_TRUE(runUntil([&] {
        EXPECT_EQ(peep(ch).takenByCraft, 0);
        if (f.sprite.action == 2) landedFromItsOwnSet = f.sprite.spriteSet == FLY_SET_CHICKEN_ROBOT_LANDING;
        return f.busy == ROBOT_RESTING;
    }));
    EXPECT_TRUE(landedFromItsOwnSet);
    EXPECT_EQ(f.sprite.action, 3);
    EXPECT_EQ(f.sprite.spriteSet, FLY_SET_CHICKEN_ROBOT) << "resting draws from the robot's set again";
    EXPECT_EQ(word(r, FLY_WORD_RECALL), 0);
    EXPECT_EQ(f.pixelX, FARM_X * 8 + 28);
    EXPECT_EQ(f.pixelY, FARM_Y * 8 + 4);
    // Resting, it hunts again.
    gFlyPool.updateAll();
    EXPECT_EQ(word(r, ROBOT_WORD_CHICKEN), ch);
}

TEST_F(ChickenRobot, AChickenThatVanishesSendsTheRobotToTheNextWithoutLanding) {
    const int32_t first = chicken(FARM_X + 10, FARM_Y + 5);
    const int32_t r = robot();
    FlyRecord& f = rec(r);
    ASSERT_TRUE(runUntil([&] { return f.busy == ROBOT_CRUISING; }));
    const int32_t second = chicken(FARM_X + 14, FARM_Y + 11);
    gPeepManager.peeps[first].serial += 1;  // gone, the slot used again
    ASSERT_TRUE(runUntil([&] {
        EXPECT_NE(f.busy, ROBOT_DESCENDING) << "no landing on the way";
        return word(r, ROBOT_WORD_CHICKEN) == second;
    }));
    EXPECT_EQ(f.busy, ROBOT_CRUISING);
    EXPECT_EQ(f.destX, peep(second).pixelX);
}

TEST_F(ChickenRobot, ARobotRemovedWithAChickenSetsItDownFree) {
    const int32_t ch = chicken(FARM_X + 10, FARM_Y + 5);
    const int32_t r = robot();
    ASSERT_TRUE(runUntil([&] { return word(r, FLY_WORD_RIDER) == ch; }));
    gFlyPool.updateAll();
    const FlyRecord before = rec(r);
    gFlyPool.killFly(r);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(r).state, FLY_FREE);
    const PeepRecord& p = peep(ch);
    EXPECT_EQ(p.carried, 0);
    EXPECT_EQ(p.activity, 1);
    EXPECT_EQ(p.heldValue, 0);
    EXPECT_EQ(p.takenByCraft, 0);
    EXPECT_EQ(p.tileX, before.tileX);
    EXPECT_EQ(p.tileY, before.tileY);
    EXPECT_EQ(p.cell, before.cell);
    EXPECT_TRUE(listedInCell(ch));
}

}  // namespace
