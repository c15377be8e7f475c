// The meetings of two colonists, their conversations and the partners' bed.
//
// A conversation is paced by game ticks alone: a line is done a fixed time
// after it began, whether or not this machine's speech plays it, so that
// both machines of a network game advance the same talk on the same tick.
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "content/animation_frame_markers.h"
#include "content/animation_scripts.h"
#include "content/cast_pairs.h"
#include "peeps/activity_codes.h"
#include "peeps/colonist_use_helpers.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

// A line lasts 80 ticks (two seconds at 40 ticks a second); one that says
// nothing starts 20 ticks early.
constexpr uint32_t LINE_TICKS = 80;
constexpr uint32_t SILENT_LINE_LEAD = 20;
// Codes from here up carry no words, so sayConversationLine goes to startSilentLine for them and
// makes no speech call. The act codes from 4000 up lie in this range as well.
constexpr int32_t FIRST_SILENT_LINE = 1000;
constexpr int32_t BREAKDOWN_LINE = 71;

// Counted in calls of runMeeting: the 501st call ends the meeting for that peep, whatever its
// partner is doing, so a reaction that is never triggered cannot hold it there for good.
constexpr int32_t MEETING_TICK_LIMIT = 500;
constexpr int32_t RECOVERY_TICKS = 800;
constexpr int32_t TUTORIAL_VOICE_CHANNEL = 8;

// Actions of the character template.
constexpr int32_t ACTION_STAND = 0;
constexpr int32_t ACTION_WAIT = 14;
constexpr int32_t ACTION_JOKE = 31;
constexpr int32_t ACTION_KISS = 32;
constexpr int32_t ACTION_LAUGH = 33;
constexpr int32_t ACTION_SPEAK = 35;
constexpr int32_t ACTION_PROVOKE = 36;
constexpr int32_t ACTION_FALL = 37;
constexpr int32_t ACTION_ARGUE = 38;
constexpr int32_t ACTION_SULK = 39;
constexpr int32_t ACTION_SHOVE = 40;
constexpr int32_t ACTION_SHOVED = 41;
constexpr int32_t ACTION_PUNCH = 42;
constexpr int32_t ACTION_PUNCHED = 43;
constexpr int32_t ACTION_SHRUG = 45;
constexpr int32_t ACTION_LISTEN = 71;
constexpr int32_t ACTION_EMBRACE = 72;
constexpr int32_t ACTION_IN_BED = 90;
constexpr int32_t FALL_BLOW_FRAME = 8;
constexpr char TALK_POINT_MARKER = 'T';

constexpr int32_t SOUND_SHOVE = 132;
constexpr int32_t SOUND_BLOW = 133;
constexpr int32_t SOUND_BED = 65;
constexpr int32_t BED_LOOPS = 5;

constexpr int32_t PHRASE_FIGHT = 330;  // and 331
constexpr int32_t PHRASE_PACT = 355;
constexpr int32_t BUBBLE_HEART = 1;
constexpr int32_t FIGHT_EXEMPT_CAST = 1;
constexpr int32_t DAMAGE_FIGHT_LOST = 6000;
constexpr int32_t DAMAGE_SHOVED = 2000;
constexpr int32_t DAMAGE_PUNCHED = 3500;
constexpr int32_t MOOD_SHOVED = -800;
constexpr int32_t MOOD_PUNCHED = -1200;
constexpr int32_t HARM_THAT_NEVER_KILLS = -2;

constexpr int32_t ORDER_BED = 35;
constexpr int32_t ORDER_MEDICAL_BAY = 45;
constexpr int32_t ORDER_PARTNER_BED = 66;
constexpr int32_t OUTING_LOCK_TICKS = 20;
constexpr int32_t SOCIAL_STATE_TALK = 80;
constexpr int32_t SEATED_TALK = 82;
constexpr int16_t CONVERSATION_RETURN_TIMER = 32;

// Line codes of a conversation that are acts, not words.
constexpr int32_t LINE_END = 4000;
constexpr int32_t LINE_INVITE_FIRST = 5000;
constexpr int32_t LINE_INVITE_LAST = 5005;
constexpr int32_t LINE_PACT = 5006;
constexpr int32_t LINE_SIT_AND_TALK = 10000;
// runConversation compares the size of the next queue entry with this: 4000, 5002 or 10000 is
// carried out by actOnLine at once, while an entry such as 115 opens a new spoken exchange.
constexpr int32_t LINE_ABOVE_WORDS = 3500;
constexpr int32_t LINE_AGREED_TO_SIT = 58;
constexpr int32_t LINE_NOWHERE_TO_SIT = 59;
constexpr int32_t LINE_AT_WORK = 60;
// The orders of the invitations 5000-5005; the leisure category is the
// line less 5000.
constexpr int32_t INVITATION_ORDERS[6] = {32, 33, 41, 30, 39, 40};
constexpr int32_t SIT_DOWN_CHANCE = 20;
constexpr int32_t AT_WORK_CLOCK = 8100;

// These values are kept in meetingKind and change while a meeting runs. A REACTS_AS or TO_BE kind
// stands idle until the partner's talk point gives it a gesture, and a hit turns its victim into
// FIGHT_LOST, SHOVED or PUNCHED. runMeetingStart picks the opening gesture by kind and
// runMeetingKind picks the step made on each call.
enum Kind : int32_t {
    SPEAKER = 1,
    JOKER = 2,
    ARGUER = 3,
    REACTS_AS_PROVOKER = 4,
    PROVOKER = 5,
    ARGUER_TOO = 6,
    REACTS_AS_SHOVER = 7,
    SHOVER = 8,
    REACTS_AS_PUNCHER = 9,
    PUNCHER = 10,
    FAREWELL = 11,
    LISTENER = 12,
    LOVER = 13,
    LAUGHER = 14,
    SULKER = 15,
    FIGHT_LOST = 16,
    SHRUGGER = 17,
    SHOVED = 18,
    PUNCHED = 19,
    WAITER = 20,
    TALKER = 21,
    ANSWERER = 22,
    ARGUER_TO_BE = 23,
    ARGUER_TOO_TO_BE = 24,
    INVITES_TO_OWN_BED = 25,
    INVITED_TO_BED = 26,
    BED_SPEAKER = 27,
    BED_LISTENER = 28,
    RECOVERING = 30,
};

// The tick is taken as unsigned so that differences between stamps stay right across a wrap. The
// backdated stamps below depend on this when the game is only a few ticks old.
uint32_t nowTick() { return static_cast<uint32_t>(gGameMode.gameTick); }

// The peep the signed word names while it still carries the serial.
PeepRecord* peepNamed(int32_t signedSlot, uint32_t serial) {
    // The sign of a stored slot only tells the two sides of a pair apart, so it is dropped for the
    // lookup. The serial must match too, because a slot number alone does not show that it still
    // holds the same peep.
    PeepRecord* p = gPeepManager.peepInSlot(std::abs(signedSlot));
    return p != nullptr && p->serial == serial ? p : nullptr;
}

PeepRecord* meetingPartnerOf(const PeepRecord& p) { return peepNamed(p.meetingPartner, p.meetingPartnerSerial); }

bool isPresent(const PeepRecord* q) { return q != nullptr && q->state == PEEP_LIVE && q->dead == 0; }

void setAction(PeepRecord& p, int32_t action) { p.sprite.setProperty(PROP_ACTION, action); }

// The action is compared as well as the finished flag, so the end of an earlier gesture is not
// taken for the end of the one being waited for.
bool ended(const PeepRecord& p, int32_t action) { return p.sprite.action == action && p.sprite.finished != 0; }

// The speaker's gesture has come to the moment the partner answers: the
// frame the content marks in the character template's action, or for an
// action it does not mark the sprite set's own event frame.
bool atTalkPoint(PeepRecord& p) {
    const AnimationFrameMarker* m = animationFrameMarkers();
    bool marked = false;
    for (int32_t i = 0; i < animationFrameMarkerCount(); ++i) {
        // Only a talk marker for the very action now playing counts; other markers of the template
        // neither match nor rule out the fallback.
        if (m[i].animation != ANIM_CHARACTER_TEMPLATE || m[i].marker != TALK_POINT_MARKER ||
            m[i].action != p.sprite.action)
            continue;
        marked = true;
        // The tick count must be 0 so that the point is met as the frame begins and not again for
        // as long as that frame is held.
        if (m[i].frame == p.sprite.frame && p.sprite.tickCount == 0) return true;
    }
    // An action with a marker relies on it alone. Falling through to the event frame here could
    // give the same gesture a second talk point.
    if (marked) return false;
    return p.isOnEventFrame() != 0;
}

// The speaker says a line of a conversation; a line of no words, or a
// muted speaker, says nothing and its time is shorter. The voice handle is
// the voice player's to use; nothing here reads it back.
void sayConversationLine(PeepRecord& speaker, int32_t line) {
    // This stamp stands for a spoken line. startSilentLine replaces it with one 20 ticks older:
    // begun at tick 1000, a spoken line is done at 1080 and a silent one at 1060.
    speaker.lineStartTime = nowTick();
    if (line >= FIRST_SILENT_LINE || speaker.muted != 0) {
        speaker.startSilentLine();
        return;
    }
    speaker.speechHandle = static_cast<int16_t>(gSpeechManager.sayPeepLine(speaker.slot, line, speaker.tileX, speaker.tileY));
}

// The partner answers with a line: it speaks and listens to itself.
void partnerSays(PeepRecord& partner, int32_t line) {
    sayConversationLine(partner, line);
    setAction(partner, ACTION_LISTEN);
}

// The pending line of a meeting's first turn: said now when positive (71
// in a breakdown), kept for later when negative.
void sayPendingLine(PeepRecord& p, bool keepHandle) {
    if (p.pendingLine > 0) {
        const int32_t line = p.conditionFlag != 0 ? BREAKDOWN_LINE : p.pendingLine;
        const int32_t handle = gSpeechManager.sayPeepLine(p.slot, line, p.tileX, p.tileY);
        // Only the handle is optional. The line is spoken either way, and runMeetingStart passes
        // false for a JOKER alone.
        if (keepHandle) p.speechHandle = static_cast<int16_t>(handle);
        p.pendingLine = 0;
        p.lineStartTime = nowTick();
        return;
    }
    // Turning the sign makes the line positive, which is what partnerSaysPendingLine asks for when
    // the other side's gesture reaches its talk point.
    if (p.pendingLine < 0) p.pendingLine = static_cast<int16_t>(-p.pendingLine);
    // Nothing was said, so the start is set a full line back and isConversationLineDone is true at
    // once. Without this a BED_SPEAKER with no pending line would hold its gesture for 80 ticks.
    p.lineStartTime = nowTick() - LINE_TICKS;
}

// The partner's line, said at the speaker's talk point.
void partnerSaysPendingLine(PeepRecord& partner) {
    // Zero means there is nothing to say, and a negative line has not yet been released by
    // sayPendingLine. Clearing the line after it is spoken keeps a second talk point from
    // repeating it.
    if (partner.pendingLine <= 0) return;
    gSpeechManager.sayPeepLine(partner.slot, partner.pendingLine, partner.tileX, partner.tileY);
    partner.pendingLine = 0;
}

// What a speaker's words make of its partner, by the partner's kind.
void setReaction(PeepRecord& speaker, PeepRecord& partner) {
    // Called once the speaker's gesture is at its talk point. It starts the partner's gesture, and
    // the partner's own step in runMeetingKind then watches that gesture to its end. Kisses and
    // laughs answer only a JOKER, while the bed listener and the two TO_BE kinds answer only the
    // other speakers.
    const int32_t k = partner.meetingKind;
    if (speaker.meetingKind == JOKER) {
        switch (k) {
        case REACTS_AS_PROVOKER: setAction(partner, ACTION_PROVOKE); break;
        case REACTS_AS_SHOVER: setAction(partner, ACTION_SHOVE); break;
        case REACTS_AS_PUNCHER: setAction(partner, ACTION_PUNCH); break;
        case LISTENER: setAction(partner, ACTION_LISTEN); break;
        case LOVER: setAction(partner, ACTION_KISS); break;
        case LAUGHER: setAction(partner, ACTION_LAUGH); break;
        case SULKER: setAction(partner, ACTION_SULK); break;
        case SHRUGGER: setAction(partner, ACTION_SHRUG); break;
        case WAITER: partner.meetingTurnDone = 1; break;
        default: break;
        }
        return;
    }
    switch (k) {
    case REACTS_AS_PROVOKER: setAction(partner, ACTION_PROVOKE); break;
    case REACTS_AS_SHOVER: setAction(partner, ACTION_SHOVE); break;
    case REACTS_AS_PUNCHER: setAction(partner, ACTION_PUNCH); break;
    case LISTENER:
    case BED_LISTENER: setAction(partner, ACTION_LISTEN); break;
    case SULKER: setAction(partner, ACTION_SULK); break;
    case SHRUGGER: setAction(partner, ACTION_SHRUG); break;
    // A WAITER has no gesture whose end could finish its turn, so the turn is marked done here.
    // Its own step does nothing but wait for this mark.
    case WAITER: partner.meetingTurnDone = 1; break;
    case ARGUER_TO_BE:
        setAction(partner, ACTION_ARGUE);
        // From now on the partner runs through runSpeaker itself. Until this change its kind had
        // no case in runMeetingKind, so it simply stood there.
        partner.meetingKind = ARGUER;
        break;
    case ARGUER_TOO_TO_BE:
        setAction(partner, ACTION_ARGUE);
        partner.meetingKind = ARGUER_TOO;
        break;
    case SPEAKER:
        // When an arguer addresses a plain SPEAKER, its own turn is over at the talk point and it
        // need not play the gesture to the end before runSpeaker lets it go.
        if (speaker.meetingKind == ARGUER || speaker.meetingKind == ARGUER_TOO) speaker.meetingTurnDone = 1;
        break;
    default: break;
    }
}

// The bed of a peep while it stands and can be used; 0 otherwise.
int32_t usableBed(const PeepRecord& p) {
    // The serial is checked before the record is read, so a bed that has been replaced by
    // something else in the same slot counts as no bed. A bed that stands but is not operating
    // also gives 0.
    if (!gStructureManager.isLiveReference(p.assignedStructure, p.assignedStructureSerial)) return 0;
    return gStructureManager.record(p.assignedStructure).operating != 0 ? p.assignedStructure : 0;
}

// Off to a bed with the pending order 66 and the bed request.
void goToBed(PeepRecord& p, int32_t bed, int32_t request) {
    p.activity = ACTIVITY_IDLE;
    // An order that is turned down is handled like a missing bed: the peep stays idle with its
    // cooldown set, and the requested activity is not started.
    if (bed == 0 || p.setPendingOrder(ORDER_PARTNER_BED, bed) == 0) {
        p.endMeetingCooldown();
        return;
    }
    p.startRequestedActivity(request);
}

// Both back to the activities their talk interrupted.
void endConversation(PeepRecord& p, PeepRecord& q) {
    for (PeepRecord* s : {&p, &q}) {
        s->activity = s->socialState;
        s->endMeetingCooldown();
    }
}

// Line 5006: a pact of affection, for named characters only (a cast id
// outside 1-20 has no entry in the pair table).
void makePact(PeepRecord& p, PeepRecord& q) {
    // Both are made idle before the cast ids are looked at, so the talk ends for a pair without an
    // entry too; such a pair just gets no pact.
    p.activity = ACTIVITY_IDLE;
    q.activity = ACTIVITY_IDLE;
    const int32_t a = p.castId();
    const int32_t b = q.castId();
    if (a < 1 || a > CAST_PAIR_IDS || b < 1 || b > CAST_PAIR_IDS) return;
    // One unit of the pair table is worth 200 ticks, so a pair with 3 units is bound for 600. Both
    // sides get the same span, and each stores the other's cast id.
    const int32_t ticks = 200 * castPairPactUnits(a, b);
    p.affectionCastId = static_cast<int16_t>(b);
    q.affectionCastId = static_cast<int16_t>(a);
    p.affectionTicks = ticks;
    q.affectionTicks = ticks;
    p.tryEncounter(q.slot, 0);
    if (colonist::isLocalPeep(p)) gSpeechManager.queueThreePhrases(PHRASE_PACT, castNamePhrase(a), castNamePhrase(b));
}

// Lines 5000-5005: an outing to the nearest leisure structure of the kind.
void invite(PeepRecord& p, PeepRecord& q, int32_t line) {
    const int32_t category = line - LINE_INVITE_FIRST;
    // The partner may have left the roster: then nothing is counted.
    const int32_t j = gGameSession.findRosterSlot(q.slot);
    // The counter stops at 255 instead of wrapping back to 0.
    if (j >= 0 && j < PEEP_ROSTER_SLOTS && p.meetFlags[j] < 255) ++p.meetFlags[j];
    int32_t place = gPathFinder.findNearestLeisureStructure(p.slot, 0, category);
    // The search starts from the inviter and falls back to the partner only if that finds nothing.
    // Both peeps are then sent to the same place.
    if (place == 0) place = gPathFinder.findNearestLeisureStructure(q.slot, 0, category);
    for (PeepRecord* s : {&p, &q}) {
        s->activity = ACTIVITY_IDLE;
        if (place != 0) {
            s->setPendingOrder(INVITATION_ORDERS[category], place);
            s->outingLockTicks = OUTING_LOCK_TICKS;
        } else {
            s->endMeetingCooldown();
        }
    }
}

// Line 10000: sitting down somewhere to talk, unless the partner works.
void proposeToSit(PeepRecord& p, PeepRecord& q) {
    // Both tests must hold: a partner whose clock has reached 8100 but whose shift length is 0 is
    // not at work and can still be asked.
    if (q.workClock >= AT_WORK_CLOCK && q.shiftLength >= 1) {
        partnerSays(q, LINE_AT_WORK);
        return;
    }
    const int32_t place = gPathFinder.findStructureForPair(p.slot, q.slot, 1);
    // The number is drawn before the place is tested, so the table moves on by one whether or not
    // a place was found. Even with a place, a remainder of 0 to 19 leads to the refusal; 20 and
    // above accepts.
    const int32_t chance = gRandomTable.next() % 100;
    if (place == 0 || chance < SIT_DOWN_CHANCE) {
        partnerSays(q, LINE_NOWHERE_TO_SIT);
        return;
    }
    const uint32_t placeSerial = gStructureManager.serialOf(place);
    for (PeepRecord* s : {&p, &q}) {
        s->socialState = SOCIAL_STATE_TALK;
        s->targetIndex = static_cast<int16_t>(place);
        s->targetSerial = placeSerial;
        // The target is set directly, so any pending order is dropped here. Otherwise the peep
        // would keep an older errand beside the place it has just agreed to go to.
        s->pendingOrderCode = 0;
        s->pendingOrderStructure = 0;
        s->pendingOrderSerial = 0;
        s->conversationStart = 1;
    }
    // The minus sign picks the side that runs the seated talk: runSeatedConversation returns at
    // once for a partner that is not negative. If both had the same sign, either both or neither
    // would drive the talk.
    p.conversationPartner = static_cast<int16_t>(-q.slot);
    p.conversationPartnerSerial = q.serial;
    q.conversationPartner = p.slot;
    q.conversationPartnerSerial = p.serial;
    partnerSays(q, LINE_AGREED_TO_SIT);
}

// A line of the talk that is an act; true when the talk ended with it.
bool actOnLine(PeepRecord& p, PeepRecord& q, int32_t line) {
    // The return value tells runConversation whether to stop touching the two peeps. The end, a
    // pact and an invitation have already given them new activities, so it must not set another
    // gesture after those.
    if (line == LINE_END) {
        endConversation(p, q);
        return true;
    }
    if (line == LINE_PACT) {
        makePact(p, q);
        return true;
    }
    if (line >= LINE_INVITE_FIRST && line <= LINE_INVITE_LAST) {
        invite(p, q, line);
        return true;
    }
    if (line == LINE_SIT_AND_TALK) {
        proposeToSit(p, q);
        // The talk goes on after this act, because the partner has just been given its answer, 58,
        // 59 or 60, and that line still needs its time.
        return false;
    }
    partnerSays(q, line);
    return false;
}

// ---- The meeting kinds ---------------------------------------------------------------------------

void runSpeaker(PeepRecord& p, PeepRecord& q) {
    if (p.meetingKind == BED_SPEAKER && !p.isConversationLineDone()) {
        // Its gesture waits at its start for the line to have had its time.
        p.sprite.setProperty(PROP_RESTART_ACTION, p.sprite.action);
        return;
    }
    if (p.meetingTurnDone == 0 && atTalkPoint(p)) {
        if (p.conditionFlag != 0) p.pendingLine = BREAKDOWN_LINE;
        partnerSaysPendingLine(q);
        setReaction(p, q);
    }
    if (p.meetingTurnDone == 0 && p.sprite.finished != 0) p.meetingTurnDone = 1;
    // The faster side waits here for the slower one. If the partner's turn is never marked done,
    // the tick limit in runMeeting ends the wait.
    if (p.meetingTurnDone == 0 || q.meetingTurnDone == 0) return;
    if (p.meetingKind == BED_SPEAKER) {
        // The speaker is the host, so it uses its own bed. The BED_LISTENER, in its own step,
        // heads for the bed of its partner, which is the same one.
        goToBed(p, usableBed(p), ACTIVITY_JOIN_IN_BED);
        return;
    }
    p.leaveMeeting();
}

void runProvoker(PeepRecord& p, PeepRecord& q) {
    // The reacting kinds are mapped to their active twins in this local copy only; meetingKind
    // keeps its value. Each returns until setReaction has given it the matching gesture, so its
    // finished flag from standing idle cannot end its turn.
    int32_t kind = p.meetingKind;
    switch (kind) {
    case REACTS_AS_PROVOKER:
        if (p.sprite.action != ACTION_PROVOKE) return;
        kind = PROVOKER;
        break;
    case REACTS_AS_SHOVER:
        if (p.sprite.action != ACTION_SHOVE) return;
        kind = SHOVER;
        break;
    case REACTS_AS_PUNCHER:
        if (p.sprite.action != ACTION_PUNCH) return;
        kind = PUNCHER;
        break;
    default: break;
    }
    if (p.meetingTurnDone == 0 && atTalkPoint(p)) {
        partnerSaysPendingLine(q);
        // The victim's turn is opened again, since it may already have been marked done. The
        // attacker then stays until the fall or the hit has played out and the victim's step sets
        // the mark anew.
        q.meetingTurnDone = 0;
        if (kind == PROVOKER) {
            q.meetingKind = FIGHT_LOST;
            setAction(q, ACTION_FALL);
            colonist::playAtPeep(p, SOUND_SHOVE);
        } else {
            q.meetingKind = static_cast<int16_t>(kind == SHOVER ? SHOVED : PUNCHED);
            setAction(q, kind == SHOVER ? ACTION_SHOVED : ACTION_PUNCHED);
            p.clampNeeds();
            q.clampNeeds();
        }
    }
    if (p.meetingTurnDone == 0 && p.sprite.finished != 0) p.meetingTurnDone = 1;
    if (p.meetingTurnDone != 0 && q.meetingTurnDone != 0) p.leaveMeeting();
}

// The loser of a fight: hurt, sent for care, and left to recover.
void loseFight(PeepRecord& p, const PeepRecord& q) {
    // The order is only pending during the recovery and can be taken up once the peep is idle
    // again. With no bay ready, or the order refused, the peep is sent to bed instead, with no
    // particular structure named.
    const int32_t bay = gStructureManager.findReadyMedicalBay(p.owner);
    if (bay == 0 || p.setPendingOrder(ORDER_MEDICAL_BAY, bay) == 0) p.setPendingOrder(ORDER_BED, 0);
    p.takeDamage(DAMAGE_FIGHT_LOST, HARM_THAT_NEVER_KILLS);
    // The turn flag doubles as the recovery countdown. Being nonzero, it also counts as a finished
    // turn for the provoker, which can therefore leave without waiting out the 800 ticks.
    p.meetingTurnDone = RECOVERY_TICKS;
    p.meetingKind = RECOVERING;
    p.injured = 1;
    if (colonist::isLocalPeep(p))
        gSpeechManager.queuePhraseAboutPeep(PHRASE_FIGHT + static_cast<int32_t>(gPresentationRandom.next() & 1), p.slot);
    // The flag is raised only if neither side has cast id 1; one such peep in the fight is enough
    // to leave it as it was.
    if (p.castId() != FIGHT_EXEMPT_CAST && q.castId() != FIGHT_EXEMPT_CAST) gGameSession.fightFlag = 1;
}

void runHit(PeepRecord& p, PeepRecord& q, int32_t action, int32_t damage, int32_t mood, bool waitsForPartner) {
    // A shoved peep also waits for the shover's turn to be done, while a punched one is hurt and
    // leaves as soon as its own gesture ends.
    if (!ended(p, action) || (waitsForPartner && q.meetingTurnDone == 0)) return;
    p.takeDamage(damage, HARM_THAT_NEVER_KILLS);
    gPeepManager.applyMoodDelta(p.slot, mood);
    // The turn is marked before leaving because the attacker still reads it in runProvoker to
    // learn that the hit is over.
    p.meetingTurnDone = 1;
    p.leaveMeeting();
}

// Both lovers' turns done: a new meeting at once, at the bed of the side
// that invited, or a parting with a heart when it has none.
void runBedInvitation(PeepRecord& p, PeepRecord& q) {
    // The finished flag is latched into the turn, so the end of the embrace is still known if the
    // partner takes some calls longer.
    if (p.sprite.finished != 0) p.meetingTurnDone = 1;
    if (p.meetingTurnDone == 0) return;
    const bool inviter = p.meetingKind == INVITES_TO_OWN_BED;
    // Each side runs this step for itself, and whichever one is running, the inviter's bed is the
    // one looked up. Both therefore reach the same answer as long as the bed does not change in
    // between.
    const int32_t bed = usableBed(inviter ? p : q);
    if (bed == 0) {
        p.leaveMeeting();
        p.showBubble(BUBBLE_HEART);
        return;
    }
    if (q.meetingTurnDone == 0) return;
    // Both turn at once, so that neither waits on a turn the other has
    // already cleared in its new meeting.
    PeepRecord& host = inviter ? p : q;
    PeepRecord& guest = inviter ? q : p;
    // Each side is named as the other's coming partner, as runMeetingStart demands before it lets
    // a meeting begin. The guest's entry is negative to tell the two sides apart.
    host.futureMeetingPeep = guest.slot;
    host.futureMeetingSerial = guest.serial;
    guest.futureMeetingPeep = static_cast<int16_t>(-host.slot);
    guest.futureMeetingSerial = host.serial;
    host.meetingKind = BED_SPEAKER;
    guest.meetingKind = BED_LISTENER;
    host.activity = ACTIVITY_MEETING_START;
    guest.activity = ACTIVITY_MEETING_START;
    p.showBubble(BUBBLE_HEART);
}

void runConversation(PeepRecord& p, PeepRecord& q) {
    // One exchange takes two steps. When the talker's line has had its time, the next queue entry
    // goes to the partner as its answer; when that is done too, the head of the queue decides who
    // opens the next exchange or whether the talk ends. With 115 and 123 queued, the talker says
    // 115 and the partner answers 123.
    if (!p.isConversationLineDone()) return;
    if (p.meetingTurnDone == 0) {
        setAction(p, ACTION_STAND);
        if (actOnLine(p, q, p.popConversationLine())) return;
        setAction(p, ACTION_LISTEN);
        p.meetingTurnDone = 1;
        return;
    }
    if (q.meetingTurnDone == 0) return;
    // The head is only looked at here. It is taken off the queue in the branch that uses it,
    // because for a negative entry the line comes from the partner's queue instead.
    const int32_t v = p.lineQueue[0];
    if (std::abs(v) > LINE_ABOVE_WORDS) {
        if (actOnLine(p, q, p.popConversationLine())) return;
        setAction(p, ACTION_LISTEN);
        return;
    }
    if (v == 0) {
        endConversation(p, q);
        return;
    }
    // A negative head hands the lead over. The kinds are swapped, so from the next call the
    // partner drives the talk from its own queue and this peep only answers.
    if (v < 0) {
        p.meetingKind = ANSWERER;
        q.meetingKind = TALKER;
        sayConversationLine(q, q.popConversationLine());
        setAction(q, ACTION_SPEAK);
    } else {
        sayConversationLine(p, p.popConversationLine());
        setAction(p, ACTION_SPEAK);
    }
    // Both turns are opened again for the new exchange. If the partner's stayed done, the talker
    // would not wait for its answer.
    p.meetingTurnDone = 0;
    q.meetingTurnDone = 0;
}

// ---- The meeting states -------------------------------------------------------------------------

void runMeetingStart(PeepRecord& p) {
    // The fade drops by 2 a call and is held at 0, so 5 goes to 3, 1 and then 0.
    if (p.fadeLevel > 0) p.fadeLevel = static_cast<int16_t>(p.fadeLevel > 2 ? p.fadeLevel - 2 : 0);
    // The tutorial is never a network game: its waits on its voice may stay.
    if (gGameMode.tutorialRunning != 0 && gSoundSystem.isPlaying(TUTORIAL_VOICE_CHANNEL)) return;
    PeepRecord* q = meetingPartnerOf(p);
    if (!isPresent(q) || p.futureMeetingPeep == 0) {
        p.activity = static_cast<uint16_t>(p.resumeActivityCode());
        p.futureMeetingPeep = 0;
        return;
    }
    // A partner already in the meeting passes this test without naming this peep, because it
    // cleared its futureMeetingPeep when it started. Anyone else who names a different peep has
    // made other plans, and the meeting is called off.
    if (std::abs(q->futureMeetingPeep) != p.slot && q->activity != ACTIVITY_MEETING) {
        p.endMeetingCooldown();
        p.activity = static_cast<uint16_t>(p.resumeActivityCode());
        p.futureMeetingPeep = 0;
        return;
    }
    // The partner has agreed but is not here yet. This peep waits, keeping futureMeetingPeep so
    // that the partner still finds itself named.
    if (q->activity != ACTIVITY_MEETING_START && q->activity != ACTIVITY_MEETING) {
        setAction(p, ACTION_WAIT);
        return;
    }
    // The mark may be left from an earlier meeting, as it is when a bed invitation leads straight
    // into a second one, so it is cleared before any turn is judged.
    p.meetingTurnDone = 0;
    p.futureMeetingPeep = 0;
    p.activity = ACTIVITY_MEETING;
    p.sprite.setProperty(PROP_FACING, colonist::directionTowards(p.tileX, p.tileY, q->tileX, q->tileY));
    p.meetingTicks = 0;
    switch (p.meetingKind) {
    case SPEAKER:
    case BED_SPEAKER:
        sayPendingLine(p, true);
        setAction(p, ACTION_SPEAK);
        break;
    case JOKER:
        sayPendingLine(p, false);
        setAction(p, ACTION_JOKE);
        break;
    case ARGUER:
    case ARGUER_TOO:
        sayPendingLine(p, true);
        setAction(p, ACTION_ARGUE);
        break;
    case PROVOKER: setAction(p, ACTION_PROVOKE); break;
    case SHOVER: setAction(p, ACTION_SHOVE); break;
    case PUNCHER: setAction(p, ACTION_PUNCH); break;
    case FAREWELL:
    case INVITES_TO_OWN_BED:
    case INVITED_TO_BED: setAction(p, ACTION_EMBRACE); break;
    case TALKER:
        sayConversationLine(p, p.popConversationLine());
        setAction(p, ACTION_SPEAK);
        break;
    // Listeners, victims and the other reacting kinds end up here and stand until the partner's
    // talk point or line gives them something to do.
    default: setAction(p, ACTION_STAND); break;
    }
}

void runMeetingKind(PeepRecord& p) {
    // Recovery is handled before the partner is looked up, so a partner that dies or goes away
    // does not cut it short. The injured mark goes only when the countdown reaches 0.
    if (p.meetingKind == RECOVERING) {
        if (p.meetingTurnDone > 0) --p.meetingTurnDone;
        if (p.meetingTurnDone > 0) return;
        p.injured = 0;
        p.activity = ACTIVITY_IDLE;
        p.endMeetingCooldown();
        return;
    }
    PeepRecord* partner = meetingPartnerOf(p);
    if (!isPresent(partner)) {
        p.leaveMeeting();
        return;
    }
    PeepRecord& q = *partner;
    switch (p.meetingKind) {
    case SPEAKER:
    case JOKER:
    case ARGUER:
    case ARGUER_TOO:
    case BED_SPEAKER: runSpeaker(p, q); break;
    case REACTS_AS_PROVOKER:
    case PROVOKER:
    case REACTS_AS_SHOVER:
    case SHOVER:
    case REACTS_AS_PUNCHER:
    case PUNCHER: runProvoker(p, q); break;
    case FAREWELL:
        if (p.sprite.finished == 0) break;
        p.leaveMeeting();
        // The mark is set even though this peep has left, since a partner still in the meeting may
        // be waiting for it.
        p.meetingTurnDone = 1;
        p.showBubble(BUBBLE_HEART);
        break;
    case LISTENER:
    case BED_LISTENER:
        if (!ended(p, ACTION_LISTEN)) break;
        p.meetingTurnDone = 1;
        if (p.meetingKind == BED_LISTENER) {
            // The pending meeting is cleared first, as the peep now goes to the bed of its host
            // instead of to another meeting.
            p.futureMeetingPeep = 0;
            goToBed(p, usableBed(q), ACTIVITY_INVITE_TO_BED);
        } else {
            p.leaveMeeting();
        }
        break;
    case LOVER:
    case LAUGHER:
    case SULKER:
    case SHRUGGER: {
        const int32_t action = p.meetingKind == LOVER     ? ACTION_KISS
                               : p.meetingKind == LAUGHER ? ACTION_LAUGH
                               : p.meetingKind == SULKER  ? ACTION_SULK
                                                          : ACTION_SHRUG;
        if (!ended(p, action)) break;
        p.leaveMeeting();
        p.meetingTurnDone = 1;
        if (p.meetingKind == LOVER) {
            // A kiss ties both sides at once, each storing the other's cast id. Unlike a pact it
            // sets no affectionTicks.
            p.affectionCastId = static_cast<int16_t>(q.castId());
            q.affectionCastId = static_cast<int16_t>(p.castId());
        }
        break;
    }
    case FIGHT_LOST:
        if (p.sprite.action != ACTION_FALL) break;
        // The sound belongs to the start of frame 8; without the tick test it could be started
        // again while the frame is held.
        if (p.sprite.frame == FALL_BLOW_FRAME && p.sprite.tickCount == 0) colonist::playAtPeep(p, SOUND_BLOW);
        if (p.sprite.finished != 0) loseFight(p, q);
        break;
    case SHOVED: runHit(p, q, ACTION_SHOVED, DAMAGE_SHOVED, MOOD_SHOVED, true); break;
    case PUNCHED: runHit(p, q, ACTION_PUNCHED, DAMAGE_PUNCHED, MOOD_PUNCHED, false); break;
    case WAITER:
        if (p.meetingTurnDone != 0) p.leaveMeeting();
        break;
    case TALKER: runConversation(p, q); break;
    case ANSWERER:
        // The action tells whether an answer is under way: partnerSays sets the listening gesture,
        // and standing here takes it away again. Without this test an old time stamp would mark
        // the turn done before the answer was given.
        if (p.sprite.action == ACTION_LISTEN && p.isConversationLineDone()) {
            setAction(p, ACTION_STAND);
            p.meetingTurnDone = 1;
        }
        break;
    case INVITES_TO_OWN_BED:
    case INVITED_TO_BED: runBedInvitation(p, q); break;
    default: break;
    }
}

void runMeeting(PeepRecord& p) {
    ++p.meetingTicks;
    // A recovering loser no longer meets anyone: its 800 ticks are its own.
    if (p.meetingTicks > MEETING_TICK_LIMIT && p.meetingKind != RECOVERING) {
        p.leaveMeeting();
    } else {
        runMeetingKind(p);
    }
    // The step above may have changed the activity in many ways, including straight to a new
    // meeting start for the bed, so the meeting tile is cleared here for all of them.
    if (p.activity != ACTIVITY_MEETING) {
        p.meetingTileX = 0;
        p.meetingTileY = 0;
    }
}

// ---- The partners' bed ---------------------------------------------------------------------------

void giveUpBedVisit(PeepRecord& p) {
    p.activity = ACTIVITY_IDLE;
    p.fadeFlags = static_cast<uint16_t>((p.fadeFlags & ~FADE_FLAG_OUT) | FADE_FLAG_IN);
}

// Two peeps go through this hand in hand, each reading the other's activity on every call. The
// JOIN side waits for the INVITE side, plays the loops and ends the visit; the INVITE side fades
// both out and stays only while the other is in bed. Either one gives up if the other turns to
// something else.
void runBedVisit(PeepRecord& p) {
    PeepRecord* q = gPeepManager.peepInSlot(gPeepManager.findRosterPeepByCastId(p.owner, p.affectionCastId));
    if (q == &p) q = nullptr;
    // With no live partner this is -1, which matches none of the codes below, so the waiting
    // branches fall through to giving up.
    const int32_t qa = q != nullptr && q->state == PEEP_LIVE ? q->activity : -1;
    switch (p.activity) {
    case ACTIVITY_JOIN_IN_BED + 1:
        if (qa == ACTIVITY_INVITE_TO_BED + 1 || qa == ACTIVITY_INVITE_TO_BED + 2) {
            p.activity = ACTIVITY_JOIN_IN_BED + 2;
            setAction(p, ACTION_IN_BED);
            p.repeatCount = BED_LOOPS;
            colonist::playAtPeep(p, SOUND_BED);
        } else if (qa != ACTIVITY_INVITE_TO_BED) {
            giveUpBedVisit(p);
        }
        return;
    case ACTIVITY_JOIN_IN_BED + 2:
        if (!ended(p, ACTION_IN_BED)) return;
        // The count starts at 5 and the sound has been played once on the way in. The first four
        // ends leave 4, 3, 2 and 1 and play it again; the fifth leaves 0 and ends the visit.
        if (--p.repeatCount > 0) {
            colonist::playAtPeep(p, SOUND_BED);
            return;
        }
        if (colonist::activityTarget(p) != nullptr) colonist::wearStructure(p.targetIndex);
        giveUpBedVisit(p);
        return;
    case ACTIVITY_INVITE_TO_BED + 1:
        if (qa == ACTIVITY_JOIN_IN_BED + 1 || qa == ACTIVITY_JOIN_IN_BED + 2) {
            p.fadeFlags |= FADE_FLAG_OUT;
            // The partner pointer can be used here because qa only holds one of these codes when a
            // partner was found.
            q->fadeFlags |= FADE_FLAG_OUT;
            p.activity = ACTIVITY_INVITE_TO_BED + 2;
        } else if (qa != ACTIVITY_JOIN_IN_BED) {
            giveUpBedVisit(p);
        }
        return;
    case ACTIVITY_INVITE_TO_BED + 2:
        if (qa != ACTIVITY_JOIN_IN_BED + 2) giveUpBedVisit(p);
        return;
    default: return;
    }
}

// ---- Planning a talk ----------------------------------------------------------------------------

constexpr int32_t FIRST_PERSONAL_TOPIC = 100;
constexpr int32_t PERSONAL_TOPICS = 13;  // 100-112
// The places match the conditions in settlementTopicsOf one for one, so a change of order must be
// made in both. Places 4 and 5, holding topics 7 and 8, are also named by the two constants below.
constexpr int32_t SETTLEMENT_TOPICS[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 91, 92, 93};
constexpr int32_t SETTLEMENT_TOPIC_COUNT = static_cast<int32_t>(std::size(SETTLEMENT_TOPICS));
constexpr int32_t PLACE_OF_TOPIC_7 = 4;
constexpr int32_t PLACE_OF_TOPIC_8 = 5;
// Indexed by the turn being planned, so a talk cannot close in its first two turns while there is
// anything to say. In the fourth turn, with one personal topic left and nothing else, closing has
// 70 parts of 80.
constexpr int32_t CLOSING_WEIGHTS[4] = {0, 0, 40, 70};
constexpr int32_t PERSONAL_WEIGHT = 10;
constexpr int32_t SETTLEMENT_WEIGHT = 20;
constexpr int32_t CHIT_CHAT_WEIGHT = 20;
constexpr int32_t PARAM_EXPECTED_PAY = 173;
constexpr int32_t FULL = 10000;
constexpr int32_t OBJECTIVE_BEHIND_SLOT = 10;
constexpr int32_t OBJECTIVE_AHEAD_SLOTS = 10;

struct PersonalTopics {
    bool present[PERSONAL_TOPICS] = {};
    bool has(int32_t topic) const {
        // The range test lets has take codes outside 100 to 112, such as the 0 that oppositeTopic
        // gives, and answer false.
        const int32_t i = topic - FIRST_PERSONAL_TOPIC;
        return i >= 0 && i < PERSONAL_TOPICS && present[i];
    }
    int32_t count() const {
        int32_t n = 0;
        for (bool b : present) n += b ? 1 : 0;
        return n;
    }
    // The topic of the n-th present one.
    int32_t nth(int32_t n) const {
        // The counter goes down only at present topics, since the test stops early at absent ones.
        // With 102, 104 and 108 present, n = 1 is used up by 102 and then gives 104.
        for (int32_t i = 0; i < PERSONAL_TOPICS; ++i)
            if (present[i] && n-- == 0) return FIRST_PERSONAL_TOPIC + i;
        return 0;
    }
};

// Topics 100 to 109 come from the speaker's own state, while 111 and 112 look at the peep it talks
// to. The arguments are therefore not interchangeable, and planConversation builds a list for each
// direction.
PersonalTopics personalTopicsOf(const PeepRecord& s, const PeepRecord& o) {
    PersonalTopics t;
    const int32_t pay = s.owner >= 0 && s.owner < PLAYER_RECORDS ? gGameSession.payLevel[s.owner] : 0;
    const int32_t expected = s.getTemplateParam(PARAM_EXPECTED_PAY);
    auto set = [&t](int32_t topic, bool on) { t.present[topic - FIRST_PERSONAL_TOPIC] = on; };
    set(100, s.cash < 5000 && pay < expected);
    set(101, s.cash == FULL && pay > expected);
    set(102, s.hunger < 5000);
    set(103, s.hunger == FULL);
    set(104, s.happiness > 8000);
    set(105, s.jobStack[0] == 0);
    set(106, s.health < 2500);
    set(107, s.health == 8000);
    set(108, s.fun < 5000);
    set(109, s.fun == FULL);
    set(111, o.dirtiness > 6000);
    set(112, o.health < 2500);
    return t;
}

// The mission's objectives: far behind on the main one, or ahead on the
// others.
void objectiveStanding(bool* behind, bool* ahead) {
    const ObjectiveSlot* slots = gMissionManager.objectiveBar.slots;
    // Behind means less than a fifth of the way: for a target of 100, 19 counts and 20 does not.
    // The product is taken in 64 bits so that a large value cannot overflow.
    const ObjectiveSlot& main = slots[OBJECTIVE_BEHIND_SLOT];
    *behind = main.inUse > 0 && static_cast<int64_t>(main.current) * 5 < main.target;
    int32_t inUse = 0;
    int32_t past = 0;
    for (int32_t i = 0; i < OBJECTIVE_AHEAD_SLOTS; ++i) {
        if (slots[i].inUse <= 0) continue;
        ++inUse;
        // An objective counts once it is more than half done, 51 of 100 but not 50. At least half
        // of those in use must count: two of three are enough, one of three is not, and with none
        // in use nothing is ahead.
        if (slots[i].target < 2 * static_cast<int64_t>(slots[i].current)) ++past;
    }
    *ahead = inUse > 0 && 2 * past >= inUse;
}

struct SettlementTopics {
    int32_t topic[SETTLEMENT_TOPIC_COUNT] = {};  // 0 where absent
    int32_t count() const {
        int32_t n = 0;
        for (int32_t t : topic) n += t != 0 ? 1 : 0;
        return n;
    }
    // A pointer to the entry is given so that the planner can set it to 0 once used. Both speakers
    // draw on this one list, so a settlement topic comes up once in a talk, whoever raises it.
    int32_t* nth(int32_t n) {
        for (int32_t& t : topic)
            if (t != 0 && n-- == 0) return &t;
        return nullptr;
    }
};

SettlementTopics settlementTopicsOf(int32_t owner) {
    SettlementTopics s;
    const PlayerRecord* player = gGameSession.player(owner);
    // Without a player record the list stays empty, and the talk is made of personal topics and
    // chit-chat alone.
    if (player == nullptr) return s;
    int64_t stock = 0;
    for (int32_t kind : {5, 6, 4, 8}) stock += gStructureManager.countWarehouseStock(owner, kind);
    const int64_t mark = gGameSession.stockMark;
    const uint32_t creatures = gGameSession.tail.tickTallyPair[0];
    const int32_t tourists = gGameSession.touristCount[owner];
    // The settlement's upkeep, 200 when it is spotless.
    const int32_t upkeep = player->cleanliness;
    bool on[SETTLEMENT_TOPIC_COUNT] = {
        stock == 0 && mark > 20,
        stock >= mark && stock > 20,
        player->credits < 1000,
        player->credits > 10000,
        false,
        false,
        tourists > 8,
        tourists >= 1 && tourists <= 4,
        upkeep < 160,
        upkeep == 200,
        player->plantTickCount > 5,
        player->plantTickCount == 0,
    };
    if (player->kills > 20 && creatures == 0) on[PLACE_OF_TOPIC_8] = true;
    else if (creatures > 10) on[PLACE_OF_TOPIC_7] = true;
    for (int32_t i = 0; i < SETTLEMENT_TOPIC_COUNT; ++i) s.topic[i] = on[i] ? SETTLEMENT_TOPICS[i] : 0;
    bool behind = false;
    bool ahead = false;
    objectiveStanding(&behind, &ahead);
    // The main objective's topic 1 takes the place of topic 8 and, below, topic 2 that of topic 7,
    // whether or not those were present. If both standings hold, or neither, the entries stay as
    // they are.
    if (behind && !ahead) s.topic[PLACE_OF_TOPIC_8] = 1;
    if (ahead && !behind) s.topic[PLACE_OF_TOPIC_7] = 2;
    return s;
}

// The pair each personal topic answers to: the other side sharing it, or
// holding its opposite.
int32_t oppositeTopic(int32_t topic) {
    switch (topic) {
    case 100: return 101;
    case 101: return 100;
    case 102: return 103;
    case 103: return 102;
    case 106: return 107;
    case 107: return 106;
    case 108: return 109;
    case 109: return 108;
    default: return 0;
    }
}

int32_t replyToPersonal(int32_t topic, const PersonalTopics& other) {
    // The row is 0 when the other side shares the topic, 1 when it does not, and 2 when it holds
    // the opposite. If the topic is 102 and the other side has 103, the row is 2 and the reply is
    // 122 or 126. Topics 111 and 112 choose between the first two rows by chance.
    int32_t kind = 0;
    if (topic == 111 || topic == 112) {
        kind = gRandomTable.next() & 1;
    } else if (!other.has(topic)) {
        const int32_t opposite = oppositeTopic(topic);
        kind = 1 + (opposite != 0 && other.has(opposite) ? 1 : 0);
    }
    static constexpr int32_t REPLIES[3][2] = {{121, 124}, {123, 125}, {122, 126}};
    return REPLIES[kind][gRandomTable.next() & 1];
}

}  // namespace

// ---- The record's operations ----------------------------------------------------------------------

int32_t PeepRecord::popConversationLine() {
    // The queue moves up by one and is filled with 0 from the end, so an empty queue keeps giving
    // 0. The sign is dropped from the result, and a caller that needs it must look at the head
    // first, as runConversation does.
    const int32_t head = lineQueue[0];
    lineQueue[0] = lineQueue[1];
    lineQueue[1] = lineQueue[2];
    lineQueue[2] = lineQueue[3];
    lineQueue[3] = 0;
    lineStartTime = nowTick();
    // In a breakdown the entry is used up all the same, but 71 is given in its place, so an act
    // such as 4000 is not carried out then.
    return conditionFlag != 0 ? BREAKDOWN_LINE : std::abs(head);
}

// The difference is unsigned, so a start set back past tick 0 still works: at tick 30 a stamp 80
// ticks back wraps, and the difference is 80 again.
bool PeepRecord::isConversationLineDone() const { return nowTick() - lineStartTime >= LINE_TICKS; }

void PeepRecord::startSilentLine() {
    speechHandle = 0;
    lineStartTime = nowTick() - SILENT_LINE_LEAD;
}

void PeepRecord::leaveMeeting() {
    // Only this peep leaves. The partner notices by its own turn tests or the tick limit, and must
    // be moved on separately.
    activity = static_cast<uint16_t>(resumeActivityCode());
    endMeetingCooldown();
}

void PeepRecord::planConversation(int32_t slotA, int32_t slotB) {
    PeepRecord* a = gPeepManager.peepInSlot(slotA);
    PeepRecord* b = gPeepManager.peepInSlot(slotB);
    if (a == nullptr || b == nullptr || a == b) return;
    for (PeepRecord* s : {a, b}) {
        s->returnStructure = 0;
        s->returnSerial = 0;
        for (int16_t& line : s->lineQueue) line = 0;
    }
    // Only one talk is heard at a time.
    if (const PlayerRecord* roster = gGameSession.player(a->owner)) {
        // The whole roster is muted first and the two talkers are freed afterwards, as they may be
        // on it themselves. The serial test keeps a stale roster entry from muting a stranger in
        // the same slot.
        for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
            PeepRecord* m = gPeepManager.peepInSlot(roster->roster[j]);
            if (m != nullptr && m->serial == roster->rosterSerials[j]) m->muted = 1;
        }
    }
    a->muted = 0;
    b->muted = 0;

    PersonalTopics personal[2] = {personalTopicsOf(*a, *b), personalTopicsOf(*b, *a)};
    SettlementTopics settlement = settlementTopicsOf(a->owner);
    bool chitChat = true;
    int32_t speaker = 0;  // 0 a, 1 b
    // Each turn plans a pair of entries at the same place k of both queues, a topic on one side
    // and its reply on the other. Stopping early leaves the remaining places 0.
    for (int32_t k = 0; k < 4; ++k) {
        PersonalTopics& mine = personal[speaker];
        const int32_t personalWeight = mine.count() * PERSONAL_WEIGHT;
        const int32_t settlementWeight = settlement.count() * SETTLEMENT_WEIGHT;
        const int32_t chitChatWeight = chitChat ? CHIT_CHAT_WEIGHT : 0;
        const int32_t total = personalWeight + settlementWeight + chitChatWeight + CLOSING_WEIGHTS[k];
        // Nothing left to talk about and no closing yet: the talk is over.
        if (total == 0) break;
        // The draw falls into bands laid end to end. With two personal topics, one settlement
        // topic, chit-chat unused and turn 2, the total is 100: 0 to 19 is personal, 20 to 39
        // settlement, 40 to 59 chit-chat, and 60 to 99 closes the talk.
        int32_t r = gRandomTable.next() % total;
        int32_t topic = 0;
        int32_t reply = 0;
        if (r < personalWeight) {
            topic = mine.nth(r / PERSONAL_WEIGHT);
            reply = replyToPersonal(topic, personal[1 - speaker]);
            // A topic raised is taken off the speaker's list so that it does not come up twice,
            // and the weight of the list shrinks with it.
            mine.present[topic - FIRST_PERSONAL_TOPIC] = false;
        } else if ((r -= personalWeight) < settlementWeight) {
            // The test above has taken the personal band off r, so r / 20 lies below the number of
            // topics present and nth finds an entry.
            int32_t* t = settlement.nth(r / SETTLEMENT_WEIGHT);
            topic = *t;
            *t = 0;
            static constexpr int32_t REPLIES[4] = {121, 123, 124, 125};
            reply = REPLIES[gRandomTable.next() % 4];
        } else if ((r -= settlementWeight) < chitChatWeight) {
            topic = 113 + gRandomTable.next() % 6;
            static constexpr int32_t REPLIES[4] = {119, 120, 123, 125};
            reply = REPLIES[gRandomTable.next() % 4];
            chitChat = false;
        } else {
            break;
        }
        // Both entries of a turn carry the same sign: positive when the first peep raises the
        // topic, negative when the second does.
        if (speaker == 0) {
            a->lineQueue[k] = static_cast<int16_t>(topic);
            b->lineQueue[k] = static_cast<int16_t>(reply);
        } else {
            b->lineQueue[k] = static_cast<int16_t>(-topic);
            a->lineQueue[k] = static_cast<int16_t>(-reply);
        }
        // In seven of ten remainders the other side raises the next topic; otherwise the same peep
        // goes on.
        if (gRandomTable.next() % 10 < 7) speaker = 1 - speaker;
    }
}

void PeepRecord::runSeatedConversation() {
    if (conversationPartner >= 0) return;  // the other side runs it
    PeepRecord* q = peepNamed(conversationPartner, conversationPartnerSerial);
    if (q == nullptr || q->activity != SEATED_TALK) return;
    if (gGameMode.tutorialRunning != 0 && gSoundSystem.isPlaying(TUTORIAL_VOICE_CHANNEL)) return;
    // Both stamps are tested because the last line may have been said by either side, and the next
    // must not begin while it still has time to run.
    if (!isConversationLineDone() || !q->isConversationLineDone()) return;
    // The plan is made on the first pass only. The flag is cleared on both sides so that a later
    // pass does not write new lines over the queues.
    if (conversationStart != 0) {
        planConversation(q->slot, slot);
        sayConversationLine(*this, popConversationLine());
        conversationStart = 0;
        q->conversationStart = 0;
        return;
    }
    auto entries = [](const PeepRecord& p) {
        int32_t n = 0;
        for (int16_t line : p.lineQueue) n += line != 0 ? 1 : 0;
        return n;
    };
    const int32_t mine = entries(*this);
    const int32_t theirs = entries(*q);
    if (mine == 0 && theirs == 0) {
        for (PeepRecord* s : {this, q}) {
            s->conversationPartner = 0;
            s->forcedMeeting = 0;
            // A peep whose return structure is gone gets neither the order nor the longer timer,
            // but its part in the talk is over all the same.
            if (!gStructureManager.isLiveReference(s->returnStructure, s->returnSerial)) continue;
            const StructureTypeDef* def = gStructureManager.record(s->returnStructure).def();
            if (def != nullptr) s->setPendingOrder(def->useKind, s->returnStructure);
            // The timer is raised to at least 32 and not cut down: 10 becomes 32, while 50 stays.
            if (s->activityTimer < CONVERSATION_RETURN_TIMER) s->activityTimer = CONVERSATION_RETURN_TIMER;
        }
        return;
    }
    // The side with more entries left speaks, which keeps the two queues in step: with 3 here and
    // 4 there the partner is next. When they are equal, a positive head lets this peep speak, and
    // otherwise the partner does.
    PeepRecord& speaker = theirs > mine || (theirs == mine && lineQueue[0] < 1) ? *q : *this;
    sayConversationLine(speaker, speaker.popConversationLine());
}

void PeepRecord::runMeetingHandler(ColonistTick&) {
    switch (activity) {
    case ACTIVITY_MEETING_START: runMeetingStart(*this); return;
    case ACTIVITY_MEETING: runMeeting(*this); return;
    // Any activity other than the two meeting codes comes here, and runBedVisit ignores those that
    // are not its own.
    default: runBedVisit(*this); return;
    }
}

void PeepRecord::resumeForcedMeeting() {
    // The talk set up at a structure for pairs: back to the social
    // activity, at the structure's first linked one.
    int32_t place = pendingOrderStructure;
    uint32_t placeSerial = pendingOrderSerial;
    if (gStructureManager.isLiveReference(place, placeSerial)) {
        const StructureRecord& s = gStructureManager.record(place);
        // The linked structure is used only while its serial still matches; otherwise the peep is
        // sent to the ordered structure itself.
        if (gStructureManager.isLiveReference(s.linkSlots[0], s.linkSerials[0])) {
            place = s.linkSlots[0];
            placeSerial = s.linkSerials[0];
        }
    } else {
        place = 0;
        placeSerial = 0;
    }
    targetIndex = static_cast<int16_t>(place);
    targetSerial = placeSerial;
    // The order has now become the target, so it is cleared, or it would remain pending beside the
    // resumed activity.
    pendingOrderCode = 0;
    pendingOrderStructure = 0;
    pendingOrderSerial = 0;
    activity = place != 0 ? socialState : static_cast<uint16_t>(ACTIVITY_IDLE);
    forcedMeeting = 2;
}
