// The per-tick needs pass: shown needs, rests, what activities do, the
// breakdown build-up, the growth of needs, the worst need's bubbles and
// voice lines; training effort and time; the mission's reset of needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_training.h"
#include "people_fixture.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// Runs the per-tick needs pass on small hand-built settlements and checks what it leaves in the
// peep records, the fly pool, the voice index and the speech queue. A test places a colonist with
// good needs, spoils some fields, sets lifeTicks just short of a periodic step and calls pass().
// The pass counts lifeTicks up before it tests for the 10, 100, 400 or 4800 tick steps, so a value
// of 9 reaches the first of them in one call. Results that must match on all machines are kept
// apart from what only the local player hears.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;

class NeedsPassTest : public PeopleTest {
protected:
    // Tests that loop over cases call this again after resetGame, so whatever a case needs beyond
    // the defaults has to be set after it, the local player included.
    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 10, Y - 10, 21);
        gMultiplayerManager.localPlayer = 1;
    }

    // A live colonist of a character ("bren" is none: every template word
    // 0, so nothing grows) in its owner's roster, with every need good.
    PeepRecord& colonist(const char* name = "bren", int32_t owner = 1, int32_t x = X) {
        const int32_t kind = gPeepManager.registerColonistName(name);
        EXPECT_NE(kind, 0) << name;
        PeepRecord& p = peep(SmallWorld::placePeep(kind, x, Y, owner));
        p.state = PEEP_LIVE;
        goodNeeds(p);
        gGameSession.addToRoster(owner, p.slot);
        return p;
    }
    static void goodNeeds(PeepRecord& p) {
        p.cash = p.fun = p.health = 10000;
        p.stress = p.hunger = p.tiredness = 0;
        p.dirtiness = 0;
        // The values are in range already; the call is there to bring happiness in line with the
        // needs just written.
        p.clampNeeds();
    }
    // One call stands for one game tick, so gameTick is moved on by hand, while lifeTicks is
    // advanced by the pass itself.
    static void pass(int32_t times = 1) {
        for (int32_t k = 0; k < times; ++k) {
            gPeepManager.updateColonistNeedsAndRelations();
            ++gGameMode.gameTick;
        }
    }
    // The peep's template word, to set it.
    static int32_t& word(const PeepRecord& p, int32_t n) { return gPeepManager.characterTemplates[p.kind - 1].words[n]; }
    // Its part object, operated by it.
    static void operatePart(PeepRecord& p, int32_t activity) {
        AnimObject& part = gStructureManager.animObjects[7];
        part.serial = 4321;
        part.userSlot = static_cast<uint16_t>(p.slot);
        p.partObject = 7;
        p.partObjectSerial = 4321;
        p.walking = 0;
        p.activity = static_cast<uint16_t>(activity);
    }
    // What the pass asked the speech to say: lines counted in the voice
    // index (the peep on screen at the view's centre), phrases queued.
    static void hearable(PeepRecord& p) {
        p.screenX = 1;
        gMapView.referenceX = p.tileX;
        gMapView.referenceY = p.tileY;
    }
    // The count is cumulative for a cast id and line, and peeps of the same character share it, so
    // an unchanged number is how a test sees that nothing more was said.
    static int32_t timesSaid(const PeepRecord& p, int32_t line) {
        return gSpeechManager.voiceIndex.entries[p.castId()][line].playCount;
    }
    // Looks only at the first queueCount entries, so what an emptied queue still holds in memory
    // is not taken for a waiting phrase.
    static bool phraseQueued(int32_t phrase) {
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i)
            for (int16_t q : gSpeechManager.queue[i].phrase)
                if (q == phrase) return true;
        return false;
    }
    // The icons of the mood icons the peep shows, in slot order.
    static std::vector<int32_t> bubbles(const PeepRecord& p) {
        std::vector<int32_t> icons;
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != FLY_FREE && f.type() == 66 && f.typeI16(FLY_WORD_PARENT_SLOT) == p.slot)
                icons.push_back(f.parameter);
        return icons;
    }
};

TEST_F(NeedsPassTest, AShownNeedEasesTowardsItsNeed) {
    PeepRecord& p = colonist();
    p.cash = 8000;
    p.clampNeeds();
    p.shownNeeds[1] = 5000;  // 3000 below
    p.shownNeeds[5] = 1030;  // the stress, 1030 above its 0
    // The steps are 50 a tick. 59 of them lift the cash by 2950 to 7950; the stress is down to 30
    // after 20, and the next step takes just that rest instead of overshooting to -20.
    pass(59);
    EXPECT_EQ(p.shownNeeds[1], 7950);
    EXPECT_EQ(p.shownNeeds[5], 0) << "the last 30 at once";
    pass();
    EXPECT_EQ(p.shownNeeds[1], 8000) << "3000 below catches up in 60 ticks";
    EXPECT_EQ(p.shownNeeds[0], p.happiness);
}

TEST_F(NeedsPassTest, ANeedMetToZeroStartsItsRest) {
    struct Case {
        const char* what;
        int32_t activity;
        bool part;
        uint32_t difficulty;
        int32_t PeepRecord::*need;
        uint16_t PeepRecord::*rest;
        uint16_t expectedRest;
    };
    const Case cases[] = {
        {"asleep, 100 to -50", 91, true, 0, &PeepRecord::tiredness, &PeepRecord::tirednessRest, 6000},
        {"asleep, the difficulty flag", 91, true, 1, &PeepRecord::tiredness, &PeepRecord::tirednessRest, 4000},
        {"a friendly meeting", 10002, false, 0, &PeepRecord::stress, &PeepRecord::stressRest, 6000},
        {"talking in a seat", 82, false, 1, &PeepRecord::stress, &PeepRecord::stressRest, 4000},
        {"counselling", 201, true, 0, &PeepRecord::stress, &PeepRecord::stressRest, 6000},
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& p = colonist("ardis");
        word(p, 164) = 20;  // a counselling relief of 20: 180 a time
        gGameSession.tail.gameOptionWord18 = c.difficulty;
        if (c.part) {
            operatePart(p, c.activity);
        } else {
            p.activity = static_cast<uint16_t>(c.activity);
        }
        p.conversationPartner = 3;
        // 100 is no more than the relief in each case, so a single step reaches the bottom: sleep
        // takes 150 for -50 and counselling 180 for -80, and both are clamped to 0.
        p.*c.need = 100;
        p.lifeTicks = 9;
        pass();
        EXPECT_EQ(p.*c.need, 0) << c.what;
        // The rest is read at its full length, so the pass that starts it must not already count
        // it down.
        EXPECT_EQ(p.*c.rest, c.expectedRest) << c.what;

        // A need already at 0 starts no rest.
        p.*c.rest = 0;
        p.lifeTicks = 9;
        pass();
        EXPECT_EQ(p.*c.rest, 0) << c.what;
    }
}

TEST_F(NeedsPassTest, ActivitiesOnlyCountWhileThePartIsOperated) {
    PeepRecord& p = colonist();
    operatePart(p, 91);
    p.tiredness = 5000;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.tiredness, 4850);
    // The peep still points at the part with the right serial; only the part's side of the link is
    // gone, and that must stop the recovery.
    gStructureManager.animObjects[7].userSlot = 0;  // nobody attached any more
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.tiredness, 4850);
    // A meeting with a peep it dislikes stresses it and ends its rest.
    PeepRecord& q = colonist("corwin", 1, X + 1);
    p.activity = 10002;
    p.meetingPartner = q.slot;
    p.adjustRelationship(q.slot, -1);
    // A rest of 300 cannot run out in one pass, so a 0 afterwards means the meeting ended it.
    p.stressRest = 300;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.stress, 100);
    EXPECT_EQ(p.stressRest, 0);
}

TEST_F(NeedsPassTest, TrainingCostsByTheTableWithLevelFiveReadingLevelFour) {
    PeepRecord& p = colonist();
    p.personality[0] = 50;  // 1000 - 9 x 50 = 550
    struct Case {
        int32_t code, level;
        int32_t effort, time;
    };
    // Effort and time use the same table entry, but only the effort carries the 550 from the
    // personality. Codes outside 138 to 156 give 10000000 for both.
    const Case cases[] = {
        {146, 0, 12 * 8 * 550, 300 * 8},    // 52,800
        {146, 4, 12 * 40 * 550, 300 * 40},
        {146, 5, 12 * 40 * 550, 300 * 40},  // no level 5 in the table
        {138, 2, 12 * 10 * 550, 300 * 10},
        {154, 3, 12 * 30 * 550, 300 * 30},
        {156, 1, 12 * 3 * 550, 300 * 3},
        {0, 0, 10000000, 10000000},
        {157, 0, 10000000, 10000000},
    };
    for (const Case& c : cases) {
        // The training array starts at code 138, so the two codes outside the range have no entry
        // to write.
        if (c.code >= 138 && c.code <= 156) p.training[c.code - 138] = c.level;
        EXPECT_EQ(p.getTrainingEffort(c.code), c.effort) << c.code << " at " << c.level;
        EXPECT_EQ(p.getTrainingTime(c.code), c.time) << c.code << " at " << c.level;
    }
    EXPECT_EQ(p.getTrainingLevel(154), 3);
    EXPECT_EQ(p.getTrainingLevel(137), 0);
    EXPECT_EQ(p.getTrainingLevel(157), 0);

    struct Work {
        int32_t category, code, index;
    };
    // For most trained work the index is the code less 137, as 146 gives 9. The three categories
    // that share code 138 have indices of their own, 20 to 22, and 23 goes with code 0, for work
    // without training.
    const Work work[] = {{1, 139, 2},  {2, 138, 22}, {3, 138, 20},  {4, 138, 21},  {10, 0, 23}, {11, 146, 9},
                         {20, 154, 17}, {21, 0, 23}, {24, 144, 7}, {25, 156, 19}, {26, 0, 23}, {-1, 0, 23}};
    for (const Work& w : work) {
        EXPECT_EQ(trainingCodeForWork(w.category), w.code) << w.category;
        EXPECT_EQ(trainingIndexForWork(w.category), w.index) << w.category;
    }
}

class BreakdownTest : public NeedsPassTest {
protected:
    // An unhappy colonist of breakdown rate 10 (corwin) that stays so.
    PeepRecord& unhappy(int32_t owner = 1) {
        PeepRecord& p = colonist("corwin", owner);
        // The sums in the tests below rest on this rate, so a changed character table should fail
        // here first.
        EXPECT_EQ(word(p, 177), 10);
        p.cash = p.fun = p.health = 0;
        p.stress = p.hunger = p.tiredness = 10000;
        // Recomputes happiness from the spoiled needs; without it the colonist would still carry
        // the full mood it was created with.
        p.clampNeeds();
        hearable(p);
        return p;
    }
};

TEST_F(BreakdownTest, TheWarningLineComesOnceAndTheBreakdownOnceAtTheTop) {
    gGameSession.tail.gameOptionWord18 = 1;
    PeepRecord& p = unhappy();
    p.breakdownLevel = 1990;
    p.lifeTicks = 9;
    // lifeTicks runs from 10 to 49 and meets four multiples of 10, so the rate of 10 is added four
    // times: 1990 + 40 = 2030.
    pass(40);
    EXPECT_EQ(p.breakdownLevel, 2030);
    EXPECT_EQ(timesSaid(p, 78), 1) << "crossing 2000 from below";
    EXPECT_EQ(p.conditionFlag, 0);
    // Planted values, so that the breakdown's clearing of both fields can be seen.
    p.activityTimer = 55;
    p.breakdownStep = 3;
    // These passes take lifeTicks from 50 to 419, which holds 37 steps: 2030 + 370 is exactly the
    // top of 2400.
    pass(370);
    EXPECT_EQ(p.breakdownLevel, 2400);
    EXPECT_EQ(p.conditionFlag, 1);
    EXPECT_EQ(p.stress, 10000);
    EXPECT_EQ(p.activityTimer, 0);
    EXPECT_EQ(p.breakdownStep, 0);
    EXPECT_TRUE(phraseQueued(334));
    EXPECT_TRUE(phraseQueued(castNamePhrase(3))) << "with the colonist's name";
    // Once broken down, the top holds and nothing is said again.
    gSpeechManager.clearQueue();
    // A second breakdown would set this back to 0, so finding the 2 again shows that it started
    // only once.
    p.breakdownStep = 2;
    pass(100);
    EXPECT_EQ(p.breakdownLevel, 2400);
    EXPECT_EQ(p.breakdownStep, 2);
    EXPECT_FALSE(phraseQueued(334));
    EXPECT_EQ(timesSaid(p, 78), 1);
}

TEST_F(BreakdownTest, OnlyTheLocalPlayerHearsOfIt) {
    gGameSession.tail.gameOptionWord18 = 1;
    // Owned by player 2 while the local player is 1: the record must change as usual and only the
    // speech stay away.
    PeepRecord& p = unhappy(2);
    p.breakdownLevel = 2395;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.conditionFlag, 1) << "the breakdown is the same on every machine";
    EXPECT_FALSE(phraseQueued(334));
}

TEST_F(BreakdownTest, HoldsStopTheBuildUpAndAHappierColonistCalmsDown) {
    PeepRecord& p = unhappy();
    p.breakdownLevel = 1000;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.breakdownLevel, 1000) << "without the difficulty flag nothing builds up";
    // The flag stays on from here, so each later level of 1000 is kept by the hold under test and
    // not by the flag's absence.
    gGameSession.tail.gameOptionWord18 = 1;
    gGameSession.breakdownHoldFlag = 1;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.breakdownLevel, 1000);
    gGameSession.breakdownHoldFlag = 0;
    gGameMode.scriptedSequenceWord = 1;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.breakdownLevel, 1000);
    gGameMode.scriptedSequenceWord = 0;
    goodNeeds(p);
    p.lifeTicks = 9;
    pass();
    // A content colonist still gains, at twice its rate, but loses 30 each step: 1000 + 20 - 30 =
    // 990. A rate of 15 or more would therefore not calm down.
    EXPECT_EQ(p.breakdownLevel, 1000 + 2 * 10 - 30);
    word(p, 177) = 0;
    // With the rate at 0 only the loss is left, and 20 - 30 would give -10 without the lower
    // bound.
    p.breakdownLevel = 20;
    p.lifeTicks = 9;
    pass();
    EXPECT_EQ(p.breakdownLevel, 0) << "never below 0";
}

TEST_F(NeedsPassTest, NeedsGrowByTheIntervalsOfTheCharacter) {
    PeepRecord& p = colonist("ardis");
    ASSERT_EQ(word(p, 169), 122);
    p.lifeTicks = 1;  // away from the every-10 and every-100 steps' effects
    // 6 x 122 is 732 ticks; stopping at 731 shows that the growth does not come a tick early.
    pass(6 * 122 - 1);
    EXPECT_EQ(p.stress, 0);
    pass();
    EXPECT_EQ(p.stress, 200) << "at 6 x the stress interval";
    // 1000 outlasts the 732 passes that follow, so the rest is still running when the next growth
    // falls due.
    p.stressRest = 1000;
    pass(6 * 122);
    EXPECT_EQ(p.stress, 200) << "not while the rest runs";
    EXPECT_EQ(p.stressTicks, 0) << "the count starts again all the same";
}

TEST_F(NeedsPassTest, ZeroIntervalsAndFarSpendingLevelsGrowNothing) {
    // A name outside the cast: every interval 0.
    PeepRecord& p = colonist("bren");
    // Rubbish feeds the dirtiness pulse, so there is something to count here; an interval of 0
    // must mean no growth, not growth at once.
    p.rubbish = 5;
    p.cash = 6000;
    // A spending level far below any class reads the first entry, 0.
    PeepRecord& q = colonist("ardis", 1, X + 1);
    q.cash = 6000;
    gGameSession.spendingSwitch[1] = 1;
    // Low enough to land far outside the table of intervals, yet taking the class of 6 from it
    // still fits in 32 bits.
    gGameSession.spendingLevel[1] = -2000000000;
    pass(3000);
    for (int32_t v : {p.stress, p.hunger, p.tiredness, static_cast<int32_t>(p.dirtiness)}) EXPECT_EQ(v, 0);
    EXPECT_EQ(p.fun, 10000);
    EXPECT_EQ(p.cash, 6000);
    EXPECT_EQ(q.cash, 6000) << "no spending at a negative level";
    EXPECT_GT(q.stress, 0) << "the character's other needs do grow";
}

TEST_F(NeedsPassTest, SpendingFollowsTheOwnersLevelAndSwitch) {
    PeepRecord& p = colonist("ardis");  // spending class 6
    ASSERT_EQ(word(p, 173), 6);
    p.cash = 6000;
    // Level 8, 2 above the class: every 6 x 400 ticks.
    gGameSession.spendingLevel[1] = 8;
    gGameSession.spendingSwitch[1] = 1;
    // One tick short of 6 x 400 = 2400; the next pass takes the 200.
    pass(2399);
    EXPECT_EQ(p.cash, 6000);
    pass();
    EXPECT_EQ(p.cash, 5800);
    // With the switch off the level counts as 0, 6 below the class: every
    // 6 x 10 ticks.
    gGameSession.spendingSwitch[1] = 0;
    // The count started again at the spending above, so the shorter interval of 60 ticks is
    // measured from there.
    pass(59);
    EXPECT_EQ(p.cash, 5800);
    pass();
    EXPECT_EQ(p.cash, 5600);
}

TEST_F(NeedsPassTest, DirtinessPulsesByTheOwnersCleanliness) {
    struct Case {
        int16_t cleanliness;
        int32_t step;
    };
    // The less clean the owner, the larger the step. 191 against 190 and 21 against 20 stand on
    // the two sides of a threshold, and -5 shows that the step stays at 600 below the last one.
    const Case cases[] = {{200, 100}, {191, 100}, {190, 150}, {161, 200}, {101, 350}, {21, 550}, {20, 600}, {-5, 600}};
    PeepRecord& p = colonist("ardis");
    const int32_t limit = word(p, 170);
    // Keeps the pulse set in the loop above 0, so that the rubbish has to complete it.
    ASSERT_GT(limit, 5);
    for (const Case& c : cases) {
        gGameSession.players[1].cleanliness = c.cleanliness;
        p.dirtiness = 1000;
        p.rubbish = 5;
        // The pulse is 5 short of its limit and the 5 rubbish fill the gap in one pass, which then
        // empties both counters.
        p.dirtinessPulse = static_cast<int16_t>(limit - 5);
        p.lifeTicks = 1;
        pass();
        EXPECT_EQ(p.dirtiness, 1000 + c.step) << c.cleanliness;
        EXPECT_EQ(p.dirtinessPulse, 0);
        EXPECT_EQ(p.rubbish, 0);
    }
}

TEST_F(NeedsPassTest, TheLeisureDrainStopsWhenThePeepLeaves) {
    PeepRecord& p = colonist();
    p.leisureMark = 1;
    p.activity = 401;
    // The drain is 83 a pass and needs both the mark and the activity: three passes leave 9751,
    // and returning to activity 401 later without the mark costs nothing.
    pass(3);
    EXPECT_EQ(p.health, 10000 - 3 * 83);
    p.activity = 1;
    pass();
    EXPECT_EQ(p.leisureMark, 0) << "the mark goes with the peep";
    p.activity = 401;
    pass(3);
    EXPECT_EQ(p.health, 10000 - 3 * 83);
}

TEST_F(NeedsPassTest, ALikedStructureIsFunEveryHundredTicks) {
    PeepRecord& p = colonist();
    word(p, 94) = 3;
    word(p, 95) = -2;
    // Holds the number of the template word that says how much the peep likes where it stands,
    // here the 3 set above.
    p.standingLikeParam = 94;
    p.fun = 5000;
    p.lifeTicks = 99;
    pass();
    EXPECT_EQ(p.fun, 5600);
    // 9900 + 600 would be 10500; being cut to 10000 is what starts the rest.
    p.fun = 9900;
    p.lifeTicks = 99;
    pass();
    EXPECT_EQ(p.fun, 10000);
    EXPECT_EQ(p.funRest, 6000) << "filled up: a rest";
    p.standingLikeParam = 95;
    p.fun = 5000;
    p.lifeTicks = 99;
    pass();
    EXPECT_EQ(p.fun, 5000) << "no loss while the rest runs";
    // The rest is ended by hand so the dislike can act. A word of -2 takes 200 where 3 gave 600,
    // so losses and gains do not scale alike.
    p.funRest = 0;
    p.lifeTicks = 99;
    pass();
    EXPECT_EQ(p.fun, 4800);
}

TEST_F(NeedsPassTest, TheWorstNeedShowsItsBubble) {
    struct Case {
        const char* what;
        int32_t cash, fun, stress, hunger, tiredness, dirtiness, health;
        int32_t emphasisWord;  // 0 none
        std::vector<int32_t> icons;
    };
    // Emphasis shifts only the comparison: a health of 2400 ranks as 1150 and beats a cash of
    // 2000, and a stress of 7600 ranks as 8850 and beats a hunger of 8700. The need must be bad on
    // its own first, and 7500 is not yet.
    const Case cases[] = {
        {"cash", 2000, 10000, 0, 0, 0, 0, 10000, 0, {20}},
        {"fun lower than cash", 2450, 2400, 0, 0, 0, 0, 10000, 0, {3}},
        {"hunger worse than stress", 10000, 10000, 8000, 8200, 0, 0, 10000, 0, {7}},
        {"tiredness, twice", 10000, 10000, 0, 0, 9000, 0, 10000, 0, {11, 11}},
        {"dirtiness", 10000, 10000, 0, 0, 0, 7600, 10000, 0, {15}},
        {"an equal value keeps the first", 2000, 10000, 0, 0, 0, 0, 2000, 0, {20}},
        {"emphasised health counts 1250 worse", 2000, 10000, 0, 0, 0, 0, 2400, 85, {6}},
        {"emphasised stress", 10000, 10000, 7600, 8700, 0, 0, 10000, 81, {8}},
        {"7500 is not bad", 10000, 10000, 7500, 7500, 7500, 7500, 10000, 0, {}},
        {"an emphasis alone is no need", 10000, 10000, 0, 0, 0, 0, 10000, 86, {}},
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& p = colonist();
        if (c.emphasisWord != 0) word(p, c.emphasisWord) = 1;
        p.cash = c.cash;
        p.fun = c.fun;
        p.stress = c.stress;
        p.hunger = c.hunger;
        p.tiredness = c.tiredness;
        p.dirtiness = static_cast<int16_t>(c.dirtiness);
        p.health = c.health;
        // Puts the first pass on 399 and the second on 400, the step that shows the bubbles.
        p.lifeTicks = 398;
        pass();
        EXPECT_TRUE(bubbles(p).empty()) << c.what << ": only every 400";
        pass();
        EXPECT_EQ(bubbles(p), c.icons) << c.what;
    }
}

TEST_F(NeedsPassTest, BubblesRiseOverTheOnesShownAlready) {
    PeepRecord& p = colonist();
    std::vector<int32_t> stacks;
    for (int32_t icon : {4, 5, 6}) {
        const int32_t fly = p.showBubble(icon);
        // showBubble returns the index of the fly record it took, and 0 when it shows nothing.
        ASSERT_NE(fly, 0);
        const FlyRecord& f = gFlyPool.records[fly];
        EXPECT_EQ(f.parameter, icon);
        EXPECT_EQ(f.typeI16(FLY_WORD_PARENT_SLOT), p.slot);
        EXPECT_EQ(f.typeU32(FLY_WORD_PARENT_SERIAL), p.serial);
        EXPECT_EQ(f.owner, p.owner);
        stacks.push_back(f.typeI16(FLY_WORD_ICON_STACK));
    }
    // The second icon is lifted by 32 and the third by only 16 more.
    EXPECT_EQ(stacks, (std::vector<int32_t>{0, 32, 48}));
    EXPECT_EQ(p.bubbleCount, 3);
    // Over its own position the icon sits 10 lower, by the overlay height.
    word(p, 118) = 40;
    const FlyRecord& f = gFlyPool.records[p.showBubble(9)];
    EXPECT_EQ(f.typeI16(FLY_WORD_ICON_OFFSET_Y), p.sprite.getProperty(PROP_USER_A1) - 40 + 10);
    EXPECT_EQ(f.pixelX, p.pixelX);
    // Only colonists show them.
    PeepRecord& tourist = peep(SmallWorld::placePeep(36, X + 2, Y));
    EXPECT_EQ(tourist.showBubble(3), 0);
}

TEST_F(NeedsPassTest, WarningsAreNotShownWhileExempt) {
    // A cash of 100 would raise a bubble at tick 400, so the activity has to be what holds it
    // back.
    for (int32_t activity : {76, 77, 91, 191, 297, 298, 321, 10002}) {
        support::resetGame();
        SetUp();
        PeepRecord& p = colonist();
        p.cash = 100;
        p.activity = static_cast<uint16_t>(activity);
        p.lifeTicks = 399;
        pass();
        EXPECT_TRUE(bubbles(p).empty()) << activity;
    }
    // A character of the cast is needed here, because the liking is read from its template word 92
    // and the words of bren are all 0.
    PeepRecord& p = colonist("galen", 1, X + 3);
    p.cash = 100;
    p.standingLikeParam = 92;
    p.lifeTicks = 399;
    pass();
    EXPECT_TRUE(bubbles(p).empty()) << "in a liked structure";
}

class WorstNeedLineTest : public NeedsPassTest {
protected:
    // A tired colonist of the cast whose presentation chance comes up.
    PeepRecord& tired(int32_t owner = 1) {
        PeepRecord& p = colonist("ardis", owner);
        p.tiredness = 9000;
        p.clampNeeds();
        hearable(p);
        p.lifeTicks = 399;
        // A seed whose first value is divisible by 5.
        for (uint32_t seed = 1;; ++seed) {
            // The trial draw uses a generator of its own, so the shared one is only seeded and
            // still has the fitting value as its next.
            PresentationRandom r;
            r.seed(seed);
            if (r.next() % 5 == 0) {
                gPresentationRandom.seed(seed);
                break;
            }
        }
        return p;
    }
};

TEST_F(WorstNeedLineTest, TheLineIsSaidUnlessItsRemedyIsThere) {
    PeepRecord& p = tired();
    pass();
    EXPECT_EQ(timesSaid(p, 75), 1);
    PeepRecord& q = tired();
    q.headingToWork = 1;  // on its way to work: it has somewhere to be
    q.activity = 5;
    pass();
    // q is of the same character as p and shares its count, so the 1 is the line p said. p itself
    // is at tick 401 by now and not due again.
    EXPECT_EQ(timesSaid(q, 75), 1) << "nothing more said";
    PeepRecord& busy = tired();
    busy.conversationPartner = 4;  // not available
    pass();
    EXPECT_EQ(timesSaid(busy, 75), 1);
}

TEST_F(WorstNeedLineTest, TheChanceOfALineNeverMovesTheRandomTable) {
    // The same settlement, heard on one machine and not on the other.
    int32_t cursors[2] = {};
    for (int32_t local : {1, 2}) {
        support::resetGame();
        SetUp();
        // Has to follow SetUp, which puts the local player back to 1.
        gMultiplayerManager.localPlayer = local;
        // Both runs start from the same place in the table, so the cursors can be compared at the
        // end.
        gRandomTable.reset(77);
        PeepRecord& p = tired();
        pass();
        EXPECT_EQ(timesSaid(p, 75), local == 1 ? 1 : 0);
        EXPECT_EQ(bubbles(p), (std::vector<int32_t>{11, 11})) << "the bubbles are everyone's";
        cursors[local - 1] = gRandomTable.mainCursor;
    }
    // A draw made only where the line is heard would move one machine's cursor and not the
    // other's, and the two games would drift apart from then on.
    EXPECT_EQ(cursors[0], cursors[1]);
}

TEST_F(NeedsPassTest, AContentColonistWithACompanionShowsItNowAndThen) {
    PeepRecord& p = colonist("ardis");
    ASSERT_GT(word(p, 175), 0);
    p.hasCompanion = 1;
    // 4800 is a multiple of 400 as well, but with every need good that step adds no warning,
    // leaving the companion's icon alone.
    p.lifeTicks = 4799;
    pass();
    EXPECT_EQ(bubbles(p), (std::vector<int32_t>{19}));
    p.hasCompanion = 0;
    p.lifeTicks = 4799;
    pass();
    // The one bubble is the earlier one, still on show a pass later; the second pass adds none.
    EXPECT_EQ(bubbles(p).size(), 1u);
}

TEST_F(NeedsPassTest, AnAffectionRunsOut) {
    PeepRecord& p = colonist();
    p.affectionCastId = 7;
    // Counts down to 1 in the first pass and to 0 in the second, which also sets the cast id back
    // to -1, the value for none.
    p.affectionTicks = 2;
    pass();
    EXPECT_EQ(p.affectionCastId, 7);
    pass();
    EXPECT_EQ(p.affectionCastId, -1);
    EXPECT_EQ(p.affectionTicks, 0);
}

TEST_F(NeedsPassTest, ThePassLeavesTheDeadTheFreeAndTheCreaturesAlone) {
    PeepRecord& dead = colonist();
    dead.dead = 1;
    PeepRecord& creature = peep(SmallWorld::placePeep(47, X + 2, Y, 0));
    // Made live like a colonist, so that only its kind can keep it out of the pass.
    creature.state = PEEP_LIVE;
    pass(5);
    EXPECT_EQ(dead.lifeTicks, 0u);
    EXPECT_EQ(creature.lifeTicks, 0u);
    PeepRecord& alive = colonist("galen", 1, X + 1);
    pass(5);
    // Shows that the pass does count for a living colonist, so the zeros above are not due to a
    // pass that did nothing.
    EXPECT_EQ(alive.lifeTicks, 5u);
}

TEST_F(NeedsPassTest, TheMissionsResetLowersTheLocalPlayersNeeds) {
    PeepRecord& mine = colonist("ardis", 1);
    PeepRecord& theirs = colonist("corwin", 2, X + 1);
    gPeepManager.resetLocalColonistNeeds();
    EXPECT_EQ(mine.health, 3000);
    EXPECT_EQ(mine.hunger, 7000);
    EXPECT_EQ(mine.dirtiness, 7000);
    EXPECT_EQ(mine.fun, 3000);
    // No pass runs in this test, so the shown needs were set outright and did not ease towards the
    // new values.
    EXPECT_EQ(mine.shownNeeds[6], 3000);
    EXPECT_EQ(mine.shownNeeds[7], 7000);
    EXPECT_EQ(mine.happiness, mine.computeMood());
    EXPECT_LT(mine.happiness, 10000);
    EXPECT_EQ(theirs.health, 10000) << "another player's colonists";
    // The same reset for a player named by number, which reaches colonists that are not the local
    // player's.
    gPeepManager.resetColonistNeedsOf(2);
    EXPECT_EQ(theirs.health, 3000);
}

}  // namespace
