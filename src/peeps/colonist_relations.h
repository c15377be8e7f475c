#pragma once
// The two per-tick halves of the colonists' relations that the needs pass
// runs: the mood drift of every roster pair and one colonist's
// conversation effect.
#include <cstdint>

class PeepRecord;

// Relationship values are kept within this, both ways.
constexpr int32_t RELATIONSHIP_MOST = 100000;

// Every 18 ticks: for players 1-4, every pair of live roster members drifts
// by their moods and their characters' affinity.
void driftRosterRelationships();
// Every 50 life ticks: a colonist in a conversation grows closer to its
// partner, both ways.
void applyConversationEffect(PeepRecord& p);
// The advisor says two characters' names and a phrase about them (for the
// local player's colonists only; the caller tests that).
void sayNamesAndPhrase(int32_t castA, int32_t castB, int32_t phrase);
