// The heavy ordnance over its flight: the missile's rise, arc, cruise, dive
// and its turn back past a close target, its pitch images and trail; the
// cluster bomb's heading and hiding, the two generations of bomblets, the
// mine shards and the rings of a missile blast.
#include <cmath>
#include <set>
#include <vector>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "fly_test_support.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// Tiles are 8 pixels wide, so this is the tile, in x and in y, that holds pixel MID; placePeep,
// flagSquare and isOnMap take tiles, while createFly and createFlyAt take pixels.
constexpr int32_t TILE = MID / 8;
// A peep kind, passed to placePeep. The 47 given to liveOfType is a fly type and has nothing to do
// with it.
constexpr int32_t RAPTOR = 47;

class FlyOrdnance : public FlyTest {
protected:
    // GoogleTest runs this once per suite, and so again for MissileBlast, which inherits it.
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }
    // Runs the type's behaviour alone, without the flight step that updateAll also makes, so a
    // test can set speeds by hand and see what one call does to them.
    static void behave(FlyRecord& f) { gFlyPool.runTypeHandler(f.slot); }
    // Re-enters the fly's tile, as a move does: where it strikes.
    static void reenter(FlyRecord& f) {
        // The fly is still linked to its tile from its making or last move, so it has to come off
        // before it is entered again.
        f.unlinkFromTile();
        f.enterTile();
    }
    static std::vector<int32_t> liveOfType(int32_t type) {
        std::vector<int32_t> out;
        for (int32_t s = 1; s < FLY_SLOTS; ++s) {
            const FlyRecord& r = gFlyPool.records[s];
            // A fly that has struck can still hold its slot as FLY_REMOVED; leaving it out keeps a
            // spent bomb or bomblet from being counted with its offspring.
            if (r.state != FLY_FREE && r.state != FLY_REMOVED && r.typeCopy() == type) out.push_back(s);
        }
        return out;
    }
    // Flies of a type made since the serial counter stood at `serial`.
    static std::vector<int32_t> madeSince(uint32_t serial, int32_t type) {
        std::vector<int32_t> out;
        for (int32_t s = 1; s < FLY_SLOTS; ++s) {
            const FlyRecord& r = gFlyPool.records[s];
            // Callers read gGameMode.nextSerial before the step, and the next fly made gets that
            // very number, hence >= and not >. Removed flies count here, since an effect may be
            // made and be done within the same tick.
            if (r.state != FLY_FREE && r.typeCopy() == type && r.serial >= serial) out.push_back(s);
        }
        return out;
    }
};

TEST_F(FlyOrdnance, AMissileTooCloseAtTheTopOfItsArcFliesOn81TicksTurnsBackAndCruisesIn) {
    // The target lies 40 pixels east, well inside the 91 pixels at which a cruising missile dives,
    // which forces the detour through phases 10 and 11.
    const int32_t slot = gFlyPool.createFly(1, MID, MID, 20, MID + 40, MID, 0, 44, 0);
    FlyRecord& m = rec(slot);
    // The slot can be taken again within the tick that frees it, and the reference would then show
    // another fly; only the serial tells the two apart.
    const uint32_t serial = m.serial;
    std::vector<std::pair<int16_t, int32_t>> phases = {{m.subState(), 0}};
    uint32_t blastFrom = 0;
    int32_t maxHeight = 0;
    for (int32_t tick = 1; tick < 2000; ++tick) {
        const uint32_t before = gGameMode.nextSerial;
        gFlyPool.updateAll();
        if (m.serial != serial || m.state == FLY_REMOVED) {
            // The number from before the update, so that the blast made during this same tick
            // falls within madeSince. Zero stays the mark for a missile that never came down.
            blastFrom = before;
            break;
        }
        if (m.subState() == 0) {
            EXPECT_EQ(m.headingSpeed, 0.0f) << "it rises straight out of the silo";
            EXPECT_EQ(m.pixelX, MID);
        }
        if (m.height > maxHeight) maxHeight = m.height;
        // Each phase is stored with the tick on which it was first seen, so the difference between
        // two neighbours is how long the earlier one lasted.
        if (m.subState() != phases.back().first) phases.push_back({m.subState(), tick});
    }
    ASSERT_NE(blastFrom, 0u) << "it came down";
    std::vector<int16_t> order;
    for (const auto& p : phases) order.push_back(p.first);
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 10, 11, 2, 3}));
    ASSERT_EQ(phases.size(), 6u);
    // Counting from 80 down to -1 takes 81 steps; a test for zero instead of below zero would give
    // 80.
    EXPECT_EQ(phases[3].second - phases[2].second, 81) << "the overshoot countdown runs from 80 to below 0";
    EXPECT_GT(maxHeight, 197) << "it rose 177 above its launch height first";
    // Its impact leaves a blast of size 101.
    const std::vector<int32_t> blasts = madeSince(blastFrom, 45);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(rec(blasts[0]).trailCopyLevel, 101);
    EXPECT_LT(std::abs(rec(blasts[0]).pixelX - (MID + 40)), 91);
}

TEST_F(FlyOrdnance, AMissileFarFromItsTargetCruisesAtTwoAndDivesWithin91Pixels) {
    FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 20, MID + 600, MID, 0, 44, 0));
    // Starts in the cruise directly, with heading, speed and height set to match, so that the
    // launch and arc play no part.
    m.subState() = 2;
    m.heading = 90.0f;
    m.headingSpeed = 1.95f;
    m.floatZ = 250.0f;
    m.verticalSpeed = 0.0f;
    int32_t tick = 0;
    // The limit only stops a missile that never dives from hanging the test; the assertion on
    // phase 3 then reports it.
    while (m.subState() == 2 && tick < 1000) {
        gFlyPool.updateAll();
        ++tick;
        EXPECT_LE(m.headingSpeed, 2.05f + 1e-4f);
    }
    ASSERT_EQ(m.subState(), 3);
    const int32_t dx = m.destX - m.pixelX;
    EXPECT_LT(dx * dx, 8281);
    // 8281 is 91 squared. A missile covers about 2 pixels a tick, so 3 pixels back it must still
    // have been outside: with dx at 89, 89 squared is 7921 and 92 squared is 8464.
    EXPECT_GE((dx + 3) * (dx + 3), 8281) << "it dives as soon as it is within 91 pixels";
    const float z = m.floatZ;
    gFlyPool.updateAll();
    EXPECT_FLOAT_EQ(m.verticalSpeed, 0.2f);
    // The speed is raised first and then applied in the same tick, so the first tick of the dive
    // already loses 0.2.
    EXPECT_FLOAT_EQ(m.floatZ, z - 0.2f);
}

TEST_F(FlyOrdnance, TheMissilesImageFollowsItsPitchUpTo77Degrees) {
    // The cases sit half a degree on either side of each limit: 77, 53, 31, 10, -10, -27 and -45.
    // The action number grows as the nose drops, with 4 for level flight.
    const struct {
        float pitch;
        int32_t action;  // -1 unchanged
    } cases[] = {
        {77.5f, -1}, {76.5f, 1}, {53.5f, 1}, {52.5f, 2},  {31.5f, 2},  {30.5f, 3},  {10.5f, 3},
        {9.5f, 4},   {0.0f, 4},  {-9.5f, 4}, {-10.5f, 5}, {-26.5f, 5}, {-27.5f, 6}, {-44.5f, 6},
        {-45.5f, 7}, {-80.0f, 7},
    };
    for (const auto& c : cases) {
        // Cruising at full speed, where nothing but the attitude changes.
        FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 200, MID + 900, MID, 0, 44, 0));
        m.subState() = 2;
        m.headingSpeed = 2.0f;
        // In the cruise a positive vertical speed means down, so a climb needs the minus sign. A
        // pitch of 45 gives -2.0 against the 2.0 across. In the arc, phase 1, the sign is the
        // other way round.
        m.verticalSpeed = -2.0f * std::tan(c.pitch * 3.14159265f / 180.0f);
        m.heading = 90.0f;
        m.sprite.setProperty(PROP_ACTION, 0);
        // Facing west is wrong for a heading of 90, so any update of the image shows up in the
        // facing as well as in the action.
        m.sprite.setPropertyFromAngle(PROP_FACING, 270.0f);
        const int32_t facingBefore = m.sprite.getProperty(PROP_FACING);
        behave(m);
        if (c.action < 0) {
            EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), 0) << c.pitch;
            EXPECT_EQ(m.sprite.getProperty(PROP_FACING), facingBefore) << c.pitch;
        } else {
            EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), c.action) << c.pitch;
            EXPECT_EQ(m.sprite.getProperty(PROP_FACING_16), 64) << "facing east, " << c.pitch;
        }
        gFlyPool.freeFly(m.slot);
    }
}

TEST_F(FlyOrdnance, TheMissileKeepsItsImageWhileRisingAndWhileClimbingSteeperThan77) {
    FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 20, MID + 900, MID, 0, 44, 0));
    // Neither a steep climb (1) nor level flight (4) gives action 5, so it survives only if the
    // image is left alone.
    m.sprite.setProperty(PROP_ACTION, 5);
    m.verticalSpeed = 3.0f;
    behave(m);
    EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), 5) << "no attitude during the launch";
    // Just over the top of the launch: slow across, fast up (atan(1.3 / 0.2) is 81).
    m.subState() = 1;
    m.headingSpeed = 0.1f;
    m.verticalSpeed = 1.32f;
    behave(m);
    EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), 5);
    for (int32_t k = 0; k < 200 && m.subState() == 1; ++k) behave(m);
    ASSERT_EQ(m.subState(), 2);
    EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), 4) << "level at the top of the arc";
    // Turning back at a standstill takes no attitude either.
    m.subState() = 11;
    m.headingSpeed = 0.0f;
    // Level flight would give 4, so a 6 that stays shows that no attitude was taken.
    m.sprite.setProperty(PROP_ACTION, 6);
    behave(m);
    EXPECT_EQ(m.sprite.getProperty(PROP_ACTION), 6);
}

TEST_F(FlyOrdnance, TheMissileTurnsBackByEightThenOneDegree) {
    // The target bears 90. At 20 degrees off or more the turn is 8, at 15 off it is 1, and it goes
    // the shorter way round: 60 turns up to 68. At 0.4 off the heading is kept and the cruise
    // begins. From 91.2 it turns to 90.2 but stays in phase 11, so the change of phase waits for a
    // later call.
    const struct {
        float heading, after;
        int16_t phase;
    } cases[] = {{260.0f, 252.0f, 11}, {110.0f, 102.0f, 11}, {105.0f, 104.0f, 11},
                 {91.2f, 90.2f, 11},   {90.4f, 90.4f, 2},    {60.0f, 68.0f, 11}};
    for (const auto& c : cases) {
        FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 200, MID + 900, MID, 0, 44, 0));
        m.subState() = 11;
        m.heading = c.heading;
        m.headingSpeed = 2.0f;
        behave(m);
        EXPECT_NEAR(m.heading, c.after, 1e-3f) << c.heading;
        EXPECT_EQ(m.subState(), c.phase) << c.heading;
        gFlyPool.freeFly(m.slot);
    }
}

TEST_F(FlyOrdnance, AMissileLeavesATrailEveryFiveTicks) {
    FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 200, MID + 900, MID, 0, 44, 0));
    m.subState() = 2;
    m.heading = 90.0f;
    m.headingSpeed = 2.0f;
    std::vector<int32_t> ticksWithTrail;
    for (int32_t tick = 1; tick <= 20; ++tick) {
        const uint32_t before = gGameMode.nextSerial;
        gFlyPool.updateAll();
        // Counting only what this tick made keeps trail pieces still alive from earlier ticks out
        // of the result.
        const size_t made = madeSince(before, 63).size();
        if (made != 0) ticksWithTrail.push_back(tick);
        EXPECT_LE(made, 1u);
    }
    EXPECT_EQ(ticksWithTrail, (std::vector<int32_t>{5, 10, 15, 20}));
}

TEST_F(FlyOrdnance, AClusterBombFliesTheWayIts64WayImageFacesAndHidesForEightTicks) {
    const struct {
        int32_t dx, dy;
    } aims[] = {{100, 0}, {0, 100}, {-70, -70}, {20, -200}, {-3, 150}, {0, -100}};
    for (const auto& a : aims) {
        FlyRecord& b = rec(gFlyPool.createFly(1, MID, MID, 74, MID + a.dx, MID + a.dy, 0, 46, 0));
        const float bearing = static_cast<float>(Geometry::bearingOfVector(a.dx, a.dy));
        const int32_t code = b.sprite.getProperty(PROP_FACING);
        EXPECT_GE(code, 130);
        EXPECT_LE(code, 193);
        // The 64 codes from 130 to 193 are 5.625 degrees apart, clockwise from north. Due east is
        // 90 / 5.625 = 16 steps, so code 146.
        EXPECT_FLOAT_EQ(b.heading, static_cast<float>(code - 130) * 5.625f) << a.dx << "," << a.dy;
        float off = bearing - b.heading;
        // Brings a difference taken across north back into range: a bearing of 1 against a heading
        // of 357 is 4 ahead, not 356 behind.
        if (off < -180.0f) off += 360.0f;
        EXPECT_GE(off, -1e-3f) << a.dx << "," << a.dy;
        // The heading is the bearing rounded down to a step, so it may lag by less than one step
        // but never lead.
        EXPECT_LT(off, 5.625f) << a.dx << "," << a.dy;
        EXPECT_EQ(b.subState(), 1);
        EXPECT_FLOAT_EQ(b.headingSpeed, 2.5f);
        EXPECT_FLOAT_EQ(b.verticalSpeed, 1.5f);
        gFlyPool.freeFly(b.slot);
    }
    FlyRecord& b = rec(gFlyPool.createFly(1, MID, MID, 74, MID + 300, MID, 0, 46, 0));
    EXPECT_EQ(b.fadeCounter, 32);
    for (int32_t tick = 1; tick <= 9; ++tick) {
        gFlyPool.updateAll();
        // The counter holds 32 after ticks 1 to 7 and is cleared on the eighth; the ninth shows
        // that it stays at 0.
        EXPECT_EQ(b.fadeCounter, tick < 8 ? 32 : 0) << "tick " << tick;
    }
    EXPECT_NEAR(b.verticalSpeed, 1.5f - 0.9f, 1e-4f) << "it falls by 0.1 a tick";
}

TEST_F(FlyOrdnance, BombletsOfTheFirstGenerationStartAtOneAndAHalfTheSecondAtHalfThat) {
    FlyRecord& bomb = rec(gFlyPool.createFly(1, MID, MID, 74, MID + 300, MID, 0, 46, 0));
    // Low enough for the tile entry that follows to set the bomb off, without flying it down
    // first.
    bomb.height = 5;
    reenter(bomb);
    const std::vector<int32_t> first = liveOfType(47);
    ASSERT_EQ(first.size(), 3u);
    for (int32_t s : first) {
        EXPECT_FLOAT_EQ(rec(s).headingSpeed, 1.5f);
        EXPECT_FLOAT_EQ(rec(s).verticalSpeed, 1.0f);
    }
    FlyRecord& one = rec(first[0]);
    one.height = 5;
    reenter(one);
    std::vector<int32_t> second;
    // The two other bomblets of the first generation are still live and of the same type; the
    // parameter of 1 sets the second generation apart.
    for (int32_t s : liveOfType(47))
        if (rec(s).parameter == 1) second.push_back(s);
    ASSERT_EQ(second.size(), 3u);
    for (int32_t s : second) {
        EXPECT_FLOAT_EQ(rec(s).headingSpeed, 0.75f);
        EXPECT_FLOAT_EQ(rec(s).verticalSpeed, 1.0f);
    }
    FlyRecord& later = rec(second[0]);
    const float z = later.floatZ;
    behave(later);
    // One call takes 0.075 off the 1.0 it was made with, and the height then moves by the lowered
    // speed.
    EXPECT_FLOAT_EQ(later.verticalSpeed, 0.925f);
    EXPECT_FLOAT_EQ(later.floatZ, z + 0.925f);
    EXPECT_FLOAT_EQ(later.headingSpeed, 0.75f) << "only its making sets the speed";
}

TEST_F(FlyOrdnance, AShardDrawsItsHeadingAndClimbAtItsMakingThenAgesAndFalls) {
    const uint32_t before = cursor();
    // The draws are used in this order. 725 is two full turns and 5 degrees, so the heading shows
    // that the value is reduced to a circle.
    script({7, 725, 13});
    FlyRecord& s = rec(gFlyPool.createFlyAt(1, MID, MID, 60, 40, 0));
    EXPECT_EQ(stepsSince(before), 3) << "its random value, then the heading and the climb";
    EXPECT_FLOAT_EQ(s.heading, 5.0f);
    EXPECT_FLOAT_EQ(s.verticalSpeed, 0.8f);
    EXPECT_FLOAT_EQ(s.headingSpeed, 0.5f);
    EXPECT_EQ(s.trailCopyLevel, 0);
    gFlyPool.updateAll();
    gFlyPool.updateAll();
    // For a shard trailCopyLevel is its age in ticks, while for a blast the same field holds its
    // size.
    EXPECT_EQ(s.trailCopyLevel, 2);
    EXPECT_NEAR(s.verticalSpeed, 0.6f, 1e-5f);
}

TEST_F(FlyOrdnance, AShardStrikesOnlyOnceItsAgeIsAbove20) {
    PeepRecord& raptor = gPeepManager.peeps[support::SmallWorld::placePeep(RAPTOR, TILE, TILE, 2)];
    raptor.state = OBJECT_LIVE;
    const int32_t hp = raptor.hitPoints;
    FlyRecord& s = rec(gFlyPool.createFlyAt(1, MID, MID, 30, 40, 0));
    // Without speed across, the shard stays over the raptor's tile, so its age alone decides when
    // it strikes.
    s.headingSpeed = 0.0f;
    s.verticalSpeed = 0.5f;
    int32_t struckOnTick = 0;
    // After tick n the age is n. The entry of tick 21 still sees 20, which is not above 20; that
    // of tick 22 sees 21 and strikes.
    for (int32_t tick = 1; tick <= 30 && struckOnTick == 0; ++tick) {
        gFlyPool.updateAll();
        if (raptor.hitPoints != hp) struckOnTick = tick;
    }
    // The tile entry of the flight step comes before the behaviour ages it.
    EXPECT_EQ(struckOnTick, 22);
    EXPECT_EQ(raptor.hitPoints, hp - 500);
}

// Where an explosion was made: the effects are gone and their slots taken
// again long before a blast has done.
struct Made {
    int32_t x, y, z, toZ;
};

class MissileBlast : public FlyOrdnance {
protected:
    // The explosions of each tick of a blast of the size at the tile's
    // centre, from its making (tick 0) until it is removed.
    static std::vector<std::vector<Made>> run(int32_t size, int32_t x = MID, int32_t y = MID) {
        std::vector<std::vector<Made>> ticks;
        // Read before the making, because the blast sets off its first explosion while it is being
        // made.
        uint32_t before = gGameMode.nextSerial;
        const int32_t slot = gFlyPool.createFlyAt(1, x, y, 40, 45, 0);
        FlyRecord& b = rec(slot);
        // The missile sets the size after the making, as the impact does.
        b.trailCopyLevel = static_cast<int16_t>(size);
        const uint32_t serial = b.serial;
        for (int32_t t = 0; t < 400; ++t) {
            if (t > 0) {
                before = gGameMode.nextSerial;
                gFlyPool.updateAll();
            }
            std::vector<Made> made;
            for (int32_t s : madeSince(before, 17)) {
                const FlyRecord& e = rec(s);
                made.push_back({e.pixelX, e.pixelY, e.height, e.destZ});
            }
            // Stored before the check for removal, so the tick that removes the blast has an entry
            // too and the length of the result counts it.
            ticks.push_back(made);
            if (b.serial != serial || (b.state != FLY_LIVE && b.state != FLY_NEW)) break;
        }
        return ticks;
    }
};

TEST_F(MissileBlast, RingsOfCounterPointsEveryEighthTickUntilPastItsSize) {
    const std::vector<std::vector<Made>> ticks = run(101);
    // The counter is 1 at the making and the blast goes once it exceeds its size plus one, so a
    // run has size + 2 entries: 101 gives 103.
    ASSERT_EQ(ticks.size(), 103u) << "removed when its counter passes 102";
    for (size_t t = 0; t < ticks.size(); ++t) {
        const size_t c = t + 1;
        // Rings come at counters 1, 9, 17 and so on up to 97, each with as many points as the
        // counter.
        EXPECT_EQ(ticks[t].size(), c % 8 == 1 ? c : 0u) << "counter " << c;
    }
    // The ring of 9 lies on a circle of 9 pixels, truncated toward zero.
    std::set<std::pair<int32_t, int32_t>> points;
    for (const Made& e : ticks[8]) {
        // A set drops repeats, so finding nine entries below proves that the nine points differ.
        points.insert({e.x - MID, e.y - MID});
        EXPECT_EQ(e.z, 42);
        EXPECT_EQ(e.toZ, 16);
        const double r = std::hypot(e.x - MID, e.y - MID);
        // Each pixel truncated: up to a pixel further out on the west and north.
        EXPECT_GT(r, 7.5);
        EXPECT_LT(r, 10.5);
    }
    EXPECT_EQ(points.size(), 9u);
    EXPECT_EQ(points.count({0, 9}), 1u) << "the first point lies due south";
    EXPECT_EQ(ticks[0][0].x, MID);
    EXPECT_EQ(ticks[0][0].y, MID) << "a ring of one is the blast's own point";
}

TEST_F(MissileBlast, ASmallBlastWaitsTenTicksAndEveryBlastGoesPastItsSizePlusOne) {
    const std::vector<std::vector<Made>> small = run(30);
    ASSERT_EQ(small.size(), 32u);
    // Its making runs before its maker gives it its size: that first ring
    // of one goes off whatever the size.
    for (size_t t = 1; t < small.size(); ++t) {
        const size_t c = t + 1;
        // With a size of 30 the ring at 9 is held back and only those at 17 and 25 go off.
        EXPECT_EQ(small[t].size(), c >= 10 && c % 8 == 1 ? c : 0u) << "counter " << c;
    }
    EXPECT_EQ(run(5).size(), 7u);
    // Even a size of 0 lasts until the counter reaches 2, which is the first value above 0 + 1.
    EXPECT_EQ(run(0).size(), 2u);
}

TEST_F(MissileBlast, PointsOffTheMapMakeNothingWhileTheOthersExplodeAndStrike) {
    // Every tile west of the blast's column, as far as its rings reach, is
    // taken off the map.
    for (int32_t y = TILE - 15; y <= TILE + 15; y += 15) world().flagSquare(TILE - 15, y, 15, TILE_OFF_MAP);
    // The three squares cover the 15 columns west of the blast. The widest ring, at 97 pixels,
    // reaches 13 tiles at most, so no western point lands beyond them.
    ASSERT_EQ(MapView::isOnMap(TILE - 1, TILE), 0);
    PeepRecord& east = gPeepManager.peeps[support::SmallWorld::placePeep(RAPTOR, TILE + 2, TILE, 2)];
    east.state = OBJECT_LIVE;
    // Enough hit points to outlast many strikes, so the peep is still there to be compared at the
    // end.
    east.hitPoints = 100000;
    const std::vector<std::vector<Made>> ticks = run(101);
    // Of the ring of 9 three points lie more than 4 pixels west, in the
    // column taken off (angles 40, 80 and 120).
    EXPECT_EQ(ticks[8].size(), 6u);
    for (const std::vector<Made>& tick : ticks)
        for (const Made& e : tick) EXPECT_EQ(MapView::isOnMap(e.x / 8, e.y / 8), 1) << "every explosion lies on the map";
    // Here the step is about 21 degrees: points 1 to 7 lie 6 or more pixels west and are lost,
    // while point 8 is only 3 pixels west and stays.
    EXPECT_EQ(ticks[16].size(), 10u) << "and the ring of 17 loses its seven western points";
    EXPECT_LT(east.hitPoints, 100000) << "the points on the map strike";
}

}  // namespace
