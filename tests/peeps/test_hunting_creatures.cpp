// The hunting and attacking creatures: the protoraptor's seizing, eating,
// leaping and clawing, the death angel, the dormancy and beam of the heavy
// creatures, the worm's picks, spits and jumps, and the raider's claims.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "people_fixture.h"
#include "search/path_codes.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// The test ground is centred on this tile. SetUp opens 40 tiles to each side of it, so both axes
// run from 210 to 290, and offsets such as X - 20 stay well inside.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;
constexpr int32_t PROTORAPTOR = 47;
constexpr int32_t CHICKEN = 48;
constexpr int32_t WORM = 52;
constexpr int32_t DEATH_ANGEL = 57;
constexpr int32_t OROX = 61;
constexpr int32_t GORILLOID = 67;
constexpr int32_t RAIDER = 69;
constexpr int32_t LIBRARY = 50;   // an interior structure with work
constexpr int32_t PLANTS = 129;

class HuntingTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        // The square must be laid after the base class has set up the world. The level of 50 is a
        // middling default: tests about closeness to the base or distance from it call
        // baseDistance again with their own value.
        world().walkableSquare(X - 40, Y - 40, 81);
        baseDistance(X - 40, Y - 40, 81, 50);
    }
    // Player 1's base distance over a square.
    static void baseDistance(int32_t x, int32_t y, int32_t size, int16_t value) {
        // Tiles off the map are skipped, so a square may overhang the map's edge. The entries
        // written are those of player 1, whatever the creature's owner is.
        for (int32_t j = y; j < y + size; ++j)
            for (int32_t i = x; i < x + size; ++i)
                if (MapView::isOnMap(i, j) != 0) gMapGrid.baseDistance[1][SmallWorld::slot(i, j)] = value;
    }
    // Runs the peep's own behaviour for one tick and nothing around it. A test that needs the peep
    // to walk or its animation to play goes through gPeepManager.updatePeeps() or sprite.tick(),
    // or sets sprite.finished itself.
    static void update(int32_t slot) { peep(slot).updateByKind(slot); }
    // A live structure with its centre, as the placement leaves it.
    StructureRecord& structure(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
        // The reference returned points into the manager's own records, so a test can change the
        // structure through it and the next update sees the change. The centre is the corner plus
        // half the footprint rounded down: a footprint of 5 at corner 250 has its centre at 252.
        world().putStructure(slot, type, owner, x, y);
        StructureRecord& r = gStructureManager.records[slot];
        r.centreX = static_cast<uint16_t>(x + r.def()->footprint / 2);
        r.centreY = static_cast<uint16_t>(y + r.def()->footprint / 2);
        r.operating = 1;
        return r;
    }
    // A record counts while its state is nonzero, so a kind left behind in a free slot is not
    // mistaken for a live fly.
    static int32_t countFlies(int32_t type) {
        int32_t n = 0;
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != 0 && f.kind == type) ++n;
        return n;
    }
    // Gives null when no live fly has the kind, so callers check the count or the pointer before
    // they read the record.
    static const FlyRecord* firstFly(int32_t type) {
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != 0 && f.kind == type) return &f;
        return nullptr;
    }
};

// ---- Protoraptor ------------------------------------------------------------------

struct SeizeCase {
    const char* what;
    // 16 is roaming, 5100 is charging at a structure and 5103 is holding a seized chicken.
    int32_t raptorActivity;
    // How far the peep is into its step. The cases take 0 and 8 as standing on a tile boundary and
    // 4 as between two tiles.
    int32_t subStep;
    int32_t chickenActivity;
    int32_t chickenDx;  // the chicken's tile east of the protoraptor's
    bool seized;
};

TEST_F(HuntingTest, AChickenIsSeizedOnlyBetweenTilesWhileRoamingAndNeverFromAFarmersCraft) {
    // Each refused case differs from the first one in a single value, so a failure points at the
    // rule that broke. Chicken activities 5111 and 5113 are refused while 5112 between them is
    // accepted, so the check cannot be a plain range.
    const SeizeCase cases[] = {
        {"roaming, on a tile boundary", 16, 8, 1, 1, true},
        {"roaming, a step just begun", 16, 0, 5112, 1, true},
        {"roaming, halfway through a step", 16, 4, 1, 1, false},
        {"charging at a structure", 5100, 8, 1, 1, false},
        {"the chicken hangs under the craft", 16, 8, 5111, 1, false},
        {"the chicken is being lowered", 16, 8, 5113, 1, false},
        {"the chicken is already killed", 16, 8, 2001, 1, false},
        {"two tiles away", 16, 8, 1, 2, false},
    };
    for (const SeizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one test body, so the game is reset for each, and SetUp has to follow to
        // lay the ground and base distances again. The references to the peeps are taken after
        // that.
        support::resetGame();
        SetUp();
        const int32_t raptor = place(PROTORAPTOR, X, Y);
        const int32_t chicken = place(CHICKEN, X + c.chickenDx, Y);
        PeepRecord& r = peep(raptor);
        PeepRecord& h = peep(chicken);
        // Both animals are given paths so that stopping can be seen: a seizure turns the path
        // length into -1, while a spared chicken must keep its 4 steps.
        r.walkStraight(6, DIRECTION_UP);
        r.activity = static_cast<uint16_t>(c.raptorActivity);
        r.subStep = static_cast<int16_t>(c.subStep);
        r.repeatCount = 5;
        h.activity = static_cast<uint16_t>(c.chickenActivity);
        h.walkStraight(4, DIRECTION_RIGHT);
        update(raptor);
        if (c.seized) {
            EXPECT_EQ(r.activity, 5103);
            EXPECT_EQ(r.targetIndex, chicken);
            // A slot number can pass to another peep, so a target is stored as slot and serial
            // together. Both animals keep the pair for each other, and the later steps compare it.
            EXPECT_EQ(r.targetSerial, h.serial);
            EXPECT_EQ(r.pathLength, -1) << "the protoraptor stops";
            EXPECT_EQ(h.activity, 17);
            EXPECT_EQ(h.pathLength, -1) << "the chicken stands still";
            EXPECT_EQ(h.attackTargetIndex, raptor) << "the chicken knows its seizer";
            EXPECT_EQ(h.attackTargetSerial, r.serial);
        } else {
            EXPECT_EQ(r.activity, c.raptorActivity);
            EXPECT_EQ(h.activity, c.chickenActivity);
            EXPECT_EQ(h.pathLength, 4);
            // Slot 0 stands for no peep, so 0 here means that the chicken was never told of a
            // seizer.
            EXPECT_EQ(h.attackTargetIndex, 0);
        }
    }
}

// Eating takes several ticks: the seizure sets 5103, the bite starts once the protoraptor has
// stopped walking, and the chicken dies when the bite has finished. The later parts break this
// chain by the protoraptor's death and by a stale serial.
TEST_F(HuntingTest, TheProtoraptorEatsItsChickenAndAFallenOneLetsItsChickenGo) {
    const int32_t raptor = place(PROTORAPTOR, X, Y);
    const int32_t chicken = place(CHICKEN, X + 1, Y + 1);
    PeepRecord& r = peep(raptor);
    PeepRecord& h = peep(chicken);
    r.walkStraight(4, DIRECTION_UP);
    r.activity = 16;
    update(raptor);
    ASSERT_EQ(r.activity, 5103);
    r.walking = 0;  // the step it was on has ended
    update(raptor);
    EXPECT_EQ(r.sprite.action, 4) << "it bites";
    EXPECT_EQ(r.sprite.getProperty(PROP_FACING_8), DIRECTION_DOWN_RIGHT) << "towards the chicken";
    update(raptor);
    EXPECT_EQ(h.activity, 17) << "not before the bite has played";
    // update() does not advance the animation, so the end of the bite is set by hand. This is what
    // allows the next tick to kill the chicken and send the protoraptor back to roaming.
    r.sprite.finished = 1;
    update(raptor);
    EXPECT_EQ(h.activity, 2001) << "eaten";
    EXPECT_EQ(r.activity, 16);
    EXPECT_EQ(r.sprite.action, 0);

    // Another protoraptor that falls while it holds its chicken is no
    // longer eating it, which the chicken goes by.
    const int32_t second = place(PROTORAPTOR, X - 10, Y);
    const int32_t other = place(CHICKEN, X - 10, Y - 1);
    PeepRecord& s = peep(second);
    s.walkStraight(4, DIRECTION_LEFT);
    s.activity = 16;
    update(second);
    ASSERT_EQ(s.activity, 5103);
    ASSERT_EQ(peep(other).attackTargetIndex, second);
    // The dying protoraptor does not touch the chicken. It merely leaves activity 5103, and the
    // chicken lets itself go on its own next update when it finds that its seizer is no longer
    // eating. A change to either side has to keep this agreement.
    s.dead = 1;
    update(second);
    EXPECT_NE(s.activity, 5103);
    EXPECT_EQ(s.sprite.action, 6);
    EXPECT_EQ(peep(other).activity, 17) << "the chicken's own behaviour frees it";
    update(other);
    EXPECT_EQ(peep(other).activity, 1) << "and does, on its next step";

    // A chicken whose slot went to another peep is not the one eaten.
    const int32_t third = place(PROTORAPTOR, X + 10, Y);
    PeepRecord& t = peep(third);
    t.activity = 5103;
    t.targetIndex = static_cast<int16_t>(other);
    // One more than the real serial plays the part of a reused slot. The bite is already finished,
    // so the one thing that can save the chicken is the serial check, and the protoraptor must
    // still return to roaming.
    t.targetSerial = peep(other).serial + 1;
    t.sprite.setProperty(PROP_ACTION, 4);
    t.sprite.finished = 1;
    update(third);
    EXPECT_EQ(peep(other).activity, 1) << "not eaten";
    EXPECT_EQ(t.activity, 16);
}

struct LeapCase {
    const char* what;
    int16_t countdown;
    int16_t pathIndex;
    int16_t pathLength;
    // Because 0 means no turn, a case cannot put its turn on the very first step. The code put
    // there is (firstCode + 2) % 8, a quarter turn from the run: up, 0, becomes right, 2.
    int32_t differentAt;  // a code unlike the first at pathIndex + this; 0 none
    int32_t firstCode;
    bool leaps;
    // The reason for a refusal shows in the countdown: 20 after a leap, 10 after a turn in the
    // run, 0 when the run is diagonal or too short, and one less than before while it is still
    // counting.
    int16_t countdownAfter;
};

TEST_F(HuntingTest, AProtoraptorLeapsOnlyOnAStraightRunWellShortOfItsEnd) {
    // The run needs five equal codes, the current one and the next four, so a turn at offset 5 is
    // allowed and one at offset 3 is not. With a path of 12, index 5 leaves 7 steps and leaps,
    // while index 6 leaves 6 and does not. The refused turn starts at index 2, where 10 steps are
    // left, so shortness cannot be its reason.
    const LeapCase cases[] = {
        {"still counting down", 3, 0, 12, 0, DIRECTION_UP, false, 2},
        {"five straight steps ahead", 1, 0, 12, 0, DIRECTION_RIGHT, true, 20},
        {"a turn right after the five", 1, 0, 12, 5, DIRECTION_DOWN, true, 20},
        {"a turn among the next four", 1, 2, 12, 3, DIRECTION_UP, false, 10},
        {"a diagonal step first", 1, 0, 12, 0, DIRECTION_UP_RIGHT, false, 0},
        {"six short of the end", 1, 6, 12, 0, DIRECTION_UP, false, 0},
        {"seven short of the end", 1, 5, 12, 0, DIRECTION_UP, true, 20},
    };
    // One protoraptor serves all cases without a reset, because each pass rewrites the path, the
    // path index and the countdown before asking.
    const int32_t raptor = place(PROTORAPTOR, X, Y);
    PeepRecord& r = peep(raptor);
    for (const LeapCase& c : cases) {
        SCOPED_TRACE(c.what);
        r.walkStraight(c.pathLength, c.firstCode);
        if (c.differentAt != 0) replacePathCode(r.pathCodes, c.pathIndex + c.differentAt, (c.firstCode + 2) % 8);
        r.pathIndex = c.pathIndex;
        r.repeatCount = c.countdown;
        EXPECT_EQ(r.canLeapAhead(), c.leaps);
        EXPECT_EQ(r.repeatCount, c.countdownAfter);
    }
}

TEST_F(HuntingTest, AProtoraptorChargesTheNearestStructureAndClawsItEveryFifthTick) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 8, Y);
    const int32_t before = target.hitPoints;
    const int32_t raptor = place(PROTORAPTOR, X, Y);
    PeepRecord& r = peep(raptor);
    r.activity = 16;
    // With the countdown at 0 the roaming protoraptor looks for a structure on its first update
    // instead of some ticks later.
    r.repeatCount = 0;
    update(raptor);
    ASSERT_EQ(r.activity, 5100);
    EXPECT_EQ(r.targetIndex, 3);
    EXPECT_EQ(r.targetSerial, target.serial);
    EXPECT_NE(r.strikeCell, 0);
    EXPECT_EQ(gMapGrid.structureIndex[r.strikeCell], 3) << "it strikes a tile of the structure";
    int32_t ticks = 0;
    // The cap of 300 ticks makes a protoraptor that never arrives fail at the assertion below
    // instead of hanging the test. The walk needs updatePeeps, which moves the peep as well as
    // running its behaviour.
    while (r.activity != 5102 && ticks < 300) {
        gPeepManager.updatePeeps();
        ++ticks;
    }
    ASSERT_EQ(r.activity, 5102) << "it arrives and claws";
    EXPECT_EQ(target.hitPoints, before);
    // From here the behaviour is stepped directly, so one call is one claw tick. Each fifth call
    // takes 40 hit points: 40 are gone after 5 calls and 80 after 10.
    for (int32_t k = 0; k < 4; ++k) update(raptor);
    EXPECT_EQ(target.hitPoints, before) << "four ticks of the five";
    update(raptor);
    EXPECT_EQ(target.hitPoints, before - 40);
    for (int32_t k = 0; k < 5; ++k) update(raptor);
    EXPECT_EQ(target.hitPoints, before - 80);

    // A structure that is gone sends it back to roam from where it stands.
    target.state = 3;
    // The loss is given a whole claw cycle of five ticks to be noticed. The wander centre must
    // then be the protoraptor's own cell, so that it does not walk back to where it roamed before
    // the charge.
    for (int32_t k = 0; k < 5; ++k) update(raptor);
    EXPECT_EQ(r.activity, 1);
    EXPECT_EQ(r.wanderCentre, r.cell);
}

TEST_F(HuntingTest, NowAndThenAClawStrikeThrowsAnExplosionBesideTheProtoraptor) {
    // Each value is built as 8 * q + k, and one draw decides both questions. The k picks the kind,
    // 13 + k: 3 gives 16, 7 gives 20 and 0 gives 13. The q decides whether anything is thrown:
    // 196, 199 and 396 throw, while 195, just below, does not.
    struct {
        int16_t r;
        int32_t type;  // 0 none
    } cases[] = {{196 * 8 + 3, 16}, {199 * 8 + 7, 20}, {195 * 8 + 7, 0}, {396 * 8, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        support::resetGame();
        SetUp();
        structure(3, LIBRARY, 1, X + 2, Y - 1);
        const int32_t raptor = place(PROTORAPTOR, X, Y);
        PeepRecord& r = peep(raptor);
        r.activity = 5102;
        r.targetIndex = 3;
        r.targetSerial = gStructureManager.records[3].serial;
        // The strike cell lies on the structure's left column, two tiles to the right of the
        // protoraptor. The explosion therefore has to appear at X + 1, on the tile between them.
        r.strikeCell = SmallWorld::slot(X + 2, Y);
        // Four ticks are already counted, so the single update below is the fifth, the one that
        // strikes and draws.
        r.repeatCount = 4;
        r.sprite.setProperty(PROP_FACING, DIRECTION_RIGHT);
        scriptRandom({c.r});
        update(raptor);
        const FlyRecord* f = nullptr;
        // All the kinds from 13 to 20 are searched, not just the expected one, so a wrong kind
        // fails the comparison and an unwanted explosion fails the null check.
        for (int32_t type = 13; type <= 20; ++type)
            if (const FlyRecord* g = firstFly(type)) f = g;
        if (c.type == 0) {
            EXPECT_EQ(f, nullptr);
        } else {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->kind, c.type);
            EXPECT_EQ(f->tileX, X + 1) << "on the tile it faces";
            EXPECT_EQ(f->tileY, Y);
            EXPECT_EQ(f->owner, 0);
        }
    }
}

// ---- Death angel ----------------------------------------------------------------------

TEST_F(HuntingTest, ADeathAngelWithoutATargetOneToFourStepsFromTheBaseStays) {
    for (int16_t v = 1; v <= 4; ++v) {
        SCOPED_TRACE(v);
        support::resetGame();
        SetUp();
        baseDistance(X - 40, Y - 40, 81, v);
        const int32_t angel = place(DEATH_ANGEL, X, Y, 3);
        PeepRecord& a = peep(angel);
        // The countdown runs out on this tick and is set to 20 by the search. Seeing 20 afterwards
        // proves that the angel looked and found nothing, rather than stood still because it was
        // still waiting.
        a.searchCountdown = 1;
        update(angel);
        EXPECT_EQ(a.searchCountdown, 20) << "it looked";
        EXPECT_EQ(a.activity, 1);
        EXPECT_EQ(a.walking, 0);
        EXPECT_EQ(a.targetX, X);
        EXPECT_EQ(a.targetY, Y);
    }
}

TEST_F(HuntingTest, ADeathAngelLivesFourHundredTicksThenRisesAndFades) {
    const int32_t angel = place(DEATH_ANGEL, X, Y, 3);
    PeepRecord& a = peep(angel);
    // The first update brings the age to 400 and the angel still lives; the second one starts its
    // death. The long search countdown keeps a search from getting in between.
    a.ageTicks = 399;
    a.searchCountdown = 100;
    update(angel);
    EXPECT_EQ(a.dead, 0);
    // Adding to a speed that is not a number gives the same again, and the height would follow it.
    // The speed must therefore be reset as the rise begins.
    a.verticalSpeed = std::numeric_limits<float>::quiet_NaN();
    a.heightF = 8.0f;
    update(angel);
    ASSERT_EQ(a.dead, 1);
    EXPECT_EQ(a.sprite.action, 6);
    EXPECT_EQ(a.verticalSpeed, 0.0f) << "a speed that is not a number starts again";
    float last = a.heightF;
    // The loop leaves as soon as the angel is no longer live, because the rise is checked for the
    // dying action alone. The speed bound allows 0.2 above 10.
    for (int32_t k = 0; k < 80 && a.state == PEEP_LIVE; ++k) {
        gPeepManager.updatePeeps();
        if (a.state != PEEP_LIVE) break;
        EXPECT_GT(a.heightF, last);
        EXPECT_LE(a.verticalSpeed, 10.0f + 0.2f);
        last = a.heightF;
    }
    EXPECT_EQ(a.state, PEEP_FADING_OUT) << "the dying action played";
    EXPECT_GT(a.height, 8);
}

// ---- Orox and gorilloid -------------------------------------------------------------

struct DormancyCase {
    int32_t kind;
    int16_t roamMode;
    int16_t distance;
    bool dormant;
};

TEST_F(HuntingTest, TheHeavyCreaturesSleepFarFromTheBaseUnlessTheirRoamModeWakesThem) {
    // A distance of 0 puts a creature to sleep just as 81 does, so it is not read as being at the
    // base; 80 still keeps an orox awake. Roam mode -1 wakes both kinds at either extreme, but
    // mode 1 wakes the gorilloid and not the orox.
    const DormancyCase cases[] = {
        {OROX, 0, 0, true},       {OROX, 1, 0, true},       {OROX, 1, 81, true},     {OROX, -1, 0, false},
        {OROX, -1, 200, false},   {OROX, 0, 80, false},     {OROX, 0, 30, false},    {GORILLOID, 0, 0, true},
        {GORILLOID, 0, 81, true}, {GORILLOID, 1, 0, false}, {GORILLOID, -1, 81, false}, {GORILLOID, 0, 1, false},
    };
    for (const DormancyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " roam " << c.roamMode << " distance " << c.distance);
        support::resetGame();
        SetUp();
        baseDistance(X - 40, Y - 40, 81, c.distance);
        const int32_t s = place(c.kind, X, Y, 0);
        PeepRecord& p = peep(s);
        p.roamMode = c.roamMode;
        p.searchCountdown = 50;
        update(s);
        // A sleeping creature's tick ends before anything is counted, so its age stays 0 and its
        // search countdown stays 50. An awake orox starts action 14 on this first tick; the
        // gorilloid stays in action 0.
        EXPECT_EQ(p.ageTicks, c.dormant ? 0u : 1u);
        EXPECT_EQ(p.searchCountdown, c.dormant ? 50 : 49);
        EXPECT_EQ(p.sprite.action, c.kind == OROX && !c.dormant ? 14 : 0);
    }
}

TEST_F(HuntingTest, AnOroxTiedToItsBaseRoamsAtADistanceFromItAndGoesFreeWithoutOne) {
    const int32_t s = place(OROX, X, Y, 0);
    PeepRecord& o = peep(s);
    o.roamMode = 1;
    baseDistance(X - 40, Y - 40, 81, 30);
    update(s);
    // With no base to keep to, the tie is dropped for good by setting the roam mode to -1, and the
    // search countdown is started at 100.
    EXPECT_EQ(o.roamMode, -1) << "player 0 has no orox base";
    EXPECT_EQ(o.searchCountdown, 100);

    StructureRecord& base = structure(4, 144, 0, X - 12, Y - 12);
    o.roamMode = 1;
    o.searchCountdown = 0;
    o.ageTicks = 1;
    // a = r % 20 - 10 and b = (r / 128) % 20 - 10: 395 gives 5 and -7,
    // pushed out to 15 and -17.
    scriptRandom({395});
    update(s);
    EXPECT_EQ(o.walking, 1);
    // One draw supplies both offsets: 395 % 20 is 15, less 10 is 5, and 395 / 128 is 3, less 10 is
    // -7. Each is moved 10 further from zero, which keeps the orox from choosing a spot on top of
    // its base.
    EXPECT_EQ(o.targetX, base.centreX + 15);
    EXPECT_EQ(o.targetY, base.centreY - 17);
}

TEST_F(HuntingTest, AnOroxBeamDrawsOnlyFromTheViewsGeneratorAndHitsOnEveryFacingTick) {
    // The same attack with the lights on and off: the same hits and the
    // same draws of the shared table.
    uint32_t drawn[2] = {};
    // The loop value is also the index into drawn, so it has to stay 0 or 1. A display setting
    // must not change how many shared values are drawn, or everything that draws later would come
    // out differently.
    for (const int32_t lights : {1, 0}) {
        SCOPED_TRACE(lights);
        support::resetGame();
        SetUp();
        gMapView.lightEffects = lights;
        const int32_t s = place(OROX, X, Y, 0);
        const int32_t victim = place(59, X + 3, Y, 1);
        PeepRecord& o = peep(s);
        o.roamMode = -1;
        // An age of 1 puts the orox past its first waking tick, on which it would take action 14
        // instead of going on with the attack.
        o.ageTicks = 1;
        o.activity = 5203;
        o.attackTargetKind = 2;
        o.attackTargetIndex = static_cast<int16_t>(victim);
        o.attackTargetSerial = peep(victim).serial;
        o.sprite.setProperty(PROP_ACTION, 4);
        // Far more than the three hits of 40 can take, so the victim survives and the attack does
        // not end in the middle of the count.
        peep(victim).hitPoints = 100000;
        peep(victim).maxHitPoints = 100000;
        // Facing up, it first turns towards the target on its right, and
        // hits on no turning tick.
        o.sprite.setProperty(PROP_FACING, DIRECTION_UP);
        const int32_t before = peep(victim).hitPoints;
        update(s);
        ASSERT_NE(o.sprite.facing, o.sprite.targetFacing);
        EXPECT_EQ(peep(victim).hitPoints, before);
        for (int32_t k = 0; k < 40 && o.sprite.facing != o.sprite.targetFacing; ++k) o.sprite.tick();
        ASSERT_EQ(o.sprite.facing, o.sprite.targetFacing);
        // The cursors are read after the turn has finished, so the difference covers the three
        // hitting ticks alone.
        const uint32_t cursor = gRandomTable.mainCursor;
        const uint32_t secondary = gRandomTable.secondaryCursor;
        for (int32_t k = 0; k < 3; ++k) update(s);
        EXPECT_EQ(o.activity, 5203);
        EXPECT_EQ(peep(victim).hitPoints, before - 3 * 40) << "40 a facing tick";
        EXPECT_EQ(gRandomTable.secondaryCursor, secondary);
        drawn[lights] = gRandomTable.mainCursor - cursor;
    }
    EXPECT_EQ(drawn[0], drawn[1]) << "the beam draws nothing of the shared table";
}

TEST_F(HuntingTest, TheDeathAngelAndTheGorilloidLooseOneProjectileAnActionAtTheirFrame) {
    struct Shooter {
        int32_t kind;
        int32_t activity;
        int32_t frame;
        int32_t startDx;  // from the shooter's pixel, facing the target on its right
        int32_t startZ;
    } cases[] = {{DEATH_ANGEL, 5122, 5, 10, 48}, {GORILLOID, 5203, 9, 0, 76}};
    for (const Shooter& c : cases) {
        SCOPED_TRACE(c.kind);
        support::resetGame();
        SetUp();
        const int32_t s = place(c.kind, X, Y, 3);
        const int32_t victim = place(59, X + 3, Y, 1);
        PeepRecord& p = peep(s);
        p.roamMode = -1;
        p.ageTicks = 1;
        p.activity = static_cast<uint16_t>(c.activity);
        p.attackTargetKind = 2;
        p.attackTargetIndex = static_cast<int16_t>(victim);
        p.attackTargetSerial = peep(victim).serial;
        p.sprite.setProperty(PROP_ACTION, 4);
        p.sprite.setProperty(PROP_FACING, DIRECTION_RIGHT);
        // The frame is set last, because starting an action puts the sprite back at its first
        // frame.
        p.sprite.setProperty(PROP_FRAME, c.frame);
        update(s);
        ASSERT_EQ(countFlies(48), 1);
        const FlyRecord& f = *firstFly(48);
        EXPECT_EQ(f.owner, 3);
        EXPECT_EQ(f.startX, p.pixelX + c.startDx);
        EXPECT_EQ(f.startY, p.pixelY);
        EXPECT_EQ(f.startZ, c.startZ);
        // Map pixels are eight to a tile, so a victim at tile 253 gives 2024.
        EXPECT_EQ(f.destX, peep(victim).tileX * 8) << "at the target's aim point";
        // A frame lasts longer than one tick, so a test for the frame number alone would fire
        // twice. The second update on the same frame must add no projectile.
        p.sprite.tick();  // the frame's second tick
        ASSERT_EQ(p.sprite.frame, c.frame);
        update(s);
        EXPECT_EQ(countFlies(48), 1) << "one an action";
    }
}

TEST_F(HuntingTest, AnOroxCloseToTheBaseWaitsForItsSearchAndOneFurtherOutClosesIn) {
    for (const int16_t v : {5, 30}) {
        SCOPED_TRACE(v);
        support::resetGame();
        SetUp();
        // Levels falling towards the west: v at the orox, v - 5 eight tiles west.
        baseDistance(X - 40, Y - 40, 81, v);
        // The lower patch covers X - 12 to X - 8, so its near edge is eight tiles west, and a
        // target no further east than X - 8 shows that the orox headed for it. The level there is
        // 25 in the far case and 0 in the close one.
        baseDistance(X - 12, Y - 2, 5, static_cast<int16_t>(v - 5));
        const int32_t s = place(OROX, X, Y, 0);
        PeepRecord& o = peep(s);
        o.roamMode = -1;
        o.ageTicks = 1;
        // The repeat countdown of 1 runs out on the first update and makes the orox decide whether
        // to move. The search countdown goes 3, 2, 1 and is set to 200 on the third update, so
        // waiting and searching can be told apart.
        o.searchCountdown = 3;
        o.repeatCount = 1;
        update(s);
        EXPECT_EQ(o.walking, v == 5 ? 0 : 1);
        if (v == 5) {
            update(s);
            EXPECT_EQ(o.searchCountdown, 1);
            EXPECT_EQ(o.walking, 0) << "it waits";
            update(s);
            EXPECT_EQ(o.searchCountdown, 200) << "and looks when its countdown runs out";
        } else {
            EXPECT_LE(o.targetX, X - 8);
        }
        EXPECT_GE(o.repeatCount, 200);
    }
}

// ---- Protean worm ---------------------------------------------------------------------

TEST_F(HuntingTest, AWormPicksANearStructureTwoTimesInSevenAndSpitsAtItSixTimesInSeven) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 4, Y - 1);
    const int32_t w = place(WORM, X, Y, 0);
    PeepRecord& worm = peep(w);
    for (int16_t r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        worm.activity = 16;
        // Passing through action 0 makes setting action 1 a real change, so the sprite starts
        // again at frame 0 even if the last pass left it in action 1.
        worm.sprite.setProperty(PROP_ACTION, 0);
        worm.sprite.setProperty(PROP_ACTION, 1);  // frame 0 of the surfacing
        // A leftover target that is not the structure. On the five values that pick nothing it
        // must be cleared to 0, not kept.
        worm.targetIndex = 7;
        // 70 is a multiple of 7, so r + 70 leaves the remainder r and the loop covers all seven
        // outcomes. The spit below does the same with 140.
        scriptRandom({static_cast<int16_t>(r + 70)});
        update(w);
        const bool picks = r == 4 || r == 5;
        EXPECT_EQ(worm.targetIndex, picks ? 3 : 0);
        if (picks) {
            EXPECT_EQ(worm.targetSerial, target.serial);
        }
        EXPECT_EQ(worm.activity, 16);
    }
    for (int16_t r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        worm.activity = 16;
        worm.sprite.setProperty(PROP_ACTION, 0);
        worm.sprite.setProperty(PROP_ACTION, 1);
        worm.sprite.setProperty(PROP_FRAME, 10);
        worm.targetIndex = 3;
        worm.targetSerial = target.serial;
        scriptRandom({static_cast<int16_t>(r + 140)});
        update(w);
        EXPECT_EQ(worm.activity, r < 6 ? 5120 : 5121);
        EXPECT_EQ(worm.sprite.action, r < 6 ? 4 : 5);
    }
    // No live target at frame 10: no spit, and nothing drawn.
    worm.activity = 16;
    worm.sprite.setProperty(PROP_ACTION, 0);
    worm.sprite.setProperty(PROP_ACTION, 1);
    worm.sprite.setProperty(PROP_FRAME, 10);
    // The index still names a standing structure, but the serial no longer matches, so it counts
    // as no target. The unchanged cursor shows that the target is checked before the draw.
    worm.targetSerial = target.serial + 1;
    const uint32_t cursor = gRandomTable.mainCursor;
    update(w);
    EXPECT_EQ(worm.activity, 16);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
}

TEST_F(HuntingTest, AWormsSpitFliesOnceFromItsMouthToTheStructureAndKnowsItsWorm) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 4, Y - 1);
    const int32_t w = place(WORM, X, Y, 2);
    PeepRecord& worm = peep(w);
    worm.activity = 5120;
    worm.targetIndex = 3;
    worm.targetSerial = target.serial;
    worm.sprite.setProperty(PROP_ACTION, 4);
    worm.sprite.setProperty(PROP_FRAME, 10);
    update(w);
    ASSERT_EQ(countFlies(31), 1);
    const FlyRecord& spit = *firstFly(31);
    EXPECT_EQ(spit.owner, 2);
    // The spit carries its worm as slot, serial and kind, so the worm can still be told from a
    // later peep in the same slot. Kind 2 marks the slot as a peep's, as it does for attack
    // targets.
    EXPECT_EQ(spit.homeSlot, w);
    EXPECT_EQ(spit.homeSerial, worm.serial);
    EXPECT_EQ(spit.homeKind, 2);
    EXPECT_EQ(spit.destX, target.centreX * 8);
    EXPECT_EQ(spit.destY, target.centreY * 8);
    EXPECT_EQ(spit.destZ, 40);
    worm.sprite.tick();  // the second tick of frame 10
    ASSERT_EQ(worm.sprite.frame, 10);
    update(w);
    EXPECT_EQ(countFlies(31), 1) << "one spit for the frame";
    worm.sprite.finished = 1;
    update(w);
    EXPECT_EQ(worm.activity, 16);
    EXPECT_EQ(worm.sprite.action, 1);
    // The surfacing goes on at frame 11, just past frame 10 where the spit is decided. Returning
    // to 10 would let the worm decide on a spit again in the same surfacing.
    EXPECT_EQ(worm.sprite.frame, 11);
}

// Whether the peep is in its cell's list.
bool listedInCell(int32_t slot) {
    const PeepRecord& p = gPeepManager.peeps[slot];
    // Slot 0 ends the list. The limit of five entries stops the walk if the links ever form a
    // loop, and it also means that a peep further down would be reported as not listed.
    for (int32_t s = gMapGrid.peepCellHead[p.cell], n = 0; s != 0 && n < 5; s = gPeepManager.peeps[s].nextInCell, ++n)
        if (s == slot) return true;
    return false;
}

TEST_F(HuntingTest, AWormLiesHiddenOutOfItsCellsListAndComesUpIntoIt) {
    const int32_t w = place(WORM, X, Y, 0);
    PeepRecord& worm = peep(w);
    // Two hidden ticks: the first update conceals the worm and the second brings the count to its
    // end, so the worm jumps and surfaces.
    worm.repeatCount = 2;
    update(w);
    EXPECT_EQ(worm.concealed, 1);
    EXPECT_FALSE(listedInCell(w)) << "hidden";
    EXPECT_EQ(worm.activity, 1);
    update(w);
    ASSERT_EQ(worm.activity, 16) << "it comes up";
    EXPECT_EQ(worm.concealed, 0);
    EXPECT_TRUE(listedInCell(w));
    EXPECT_NE(worm.cell, SmallWorld::slot(X, Y)) << "and has jumped";
    worm.sprite.finished = 1;
    update(w);
    EXPECT_EQ(worm.activity, 1);
    EXPECT_EQ(worm.concealed, 1);
    EXPECT_FALSE(listedInCell(w)) << "down again after its last jump";

    // In the map editor it shows where it lies.
    gGameMode.state = 12;
    update(w);
    EXPECT_EQ(worm.concealed, 0);
    EXPECT_TRUE(listedInCell(w));
}

struct JumpCase {
    const char* what;
    int32_t facing;
    bool lands;
};

TEST_F(HuntingTest, AWormJumpsThreeTilesOnlyOntoOpenGroundOnTheMapAwayFromTheBase) {
    const int32_t w = place(WORM, X, Y, 0);
    PeepRecord& worm = peep(w);
    // Around the worm: a structure up, blocking ground up-right, player 1's
    // base close on the right; open ground elsewhere.
    structure(3, LIBRARY, 1, X - 1, Y - 4);
    // Both marks are on the landing tile three tiles away, since that is where the jump ends. The
    // structure is placed so that its footprint covers the landing tile above the worm, (X, Y -
    // 3).
    gMapGrid.tileFlags[SmallWorld::slot(X + 3, Y - 3)] |= TILE_BLOCKING;
    gMapGrid.baseDistance[1][SmallWorld::slot(X + 3, Y)] = 5;
    const JumpCase cases[] = {
        {"into a structure", DIRECTION_UP, false},
        {"onto blocking ground", DIRECTION_UP_RIGHT, false},
        {"next to player 1's base", DIRECTION_RIGHT, false},
        {"onto open ground", DIRECTION_DOWN, true},
        {"onto open ground up-left", DIRECTION_UP_LEFT, true},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the worm back at its starting tile, since the cases that land have moved it. The
        // position is given in pixels, eight to a tile.
        worm.moveToPosition(X * 8, Y * 8, worm.height);
        worm.sprite.setProperty(PROP_FACING, c.facing);
        EXPECT_EQ(worm.canWormStepAhead(), c.lands);
        worm.wormStepForward();
        const int32_t x = c.lands ? X + 3 * TILE_DIRECTION_DX[c.facing] : X;
        const int32_t y = c.lands ? Y + 3 * TILE_DIRECTION_DY[c.facing] : Y;
        EXPECT_EQ(worm.tileX, x);
        EXPECT_EQ(worm.tileY, y);
        EXPECT_EQ(worm.cell, SmallWorld::slot(x, y));
        // The worm stands in the middle of its tile, 4 pixels in, and this holds after a refused
        // jump too.
        EXPECT_EQ(worm.pixelX, x * 8 + 4);
    }
    // Only the suitable directions are picked, by one draw.
    worm.moveToPosition(X * 8, Y * 8, worm.height);
    // Up, up-right and right are directions 0, 1 and 2 and are ruled out above, which leaves a
    // list of five. The draw is taken modulo the list's length, so 3 gives entry 3, which is 6,
    // left, and 5 wraps round to entry 0, which is 3.
    scriptRandom({3});
    EXPECT_EQ(worm.pickWormDirection(), DIRECTION_LEFT) << "entry 3 of 3, 4, 5, 6, 7";
    scriptRandom({5});
    EXPECT_EQ(worm.pickWormDirection(), DIRECTION_DOWN_RIGHT) << "entry 5 % 5";
}

TEST_F(HuntingTest, AWormAtTheMapsEdgeAmongStructuresNeverLeavesTheMapOrJumpsIntoOne) {
    // The worm starts two tiles in from the left end of a row, with
    // structures of another player round it, and surfaces over and over.
    int32_t x = 0;
    while (MapView::isOnMap(x, Y) == 0) ++x;
    world().walkableSquare(x, Y - 12, 25);
    // A level of 60 keeps player 1's base from ruling out any jump, so the map's edge and the
    // structures are what limit the worm here.
    baseDistance(x, Y - 12, 25, 60);
    structure(3, LIBRARY, 3, x + 4, Y - 1);
    structure(4, LIBRARY, 3, x, Y + 4);
    const int32_t w = place(WORM, x + 2, Y, 0);
    PeepRecord& worm = peep(w);
    int32_t jumps = 0;
    int32_t lastCell = worm.cell;
    for (int32_t t = 0; t < 3000; ++t) {
        gPeepManager.updatePeeps();
        ASSERT_EQ(MapView::isOnMap(worm.tileX, worm.tileY), 1) << "tick " << t;
        ASSERT_EQ(worm.cell, MapView::tileToSlot(worm.tileX, worm.tileY)) << "tick " << t;
        ASSERT_EQ(gMapGrid.structureIndex[worm.cell], 0) << "tick " << t;
        ASSERT_EQ(gMapGrid.tileFlags[worm.cell] & (TILE_OFF_MAP | TILE_ANY_STRUCTURE), 0u) << "tick " << t;
        // Counting the cell changes guards against an empty success: a worm that never moved would
        // pass every check above.
        if (worm.cell != lastCell) ++jumps;
        lastCell = worm.cell;
    }
    EXPECT_GT(jumps, 10) << "it did jump about";
}

// ---- Raider ------------------------------------------------------------------------------

TEST_F(HuntingTest, ARaiderWhoseTargetIsWreckedOnTheWayPicksAnotherAndAFallenRaidersClaimsAreFree) {
    StructureRecord& first = structure(3, LIBRARY, 1, X + 8, Y);
    StructureRecord& second = structure(4, LIBRARY, 1, X - 20, Y);
    const int32_t s = place(RAIDER, X, Y, 0);
    PeepRecord& r = peep(s);
    update(s);
    ASSERT_EQ(r.activity, 2);
    EXPECT_EQ(r.attackTargetIndex, 3) << "the nearer one";
    // The structure stores the slot of the raider that has chosen it, and 0 means free. The raider
    // has to clear the claim whenever it gives up, finishes or dies, or no other raider would take
    // the structure.
    EXPECT_EQ(first.raiderClaim, s);
    EXPECT_EQ(r.walking, 1);
    EXPECT_EQ(r.targetX, r.raidSpotX);

    // The target is wrecked by someone else on the way.
    first.damage = 100;
    // The raider looks at its target again when this wait runs out, so 1 makes the very next
    // update notice the wreck.
    r.waitTicks = 1;
    update(s);
    EXPECT_EQ(r.activity, 1);
    EXPECT_EQ(r.pathLength, -1);
    // Dropping the path does not end the step under way. The raider picks its next target once it
    // stands still, so the step is played out first.
    for (int32_t k = 0; k < 20 && r.walking != 0; ++k) gPeepManager.updatePeeps();
    ASSERT_EQ(r.walking, 0);
    update(s);
    EXPECT_EQ(r.activity, 2);
    EXPECT_EQ(r.attackTargetIndex, 4);
    EXPECT_EQ(second.raiderClaim, s);

    // It falls on its way: the claim goes with it.
    r.dead = 1;
    update(s);
    EXPECT_EQ(second.raiderClaim, 0);
    EXPECT_EQ(r.sprite.action, 2);
    // The first structure is wrecked, so the second is the one left to choose, and it can be
    // chosen because its claim was cleared.
    const int32_t next = place(RAIDER, X - 2, Y, 0);
    update(next);
    EXPECT_EQ(peep(next).attackTargetIndex, 4) << "the fallen raider's target is free";
}

TEST_F(HuntingTest, ARaiderOnItsSpotWrecksTheStructureAndIsGone) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 8, Y);
    const int32_t s = place(RAIDER, X, Y, 0);
    PeepRecord& r = peep(s);
    r.activity = 2;
    r.attackTargetIndex = 3;
    r.attackTargetSerial = target.serial;
    r.raidSpotX = X;
    r.raidSpotY = Y;
    // The test enters activity 2 directly, so the claim that choosing a target would have made is
    // set by hand. Otherwise its release at the end would prove nothing.
    target.raiderClaim = static_cast<uint16_t>(s);
    update(s);
    ASSERT_EQ(r.activity, 3);
    EXPECT_EQ(r.sprite.action, 3);
    update(s);
    EXPECT_EQ(target.damage, 0) << "not before the wreck has played";
    r.sprite.finished = 1;
    update(s);
    EXPECT_EQ(target.damage, 100);
    EXPECT_EQ(r.state, PEEP_TO_DELETE);
    EXPECT_EQ(target.raiderClaim, 0);

    // Off its spot it gives the structure up.
    const int32_t t = place(RAIDER, X - 3, Y, 0);
    StructureRecord& other = structure(4, LIBRARY, 1, X - 20, Y + 10);
    PeepRecord& q = peep(t);
    q.activity = 2;
    q.attackTargetIndex = 4;
    q.attackTargetSerial = other.serial;
    q.raidSpotX = X + 30;
    q.raidSpotY = Y;
    other.raiderClaim = static_cast<uint16_t>(t);
    update(t);
    EXPECT_EQ(q.activity, 1);
    EXPECT_EQ(other.raiderClaim, 0);
}

TEST_F(HuntingTest, ARaiderCrossingAFloorTurnsAsideToHideAtPlantsAndThenGoesOnToItsSpot) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 20, Y - 12);
    // A floor east of the raider with plants on it.
    support::putFloor(900, X, Y - 3, 20);
    for (int32_t y = Y - 3; y < Y + 17; ++y)
        for (int32_t x = X; x < X + 20; ++x) SmallWorld::flags(x, y) |= TILE_STRUCTURE_FLOOR;
    StructureRecord& plants = structure(5, PLANTS, 1, X + 4, Y);
    const int32_t s = place(RAIDER, X + 1, Y, 0);
    PeepRecord& r = peep(s);
    r.activity = 2;
    r.attackTargetIndex = 3;
    r.attackTargetSerial = target.serial;
    // Twelve steps right from X + 1 end at X + 13, so the path and the target below agree.
    r.walkStraight(12, DIRECTION_RIGHT);
    r.targetX = X + 13;  // its raid spot
    r.targetY = Y;
    r.waitTicks = 1;
    update(s);
    ASSERT_EQ(r.activity, 49);
    EXPECT_EQ(r.diverted, 1);
    // The raid spot takes over the old destination because the target fields are needed for the
    // hiding place. Without this copy the raider could not find its way on after hiding.
    EXPECT_EQ(r.raidSpotX, X + 13) << "where it was going";
    EXPECT_EQ(r.raidSpotY, Y);
    EXPECT_EQ(r.targetIndex, 5);
    EXPECT_EQ(r.targetSerial, plants.serial);
    EXPECT_EQ(plants.plantsBusy, 2);
    EXPECT_EQ(r.pathLength, -1);
    // The hiding place is kept here to compare with where the raider ends up, since walking on to
    // the spot later overwrites the target.
    const int32_t hideX = r.targetX;
    const int32_t hideY = r.targetY;
    for (int32_t k = 0; k < 20 && r.walking != 0; ++k) gPeepManager.updatePeeps();
    ASSERT_EQ(r.walking, 0);
    update(s);
    EXPECT_EQ(r.activity, 50);
    for (int32_t k = 0; k < 200 && r.activity == 50; ++k) gPeepManager.updatePeeps();
    ASSERT_EQ(r.activity, 51) << "it reached the plants";
    EXPECT_EQ(r.tileX, hideX);
    EXPECT_EQ(r.tileY, hideY);
    EXPECT_EQ(r.sprite.action, 4);
    // Once diverted it does not turn aside again, and after its wait it
    // walks on to its spot.
    r.waitTicks = 1;
    update(s);
    EXPECT_EQ(r.activity, 2);
    EXPECT_EQ(r.walking, 1);
    EXPECT_EQ(r.targetX, X + 13);
    r.waitTicks = 1;
    update(s);
    EXPECT_EQ(r.activity, 2) << "no second diversion";
}

TEST_F(HuntingTest, ARaiderHidingAtPlantsHoldsThemAndLetsThemGoWhenItFalls) {
    StructureRecord& target = structure(3, LIBRARY, 1, X + 8, Y);
    StructureRecord& plants = structure(5, PLANTS, 1, X - 6, Y - 6);
    const int32_t s = place(RAIDER, X, Y, 0);
    PeepRecord& r = peep(s);
    r.activity = 50;
    r.attackTargetIndex = 3;
    r.attackTargetSerial = target.serial;
    r.targetIndex = 5;
    r.targetSerial = plants.serial;
    r.diverted = 1;
    // The raider is already standing still in activity 50, so one update counts as its arrival and
    // starts the 240 ticks of hiding.
    update(s);
    EXPECT_EQ(r.activity, 51);
    EXPECT_EQ(r.waitTicks, 240);
    EXPECT_EQ(plants.plantsBusy, 2);
    plants.plantsBusy = 0;  // the plants' own tick wears the hold down
    update(s);
    EXPECT_EQ(plants.plantsBusy, 2) << "held again while it hides";
    r.dead = 1;
    update(s);
    // A dying raider clears the hold at once rather than leaving it to wear down.
    EXPECT_EQ(plants.plantsBusy, 0);
}

}  // namespace
