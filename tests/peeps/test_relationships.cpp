// Relationships by roster slot: values and scores, adjustments, seeding
// from presets or affinities, the 18-tick drift and the conversation effect.
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "content/cast_affinity.h"
#include "net/multiplayer_manager.h"
#include "peeps/colonist_relations.h"
#include "people_fixture.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

constexpr int32_t X = 250;
constexpr int32_t Y = 250;

class RelationsTest : public PeopleTest {
protected:
    // The table-driven tests also call this by hand after resetGame, to rebuild the ground and the
    // local player for the next case. Owner 1 is both the local player and member()'s default,
    // which the announcement tests depend on.
    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 10, Y - 10, 21);
        gMultiplayerManager.localPlayer = 1;
    }
    // A live roster member of a character.
    PeepRecord& member(const char* name, int32_t owner = 1) {
        // The order of calls matters: an owner's first member gets roster index 0, the second 1,
        // and the tests index relationships and meetFlags by these numbers.
        const int32_t kind = gPeepManager.registerColonistName(name);
        EXPECT_NE(kind, 0) << name;
        // The remainder is taken before the addition, so members stand at X to X + 7 and the ninth
        // is back at X. next_ is not reset between table cases, but two successive members still
        // get different cells.
        PeepRecord& p = peep(SmallWorld::placePeep(kind, X + next_++ % 8, Y, owner));
        p.state = PEEP_LIVE;
        gGameSession.addToRoster(owner, p.slot);
        return p;
    }
    static bool phraseRequest(int32_t a, int32_t b, int32_t c) {
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) {
            // Matches the first three phrases in this order, anywhere in the queue, so a pair
            // named the other way round does not count.
            const SpeechRequest& r = gSpeechManager.queue[i];
            if (r.phrase[0] == a && r.phrase[1] == b && r.phrase[2] == c) return true;
        }
        return false;
    }

private:
    int32_t next_ = 0;
};

TEST_F(RelationsTest, ValuesAndScoresAreKeptByRosterSlot) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    PeepRecord& stranger = member("corwin", 2);
    // bexley joined second, so index 1 holds ardis's value towards her slot. A score is the value
    // divided by 1000: -1999 gives -1 and, below, -999 gives 0.
    a.relationships[1] = -1999;
    EXPECT_EQ(a.getRelationshipValue(b.slot), -1999);
    EXPECT_EQ(a.getRelationshipScore(b.slot), -1) << "truncated toward zero";
    EXPECT_EQ(a.lookUpRelationshipScore(b.slot), -1);
    EXPECT_EQ(a.relationshipScoreWith(b.slot), -1);
    a.relationships[1] = -999;
    EXPECT_EQ(a.getRelationshipScore(b.slot), 0);

    // The return value 1 means the change was applied, even where the limit swallowed most of it:
    // the value stops at 100000, which is score 100.
    EXPECT_EQ(a.adjustRelationship(b.slot, 99999999), 1);
    EXPECT_EQ(a.relationships[1], 100000);
    EXPECT_EQ(a.getRelationshipScore(b.slot), 100);
    EXPECT_EQ(a.adjustRelationship(b.slot, -2147483647), 1);
    EXPECT_EQ(a.relationships[1], -100000);

    // A peep outside the owner's roster: 0, and nothing changes.
    a.relationships[2] = 777;  // the stranger's index in its own roster is 0
    // The stranger is in player 2's roster, and 0, 499 and -3 are no members of player 1's. A
    // return of 0 sets these apart from an adjustment that was applied.
    for (int32_t other : {static_cast<int32_t>(stranger.slot), 0, 499, -3}) {
        EXPECT_EQ(a.getRelationshipValue(other), 0) << other;
        EXPECT_EQ(a.adjustRelationship(other, 5000), 0) << other;
    }
    // Index 0 is where the stranger's place in its own roster would have led, so an unchanged 0
    // shows that the lookup went through the owner's roster.
    EXPECT_EQ(a.relationships[0], 0);
    EXPECT_EQ(a.relationships[2], 777);
    // A roster slot whose peep has gone and been replaced.
    const int32_t slot = b.slot;
    gPeepManager.deletePeep(slot);
    gPeepManager.createPeep(1, X * 8, Y * 8, 8, 2);
    EXPECT_EQ(a.getRelationshipValue(slot), 0);
}

class DriftTest : public RelationsTest {
protected:
    // Two members of cast ids 2 and 7 (affinity 0), at given moods and a
    // value of a towards b.
    void pairOf(int32_t moodA, int32_t moodB, int32_t valueAtoB, int32_t valueBtoA) {
        // bexley takes roster index 0 and galen 1, which is why the values sit at
        // a_->relationships[1] and b_->relationships[0]. A failing ASSERT leaves only this helper,
        // not the test that called it.
        a_ = &member("bexley");
        b_ = &member("galen");
        ASSERT_EQ(castAffinity(2, 7), 0);
        a_->happiness = moodA;
        b_->happiness = moodB;
        a_->relationships[1] = valueAtoB;
        b_->relationships[0] = valueBtoA;
    }
    PeepRecord* a_ = nullptr;
    PeepRecord* b_ = nullptr;
};

TEST_F(DriftTest, TheDeltaFollowsTheMoodsAndTheScoreAgainstTheAffinity) {
    // The table fixes the rule: -32 if both moods are below 2500, -16 if one is, 0 if both are at
    // least 7500, otherwise -8. A score more than 20 above the affinity doubles this. From the
    // affinity down to less than 50 below it, a quarter applies, so -32 becomes -8 at score -10.
    struct Case {
        const char* what;
        int32_t moodA, moodB, score;
        int32_t change;
    };
    const Case cases[] = {
        {"both happy", 7500, 9000, 30, 0},
        {"both unhappy, score 30: doubled", 2000, 100, 30, -64},
        {"both unhappy, score 10", 2000, 100, 10, -32},
        {"both unhappy, score -10: divided by 4", 2000, 100, -10, -8},
        {"exactly 20 above the affinity is not doubled", 2000, 100, 20, -32},
        {"21 above is", 2000, 100, 21, -64},
        {"at the affinity: divided", 2000, 100, 0, -8},
        {"50 below: as it is", 2000, 100, -50, -32},
        {"one unhappy", 2499, 7500, 10, -16},
        {"neither", 2500, 7499, 10, -8},
        {"one unhappy, divided: truncated toward zero", 5000, 1000, -20, -4},
    };
    for (const Case& c : cases) {
        // Without the reset, the new pair would not start at roster indexes 0 and 1. pairOf then
        // replaces the pointers left from the previous case.
        support::resetGame();
        SetUp();
        // The extra 500 puts the value in the middle of its score: -10 becomes -10500, which
        // truncates to -10 again.
        pairOf(c.moodA, c.moodB, c.score * 1000 + (c.score < 0 ? -500 : 500), 3000);
        const int32_t before = a_->relationships[1];
        driftRosterRelationships();
        EXPECT_EQ(a_->relationships[1] - before, c.change) << c.what;
        // b's own value has score 3, which alone would give -32 for an unhappy pair. Getting a's
        // -64 shows that one delta, worked out from a's value, is applied to both.
        EXPECT_EQ(b_->relationships[0] - 3000, c.change) << c.what << ": both ways alike";
    }
}

TEST_F(DriftTest, ValuesStayInRangeAndLoversAreSet) {
    // Both would drop by 32, to -100022 and -100031, and are held at the lower limit.
    pairOf(100, 100, -99990, -99999);
    driftRosterRelationships();
    EXPECT_EQ(a_->relationships[1], -100000);
    EXPECT_EQ(b_->relationships[0], -100000);
    // b loves a's character: both at the top, nothing else.
    b_->affectionCastId = 2;
    driftRosterRelationships();
    EXPECT_EQ(a_->relationships[1], 100000);
    EXPECT_EQ(b_->relationships[0], 100000);
}

TEST_F(DriftTest, APairTalkingOrADeadMemberIsLeftAlone) {
    pairOf(100, 100, 10500, 10500);
    // One side of a conversation stores its partner's slot negated and the other stores it plain.
    // ConversationTest::talking sets up its pair the same way.
    a_->conversationPartner = static_cast<int16_t>(-b_->slot);
    b_->conversationPartner = a_->slot;
    driftRosterRelationships();
    EXPECT_EQ(a_->relationships[1], 10500);
    b_->conversationStart = 1;  // still planning its lines: not yet talking
    driftRosterRelationships();
    // Score 10 with both unhappy gives the plain -32. The value then stays there once b is dead.
    EXPECT_EQ(a_->relationships[1], 10500 - 32);
    b_->dead = 1;
    driftRosterRelationships();
    EXPECT_EQ(a_->relationships[1], 10500 - 32);
}

TEST_F(DriftTest, ItRunsEveryEighteenTicksAndAFallingOutIsAnnounced) {
    pairOf(100, 100, -990, 0);
    // 17 is not a multiple of 18, so the drift is skipped. 36 and 54 below are.
    gGameMode.gameTick = 17;
    gPeepManager.updateColonistNeedsAndRelations();
    EXPECT_EQ(a_->relationships[1], -990);
    // The needs pass has made the moods good since; make them bad again.
    a_->happiness = b_->happiness = 100;
    gGameMode.gameTick = 36;
    gPeepManager.updateColonistNeedsAndRelations();
    // Score 0 is at the affinity, so the -32 is quartered to -8. The resulting -998 still
    // truncates to score 0, and no falling out is announced.
    EXPECT_EQ(a_->relationships[1], -990 - 8);
    EXPECT_FALSE(phraseRequest(castNamePhrase(2), castNamePhrase(7), 320)) << "the score is still 0";
    a_->happiness = b_->happiness = 100;
    a_->relationships[1] = -995;  // score 0, and -1 after the drift
    gGameMode.gameTick = 54;
    gPeepManager.updateColonistNeedsAndRelations();
    // -995 - 8 = -1003 takes the score from 0 to -1, and that step below zero is what queues
    // phrase 320.
    EXPECT_EQ(a_->relationships[1], -1003);
    EXPECT_TRUE(phraseRequest(castNamePhrase(2), castNamePhrase(7), 320));
}

TEST_F(DriftTest, OnlyTheLocalPlayerHearsOfAFallingOut) {
    // Set after SetUp, which made player 1 local, while the pair still belongs to player 1. The
    // value drifts as before and only the announcement is missing, so the simulation does not
    // depend on who is listening.
    gMultiplayerManager.localPlayer = 2;
    pairOf(100, 100, -995, 0);
    driftRosterRelationships();
    EXPECT_EQ(a_->relationships[1], -1003);
    EXPECT_EQ(gSpeechManager.queueCount, 0);
}

class ConversationTest : public RelationsTest {
protected:
    // p (cast a) talks with q (cast b); p's value towards q.
    void talking(const char* a, const char* b, int32_t valuePtoQ, int32_t valueQtoP) {
        p_ = &member(a);
        q_ = &member(b);
        // Each side also keeps the other's serial, since a slot number alone cannot tell whether
        // the same peep is still in it.
        p_->conversationPartner = static_cast<int16_t>(-q_->slot);
        p_->conversationPartnerSerial = q_->serial;
        q_->conversationPartner = p_->slot;
        q_->conversationPartnerSerial = p_->serial;
        p_->relationships[1] = valuePtoQ;
        q_->relationships[0] = valueQtoP;
    }
    PeepRecord* p_ = nullptr;
    PeepRecord* q_ = nullptr;
};

TEST_F(ConversationTest, TheyGrowCloserByHowFarTheyAreFromTheirAffinity) {
    // The gap is affinity minus score. Up to 50 either way the gain is 2500. Further below it
    // grows by 50 a point up to 5000: a gap of 75 gives 3750, and 105 would give 5250 but is
    // capped. Further above it is (150 - distance) * 25, so 75 gives 1875, but not less than 1250:
    // 110 would give 1000.
    struct Case {
        const char* a;
        const char* b;
        int32_t score;
        int32_t delta;
    };
    // bexley and galen get on at 0, lorne and marisol at 100, lorne and
    // corwin at -60.
    const Case cases[] = {
        {"lorne", "marisol", -5, 5000},            // 105 below the affinity
        {"bexley", "galen", -75, 2500 + 25 * 50},  // 75 below
        {"bexley", "galen", -50, 2500},
        {"bexley", "galen", 10, 2500},  // above, but not by more than 50
        {"bexley", "galen", 75, (150 - 75) * 25},
        {"lorne", "corwin", 50, 1250},  // 110 above
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        talking(c.a, c.b, c.score * 1000, 1000);
        applyConversationEffect(*p_);
        EXPECT_EQ(p_->relationships[1], c.score * 1000 + c.delta) << c.a << " " << c.score;
        // q's score of 1 plays no part: the delta comes from p's value and goes to both sides.
        EXPECT_EQ(q_->relationships[0], 1000 + c.delta) << c.a << " " << c.score << ": both values";
    }
}

TEST_F(ConversationTest, ValuesStayInRangeAndMakingUpIsAnnounced) {
    talking("bexley", "galen", 99000, 99000);
    // Score 99 is 99 above the affinity, so the gain is (150 - 99) * 25 = 1275, and 100275 is held
    // at 100000.
    applyConversationEffect(*p_);
    EXPECT_EQ(p_->relationships[1], 100000);
    EXPECT_EQ(q_->relationships[0], 100000);
    p_->relationships[1] = -1500;
    applyConversationEffect(*p_);
    // Score -1 is close to the affinity of 0, so the gain is 2500. The score goes from -1 to 1,
    // and leaving the negative side queues phrase 319.
    EXPECT_EQ(p_->relationships[1], 1000);
    EXPECT_TRUE(phraseRequest(castNamePhrase(2), castNamePhrase(7), 319));
}

TEST_F(ConversationTest, ItNeedsALivePartnerAndRunsAtRemainderTwentyFive) {
    talking("bexley", "galen", 0, 0);
    p_->conversationStart = 1;  // lines still being planned
    applyConversationEffect(*p_);
    EXPECT_EQ(p_->relationships[1], 0);
    p_->conversationStart = 0;
    // A serial that no longer matches counts as no partner, so a peep that has taken over the slot
    // gains nothing.
    p_->conversationPartnerSerial += 1;  // the partner is not that peep any more
    applyConversationEffect(*p_);
    EXPECT_EQ(p_->relationships[1], 0);
    p_->conversationPartnerSerial -= 1;
    // The two updates take p to life ticks 24 and 25, and only the second applies the effect. q
    // starts from 0 to stay away from 25, and game tick 1 is no multiple of 18, so the drift does
    // not blur the result.
    p_->lifeTicks = 23;
    q_->lifeTicks = 0;
    gGameMode.gameTick = 1;
    gPeepManager.updateColonistNeedsAndRelations();
    EXPECT_EQ(p_->relationships[1], 0);
    gPeepManager.updateColonistNeedsAndRelations();
    EXPECT_EQ(p_->relationships[1], 2500) << "at life tick 25";
    EXPECT_EQ(q_->relationships[0], 2500);
}

class SeedTest : public RelationsTest {};

TEST_F(SeedTest, WithoutPresetsTheAffinitiesSeedBothWays) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    // Marker values on a pair that does not include the newcomer, to show that seeding leaves it
    // alone.
    a.meetFlags[1] = 3;
    b.meetFlags[0] = 3;
    PeepRecord& c = member("corwin");
    c.affectionCastId = 9;
    gPeepManager.seedRelationships(c.slot);
    // Seeding also clears an earlier affection: -1 stands for nobody.
    EXPECT_EQ(c.affectionCastId, -1);
    EXPECT_EQ(c.relationships[0], castAffinity(3, 1) * 1000);
    EXPECT_EQ(a.relationships[2], castAffinity(3, 1) * 1000);
    EXPECT_EQ(c.relationships[1], -70000) << "bexley and corwin";
    EXPECT_EQ(b.relationships[2], -70000);
    EXPECT_EQ(a.meetFlags[1], 3) << "pairs without the newcomer are untouched";
    EXPECT_EQ(c.meetFlags[0], 0);
    // A peep not in its owner's roster is not seeded.
    PeepRecord& loner = peep(SmallWorld::placePeep(1, X, Y + 3));
    // The 4 must survive, which shows that a peep outside the roster is turned away before even
    // its affection is cleared.
    loner.affectionCastId = 4;
    gPeepManager.seedRelationships(loner.slot);
    EXPECT_EQ(loner.affectionCastId, 4);
}

TEST_F(SeedTest, TheMissionsPresetsSeedValuesFlagsJobsAndTraining) {
    CharacterPreset& own = gMissionManager.carryOver.colonists[3];  // corwin
    own.castId = 3;
    // A preset is indexed by cast id, a record by roster index: entry 1 is ardis and ends up in
    // c.relationships[0], and entry 4 is dalia and ends up in c.relationships[2].
    own.relationships[1] = 42000;
    own.relationships[4] = 250000;  // kept within range
    own.pairBytes[1] = 2;
    own.jobWords[0] = 11;
    own.jobWords[3] = 5;
    for (int32_t k = 0; k < PRESET_TRAINING_ENTRIES; ++k) {
        own.training[k] = k % 6;
        own.trainingProgress[k] = 100 + k;
    }
    CharacterPreset& ardis = gMissionManager.carryOver.colonists[1];
    ardis.castId = 1;
    ardis.pairBytes[3] = 3;
    // Setting castId is what makes an entry count as a preset. Without it dalia would be seeded
    // from the affinity, as bexley is, and the 250000 would not be used.
    gMissionManager.carryOver.colonists[4].castId = 4;
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");  // no preset
    PeepRecord& d = member("dalia");
    PeepRecord& c = member("corwin");
    // A leftover that must be cleared: the preset fills the job stack, but the structures start
    // again at 0.
    c.jobStructures[0] = 9;
    gPeepManager.seedRelationships(c.slot);
    EXPECT_EQ(c.relationships[0], 42000);
    EXPECT_EQ(a.relationships[3], 42000) << "the newcomer's preset value, both ways";
    EXPECT_EQ(c.meetFlags[0], 2);
    EXPECT_EQ(a.meetFlags[3], 3) << "each side's own flag";
    EXPECT_EQ(c.relationships[1], castAffinity(3, 2) * 1000) << "bexley has no preset";
    EXPECT_EQ(b.relationships[3], castAffinity(3, 2) * 1000);
    EXPECT_EQ(c.relationships[2], 100000);
    EXPECT_EQ(d.relationships[3], 100000);
    EXPECT_EQ(c.meetFlags[1], 0);
    EXPECT_EQ(c.jobStack[0], 11);
    EXPECT_EQ(c.jobStack[3], 5);
    EXPECT_EQ(c.jobStructures[0], 0);
    // The last of the 20 entries: 19 % 6 = 1, and its progress is 100 + 19.
    EXPECT_EQ(c.training[19], 1);
    EXPECT_EQ(c.trainingProgress[19], 119);
}

TEST_F(SeedTest, PlayerThreesColonistsHaveASecondSet) {
    CharacterPreset& own = gMissionManager.carryOver.player3Colonists[3];
    own.castId = 3;
    own.relationships[1] = -42000;
    // The flag and the job are set only to show that they are ignored: for this second set,
    // relationship values alone are taken over.
    own.pairBytes[1] = 2;
    own.jobWords[0] = 11;
    gMissionManager.carryOver.player3Colonists[1].castId = 1;
    PeepRecord& a = member("ardis", 3);
    PeepRecord& c = member("corwin", 3);
    gPeepManager.seedRelationships(c.slot);
    EXPECT_EQ(c.relationships[0], -42000);
    EXPECT_EQ(a.relationships[1], -42000);
    EXPECT_EQ(c.meetFlags[0], 0) << "values only";
    EXPECT_EQ(c.jobStack[0], 0) << "values only";
    // Player 1's corwin with the same second set: affinities.
    PeepRecord& a1 = member("ardis", 1);
    // player3Colonists is still filled here, so getting the affinity rather than -42000 shows that
    // the owner decides which set is read.
    PeepRecord& c1 = member("corwin", 1);
    gPeepManager.seedRelationships(c1.slot);
    EXPECT_EQ(c1.relationships[0], castAffinity(3, 1) * 1000);
    EXPECT_EQ(a1.relationships[1], castAffinity(3, 1) * 1000);
}

}  // namespace
