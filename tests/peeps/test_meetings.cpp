// Meetings of two colonists acted out: the start, the kinds' acts and
// reactions, fights and their losers, lovers and the bed invitations, the
// conversation's lines and acts, the talk planning, the seated talk, the
// line pacing in game ticks and the partners' bed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "content/cast_pairs.h"
#include "net/multiplayer_manager.h"
#include "platform/bytes.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/meeting_setup.h"
#include "use_fixture.h"

namespace {

using support::UseTest;
using Queue = std::array<int16_t, 4>;

// A peep holds the first code while it waits at the meeting place for its partner, and the second
// while the meeting is acted out. A partner still on its way has 10000.
constexpr int32_t MEETING_START = 10001;
constexpr int32_t MEETING = 10002;

// Runs meetings by hand: a test places two named colonists at their meeting, then advances the
// clock and steps both sides until a condition holds. The clock, the peeps, the rosters and the
// structures are global, so a test that loops over cases calls resetGame and then SetUp to begin
// each one afresh.
class MeetingTest : public UseTest {
protected:
    void SetUp() override {
        UseTest::SetUp();
        gMultiplayerManager.localPlayer = 1;
        gGameMode.gameTick = 1000;
    }
    // A live roster member of player 1 of the named character, content.
    PeepRecord& member(const char* name, int32_t x = X, int32_t y = Y) {
        // The name registers a character and returns its kind, with 0 meaning failure. The roster
        // entry made below matters too, because the meeting counters are indexed by roster slot.
        const int32_t kind = gPeepManager.registerColonistName(name);
        EXPECT_NE(kind, 0) << name;
        PeepRecord& p = colonist(kind, x, y);
        gGameSession.addToRoster(1, p.slot);
        content(p);
        p.affectionCastId = -1;
        return p;
    }
    // Both have arrived at their meeting: a is the active side.
    static void meet(PeepRecord& a, PeepRecord& b, int32_t kindA, int32_t kindB) {
        support::setMeetingAtStart(a, b, kindA, kindB);
    }
    // The handler runs before the sprite moves on, so it sees the animation as the previous tick
    // left it.
    static void step(PeepRecord& p) {
        ColonistTick t;
        p.runMeetingHandler(t);
        p.sprite.tick();
    }
    // The clock moves first, so both sides act at the same time. Side a steps before b, so what a
    // writes into b's record is already there when b acts in the same tick.
    static void tick(PeepRecord& a, PeepRecord& b) {
        ++gGameMode.gameTick;
        step(a);
        step(b);
    }
    // Ticks until the test holds; the ticks it took, -1 past `most`.
    template <class Test>
    static int32_t tickUntil(PeepRecord& a, PeepRecord& b, int32_t most, Test test) {
        // The condition is tested after both sides have stepped, so the smallest answer is 1 even
        // if it already held on entry.
        for (int32_t t = 1; t <= most; ++t) {
            tick(a, b);
            if (test()) return t;
        }
        return -1;
    }
    static Queue queueOf(const PeepRecord& p) { return {p.lineQueue[0], p.lineQueue[1], p.lineQueue[2], p.lineQueue[3]}; }
    static void setQueue(PeepRecord& p, Queue q) {
        for (int32_t i = 0; i < 4; ++i) p.lineQueue[i] = q[static_cast<size_t>(i)];
    }
    // This changes the template of the whole kind, so other peeps of the same kind would get the
    // cast id too.
    static void setCast(const PeepRecord& p, int32_t cast) {
        gPeepManager.characterTemplates[p.kind - 1].words[TEMPLATE_PARAM_CAST_INDEX] = cast;
    }
    // Only the peep's side of the claim is written. The bed's own unit fields are left as
    // structure() made them.
    StructureRecord& bedFor(PeepRecord& p, int32_t slot) {
        StructureRecord& bed = structure(slot, 42, X + 8, Y - 8);
        p.assignedStructure = static_cast<int16_t>(slot);
        p.assignedStructureSerial = bed.serial;
        return bed;
    }
};

// ---- Meetings ---------------------------------------------------------------------------------

TEST_F(MeetingTest, BothPresentTheMeetingStartsAndOneThatNeverCompletesEndsAfter500Ticks) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley", X + 3, Y);
    meet(a, b, 20, 20);
    // The partner has dropped its reference and gone idle, so a ends the meeting with a cooldown
    // of 200 instead of waiting on.
    b.futureMeetingPeep = 0;
    b.activity = ACTIVITY_IDLE;
    step(a);
    EXPECT_EQ(a.activity, ACTIVITY_IDLE) << "a partner that no longer answers: the meeting is off";
    EXPECT_EQ(a.meetingCooldown, 200);

    meet(a, b, 20, 20);
    b.activity = 10000;  // still on its way
    step(a);
    EXPECT_EQ(a.activity, MEETING_START);
    EXPECT_EQ(a.sprite.action, 14) << "waiting";
    b.activity = MEETING_START;
    // Nonzero values, so that clearing the meeting tile at the end can be seen.
    a.meetingTileX = 250;
    a.meetingTileY = 250;
    tick(a, b);
    ASSERT_EQ(a.activity, MEETING);
    ASSERT_EQ(b.activity, MEETING);
    EXPECT_EQ(a.futureMeetingPeep, 0);
    EXPECT_EQ(a.sprite.facing, 2) << "facing the partner to the right";
    // Two waiters, neither turn ever done.
    const int32_t took = tickUntil(a, b, 600, [&] { return a.activity != MEETING; });
    // Kind 20 on both sides means that both wait for the other's turn, so the time limit is the
    // way out. The end comes on the first tick beyond 500.
    EXPECT_EQ(took, 501);
    EXPECT_EQ(a.activity, ACTIVITY_IDLE);
    EXPECT_EQ(a.meetingCooldown, 200);
    EXPECT_EQ(a.meetingTileX, 0) << "the tile is left";
    EXPECT_EQ(a.meetingTileY, 0);
}

TEST_F(MeetingTest, ASpeakerSetsItsPartnersReactionAtItsTalkPoint) {
    struct Case {
        int32_t speaker, partner;
        int32_t action;  // the partner's action after the talk point; -1 unchanged
        int32_t kind;    // the partner's kind after it
        int16_t partnerTurn, ownTurn;
    };
    // The partner's kind picks the effect. Speaker 1 gives partner 4 action 36 and leaves its
    // kind, gives partner 23 action 38 and turns it into kind 3, and for partner 20 marks the
    // partner's turn as done instead. Speakers 3 and 6 finish their own turn.
    const Case cases[] = {
        {1, 4, 36, 4, 0, 0},   {1, 7, 40, 7, 0, 0},   {1, 9, 42, 9, 0, 0},   {1, 12, 71, 12, 0, 0},
        {1, 28, 71, 28, 0, 0}, {1, 15, 39, 15, 0, 0}, {1, 17, 45, 17, 0, 0}, {1, 20, -1, 20, 1, 0},
        {1, 23, 38, 3, 0, 0},  {1, 24, 38, 6, 0, 0},  {3, 1, -1, 1, 0, 1},   {6, 1, -1, 1, 0, 1},
        {1, 13, -1, 13, 0, 0}, {2, 13, 32, 13, 0, 0}, {2, 14, 33, 14, 0, 0}, {2, 12, 71, 12, 0, 0},
        {2, 28, -1, 28, 0, 0}, {2, 23, -1, 23, 0, 0}, {27, 12, 71, 12, 0, 0},
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& a = member("ardis");
        PeepRecord& b = member("bexley", X + 1, Y);
        meet(a, b, c.speaker, c.partner);
        // The partner is put into the meeting by hand and is not stepped below, so what changes in
        // its record is the speaker's doing.
        b.activity = MEETING;
        b.sprite.setProperty(PROP_ACTION, 0);
        b.pendingLine = 33;
        // Past the speaker's talk point, before the end of its gesture.
        for (int32_t t = 0; t < 12; ++t) {
            ++gGameMode.gameTick;
            step(a);
        }
        const auto what = ::testing::Message() << "speaker " << c.speaker << ", partner " << c.partner;
        EXPECT_EQ(b.sprite.action, c.action < 0 ? 0 : c.action) << what;
        EXPECT_EQ(b.meetingKind, c.kind) << what;
        EXPECT_EQ(b.meetingTurnDone, c.partnerTurn) << what;
        EXPECT_EQ(a.meetingTurnDone, c.ownTurn) << what;
        EXPECT_EQ(b.pendingLine, 0) << what << ": the partner's line is said at the talk point";
    }
}

TEST_F(MeetingTest, TheLoserOfAFightGoesToAReadyMedicalBayElseToItsBedAndRecoversFor800Ticks) {
    struct Case {
        bool bay;
        const char* winner;
        const char* loser;
        int32_t order;
        uint32_t fightFlag;
    };
    const Case cases[] = {
        {true, "corwin", "dalia", 45, 1},
        {false, "corwin", "dalia", 35, 1},
        {true, "ardis", "dalia", 45, 0},  // cast member 1 fights without it being noted
        {true, "corwin", "ardis", 45, 0},
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& a = member(c.winner);
        PeepRecord& b = member(c.loser, X + 1, Y);
        // The bay is given both charge and a free place, to count as ready. The bed exists in
        // either case, so the first row also shows that a ready bay is preferred: order 45 goes to
        // structure 5, while without a bay order 35 goes to the bed in slot 6.
        if (c.bay) {
            StructureRecord& bay = structure(5, 52, X + 6, Y + 6);
            bay.charge = 1000;
            givePlace(bay, 0, 10);
        }
        bedFor(b, 6);
        meet(a, b, 5, 16);
        // Kind 30 marks the loser's recovery. From then on its meetingTurnDone serves as a
        // countdown from 800 rather than as a flag.
        const int32_t took = tickUntil(a, b, 200, [&] { return b.meetingKind == 30; });
        ASSERT_GT(took, 0) << c.loser;
        EXPECT_EQ(b.pendingOrderCode, c.order) << c.loser;
        EXPECT_EQ(b.pendingOrderStructure, c.bay ? 5 : 6) << c.loser;
        EXPECT_EQ(b.health, 4000) << c.loser;
        EXPECT_EQ(b.injured, 1);
        EXPECT_EQ(b.meetingTurnDone, 800);
        EXPECT_EQ(gGameSession.fightFlag, c.fightFlag) << c.winner << " and " << c.loser;
        // The winner is done with it; the loser recovers in its own time,
        // longer than any meeting lasts.
        tick(a, b);
        EXPECT_EQ(a.activity, ACTIVITY_IDLE);
        const int32_t recovery = tickUntil(a, b, 1000, [&] { return b.activity != MEETING; });
        // One tick of the recovery was already spent in the call before the count began, so 799
        // counted ticks make 800.
        EXPECT_EQ(recovery + 1, 800);
        EXPECT_EQ(b.activity, ACTIVITY_IDLE);
        EXPECT_EQ(b.injured, 0);
    }
}

TEST_F(MeetingTest, AShoveAndAPunchHurtThePartner) {
    struct Case {
        int32_t provoker, hit, damage;
    };
    // The kind of the side that is hit sets the damage: kind 18 goes from 10000 to 8000, kind 19
    // to 6500.
    for (const Case& c : {Case{8, 18, 2000}, Case{10, 19, 3500}}) {
        support::resetGame();
        SetUp();
        PeepRecord& a = member("corwin");
        PeepRecord& b = member("dalia", X + 1, Y);
        meet(a, b, c.provoker, c.hit);
        ASSERT_GT(tickUntil(a, b, 200, [&] { return b.activity != MEETING; }), 0) << c.hit;
        EXPECT_EQ(b.health, 10000 - c.damage) << c.hit;
        // Both waits together allow at most 250 ticks, well under the 500 tick limit, so the
        // meeting has to end because its turns are done and not by running out of time.
        EXPECT_GT(tickUntil(a, b, 50, [&] { return a.activity != MEETING; }), 0) << "both turns done";
    }
}

// The two characters have cast ids 1 and 2, and after the meeting each holds the other's in place
// of -1.
TEST_F(MeetingTest, LoversTakeEachOthersCastIdAsTheirAffection) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley", X + 1, Y);
    meet(a, b, 2, 13);
    ASSERT_GT(tickUntil(a, b, 200, [&] { return b.activity != MEETING; }), 0);
    EXPECT_EQ(a.affectionCastId, 2);
    EXPECT_EQ(b.affectionCastId, 1);
    EXPECT_EQ(b.meetingCooldown, 200);
}

TEST_F(MeetingTest, ABedInvitationBecomesAMeetingAndThenTheWalkToTheBed) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley", X + 1, Y);
    bedFor(a, 6);
    meet(a, b, 25, 26);
    a.pendingLine = 51;
    b.pendingLine = 58;
    // Accepting does not lead straight to the bed. The pair changes from kinds 25 and 26 to 27 and
    // 28 and goes back to the start state, so a second meeting is acted out before the walk.
    ASSERT_GT(tickUntil(a, b, 100, [&] { return a.meetingKind == 27; }), 0);
    EXPECT_EQ(a.activity, MEETING_START);
    EXPECT_EQ(b.activity, MEETING_START);
    EXPECT_EQ(b.meetingKind, 28);
    // The sign tells the sides apart: the active one stores its partner's slot as it is, the
    // passive one stores it negated.
    EXPECT_EQ(a.futureMeetingPeep, b.slot);
    EXPECT_EQ(b.futureMeetingPeep, -a.slot);
    // Both sides are at the start state when this wait begins, which already satisfies the two
    // tests against MEETING. The third test keeps the wait from ending before the second meeting
    // has run.
    ASSERT_GT(tickUntil(a, b, 400, [&] { return a.activity != MEETING && b.activity != MEETING &&
                                                 a.activity != MEETING_START; }), 0);
    EXPECT_EQ(a.activity, ACTIVITY_JOIN_IN_BED);
    EXPECT_EQ(b.activity, ACTIVITY_INVITE_TO_BED);
    EXPECT_EQ(a.targetIndex, 6);
    EXPECT_EQ(b.targetIndex, 6) << "the inviting side's bed";

    // Without a bed the lovers part.
    support::resetGame();
    SetUp();
    PeepRecord& c = member("ardis");
    PeepRecord& d = member("bexley", X + 1, Y);
    // Neither side was given a bed this time, so the meeting ends with the kind still at 25 and
    // the second meeting does not begin.
    meet(c, d, 25, 26);
    ASSERT_GT(tickUntil(c, d, 100, [&] { return c.activity != MEETING; }), 0);
    EXPECT_EQ(c.activity, ACTIVITY_IDLE);
    EXPECT_EQ(c.meetingKind, 25);
}

// ---- Conversations ------------------------------------------------------------------------------

class TalkTest : public MeetingTest {
protected:
    // Both pointers refer to records in the global manager and are set again by talk(). After a
    // resetGame they must not be used until talk() has run.
    PeepRecord* a_ = nullptr;
    PeepRecord* b_ = nullptr;
    // A talk of kinds 21 and 22 with a's queue; its first line is said on
    // the first tick, the next 80 ticks later.
    void talk(Queue lines, const char* nameA = "ardis", const char* nameB = "bexley") {
        a_ = &member(nameA);
        b_ = &member(nameB, X + 1, Y);
        meet(*a_, *b_, 21, 22);
        a_->socialState = b_->socialState = ACTIVITY_IDLE;
        setQueue(*a_, lines);
        setQueue(*b_, {33, 0, 0, 0});
        tick(*a_, *b_);
        // A failed ASSERT returns from this helper alone, not from the test that called it.
        ASSERT_EQ(a_->activity, MEETING);
    }
    // Ticks up to the one on which a's line is done, without it.
    void untilLineDue() {
        while (gGameMode.gameTick + 1 - static_cast<int32_t>(a_->lineStartTime) < 80) tick(*a_, *b_);
    }
};

TEST_F(TalkTest, Line4000EndsTheTalkWithLinesStillQueued) {
    talk({33, 4000, 34, 35});
    untilLineDue();
    EXPECT_EQ(a_->activity, MEETING) << "the first line has not had its time";
    tick(*a_, *b_);
    EXPECT_EQ(a_->activity, ACTIVITY_IDLE);
    EXPECT_EQ(b_->activity, ACTIVITY_IDLE);
    EXPECT_EQ(queueOf(*a_), (Queue{34, 35, 0, 0}));
    EXPECT_EQ(a_->meetingCooldown, 200);
    EXPECT_EQ(b_->meetingCooldown, 200);
}

TEST_F(TalkTest, ThePactLasts200TicksAWord3UnitAndOnlyBetweenNamedCharacters) {
    struct Case {
        int32_t castA, castB;
        bool pact;
    };
    // Cast ids 0 and 21 fall outside the named characters. One such partner is enough to refuse
    // the pact: the affection stays at -1 with no ticks, yet the talk still ends.
    for (const Case& c : {Case{1, 2, true}, Case{7, 12, true}, Case{0, 2, false}, Case{21, 2, false},
                          Case{1, 21, false}}) {
        support::resetGame();
        SetUp();
        talk({33, 5006, 0, 0});
        setCast(*a_, c.castA);
        setCast(*b_, c.castB);
        untilLineDue();
        tick(*a_, *b_);
        const auto what = ::testing::Message() << c.castA << " with " << c.castB;
        EXPECT_EQ(a_->activity, ACTIVITY_IDLE) << what;
        EXPECT_EQ(b_->activity, ACTIVITY_IDLE) << what;
        if (c.pact) {
            EXPECT_EQ(a_->affectionCastId, c.castB) << what;
            EXPECT_EQ(b_->affectionCastId, c.castA) << what;
            EXPECT_EQ(a_->affectionTicks, 200 * castPairPactUnits(c.castA, c.castB)) << what;
            EXPECT_EQ(b_->affectionTicks, a_->affectionTicks);
            // Guards the check on the ticks above, which would also pass if the table gave 0
            // units. Twelve units make at least 2400 ticks.
            EXPECT_GE(castPairPactUnits(c.castA, c.castB), 12);
        } else {
            EXPECT_EQ(a_->affectionCastId, -1) << what;
            EXPECT_EQ(a_->affectionTicks, 0) << what;
            EXPECT_EQ(b_->affectionTicks, 0) << what;
        }
    }
}

// With a pub both sides get order 33 to it, a lock of 20 ticks and no cooldown. Without one they
// get no order and the usual cooldown of 200. The counter at the partner's roster slot goes up in
// both cases.
TEST_F(TalkTest, AnInvitationGoesToTheNearestLeisureStructureOrEndsTheTalk) {
    for (const bool pub : {true, false}) {
        support::resetGame();
        SetUp();
        if (pub) {
            StructureRecord& s = structure(5, 47, X + 4, Y + 4);
            // The pub needs free places for its users, since both sides are sent there.
            giveUserPlaces(s, 10);
        }
        talk({33, 5001, 0, 0});
        untilLineDue();
        tick(*a_, *b_);
        for (PeepRecord* p : {a_, b_}) {
            EXPECT_EQ(p->activity, ACTIVITY_IDLE) << pub;
            EXPECT_EQ(p->pendingOrderCode, pub ? 33 : 0) << pub;
            EXPECT_EQ(p->pendingOrderStructure, pub ? 5 : 0) << pub;
            EXPECT_EQ(p->outingLockTicks, pub ? 20 : 0) << pub;
            EXPECT_EQ(p->meetingCooldown, pub ? 0 : 200) << pub;
        }
        EXPECT_EQ(a_->meetFlags[gGameSession.findRosterSlot(b_->slot)], 1) << "the invitation is counted";
    }
}

TEST_F(TalkTest, APartnerOffTheRosterIsInvitedWithoutACount) {
    talk({33, 5000, 0, 0});
    PlayerRecord& roster = gGameSession.players[1];
    // Takes the partner off the roster while it stays alive and in the talk. The lookup then gives
    // -1, which must not be used as an index into the per-roster arrays, so both of those are
    // compared over their full length.
    for (int32_t j = 0; j < ROSTER_SLOTS; ++j)
        if (roster.roster[j] == b_->slot) roster.roster[j] = 0;
    ASSERT_EQ(gGameSession.findRosterSlot(b_->slot), -1);
    const std::vector<uint8_t> before(a_->meetCooldowns, a_->meetCooldowns + PEEP_ROSTER_SLOTS);
    untilLineDue();
    tick(*a_, *b_);
    EXPECT_EQ(a_->activity, ACTIVITY_IDLE) << "the line is acted on";
    for (int32_t j = 0; j < PEEP_ROSTER_SLOTS; ++j) EXPECT_EQ(a_->meetFlags[j], 0) << j;
    EXPECT_EQ(std::vector<uint8_t>(a_->meetCooldowns, a_->meetCooldowns + PEEP_ROSTER_SLOTS), before)
        << "nothing written past the counters";
}

TEST_F(TalkTest, Line10000SitsThePairDownUnlessTheDrawIsBelow20OrThePartnerWorks) {
    struct Case {
        int16_t draw;
        bool atWork;
        bool sits;
    };
    // The limit itself sits the pair down: 19 refuses and 20 accepts. The last row repeats 20 with
    // a working partner, so the refusal there cannot come from the draw.
    for (const Case& c : {Case{19, false, false}, Case{20, false, true}, Case{120, false, true},
                          Case{20, true, false}}) {
        support::resetGame();
        SetUp();
        // A social room with two free pieces to sit at.
        StructureRecord& room = structure(5, 133, X + 4, Y + 4);
        const StructureTypeDef* def = room.def();
        ASSERT_NE(def, nullptr);
        for (int32_t k = 0; k < 2; ++k) {
            StructureRecord& piece = structure(6 + k, 133, X + 10 + k, Y + 10);
            givePlace(piece, 1, 20 + k);
            // The room's seats are separate structures, linked from the type's first user part
            // onward. Slot and serial are both filled in for the link.
            room.linkSlots[def->userPartFirst + k] = static_cast<uint16_t>(6 + k);
            room.linkSerials[def->userPartFirst + k] = piece.serial;
        }
        talk({33, 10000, 0, 0});
        // Makes sure that the room can be found for the pair. Otherwise the cases that expect no
        // sitting down could pass just because there was nowhere to sit.
        ASSERT_EQ(gPathFinder.findStructureForPair(a_->slot, b_->slot, 1), 5);
        if (c.atWork) {
            b_->workClock = 8100;
            b_->shiftLength = 1;
        }
        untilLineDue();
        // The draw is scripted after the waiting ticks, so that none of them can use it up.
        scriptRandom({c.draw});
        const uint32_t cursor = gRandomTable.mainCursor;
        tick(*a_, *b_);
        const auto what = ::testing::Message() << "draw " << c.draw << (c.atWork ? " at work" : "");
        // The partner's work is checked before the draw, so a working partner leaves the random
        // sequence where it was.
        EXPECT_EQ(gRandomTable.mainCursor - cursor, c.atWork ? 0u : 1u) << what;
        EXPECT_EQ(a_->activity, MEETING) << what << ": the talk goes on";
        EXPECT_EQ(a_->meetingTurnDone, 1) << what;
        EXPECT_EQ(b_->sprite.action, 71) << what << ": the partner answers";
        if (c.sits) {
            EXPECT_EQ(a_->socialState, 80) << what;
            EXPECT_EQ(b_->socialState, 80) << what;
            EXPECT_EQ(a_->targetIndex, 5) << what;
            EXPECT_EQ(b_->targetIndex, 5) << what;
            // Here the negative slot is on a's side. In the seated talk that side runs the
            // conversation for both, and the other side's calls leave it alone.
            EXPECT_EQ(a_->conversationPartner, -b_->slot) << what;
            EXPECT_EQ(b_->conversationPartner, a_->slot) << what;
            EXPECT_EQ(a_->conversationStart, 1) << what;
        } else {
            EXPECT_EQ(a_->socialState, ACTIVITY_IDLE) << what;
            EXPECT_EQ(a_->conversationPartner, 0) << what;
        }
    }
}

// The sign at the head of a's queue decides who goes on. With 34 in front the partner answers and
// the sides stay as they are; with -35 in front the roles are exchanged.
TEST_F(TalkTest, TheTurnsPassByTheHeadOfTheQueue) {
    // The answer is queued on a's side as a negative line: the sides swap.
    talk({33, 34, -35, 0});
    untilLineDue();
    tick(*a_, *b_);
    EXPECT_EQ(a_->meetingTurnDone, 1) << "the partner said 34";
    EXPECT_EQ(b_->sprite.action, 71);
    ASSERT_GT(tickUntil(*a_, *b_, 200, [&] { return a_->meetingKind == 22; }), 0);
    // The swap exchanges kinds 21 and 22 between the two and clears both turn flags, so the new
    // talking side starts with a fresh turn.
    EXPECT_EQ(b_->meetingKind, 21);
    EXPECT_EQ(queueOf(*b_), (Queue{0, 0, 0, 0})) << "b said its next line";
    EXPECT_EQ(a_->meetingTurnDone, 0);
    EXPECT_EQ(b_->meetingTurnDone, 0);
    // An empty head on the talking side's turn ends it.
    ASSERT_GT(tickUntil(*a_, *b_, 400, [&] { return a_->activity != MEETING; }), 0);
    EXPECT_EQ(b_->activity, ACTIVITY_IDLE);
}

// ---- Planning -------------------------------------------------------------------------------------

class PlanningTest : public MeetingTest {
protected:
    PeepRecord* a_ = nullptr;
    PeepRecord* b_ = nullptr;
    // Needs that give no personal topic, a settlement that gives no
    // settlement topic.
    static void plain(PeepRecord& p) {
        // A baseline that gives no personal topic. A test then moves one value and can put the
        // topic that appears down to that change.
        p.cash = 7000;
        p.hunger = 7000;
        p.happiness = 5000;
        p.health = 9000;
        p.fun = 7000;
        p.dirtiness = 0;
        p.jobStack[0] = 1;
    }
    // The base setup has to come first, since it resets the world in which the two members are
    // then created. The settlement's figures are set to values that give no topic, as for the
    // peeps above.
    void SetUp() override {
        MeetingTest::SetUp();
        a_ = &member("ardis");
        b_ = &member("bexley", X + 1, Y);
        plain(*a_);
        plain(*b_);
        PlayerRecord& player = gGameSession.players[1];
        player.credits = 5000;
        player.kills = 0;
        player.cleanliness = 180;
        player.plantTickCount = 3;
        gGameSession.tail.tickTallyPair[0] = 0;
        gGameSession.touristCount[1] = 0;
    }
    void plan() { PeepRecord::planConversation(a_->slot, b_->slot); }
    // Both ends belong to the range: the six topics 113 to 118 are chit-chat.
    static bool isChitChat(int32_t topic) { return topic >= 113 && topic <= 118; }
};

TEST_F(PlanningTest, HealthOfExactly8000IsATopic) {
    // The topic hangs on equality, not on a limit: one point below or above 8000 gives chit-chat.
    for (const int32_t health : {8000, 7999, 8001}) {
        a_->health = health;
        // The first draw 5: the only personal topic when there is one, else chit-chat.
        scriptRandom({5, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0});
        plan();
        if (health == 8000) {
            EXPECT_EQ(a_->lineQueue[0], 107);
            EXPECT_EQ(b_->lineQueue[0], 123) << "b is not at 8000, nor below 2500";
        } else {
            EXPECT_TRUE(isChitChat(a_->lineQueue[0])) << health << ": " << a_->lineQueue[0];
        }
    }
}

TEST_F(PlanningTest, TheSignsFollowTheSpeaker) {
    a_->health = 8000;   // a: 107
    b_->hunger = 4000;   // b: 102
    // Line 0 a speaks 107 (reply bit 0), the speaker changes (0 < 7); line
    // 1 b speaks 102 (reply bit 1) and keeps the word (9); line 2 closes (59
    // of 60).
    scriptRandom({5, 0, 0, 3, 1, 9, 59});
    plan();
    EXPECT_EQ(queueOf(*a_), (Queue{107, -125, 0, 0}));
    EXPECT_EQ(queueOf(*b_), (Queue{123, -102, 0, 0}));
}

TEST_F(PlanningTest, TheObjectiveTopicsTakeThePlacesOf8And7) {
    struct Case {
        const char* what;
        bool behind, ahead;
        int32_t kills, creatures;
        int16_t first;  // the first settlement topic; 0: none, chit-chat
    };
    // Being behind gives topic 1 and shuts out 8 even with 30 kills; being ahead gives 2 and shuts
    // out 7 even with 11 creatures. When both hold at once, neither topic is offered and the talk
    // falls back to chit-chat.
    const Case cases[] = {
        {"behind", true, false, 0, 0, 1},
        {"behind, with kills enough for 8", true, false, 30, 0, 1},
        {"kills enough for 8", false, false, 30, 0, 8},
        {"ahead", false, true, 0, 0, 2},
        {"ahead, with creatures enough for 7", false, true, 0, 11, 2},
        {"behind and ahead", true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The mission manager is global and this loop does not reset the game, so the slots set
        // for one case would otherwise still count in the next.
        for (ObjectiveSlot& s : gMissionManager.objectiveBar.slots) s = ObjectiveSlot{};
        if (c.behind) gMissionManager.objectiveBar.slots[10] = {1, 19, 100};
        if (c.ahead) {
            gMissionManager.objectiveBar.slots[0] = {1, 60, 100};
            gMissionManager.objectiveBar.slots[3] = {1, 10, 100};
        }
        gGameSession.players[1].kills = static_cast<uint16_t>(c.kills);
        gGameSession.tail.tickTallyPair[0] = static_cast<uint32_t>(c.creatures);
        scriptRandom({0, 0, 9, 0, 0, 0, 0, 0, 0, 0});
        plan();
        if (c.first == 0) EXPECT_TRUE(isChitChat(a_->lineQueue[0])) << c.what;
        else EXPECT_EQ(a_->lineQueue[0], c.first) << c.what;
    }
}

TEST_F(PlanningTest, NothingLeftToTalkAboutEndsThePlanning) {
    // Line 0 is chit-chat; line 1 has no topic, no chit-chat and a closing
    // weight of 0: a total of 0, and no draw is made from it.
    scriptRandom({0, 0, 0, 9, 17, 17, 17});
    const uint32_t cursor = gRandomTable.mainCursor;
    plan();
    EXPECT_TRUE(isChitChat(a_->lineQueue[0]));
    EXPECT_EQ(gRandomTable.mainCursor - cursor, 4u);
    EXPECT_EQ(queueOf(*a_)[1], 0);
    EXPECT_EQ(queueOf(*b_)[1], 0);
}

TEST_F(PlanningTest, OnlyThePairIsHeardAndTheirQueuesStartEmpty) {
    PeepRecord& c = member("corwin", X + 2, Y);
    a_->muted = 1;
    a_->returnStructure = 9;
    // Leftovers from an earlier talk. The planning fills the first entry again, and the second has
    // to be 0 rather than the old 6, or b would go on with stale lines.
    setQueue(*b_, {5, 6, 7, 8});
    scriptRandom({0, 0, 0, 9, 17});
    plan();
    EXPECT_EQ(c.muted, 1);
    EXPECT_EQ(a_->muted, 0);
    EXPECT_EQ(b_->muted, 0);
    EXPECT_EQ(a_->returnStructure, 0);
    EXPECT_EQ(queueOf(*b_)[1], 0);
}

// ---- The seated talk -------------------------------------------------------------------------------

TEST_F(PlanningTest, ASeatedTalkIsPlannedRunByThePassiveSideAndEndsWhenBothQueuesAreEmpty) {
    for (const bool muted : {false, true}) {
        a_->activity = b_->activity = 82;
        // The negative slot makes a the side that runs the talk. The rounds share one world, and
        // the end of a talk clears these fields, so they are filled in again each time.
        a_->conversationPartner = static_cast<int16_t>(-b_->slot);
        a_->conversationPartnerSerial = b_->serial;
        b_->conversationPartner = a_->slot;
        b_->conversationPartnerSerial = a_->serial;
        a_->conversationStart = b_->conversationStart = 1;
        a_->forcedMeeting = 2;
        a_->lineStartTime = b_->lineStartTime = 0;
        // One planned line: b's topic 113, a's reply 119.
        scriptRandom({0, 0, 0, 9, 17});
        b_->runSeatedConversation();
        EXPECT_EQ(b_->conversationStart, 1) << "the other side runs it";
        // The first call on the running side plans the talk for both and says a's reply at once.
        // That is why a's queue is already empty while b still holds 113.
        a_->runSeatedConversation();
        ASSERT_EQ(a_->conversationStart, 0);
        EXPECT_EQ(b_->conversationStart, 0);
        EXPECT_EQ(queueOf(*b_), (Queue{113, 0, 0, 0}));
        EXPECT_EQ(queueOf(*a_), (Queue{0, 0, 0, 0})) << "a said its reply first";
        // The partner is muted after the planning, which would have cleared the flag for both
        // sides of the pair.
        if (muted) b_->muted = 1;
        const int32_t start = gGameMode.gameTick;
        int32_t end = 0;
        for (int32_t t = 0; t < 400 && end == 0; ++t) {
            ++gGameMode.gameTick;
            a_->runSeatedConversation();
            if (a_->conversationPartner == 0) end = gGameMode.gameTick - start;
        }
        // Two spoken lines take 80 + 80 = 160 ticks. When b is muted its line is a silent one of
        // 60, which gives 80 + 60 = 140.
        EXPECT_EQ(end, muted ? 140 : 160) << "b's line is silent when muted";
        EXPECT_EQ(b_->conversationPartner, 0);
        EXPECT_EQ(a_->forcedMeeting, 0);
        b_->muted = 0;
    }
}

// ---- Pacing -----------------------------------------------------------------------------------------

TEST_F(MeetingTest, ALineIsDone80TicksAfterItBeganAndASilentOne60) {
    PeepRecord& a = member("ardis");
    setQueue(a, {-12, 5, 0, 0});
    // Popping returns the line without its sign, moves the rest of the queue up and stamps the
    // start time from which the line's end is worked out.
    EXPECT_EQ(a.popConversationLine(), 12);
    EXPECT_EQ(queueOf(a), (Queue{5, 0, 0, 0}));
    EXPECT_EQ(a.lineStartTime, static_cast<uint32_t>(gGameMode.gameTick));
    const int32_t start = gGameMode.gameTick;
    gGameMode.gameTick = start + 79;
    EXPECT_FALSE(a.isConversationLineDone());
    gGameMode.gameTick = start + 80;
    EXPECT_TRUE(a.isConversationLineDone());

    gGameMode.gameTick = start;
    // A silent line has its own length, so isConversationLineDone must know which sort was
    // started: 60 ticks here against 80 for a popped line.
    a.startSilentLine();
    gGameMode.gameTick = start + 59;
    EXPECT_FALSE(a.isConversationLineDone());
    gGameMode.gameTick = start + 60;
    EXPECT_TRUE(a.isConversationLineDone());

    a.conditionFlag = 1;
    EXPECT_EQ(a.popConversationLine(), 71) << "in a breakdown";
}

TEST_F(MeetingTest, TheSameTalkRunsAlikeWhateverTheSpeechMakesOfIt) {
    // Run 0 on the owner's machine, run 1 on the other's with a voice player
    // that reports every line still playing: the records agree tick by tick.
    std::vector<std::vector<uint8_t>> images[2];
    for (int32_t run = 0; run < 2; ++run) {
        support::resetGame();
        SetUp();
        // Has to follow SetUp, which sets the local player to 1. Apart from the handles written
        // below, this is the one difference between the runs.
        gMultiplayerManager.localPlayer = run == 0 ? 1 : 2;
        PeepRecord& a = member("ardis");
        PeepRecord& b = member("bexley", X + 1, Y);
        gPeepManager.startChat(a.slot, b.slot, 0);
        meet(a, b, 21, 22);
        for (int32_t t = 0; t < 700; ++t) {
            ++gGameMode.gameTick;
            for (PeepRecord* p : {&a, &b}) {
                p->updateColonist();
                p->sprite.tick();
                // The handles are set after the update, so the next update finds a voice still
                // playing. They also stand at 3 when the image is written, so the images agree
                // only if they do not carry these machine-local values.
                if (run == 1) {
                    p->speechHandle = 3;
                    p->voiceHandle = 3;
                }
            }
            platform::ByteWriter out;
            a.writeImageTo(out);
            b.writeImageTo(out);
            images[run].push_back(out.buffer());
        }
        EXPECT_NE(a.activity, MEETING) << "the talk ended";
    }
    ASSERT_EQ(images[0].size(), images[1].size());
    // Stops at the first tick that differs, which is the one to look at, since later ticks would
    // carry the difference on.
    for (size_t t = 0; t < images[0].size(); ++t) ASSERT_EQ(images[0][t], images[1][t]) << "tick " << t;
}

// ---- The partners' bed -------------------------------------------------------------------------------

TEST_F(MeetingTest, ThePartnersMeetInBedForFiveLoopsAndTheBedWears) {
    PeepRecord& a = member("ardis");
    PeepRecord& b = member("bexley", X + 1, Y);
    // Each partner holds the other's cast id, which is how the two find each other. Both also
    // target the same bed, with its serial.
    a.affectionCastId = 2;
    b.affectionCastId = 1;
    StructureRecord& bed = bedFor(a, 6);
    a.targetIndex = b.targetIndex = 6;
    a.targetSerial = b.targetSerial = bed.serial;
    // The two sides have codes of their own: 386 waits and 387 is in bed on one side, 391 and 392
    // on the other. With both waiting, one tick takes both into bed.
    a.activity = 386;
    b.activity = 391;
    tick(a, b);
    EXPECT_EQ(a.activity, 387);
    EXPECT_EQ(b.activity, 392);
    EXPECT_NE(a.fadeFlags & FADE_FLAG_OUT, 0);
    EXPECT_NE(b.fadeFlags & FADE_FLAG_OUT, 0);
    const int32_t took = tickUntil(a, b, 200, [&] { return a.activity != 387; });
    EXPECT_EQ(took, 5 * 16) << "five loops of the eight frames at two ticks";
    EXPECT_EQ(a.activity, ACTIVITY_IDLE);
    EXPECT_EQ(bed.damage, 1);
    tick(a, b);
    EXPECT_EQ(b.activity, ACTIVITY_IDLE) << "the partner left the bed";
}

TEST_F(MeetingTest, ABedVisitWaitsForThePartnerOrGivesUp) {
    struct Case {
        int32_t mine, partners, next;
    };
    // A side waits while its partner is still coming (386 with 390, 391 with 385), gets in once
    // the partner is waiting or in bed, and goes to activity 1 when the partner has gone
    // elsewhere. In bed, 392 stays with 387 but leaves if the partner is at 386.
    const Case cases[] = {
        {386, 390, 386}, {386, 1, 1}, {386, 392, 387}, {391, 385, 391},
        {391, 1, 1},     {391, 387, 392}, {392, 387, 392}, {392, 386, 1},
    };
    for (const Case& c : cases) {
        support::resetGame();
        SetUp();
        PeepRecord& a = member("ardis");
        PeepRecord& b = member("bexley", X + 1, Y);
        a.affectionCastId = 2;
        a.activity = static_cast<uint16_t>(c.mine);
        b.activity = static_cast<uint16_t>(c.partners);
        ++gGameMode.gameTick;
        // Only a is stepped, so the partner's activity stays as the case sets it and a's next
        // state depends on that alone.
        step(a);
        EXPECT_EQ(a.activity, c.next) << c.mine << " with the partner at " << c.partners;
    }
}

}  // namespace

namespace {

using support::UseTest;

// Uses the plain fixture because these tests run the service handler and the load step, which need
// no named characters or meetings.
class SeatedTalkTest : public UseTest {};

TEST_F(SeatedTalkTest, AHappyColonistKeepsItsSeatWhileItTalks) {
    structure(5, 130, X + 6, Y);
    for (const bool talking : {false, true}) {
        PeepRecord& p = colonist();
        PeepRecord& q = colonist(1, X + 1, Y);
        p.activity = q.activity = 82;
        target(p, 5);
        p.sprite.setProperty(PROP_ACTION, 16);
        // With these values a colonist sitting alone gets up on the next handler call. The talk is
        // the one thing changed between the rounds, so it is what keeps the colonist seated.
        p.activityTimer = 500;
        p.happiness = 10000;
        p.useTicks = 401;
        if (talking) {
            // The partner's side of the talk, which it does not run.
            p.conversationPartner = q.slot;
            p.conversationPartnerSerial = q.serial;
            q.conversationPartner = static_cast<int16_t>(-p.slot);
            q.conversationPartnerSerial = p.serial;
        }
        ColonistTick t;
        p.runServiceHandler(t);
        EXPECT_EQ(p.activity, talking ? 82 : ACTIVITY_IDLE) << (talking ? "talking" : "alone");
        // Frees both records, because the second round runs in the same world and creates its own
        // pair.
        p.state = q.state = PEEP_FREE;
    }
}

TEST_F(SeatedTalkTest, ALinesStartIsKeptThroughALoad) {
    PeepRecord& p = colonist();
    p.lineStartTime = 4321;
    p.speechHandle = 4;
    // The two fields are treated differently on a load: the handle belongs to the voice player of
    // the earlier session and is dropped, while the start time is kept so that a line under way
    // still ends at its proper tick.
    gPeepManager.relinkAfterLoad(UINT32_MAX);  // a file of the newest version
    EXPECT_EQ(p.lineStartTime, 4321u) << "the simulation paces the talk by it";
    EXPECT_EQ(p.speechHandle, 0) << "the voice player's word";
}

}  // namespace
