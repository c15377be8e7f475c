// Encounters between colonists: what kind of meeting two peeps have, the
// reactions and lines they plan for it, chats and outings, the companion a
// colonist seeks, and what it says of a structure it is sent to.
#include <cstdlib>
#include <initializer_list>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "content/outing_acceptance.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

// Peeps in activities from here up are left out of encounters, and don't go to the one they love.
constexpr int32_t ACTIVITY_SPECIAL = 10000;

// Meeting kinds on the initiator and outcomes on the other side.
enum MeetingKind : int32_t {
    MEETING_FRIENDLY = 1,
    MEETING_KIND_2 = 2,
    MEETING_QUARREL_3 = 3,
    MEETING_QUARREL_5 = 5,
    MEETING_QUARREL_6 = 6,
    MEETING_QUARREL_8 = 8,
    MEETING_QUARREL_10 = 10,
    MEETING_LOVERS = 11,
    OUTCOME_NEUTRAL = 12,
    OUTCOME_15 = 15,
    OUTCOME_16 = 16,
    OUTCOME_17 = 17,
    OUTCOME_18 = 18,
    OUTCOME_19 = 19,
    MEETING_CHAT_INITIATOR = 21,
    MEETING_CHAT_ANSWER = 22,
    OUTCOME_23 = 23,
    MEETING_LOVERS_FORCED = 25,
    OUTCOME_LOVERS_FORCED = 26,
};

// Conversation line codes.
constexpr int16_t LINE_GREETING = 33;
constexpr int16_t LINE_MOOD_GOOD = -34;
constexpr int16_t LINE_MOOD_FAIR = -35;
constexpr int16_t LINE_MOOD_BAD = -36;
constexpr int16_t LINE_ASK_BACK = -88;
constexpr int16_t LINE_CLOSE = -89;
// When an outing is agreed its kind is added to LINE_OUTING_AGREED, so kind 3 gives 5003;
// otherwise the planned code stays in the queue.
constexpr int16_t LINE_OUTING_PLANNED = 4000;
constexpr int16_t LINE_OUTING_AGREED = 5000;
// The first line of outing kinds 0-6.
constexpr int16_t OUTING_FIRST_LINE[7] = {52, 53, 54, 55, 56, 57, 12};
constexpr int32_t OUTING_KIND_MEAL = 6;

// Voice lines about a structure.
constexpr int32_t LINE_LIKES_IT = 15;
constexpr int32_t LINE_INDIFFERENT = 16;
constexpr int32_t LINE_DISLIKES_IT = 17;
constexpr int32_t LINE_CANNOT_REACH = 18;

constexpr int32_t COMPANION_REACH = 160;

bool isOneOf(int32_t v, std::initializer_list<int32_t> values) {
    for (int32_t x : values)
        if (v == x) return true;
    return false;
}

// Bands below 0 also take the bad answer; startChat treats those as the mood that can cut a chat
// short.
int16_t moodAnswer(const PeepRecord& p) {
    switch (p.moodBand()) {
    case 0: return LINE_MOOD_GOOD;
    case 1: return LINE_MOOD_FAIR;
    default: return LINE_MOOD_BAD;
    }
}

// The two prepared to talk: no reaction yet, no lines, no line playing.
void prepareForTalk(PeepRecord& p, int32_t forced) {
    p.socialState = 1;
    p.pendingLine = 0;
    p.forcedMeeting = static_cast<uint16_t>(forced != 0 ? 1 : 0);
    for (int16_t& line : p.lineQueue) line = 0;
    p.speechHandle = 0;
    p.lineStartTime = 0;
}

// Not at a phase boundary while heading to work.
bool isMidWork(const PeepRecord& p) { return p.headingToWork != 0 && p.activity % 5 != 0; }

}  // namespace

// Returns 1 when a meeting was started, else 0. Mode 0 respects work in progress; any other mode
// overrides it and turns a friendly meeting into a chat, and a mode above 0 makes a lovers'
// meeting a forced one.
int32_t PeepRecord::tryEncounter(int32_t other, int32_t mode) {
    PeepRecord* b = gPeepManager.peepInSlot(other);
    if (b == nullptr || b == this) return 0;
    if (activity >= ACTIVITY_SPECIAL || b->activity >= ACTIVITY_SPECIAL) return 0;
    if (mode == 0 && (isMidWork(*this) || isMidWork(*b))) return 0;
    // Only whether a place exists matters here; the place itself is not passed on.
    const int32_t place = gPeepManager.findMeetingPlace(slot, other);
    if (place == 0) return 0;
    // A scripted sequence makes every meeting a plain friendly one.
    if (gGameMode.scriptedSequenceWord != 0) {
        gPeepManager.startEncounter(slot, other, MEETING_FRIENDLY, OUTCOME_NEUTRAL);
        return 1;
    }
    const int32_t s = getRelationshipScore(other);
    int32_t initiator = slot;
    int32_t answerer = other;
    int32_t kind = MEETING_FRIENDLY;
    int32_t outcome = OUTCOME_NEUTRAL;
    // A peep with an affection never quarrels from here: with anyone but the loved one the meeting
    // stays friendly, and ill feeling shows only in the outcome.
    if (affectionCastId >= 0) {
        if (gPeepManager.findRosterPeepByCastId(owner, affectionCastId) == other) {
            kind = mode > 0 ? MEETING_LOVERS_FORCED : MEETING_LOVERS;
            outcome = mode > 0 ? OUTCOME_LOVERS_FORCED : MEETING_LOVERS;
        } else if (s < 0) {
            // Gives 23 or 24, which setMeetingReactions answers from two different groups of
            // lines.
            outcome = OUTCOME_23 + (gRandomTable.next() & 1);
        }
    } else if (s >= 0) {
        if (mode != 0) {
            gPeepManager.startChat(slot, other, 0);
            return 1;
        }
    } else {
        // The less happy of the two starts the quarrel.
        if (happiness > b->happiness) {
            initiator = other;
            answerer = slot;
        }
        // The bands by score: -24 to -1 is quarrel 3 or 6 by chance, -32 to -25 is 8, -65 to -33
        // is 10, and -66 or lower is 5.
        if (s > -25) {
            const bool second = (gRandomTable.next() & 1) != 0;
            kind = second ? MEETING_QUARREL_6 : MEETING_QUARREL_3;
            outcome = second ? OUTCOME_17 : OUTCOME_15;
        } else if (s > -33) {
            kind = MEETING_QUARREL_8;
            outcome = OUTCOME_18;
        } else if (s > -66) {
            kind = MEETING_QUARREL_10;
            outcome = OUTCOME_19;
        } else {
            kind = MEETING_QUARREL_5;
            outcome = OUTCOME_16;
        }
    }
    gPeepManager.startEncounter(initiator, answerer, kind, outcome);
    return 1;
}

// Links the two records to each other. Callers that fill the line queues do so first, since this
// sets only the reactions and the meeting fields.
void PeepManager::startEncounter(int32_t initiator, int32_t other, int32_t kind, int32_t outcome) {
    PeepRecord* i = peepInSlot(initiator);
    PeepRecord* o = peepInSlot(other);
    if (i == nullptr || o == nullptr) return;
    setMeetingReactions(initiator, other, kind, outcome);
    i->futureMeetingPeep = static_cast<int16_t>(other);
    // The serial is kept with the slot so that a later reader can tell whether the slot still
    // holds the same peep.
    i->futureMeetingSerial = o->serial;
    i->meetingKind = static_cast<int16_t>(kind);
    // The sign tells the sides apart: the initiator holds the other's slot as it is, the other
    // holds the initiator's negated. For the same reason its meetingKind holds the outcome.
    o->futureMeetingPeep = static_cast<int16_t>(-initiator);
    o->futureMeetingSerial = i->serial;
    o->meetingKind = static_cast<int16_t>(outcome);
}

void PeepManager::setMeetingReactions(int32_t initiator, int32_t other, int32_t kind, int32_t outcome) {
    PeepRecord* i = peepInSlot(initiator);
    PeepRecord* o = peepInSlot(other);
    if (i == nullptr || o == nullptr) return;
    i->pendingLine = 0;
    o->pendingLine = 0;
    // Drawn whatever the kind: the reaction lines vary by it.
    const int32_t r4 = gRandomTable.next() % 4;
    // The other's feeling towards the initiator, the reverse of the score tryEncounter picks the
    // kind by.
    const int32_t score = o->getRelationshipScore(initiator);
    // A pair of reactions by how the other stands towards the initiator.
    auto byScore = [score](int32_t warm, int32_t cool) { return score >= 20 ? warm : score >= -20 ? cool : 36; };
    // True for an affection towards anyone, not just the initiator.
    const bool loves = o->affectionCastId >= 0;
    // Shared by quarrels 3 and 6. As tryEncounter pairs them, quarrel 3 comes with outcome 15 and
    // gives 46, quarrel 6 with 17 and gives 45, unless the other loves someone.
    auto asQuarrel3 = [&]() -> int32_t {
        if (loves) return 47;
        if (isOneOf(outcome, {4, 7, 9, 15})) return 46;
        if (outcome == OUTCOME_NEUTRAL) return byScore(47, 35);
        if (outcome == OUTCOME_17) return 45;
        return 0;
    };
    int32_t lineI = 0;
    int32_t lineO = 0;
    switch (kind) {
    case MEETING_FRIENDLY:
        lineI = 33;
        // The random step picks one of four neighbouring lines: 41-44 here, 37-40 for the other
        // group.
        if (isOneOf(outcome, {4, 7, 9, 15, 23})) {
            lineO = 41 + r4;
        } else if (outcome == OUTCOME_NEUTRAL) {
            lineO = 33;
        } else if (isOneOf(outcome, {17, 24})) {
            lineO = 37 + r4;
        }
        break;
    case MEETING_KIND_2:
        lineI = 12;
        if (isOneOf(outcome, {4, 7, 9, 15})) {
            lineO = 41 + r4;
        } else if (outcome == OUTCOME_NEUTRAL) {
            lineO = byScore(34, 35);
        } else if (outcome == 13) {
            lineO = 14;
        } else if (outcome == 14) {
            lineO = 13;
        } else if (outcome == OUTCOME_17) {
            lineO = 37 + r4;
        }
        break;
    case MEETING_QUARREL_3:
        lineI = 41 + r4;
        lineO = asQuarrel3();
        break;
    // The initiator gets no reaction line in quarrels 5, 8 and 10; lineI stays 0.
    case MEETING_QUARREL_5: lineO = loves ? 47 : 50; break;
    case MEETING_QUARREL_6:
        lineI = 37 + r4;
        lineO = asQuarrel3();
        break;
    case MEETING_QUARREL_8: lineO = loves ? 47 : 48; break;
    case MEETING_QUARREL_10: lineO = loves ? 47 : 49; break;
    case MEETING_LOVERS_FORCED:
    case OUTCOME_LOVERS_FORCED:
        lineI = 51;
        lineO = 58;
        break;
    // Chats and outings end up here: they leave both reactions at 0 and speak from the line queues
    // instead.
    default: break;
    }
    i->pendingLine = static_cast<int16_t>(lineI);
    o->pendingLine = static_cast<int16_t>(lineO);
}

void PeepManager::startChat(int32_t initiator, int32_t other, int32_t forced) {
    PeepRecord* i = peepInSlot(initiator);
    PeepRecord* o = peepInSlot(other);
    if (i == nullptr || o == nullptr) return;
    // Clears the whole queue, so it must come before the lines are filled in; places not filled
    // stay 0.
    prepareForTalk(*i, forced);
    prepareForTalk(*o, forced);
    i->lineQueue[0] = LINE_GREETING;
    i->lineQueue[1] = moodAnswer(*i);
    o->lineQueue[0] = LINE_GREETING;
    o->lineQueue[1] = LINE_ASK_BACK;
    // Some characters in a bad mood cut the chat short.
    const bool cutShort = i->moodBand() < 0 && isOneOf(i->castId(), {2, 3, 12, 13});
    if (!cutShort) {
        i->lineQueue[2] = LINE_CLOSE;
        o->lineQueue[2] = moodAnswer(*o);
    }
    startEncounter(initiator, other, MEETING_CHAT_INITIATOR, MEETING_CHAT_ANSWER);
}

void PeepManager::proposeOuting(int32_t proposer, int32_t invitee, int32_t outingKind) {
    PeepRecord* p = peepInSlot(proposer);
    PeepRecord* v = peepInSlot(invitee);
    if (p == nullptr || v == nullptr || p == v || outingKind < 0 || outingKind >= OUTING_KINDS) return;
    // Checked before either peep is prepared, so a proposal without a meeting place changes
    // nothing.
    if (findMeetingPlace(proposer, invitee) == 0) return;
    prepareForTalk(*p, 1);
    prepareForTalk(*v, 1);
    const bool meal = outingKind == OUTING_KIND_MEAL;
    // The first-line table covers only kinds 0-6; the test keeps any further kind from reading
    // past it.
    p->lineQueue[0] = outingKind < 7 ? OUTING_FIRST_LINE[outingKind] : 0;
    p->lineQueue[1] = LINE_OUTING_PLANNED;
    v->lineQueue[1] = LINE_OUTING_PLANNED;
    // Negative when the invitee is not on the proposer's roster; refuse() then has no flag to
    // clear.
    const int32_t j = p->rosterIndexOf(invitee);
    auto refuse = [&]() {
        if (j >= 0) p->meetFlags[j] = 0;
    };
    // Ill feeling on the proposer's side refuses outright, without a draw from the random table.
    if (p->getRelationshipScore(invitee) < 0) {
        refuse();
        v->lineQueue[0] = meal ? 13 : 61;
    } else if (gRandomTable.next() % 101 <= outingAcceptanceChance(p->castId(), v->castId(), outingKind)) {
        // The draw is 0-100 and equality accepts: a chance of 40 succeeds on 41 of the 101 values,
        // and a chance of 100 on all of them.
        v->lineQueue[0] = meal ? 14 : 58;
        p->lineQueue[1] = static_cast<int16_t>(LINE_OUTING_AGREED + outingKind);
        v->lineQueue[1] = static_cast<int16_t>(LINE_OUTING_AGREED + outingKind);
    } else {
        refuse();
        // With a shift of 300, a clock of 120 or 8150 counts as at work and 4000 does not. It only
        // picks the wording of a refusal, and a refused meal has its own line.
        const bool atWork = p->shiftLength > 0 && (p->workClock >= 8100 || p->workClock < p->shiftLength);
        v->lineQueue[0] = meal ? 13 : atWork ? 60 : 59;
    }
    startEncounter(proposer, invitee, MEETING_CHAT_INITIATOR, MEETING_CHAT_ANSWER);
}

// Returns the slot of the companion, or 0 for none.
int32_t PeepRecord::chooseCompanion(int32_t mode) {
    if (mode == 0 && affectionCastId >= 0) {
        const int32_t love = gPeepManager.findRosterPeepByCastId(owner, affectionCastId);
        const PeepRecord* q = gPeepManager.peepInSlot(love);
        // A living love settles it: that peep or nobody, before any cooldown or distance is looked
        // at. If the love is gone or dead, the search goes on among the others.
        if (q != nullptr && q->dead == 0)
            return headingToWork == 0 && activity < ACTIVITY_SPECIAL ? love : 0;
    }
    if (meetingCooldown != 0) return 0;
    const PlayerRecord* roster = gGameSession.player(owner);
    if (roster == nullptr) return 0;
    int32_t best = 0;
    int64_t bestValue = 0;
    for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
        const PeepRecord* q = gPeepManager.peepInSlot(roster->roster[j]);
        // A roster place whose serial no longer matches refers to a peep that has since left the
        // slot.
        if (q == nullptr || q == this || q->serial != roster->rosterSerials[j]) continue;
        if (q->state != PEEP_LIVE || q->dead != 0 || !q->isNamedColonist() || q->conditionFlag != 0) continue;
        const int32_t aiMode = q->getAiMode();
        if (aiMode != 0 && aiMode != 1) continue;
        if (meetCooldowns[j] != 0) continue;
        const int32_t distance = gGeometry.axisDistance(pixelX, pixelY, q->pixelX, q->pixelY);
        if (distance > COMPANION_REACH) continue;
        // Each point of liking outweighs five of distance: a score of 10 at distance 10 is worth
        // 40 and beats a score of 20 at distance 100, worth 0.
        const int64_t value = 5 * static_cast<int64_t>(getRelationshipScore(q->slot)) - distance;
        // The first candidate is taken even with a negative value, so a disliked colonist can be
        // chosen when no better one is near. On a tie the earlier roster place wins.
        if (best == 0 || value > bestValue) {
            best = q->slot;
            bestValue = value;
        }
    }
    return best;
}

void PeepManager::sayOpinionOfBuilding(int32_t line, int32_t peep, int32_t structure) {
    const PeepRecord* p = peepInSlot(peep);
    if (p == nullptr) return;
    int32_t said = line;
    // Being unable to get there overrides whatever line was asked for.
    if (!p->canReachBuilding(structure)) {
        said = LINE_CANNOT_REACH;
    } else if (line == LINE_LIKES_IT) {
        const int32_t like = gStructureManager.interestOf(structure);
        const int32_t liking = like != 0 ? p->getTemplateParam(like) : 0;
        // Only the "likes it" line is weighed against the peep's own taste; other lines are said
        // as given. A structure without an interest counts as 0 and gets the indifferent line.
        said = liking > 0 ? LINE_LIKES_IT : liking < 0 ? LINE_DISLIKES_IT : LINE_INDIFFERENT;
    }
    gSpeechManager.sayPeepLine(peep, said, p->tileX, p->tileY);
}

bool PeepRecord::canReachBuilding(int32_t structure) const {
    if (MapView::isOnMap(tileX, tileY) == 0) return false;
    int32_t fromX = tileX;
    int32_t fromY = tileY;
    // Inside a structure the way out is its exit.
    const int32_t standing = gMapGrid.structureIndex[cell];
    const uint32_t flags = gMapGrid.tileFlags[cell];
    // This covers a solid structure tile, or one marked neither open nor floor. On open or floor
    // tiles the peep starts from where it stands.
    if (standing != 0 && ((flags & TILE_STRUCTURE_SOLID) != 0 || (flags & (TILE_STRUCTURE_OPEN | TILE_STRUCTURE_FLOOR)) == 0)) {
        if (gStructureManager.findExitTile(standing, &fromX, &fromY) == 0) return false;
    }
    int32_t toX = 0;
    int32_t toY = 0;
    if (gStructureManager.findEntranceTile(structure, &toX, &toY) == 0) return false;
    // The exit and entrance may lie off the map, so both are checked before they index the zone
    // map.
    if (MapView::isOnMap(fromX, fromY) == 0 || MapView::isOnMap(toX, toY) == 0) return false;
    const int32_t zoneFrom = gMapGrid.zoneMap[MapView::tileToSlot(fromX, fromY)];
    const int32_t zoneTo = gMapGrid.zoneMap[MapView::tileToSlot(toX, toY)];
    // The answer rests on the zones of the two tiles; no route is worked out here.
    return gPathFinder.zonesLinked(zoneFrom, zoneTo) != 0;
}
