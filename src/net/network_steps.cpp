// The network steps the world tick and its scheduler call.
#include <cstring>

#include "net/chore_types.h"
#include "net/map_chunks.h"
#include "net/multiplayer_manager.h"
#include "net/resync_clocks.h"
#include "net/resync_records.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "search/path_finder.h"
#include "session/game_session.h"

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

constexpr int32_t CHI = 0;
constexpr int32_t STR = 1;
constexpr int32_t VEG = 2;
constexpr int32_t PLA = 4;
constexpr int32_t GAM = 5;
constexpr int32_t LAY = 6;
constexpr int32_t FLY = 7;
constexpr int32_t TELE = 9;
// The order the categories' differing items go in: the records before the
// map's arrays, so that the map the records bind to is the host's when the
// clocks chore reads them back.
constexpr int32_t TRANSFER_ORDER[] = {VEG, PLA, GAM, FLY, TELE, CHI, STR, LAY};
constexpr int32_t TRANSFER_STAGES = sizeof TRANSFER_ORDER / sizeof TRANSFER_ORDER[0];
constexpr int32_t BATCH_BUDGET = 40000;
constexpr int32_t SLOW_PEER_BATCH_BUDGET = 10000;
constexpr int32_t SLOW_PEER_HALF_TICKS = 2;

int32_t chunkChoreOf(int32_t array) {
    const MapArrayKind kind = mapArrayKind(array);
    if (kind == MAP_ARRAY_TILE_FLAGS) return CHORE_RESYNC_TILE_FLAGS;
    return kind == MAP_ARRAY_WORDS ? CHORE_RESYNC_MAP_WORDS : CHORE_RESYNC_MAP_BYTES;
}

// An item differs when any present player's sum differs from the host's.
bool itemDiffers(const MultiplayerManager& m, int32_t category, int32_t item) {
    const int32_t at = itemSumStart(category) + item;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (s != m.localPlayer && m.isPlayerPresent(s) && m.droppedFlags[s] == 0 &&
            m.itemSums[s][at] != m.itemSums[m.localPlayer][at])
            return true;
    return false;
}

// The chore that carries the item, -1 for an item nothing carries.
int32_t transferChoreOf(int32_t category, int32_t item) {
    switch (category) {
    case LAY: {
        const int32_t a = item / MAP_CHUNK_STRIDE;
        const int32_t k = item % MAP_CHUNK_STRIDE;
        if (k >= mapChunkCount(a) || mapArrayView(a).bytes == nullptr) return -1;
        return chunkChoreOf(a);
    }
    case CHI:
    case STR: return recordItemOf(category, item).kind == RECORD_NONE ? -1 : CHORE_RESYNC_RECORD;
    case VEG: return recordItemOf(category, item).kind == RECORD_NONE ? -1 : CHORE_RESYNC_VEG_RECORD;
    case FLY: return recordItemOf(category, item).kind == RECORD_NONE ? -1 : CHORE_RESYNC_FLY_RECORD;
    case PLA: return CHORE_RESYNC_PLAYER_RECORD;
    case GAM: return CHORE_RESYNC_SESSION_BLOCK;
    case TELE: return CHORE_RESYNC_TELEPORT_RECORD;
    default: return -1;
    }
}

void copyInto(MultiplayerManager& m, const void* source, size_t bytes, size_t room) {
    std::memset(m.choreBytes, 0, room);
    std::memcpy(m.choreBytes, source, bytes);
}

// The item's request as its chore carries it: where it goes, then its bytes
// (a map chunk's own bytes, a record's saved image) and zeros after.
void fillTransferRequest(MultiplayerManager& m, int32_t category, int32_t item) {
    for (uint32_t& w : m.choreArgs) w = 0;
    switch (category) {
    case LAY: {
        const int32_t a = item / MAP_CHUNK_STRIDE;
        const int32_t k = item % MAP_CHUNK_STRIDE;
        m.choreArgs[0] = static_cast<uint32_t>(a);
        m.choreArgs[1] = static_cast<uint32_t>(k);
        std::memset(m.choreBytes, 0, MAP_CHUNK_BYTES + 1);
        const MapArrayView v = mapArrayView(a);
        const int32_t n = mapChunkBytes(a, k);
        if (v.bytes != nullptr && n > 0)
            std::memcpy(m.choreBytes, v.bytes + static_cast<size_t>(k) * MAP_CHUNK_BYTES, static_cast<size_t>(n));
        return;
    }
    case CHI:
    case STR:
    case VEG:
    case FLY: {
        const RecordItem r = recordItemOf(category, item);
        static platform::ByteWriter image;
        image.buffer().clear();
        writeRecordImage(r, image);
        if (category == CHI || category == STR) {
            m.choreArgs[0] = category == CHI ? 0 : 1;
            m.choreArgs[1] = r.kind == RECORD_ROBOT || r.kind == RECORD_ANIM_OBJECT ? 1 : 0;
            m.choreArgs[2] = static_cast<uint32_t>(r.slot);
            copyInto(m, image.buffer().data(), image.size(), RESYNC_RECORD_IMAGE_BYTES);
        } else {
            m.choreArgs[0] = static_cast<uint32_t>(r.slot);
            copyInto(m, image.buffer().data(), image.size(), image.size());
        }
        return;
    }
    case PLA:
        m.choreArgs[0] = static_cast<uint32_t>(item);
        copyInto(m, &gGameSession.players[item], PLAYER_RECORD_BYTES, PLAYER_RECORD_BYTES);
        return;
    case GAM: {
        const auto* tail = reinterpret_cast<const uint8_t*>(&gGameSession.tail);
        copyInto(m, tail + SESSION_TAIL_CHECKED_FROM, SESSION_TAIL_BYTES - SESSION_TAIL_CHECKED_FROM,
                 SESSION_TAIL_BYTES - SESSION_TAIL_CHECKED_FROM);
        return;
    }
    case TELE:
        m.choreArgs[0] = static_cast<uint32_t>(item);
        copyInto(m, gPathFinder.sharedRoutes[item], SHARED_ROUTE_BYTES, SHARED_ROUTE_BYTES);
        return;
    default: return;
    }
}

}  // namespace

void MultiplayerManager::measureResyncData() {
    resyncState[localPlayer] = 1;
    if (!answersComplete(resyncState)) return;
    resyncBytesInAll = 0;
    shownSplitCategory = -1;
    shownSplitCount = 0;
    shownSplitItem = -1;
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES && shownSplitCategory < 0; ++c)
        if (splitFlags[c] != 0) shownSplitCategory = c;
    for (const int32_t c : TRANSFER_ORDER) {
        if (splitFlags[c] == 0) continue;
        for (int32_t i = 0; i < ITEM_SUMS_OF[c]; ++i) {
            const int32_t type = transferChoreOf(c, i);
            if (type < 0 || !itemDiffers(*this, c, i)) continue;
            const NestedChoreIssue nested;
            fillTransferRequest(*this, c, i);
            resyncBytesInAll += measureChore(type);
            if (c == shownSplitCategory) {
                if (shownSplitItem < 0) shownSplitItem = i;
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
    // The items go in the transfer order from where the last batch ended.
    for (; transferStage >= 0 && transferStage < TRANSFER_STAGES; ++transferStage, transferIndex = 0) {
        const int32_t c = TRANSFER_ORDER[transferStage];
        if (splitFlags[c] == 0) continue;
        for (; transferIndex >= 0 && transferIndex < ITEM_SUMS_OF[c]; ++transferIndex) {
            const int32_t type = transferChoreOf(c, transferIndex);
            if (type < 0 || !itemDiffers(*this, c, transferIndex)) continue;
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
            fillTransferRequest(*this, c, transferIndex);
            const int32_t bytes = measureChore(type);
            fillTransferRequest(*this, c, transferIndex);
            issueChore(type);
            batch += bytes;
            resyncBytesSent += bytes;
        }
    }
    resyncWaitStartMs = platform::nowMs();
    resyncTimeoutArmed = 0;
    packResyncClocks(*this);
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
    if (isHost == 0 || checksumRoundsToSkip > 0 || splinterFlag != 0) return;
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
    splinterFlag = 1;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        resyncState[s] = 0;
        categoryReported[s] = 0;
    }
}
