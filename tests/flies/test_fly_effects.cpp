// The visual flies over their ticks: fades, lifetimes, removals, the
// meteorite and the rock chips over a defence shield, the mood icons over a
// colonist, the hit particles and the frozen trail copies.
#include <set>
#include <vector>

#include "fly_test_support.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// The middle pixel as a tile number, at eight pixels to a tile.
constexpr int32_t TILE = MID / 8;
constexpr int32_t DEFENCE_SHIELD = 80;

// Most tests here run one fly's behaviour tick by tick and set the trigger by hand, such as a
// finished animation or a landing. Those that need movement, fading out or freeing run the whole
// pool with updateAll instead.
class FlyEffects : public FlyTest {
protected:
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }

    // A live fly of the type standing on the middle tile at a height.
    static FlyRecord& live(int32_t type, int32_t z = 20, int32_t parameter = 0) {
        // Creation already runs the behaviour once, so a fly from here has had its first tick.
        // Tick counters in the tests therefore start at 1.
        FlyRecord& f = rec(gFlyPool.createFlyAt(0, MID, MID, z, type, parameter));
        f.state = FLY_LIVE;
        // A fly made standing may wait a few ticks before its flight starts;
        // these tests take it as flying.
        f.holdCounter = 0;
        return f;
    }
    // Calls the type's handler for this fly alone. The other flies and the rest of the pool's
    // update stay out of it.
    static void behave(FlyRecord& f) { gFlyPool.runTypeHandler(f.slot); }
    // A defence shield whose centre is the middle tile.
    void shieldTheMiddle() {
        // The structure stands forty tiles away, and its recorded centre is then moved to the
        // middle tile. The flies under test react to that centre, not to the place where it was
        // put.
        world().putStructure(9, DEFENCE_SHIELD, 2, TILE + 40, TILE + 40);
        StructureRecord& s = gStructureManager.records[9];
        s.centreX = static_cast<uint16_t>(TILE);
        s.centreY = static_cast<uint16_t>(TILE);
    }
};

// For type 1 the fade is 20 less the frame until it reaches 0, stays 0 up to frame 40, then rises
// as the frame less 40 and stops at 31. So frame 5 gives 15, frame 52 gives 12, and frame 72,
// which would give 32, is held at 31. Type 10 starts the same way: 20 - 7 = 13.
TEST_F(FlyEffects, AnExplosionFadesByItsFrame) {
    const struct {
        int32_t type, frame, fade;
    } cases[] = {
        {1, 0, 20},  {1, 5, 15},  {1, 19, 1},  {1, 20, 0},  {1, 39, 0},
        {1, 40, 0},  {1, 52, 12}, {1, 71, 31}, {1, 72, 31}, {10, 0, 20},
        {10, 7, 13},
    };
    for (const auto& c : cases) {
        FlyRecord& f = live(c.type);
        f.sprite.setProperty(PROP_FRAME, c.frame);
        behave(f);
        EXPECT_EQ(f.fadeCounter, c.fade) << c.type << " frame " << c.frame;
        EXPECT_EQ(f.state, FLY_LIVE);
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyEffects, EffectsThatPlayOnceGoWhenTheirAnimationHasFinished) {
    for (int32_t type : {1, 10, 13, 14, 15, 16, 17, 18, 19, 20, 23, 41, 77}) {
        FlyRecord& f = live(type);
        // A first run with the animation still playing must leave the fly alone; without it, a
        // handler that removes its fly at once would pass too.
        behave(f);
        EXPECT_EQ(f.state, FLY_LIVE) << type << " while it plays";
        f.sprite.setProperty(PROP_FINISHED, 1);
        behave(f);
        EXPECT_EQ(f.state, FLY_REMOVED) << type;
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyEffects, AFootprintFadesFromItsFifthFrame) {
    // Up to frame 3 the handler leaves the fade as it finds it, which is why 5 is planted below.
    // From frame 4 it is eight for each frame past the fourth: frame 5 gives 8, frame 7 gives 24.
    const struct {
        int32_t frame, fade;
    } cases[] = {{0, 5}, {3, 5}, {4, 0}, {5, 8}, {7, 24}};
    for (const auto& c : cases) {
        FlyRecord& f = live(41);
        f.fadeCounter = 5;
        f.sprite.setProperty(PROP_FRAME, c.frame);
        behave(f);
        EXPECT_EQ(f.fadeCounter, c.fade) << c.frame;
        gFlyPool.freeFly(f.slot);
    }
}

TEST_F(FlyEffects, ADebrisSparkFadesAfterItsTimeAndGoesOnceDown) {
    FlyRecord& f = live(2, 40, 3);
    int32_t ticks = 1;  // its creation ran the behaviour once
    // The limit of 100 ends the loop if the spark does not fade, so the test fails at the count
    // below instead of hanging.
    while (f.state == FLY_LIVE && ticks < 100) {
        behave(f);
        ++ticks;
    }
    // With parameter 3 the spark lives while its age is at most 13. Age 14 is the first past that,
    // and the creation tick counts as one of the 14.
    EXPECT_EQ(ticks, 3 + 11) << "fading once its age passes the parameter + 10";
    EXPECT_EQ(f.state, FLY_FADING_MOVING);
    // A hold counter other than 0 is how the handler learns that the flight has ended, so setting
    // it stands in for the landing.
    f.holdCounter = 1;
    behave(f);
    EXPECT_EQ(f.state, FLY_REMOVED);
}

TEST_F(FlyEffects, AFragmentLivesAtLeastElevenTicksHoweverItWasLaunched) {
    for (float rise : {-5.0f, 0.0f, 0.3f, 3.0f}) {
        // Each launch speed starts from an empty pool, so fragments of the round before cannot be
        // picked up by the search.
        gFlyPool.reset();
        gFlyPool.scatterFragments(MID, MID, 30, 1);
        std::vector<int32_t> made;
        for (int32_t s = FLY_FIRST_EFFECT_SLOT; s < FLY_SLOTS; ++s)
            if (rec(s).typeCopy() == 6) made.push_back(s);
        ASSERT_FALSE(made.empty());
        FlyRecord& f = rec(made[0]);
        // Overwrites the speed the scatter gave, so that one fragment covers falling, resting and
        // rising starts in turn.
        f.verticalSpeed = rise;
        int32_t passes = 0;
        while (f.state != FLY_REMOVED && f.state != FLY_FREE && passes < 400) {
            gFlyPool.updateAll();
            ++passes;
        }
        // Its making was its first tick.
        EXPECT_EQ(f.typeI16(FLY_WORD_AGE), passes + 1) << rise;
        EXPECT_GE(passes + 1, 11) << rise;
        // However it was launched, the fragment must not be rising any more when it goes.
        EXPECT_LE(f.verticalSpeed, 0.0f);
    }
}

TEST_F(FlyEffects, SteamRisesFadingInAndGoesAfterTwoHundredTicks) {
    FlyRecord& f = live(70);
    f.fadeCounter = 9;
    f.verticalSpeed = 2.0f;
    for (int32_t k = 0; k < 10; ++k) behave(f);
    // Ten ticks from 9 would make 19, so 16 shows the limit as well as the rise.
    EXPECT_EQ(f.fadeCounter, 16) << "up by one a tick to 16";
    EXPECT_GT(f.floatZ, 20.0f);
    while (f.state == FLY_LIVE && f.typeI16(FLY_WORD_AGE) < 300) behave(f);
    // The steam goes on the first tick whose age is past 200. The loop's own limit of 300 lies
    // well beyond that, so it cannot be what ended the wait.
    EXPECT_EQ(f.typeI16(FLY_WORD_AGE), 201);
    EXPECT_EQ(f.state, FLY_REMOVED);
}

TEST_F(FlyEffects, RockChipsFadeOverAShieldAndAModeOneChipExplodesWhereItLands) {
    // Falling over open ground they fall on.
    FlyRecord& open = live(71, 100);
    open.verticalSpeed = -1.0f;
    behave(open);
    EXPECT_EQ(open.state, FLY_LIVE);

    // Raised only now, because the chip above needed open ground. It stays up for the rest of the
    // test.
    shieldTheMiddle();
    FlyRecord& rising = live(71, 100);
    // Over a shield the direction decides: a rising chip goes on, and one with a speed below 0
    // starts to fade.
    rising.verticalSpeed = 2.0f;
    behave(rising);
    EXPECT_EQ(rising.state, FLY_LIVE) << "still rising over the shield";
    FlyRecord& falling = live(71, 100);
    falling.verticalSpeed = -1.0f;
    behave(falling);
    EXPECT_EQ(falling.state, FLY_FADING_MOVING);

    const struct {
        int32_t mode, explosions;
    } landings[] = {{0, 0}, {1, 1}};
    for (const auto& c : landings) {
        FlyRecord& chip = live(71, 8);
        // The mode is written after creation, so the tick that runs at the making does not see it.
        chip.typeI16(FLY_WORD_CHIP_MODE) = static_cast<int16_t>(c.mode);
        int32_t before = 0;
        // Counts the type 17 flies in use before and after the landing. The difference leaves out
        // those already in the pool, such as the one from an earlier round.
        for (int32_t s = 1; s < FLY_SLOTS; ++s) before += rec(s).state != FLY_FREE && rec(s).typeCopy() == 17;
        behave(chip);
        int32_t after = 0;
        for (int32_t s = 1; s < FLY_SLOTS; ++s) after += rec(s).state != FLY_FREE && rec(s).typeCopy() == 17;
        EXPECT_EQ(chip.state, FLY_REMOVED);
        EXPECT_EQ(after - before, c.explosions) << "mode " << c.mode;
    }
}

TEST_F(FlyEffects, AMeteoriteBurstsOnAShieldAndLiesOnOpenGround) {
    shieldTheMiddle();
    FlyRecord& over = live(7, 250, 1);
    behave(over);
    EXPECT_EQ(over.subState(), 0) << "still above 200";
    // 199 is the first height under the limit of 200, where the shield below is noticed and the
    // sub-state goes from 0 to 2.
    over.height = 199;
    behave(over);
    EXPECT_EQ(over.subState(), 2);
    EXPECT_EQ(over.arrived, 1);
    // The blast's action is half the parameter plus 8 in whole numbers, so parameter 1 gives 0 + 8
    // = 8.
    EXPECT_EQ(over.sprite.getProperty(PROP_ACTION), 1 / 2 + 8);
    behave(over);
    EXPECT_EQ(over.state, FLY_LIVE) << "the blast plays";
    over.sprite.setProperty(PROP_FINISHED, 1);
    behave(over);
    EXPECT_EQ(over.state, FLY_REMOVED);

    // Clearing the state of the record takes the shield away, so the second meteorite comes down
    // over open ground.
    gStructureManager.records[9].state = 0;
    FlyRecord& ground = live(7, 150, 0);
    behave(ground);
    EXPECT_EQ(ground.subState(), 1) << "no shield: it falls on";
    EXPECT_EQ(ground.arrived, 0);
    ground.holdCounter = 250;  // what the ground impact leaves
    int32_t ticks = 0;
    while (ground.state == FLY_LIVE && ticks < 1000) {
        behave(ground);
        ++ticks;
    }
    // The handler takes one off the hold counter each tick, and the meteorite starts fading when
    // the 250 are used up.
    EXPECT_EQ(ticks, 250);
    EXPECT_EQ(ground.state, FLY_FADING);
}

TEST_F(FlyEffects, AMeteorFallingOnOpenGroundLiesThereAndThenFadesAway) {
    gFlyPool.createFly(0, MID - 400, MID, 300, MID + 100, MID, 0, 7, 0);
    int32_t slot = 0;
    // The meteor is looked for by type in the slots below the first effect slot.
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s)
        if (rec(s).typeCopy() == 7) slot = s;
    ASSERT_NE(slot, 0);
    FlyRecord& m = rec(slot);
    int32_t passes = 0;
    while (m.holdCounter == 0 && m.state != FLY_FREE && passes < 2000) {
        gFlyPool.updateAll();
        ++passes;
    }
    // The impact sets 250 and the handler takes one off in the same pass, so 249 is what can be
    // seen from outside. The same 249 passes must then go by before the fading starts.
    ASSERT_EQ(m.holdCounter, 250 - 1) << "it came down and its behaviour counted once";
    int32_t lying = 0;
    while (m.state == FLY_LIVE && lying < 1000) {
        gFlyPool.updateAll();
        ++lying;
    }
    EXPECT_EQ(lying, 249);
    EXPECT_EQ(m.state, FLY_FADING);
    // Fading out takes several more passes, and the slot becomes free at their end. Forty is a
    // limit, not the expected count.
    for (int32_t k = 0; k < 40 && m.state != FLY_FREE; ++k) gFlyPool.updateAll();
    EXPECT_EQ(m.state, FLY_FREE) << "faded out and freed";
}

TEST_F(FlyEffects, MoodIconsOfAColonistShowSixteenTicksApartAndGoWithIt) {
    const int32_t peep = support::SmallWorld::placePeep(1, TILE, TILE, 1);
    ASSERT_NE(peep, 0);
    PeepRecord& colonist = gPeepManager.peeps[peep];
    colonist.state = OBJECT_LIVE;
    std::vector<int32_t> icons;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t s = gFlyPool.createFlyAt(1, MID, MID, 40, 66, 2 + k);
        ASSERT_NE(s, 0);
        FlyRecord& f = rec(s);
        EXPECT_EQ(f.typeI16(FLY_WORD_AGE), 1) << "its first tick ran at its making";
        // A fade of 32 is past the last level that is drawn, so a new icon starts out invisible.
        EXPECT_EQ(f.fadeCounter, 32);
        EXPECT_EQ(f.sprite.getProperty(PROP_ACTION), 2 + k);
        // Delays of 0, 16 and 32 ticks place the three icons one after another.
        f.typeI16(FLY_WORD_ICON_DELAY) = static_cast<int16_t>(16 * k);
        f.typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(peep);
        f.setTypeU32(FLY_WORD_PARENT_SERIAL, colonist.serial);
        icons.push_back(s);
    }
    std::vector<int32_t> shownAt(3, -1);
    for (int32_t pass = 1; pass <= 40; ++pass) {
        // The colonist moves while the icons are up, so the position check after the loop can tell
        // a following icon from one that stays where it was made.
        if (pass == 5) colonist.pixelX = static_cast<int16_t>(MID + 12);
        gFlyPool.updateAll();
        for (size_t k = 0; k < 3; ++k) {
            const FlyRecord& f = rec(icons[k]);
            // Notes the first pass in which the icon is neither hidden nor fully faded; the -1
            // keeps later passes from overwriting it. The delays turn into passes 1, 17 and 33.
            if (shownAt[k] < 0 && f.hidden == 0 && f.fadeCounter < 32) shownAt[k] = pass;
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int32_t>{1, 17, 33}));
    EXPECT_EQ(rec(icons[0]).floatX, static_cast<float>(MID + 12)) << "it follows its colonist";

    // Any state but OBJECT_LIVE would do to end the colonist. Icons that were already showing and
    // those shown last must all go on the very next pass.
    colonist.state = 9;
    gFlyPool.updateAll();
    for (int32_t s : icons) EXPECT_EQ(rec(s).state, FLY_REMOVED) << "gone at once with its colonist";
}

TEST_F(FlyEffects, AMoodIconFadesOutAfterItsLifetime) {
    const struct {
        int32_t icon, lifetime;
    } cases[] = {{9, 60}, {3, 80}};
    std::vector<int32_t> lives;
    for (const auto& c : cases) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 40, 66, c.icon));
        f.typeI16(FLY_WORD_PARENT_SLOT) = -1;  // an icon of no colonist
        int32_t passes = 0;
        bool faded = false;
        while (f.state != FLY_REMOVED && passes < 500) {
            gFlyPool.updateAll();
            ++passes;
            // By pass 20 the fading in is over and the fading out has not begun, so the fade must
            // be exactly 0.
            if (passes == 20) faded = f.fadeCounter == 0;
        }
        EXPECT_TRUE(faded) << "fully shown in between";
        EXPECT_GE(f.typeI16(FLY_WORD_AGE), c.lifetime);
        lives.push_back(passes);
    }
    // Both icons spend the same time fading, so the difference in passes is the difference in
    // lifetime, 80 - 60.
    EXPECT_EQ(lives[1] - lives[0], 20);
}

TEST_F(FlyEffects, AHitParticleSplatsOnceDownAndFadesAfterAHundredTicks) {
    FlyRecord& f = live(29, 30);
    f.randomValue = 13;  // 13 mod 8 = 5: splat action 8
    behave(f);
    EXPECT_EQ(f.typeI16(FLY_WORD_AGE), 0) << "nothing while it flies";
    // Marks the particle as landed. Until then its age stays at 0, so the hundred ticks count from
    // the splat and not from the launch.
    f.holdCounter = 1;
    behave(f);
    EXPECT_EQ(f.sprite.getProperty(PROP_ACTION), 8);
    EXPECT_EQ(f.fadeCounter, 16);
    int32_t ticks = 1;
    while (f.state == FLY_LIVE && ticks < 500) {
        behave(f);
        ++ticks;
    }
    // Age and ticks run together here. The fade is 16 through age 99, 17 at age 100, and 32 at age
    // 115, which is past 31 and removes it.
    EXPECT_EQ(ticks, 99 + 16) << "16 until age 100, then up by one until past 31";
    EXPECT_EQ(f.state, FLY_REMOVED);
}

TEST_F(FlyEffects, SlugTrailsFloatingNumbersAndSprayFadeOnTheirOwnClocks) {
    FlyRecord& slug = live(58);
    slug.randomValue = 6;
    behave(slug);
    EXPECT_EQ(slug.fadeCounter, 22 + 2);
    // The next tick makes the age 2000, where the fade starts to climb by one a tick: 25 now, 31
    // after six more ticks, and 32 on the seventh, which removes the slug trail.
    slug.typeI16(FLY_WORD_AGE) = 1999;
    behave(slug);
    EXPECT_EQ(slug.fadeCounter, 25);
    for (int32_t k = 0; k < 6; ++k) behave(slug);
    EXPECT_EQ(slug.state, FLY_LIVE);
    behave(slug);
    EXPECT_EQ(slug.state, FLY_REMOVED) << "past 31";

    FlyRecord& number = live(73);
    int32_t ticks = 1;
    // Taken after the creation tick, so the rise is measured over ticks - 1 moves: 73 of 0.9 each,
    // or 65.7.
    const float z0 = number.floatZ;
    while (number.state == FLY_LIVE && ticks < 500) {
        behave(number);
        ++ticks;
    }
    EXPECT_EQ(ticks, 50 + 24) << "fade 8 to age 50, then up by one to 32";
    EXPECT_NEAR(number.floatZ - z0, 0.9f * (ticks - 1), 0.01f);

    FlyRecord& spray = live(24);
    spray.fadeCounter = 3;
    // Two plays in all. The first finish uses one up and clears the finished mark so the animation
    // runs again; the second finish starts the fading.
    spray.typeI16(FLY_WORD_SPRAY_REPEATS) = 2;
    behave(spray);
    EXPECT_EQ(spray.fadeCounter, 2);
    spray.sprite.setProperty(PROP_FINISHED, 1);
    behave(spray);
    EXPECT_EQ(spray.state, FLY_LIVE) << "one more play";
    EXPECT_EQ(spray.sprite.getProperty(PROP_FINISHED), 0);
    spray.sprite.setProperty(PROP_FINISHED, 1);
    behave(spray);
    EXPECT_EQ(spray.state, FLY_FADING_MOVING);
}

TEST_F(FlyEffects, AnArchangelsTrailCopyFadesFromItsLevelAndGoesOnItsSixteenthRun) {
    FlyRecord& angel = live(52, 60);
    FlyRecord& copy = rec(gFlyPool.makeTrailCopy(angel.slot, 24));
    EXPECT_EQ(copy.trailCopyLevel, 46) << "made at 45, once run";
    // Seeded with the fade from the creation run. As a set it keeps the different levels and not
    // how long each lasted: fifteen runs show just eight levels, 24 to 31, so levels repeat.
    std::set<int32_t> fades = {copy.fadeCounter};
    int32_t runs = 1;
    while (copy.state != FLY_REMOVED && runs < 100) {
        gFlyPool.updateAll();
        ++runs;
        // The run that removes the copy is left out, since its fade is not shown any more.
        if (copy.state != FLY_REMOVED) fades.insert(copy.fadeCounter);
    }
    EXPECT_EQ(runs, 16);
    EXPECT_EQ(fades, (std::set<int32_t>{24, 25, 26, 27, 28, 29, 30, 31}));
}

// A loaded copy's level below 0 on a trail of 0 (a file's words) ends the
// copy: read as it lay, the fade would divide by the trail's 0.
TEST_F(FlyEffects, ATrailCopyOfALevelBelowZeroEndsOnItsNextRun) {
    FlyRecord& angel = live(52, 60);
    FlyRecord& copy = rec(gFlyPool.makeTrailCopy(angel.slot, 24));
    // Both words are written after makeTrailCopy, because a copy made the normal way starts with a
    // trail of 24 and a level well above 0.
    copy.trailLevel = 0;
    copy.trailCopyLevel = -1;
    gFlyPool.updateAll();
    EXPECT_EQ(copy.state, FLY_REMOVED);
}

}  // namespace
