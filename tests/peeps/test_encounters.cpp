// Encounters and their set-up: the kind of meeting two colonists have, the
// reactions and lines they plan, chats and outings, the companion choice,
// how free a peep is, where two meet and the corridor cells they meet on.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "people_fixture.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// The default place of a character and the first cell of most bridges below, so two members
// created without coordinates stand together on a tile where they may meet.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;

using Queue = std::array<int16_t, 4>;

class EncounterTest : public PeopleTest {
protected:
    // Some tests call this again by hand after resetGame, so everything a case needs from the
    // world has to be laid here and not in a constructor. The base set-up must run first.
    void SetUp() override {
        PeopleTest::SetUp();
        // 21 tiles from X - 10 reach X + 10. Bridges are laid on top of this open ground
        // afterwards.
        world().walkableSquare(X - 10, Y - 10, 21);
        gMultiplayerManager.localPlayer = 1;
    }
    // A live roster member of a character on a tile.
    PeepRecord& member(const char* name, int32_t x = X, int32_t y = Y, int32_t owner = 1) {
        const int32_t kind = gPeepManager.registerColonistName(name);
        // A kind of 0 means that the name was not registered. EXPECT is used because the fatal
        // ASSERT form needs a function that returns void.
        EXPECT_NE(kind, 0) << name;
        PeepRecord& p = peep(SmallWorld::placePeep(kind, x, y, owner));
        p.state = PEEP_LIVE;
        // Relationships and cooldowns are kept by roster position, so the order of the member
        // calls matters: the second member of a fresh game is found at index 1, which the cooldown
        // test relies on.
        gGameSession.addToRoster(owner, p.slot);
        return p;
    }
    // Bridge cells, which peeps may meet on, from (x, y) eastward.
    static void bridge(int32_t x, int32_t y, int32_t count) {
        // The cells of a bridge share structure index 1 and type byte 35. A count of 3 from X
        // covers X, X + 1 and X + 2, just long enough for two peeps to stand two tiles apart.
        for (int32_t k = 0; k < count; ++k) {
            const int32_t s = SmallWorld::slot(x + k, y);
            gMapGrid.structureIndex[s] = 1;
            gMapGrid.structureTypeByte[s] = 35;
        }
    }
    static void setScore(PeepRecord& p, const PeepRecord& q, int32_t score) {
        // adjustRelationship adds a change to a value kept in thousandths, so the current value is
        // subtracted to land exactly on the wanted score. From 20000, a score of -5 asks for a
        // change of -25000. This sets what p feels for q; what q feels for p needs its own call.
        ASSERT_TRUE(p.adjustRelationship(q.slot, score * 1000 - p.getRelationshipValue(q.slot)));
    }
    static Queue queueOf(const PeepRecord& p) { return {p.lineQueue[0], p.lineQueue[1], p.lineQueue[2], p.lineQueue[3]}; }
    // Moves the main cursor on until the value it gives next passes the test.
    template <class Test>
    static void drawNextSuch(Test test) {
        while (!test(gRandomTable.mainValue)) gRandomTable.next();
    }
    static int32_t timesSaid(const PeepRecord& p, int32_t line) {
        // Plays are counted per character and line, so the same line spoken by someone else does
        // not show up here.
        return gSpeechManager.voiceIndex.entries[p.castId()][line].playCount;
    }
};

TEST_F(EncounterTest, AQuarrelByTheScoreIsStartedByTheLessHappy) {
    struct Case {
        int32_t score;
        int32_t moodA, moodB;
        int32_t kind, outcome;  // 0: kind 3 or 6 by a random bit
    };
    // The bands meet at -24/-25, -32/-33 and -65/-66: first a random choice, then kinds 8, 10 and
    // 5. The -32 case has equal moods and shows that a tie leaves the opening to a.
    const Case cases[] = {
        {-10, 6000, 3000, 0, 0},  {-24, 3000, 6000, 0, 0}, {-25, 6000, 3000, 8, 18}, {-30, 6000, 3000, 8, 18},
        {-32, 3000, 3000, 8, 18}, {-33, 6000, 3000, 10, 19}, {-65, 6000, 3000, 10, 19}, {-66, 3000, 6000, 5, 16},
        {-70, 6000, 3000, 5, 16},
    };
    for (const Case& c : cases) {
        // The reset also clears the map and the roster, so the set-up, the bridge and both members
        // must be made again for each case, in this order.
        support::resetGame();
        SetUp();
        bridge(X, Y, 3);
        PeepRecord& a = member("ardis");
        PeepRecord& b = member("bexley");
        setScore(a, b, c.score);
        a.happiness = c.moodA;
        b.happiness = c.moodB;
        // The bit is read before the call, which draws from the table and moves it on. An odd
        // value gives kind 6 with 17, an even one kind 3 with 15.
        const bool second = (gRandomTable.mainValue & 1) != 0;
        ASSERT_EQ(a.tryEncounterUnforced(b.slot), 1) << c.score;
        const int32_t kind = c.kind != 0 ? c.kind : second ? 6 : 3;
        const int32_t outcome = c.outcome != 0 ? c.outcome : second ? 17 : 15;
        // A stays the initiator unless it is the happier.
        PeepRecord& i = c.moodA > c.moodB ? b : a;
        PeepRecord& o = c.moodA > c.moodB ? a : b;
        EXPECT_EQ(i.meetingKind, kind) << c.score;
        EXPECT_EQ(i.futureMeetingPeep, o.slot) << c.score;
        EXPECT_EQ(i.futureMeetingSerial, o.serial) << c.score;
        EXPECT_EQ(o.meetingKind, outcome) << c.score;
        // The side that is approached stores the initiator's slot negated. The sign alone tells
        // the two sides apart later, for example when deciding who interrupts what it is doing.
        EXPECT_EQ(o.futureMeetingPeep, -i.slot) << c.score;
        EXPECT_EQ(o.futureMeetingSerial, i.serial) << c.score;
    }
}

TEST_F(EncounterTest, FriendsMeetOrChatAndTheMeetingTilesAreSet) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    setScore(a, b, 0);
    // Mode 0 with a neutral score gives the plain friendly pair, 1 for the one who asks and 12 for
    // the other.
    ASSERT_EQ(a.tryEncounter(b.slot, 0), 1);
    EXPECT_EQ(a.meetingKind, 1);
    EXPECT_EQ(b.meetingKind, 12);
    EXPECT_EQ(a.pendingLine, 33);
    EXPECT_EQ(b.pendingLine, 33);
    // Two on one bridge tile meet there and two tiles on.
    EXPECT_EQ(a.meetingTileX, X + 2);
    EXPECT_EQ(a.meetingTileY, Y);
    EXPECT_EQ(b.meetingTileX, X);
    EXPECT_EQ(b.meetingTileY, Y);
    // Any other mode makes it a chat.
    ASSERT_EQ(a.tryEncounter(b.slot, -1), 1);
    EXPECT_EQ(a.meetingKind, 21);
    EXPECT_EQ(b.meetingKind, 22);
    // A chat keeps its lines in the queue, whereas the meeting above used pendingLine.
    EXPECT_EQ(a.lineQueue[0], 33);
}

TEST_F(EncounterTest, LoversMeetAsLoversAndOthersAsFriends) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    PeepRecord& c = member("corwin");
    // 2 is the cast number of bexley, so a loves b and not c.
    a.affectionCastId = 2;
    struct Case {
        PeepRecord* other;
        int32_t mode;
        int32_t kind, outcome;
    };
    // With the loved one, modes 0 and -1 both give 11 for each side, and the forced mode 1 gives
    // 25 and 26. The same forced mode with c falls back to the friendly 1 and 12, so love is
    // checked before the mode takes effect.
    const Case cases[] = {{&b, 0, 11, 11}, {&b, -1, 11, 11}, {&b, 1, 25, 26}, {&c, 1, 1, 12}};
    for (const Case& k : cases) {
        ASSERT_EQ(a.tryEncounter(k.other->slot, k.mode), 1) << k.mode;
        EXPECT_EQ(a.meetingKind, k.kind) << k.mode;
        EXPECT_EQ(k.other->meetingKind, k.outcome) << k.mode;
    }
    EXPECT_EQ(a.pendingLine, 33);
    // Mode 2 changes what the two say: 51 is answered with 58, where the earlier modes left a with
    // 33.
    a.tryEncounter(b.slot, 2);
    EXPECT_EQ(a.pendingLine, 51);
    EXPECT_EQ(b.pendingLine, 58);
    // Not the one it loves, and on bad terms: a friendly meeting with a
    // cool answer.
    setScore(a, c, -40);
    // A score of -40 lies in the band of kind 10 in the quarrel test. Here the kind stays 1 and
    // only the answer turns cool: 24 for an odd random value, 23 for an even one, read before the
    // call consumes it.
    const bool second = (gRandomTable.mainValue & 1) != 0;
    ASSERT_EQ(a.tryEncounter(c.slot, 0), 1);
    EXPECT_EQ(a.meetingKind, 1);
    EXPECT_EQ(c.meetingKind, second ? 24 : 23);
}

TEST_F(EncounterTest, EncountersAreRefusedWhenEitherCannotMeet) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    PeepRecord& far = member("corwin", X - 5, Y - 5);  // on open ground
    EXPECT_EQ(a.tryEncounter(far.slot, 0), 0) << "no meeting place";
    // Activity 10000 blocks the meeting from both sides, and forcing it with mode 1 does not help.
    b.activity = 10000;
    EXPECT_EQ(a.tryEncounter(b.slot, 1), 0);
    EXPECT_EQ(b.tryEncounter(a.slot, 1), 0);
    b.activity = 271;  // heading to work, in the middle of a phase
    // Together with activity 271 this makes b wait for its next phase, and an ordinary meeting
    // respects that. At 270 b is between phases and can be stopped.
    b.headingToWork = 1;
    EXPECT_EQ(a.tryEncounter(b.slot, 0), 0);
    EXPECT_EQ(a.tryEncounter(b.slot, 1), 1) << "a forced one does not wait";
    b.activity = 270;
    EXPECT_EQ(a.tryEncounter(b.slot, 0), 1) << "at a phase boundary";
    // Cleared so that the lock alone causes the refusal that follows.
    b.headingToWork = 0;
    b.outingLockTicks = 5;  // not to be disturbed
    EXPECT_EQ(a.tryEncounter(b.slot, 0), 0);
    // A refused attempt must not wipe the link made by the last successful one; b is still stored
    // as the partner.
    EXPECT_EQ(a.futureMeetingPeep, b.slot) << "the last meeting set up stays";
}

TEST_F(EncounterTest, AScriptedSequenceMakesEveryMeetingFriendly) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    // Without the script, -70 would mean a quarrel of kind 5 with outcome 16.
    setScore(a, b, -70);
    a.happiness = 9000;
    gGameMode.scriptedSequenceWord = 1;
    ASSERT_EQ(a.tryEncounter(b.slot, 0), 1);
    EXPECT_EQ(a.meetingKind, 1);
    EXPECT_EQ(b.meetingKind, 12);
    // The positive slot shows that a is still the initiator: the rule that a quarrel is opened by
    // the less happy one does not apply here.
    EXPECT_EQ(a.futureMeetingPeep, b.slot);
}

TEST_F(EncounterTest, TheReactionsFollowTheKindTheOutcomeAndTheAnswerersFeelings) {
    PeepRecord& i = member("ardis");
    PeepRecord& o = member("bexley");
    // A line of 1000 or more in the table stands for a base plus the random part. 41 + R is 1041,
    // which becomes 1041 - 1000 + r4, so 41 to 44.
    constexpr int32_t R = 1000;  // "plus the reaction draw of 0-3"
    struct Case {
        int32_t kind, outcome, score;
        bool loves;
        int32_t lineI, lineO;
    };
    // Scores sit on the edges of the bands. For kind 2 with outcome 12, 20 answers 34, 19 and -20
    // answer 35, and -21 answers 36. Kind 3 has wider bands: 30 and -30 already count as warm and
    // cold. Where the kind leaves a choice, love gives 47.
    const Case cases[] = {
        {1, 15, 0, false, 33, 41 + R},  {1, 23, 0, false, 33, 41 + R}, {1, 12, 0, false, 33, 33},
        {1, 24, 0, false, 33, 37 + R},  {1, 16, 0, false, 33, 0},      {2, 12, 20, false, 12, 34},
        {2, 12, 19, false, 12, 35},     {2, 12, -20, false, 12, 35},   {2, 12, -21, false, 12, 36},
        {2, 13, 0, false, 12, 14},      {2, 14, 0, false, 12, 13},     {2, 17, 0, false, 12, 37 + R},
        {3, 15, 0, false, 41 + R, 46},  {3, 15, 0, true, 41 + R, 47},  {3, 12, 30, false, 41 + R, 47},
        {3, 12, 0, false, 41 + R, 35},  {3, 12, -30, false, 41 + R, 36}, {3, 17, 0, false, 41 + R, 45},
        {6, 17, 0, false, 37 + R, 45},  {6, 9, 0, false, 37 + R, 46},  {5, 16, 0, false, 0, 50},
        {5, 16, 0, true, 0, 47},        {8, 18, 0, false, 0, 48},      {8, 18, 0, true, 0, 47},
        {10, 19, 0, false, 0, 49},      {25, 26, 0, false, 51, 58},    {21, 22, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The score is set from the answerer towards the initiator, because it is the answerer's
        // feelings that choose the reply.
        setScore(o, i, c.score);
        o.affectionCastId = static_cast<int16_t>(c.loves ? 9 : -1);
        // 77 is no expected line, so a side the call failed to write would be noticed, even where
        // the right result is 0.
        i.pendingLine = o.pendingLine = 77;
        // Both values are taken before the call. It draws once in every case, including those
        // whose lines do not use the draw, so the cursor moves on by the same amount whatever the
        // kind.
        const int32_t r4 = gRandomTable.mainValue % 4;
        const uint32_t cursor = gRandomTable.mainCursor;
        gPeepManager.setMeetingReactions(i.slot, o.slot, c.kind, c.outcome);
        auto expected = [r4](int32_t line) { return line >= R ? line - R + r4 : line; };
        EXPECT_EQ(i.pendingLine, expected(c.lineI)) << c.kind << "/" << c.outcome;
        EXPECT_EQ(o.pendingLine, expected(c.lineO)) << c.kind << "/" << c.outcome << " score " << c.score;
        EXPECT_EQ(gRandomTable.mainCursor, (cursor + 1) % RANDOM_TABLE_VALUES) << "one draw, whatever the kind";
    }
}

TEST_F(EncounterTest, AChatsLinesFollowTheMoodsAndSomeCutItShort) {
    struct Case {
        const char* initiator;
        int32_t moodI, moodO;
        Queue lineI, lineO;
    };
    // Mood picks the line: -34 from 7500, -35 from 2500, -36 below. Each side states its own mood,
    // the initiator second and the other third. An unhappy bexley or marisol breaks off after its
    // own line, so the answerer never gets to its mood; ardis at 2000 goes on, and so does bexley
    // at 2500.
    const Case cases[] = {
        {"ardis", 8000, 5000, {33, -34, -89, 0}, {33, -88, -35, 0}},
        {"ardis", 7499, 2499, {33, -35, -89, 0}, {33, -88, -36, 0}},
        {"ardis", 2000, 7500, {33, -36, -89, 0}, {33, -88, -34, 0}},
        {"bexley", 2000, 7500, {33, -36, 0, 0}, {33, -88, 0, 0}},  // cast 2, unhappy
        {"bexley", 2500, 7500, {33, -35, -89, 0}, {33, -88, -34, 0}},
        {"marisol", 100, 100, {33, -36, 0, 0}, {33, -88, 0, 0}},  // cast 13
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& i = member(c.initiator);
        PeepRecord& o = member("galen");
        i.happiness = c.moodI;
        o.happiness = c.moodO;
        // Left-overs of an earlier conversation: a handle, a start time and a line in the last
        // queue entry. startChat has to clear them, or the old line would follow the new ones.
        i.speechHandle = 3;
        o.lineStartTime = 99;
        i.lineQueue[3] = 5;
        gPeepManager.startChat(i.slot, o.slot, 1);
        EXPECT_EQ(queueOf(i), c.lineI) << c.initiator << " " << c.moodI;
        EXPECT_EQ(queueOf(o), c.lineO) << c.initiator << " " << c.moodO;
        EXPECT_EQ(i.socialState, 1);
        EXPECT_EQ(o.forcedMeeting, 1);
        EXPECT_EQ(i.speechHandle, 0);
        EXPECT_EQ(o.lineStartTime, 0u);
        EXPECT_EQ(i.meetingKind, 21);
        EXPECT_EQ(o.meetingKind, 22);
        EXPECT_EQ(o.futureMeetingPeep, -i.slot);
    }
}

class OutingTest : public EncounterTest {
protected:
    // Outings need a meeting place, so each of these tests gets a bridge. It is laid after the
    // base set-up, on the ground which that provides.
    void SetUp() override {
        EncounterTest::SetUp();
        bridge(X, Y, 3);
    }
};

TEST_F(OutingTest, AnAcceptedOutingPlansItsLines) {
    PeepRecord& p = member("ardis");  // ardis asks bexley: chances 102 and 115 for kinds 0 and 6
    PeepRecord& v = member("bexley");
    // With a chance above 100 the offer is accepted whatever the draw, since a value taken modulo
    // 101 is at most 100. The test therefore needs no control over the random table.
    gPeepManager.proposeOuting(p.slot, v.slot, 0);
    EXPECT_EQ(queueOf(p), (Queue{52, 5000, 0, 0}));
    EXPECT_EQ(queueOf(v), (Queue{58, 5000, 0, 0}));
    EXPECT_EQ(p.forcedMeeting, 1);
    EXPECT_EQ(p.meetingKind, 21);
    EXPECT_EQ(v.meetingKind, 22);
    gPeepManager.proposeOuting(p.slot, v.slot, 6);
    // The second entry is 5000 plus the kind, so kind 6 gives 5006. Kind 6 also has its own
    // opening and answer, 12 and 14 in place of 52 and 58.
    EXPECT_EQ(queueOf(p), (Queue{12, 5006, 0, 0}));
    EXPECT_EQ(queueOf(v), (Queue{14, 5006, 0, 0}));
}

TEST_F(OutingTest, AnOutingIsRefusedByTheScoreOrByChance) {
    PeepRecord& p = member("bren");  // no character: no chance at all
    PeepRecord& v = member("bexley");
    const int32_t j = p.rosterIndexOf(v.slot);
    struct Case {
        int32_t score, kind;
        int16_t shiftLength, workClock;
        int16_t answer;
    };
    // A negative score refuses kind 0 with 61, and kind 6 has the answer 13 whatever the cause.
    // For kind 3 the work clock matters: with a shift of 100, clocks 50 and 8200 answer 60, while
    // 500 and 8099 give the ordinary 59.
    const Case cases[] = {
        {-1, 0, 0, 0, 61}, {-1, 6, 0, 0, 13},    {0, 2, 0, 0, 59},      {0, 6, 0, 0, 13},
        {0, 3, 100, 50, 60}, {0, 3, 100, 8200, 60}, {0, 3, 100, 500, 59}, {0, 3, 100, 8099, 59},
    };
    for (const Case& c : cases) {
        setScore(p, v, c.score);
        // Set anew for each case because the refusal clears it; otherwise the check at the end
        // would pass by itself from the second case on.
        p.meetFlags[j] = 2;
        p.shiftLength = c.shiftLength;
        p.workClock = c.workClock;
        drawNextSuch([](int32_t r) { return r % 101 != 0; });  // 0 would accept even at chance 0
        gPeepManager.proposeOuting(p.slot, v.slot, c.kind);
        EXPECT_EQ(v.lineQueue[0], c.answer) << c.score << " " << c.kind << " " << c.workClock;
        // 4000 closes a refusal in the place where an accepted outing has 5000 plus its kind.
        EXPECT_EQ(v.lineQueue[1], 4000);
        EXPECT_EQ(p.meetFlags[j], 0) << "refused: no more offers towards it";
    }
}

TEST_F(OutingTest, NoOutingWithoutAMeetingPlaceOrOfAnUnknownKind) {
    PeepRecord& p = member("ardis");
    PeepRecord& v = member("bexley", X - 6, Y - 6);
    // A marker: if the offer is dropped early, the queue keeps this 7.
    p.lineQueue[0] = 7;
    gPeepManager.proposeOuting(p.slot, v.slot, 0);
    EXPECT_EQ(p.lineQueue[0], 7);
    PeepRecord& w = member("corwin");
    // The partner now shares the bridge tile, so a missing place cannot be the reason. The kinds
    // -1 and 8 themselves must be turned away.
    for (int32_t kind : {-1, 8}) {
        gPeepManager.proposeOuting(p.slot, w.slot, kind);
        EXPECT_EQ(p.lineQueue[0], 7) << kind;
    }
}

TEST_F(EncounterTest, ACompanionIsTheLoveOrTheBestNearbyFriend) {
    PeepRecord& p = member("ardis");
    PeepRecord& near = member("bexley", X + 1, Y);      // 8 pixels
    PeepRecord& better = member("corwin", X + 4, Y);    // 32 pixels
    PeepRecord& beyond = member("dalia", X + 21, Y);    // 168 pixels
    // A friend is worth five times the score minus the distance in pixels: 42 for near and 68 for
    // better. The third would lead with 500 - 168 = 332, so its loss shows that the distance limit
    // is applied before the comparison.
    setScore(p, near, 10);     // 50 - 8
    setScore(p, better, 20);   // 100 - 32
    setScore(p, beyond, 100);  // too far
    EXPECT_EQ(p.chooseCompanionDefault(), better.slot);
    // The cooldown belongs to one roster entry. It removes corwin from the choice and lets the
    // next best, near, with 42, come forward.
    p.meetCooldowns[p.rosterIndexOf(better.slot)] = 4;
    EXPECT_EQ(p.chooseCompanion(0), near.slot) << "not the one just met";
    near.conditionFlag = 1;
    EXPECT_EQ(p.chooseCompanion(0), 0) << "nor one broken down";
    near.conditionFlag = 0;
    near.activity = 10000;
    EXPECT_EQ(p.chooseCompanion(0), 0) << "nor one not to be disturbed";
    // Near is made available again, so that the empty result below is due to p's own cooldown.
    near.activity = 1;
    p.meetingCooldown = 3;
    EXPECT_EQ(p.chooseCompanion(0), 0);
    // The love first, however far, while this one is free.
    p.affectionCastId = 4;
    // 4 is the cast number of dalia, who is 168 pixels away. Neither that distance nor the
    // cooldown still running on p holds back the search for the loved one.
    EXPECT_EQ(p.chooseCompanion(0), beyond.slot);
    // Being on the way to work does stop it, even for the loved one.
    p.headingToWork = 1;
    EXPECT_EQ(p.chooseCompanion(0), 0);
    EXPECT_EQ(p.chooseCompanion(1), 0) << "another mode does not seek the love; the cooldown runs";
}

TEST_F(EncounterTest, AnUnreachableStructureIsSaidSo) {
    PeepRecord& p = member("ardis");
    // Without an entrance to walk to the structure cannot be reached.
    EXPECT_FALSE(p.canReachBuilding(5));
    gPeepManager.sayOpinionOfBuilding(15, p.slot, 5);
    EXPECT_EQ(timesSaid(p, 18), 1);
    EXPECT_EQ(timesSaid(p, 15), 0);
}

// Adds nothing to its base, so no bridge is laid in advance: a test that needs a meeting place
// lays one, and others rely on there being none.
class MeetingSetUpTest : public EncounterTest {};

TEST_F(MeetingSetUpTest, AiModesAndMoodBands) {
    PeepRecord& p = member("ardis");
    struct Case {
        const char* what;
        uint16_t headingToWork;
        int16_t outingActivity;
        uint16_t outingLockTicks;
        uint16_t activity;
        int16_t conversationPartner;
        uint16_t walking;
        int32_t mode;
    };
    // 0 is free, 1 busy on the spot, 2 occupied but open to a forced meeting, 3 not to be
    // disturbed and 4 at a phase boundary. Walking matters: activity 176 gives 1 while standing
    // and 0 while on the move. The range with mode 3 includes 392 and ends before 393.
    const Case cases[] = {
        {"heading to work", 1, 0, 0, 271, 0, 1, 2},   {"between two phases", 1, 0, 0, 270, 0, 1, 4},
        {"on an outing", 0, 3, 0, 1, 0, 1, 2},        {"locked for an outing", 0, 0, 9, 1, 0, 0, 3},
        {"at the bridge 385", 0, 0, 0, 385, 0, 0, 3}, {"392", 0, 0, 0, 392, 0, 0, 3},
        {"393", 0, 0, 0, 393, 0, 0, 1},               {"special", 0, 0, 0, 10000, 0, 1, 3},
        {"talking", 0, 0, 0, 1, -3, 1, 3},            {"busy where it stands", 0, 0, 0, 176, 0, 0, 1},
        {"idle", 0, 0, 0, 1, 0, 0, 0},                {"activity 0", 0, 0, 0, 0, 0, 0, 0},
        {"walking", 0, 0, 0, 176, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // One record is reused, so all the fields that the mode depends on are written each time;
        // a value left over from the last case would change the result.
        p.headingToWork = c.headingToWork;
        p.outingActivity = c.outingActivity;
        p.outingLockTicks = c.outingLockTicks;
        p.activity = c.activity;
        p.conversationPartner = c.conversationPartner;
        p.walking = c.walking;
        EXPECT_EQ(p.getAiMode(), c.mode) << c.what;
    }
    // The band numbers do not rise with the mood: 0 is the happy band from 7500, 1 the middle one
    // from 2500, and -1 the unhappy one.
    for (auto [mood, band] : {std::pair{7500, 0}, {7499, 1}, {2500, 1}, {2499, -1}, {10000, 0}, {0, -1}}) {
        p.happiness = mood;
        EXPECT_EQ(p.moodBand(), band) << mood;
    }
}

TEST_F(MeetingSetUpTest, AMeetingPlaceByHowBusyEachIs) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    b.outingLockTicks = 2;
    EXPECT_EQ(gPeepManager.findMeetingPlace(a.slot, b.slot), 0) << "one not to be disturbed";
    EXPECT_EQ(gPeepManager.findMeetingPlace(b.slot, a.slot), 0);
    b.outingLockTicks = 0;
    // Busy where it stands, outside: it is met on its tile.
    b.activity = 176;
    ASSERT_EQ(gPeepManager.findMeetingPlace(a.slot, b.slot), 1);
    // The busy b keeps its own tile, X, and a is the one sent two tiles along the bridge.
    EXPECT_EQ(a.meetingTileX, X + 2);
    EXPECT_EQ(b.meetingTileX, X);
    // Busy inside a structure with no ring tile near the bridge: none.
    b.placementMode = PLACED_INSIDE;
    EXPECT_EQ(gPeepManager.findMeetingPlace(a.slot, b.slot), 0);
    b.placementMode = PLACED_INSIDE_AT_TILE;
    // A stored tile five columns away is open ground but not near a, so it cannot serve as a
    // meeting place either.
    b.placementTileX = X - 5;
    b.placementTileY = Y;
    EXPECT_EQ(gPeepManager.findMeetingPlace(a.slot, b.slot), 0) << "its stored tile is not where a stands";
    EXPECT_EQ(gPeepManager.findMeetingPlace(a.slot, 0), 0);
}

TEST_F(MeetingSetUpTest, WhenAMeetingInterruptsWhatAPeepDoes) {
    PeepRecord& p = member("ardis");
    PeepRecord& q = member("bexley");
    // Builds both halves of a meeting at once. Each side stores the slot and serial of the other,
    // and the caller negates the slot on the side that is passive.
    auto link = [&](int16_t fromP, int16_t fromQ) {
        p.futureMeetingPeep = fromP;
        p.futureMeetingSerial = q.serial;
        q.futureMeetingPeep = fromQ;
        q.futureMeetingSerial = p.serial;
    };
    link(static_cast<int16_t>(-q.slot), p.slot);
    EXPECT_TRUE(p.isMeetingInterrupt()) << "the passive side";
    // Now p is the active side, so whether it interrupts depends on how far its partner has come.
    link(q.slot, static_cast<int16_t>(-p.slot));
    EXPECT_FALSE(p.isMeetingInterrupt());
    q.activity = 10001;
    EXPECT_TRUE(p.isMeetingInterrupt()) << "the partner talks already";
    q.activity = 10000;
    q.walking = 1;
    q.pathLength = 20;
    // The steps left are length minus index: 20 - 15 = 5 is too many, and 16 leaves 4, which is
    // close enough.
    q.pathIndex = 15;
    EXPECT_FALSE(p.isMeetingInterrupt()) << "5 steps left";
    q.pathIndex = 16;
    EXPECT_TRUE(p.isMeetingInterrupt()) << "fewer than 5 steps left";
    // Without a path the subtraction gives -1 - 16 = -17, which is also under 5, so the missing
    // path needs a check of its own.
    q.pathLength = -1;
    EXPECT_FALSE(p.isMeetingInterrupt()) << "no path";
    q.pathLength = 20;
    // The partner still has only 4 steps left, so the changed serial alone is what makes the
    // answer false. A slot number is not enough to recognise a partner.
    p.futureMeetingSerial += 1;
    EXPECT_FALSE(p.isMeetingInterrupt()) << "not that partner any more";
    p.forcedMeeting = 1;
    EXPECT_FALSE(p.isMeetingInterrupt());
    // Both fields are needed: forcedMeeting alone changed nothing. Together they win even though
    // the stored serial no longer matches.
    p.conversationStart = 1;
    EXPECT_TRUE(p.isMeetingInterrupt()) << "a forced conversation being planned";

    // A code is either kept or replaced by 1: 20 and 9995 come back unchanged, while 15, 21, 10000
    // and 0 turn into 1.
    for (auto [resume, code] : {std::pair{20, 20}, {15, 1}, {21, 1}, {9995, 9995}, {10000, 1}, {0, 1}}) {
        p.resumeActivity = static_cast<int16_t>(resume);
        EXPECT_EQ(p.resumeActivityCode(), code) << resume;
    }
}

TEST_F(MeetingSetUpTest, AfterAMeetingACooldownAndSometimesOneForThePartner) {
    PeepRecord& p = member("ardis");
    PeepRecord& q = member("bexley");
    p.meetingPartner = q.slot;
    p.meetingPartnerSerial = q.serial;
    // The remainder decides about the partner's cooldown: 60 to 99 leaves it alone, 0 to 59 sets
    // it to 30. The 200 for p itself does not depend on the draw.
    drawNextSuch([](int32_t r) { return r % 100 >= 60; });
    p.endMeetingCooldown();
    EXPECT_EQ(p.meetingCooldown, 200);
    EXPECT_EQ(p.meetCooldowns[1], 0);
    drawNextSuch([](int32_t r) { return r % 100 < 60; });
    p.endMeetingCooldown();
    EXPECT_EQ(p.meetCooldowns[1], 30);
}

TEST_F(MeetingSetUpTest, TheDeveloperPanelsMeetingsAreForced) {
    bridge(X, Y, 3);
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    // Puts a in the middle of a walk, so there is something to interrupt: 176 must be saved for
    // later and the path of 6 steps dropped.
    a.activity = 176;
    a.walking = 1;
    a.pathLength = 6;
    ASSERT_EQ(gPeepManager.arrangeMeeting(a.slot, b.slot, 0), 1);
    EXPECT_EQ(a.meetingKind, 5) << "the default kind";
    EXPECT_EQ(b.meetingKind, 12) << "a listener";
    EXPECT_EQ(a.activity, 10000);
    EXPECT_EQ(a.resumeActivity, 176);
    EXPECT_EQ(a.pathLength, -1) << "its path forgotten";
    EXPECT_EQ(a.meetingPartner, b.slot);
    EXPECT_EQ(b.meetingPartnerSerial, a.serial);
    // b is marked as a listener with 12, yet its line is the one that kind 5 has with outcome 16
    // in the reaction table. The 48 further down belongs to kind 8 with 18 in the same way.
    EXPECT_EQ(b.pendingLine, 50) << "the reactions of kind 5";
    // Once they are at it, no other meeting is found for them.
    EXPECT_EQ(gPeepManager.arrangeMeeting(a.slot, b.slot, 8), 0);
    // Both must be released from activity 10000, which rules out any new meeting, before the
    // second kind can be tried.
    a.activity = b.activity = 1;
    ASSERT_EQ(gPeepManager.arrangeMeeting(a.slot, b.slot, 8), 1);
    EXPECT_EQ(b.pendingLine, 48);
}

TEST_F(MeetingSetUpTest, AConversationNeedsAPlaceForThePair) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley");
    EXPECT_EQ(a.startConversationWith(b.slot), 0) << "no social area for them";
    b.conversationPartner = 9;
    EXPECT_EQ(a.startConversationWith(b.slot), 0);
    b.conversationPartner = 0;
    a.activity = 10002;
    EXPECT_EQ(a.startConversationWith(b.slot), 0);
    // A refusal leaves no half-made conversation behind: neither the social state nor the partner
    // of a may change.
    EXPECT_EQ(a.socialState, 0);
    EXPECT_EQ(a.conversationPartner, 0);
}

TEST_F(MeetingSetUpTest, CorridorCellsBesideACell) {
    bridge(X - 2, Y, 5);  // X - 2 ... X + 2
    bridge(X, Y + 2, 1);
    const int32_t a = SmallWorld::slot(X, Y);
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X + 2, Y)), SmallWorld::slot(X + 2, Y))
        << "two columns apart on one bridge, the cell between in a's zone";
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X - 1, Y)), SmallWorld::slot(X - 1, Y));
    // The cell between the two is open ground and not bridge. It only has to lie in the zone of a.
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X, Y + 2)), SmallWorld::slot(X, Y + 2))
        << "in a's column, the cell below in a's zone";
    // The cell between in another zone: not b, but the first of the four
    // cells two steps away whose middle cell is in a's zone.
    gMapGrid.zoneMap[SmallWorld::slot(X + 1, Y)] = 2;
    // The right side is cut off by its middle cell, so the left one is found although b was asked
    // for. Callers must use the returned cell and not assume that it is b.
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X + 2, Y)), SmallWorld::slot(X - 2, Y));
    gMapGrid.zoneMap[SmallWorld::slot(X - 1, Y)] = 2;
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X + 2, Y)), SmallWorld::slot(X, Y - 2)) << "then up";
    // This time the far cell itself changes zone while the cell between stays in a's zone. It is
    // passed over all the same, so both cells count.
    gMapGrid.zoneMap[SmallWorld::slot(X, Y - 2)] = 3;
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X + 2, Y)), SmallWorld::slot(X, Y + 2)) << "then down";
    gMapGrid.zoneMap[SmallWorld::slot(X, Y + 1)] = 2;
    // The ways right, left and down are closed at their middle cells and the way up at its far
    // cell, so the result is 0, no cell found.
    EXPECT_EQ(findCorridorCellBeside(a, SmallWorld::slot(X + 2, Y)), 0);
    // A cell that is not walk-through has no corridor cells beside it.
    EXPECT_EQ(findCorridorCellBeside(SmallWorld::slot(X + 4, Y), SmallWorld::slot(X + 2, Y)), 0);
    // The bridge ends at X + 2, so this cell still carries no structure.
    EXPECT_EQ(isWalkThroughStructureCell(SmallWorld::slot(X + 4, Y)), 0);
    // A corridor, and a floor under whatever stands on the cell, only while
    // they work.
    const int32_t corridor = SmallWorld::slot(X + 4, Y);
    gMapGrid.structureIndex[corridor] = 7;
    gMapGrid.structureTypeByte[corridor] = 93;
    StructureRecord& c = gStructureManager.records[7];
    // State 2 alone does not open a corridor; it must be operating as well.
    c.state = 2;
    EXPECT_EQ(isWalkThroughStructureCell(corridor), 0);
    c.operating = 1;
    EXPECT_EQ(isWalkThroughStructureCell(corridor), 1);
    const int32_t floored = SmallWorld::slot(X - 2, Y);
    // A floor under the cell adds a condition: the bridge at X - 2 counted as walk-through until
    // structure 8 was put beneath it, and counts again once that one works.
    gMapGrid.networkStructureIndex[floored] = 8;
    EXPECT_EQ(isWalkThroughStructureCell(floored), 0) << "a bridge cell on a floor that does not work";
    gStructureManager.records[8].state = 2;
    gStructureManager.records[8].operating = 1;
    EXPECT_EQ(isWalkThroughStructureCell(floored), 1);
    // The first cell numbers outside the map on either side must answer 0 without reading the map
    // arrays.
    EXPECT_EQ(isWalkThroughStructureCell(-1), 0);
    EXPECT_EQ(isWalkThroughStructureCell(MAP_TILE_COUNT), 0);
}

}  // namespace
