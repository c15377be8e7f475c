// The per-tick pass: the slot states, the dying rule, the trails, the
// handler runs, and the words every pass resets.
#include "fly_test_support.h"

#include <functional>

#include "app/game_mode.h"

namespace {

using flytest::FlyTest;

using FlyPass = FlyTest;

// The flies of a type copy in the whole pool.
int32_t countOf(int32_t typeCopy) {
    // Anything but a free slot counts, new and frozen flies included. The type copy is compared
    // because a trail copy's own type is 0.
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == typeCopy ? 1 : 0;
    return n;
}

// The first fly of a type copy.
const FlyRecord* firstOf(int32_t typeCopy) {
    // Slots are read upwards, so with several matches the lowest slot wins; null means that none
    // is in the pool.
    for (const FlyRecord& f : gFlyPool.records)
        if (f.state != FLY_FREE && f.typeCopy() == typeCopy) return &f;
    return nullptr;
}

TEST_F(FlyPass, AFlyCreatedDuringThePassAboveTheVisitedSlotStepsInIt) {
    struct Case {
        int32_t hint;
        uint16_t state;
    };
    // A missile in slot 10 leaves its trail fly (type 63) in the slot the
    // hint points to.
    for (const Case c : {Case{20, FLY_LIVE}, Case{5, FLY_NEW}}) {
        SCOPED_TRACE(c.hint);
        gFlyPool.reset();
        // The search takes the hint slot itself when it is free, which puts the missile in slot
        // 10.
        gFlyPool.nextFreeHint = 10;
        const int32_t missile = fly(44);
        ASSERT_EQ(missile, 10);
        rec(missile).flightTime = 1.0f;
        // A countdown of 1 runs out in the very next pass, so the trail fly is due at once.
        rec(missile).trailCountdown = 1;
        // The pass visits slots upwards. Slot 20 is still ahead of the missile in slot 10, so the
        // new fly is stepped and goes live; slot 5 is already behind, so its fly stays new until
        // the next pass.
        gFlyPool.nextFreeHint = c.hint;
        gFlyPool.updateAll();
        ASSERT_EQ(rec(c.hint).typeCopy(), 63);
        EXPECT_EQ(rec(c.hint).state, c.state);
        EXPECT_EQ(rec(missile).trailCountdown, 5) << "the countdown starts again at the period";
    }
}

TEST_F(FlyPass, TheTrailRule) {
    struct Case {
        const char* what;
        int32_t type;
        // Runs after the shared setup, so a case can override the flight time or trail countdown
        // that would otherwise make a trail due.
        std::function<void(FlyRecord&)> set;
        int32_t trailType;  // the type copy of what it leaves
        int32_t count;      // left in one pass
    };
    // Counts of 4 come from types whose whole step runs four times in a pass. The level cases sit
    // on both sides of a limit: 32 leaves nothing and 33 leaves four, 12 nothing and 13 four.
    const Case cases[] = {
        {"an archangel's copy fades from 24", 52, [](FlyRecord&) {}, 9, 1},
        {"a meteor's copy takes its fade counter", 7, [](FlyRecord& f) { f.fadeCounter = 5; }, 9, 1},
        {"a gloop shot runs four times, leaving a copy each time", 31,
         [](FlyRecord& f) {
             // Past the age at which it shows: a hidden shot's copies vanish as they are made.
             f.typeI16(FLY_WORD_AGE) = 20;
             f.fadeCounter = 0;
         },
         9, 4},
        {"a laser bolt at level 32 leaves no bolt", 25, [](FlyRecord& f) { f.trailCopyLevel = 32; }, 53, 0},
        {"a laser bolt above 32 leaves one each run", 25, [](FlyRecord& f) { f.trailCopyLevel = 33; }, 53, 4},
        {"a bolt at level 12 leaves none", 42, [](FlyRecord& f) { f.trailCopyLevel = 12; }, 54, 0},
        {"a bolt above 12 leaves one each run", 42, [](FlyRecord& f) { f.trailCopyLevel = 13; }, 54, 4},
        {"no trail while held", 52, [](FlyRecord& f) { f.holdCounter = 3; }, 9, 0},
        {"no trail before the flight has begun", 52, [](FlyRecord& f) { f.flightTime = 0.0f; }, 9, 0},
        {"the cargo droid names no trail", 5, [](FlyRecord& f) { f.headingSpeed = 3.0f; }, 9, 0},
        {"a missile waits for its period", 44, [](FlyRecord& f) { f.trailCountdown = 5; }, 63, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFlyPool.reset();
        FlyRecord& f = rec(fly(c.type));
        // Flight begun and countdown at its last step: with these two values a trail is due, so a
        // case that expects 0 tests only what its own setter changed.
        f.flightTime = 1.0f;
        f.trailCountdown = 1;
        c.set(f);
        // Taken before the pass, so only what this one pass leaves is measured.
        const int32_t before = countOf(c.trailType);
        gFlyPool.updateAll();
        EXPECT_EQ(countOf(c.trailType) - before, c.count);
    }
}

TEST_F(FlyPass, AFrozenCopyShowsItsSourcesImageAndFadeLevel) {
    FlyRecord& angel = rec(fly(52, 2));
    angel.headingSpeed = 0.0f;  // its first behaviour set it off
    angel.flightTime = 1.0f;
    angel.floatX += 0.5f;
    gFlyPool.updateAll();
    const FlyRecord* copy = firstOf(9);
    ASSERT_NE(copy, nullptr);
    // The copy lies in the effect range, above the ordinary slots, so the pass that makes it also
    // reaches it.
    EXPECT_GE(copy->slot, FLY_FIRST_EFFECT_SLOT);
    EXPECT_EQ(copy->state, FLY_FROZEN) << "made above the archangel's slot, it stepped from 6 in the same pass";
    // A frozen copy has type 0, while its type copy and its definition stay those of type 9.
    EXPECT_EQ(copy->type(), 0);
    EXPECT_EQ(copy->owner, 2);
    EXPECT_EQ(copy->fadeCounter, 24);
    EXPECT_EQ(copy->trailLevel, 60);
    // The source's level is scaled by the fade counter: 60 * 24 / 32 = 45. Two behaviour runs add
    // one each, which gives 47.
    EXPECT_EQ(copy->trailCopyLevel, 60 * 24 / 32 + 2) << "its behaviour ran at its making and in the pass";
    EXPECT_EQ(copy->frozenSet, angel.sprite.spriteSet);
    EXPECT_EQ(copy->movementMode, 14);
    EXPECT_EQ(copy->floatX, angel.floatX);
    EXPECT_EQ(copy->pixelX, angel.pixelX);
    EXPECT_EQ(copy->def(), flyTypeDef(9));
}

TEST_F(FlyPass, HandlerRunsRepeatTheWholeStep) {
    const int32_t bolt = fly(25);
    const int32_t wasp = fly(21);
    // Each run of the step takes one off the countdown. The bolt's four runs take 10 to 6 and then
    // to 2, the wasp's single run takes 10 to 9.
    rec(bolt).countdown() = 10;
    rec(wasp).countdown() = 10;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(bolt).countdown(), 6);
    EXPECT_EQ(rec(wasp).countdown(), 9);
    gFlyPool.updateAll();
    EXPECT_EQ(rec(bolt).countdown(), 2);
}

TEST_F(FlyPass, TheDyingWordFreesAllButTheAliensThatDieByThemselves) {
    world().seeAll();  // wasps without a peep leave unseen country at once
    for (int32_t type : {21, 32, 49, 56, 57, 11, 50, 13, 75, 52}) {
        SCOPED_TRACE(type);
        const int32_t slot = fly(type);
        // This pass turns the new fly live, so the dying word is tested on a live fly.
        gFlyPool.updateAll();
        rec(slot).dying() = 1;
        gFlyPool.updateAll();
        // These five types are still live after the pass that sees their dying word; the other
        // five are free in that same pass, with no removed state left to see.
        const bool kept = type == 21 || type == 32 || type == 49 || type == 56 || type == 57;
        EXPECT_EQ(rec(slot).state, kept ? FLY_LIVE : FLY_FREE);
        // Clears the slot of a type that was kept, so that the next type starts without it.
        gFlyPool.freeFly(slot);
    }
}

TEST_F(FlyPass, FadingStatesCountToTheEndAndAreRemoved) {
    struct Case {
        uint16_t state;
        int32_t countdownAfter;  // one fading pass: the countdown runs only while moving
    };
    world().seeAll();
    for (const Case c : {Case{FLY_FADING, 10}, Case{FLY_FADING_MOVING, 9}}) {
        SCOPED_TRACE(c.state);
        gFlyPool.reset();
        FlyRecord& f = rec(fly(21));
        // The wasp must go live first, because the state is overwritten by hand on the next line.
        gFlyPool.updateAll();
        f.state = c.state;
        // Starts close to the end: the passes show 30, then 31, and the third marks the fly
        // removed. Its slot is free only after a fourth pass.
        f.fadeCounter = 29;
        f.countdown() = 10;
        gFlyPool.updateAll();
        EXPECT_EQ(f.fadeCounter, 30);
        EXPECT_EQ(f.countdown(), c.countdownAfter);
        gFlyPool.updateAll();
        EXPECT_EQ(f.fadeCounter, 31);
        EXPECT_EQ(f.state, c.state);
        gFlyPool.updateAll();
        EXPECT_EQ(f.state, FLY_REMOVED);
        gFlyPool.updateAll();
        EXPECT_EQ(f.state, FLY_FREE);
    }
}

TEST_F(FlyPass, NewFliesGoLiveFrozenOnesStandStill) {
    const int32_t puff = fly(1);
    // Read before the pass, since the height is checked against its old value.
    const int32_t height = rec(puff).height;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(puff).state, FLY_LIVE);
    EXPECT_EQ(rec(puff).height, height + 1) << "the rising puff rises a pixel a pass";
    EXPECT_EQ(rec(puff).sprite.frame, 1);

    // A copy of a fly with a long trail level, which outlives these passes.
    FlyRecord& copy = rec(gFlyPool.makeTrailCopy(fly(52, 1, 3), 0));
    // A copy starts in a new state of its own, and the first pass turns it frozen instead of live.
    EXPECT_EQ(copy.state, FLY_FROZEN_NEW);
    // Set before the copy's first pass, so a countdown in either of the two passes would show as
    // less than 5.
    copy.countdown() = 5;
    gFlyPool.updateAll();
    EXPECT_EQ(copy.state, FLY_FROZEN);
    gFlyPool.updateAll();
    EXPECT_EQ(copy.countdown(), 5) << "frozen from its first pass on: nothing counts down";
}

TEST_F(FlyPass, EveryPassResetsItsCountersAndCountsTheLiveFlies) {
    // Player 0 gets the same stale values as the others, to show that the reset begins at player
    // 1.
    for (PlayerRecord& p : gGameSession.players) {
        p.cleanliness = 7;
        p.litterCount = 9;
    }
    // Stale values that the pass has to replace: a count that was added to instead of restarted
    // would end at 13, not 1.
    gGameSession.liveWaspCount = 12;
    gGameSession.fogChanged = 1;
    gFlyPool.markerCounter = 40;
    fly(21);
    // Sparks lie in the effect range. They add to the live count, which becomes 2, but not to the
    // wasp count.
    fly(13);
    gFlyPool.updateAll();
    for (int32_t p = 1; p <= 4; ++p) {
        EXPECT_EQ(gGameSession.players[p].cleanliness, 200);
        EXPECT_EQ(gGameSession.players[p].litterCount, 0);
    }
    EXPECT_EQ(gGameSession.players[0].cleanliness, 7) << "player 0 keeps no settlement";
    EXPECT_EQ(gGameSession.liveWaspCount, 1) << "counted afresh: the one wasp";
    EXPECT_EQ(gGameSession.fogChanged, 0u);
    EXPECT_EQ(gFlyPool.markerCounter, 1);
    EXPECT_EQ(gFlyPool.liveCount, 2);
}

TEST_F(FlyPass, TheWorldTickRunsThePassOnlyInTheGame) {
    world().seeAll();
    const int32_t slot = fly(21);
    // The new fly shows whether the pass ran: in mode state 0 the world tick leaves it new, in
    // state 14 it turns live.
    gGameMode.state = 0;
    gGameSession.worldTick();
    EXPECT_EQ(rec(slot).state, FLY_NEW);
    gGameMode.state = 14;
    gGameSession.worldTick();
    EXPECT_EQ(rec(slot).state, FLY_LIVE);
}

}  // namespace
