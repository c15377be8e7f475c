// Acidwings nesting and spraying, their pods hatching and the acid falling.
#include "fly_test_support.h"

#include <cstdlib>

#include "app/game_mode.h"
#include "flies/fly_aliens.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

using FlyAcidwings = FlyTest;

int32_t countOf(int32_t type) {
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == type ? 1 : 0;
    return n;
}

TEST_F(FlyAcidwings, AnUnsuitableNestSendsItBackToWanderingWithItsOldAge) {
    struct Case {
        uint32_t flags;
        uint16_t zone;
        int16_t subAfter;
    };
    const int32_t cell = MapView::tileToSlot(250, 250);
    for (const Case c : {Case{0, 0, 0}, Case{0, 3, 2}, Case{0x400, 3, 0}, Case{0x480, 0, 2}, Case{0x1200, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " zone " << c.zone);
        gFlyPool.reset();
        gMapGrid.tileFlags[cell] = c.flags;
        gMapGrid.zoneMap[cell] = c.zone;
        FlyRecord& w = rec(gFlyPool.createFlyAt(0, 250 * 8, 250 * 8, 90, FLY_ALIEN_ACIDWING, 0));
        w.holdCounter = 1;
        w.subState() = 1;
        w.typeI16(FLY_WORD_AGE) = 612;
        fly_aliens::setWordI32(w, FLY_WORD_NEST_X, 250);
        fly_aliens::setWordI32(w, FLY_WORD_NEST_Y, 250);
        w.typeI16(FLY_WORD_EGG_LAID) = 1;
        gFlyPool.updateAll();
        EXPECT_EQ(w.subState(), c.subAfter);
        EXPECT_EQ(w.typeI16(FLY_WORD_AGE), 612);
        EXPECT_EQ(w.typeI16(FLY_WORD_EGG_LAID), 0);
    }
    gMapGrid.tileFlags[cell] = 0;
}

TEST_F(FlyAcidwings, ANestingAcidwingLaysOnePodOnFrameThirtyAndThenAttacks) {
    FlyRecord& w = rec(fly(FLY_ALIEN_ACIDWING, 2));
    w.holdCounter = 1;
    w.subState() = 2;
    int32_t laidOnFrame = -1;
    for (int32_t t = 0; t < 200 && w.subState() == 2; ++t) {
        gFlyPool.updateAll();
        if (laidOnFrame < 0 && countOf(FLY_ALIEN_ACIDWING_POD) > 0) laidOnFrame = w.sprite.frame;
    }
    EXPECT_EQ(laidOnFrame, 30);
    EXPECT_EQ(countOf(FLY_ALIEN_ACIDWING_POD), 1);
    EXPECT_EQ(w.subState(), 3);
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE || f.typeCopy() != FLY_ALIEN_ACIDWING_POD) continue;
        EXPECT_EQ(f.typeI16(FLY_WORD_PARENT_SLOT), w.slot);
        EXPECT_EQ(f.typeU32(FLY_WORD_PARENT_SERIAL), w.serial);
        EXPECT_EQ(f.owner, 0);
    }
}

TEST_F(FlyAcidwings, TheSprayFiresOnceOnFrameEighteenAlongADiagonal) {
    FlyRecord& w = rec(fly(FLY_ALIEN_ACIDWING, 3));
    w.holdCounter = 1;
    w.subState() = 7;
    w.typeI16(FLY_WORD_EGG_LAID) = 0;
    w.heading = 135.0f;
    w.sprite.setPropertyFromAngle(PROP_FACING, w.heading);
    w.sprite.setProperty(PROP_ACTION, 4);
    int32_t sprays = 0;
    int32_t ticksOnFrame18 = 0;
    int32_t before = 0;
    for (int32_t t = 0; t < 100 && w.subState() == 7; ++t) {
        gFlyPool.updateAll();
        if (w.sprite.action == 4 && w.sprite.frame == 18) ++ticksOnFrame18;
        int32_t now = 0;
        for (const FlyRecord& f : gFlyPool.records) {
            if (f.state == FLY_FREE || f.typeCopy() != FLY_ALIEN_ACID_DROP) continue;
            ++now;
        }
        if (now > before) {
            ++sprays;
            EXPECT_EQ(now - before, 16);
            EXPECT_EQ(w.sprite.frame, 18);
        }
        before = now;
    }
    EXPECT_EQ(sprays, 1);
    EXPECT_GE(ticksOnFrame18, 2) << "the frame lasts more than one tick";
    EXPECT_EQ(w.subState(), 5) << "the run turns after its spray";
    EXPECT_EQ(w.typeI16(FLY_WORD_EGG_LAID), 1);

    // Facing 3 of 8 (down-right): the point 50 pixels right and down; every
    // drop took one r for both axes and half of it for the height.
    const int32_t facing = w.sprite.getProperty(PROP_FACING_8);
    ASSERT_EQ(facing, 3);
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE || f.typeCopy() != FLY_ALIEN_ACID_DROP) continue;
        const int32_t rx = f.startX - (w.pixelX + 50);
        const int32_t ry = f.startY - (w.pixelY + 50);
        EXPECT_EQ(rx, ry);
        EXPECT_GE(rx, -14);
        EXPECT_LE(rx, 15);
        EXPECT_EQ(f.startZ, w.height + rx / 2 + 90);
        EXPECT_EQ(f.owner, 3);
        EXPECT_GE(f.headingSpeed, 0.3f - 1e-6f);
        EXPECT_LE(f.headingSpeed, 0.8f + 1e-6f);
    }
}

TEST_F(FlyAcidwings, APodHatchesOnlyAtItsFirstCheckAfterItsParentDied) {
    const int32_t parent = fly(FLY_ALIEN_ACIDWING, 0, 30);
    FlyRecord& pod = rec(fly(FLY_ALIEN_ACIDWING_POD, 0));
    pod.typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(parent);
    pod.setTypeU32(FLY_WORD_PARENT_SERIAL, rec(parent).serial);
    const int32_t check = pod.randomValue % 10 + 101;  // ticks between checks
    for (int32_t t = 0; t < 3 * check; ++t) gFlyPool.updateAll();
    EXPECT_EQ(pod.subState(), 0) << "never under a living parent";

    // The parent dies just after a check: the next one finds it gone.
    while (pod.typeI16(FLY_WORD_AGE) != 0) gFlyPool.updateAll();
    gFlyPool.freeFly(parent);
    for (int32_t t = 1; t < check; ++t) {
        gFlyPool.updateAll();
        ASSERT_EQ(pod.subState(), 0) << t;
    }
    gFlyPool.updateAll();
    EXPECT_EQ(pod.subState(), 1);
    EXPECT_EQ(pod.sprite.action, 1);

    const int32_t wings = countOf(FLY_ALIEN_ACIDWING);
    for (int32_t t = 0; t < 100 && pod.state != FLY_FREE; ++t) gFlyPool.updateAll();
    EXPECT_EQ(pod.state, FLY_FREE) << "faded out after hatching";
    EXPECT_EQ(countOf(FLY_ALIEN_ACIDWING), wings + 1);
}

TEST_F(FlyAcidwings, PodsAreFrozenWhileTheMapIsEdited) {
    FlyRecord& pod = rec(fly(FLY_ALIEN_ACIDWING_POD, 0));
    gFlyPool.updateAll();
    const int16_t age = pod.typeI16(FLY_WORD_AGE);
    gGameMode.state = 12;
    for (int32_t t = 0; t < 300; ++t) gFlyPool.updateAll();
    EXPECT_EQ(pod.typeI16(FLY_WORD_AGE), age);
    EXPECT_EQ(pod.subState(), 0);
    gGameMode.state = 14;
    gFlyPool.updateAll();
    EXPECT_EQ(pod.typeI16(FLY_WORD_AGE), age + 1);
}

TEST_F(FlyAcidwings, AcidFallsFasterEachTickAndADropOverTheEdgeIsRemoved) {
    FlyRecord& drop = rec(gFlyPool.createFlyAt(1, MID, MID, 200, FLY_ALIEN_ACID_DROP, 0));
    drop.holdCounter = 1;
    const float z0 = drop.floatZ;
    gFlyPool.updateAll();
    gFlyPool.updateAll();
    EXPECT_FLOAT_EQ(drop.verticalSpeed, 0.08f * 3) << "made, then two passes";
    EXPECT_LT(drop.floatZ, z0);

    // Sprayed past the map's corner: no ground to meet, the world's bound
    // takes it.
    gFlyPool.reset();
    const int32_t over = gFlyPool.createFlyAt(1, 8, 8, 100, FLY_ALIEN_ACID_DROP, 0);
    ASSERT_NE(over, 0);
    ASSERT_EQ(MapView::isOnMap(1, 1), 0);
    int32_t t = 0;
    while (rec(over).state != FLY_FREE && t < 5000) {
        gFlyPool.updateAll();
        ++t;
    }
    EXPECT_EQ(rec(over).state, FLY_FREE);
}

}  // namespace
