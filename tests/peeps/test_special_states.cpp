// Death and cold storage, the fribulan's shots, guard duty and its gun
// light, the acts of a breakdown, the hold for the player's selection and
// the litter colonists drop.
#include <gtest/gtest.h>

#include <vector>

#include "use_fixture.h"
#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/presentation_random.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "net/multiplayer_manager.h"
#include "support/sprite_set_writer.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::UseTest;

// Peeps are put straight into an activity by writing their fields, then stepped until the state
// under test ends or changes. Some tests run the whole colonist update with the animation, others
// the special state handler alone, so that one decision can be checked without the rest of the
// behaviour. Results are read from the peep and from the shared pools it acts on: flies, beams,
// structures and the speech queue. Since those are globals, tests with several cases call SetUp
// again before each one. Targets are held as slot and serial, and raising a serial stands for the
// target's removal.
constexpr int32_t CRYO_UNIT = 119;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t BRIDGE = 35;
constexpr int32_t CARRIER_FLY = 79;
constexpr int32_t SHOT_FLY = 33;
constexpr int32_t LITTER_FLY = 75;

// Counting starts at slot 1, since createFlyAt answers 0 for failure and slot 0 is therefore no
// fly. A record with state 0 is free and its old type must not count.
int32_t countFlies(int32_t type) {
    int32_t n = 0;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state != 0 && f.typeCopy() == type) ++n;
    }
    return n;
}

// Tests clear the flies between steps so that whatever is counted next was made by the next step.
void freeFliesOfType(int32_t type) {
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        if (gFlyPool.records[s].state != 0 && gFlyPool.records[s].typeCopy() == type) gFlyPool.freeFly(s);
    }
}

// A beam entry is in use while its lifetime is above 0.
int32_t beamCount() {
    int32_t n = 0;
    for (const Beam& b : gMapView.beams) n += b.lifetime > 0 ? 1 : 0;
    return n;
}

// The requests queued with the phrase first.
std::vector<SpeechRequest> queuedWith(int32_t phrase) {
    // The requests are copied, so the result does not change when the queue does.
    std::vector<SpeechRequest> found;
    for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) {
        if (gSpeechManager.queue[i].phrase[0] == phrase) found.push_back(gSpeechManager.queue[i]);
    }
    return found;
}

// Adds to the use fixture the ways to step a peep and the set-up for cold storage. The aim takes
// time to turn a peep, so tests of shots call turned() between an aiming step and a firing one.
class SpecialStateTest : public UseTest {
protected:
    // One behaviour tick with the animation.
    static void tick(PeepRecord& p) {
        // Behaviour runs before the animation, so what it sees of the sprite, such as a finished
        // action, was left by the tick before.
        p.updateColonist();
        p.sprite.tick();
    }
    static void handler(PeepRecord& p) {
        // Each call gets a fresh tick record and the sprite is not advanced, so the animation and
        // the turning stand still unless the test moves them.
        ColonistTick t;
        p.runSpecialStateHandler(t);
    }
    // The peep has turned to the facing its last aim asked for.
    static void turned(PeepRecord& p) { p.sprite.facing = p.sprite.targetFacing; }

    // A cryo unit of player 1 with its place live and free.
    StructureRecord& cryoUnit(int32_t slot, int32_t x, int32_t y) {
        StructureRecord& s = structure(slot, CRYO_UNIT, x, y);
        // The number given for the place depends on the structure's slot, so units in different
        // slots do not share one.
        givePlace(s, 0, 300 + slot);
        return s;
    }
    // The colonist, killed, is taken away by its carrier once the carrier
    // shows its pick-up frame; the ticks until it is in cold storage.
    static int32_t carryAway(PeepRecord& p) {
        // The limit turns a body that is never taken away into -1, which callers catch by asking
        // for a result above 0.
        for (int32_t t = 1; t <= 400; ++t) {
            tick(p);
            if (p.activity == ACTIVITY_BODY_CARRIED) {
                // While the body is carried, targetIndex holds the carrier's fly slot. Setting the
                // frame by hand replaces the flight up to the pick-up, and the null check covers a
                // carrier that has already gone.
                if (FlyRecord* f = gFlyPool.flyInSlot(p.targetIndex)) f->sprite.frame = 26;
            }
            if (p.activity == ACTIVITY_CRYO_WAIT) return t;
        }
        return -1;
    }
};

// ---- Dying -----------------------------------------------------------------------------

TEST_F(SpecialStateTest, TheDyingPoseFollowsTheFloor) {
    struct Case {
        const char* where;
        bool structureThere;
        bool floor;
        int32_t action;
    };
    // The middle case separates the two conditions: a structure over the cell whose floor is not
    // opened still gives the outdoor pose 23, and the opened floor gives 6.
    const Case cases[] = {
        {"open ground", false, false, 23},
        {"a structure without its floor", true, false, 23},
        {"a structure floor", true, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SetUp();
        if (c.structureThere) {
            StructureRecord& s = structure(5, WAREHOUSE, X - 1, Y - 1);
            if (c.floor) openFootprint(s);
        }
        PeepRecord& p = colonist();
        // The peep starts hidden and holding a part, as if it died while using something, so the
        // first tick has both to undo.
        p.dead = 1;
        p.hidden = 1;
        p.partObjectAttached = 1;
        p.updateColonist();
        EXPECT_EQ(p.sprite.action, c.action);
        EXPECT_EQ(p.hidden, 0);  // back on the map to be seen dying
        EXPECT_EQ(p.partObjectAttached, 0);
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);  // nothing more on that tick
    }
}

// A free cryo unit is within reach, so it is the peep's kind and not a lack of room that keeps it
// out of cold storage. The fade must also come without a carrier being made.
TEST_F(SpecialStateTest, ADeadTouristFadesAfterItsAnimationAndNeverReachesColdStorage) {
    cryoUnit(6, X + 5, Y);
    PeepRecord& p = colonist(35);
    p.dead = 1;
    int32_t ticks = 0;
    while (p.state == PEEP_LIVE && ticks < 400) {
        tick(p);
        ++ticks;
        EXPECT_NE(p.activity, ACTIVITY_BODY_CARRIED);
        EXPECT_NE(p.activity, ACTIVITY_CRYO_WAIT);
    }
    EXPECT_EQ(p.state, PEEP_FADING_OUT);
    EXPECT_GT(ticks, 2);  // the animation played first
    EXPECT_EQ(countFlies(CARRIER_FLY), 0);
}

TEST_F(SpecialStateTest, ABodyIsCarriedOffAndFrozenInAFreeCryoUnitAfter4800Ticks) {
    const StructureRecord& unit = cryoUnit(6, X + 5, Y);
    PeepRecord& p = colonist();
    p.dead = 1;
    // The body belongs to player 1, and the advisor's line is expected on the machine where that
    // player is local.
    gMultiplayerManager.localPlayer = 1;
    ASSERT_GT(carryAway(p), 0);
    EXPECT_EQ(queuedWith(226).size(), 1u);  // the advisor tells of the body
    EXPECT_EQ(p.hidden, 1);
    // In the wait the body is off the map: hidden, with its tile and height zeroed. It gets a
    // position again from the cryo unit.
    EXPECT_EQ(p.tileX, 0);
    EXPECT_EQ(p.tileY, 0);
    EXPECT_EQ(p.height, 0);
    EXPECT_EQ(p.cryoWait, 4800);

    // The loop runs 4799 ticks and leaves the body waiting; the tick after it is the 4800th and
    // freezes it.
    for (int32_t t = 1; t < 4800; ++t) tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_WAIT);  // no sooner
    tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_FROZEN);
    // The same field that held the carrier's slot now holds the cryo unit's, so the two meanings
    // must not overlap in time.
    EXPECT_EQ(p.targetIndex, 6);
    EXPECT_EQ(p.health, 10000);
    // Freezing takes two ticks: the first one claims the unit and restores the health, and this
    // one places the body inside it, shows it again and sets dead to 2.
    tick(p);
    EXPECT_EQ(p.dead, 2);
    EXPECT_EQ(p.sprite.action, 65);
    EXPECT_EQ(p.hidden, 0);
    EXPECT_EQ(p.tileX, unit.tileX);
    EXPECT_EQ(p.tileY, unit.tileY);
    EXPECT_EQ(p.placementMode, PLACED_INSIDE);
    // The unit is taken: a second body finds no room there.
    EXPECT_EQ(gStructureManager.findFreeCryoUnit(1), 0);

    // A frozen body hit again does not die again.
    EXPECT_EQ(p.takeDamage(5000, 2), 0);
    EXPECT_EQ(p.health, 10000);
    EXPECT_EQ(p.dead, 2);

    // The unit removed: the body goes with it.
    gStructureManager.records[6].serial += 1;
    // The unit's slot is still filled, but its serial no longer matches the one the body kept, and
    // that is enough to delete the body.
    tick(p);
    EXPECT_EQ(p.state, PEEP_TO_DELETE);
}

TEST_F(SpecialStateTest, WithoutACarrierTheBodyGoesStraightToColdStorage) {
    // The pool has no room for a carrier.
    for (int32_t n = 0; n < FLY_SLOTS && gFlyPool.createFlyAt(0, X * 8, Y * 8, 8, CARRIER_FLY, 0) != 0; ++n) {}
    PeepRecord& p = colonist();
    p.dead = 1;
    // The carried activity must not appear even for one tick, because there would be no fly for it
    // to follow.
    int32_t ticks = 0;
    while (p.activity != ACTIVITY_CRYO_WAIT && ticks < 400) {
        tick(p);
        ++ticks;
        EXPECT_NE(p.activity, ACTIVITY_BODY_CARRIED);
    }
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_WAIT);
    EXPECT_EQ(p.hidden, 1);
}

TEST_F(SpecialStateTest, ACarrierThatIsGoneSendsTheBodyToColdStorageAtOnce) {
    PeepRecord& p = colonist();
    p.dead = 1;
    for (int32_t t = 0; t < 400 && p.activity != ACTIVITY_BODY_CARRIED; ++t) tick(p);
    ASSERT_EQ(p.activity, ACTIVITY_BODY_CARRIED);
    // A part-faded body shows that losing the carrier also clears the fade, so the body does not
    // enter cold storage half transparent.
    p.fadeLevel = 10;
    gFlyPool.freeFly(p.targetIndex);
    tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_WAIT);
    EXPECT_EQ(p.fadeLevel, 0);
}

TEST_F(SpecialStateTest, WithoutAFreeCryoUnitTheBodyAsksEvery40Ticks) {
    PeepRecord& p = colonist();
    p.activity = ACTIVITY_CRYO_WAIT;
    p.dead = 1;
    // One tick is left of the wait, so the next tick searches for a unit, finds none and sets the
    // wait to 40.
    p.cryoWait = 1;
    tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_WAIT);
    EXPECT_EQ(p.cryoWait, 40);
    cryoUnit(6, X + 5, Y);
    // A unit that appears during the wait is not noticed early: 39 ticks pass without a change and
    // the 40th search finds it.
    for (int32_t t = 1; t < 40; ++t) tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_WAIT);
    tick(p);
    EXPECT_EQ(p.activity, ACTIVITY_CRYO_FROZEN);
}

TEST_F(SpecialStateTest, AnAndroidAtItsEndHoldsNoPartAndFadesOnceItsAnimationHasPlayed) {
    PeepRecord& p = colonist(39);
    p.activity = ACTIVITY_ANDROID_WEARING_OUT;
    p.sprite.setProperty(PROP_ACTION, 74);
    p.partObjectAttached = 1;
    p.fadeLevel = 12;
    // The first update drops the part and clears the fade while the peep stays live. The fade-out
    // may begin only when the action has finished, which the loop below waits for.
    p.updateColonist();
    EXPECT_EQ(p.partObjectAttached, 0);
    EXPECT_EQ(p.fadeLevel, 0);
    EXPECT_EQ(p.state, PEEP_LIVE);
    for (int32_t t = 0; t < 400 && p.state == PEEP_LIVE; ++t) tick(p);
    EXPECT_EQ(p.state, PEEP_FADING_OUT);
}

// ---- The fribulan's attack ---------------------------------------------------------------------

TEST_F(SpecialStateTest, AFacingFribulanFiresAtOnceAndThenEvery20Ticks) {
    PeepRecord& target = colonist(1, X + 6, Y + 2, 1);
    PeepRecord& f = colonist(40, X, Y, 2);
    f.activity = ACTIVITY_FRIBULAN_ATTACK;
    f.attackTargetKind = 2;
    f.attackTargetIndex = target.slot;
    f.attackTargetSerial = target.serial;
    f.waitTicks = 0;
    // The first call stores the aim. It may also fire if the fribulan happens to face the target
    // already, so the expected count depends on the facing.
    handler(f);  // aims
    ASSERT_EQ(f.attackTargetKind, 2);
    ASSERT_EQ(countFlies(SHOT_FLY), f.sprite.facing == f.sprite.targetFacing ? 1 : 0);
    freeFliesOfType(SHOT_FLY);
    // The shot's wait is cleared and the turn completed, so tick 1 of the loop is the first on
    // which it can fire with nothing in the way.
    f.waitTicks = 0;
    turned(f);
    std::vector<int32_t> shots;
    for (int32_t t = 1; t <= 45; ++t) {
        handler(f);
        if (countFlies(SHOT_FLY) > 0) {
            shots.push_back(t);
            freeFliesOfType(SHOT_FLY);
        }
    }
    // One shot on tick 1 and a gap of 20 ticks give 1, 21 and 41; the next would be 61, after the
    // loop's 45 ticks.
    EXPECT_EQ(shots, (std::vector<int32_t>{1, 21, 41}));
    EXPECT_EQ(f.sprite.action, 50);

    // The shot carries its shooter and its heading.
    f.waitTicks = 0;
    handler(f);
    const FlyRecord* shot = nullptr;
    for (const FlyRecord& r : gFlyPool.records) {
        if (r.state != 0 && r.typeCopy() == SHOT_FLY) shot = &r;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->homeSlot, f.slot);
    EXPECT_EQ(shot->homeSerial, f.serial);
    EXPECT_EQ(shot->fadeCounter, 44);
    EXPECT_EQ(shot->height, 53);
    // The bearing runs from the middle of the shooter's tile, 8 units to a tile plus 4, to the aim
    // point stored in the peep. It is compared as a float because the fly keeps its heading in
    // one.
    const double bearing = Geometry::bearingBetweenPoints(f.tileX * 8 + 4, f.tileY * 8 + 4, f.attackTargetX,
                                                          f.attackTargetY);
    EXPECT_FLOAT_EQ(shot->heading, static_cast<float>(bearing));

    // The target gone, the fribulan goes back to idling.
    target.serial += 1;
    // The target's slot is still live, so it is the serial check that ends the attack.
    handler(f);
    EXPECT_EQ(f.activity, ACTIVITY_IDLE);
}

// ---- Guard duty --------------------------------------------------------------------------------

TEST_F(SpecialStateTest, AGuardKeepsFiringAt15TilesAndStopsAt16) {
    // The two distances lie on either side of the limit: 15 tiles is still in range, 16 ends the
    // duty before any damage is done.
    for (const int32_t distance : {15, 16}) {
        SCOPED_TRACE(distance);
        SetUp();
        PeepRecord& enemy = colonist(1, X + distance, Y, 2);
        enemy.health = 9000;
        PeepRecord& g = colonist(2, X, Y, 1);
        g.activity = ACTIVITY_ON_GUARD;
        g.attackTargetKind = 2;
        g.attackTargetIndex = enemy.slot;
        g.attackTargetSerial = enemy.serial;
        g.fadeLevel = 5;
        // The first call aims, the turn is completed by hand, and the second call fires. With a
        // single call a guard not yet facing the enemy might not shoot at all.
        handler(g);
        turned(g);
        handler(g);
        if (distance == 15) {
            EXPECT_EQ(g.activity, ACTIVITY_ON_GUARD);
            EXPECT_LT(enemy.health, 9000);
            // Firing replaces the fade level of 5 with 1 and leaves no fade flags set.
            EXPECT_EQ(g.fadeLevel, 1);
            EXPECT_EQ(g.fadeFlags, 0);
        } else {
            EXPECT_EQ(g.activity, ACTIVITY_IDLE);
            EXPECT_EQ(enemy.health, 9000);
        }
    }
}

TEST_F(SpecialStateTest, AGuardWithoutAnEnemyInRangeRests60Ticks) {
    PeepRecord& g = colonist();
    g.activity = ACTIVITY_ON_GUARD;
    g.attackTargetKind = 0;
    // The tick record is kept here because its ended flag is part of the result: a guard that
    // gives up does nothing more in that tick.
    ColonistTick t;
    g.runSpecialStateHandler(t);
    EXPECT_EQ(g.activity, ACTIVITY_IDLE);
    EXPECT_EQ(g.guardRest, 60);
    EXPECT_TRUE(t.ended);
}

TEST_F(SpecialStateTest, AGuardTakesTheIntruderItSeesAndAimsByItsFloor) {
    for (const bool indoors : {false, true}) {
        SCOPED_TRACE(indoors ? "on an air-filled floor" : "outdoors");
        SetUp();
        // The fog of player 1, the guard's owner, is cleared over the whole map, so fog cannot
        // decide whether the intruder is seen.
        std::fill_n(gMapGrid.fogOf(1), MAP_TILE_COUNT, static_cast<uint8_t>(0));
        // A floor from the guard to the intruder, which it sees along it.
        structure(7, WAREHOUSE, X + 20, Y + 20);
        // The five cells from the guard to the intruder are tied to structure 7, which itself
        // stands 20 tiles away. The outdoor case thus has a line of sight without a structure on
        // the guard's tile.
        for (int32_t dx = 0; dx <= 4; ++dx) gMapGrid.networkStructureIndex[support::SmallWorld::slot(X + dx, Y)] = 7;
        PeepRecord& intruder = colonist(1, X + 4, Y, 2);
        if (indoors) {
            StructureRecord& floor = structure(5, WAREHOUSE, X - 1, Y - 1);
            openFootprint(floor);
        }
        PeepRecord& g = colonist(2, X, Y, 1);
        g.activity = ACTIVITY_ON_GUARD;
        g.attackTargetKind = 0;
        handler(g);
        EXPECT_EQ(g.activity, ACTIVITY_ON_GUARD);
        EXPECT_EQ(g.attackTargetKind, 2);
        EXPECT_EQ(g.attackTargetIndex, intruder.slot);
        EXPECT_EQ(g.attackTargetSerial, intruder.serial);
        // The aiming pose follows the guard's own floor: 50 on a floor with air, 83 outdoors.
        EXPECT_EQ(g.sprite.action, indoors ? 50 : 83);
    }
}

TEST_F(SpecialStateTest, AGuardWhoseTargetIsGoneStops) {
    PeepRecord& enemy = colonist(1, X + 3, Y, 2);
    PeepRecord& g = colonist(2, X, Y, 1);
    g.activity = ACTIVITY_ON_GUARD;
    g.attackTargetKind = 2;
    g.attackTargetIndex = enemy.slot;
    // The enemy is alive and well within range, so the wrong serial is the one reason to stop.
    g.attackTargetSerial = enemy.serial + 1;
    handler(g);
    EXPECT_EQ(g.activity, ACTIVITY_IDLE);
}

// ---- The gun light ---------------------------------------------------------------------------------

class GunLightTest : public SpecialStateTest {
protected:
    // The set is built in memory with one 4 by 4 image, an origin of 20, 50 and an attach point at
    // 30, 12. A beam's start can then be worked out from these numbers: 30 - 20 = 10 across and 50
    // - 12 = 38 up.
    static constexpr int32_t SET = 900;

    void SetUp() override {
        SpecialStateTest::SetUp();
        support::Gm2Set set;
        set.kind = 2;
        set.pointsPerImage = 1;
        set.images.push_back(support::gm2StreamImage(2, 4, 4, std::vector<int32_t>(16, 3)));
        set.points = {1, 30, 12};
        set.originX = 20;
        set.originY = 50;
        // Image 1 becomes the set's first image, and it is the number the test gives the sprite.
        gImageTables.setFirstImage[SET] = 1;
        const std::vector<uint8_t> file = support::writeGm2(set);
        ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(SET, file.data(), file.size(), 0));
    }
    // A presentation seed whose first value draws a light.
    static uint32_t lightingSeed() {
        // A first value that leaves 3 when divided by 5 draws no light, so such seeds are passed
        // over. The search uses its own generator and leaves the shared one untouched.
        for (uint32_t seed = 1;; ++seed) {
            PresentationRandom r;
            r.seed(seed);
            if (r.next() % 5 != 3) return seed;
        }
    }
    // Repeats the first draw on a separate generator, so a test can work out the jitter the shared
    // generator will produce from the same seed.
    static int32_t firstValue(uint32_t seed) {
        PresentationRandom r;
        r.seed(seed);
        return static_cast<int32_t>(r.next());
    }
};

TEST_F(GunLightTest, TheBeamLeavesTheAttachPointAndJittersByThePresentationGenerator) {
    PeepRecord& p = colonist();
    p.sprite.spriteSet = SET;
    p.sprite.image = 1;
    p.randomValue = 0;
    // A copy taken before any light is drawn, for comparing the cursors afterwards. A draw from
    // this table for mere display would shift the simulation's later random values.
    const RandomTable before = gRandomTable;
    struct Case {
        int32_t gameTick;
        bool jitter;
    };
    for (const Case c : {Case{5, true}, Case{20, false}}) {
        SCOPED_TRACE(c.gameTick);
        // Emptying the beams puts the next one at index 0, where the checks look for it.
        gMapView.reset();
        const uint32_t seed = lightingSeed();
        gPresentationRandom.seed(seed);
        const int32_t r2 = c.jitter ? firstValue(seed) : 0;
        gGameMode.gameTick = c.gameTick;
        EXPECT_EQ(p.addGunLight(20, 50, 1000, 2000, 60, 5), 1);
        ASSERT_EQ(beamCount(), 1);
        const Beam& b = gMapView.beams[0];
        EXPECT_EQ(b.px1, p.tileX * 8);
        EXPECT_EQ(b.py1, p.tileY * 8);
        EXPECT_EQ(b.dx1, 30 - 20);
        EXPECT_EQ(b.h1, 50 - 12);
        // The jitter lies between -3 and 2. Without it r2 is 0 and the end is still moved by -3,
        // so the beam ends at 997, 1997 and not at 1000, 2000.
        EXPECT_EQ(b.px2, 1000 + (r2 / 8) % 6 - 3);
        EXPECT_EQ(b.py2, 2000 + (r2 / 128) % 6 - 3);
        EXPECT_EQ(b.h2, 60);
        EXPECT_EQ(b.kind, 5);
    }
    // The simulation's table is never drawn for what is shown.
    EXPECT_EQ(gRandomTable.mainCursor, before.mainCursor);
    EXPECT_EQ(gRandomTable.secondaryCursor, before.secondaryCursor);
    EXPECT_EQ(gRandomTable.secondaryValue, before.secondaryValue);

    // Light effects off: nothing.
    gMapView.reset();
    gMapView.lightEffects = 0;
    // The answer 0 and the empty beam list together show that nothing was added, not merely that
    // nothing was reported.
    EXPECT_EQ(p.addGunLight(20, 50, 1000, 2000, 60, 5), 0);
    EXPECT_EQ(beamCount(), 0);
}

TEST_F(GunLightTest, AFacingGuardWithoutAnAttachPointDrawsSixBeams) {
    PeepRecord& enemy = colonist(1, X + 4, Y, 2);
    PeepRecord& g = colonist(2, X, Y, 1);
    g.activity = ACTIVITY_ON_GUARD;
    g.attackTargetKind = 2;
    g.attackTargetIndex = enemy.slot;
    g.attackTargetSerial = enemy.serial;
    handler(g);
    turned(g);
    // The set is changed after the aim and the turn, so the next call fires at once but finds no
    // attach point to start from. The reset that follows removes beams left by the aiming call.
    g.sprite.spriteSet = 0;  // a set without points
    gMapView.reset();
    gPresentationRandom.seed(lightingSeed());
    handler(g);
    EXPECT_EQ(beamCount(), 6);
    // The beam ends 40 above the enemy's own height, not at its feet.
    EXPECT_EQ(gMapView.beams[0].h2, enemy.height + 40);
}

// ---- Breakdowns ---------------------------------------------------------------------------------

TEST_F(SpecialStateTest, SabotageGoesAheadIn40Of100Cases) {
    StructureRecord& s = structure(5, WAREHOUSE, X + 3, Y + 3);
    PeepRecord& p = colonist();
    int32_t started = 0;
    // The first scripted draw takes each value from 0 to 99 once, so the number of starts is the
    // exact percentage. Activity, target and flags are set again each time because a refused case
    // has left them changed.
    for (int16_t v = 0; v < 100; ++v) {
        p.activity = 411;
        target(p, 5);
        p.sabotageStarted = 0;
        p.breakdownStep = 7;
        scriptRandom({v, 0});
        handler(p);
        if (p.sabotageStarted != 0) {
            ++started;
            EXPECT_EQ(p.activity, 411);
        } else {
            EXPECT_EQ(p.activity, ACTIVITY_IDLE);
            // A refusal moves the breakdown step from 7 to 2 as the peep returns to idling.
            EXPECT_EQ(p.breakdownStep, 2);
        }
    }
    EXPECT_EQ(started, 40);
    // A case that goes ahead adds at most one point of damage within its single call.
    EXPECT_LE(s.damage, 40);  // only those that went ahead did damage
}

TEST_F(SpecialStateTest, AStructureAt98FallsOnTheSecondEvenTickTheSaboteurFacesIt) {
    StructureRecord& s = structure(5, WAREHOUSE, X + 3, Y + 3);
    s.damage = 98;
    PeepRecord& p = colonist();
    gMultiplayerManager.localPlayer = 1;
    p.activity = 411;
    target(p, 5);
    p.sabotageStarted = 1;
    // The call on tick 7 aims, and being odd it does no damage. After the turn, tick 8 raises the
    // damage to 99, ticks 9 and 11 do nothing, and tick 12 brings it to 100.
    gGameMode.gameTick = 7;
    handler(p);
    turned(p);
    const int32_t ticks[] = {8, 9, 11};
    for (int32_t tickNumber : ticks) {
        gGameMode.gameTick = tickNumber;
        handler(p);
    }
    EXPECT_EQ(s.damage, 99);
    EXPECT_EQ(s.state, OBJECT_LIVE);
    EXPECT_EQ(p.activity, 411);
    gGameMode.gameTick = 12;
    handler(p);
    EXPECT_EQ(s.damage, 100);
    EXPECT_NE(s.state, OBJECT_LIVE);  // condemned with its links
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    // The announcement begins with the structure's name, so the request is looked up by the type's
    // name text, and phrase 196 follows it.
    const std::vector<SpeechRequest> said = queuedWith(s.def()->nameTextId);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].phrase[1], 196);
}

TEST_F(SpecialStateTest, TheSabotagedStructureGoneEndsTheSabotage) {
    structure(5, WAREHOUSE, X + 3, Y + 3);
    PeepRecord& p = colonist();
    p.activity = 411;
    target(p, 5);
    gStructureManager.records[5].serial += 1;
    // The cursor shows that the missing structure is noticed before the chance is drawn; a draw
    // here would use up a value of the shared table.
    const int32_t cursor = gRandomTable.mainCursor;
    handler(p);
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
}

TEST_F(SpecialStateTest, TheAirFilledFloorTest) {
    struct Case {
        const char* what;
        int32_t type;
        bool floorFlag;
        bool air;
        bool floorStructureRuns;  // a floor structure under the cell
        bool structureRuns;
        bool expected;
    };
    // Each refused case changes one condition of a case that passes. Air is not asked of the
    // bridge, while a corridor must itself be running besides the floor structure under the cell.
    const Case cases[] = {
        {"a warehouse floor with air", WAREHOUSE, true, true, true, true, true},
        {"no structure floor flag", WAREHOUSE, false, true, true, true, false},
        {"no air", WAREHOUSE, true, false, true, true, false},
        {"no air, but the bridge", BRIDGE, true, false, true, true, true},
        {"its floor structure stopped", WAREHOUSE, true, true, false, true, false},
        {"a stopped corridor", CORRIDOR, true, true, true, false, false},
        {"a running corridor", CORRIDOR, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        StructureRecord& s = structure(5, c.type, X, Y);
        s.operating = c.structureRuns ? 1 : 0;
        if (c.floorFlag) openFootprint(s);
        StructureRecord& floor = structure(6, WAREHOUSE, X + 20, Y + 20);
        floor.operating = c.floorStructureRuns ? 1 : 0;
        // The cell is tied to structure 6, which stands 20 tiles away, so the floor structure can
        // be stopped independently of the structure standing on the cell.
        gMapGrid.networkStructureIndex[support::SmallWorld::slot(X, Y)] = 6;
        // Both the reserve and the count of domes with air are zeroed, so neither can supply air
        // to the floor.
        if (!c.air) {
            gGameSession.players[1].airReserve = 0;
            gGameSession.players[1].domesWithAir = 0;
        }
        PeepRecord& p = colonist();
        EXPECT_EQ(p.standsOnAirFilledFloor(), c.expected);
        // The rant chooses its pose by it.
        p.activity = ACTIVITY_RANTING;
        handler(p);
        EXPECT_EQ(p.sprite.action, c.expected ? 91 : 94);
    }
    SetUp();
    EXPECT_FALSE(colonist().standsOnAirFilledFloor());  // open ground
}

TEST_F(SpecialStateTest, ARantEndsWithItsAnimationAndAStareAfterItsRepeats) {
    PeepRecord& p = colonist();
    p.activity = ACTIVITY_RANTING;
    int32_t ticks = 0;
    // The rant has no repeat count: the end of its one animation ends it, and the limit of 400
    // stops a rant that never finishes.
    while (p.activity == ACTIVITY_RANTING && ticks < 400) {
        handler(p);
        p.sprite.tick();
        ++ticks;
    }
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    EXPECT_GT(ticks, 2);

    p.activity = 417;
    p.repeatCount = 3;
    p.sprite.setProperty(PROP_ACTION, 72);
    int32_t ends = 0;
    for (int32_t t = 0; t < 2000 && p.activity == 417; ++t) {
        // The sprite moves before the handler here, so each finished animation is counted and
        // handled in the same pass. Three repeats therefore give exactly three ends, and the count
        // reaches 0.
        p.sprite.tick();
        ends += p.sprite.finished != 0 ? 1 : 0;
        handler(p);
    }
    EXPECT_EQ(p.activity, ACTIVITY_IDLE);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(p.repeatCount, 0);
}

// ---- The hold for the player's selection ---------------------------------------------------------

TEST_F(SpecialStateTest, TheHoldEndsByTheReleaseOrAGoneSelectorAndNeverByTheInterface) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "selector gone");
        SetUp();
        PeepRecord& selector = colonist(2, X + 2, Y);
        PeepRecord& p = colonist();
        content(p);
        ASSERT_EQ(p.orderHoldForSelection(selector.slot, selector.serial), 1);
        // The hold is given as an order, and the peep gets a few ticks to take it up.
        for (int32_t t = 0; t < 3; ++t) tick(p);
        ASSERT_EQ(p.activity, ACTIVITY_HELD_FOR_SELECTION);
        // Whatever this machine's interface selects, the hold stays.
        gPeepManager.selectedPeep = 0;
        gPeepManager.selectedPeepSerial = 0;
        for (int32_t t = 0; t < 50; ++t) tick(p);
        EXPECT_EQ(p.activity, ACTIVITY_HELD_FOR_SELECTION);
        EXPECT_EQ(p.sprite.action, 21);  // outdoors
        if (released) p.releaseHold();
        else selector.serial += 1;
        // Either ending takes effect on the next tick, which also clears the stored selector.
        tick(p);
        EXPECT_EQ(p.activity, ACTIVITY_IDLE);
        EXPECT_EQ(p.heldPeep, 0);
    }
}

TEST_F(SpecialStateTest, AHoldForASelectorOutsideTheRecordsIsRefused) {
    PeepRecord& p = colonist();
    // Tries no slot, a negative slot, the first slot past the records and one far beyond. A
    // refused order must leave neither a pending code nor a held peep behind.
    for (const int32_t selector : {0, -3, PEEP_SLOTS, 40000}) {
        EXPECT_EQ(p.orderHoldForSelection(selector, 1), 0);
        EXPECT_EQ(p.pendingOrderCode, 0);
        EXPECT_EQ(p.heldPeep, 0);
    }
}

// ---- Litter --------------------------------------------------------------------------------------

class LitterTest : public SpecialStateTest {
protected:
    void SetUp() override {
        SpecialStateTest::SetUp();
        structure(9, WAREHOUSE, X + 30, Y + 30);
        // The word 50 sets the chance that the cases below meet from both sides: a draw of 499
        // drops litter and 500 does not, so the limit is ten times the word.
        gPeepManager.characterTemplates[0].words[168] = 50;
        gMultiplayerManager.localPlayer = 1;
    }
    static void floorUnder(const PeepRecord& p) { gMapGrid.networkStructureIndex[p.cell] = 9; }
    // A drop that brings the player's litter count to `count` (the new
    // piece counts itself as it is made); the warnings queued.
    static int32_t dropAt(PeepRecord& p, uint16_t count) {
        // Litter already on the cell would block the next drop, so it is removed first. The count
        // is set one short, for example to 19 for a drop that reaches 20, and the draw of 0 lies
        // below the chance.
        freeFliesOfType(LITTER_FLY);
        gGameSession.players[p.owner].litterCount = static_cast<uint16_t>(count - 1);
        const int32_t before = gSpeechManager.queueCount;
        scriptRandom({0, 0});
        p.dropLitter();
        EXPECT_EQ(countFlies(LITTER_FLY), 1);
        return gSpeechManager.queueCount - before;
    }
};

TEST_F(LitterTest, LitterFallsOnlyOnAFreeFloorCellAndNotFromACleaner) {
    struct Case {
        const char* what;
        int32_t activity;
        bool floor;
        bool litterThere;
        int16_t draw;
        bool drops;
    };
    // The cases that must fail for another reason use a draw of 0, which would drop litter if the
    // draw alone decided.
    const Case cases[] = {
        {"a floor, a low draw", 1, true, false, 499, true},
        {"a floor, a draw at the chance", 1, true, false, 500, false},
        {"a cleaning-post worker", 316, true, false, 0, false},
        {"another cleaning-post phase", 318, true, false, 0, false},
        {"no floor structure", 1, false, false, 0, false},
        {"litter already there", 1, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PeepRecord& p = colonist();
        p.activity = static_cast<uint16_t>(c.activity);
        if (c.floor) floorUnder(p);
        if (c.litterThere) {
            gMapGrid.vegIndex[p.cell] = 3000;  // ground litter stays on
            gFlyPool.createFly(0, X * 8, Y * 8, 8, X * 8, Y * 8, 8, LITTER_FLY, 0);
            ASSERT_EQ(gFlyPool.tileHasLitter(p.cell), 1);
        }
        // The piece placed for the last case is already in the pool, so the count before the call
        // is subtracted.
        const int32_t before = countFlies(LITTER_FLY);
        scriptRandom({c.draw, 0});
        p.dropLitter();
        EXPECT_EQ(countFlies(LITTER_FLY) - before, c.drops ? 1 : 0);
        EXPECT_EQ(countFlies(66), c.drops ? 1 : 0);  // the bubble over the peep
    }
}

// The count must land exactly on a level. 19 says nothing, 20 and 40 each speak once, and 210 says
// nothing although it is past 200, which still speaks when it is met afterwards.
TEST_F(LitterTest, EachLitterLevelIsAnnouncedOnce) {
    PeepRecord& p = colonist();
    floorUnder(p);
    EXPECT_EQ(dropAt(p, 19), 0);
    EXPECT_EQ(dropAt(p, 20), 1);
    EXPECT_EQ(gSpeechManager.queue[gSpeechManager.queueCount - 1].phrase[0], 525);
    EXPECT_EQ(dropAt(p, 20), 0);
    EXPECT_EQ(dropAt(p, 40), 1);
    const SpeechRequest& second = gSpeechManager.queue[gSpeechManager.queueCount - 1];
    EXPECT_EQ(second.phrase[0], 526);
    EXPECT_EQ(second.phrase[1], 163);
    // Falling to 39 does not lower the remembered level, so climbing back to 40 is not a new
    // event.
    EXPECT_EQ(dropAt(p, 39), 0);
    EXPECT_EQ(dropAt(p, 40), 0);  // back at the level last announced
    EXPECT_EQ(gGameSession.litterWarningLevel, 40);
    EXPECT_EQ(dropAt(p, 210), 0);
    EXPECT_EQ(dropAt(p, 200), 1);
    EXPECT_EQ(gSpeechManager.queue[gSpeechManager.queueCount - 1].phrase[1], 174);
}

// Only the local player's drops are spoken, but the level is a saved word
// that every machine keeps alike, whoever watches: another player's drop
// moves it as well, and is then not spoken again.
TEST_F(LitterTest, OnlyTheLocalPlayersDropsAnnounceButEveryMachineKeepsTheLevel) {
    // The fixture makes player 1 local, so this peep of player 2 is a stranger here. Its drops
    // queue no speech, yet the level rises to 20 and then 40.
    PeepRecord& other = colonist(1, X, Y, 2);
    floorUnder(other);
    EXPECT_EQ(dropAt(other, 20), 0);
    EXPECT_EQ(gGameSession.litterWarningLevel, 20);
    EXPECT_EQ(dropAt(other, 40), 0);
    EXPECT_EQ(gGameSession.litterWarningLevel, 40);
}

}  // namespace
