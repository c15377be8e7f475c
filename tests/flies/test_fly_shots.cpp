// The shots of creatures and structures over their lifetimes: the gloop
// shot's slowing, hiding and fading, the acid shot's spiral and homing, the
// ripple bolts, the bolt trail and the missile trail.
#include <cmath>
#include <set>
#include <utility>

#include "app/geometry.h"
#include "fly_test_support.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// Two ways of driving a shot meet in these tests. The behave helper runs only the type handler of
// one slot, so ages, speeds and headings can be checked run by run, while gFlyPool.updateAll runs
// whole ticks with movement, fading and freeing. Making a fly already runs its handler once, so
// counts of runs start at 1.
class FlyShots : public FlyTest {
protected:
    static void behave(FlyRecord& f) { gFlyPool.runTypeHandler(f.slot); }
    static int16_t age(const FlyRecord& f) { return f.typeI16(FLY_WORD_AGE); }
    // Heading change from a to b, in -180 .. 180.
    static float turn(float a, float b) {
        // The raw difference can lie outside the half circle when the heading wraps. From 350 to
        // 10 it is -340, and one step of 360 brings it to 20.
        float d = b - a;
        while (d > 180.0f) d -= 360.0f;
        while (d < -180.0f) d += 360.0f;
        return d;
    }
};

TEST_F(FlyShots, AGloopShotHidesWhileYoungShowsThenFadesOutFromAge201) {
    FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 100, MID + 3000, MID, 100, 31, 0));
    EXPECT_EQ(age(f), 1) << "its first run is at its making";
    EXPECT_EQ(f.fadeCounter, 32);
    f.state = FLY_LIVE;
    // The age read in the checks is the one after the run, so the first pass sees age 2 and the
    // last one age 200.
    while (age(f) < 200) {
        behave(f);
        EXPECT_EQ(f.fadeCounter, age(f) < 16 ? 32 : 0) << "age " << age(f);
        ASSERT_EQ(f.state, FLY_LIVE) << "age " << age(f);
    }
    behave(f);
    EXPECT_EQ(age(f), 201);
    EXPECT_EQ(f.state, FLY_FADING_MOVING);
    // The pool's fade then takes it out, the shot flying on meanwhile.
    const float x = f.floatX;
    gFlyPool.updateAll();
    EXPECT_GT(f.floatX, x);
    // The pass above is already the first tick of the fade, so the count starts at 1. The cap of
    // 100 only ends the loop if the shot is never freed.
    int32_t ticks = 1;
    while (f.state != FLY_FREE && ticks < 100) {
        gFlyPool.updateAll();
        ++ticks;
    }
    EXPECT_EQ(f.state, FLY_FREE);
    EXPECT_LE(ticks, 33);
}

TEST_F(FlyShots, AGloopShotIsRemovedBelowHeightEight) {
    // The limit is strict: 8 itself stays and 7 goes.
    for (const auto& [z, removed] : {std::pair{9, false}, {8, false}, {7, true}, {0, true}}) {
        FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 100, MID + 3000, MID, 100, 31, 0));
        f.state = FLY_LIVE;
        f.height = static_cast<int16_t>(z);
        behave(f);
        EXPECT_EQ(f.state == FLY_REMOVED, removed) << "height " << z;
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyShots, AFastGloopShotSlowsToItsCruiseAlongItsLine) {
    // Launched 120 east and 40 down: the line is scaled by its longest side.
    FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 100, MID + 120, MID, 60, 31, 0));
    f.state = FLY_LIVE;
    // A start above 1.5 makes the handler slow the shot: 1.62, then 1.57, 1.52 and 1.47.
    f.speed = 1.62f;
    behave(f);
    EXPECT_FLOAT_EQ(f.speed, 1.57f);
    EXPECT_FLOAT_EQ(f.velocityX, 1.57f);
    EXPECT_FLOAT_EQ(f.velocityY, 0.0f);
    // Each axis gets the speed times its share of the longest side. With sides 120, 0 and -40, the
    // fall is a third of the speed, about -0.523.
    EXPECT_FLOAT_EQ(f.velocityZ, 1.57f * -40.0f / 120.0f);
    behave(f);
    behave(f);
    // The third run still takes off 0.05 because 1.52 is above 1.5, so the cruise ends just below
    // the limit. The tolerance covers rounding from repeated subtraction.
    EXPECT_NEAR(f.speed, 1.47f, 1e-5f) << "it slows while above 1.5, by 0.05 a run";
    const float cruise = f.speed;
    const float v = f.velocityX;
    behave(f);
    EXPECT_EQ(f.speed, cruise) << "and no further";
    EXPECT_EQ(f.velocityX, v);
}

TEST_F(FlyShots, AGloopShotLaunchedAtItsOwnPointStandsWithAFinitePosition) {
    // Start and goal coincide, so all sides of the line are 0 and scaling by the longest one must
    // not end in a division that gives NaN.
    FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 100, 31, 0));
    f.speed = 3.0f;
    // Type 31 runs its handler four times a tick, so 40 ticks make about 160 runs: enough to slow
    // from 3.0 to 1.5 and still short of the fade at age 201.
    for (int32_t tick = 0; tick < 40; ++tick) gFlyPool.updateAll();
    ASSERT_EQ(f.typeCopy(), 31);
    EXPECT_TRUE(std::isfinite(f.floatX) && std::isfinite(f.floatY) && std::isfinite(f.floatZ));
    EXPECT_TRUE(std::isfinite(f.velocityX) && std::isfinite(f.velocityY) && std::isfinite(f.velocityZ));
    EXPECT_EQ(f.pixelX, MID);
    EXPECT_EQ(f.pixelY, MID);
    EXPECT_EQ(f.height, 100);
    EXPECT_LE(f.speed, 1.5f) << "it still slows";
}

TEST_F(FlyShots, AnAcidShotSpiralsFor160TicksThenHomesByOneOrTwoDegrees) {
    // A target far below and away: the shot comes down to float height 10
    // and stops falling there.
    FlyRecord& f = rec(gFlyPool.createFly(2, MID, MID, 60, MID + 200, MID + 100, 0, 33, 0));
    f.heading = 30.0f;
    gFlyPool.updateAll();
    float before = f.heading;
    bool reachedFloor = false;
    float floorZ = 0.0f;
    // The making and the pass above bring the age to 2, and 498 more ticks bring it to exactly
    // 500, the last age at which the shot is still live.
    for (int32_t tick = 0; tick < 498 && f.state != FLY_FREE; ++tick) {
        const float z = f.floatZ;
        gFlyPool.updateAll();
        const int16_t a = age(f);
        const float d = turn(before, f.heading);
        if (a < 80) {
            ASSERT_NEAR(d, 6.0f, 1e-3f) << "age " << a;
            EXPECT_LE(f.headingSpeed, 1.01f);
        } else if (a < 160) {
            ASSERT_NEAR(d, 2.0f, 1e-3f) << "age " << a;
            EXPECT_FLOAT_EQ(f.floatZ, z) << "no climb or fall while it spirals";
        } else {
            const float m = std::fabs(d);
            // Once homing, a tick turns it by nothing, one or two degrees, depending on how far it
            // is off its target.
            ASSERT_TRUE(m < 1e-3f || std::fabs(m - 1.0f) < 1e-3f || std::fabs(m - 2.0f) < 1e-3f) << "age " << a;
            EXPECT_LE(f.headingSpeed, 2.05f);
        }
        EXPECT_EQ(f.sprite.getProperty(PROP_ACTION), 2);
        EXPECT_EQ(f.fadeCounter, 22);
        if (reachedFloor) {
            EXPECT_EQ(f.floatZ, floorZ) << "at or below 10 its vertical speed moves it no more";
        } else if (f.floatZ <= 10.0f) {
            // The first height at or below 10 is kept and must then stay exactly the same. It has
            // to be above 9, so the last step down is a small one.
            reachedFloor = true;
            floorZ = f.floatZ;
            EXPECT_GT(f.floatZ, 9.0f);
        }
        before = f.heading;
    }
    EXPECT_TRUE(reachedFloor);
    ASSERT_EQ(f.state, FLY_LIVE);
    EXPECT_EQ(age(f), 500);
    gFlyPool.updateAll();
    EXPECT_EQ(f.state, FLY_REMOVED) << "removed after age 500";
}

TEST_F(FlyShots, AnAcidShotHomesTheShorterWayAndOnlyWhileOffByFiveDegrees) {
    const struct {
        float heading;  // the target lies due east (90)
        // From 300 the way to 90 is 150 up through 360 but 210 down, so it turns up. Being 110 or
        // 150 off gives two degrees, 44 or 40 off gives one, and 4.5 or 4 off gives none.
        float after;
    } cases[] = {{300.0f, 302.0f}, {200.0f, 198.0f}, {134.0f, 133.0f}, {50.0f, 51.0f}, {94.5f, 94.5f}, {86.0f, 86.0f}};
    for (const auto& c : cases) {
        FlyRecord& f = rec(gFlyPool.createFly(2, MID, MID, 60, MID + 200, MID, 60, 33, 0));
        // An age past 160 skips the spiral, so a single run shows the homing.
        f.typeI16(FLY_WORD_AGE) = 200;
        f.heading = c.heading;
        f.headingSpeed = 2.0f;
        behave(f);
        EXPECT_FLOAT_EQ(f.heading, c.after) << "from " << c.heading;
        EXPECT_FLOAT_EQ(f.headingSpeed, 2.0f) << "no faster than 2.0";
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyShots, TheLifetimesOfTheBoltsAndTheBoltTrail) {
    const struct {
        int32_t type;
        int32_t runs;  // the run, counting the one at its making, that removes it
    } cases[] = {{37, 87}, {48, 174}, {54, 6}};
    for (const auto& c : cases) {
        FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 40, MID + 40, MID, 40, c.type, 0));
        int32_t runs = 1;
        while (f.state != FLY_REMOVED && runs < 1000) {
            // The state is put back to live before each run, so that only the removal made by the
            // run just finished ends the loop.
            f.state = FLY_LIVE;
            behave(f);
            ++runs;
        }
        EXPECT_EQ(runs, c.runs) << "type " << c.type;
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyShots, TheLineBoltAimsOnceSpeedsUpToFourAndAHalfAndRipplesByHalfItsAge) {
    FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 40, MID, MID + 300, 40, 48, 0));
    EXPECT_FLOAT_EQ(f.heading, 180.0f) << "its first run aims it";
    behave(f);
    // The busy field serves as the ripple counter here. It is half the age rounded down: 0 at age
    // 1, which lets the first run aim, and 1 at age 2.
    EXPECT_EQ(f.busy, 1u);
    f.fadeCounter = 3;
    f.heading = 100.0f;
    behave(f);
    EXPECT_FLOAT_EQ(f.heading, 100.0f) << "aimed only while its ripple counter is 0";
    EXPECT_EQ(f.fadeCounter, 2);
    for (int32_t k = 0; k < 100; ++k) behave(f);
    EXPECT_EQ(f.busy, static_cast<uint16_t>(age(f) / 2));
    EXPECT_EQ(f.fadeCounter, 0);
    EXPECT_GE(f.headingSpeed, 4.5f);
    // The upper bound shows that the speed stops within one small step after passing 4.5.
    EXPECT_LT(f.headingSpeed, 4.56f);
}

TEST_F(FlyShots, TheBoltTrailShowsAction0ThenAction1AndFadesFromSixteen) {
    FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 40, 54, 0));
    EXPECT_EQ(f.sprite.getProperty(PROP_ACTION), 0);
    EXPECT_EQ(f.fadeCounter, 16);
    f.state = FLY_LIVE;
    behave(f);
    EXPECT_EQ(f.sprite.getProperty(PROP_ACTION), 1);
    EXPECT_EQ(f.fadeCounter, 17);
}

TEST_F(FlyShots, ABoltLeavesItsTrailOnEveryRunOnlyAboveTrailCopyLevel12) {
    for (int16_t level : {12, 13}) {
        gFlyPool.reset();
        // The goal is far off, so the bolt is still flying after three ticks.
        FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 60, MID + 2000, MID, 60, 42, 0));
        f.trailCopyLevel = level;
        // Trails are told apart by serial and not by slot, as a trail lives only a few runs and
        // its slot can be used again. Three ticks of four runs give 12.
        std::set<uint32_t> trails;
        for (int32_t tick = 0; tick < 3; ++tick) {
            gFlyPool.updateAll();
            for (const FlyRecord& r : gFlyPool.records)
                if (r.state != FLY_FREE && r.typeCopy() == 54) trails.insert(r.serial);
        }
        EXPECT_EQ(trails.size(), level > 12 ? 12u : 0u) << "four runs a tick at level " << level;
    }
}

TEST_F(FlyShots, AMissileTrailGoesWhenItsAnimationHasPlayed) {
    FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 40, 63, 0));
    int32_t ticks = 0;
    while (f.state != FLY_FREE && ticks < 200) {
        // Checked before every pass: the shot is marked removed exactly when its animation has
        // finished, and a later pass frees it.
        EXPECT_EQ(f.state == FLY_REMOVED, f.sprite.getProperty(PROP_FINISHED) != 0);
        gFlyPool.updateAll();
        ++ticks;
    }
    EXPECT_EQ(f.state, FLY_FREE);
    EXPECT_GT(ticks, 4) << "it plays its frames first";
}

}  // namespace
