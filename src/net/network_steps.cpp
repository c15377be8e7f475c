// The network steps the world tick and its scheduler call.
#include <cstring>

#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t LOADING_WAIT_MS = 45000;
// A resynchronisation wait: once someone answered, the silent are dropped
// after this long; with no answer at all the host leaves after the other.
constexpr uint32_t RESYNC_ANSWER_WAIT_MS = 45000;
constexpr uint32_t RESYNC_NO_ANSWER_MS = 60000;
constexpr int32_t RESYNC_DROP_REASON = 63;

}  // namespace

void MultiplayerManager::waitForPlayersLoaded() {
    // The host's own slot, the empty ones and a player gone during the wait
    // owe nothing.
    bool everyoneLoaded = true;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (networkIds[s] != -1 && s != localPlayer && playerLoaded[s] == 0) everyoneLoaded = false;
    if (everyoneLoaded) {
        issueChore(CHORE_ALL_PLAYERS_LOADED);
        return;
    }
    // Each report restarts the wait; a machine that never reports ends the
    // game for everyone rather than holding it for ever.
    if (platform::nowMs() - hostWaitStartMs <= LOADING_WAIT_MS) return;
    choreArgs[0] = 0;
    issueChore(CHORE_CONNECTION_TIMEOUT);
}

bool MultiplayerManager::answersComplete(const uint8_t* answered) {
    bool complete = true;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (isPlayerPresent(s) && droppedFlags[s] == 0 && answered[s] == 0) complete = false;
    if (complete) return true;
    const uint32_t waited = platform::nowMs() - resyncWaitStartMs;
    if (resyncTimeoutArmed != 0) {
        // Someone answered, so the session works: whoever is still silent
        // is dropped rather than holding everyone.
        if (waited <= RESYNC_ANSWER_WAIT_MS) return false;
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
            if (!isPlayerPresent(s) || droppedFlags[s] != 0 || answered[s] != 0 || s == localPlayer) continue;
            dropReason = RESYNC_DROP_REASON;
            dropPlayer(s);
        }
        return true;
    }
    // Nobody answered at all: the connection itself is gone.
    if (waited > RESYNC_NO_ANSWER_MS) {
        choreArgs[0] = 0;
        issueChore(CHORE_CONNECTION_TIMEOUT);
    }
    return false;
}

void MultiplayerManager::compareCategoryChecksums() {
    categoryReported[localPlayer] = 1;
    if (!answersComplete(categoryReported)) return;
    resyncWaitStartMs = splinterMs;
    resyncTimeoutArmed = 0;
    // The host's own sums are the reference: its copies are what the
    // transfer sends, whoever joined first.
    const int32_t host = localPlayer;
    uint8_t split[CHECKSUM_CATEGORIES] = {};
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c)
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
            if (s != host && isPlayerPresent(s) && droppedFlags[s] == 0 && categorySums[s][c] != categorySums[host][c])
                split[c] = 1;
    std::memcpy(choreBytes, split, sizeof split);
    issueChore(CHORE_SPLIT_CATEGORIES);
}

void MultiplayerManager::measureResyncData() {
    // TODO: the host measures what the resynchronisation sends (the
    // desynchronisation issue).
}

void MultiplayerManager::sendResyncData() {
    // TODO: the host sends the differing items (the desynchronisation issue).
}

void MultiplayerManager::waitForResyncDone() {
    resyncState[localPlayer] = 2;
    uint8_t done[PLAYER_SLOTS] = {};
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) done[s] = resyncState[s] == 2 ? 1 : 0;
    if (!answersComplete(done)) return;
    issueChore(CHORE_RESYNC_DONE);
}

void MultiplayerManager::detectSplinter() {
    if (isHost == 0 || checksumRoundsToSkip > 0 || desyncDetected != 0) return;
    const int32_t host = localPlayer;
    if (host < 1 || host >= PLAYER_SLOTS) return;
    const uint32_t reference = checksumTotals[host];
    // A total of 0 is a report not yet made; totals of different ticks say
    // nothing about each other.
    if (reference == 0) return;
    bool differs = false;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        if (s == host || !isPlayerPresent(s) || droppedFlags[s] != 0) continue;
        if (checksumTotals[s] != 0 && checksumTicks[s] == checksumTicks[host] && checksumTotals[s] != reference)
            differs = true;
    }
    if (!differs) return;
    issueChore(CHORE_SPLINTERED);
    desyncDetected = 1;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        resyncState[s] = 0;
        categoryReported[s] = 0;
    }
}
