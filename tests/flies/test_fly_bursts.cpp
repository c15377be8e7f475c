// Explosions and bursts: what they make and how many values each one draws,
// with the random table scripted so that every count is known.
#include <vector>

#include "fly_test_support.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

class FlyBursts : public FlyTest {
protected:
    static std::vector<int32_t> slotsOf(int32_t type) {
        std::vector<int32_t> out;
        for (int32_t s = 1; s < FLY_SLOTS; ++s)
            if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].typeCopy() == type) out.push_back(s);
        return out;
    }
    static int32_t countOf(int32_t type) { return static_cast<int32_t>(slotsOf(type).size()); }
    // Every slot taken, so that no burst can create anything.
    static void fillPool() {
        for (int32_t s = 1; s < FLY_SLOTS; ++s) gFlyPool.records[s].state = FLY_LIVE;
    }
};

// The values an explosion with sparks draws: r0, the explosion's own value,
// then per spark its value and the spark's own.
std::vector<int32_t> sparkScript(int32_t r0, const std::vector<int32_t>& sparks) {
    std::vector<int32_t> v = {r0, 100};
    for (int32_t r : sparks) {
        v.push_back(r);
        v.push_back(100);
    }
    return v;
}

void scriptVector(const std::vector<int32_t>& values) {
    RandomTable& t = gRandomTable;
    for (size_t k = 0; k < values.size(); ++k) {
        const int16_t v = static_cast<int16_t>(values[k]);
        if (k == 0) t.mainValue = v;
        else t.values[(t.mainCursor + static_cast<uint32_t>(k) - 1) % RANDOM_TABLE_VALUES] = v;
    }
}

TEST_F(FlyBursts, TheSparkCountFollowsTheValueOfEachSpark) {
    const struct {
        int32_t size, r0;
        std::vector<int32_t> sparks;
        int32_t made;
        const char* why;
    } cases[] = {
        {0, 0, {0, 0}, 2, "size 0 at its fewest"},
        {0, 3, {3, 3, 3, 3, 3}, 5, "size 0 at its most"},
        {0, 3, {0, 0}, 2, "the first spark's value cuts the count r0 gave"},
        {0, 0, {3, 3, 3, 0}, 4, "a spark's value raises the count again"},
        {1, 0, {0, 0, 0, 0}, 4, "size 1 at its fewest"},
        {1, 3, {3, 3, 3, 3, 3, 3, 3}, 7, "size 1 at its most"},
    };
    for (const auto& c : cases) {
        gFlyPool.reset();
        scriptVector(sparkScript(c.r0, c.sparks));
        const uint32_t before = cursor();
        gFlyPool.spawnExplosionWithDebris(MID, MID, 20, c.size);
        EXPECT_EQ(countOf(2), c.made) << c.why;
        EXPECT_EQ(countOf(17), 1) << c.why;
        EXPECT_EQ(stepsSince(before), 2 + 2 * c.made) << c.why;
    }
}

TEST_F(FlyBursts, EachExplosionWithSparksStartsItsOwnSparkAction) {
    const struct {
        void (FlyPool::*burst)(int32_t, int32_t, int32_t, int32_t);
        int32_t reach, action;
    } cases[] = {
        {&FlyPool::spawnExplosionWithDebris, 80, 0},
        {&FlyPool::spawnExplosionWithFineDebris, 40, 1},
        {&FlyPool::spawnExplosionWithSparks, 40, 3},
    };
    for (const auto& c : cases) {
        gFlyPool.reset();
        // Two sparks (values with nothing over a multiple of 4 keep the count
        // at 2); a spark's own value of 0 moves it by (-160, -160) as it is made.
        scriptVector({0, 100, 0x7FFC, 0, 0x7FFC, 0});
        (gFlyPool.*c.burst)(MID, MID, 20, 0);
        const std::vector<int32_t> sparks = slotsOf(2);
        ASSERT_EQ(sparks.size(), 2u);
        const FlyRecord& s = rec(sparks[0]);
        EXPECT_EQ(s.sprite.action, c.action);
        EXPECT_EQ(s.destX, MID + 0x7FFC % c.reach - c.reach / 2 - 160);
        EXPECT_EQ(s.destY, MID + (0x7FFC / 256) % c.reach - c.reach / 2 - 160);
        EXPECT_EQ(s.owner, 0);
        const FlyRecord& e = rec(slotsOf(17)[0]);
        EXPECT_EQ(e.height, 22);
        EXPECT_EQ(e.destZ, 8) << "size 0: the explosion sinks to size + 8";
    }
}

TEST_F(FlyBursts, APlainExplosionPicksItsTypeBySize) {
    const int32_t types[] = {19, 20, 17, 18, 18};
    for (int32_t size = 0; size < 5; ++size) {
        gFlyPool.reset();
        const uint32_t before = cursor();
        gFlyPool.spawnExplosion(MID, MID, 30, size);
        ASSERT_EQ(countOf(types[size]), 1) << size;
        const FlyRecord& e = rec(slotsOf(types[size])[0]);
        EXPECT_EQ(e.height, 32);
        EXPECT_EQ(e.destZ, 8);
        EXPECT_EQ(stepsSince(before), 1) << "only the explosion's own value";
    }
}

TEST_F(FlyBursts, HitParticlesFlyToOnePointWhenAskedAndToTheirOwnOtherwise) {
    // r0 = 5 gives 5 mod 4 + 2 = 3 particles.
    scriptVector({5, 11, 12, 13});
    uint32_t before = cursor();
    gFlyPool.spawnHitParticles(MID, MID, 40, 1, 2);
    std::vector<int32_t> made = slotsOf(29);
    ASSERT_EQ(made.size(), 3u);
    for (int32_t s : made) {
        EXPECT_EQ(rec(s).destX, MID + 5 - 40);
        EXPECT_EQ(rec(s).destY, MID - 40);
        EXPECT_EQ(rec(s).height, 42);
    }
    EXPECT_EQ(stepsSince(before), 1 + 3) << "r0 and each particle's own value";

    gFlyPool.reset();
    // Each particle draws its point, and its value sets the count again.
    scriptVector({5, 1, 100, 1, 100, 1, 100});
    before = cursor();
    gFlyPool.spawnHitParticles(MID, MID, 40, 0, 2);
    made = slotsOf(29);
    ASSERT_EQ(made.size(), 3u);
    for (int32_t s : made) EXPECT_EQ(rec(s).destX, MID + 1 - 40);
    EXPECT_EQ(stepsSince(before), 1 + 3 * 2);
}

TEST_F(FlyBursts, FragmentsTakeTheirCountOnceAndTheirLooksFromTheirValues) {
    // n = 0 and r0 mod 10 = 0: nothing at all, for one draw.
    scriptVector({20});
    uint32_t before = cursor();
    gFlyPool.scatterFragments(MID, MID, 30, 0);
    EXPECT_EQ(countOf(6), 0);
    EXPECT_EQ(stepsSince(before), 1);

    // r0 = 2, n = 1: six fragments whatever they draw. Each: its point, its
    // own value, one for its first drift and one for its rise.
    std::vector<int32_t> v = {2};
    const int32_t points[6] = {4, 0, 1, 2 + 256 * 3, 7, 11};
    const int32_t actions[6] = {3, 0, 1, 2, 4, 4};
    for (int32_t k = 0; k < 6; ++k) v.insert(v.end(), {points[k], 100, 0, k});
    scriptVector(v);
    before = cursor();
    gFlyPool.scatterFragments(MID, MID, 30, 1);
    const std::vector<int32_t> made = slotsOf(6);
    ASSERT_EQ(made.size(), 6u);
    EXPECT_EQ(stepsSince(before), 1 + 6 * 4);
    const float rise[6] = {2.0f, 2.25f, 2.5f, 3.0f, 1.5f, 1.0f};
    for (int32_t k = 0; k < 6; ++k) {
        const FlyRecord& f = rec(made[static_cast<size_t>(k)]);
        EXPECT_EQ(f.sprite.action, actions[k]) << k;
        EXPECT_EQ(f.verticalSpeed, rise[k]) << k;
        EXPECT_EQ(f.startX, MID + points[k] % 10 - 10) << k;
        EXPECT_EQ(f.startY, MID + (points[k] / 256) % 10 - 10) << k;
        EXPECT_EQ(f.destX, f.startX) << "created standing";
    }
}

TEST_F(FlyBursts, SmokePuffsTakeTheirFadeAndRiseFromTheirValues) {
    // r0 = 31: 31 mod 30 + 4 = 5 puffs; each draws its point, its own value,
    // its first drift, its fade and its rise.
    std::vector<int32_t> v = {31};
    for (int32_t k = 0; k < 5; ++k) v.insert(v.end(), {0, 100, 0, 15 + k, k});
    scriptVector(v);
    const uint32_t before = cursor();
    gFlyPool.spawnSmokePuffs(MID, MID, 30, 0);
    const std::vector<int32_t> made = slotsOf(70);
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(stepsSince(before), 1 + 5 * 5);
    EXPECT_EQ(rec(made[0]).fadeCounter, 24 - 15);
    EXPECT_EQ(rec(made[1]).fadeCounter, 24 - 0) << "16 mod 16";
    EXPECT_EQ(rec(made[4]).verticalSpeed, 1.5f);
}

TEST_F(FlyBursts, TheRockChipCloudsVariantsByNAndTheLastDraw) {
    const struct {
        int32_t n, k;
        int32_t action, mode;
    } cases[] = {
        {0, 5, 0, 0}, {0, 12, 1, 0}, {0, 16, 2, 0}, {0, 19, 3, 1}, {0, 20, 4, 1},
        {1, 5, 0, 0}, {1, 20, 4, 1}, {2, 14, 1, 0},
    };
    const float rise[6] = {2.0f, 2.25f, 2.5f, 3.0f, 4.0f, 3.5f};
    const float across[6] = {1.25f, 0.75f, 0.25f, 0.5f, 1.5f, 1.0f};
    for (const auto& c : cases) {
        gFlyPool.reset();
        // r0 = 0 and each chip's r = 0 keep the count at n + 1.
        std::vector<int32_t> v = {0};
        for (int32_t i = 0; i <= c.n; ++i) v.insert(v.end(), {0, 100, 4, 1, c.k});
        scriptVector(v);
        const uint32_t before = cursor();
        gFlyPool.spawnType71Cloud(MID, MID, 300, c.n);
        const std::vector<int32_t> made = slotsOf(71);
        ASSERT_EQ(static_cast<int32_t>(made.size()), c.n + 1) << c.n << " " << c.k;
        EXPECT_EQ(stepsSince(before), 1 + 5 * (c.n + 1));
        const FlyRecord& f = rec(made[0]);
        EXPECT_EQ(f.sprite.action, c.action) << c.k;
        EXPECT_EQ(f.typeI16(FLY_WORD_CHIP_MODE), c.mode) << c.n << " " << c.k;
        EXPECT_EQ(f.verticalSpeed, rise[4] + (c.n > 0 ? 3.0f : 0.0f));
        EXPECT_EQ(f.headingSpeed, across[1] - (c.n > 0 ? 0.25f : 0.0f));
        EXPECT_EQ(f.parameter, 60);
        EXPECT_EQ(f.height, 260);
        EXPECT_EQ(f.destX, MID - 80);
    }
}

TEST_F(FlyBursts, WithThePoolFullTheDrawsGoOnAndNothingIsTouched) {
    fillPool();
    const std::vector<uint8_t> pool = poolBytes();
    const struct {
        const char* what;
        void (*burst)();
        std::vector<int32_t> values;
        int32_t steps;
    } cases[] = {
        {"sparks", [] { gFlyPool.spawnExplosionWithSparks(MID, MID, 20, 0); }, {3, 3, 3, 3, 3, 3}, 6},
        {"a plain explosion", [] { gFlyPool.spawnExplosion(MID, MID, 20, 1); }, {0}, 0},
        {"hit particles", [] { gFlyPool.spawnHitParticles(MID, MID, 20, 0, 1); }, {2, 2, 2, 2}, 4},
        {"fragments", [] { gFlyPool.scatterFragments(MID, MID, 20, 0); }, {3, 1, 1, 1, 1, 1, 1}, 7},
        {"smoke", [] { gFlyPool.spawnSmokePuffs(MID, MID, 20, 0); }, {1}, 1 + 5 * 3},
        {"rock chips", [] { gFlyPool.spawnType71Cloud(MID, MID, 20, 0); }, {1, 1, 0, 0, 0, 1, 0, 0, 0}, 1 + 2 * 4},
    };
    for (const auto& c : cases) {
        scriptVector(c.values);
        const uint32_t before = cursor();
        c.burst();
        EXPECT_EQ(stepsSince(before), c.steps) << c.what;
        EXPECT_TRUE(poolBytes() == pool) << c.what;
    }
}

}  // namespace
