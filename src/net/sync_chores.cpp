// The execute steps of the state checks, the resynchronisation and the chat.
#include <cstring>

#include "net/chore_table.h"
#include "net/chore_types.h"
#include "net/map_chunks.h"
#include "net/multiplayer_manager.h"
#include "net/resync_clocks.h"
#include "net/resync_records.h"
#include "net/state_checksums.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "flies/fly_pool.h"
#include "world/vegetation_manager.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "ui/dialog_window.h"
#include "ui/overlays.h"

namespace {

// Shown while a resynchronisation runs.
constexpr int32_t RESYNC_OVERLAY = 19;
// Where the fly pool looks for a free slot first after a repair.
constexpr int32_t RESYNC_FLY_FREE_HINT = 2000;
constexpr int32_t CHAT_RECIPIENT_BYTES = 4 * PLAYER_SLOTS;
static_assert(CHAT_TEXT_BYTES + CHAT_RECIPIENT_BYTES <= CHORE_BYTE_AREA_BYTES);

// A bounded copy that also takes a source inside the manager itself.
void copyText(char* target, size_t room, const char* source) {
    const size_t n = source != nullptr ? strnlen(source, room - 1) : 0;
    if (n > 0) std::memmove(target, source, n);
    target[n] = 0;
}

constexpr int32_t PLA_CATEGORY = 4;
constexpr int32_t GAM_CATEGORY = 5;

bool validSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

void readSums(const uint8_t* bytes, uint32_t* sums, int32_t count) {
    platform::ByteReader in(bytes, static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i) sums[i] = in.u32();
}

void startSplinter(MultiplayerManager& m) {
    forgetReceivedRecords();
    m.resyncPhase = 10;
    m.splinterFlag = 1;
    m.computeStateChecksums(1);
    m.splinterMs = platform::nowMs();
    m.resyncWaitStartMs = m.splinterMs;
    m.resyncBytesSent = 0;
    m.resyncTimeoutArmed = 0;
    setOverlayValue(RESYNC_OVERLAY, 1);
}

// The host hears from the sender: its wait begins again, and from now on
// the silent are dropped rather than the session given up.
void noteAnswer(MultiplayerManager& m) {
    if (m.isHost == 0) return;
    m.resyncWaitStartMs = platform::nowMs();
    m.resyncTimeoutArmed = 1;
}


// What the host's record chores bring, by the running chore's fields.
bool takeRecord(MultiplayerManager& m, int32_t choreType) {
    const uint32_t* a = m.choreArgs;
    switch (choreType) {
    case CHORE_RESYNC_VEG_RECORD:
        return receiveRecordImage(RecordItem{RECORD_VEGETATION, static_cast<int32_t>(a[0])}, m.choreBytes,
                                  VEG_RECORD_SAVED_BYTES);
    case CHORE_RESYNC_FLY_RECORD:
        return receiveRecordImage(RecordItem{RECORD_FLY, static_cast<int32_t>(a[0])}, m.choreBytes,
                                  FLY_RECORD_SAVED_BYTES);
    case CHORE_RESYNC_RECORD: {
        // Category 0 the people, 1 the structures; kind 1 their second table.
        if (a[0] > 1 || a[1] > 1) return false;
        const RecordKind kinds[2][2] = {{RECORD_PEEP, RECORD_ROBOT}, {RECORD_STRUCTURE, RECORD_ANIM_OBJECT}};
        return receiveRecordImage(RecordItem{kinds[a[0]][a[1]], static_cast<int32_t>(a[2])}, m.choreBytes,
                                  RESYNC_RECORD_IMAGE_BYTES);
    }
    case CHORE_RESYNC_PLAYER_RECORD: {
        if (a[0] >= static_cast<uint32_t>(PLAYER_RECORDS)) return false;
        // The part before the shared one is this machine's own choice.
        auto* record = reinterpret_cast<uint8_t*>(&gGameSession.players[a[0]]);
        std::memcpy(record + PLAYER_RECORD_CHECKED_FROM, m.choreBytes + PLAYER_RECORD_CHECKED_FROM,
                    PLAYER_RECORD_BYTES - PLAYER_RECORD_CHECKED_FROM);
        return true;
    }
    case CHORE_RESYNC_SESSION_BLOCK: {
        auto* tail = reinterpret_cast<uint8_t*>(&gGameSession.tail);
        std::memcpy(tail + SESSION_TAIL_CHECKED_FROM, m.choreBytes, SESSION_TAIL_BYTES - SESSION_TAIL_CHECKED_FROM);
        return true;
    }
    case CHORE_RESYNC_TELEPORT_RECORD:
        if (a[0] >= static_cast<uint32_t>(SHARED_ROUTES)) return false;
        std::memcpy(gPathFinder.sharedRoutes[a[0]], m.choreBytes, SHARED_ROUTE_BYTES);
        return true;
    default: return false;
    }
}

}  // namespace

bool MultiplayerManager::receiveResyncRecord(int32_t choreType) { return takeRecord(*this, choreType); }

void MultiplayerManager::reloadResyncedWorld() {
    reloadSplitRecords(splitFlags);
    // The session's records came as a file's would: checked as after a
    // load, on every machine alike.
    if (splitFlags[PLA_CATEGORY] != 0 || splitFlags[GAM_CATEGORY] != 0) gGameSession.checkAfterLoad();
}

void MultiplayerManager::rebuildAfterResync() {
    MapGrid& g = gMapGrid;
    g.collectEmitterTiles();
    gPathFinder.rebuildAllPassability();
    gPathFinder.zonesDirty = 1;
    gMinimap.restartRedraw(1);
    gFlyPool.nextFreeHint = RESYNC_FLY_FREE_HINT;
    gVegetationManager.slotBound = VEG_RECORD_SLOTS;
    gGameSession.recheckState();
}

void packCategorySums(MultiplayerManager& m) {
    platform::SpanWriter out(m.choreBytes, 4 * CHECKSUM_CATEGORIES);
    const int32_t slot = validSlot(m.localPlayer) ? m.localPlayer : 0;
    for (uint32_t sum : m.categorySums[slot]) out.u32(sum);
}

void packItemChecksums(MultiplayerManager& m) {
    const int32_t slot = validSlot(m.localPlayer) ? m.localPlayer : 0;
    platform::SpanWriter out(m.choreBytes, CHORE_BYTE_AREA_BYTES);
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) {
        if (m.splitFlags[c] == 0) continue;
        const uint32_t* items = m.itemSums[slot] + itemSumStart(c);
        for (int32_t i = 0; i < ITEM_SUMS_OF[c]; ++i) out.u32(items[i]);
    }
}

void MultiplayerManager::executeSyncChore(int32_t choreType) {
    const int32_t sender = issuingSlot;
    switch (choreType) {
    case CHORE_GAME_LOADED:
        // The host counts the report and gives the others the full wait again.
        if (isHost == 0 || !validSlot(sender)) return;
        playerLoaded[sender] = 1;
        hostWaitStartMs = platform::nowMs();
        choreResult = 1;
        return;
    case CHORE_ALL_PLAYERS_LOADED:
        playersLoading = 0;
        if (gPopupDialogWindow.isShowing()) gPopupDialogWindow.close();
        choreResult = 1;
        return;
    case CHORE_CHECKSUM_REPORT:
        if (!validSlot(sender)) return;
        checksumTotals[sender] = choreArgs[1];
        checksumTicks[sender] = static_cast<int32_t>(choreArgs[2]);
        choreResult = 1;
        return;
    case CHORE_SPLINTERED:
        startSplinter(*this);
        choreResult = 1;
        return;
    case CHORE_CATEGORY_SUMS:
        if (!validSlot(sender)) return;
        readSums(choreBytes, categorySums[sender], CHECKSUM_CATEGORIES);
        categoryReported[sender] = 1;
        if (sender != localPlayer) noteAnswer(*this);
        choreResult = 1;
        return;
    case CHORE_SPLIT_CATEGORIES:
        // Only the host decides what is split; every machine then measures.
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) splitFlags[c] = choreBytes[c] != 0 ? 1 : 0;
        resyncPhase = 1;
        choreResult = 1;
        return;
    case CHORE_ITEM_CHECKSUMS: {
        if (!validSlot(sender)) return;
        // The size came from this machine's split flags, so the rows line up.
        int32_t offset = 0;
        for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) {
            if (splitFlags[c] == 0) continue;
            readSums(choreBytes + offset, itemSums[sender] + itemSumStart(c), ITEM_SUMS_OF[c]);
            offset += 4 * ITEM_SUMS_OF[c];
        }
        if (isHost != 0 && sender != localPlayer) {
            resyncState[sender] = 1;
            noteAnswer(*this);
        }
        choreResult = 1;
        return;
    }
    case CHORE_RESYNC_RECEIVED:
        if (!validSlot(sender)) return;
        if (isHost != 0) {
            resyncState[sender] = 2;
            resyncWaitStartMs = platform::nowMs();
        }
        choreResult = 1;
        return;
    case CHORE_RESYNC_DONE:
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        resyncPhase = 0;
        splinterFlag = 0;
        setOverlayValue(RESYNC_OVERLAY, 0);
        choreResult = 1;
        return;
    case CHORE_CHAT: {
        // A text from the wire may lack its terminator.
        std::memcpy(chatLine, choreBytes, CHAT_TEXT_BYTES);
        chatLine[CHAT_TEXT_BYTES - 1] = 0;
        uint32_t recipients[PLAYER_SLOTS] = {};
        readSums(choreBytes + CHAT_TEXT_BYTES, recipients, PLAYER_SLOTS);
        if (validSlot(localPlayer) && recipients[localPlayer] != 0) addChatLine(sender, 0, chatLine);
        choreResult = 1;
        return;
    }
    case CHORE_RESYNC_MAP_BYTES:
    case CHORE_RESYNC_MAP_WORDS:
    case CHORE_RESYNC_TILE_FLAGS:
        // Only a client takes the host's copies; the host ran its own send.
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        if (isHost != 0) return;
        if (!writeMapChunk(choreType, choreArgs[0], choreArgs[1], choreBytes)) {
            refusePeerChore(false);
            return;
        }
        choreResult = 1;
        return;
    case CHORE_RESYNC_CLOCKS:
        // The transfer is over: a client takes the host's clocks and reads
        // back the records that came; then every machine rebuilds what
        // follows from them alike and takes its sums again, and the clients
        // report that they have it all.
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        if (isHost == 0) takeResyncClocks(*this);
        reloadResyncedWorld();
        rebuildAfterResync();
        resyncPhase = 3;
        if (isHost != 0) resyncWaitStartMs = platform::nowMs();
        computeStateChecksums(1);
        choreResult = 1;
        return;
    case CHORE_RESYNC_PROGRESS:
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        if (isHost != 0) return;
        resyncBytesSent = static_cast<int32_t>(choreArgs[0]);
        resyncBytesInAll = static_cast<int32_t>(choreArgs[1]);
        {
            const NestedChoreIssue nested;
            issueChore(CHORE_RESYNC_ACK);
        }
        choreResult = 1;
        return;
    case CHORE_RESYNC_ACK:
        if (!validSlot(sender)) return;
        ackOwed[sender] = 0;
        if (isHost != 0 && sender != localPlayer) noteAnswer(*this);
        choreResult = 1;
        return;
    case CHORE_RESYNC_TOTALS:
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        resyncBytesSent = static_cast<int32_t>(choreArgs[0]);
        resyncBytesInAll = static_cast<int32_t>(choreArgs[1]);
        choreResult = 1;
        return;
    case CHORE_RESYNC_VEG_RECORD:
    case CHORE_RESYNC_FLY_RECORD:
    case CHORE_RESYNC_RECORD:
    case CHORE_RESYNC_PLAYER_RECORD:
    case CHORE_RESYNC_SESSION_BLOCK:
    case CHORE_RESYNC_TELEPORT_RECORD:
        // As the map chunks: only a client takes them, only from the host.
        if (!senderIsHost()) {
            refusePeerChore(false);
            return;
        }
        if (isHost != 0) return;
        if (!receiveResyncRecord(choreType)) {
            refusePeerChore(false);
            return;
        }
        choreResult = 1;
        return;
    default: return;
    }
}

void MultiplayerManager::clearChat() {
    for (ChatEntry& e : chatHistory) e = ChatEntry{};
    newestChat = -1;
    std::memset(chatLine, 0, sizeof chatLine);
    for (uint8_t& r : chatRecipients) r = 1;
    chatKind = 0;
    hoveredRecipient = 0;
}

void MultiplayerManager::addChatLine(int32_t slot, int32_t recipientSlot, const char* text) {
    newestChat = newestChat < 0 || newestChat >= CHAT_HISTORY_SLOTS - 1 ? 0 : newestChat + 1;
    ChatEntry& e = chatHistory[newestChat];
    e = ChatEntry{};
    e.senderSlot = slot;
    e.recipientSlot = recipientSlot;
    e.timeMs = platform::nowMs();
    e.used = 1;
    copyText(e.text, sizeof e.text, text);
    if (validSlot(slot)) copyText(e.senderName, sizeof e.senderName, playerNames[slot]);
    if (validSlot(recipientSlot)) copyText(e.recipientName, sizeof e.recipientName, playerNames[recipientSlot]);
}
