// Relationships between the members of a roster: the values, their seeding
// when a colonist joins, the mood drift and the conversation effect.
#include <algorithm>
#include <cstdlib>

#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "content/cast_affinity.h"
#include "net/multiplayer_manager.h"
#include "peeps/colonist_relations.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

namespace {

// Keeps how roster members feel about each other as one signed number per pair and direction,
// stored in each record under the other member's roster index. Seeding overwrites a member's whole
// set in both directions, the drift lowers pairs roster by roster, and a conversation raises one
// pair. The writes share one clamp, while the rules compare whole scores, which are the stored
// values divided by 1000. A score that crosses zero is announced by voice for the local player's
// colonists.
constexpr int32_t SCORE_UNIT = 1000;
constexpr int32_t PHRASE_FELL_OUT = 320;
constexpr int32_t PHRASE_MADE_UP = 319;
constexpr int32_t MOOD_HIGH = 7500;
constexpr int32_t MOOD_LOW = 2500;
constexpr int32_t LAST_PLAYER = 4;

// Takes 64 bits so that a stored value plus a delta is summed without overflow before it is cut to
// the range.
int32_t clampRelationship(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -RELATIONSHIP_MOST, RELATIONSHIP_MOST));
}

// The roster member in index i of the player's roster while its serial
// still matches; null otherwise.
PeepRecord* rosterMember(const PlayerRecord& r, int32_t i) {
    PeepRecord* p = gPeepManager.peepInSlot(r.roster[i]);
    return p != nullptr && p->serial == r.rosterSerials[i] ? p : nullptr;
}

bool inConversation(const PeepRecord& p) { return p.conversationPartner != 0 && p.conversationStart == 0; }

bool isLocalPlayers(const PeepRecord& p) { return p.owner == gMultiplayerManager.localPlayer; }

// Both ways between the members at roster indexes i (p) and j (q).
void setBothWays(PeepRecord& p, int32_t i, PeepRecord& q, int32_t j, int32_t value) {
    p.relationships[j] = clampRelationship(value);
    q.relationships[i] = clampRelationship(value);
}

// Moves each side from its own value, so a difference between the two directions survives unless
// the clamp cuts one of them.
void changeBothWays(PeepRecord& p, int32_t i, PeepRecord& q, int32_t j, int32_t delta) {
    p.relationships[j] = clampRelationship(static_cast<int64_t>(p.relationships[j]) + delta);
    q.relationships[i] = clampRelationship(static_cast<int64_t>(q.relationships[i]) + delta);
}

// The preset of a cast id in a set, null without one.
using PresetLookUp = const CharacterPreset* (MissionManager::*)(int32_t) const;

}  // namespace

// Slot and serial must both match, so a record that has taken over a slot is not mistaken for the
// earlier member. The result indexes relationships and meetFlags; -1 means not on this peep's
// roster.
int32_t PeepRecord::rosterIndexOf(int32_t other) const {
    const PlayerRecord* r = gGameSession.player(owner);
    const PeepRecord* q = gPeepManager.peepInSlot(other);
    if (r == nullptr || q == nullptr) return -1;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
        if (r->roster[i] == other && r->rosterSerials[i] == q->serial) return i;
    return -1;
}

// A peep outside the roster reads as 0, the same as a neutral member.
int32_t PeepRecord::getRelationshipValue(int32_t other) const {
    const int32_t j = rosterIndexOf(other);
    return j < 0 ? 0 : relationships[j];
}

// The division truncates towards zero: -999 still scores 0, and the score turns negative only at
// -1000.
int32_t PeepRecord::getRelationshipScore(int32_t other) const { return getRelationshipValue(other) / SCORE_UNIT; }

// Changes this record's direction only, so a caller that wants both must call it on each peep.
// Returns 0, with nothing changed, for a peep outside the roster.
int32_t PeepRecord::adjustRelationship(int32_t other, int32_t delta) {
    const int32_t j = rosterIndexOf(other);
    if (j < 0) return 0;
    relationships[j] = clampRelationship(static_cast<int64_t>(relationships[j]) + delta);
    return 1;
}

void PeepManager::seedRelationships(int32_t slot) {
    PeepRecord* p = peepInSlot(slot);
    const int32_t i = gGameSession.findRosterSlot(slot);
    if (p == nullptr || i < 0) return;
    p->affectionCastId = -1;
    const PlayerRecord& roster = *gGameSession.player(p->owner);
    const int32_t c = p->castId();

    // Every other member, with the preset set whose presets decide, or none.
    auto seedWith = [&](PresetLookUp lookUp, bool flags) {
        // Without a preset of its own the newcomer takes the affinity branch for every member.
        const CharacterPreset* own = lookUp != nullptr ? (gMissionManager.*lookUp)(c) : nullptr;
        for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
            PeepRecord* q = rosterMember(roster, j);
            if (q == nullptr || q == p) continue;
            const int32_t d = q->castId();
            const CharacterPreset* theirs = own != nullptr ? (gMissionManager.*lookUp)(d) : nullptr;
            if (theirs != nullptr) {
                // The newcomer's preset sets the value in both directions; the other preset
                // supplies only its own meeting byte. Preset values are already in stored units,
                // whereas an affinity is in score points and must be multiplied.
                setBothWays(*p, i, *q, j, own->relationships[d]);
                p->meetFlags[j] = flags ? own->pairBytes[d] : 0;
                q->meetFlags[i] = flags ? theirs->pairBytes[c] : 0;
            } else {
                setBothWays(*p, i, *q, j, castAffinity(c, d) * SCORE_UNIT);
                p->meetFlags[j] = 0;
                q->meetFlags[i] = 0;
            }
        }
    };

    // The general preset wins and also loads jobs and training. Player 3's own set is tried only
    // when that is missing, and gives relationships alone, with meeting bytes cleared.
    if (const CharacterPreset* preset = gMissionManager.characterPreset(c)) {
        for (int32_t k = 0; k < PRESET_JOB_WORDS; ++k) {
            p->jobStack[k] = preset->jobWords[k];
            p->jobStructures[k] = 0;
            p->jobSerials[k] = 0;
        }
        for (int32_t k = 0; k < TRAINING_ENTRIES; ++k) {
            p->training[k] = preset->training[k];
            p->trainingProgress[k] = preset->trainingProgress[k];
        }
        seedWith(&MissionManager::characterPreset, true);
    } else if (p->owner == 3 && gMissionManager.player3CharacterPreset(c) != nullptr) {
        seedWith(&MissionManager::player3CharacterPreset, false);
    } else {
        seedWith(nullptr, false);
    }
}

void sayNamesAndPhrase(int32_t castA, int32_t castB, int32_t phrase) {
    // The visitors and the android have no name phrases: what is left is
    // said without a gap.
    int32_t said[3] = {};
    int32_t n = 0;
    for (int32_t p : {castNamePhrase(castA), castNamePhrase(castB), phrase})
        if (p != 0) said[n++] = p;
    gSpeechManager.queueThreePhrases(said[0], said[1], said[2]);
}

void driftRosterRelationships() {
    for (int32_t player = 1; player <= LAST_PLAYER; ++player) {
        const PlayerRecord& roster = *gGameSession.player(player);
        for (int32_t a = 0; a < ROSTER_SLOTS; ++a) {
            PeepRecord* pa = rosterMember(roster, a);
            if (pa == nullptr || pa->dead != 0) continue;
            // Starting past a visits each pair once; the change itself is written both ways.
            for (int32_t b = a + 1; b < ROSTER_SLOTS; ++b) {
                PeepRecord* pb = rosterMember(roster, b);
                if (pb == nullptr || pb->dead != 0) continue;
                // Both must be talking; one talking member does not stop the drift.
                if (inConversation(*pa) && inConversation(*pb)) continue;
                if (pa->castId() == pb->affectionCastId) {
                    setBothWays(*pa, a, *pb, b, RELATIONSHIP_MOST);
                    continue;
                }
                const bool lowA = pa->happiness < MOOD_LOW;
                const bool lowB = pb->happiness < MOOD_LOW;
                if (pa->happiness >= MOOD_HIGH && pb->happiness >= MOOD_HIGH) continue;
                int32_t delta = lowA && lowB ? -32 : lowA || lowB ? -16 : -8;
                const int32_t s = pa->relationships[b] / SCORE_UNIT;
                const int32_t f = castAffinity(pa->castId(), pb->castId());
                // Far above the affinity the loss doubles, just below it the loss is quartered.
                // With affinity 0 and one low mood (-16), score 30 loses 32 and score -10 loses 4,
                // while score 10 or -60 loses the plain 16.
                if (s > f + 20) {
                    delta *= 2;
                } else if (f - 50 < s && s <= f) {
                    delta /= 4;
                }
                changeBothWays(*pa, a, *pb, b, delta);
                // s was taken before the change, so the phrase is said only on the crossing: -990
                // less 16 is -1006, score -1.
                if (s >= 0 && pa->relationships[b] / SCORE_UNIT < 0 && isLocalPlayers(*pa))
                    sayNamesAndPhrase(pa->castId(), pb->castId(), PHRASE_FELL_OUT);
            }
        }
    }
}

// One call raises both partners by the same delta, worked out from p's score.
void applyConversationEffect(PeepRecord& p) {
    if (p.conversationPartner == 0 || p.conversationStart != 0) return;
    // The partner's sign is dropped, as only the magnitude names the slot.
    PeepRecord* q = gPeepManager.peepInSlot(std::abs(p.conversationPartner));
    if (q == nullptr || q->serial != p.conversationPartnerSerial) return;
    const int32_t s = p.getRelationshipScore(q->slot);
    const int32_t f = castAffinity(p.castId(), q->castId());
    int32_t delta = 2500;
    // Below the affinity the gain grows from 2500 at a gap of 50 to 5000 at 100: a gap of 80 gives
    // 2500 + 30 * 50 = 4000. Above it the gain shrinks to 1250: a gap of 80 gives 70 * 25 = 1750.
    if (f > s) {
        const int32_t d = f - s;
        if (d > 100) {
            delta = 5000;
        } else if (d > 50) {
            delta = 2500 + (d - 50) * 50;
        }
    } else {
        const int32_t d = s - f;
        if (d > 100) {
            delta = 1250;
        } else if (d > 50) {
            delta = (150 - d) * 25;
        }
    }
    p.adjustRelationship(q->slot, delta);
    q->adjustRelationship(p.slot, delta);
    if (s < 0 && p.getRelationshipScore(q->slot) >= 0 && isLocalPlayers(p))
        sayNamesAndPhrase(p.castId(), q->castId(), PHRASE_MADE_UP);
}
