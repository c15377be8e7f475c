// The network steps the world tick and its scheduler call.
#include <cstring>

#include "net/chore_types.h"
#include "net/map_chunks.h"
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

namespace {

constexpr int32_t LAY = 6;
constexpr int32_t BATCH_BUDGET = 40000;
constexpr int32_t SLOW_PEER_BATCH_BUDGET = 10000;
constexpr int32_t SLOW_PEER_HALF_TICKS = 2;

int32_t chunkChoreOf(int32_t array) {
    const MapArrayKind kind = mapArrayKind(array);
    if (kind == MAP_ARRAY_TILE_FLAGS) return CHORE_RESYNC_TILE_FLAGS;
    return kind == MAP_ARRAY_WORDS ? CHORE_RESYNC_MAP_WORDS : CHORE_RESYNC_MAP_BYTES;
}

// A chunk differs when any present player's sum differs from the host's.
bool chunkDiffers(const MultiplayerManager& m, int32_t item) {
    const int32_t at = itemSumStart(LAY) + item;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (s != m.localPlayer && m.isPlayerPresent(s) && m.droppedFlags[s] == 0 &&
            m.itemSums[s][at] != m.itemSums[m.localPlayer][at])
            return true;
    return false;
}

// The chunk's request: the array, the chunk, its own bytes and zeros after.
void fillChunkRequest(MultiplayerManager& m, int32_t array, int32_t chunk) {
    m.choreArgs[0] = static_cast<uint32_t>(array);
    m.choreArgs[1] = static_cast<uint32_t>(chunk);
    std::memset(m.choreBytes, 0, MAP_CHUNK_BYTES + 1);
    const MapArrayView v = mapArrayView(array);
    const int32_t n = mapChunkBytes(array, chunk);
    if (v.bytes != nullptr && n > 0)
        std::memcpy(m.choreBytes, v.bytes + static_cast<size_t>(chunk) * MAP_CHUNK_BYTES, static_cast<size_t>(n));
}

}  // namespace

void MultiplayerManager::measureResyncData() {
    resyncState[localPlayer] = 1;
    if (!answersComplete(resyncState)) return;
    // Only the map chunks have a transfer yet; the other split categories
    // are counted for the splinter box but not sent.
    resyncBytesInAll = 0;
    shownSplitCategory = -1;
    shownSplitCount = 0;
    shownSplitItem = -1;
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES && shownSplitCategory < 0; ++c)
        if (splitFlags[c] != 0) shownSplitCategory = c;
    if (splitFlags[LAY] != 0) {
        for (int32_t a = 0; a < MAP_ARRAY_NUMBERS; ++a)
            for (int32_t k = 0; k < mapChunkCount(a); ++k) {
                if (mapArrayView(a).bytes == nullptr || !chunkDiffers(*this, mapChunkItem(a, k))) continue;
                const NestedChoreIssue nested;
                fillChunkRequest(*this, a, k);
                resyncBytesInAll += measureChore(chunkChoreOf(a));
                if (shownSplitCategory == LAY) {
                    if (shownSplitItem < 0) shownSplitItem = mapChunkItem(a, k);
                    ++shownSplitCount;
                }
            }
    }
    int32_t slowest = 0;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (isPlayerPresent(s) && pingRecords[s].averageHalfTickDifference > slowest)
            slowest = pingRecords[s].averageHalfTickDifference;
    batchBudget = slowest > SLOW_PEER_HALF_TICKS ? SLOW_PEER_BATCH_BUDGET : BATCH_BUDGET;
    transferStage = 0;
    transferIndex = 0;
    transferChunk = 0;
    for (uint8_t& owed : ackOwed) owed = 0;
    resyncBytesSent = 0;
    resyncPhase = 2;
    choreArgs[0] = 0;
    choreArgs[1] = static_cast<uint32_t>(resyncBytesInAll);
    choreArgs[2] = 0;
    issueChore(CHORE_RESYNC_TOTALS);
}

void MultiplayerManager::sendResyncData() {
    uint8_t acknowledged[PLAYER_SLOTS] = {};
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) acknowledged[s] = ackOwed[s] == 0 ? 1 : 0;
    if (!answersComplete(acknowledged)) return;
    for (uint8_t& owed : ackOwed) owed = 0;
    int32_t batch = 0;
    // The chunks go in array and chunk order from where the last batch ended.
    for (; splitFlags[LAY] != 0 && transferIndex < MAP_CHUNK_ITEMS; ++transferIndex) {
        const int32_t a = transferIndex / MAP_CHUNK_STRIDE;
        const int32_t k = transferIndex % MAP_CHUNK_STRIDE;
        if (k >= mapChunkCount(a) || mapArrayView(a).bytes == nullptr || !chunkDiffers(*this, transferIndex)) continue;
        if (batch > batchBudget) {
            // Every present peer acknowledges the batch before the next.
            for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
                ackOwed[s] = s != localPlayer && isPlayerPresent(s) && droppedFlags[s] == 0 ? 1 : 0;
            resyncWaitStartMs = platform::nowMs();
            resyncTimeoutArmed = 0;
            choreArgs[0] = static_cast<uint32_t>(resyncBytesSent);
            choreArgs[1] = static_cast<uint32_t>(resyncBytesInAll);
            issueChore(CHORE_RESYNC_PROGRESS);
            return;
        }
        const NestedChoreIssue nested;
        fillChunkRequest(*this, a, k);
        const int32_t bytes = measureChore(chunkChoreOf(a));
        fillChunkRequest(*this, a, k);
        issueChore(chunkChoreOf(a));
        batch += bytes;
        resyncBytesSent += bytes;
    }
    resyncWaitStartMs = platform::nowMs();
    resyncTimeoutArmed = 0;
    issueChore(CHORE_RESYNC_CLOCKS);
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
