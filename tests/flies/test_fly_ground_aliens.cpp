// Strippers eating plants, rock hoppers around their mother, marsh fairies.
#include "fly_test_support.h"

#include <cmath>

#include "app/game_mode.h"
#include "flies/fly_aliens.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// Puts ground aliens into the global fly pool, runs gFlyPool.updateAll once for each tick and
// checks what the pass leaves in their records. The helpers write type words directly, so a test
// starts a few ticks before the event it is about instead of playing up to it. A hopper is tied to
// its mother by slot and serial together, and the brood tests build on that link. The pool, map
// grid and vegetation are shared globals, so a test that starts again resets the pool first and
// must not use records taken before the reset.
class FlyGroundAliens : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        buildVegKindDefinitions();
    }
    // Matches on the mother's slot alone and counts any hopper whose record is not free, so young
    // still fading in are included in the pass that lays them.
    static int32_t countYoung(int32_t mother) {
        int32_t n = 0;
        for (const FlyRecord& f : gFlyPool.records)
            n += f.state != FLY_FREE && f.typeCopy() == FLY_ALIEN_ROCK_HOPPER &&
                         f.typeI16(FLY_WORD_PARENT_SLOT) == mother
                     ? 1
                     : 0;
        return n;
    }
    // A mother pinned on a tile of mission area 1.
    static FlyRecord& mother() {
        FlyRecord& m = rec(fly(FLY_ALIEN_ROCK_HOPPER_MOTHER, 0));
        m.holdCounter = 1;
        gMapGrid.areaMark[m.cell] = 1;
        return m;
    }
    // Slot and serial are written as a pair, because a slot can be used again and the serial tells
    // the old mother from a new fly. The hold also marks these hoppers as placed by the test: laid
    // ones have a holdCounter of 0.
    static FlyRecord& young(const FlyRecord& m, int32_t k) {
        FlyRecord& y = rec(fly(FLY_ALIEN_ROCK_HOPPER, 0, k));
        y.holdCounter = 1;
        y.typeI16(FLY_WORD_PARENT_SLOT) = m.slot;
        y.setTypeU32(FLY_WORD_PARENT_SERIAL, m.serial);
        return y;
    }
};

TEST_F(FlyGroundAliens, AStripperDiesInTheBaseCoreAndTurnsBackAtMostEveryTenTicksNearIt) {
    FlyRecord& s = rec(fly(FLY_ALIEN_STRIPPER, 0));
    s.holdCounter = 1;
    // A distance of 1 is the core: the first pass marks the stripper dying and the second frees
    // its record. The second stripper below stands at distance 2, where it turns but lives.
    gMapGrid.baseDistance[1][s.cell] = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(s.dying(), 1);
    gFlyPool.updateAll();
    EXPECT_EQ(s.state, FLY_FREE);

    FlyRecord& t = rec(fly(FLY_ALIEN_STRIPPER, 0, 3));
    t.holdCounter = 1;
    t.typeI16(FLY_WORD_AGE) = 60;  // past its first wander, before the slow turn
    gMapGrid.baseDistance[1][t.cell] = 2;
    std::vector<int32_t> turns;
    float last = t.heading;
    for (int32_t tick = 1; tick <= 30; ++tick) {
        gFlyPool.updateAll();
        // A jump of more than 90 degrees within one tick counts as turning back; smaller changes
        // pass as ordinary steering.
        if (std::fabs(t.heading - last) > 90.0f) turns.push_back(tick);
        last = t.heading;
    }
    // With fewer than two turns the gap loop would compare nothing and pass. Thirty ticks leave
    // room for three at most, for example at 1, 11 and 21.
    ASSERT_GE(turns.size(), 2u);
    for (size_t k = 1; k < turns.size(); ++k) EXPECT_GE(turns[k] - turns[k - 1], 10);
    EXPECT_EQ(t.state, FLY_LIVE);
}

TEST_F(FlyGroundAliens, AStripperBitesEverySixthTickAndTheKillingBiteWipesThePlant) {
    const int32_t plant = gMapGrid.placeVegetationItem(240, 250, VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS));
    VegRecord* v = gVegetationManager.recordInSlot(plant);
    ASSERT_NE(v, nullptr);
    // Three hit points for three expected bites: each of the first two may take only one, or the
    // plant would be gone before the third.
    v->hitPoints = 3;
    FlyRecord& s = rec(gFlyPool.createFlyAt(0, 240 * 8 + 4, MID, 8, FLY_ALIEN_STRIPPER, 0));
    s.holdCounter = 1;
    s.targetKind = FLY_TARGET_VEGETATION;
    s.targetSlot = static_cast<int16_t>(plant);
    s.targetSerial = v->serial;
    // Bites fall on ages divisible by six. Starting at 55, the first comes at 60, and 72 is
    // reached on tick 17, inside the limit of 20.
    s.typeI16(FLY_WORD_AGE) = 55;
    std::vector<int32_t> bites;
    int32_t hp = 3;
    for (int32_t tick = 1; tick <= 20 && hp > 0; ++tick) {
        gFlyPool.updateAll();
        if (v->hitPoints < hp) bites.push_back(s.typeI16(FLY_WORD_AGE));
        hp = v->hitPoints;
    }
    EXPECT_EQ(bites, (std::vector<int32_t>{60, 66, 72}));
    EXPECT_EQ(gMapGrid.vegIndex[MapView::tileToSlot(240, 250)], 0) << "the plant's tile wiped";
}

// The limit is tested before laying and does not trim the clutch: a brood of 15 still gets the
// full twelve and ends at 27, while 16 gets none.
TEST_F(FlyGroundAliens, AMotherLaysWhileHerBroodIsUnderSixteen) {
    struct Case {
        int32_t brood;
        int32_t after;
    };
    for (const Case c : {Case{0, 12}, Case{15, 27}, Case{16, 16}, Case{20, 20}}) {
        SCOPED_TRACE(c.brood);
        gFlyPool.reset();
        FlyRecord& m = mother();
        for (int32_t k = 0; k < c.brood; ++k) young(m, 1 + k % 5);
        gFlyPool.updateAll();
        m.subState() = 0;
        // One short of 200, so laying is near. The loop stops as soon as the count changes; where
        // no eggs are due it runs all 60 ticks to show that nothing comes.
        m.typeI16(FLY_WORD_LAY_COUNTER) = 199;
        for (int32_t t = 0; t < 60 && countYoung(m.slot) == c.brood; ++t) gFlyPool.updateAll();
        EXPECT_EQ(countYoung(m.slot), c.after);
        if (c.after > c.brood) {
            EXPECT_EQ(m.typeI16(FLY_WORD_PHASE), 0);
            EXPECT_EQ(m.typeI16(FLY_WORD_ROAM_TIMER), 0);
            for (const FlyRecord& f : gFlyPool.records) {
                // Skips the hoppers placed by young(), which are held, and leaves those the mother
                // has just laid.
                if (f.state == FLY_FREE || f.typeCopy() != FLY_ALIEN_ROCK_HOPPER || f.holdCounter != 0) continue;
                EXPECT_EQ(f.fadeCounter, 31) << "made at 32, they faded in a step in the same pass";
                EXPECT_EQ(f.typeU32(FLY_WORD_PARENT_SERIAL), m.serial);
            }
        }
    }
}

TEST_F(FlyGroundAliens, HoppersIdleWhenTheRoamTimerRestartsAndRallyFromPhaseTwo) {
    FlyRecord& m = mother();
    std::vector<FlyRecord*> brood;
    for (int32_t k = 0; k < 4; ++k) brood.push_back(&young(m, 1 + k));
    m.typeI16(FLY_WORD_LAY_COUNTER) = -30000;  // no laying in this test
    // The timer restarts at 400: nineteen passes take it from 380 to 399 with the brood still
    // roaming, and the twentieth sets it to 0 and moves the phase on.
    m.typeI16(FLY_WORD_ROAM_TIMER) = 380;
    m.typeI16(FLY_WORD_PHASE) = 1;
    for (int32_t t = 0; t < 19; ++t) gFlyPool.updateAll();
    for (FlyRecord* y : brood) ASSERT_EQ(y->subState(), 0);
    gFlyPool.updateAll();  // the timer restarts: phase 2
    EXPECT_EQ(m.typeI16(FLY_WORD_ROAM_TIMER), 0);
    EXPECT_EQ(m.typeI16(FLY_WORD_PHASE), 2);
    for (FlyRecord* y : brood) {
        EXPECT_EQ(y->subState(), 1);
        EXPECT_GE(y->sprite.action, 1);
        EXPECT_LE(y->sprite.action, 3);
        EXPECT_EQ(y->headingSpeed, 0.0f);
    }
    for (int32_t t = 0; t < 40; ++t) gFlyPool.updateAll();
    for (FlyRecord* y : brood) EXPECT_EQ(y->subState(), 2) << "past phase 1 they rally once idle";

    // Provoked, they rally at once.
    gFlyPool.reset();
    FlyRecord& p = mother();
    FlyRecord& y = young(p, 2);
    y.typeI16(FLY_WORD_AGE) = 25;
    // Far from the restart, so the rally in the next pass can only come from the provocation.
    p.typeI16(FLY_WORD_ROAM_TIMER) = 100;
    p.typeI16(FLY_WORD_PROVOKED) = 50;
    gFlyPool.updateAll();
    EXPECT_EQ(y.subState(), 2);
}

TEST_F(FlyGroundAliens, AHopperWithoutItsMotherDiesAndHopsOnce) {
    FlyRecord& m = mother();
    FlyRecord& y = young(m, 2);
    y.typeI16(FLY_WORD_AGE) = 20;
    y.subState() = 1;  // idling: its age stays
    y.floatZ = 8.0f;
    // Freeing the mother leaves the hopper holding a slot and serial that no longer lead to a live
    // fly, which the next pass treats as her death.
    gFlyPool.freeFly(m.slot);
    gFlyPool.updateAll();
    EXPECT_EQ(y.dying(), 1);
    EXPECT_EQ(y.sprite.action, 4);
    EXPECT_GT(y.height, 8) << "the death jump";
    int32_t t = 0;
    // The limit of 200 makes a hopper that never finishes dying fail the test instead of hanging
    // it. The state is read again after the pass because that pass may free the record.
    while (y.state != FLY_FREE && t < 200) {
        gFlyPool.updateAll();
        if (y.state != FLY_FREE) {
            EXPECT_GE(y.height, 8);
        }
        ++t;
    }
    EXPECT_EQ(y.state, FLY_FREE);
}

TEST_F(FlyGroundAliens, AMarshFairyBurstsAtAge1001Undamaged) {
    FlyRecord& f = rec(fly(FLY_ALIEN_MARSH_FAIRY, 0));
    f.holdCounter = 1;
    // Runs up to age 1000 and checks on the way that the fairy neither leaves the live state nor
    // starts to fade, so the burst belongs to the next pass alone.
    while (f.typeI16(FLY_WORD_AGE) < 1000) {
        gFlyPool.updateAll();
        ASSERT_EQ(f.state, FLY_LIVE);
        ASSERT_EQ(f.fadeCounter, 0);
    }
    EXPECT_LE(f.height, 100 + 2);
    EXPECT_EQ(f.sprite.action, 1);
    gFlyPool.updateAll();
    EXPECT_EQ(f.state, FLY_FADING_MOVING);
    EXPECT_EQ(f.sprite.action, 2);
    // The burst goes through the moving fade and not through dying, so age must not be mistaken
    // for a kill.
    EXPECT_EQ(f.dying(), 0);
}

}  // namespace
