// The chore ring: issuing, storing what arrives, and running the chores
// that have fallen due, in the one order every machine keeps.
#include <cassert>
#include <cstdio>
#include <cstring>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"

namespace {

// Chores above this many bytes travel run-length packed, but for the tile
// flag chunks.
constexpr int32_t PACKED_ABOVE_BYTES = 200;
constexpr uint32_t TICK_BITS_ON_WIRE = 0xFFFFFFu;
// One more than the largest 24-bit value, 16777216. It is 64 bits wide so that sums near the ends
// of the 32-bit range do not overflow.
constexpr int64_t TICK_WRAP = int64_t{1} << 24;
constexpr int32_t PLAYER_LEFT_WAIT_RATE = 40;

// The run-length form of the largest chore, for measuring only.
constexpr size_t MEASURE_SCRATCH_BYTES =
    Compressor::RLE_HEADER_SIZE + CHORE_DIRECT_BUFFER_BYTES +
    2 * (CHORE_DIRECT_BUFFER_BYTES / 3 + CHORE_DIRECT_BUFFER_BYTES / Compressor::RLE_MAX_COUNT + 2);
// The packed bytes written here are thrown away; measureChore uses only their length.
uint8_t gMeasureScratch[MEASURE_SCRATCH_BYTES];

// Copies the words that describe the running chore. choreBytes, directBuffer and the slots
// themselves are not included, so a handler that issues another chore must first copy the bytes it
// still needs.
RunningChoreState save(const MultiplayerManager& m) {
    RunningChoreState r;
    r.currentSlot = m.currentSlot;
    r.choreMode = m.choreMode;
    r.parameterOffset = m.parameterOffset;
    r.parameterSize = m.parameterSize;
    r.recipientId = m.recipientId;
    std::memcpy(r.args, m.choreArgs, sizeof r.args);
    r.issuingSlot = m.issuingSlot;
    r.messageSenderId = m.messageSenderId;
    r.origin = m.choreOrigin;
    r.failed = m.choreFailed;
    r.result = m.choreResult;
    return r;
}

// The mirror of save: a field added to one must be added to the other, or a nested issue would
// leak its value into the chore around it.
void restore(MultiplayerManager& m, const RunningChoreState& r) {
    m.currentSlot = r.currentSlot;
    m.choreMode = r.choreMode;
    m.parameterOffset = r.parameterOffset;
    m.parameterSize = r.parameterSize;
    m.recipientId = r.recipientId;
    std::memcpy(m.choreArgs, r.args, sizeof r.args);
    m.issuingSlot = r.issuingSlot;
    m.messageSenderId = r.messageSenderId;
    m.choreOrigin = r.origin;
    m.choreFailed = r.failed;
    m.choreResult = r.result;
}

// The running chore's state is put back after an issue from inside a
// handler (and after every measure and tick chore, which leave nothing
// behind); a top-level issue leaves the words as its execution left them.
class KeptRunningChore {
public:
    // keep_ is settled before the body raises choreDepth, so it tells whether a chore was already
    // running outside this object.
    explicit KeptRunningChore(MultiplayerManager& m, bool always = false)
        : m_(m), keep_(always || m.choreDepth > 0), saved_(save(m)) {
        ++m_.choreDepth;
    }
    // Runs on every way out of the scope, so the early returns in the functions below need no
    // restore of their own.
    ~KeptRunningChore() {
        --m_.choreDepth;
        if (keep_) restore(m_, saved_);
    }
    KeptRunningChore(const KeptRunningChore&) = delete;
    KeptRunningChore& operator=(const KeptRunningChore&) = delete;

private:
    MultiplayerManager& m_;
    bool keep_;
    RunningChoreState saved_;
};

// Zeroes the whole slot first, so no parameter or sequence of its last chore survives. The slot
// counts as queued from here on: a caller whose packing fails must clear it, and one that succeeds
// fills in issuingSlot and sequence.
void startSlot(ChoreSlot& slot, int32_t type, uint32_t sender, int32_t dueTick) {
    std::memset(&slot, 0, sizeof slot);
    slot.dueTick = dueTick;
    slot.senderId = sender;
    slot.type = static_cast<uint8_t>(type);
    slot.state = CHORE_SLOT_QUEUED;
}

// Slot 0 is not a player.
bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

// Issue order within one player, wrap-safe.
bool sequenceBefore(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

// Unlike KeptRunningChore this saves and restores at any depth and does not change choreDepth.
NestedChoreIssue::NestedChoreIssue() : saved_(save(gMultiplayerManager)) {}
NestedChoreIssue::~NestedChoreIssue() { restore(gMultiplayerManager, saved_); }

// Rebuilds a full tick from its low 24 bits by choosing the candidate nearest to the reference.
// With reference 16777210 and low bits 5, the first guess is 5, more than half a wrap behind, so
// one wrap is added: 16777221, which is 11 ticks ahead.
int32_t nearestTickWithLow24(uint32_t low24, int32_t reference) {
    const int64_t ref = reference;
    int64_t tick = (ref & ~(TICK_WRAP - 1)) | static_cast<int64_t>(low24 & TICK_BITS_ON_WIRE);
    // The opposite case: with reference 16777221 and low bits 16777210 the guess is 33554426, and
    // one wrap less gives 16777210.
    if (tick - ref > TICK_WRAP / 2) tick -= TICK_WRAP;
    else if (ref - tick > TICK_WRAP / 2) tick += TICK_WRAP;
    // Close to the start of a game the nearest candidate can be negative, which is no tick; with
    // reference 5 and low bits 16777210 the result goes from -6 back to 16777210.
    if (tick < 0) tick += TICK_WRAP;
    // Keeps the value within what the narrowing below can hold.
    if (tick > INT32_MAX) tick -= TICK_WRAP;
    return static_cast<int32_t>(tick);
}

// Never null: a number that is neither a ring slot nor the tick slot gives the immediate slot, so
// callers that need a ring slot must check the range themselves.
ChoreSlot* MultiplayerManager::slotAt(int32_t slot) {
    if (slot >= 0 && slot < CHORE_RING_SLOTS) return &ring[slot];
    if (slot == CHORE_TICK_SLOT) return &tickSlot;
    return &immediateSlot;
}

int32_t MultiplayerManager::freeRingSlots() const {
    int32_t n = 0;
    for (const ChoreSlot& s : ring) n += isChoreSlotTakeable(s.state) ? 1 : 0;
    return n;
}

// Returns the index of a takeable slot, or -1. Chores issued here are refused once fewer than
// CHORE_RING_RESERVE slots are free, which leaves room for those that arrive. The slot is not
// marked as taken until startSlot is called on it.
int32_t MultiplayerManager::takeRingSlot(bool local) {
    const int32_t free = freeRingSlots();
    if (free == 0 || (local && free < CHORE_RING_RESERVE)) return -1;
    // The search starts at the write index and wraps, so it visits each slot once.
    for (int32_t k = 0; k < CHORE_RING_SLOTS; ++k) {
        const int32_t s = (ringWriteIndex + k) % CHORE_RING_SLOTS;
        if (isChoreSlotTakeable(ring[s].state)) return s;
    }
    return -1;
}

// Moves bytes between a field and the parameter area, out of the area when unpack is set and into
// it otherwise. parameterOffset is the shared cursor: successive calls take successive fields, so
// packing and unpacking must go through them in the same order.
void MultiplayerManager::copyChoreParameter(void* pointer, int32_t byteCount, int32_t inRing, int32_t unpack) {
    if (pointer == nullptr || byteCount <= 0) return;
    uint8_t* area = inRing != 0 ? slotAt(currentSlot)->parameters : directBuffer;
    const int32_t areaBytes = inRing != 0 ? CHORE_PARAMETER_BYTES : CHORE_DIRECT_BUFFER_BYTES;
    // Compared by subtraction, so a large byteCount cannot overflow the sum. On failure nothing is
    // copied and the cursor stays; the caller learns of it through choreFailed.
    if (parameterOffset < 0 || byteCount > areaBytes - parameterOffset) {
        choreFailed = 1;
        return;
    }
    if (unpack != 0) std::memcpy(pointer, area + parameterOffset, static_cast<size_t>(byteCount));
    else std::memcpy(area + parameterOffset, pointer, static_cast<size_t>(byteCount));
    parameterOffset += byteCount;
}

// Executes from the bytes that packing has just left in directBuffer, so this machine sees the
// same values, cut to their field widths, as a receiver does. The arguments are zeroed first: a
// word the chore does not carry reads as 0 here too.
void MultiplayerManager::runImmediateHere(int32_t choreType, int32_t playerSlot, uint32_t sender) {
    std::memset(choreArgs, 0, sizeof choreArgs);
    messageSenderId = sender;
    issuingSlot = playerSlot;
    parameterOffset = 0;
    choreOrigin = CHORE_FROM_PLAYER;
    choreFailed = 0;
    choreResult = 0;
    choreMode = CHORE_MODE_EXECUTE;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
}

// Packs the current choreArgs and choreBytes through the chore's handler and sends them. A queued
// chore then waits in the ring until runDueChores reaches its tick; an immediate one is done with
// on return.
void MultiplayerManager::issueChore(int32_t choreType) {
    if (!isChoreType(choreType)) return;
    const ChoreRow& row = choreRow(choreType);
    const bool immediate = isImmediateForm(row.form);
    int32_t slot = CHORE_IMMEDIATE_SLOT;
    if (!immediate) {
        slot = isPlayerSlot(localPlayer) ? takeRingSlot(true) : -1;
        if (slot < 0) {
            std::fprintf(stderr, "%s refused: %s\n", row.name,
                         isPlayerSlot(localPlayer) ? "the chore ring is full" : "this machine has no player slot");
            return;
        }
    }
    // Must stand before the first change to the running chore's words, since it takes their copy
    // here.
    const KeptRunningChore kept(*this);
    ChoreSlot& s = *slotAt(slot);
    // The due tick is set before the handler runs because packing may move it; the packet below
    // carries the value the handler left.
    startSlot(s, choreType, localPlayerId, nextDueTick());
    currentSlot = slot;
    choreMode = CHORE_MODE_PACK;
    // Cleared so that an earlier recipient is not reused; the handler of a reply sets it to the
    // sender being answered.
    recipientId = 0;
    parameterOffset = 0;
    choreFailed = 0;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    parameterOffset = 0;
    if (choreFailed != 0) {
        std::fprintf(stderr, "%s refused: its fields pass the end of the chore\n", row.name);
        // Without this the half-packed chore would stay queued and run at its tick.
        std::memset(&s, 0, sizeof s);
    } else if (!immediate) {
        s.issuingSlot = localPlayer;
        // Counted only once packing has succeeded. Receivers count the chores they store from each
        // sender, so a refused chore must not use up a number.
        s.sequence = ++choreSequence[localPlayer];
        sendPacket(static_cast<uint8_t>(choreType), s.dueTick, s.parameters, parameterSize, recipientId);
        ringWriteIndex = (slot + 1) % CHORE_RING_SLOTS;
    } else {
        sendPacket(static_cast<uint8_t>(choreType), 0, directBuffer, parameterSize, recipientId);
        // The handler switches the mode while packing if the chore also acts on its issuer;
        // otherwise it is only sent.
        if (choreMode == CHORE_MODE_EXECUTE) runImmediateHere(choreType, localPlayer, localPlayerId);
        std::memset(&immediateSlot, 0, sizeof immediateSlot);
    }
}

// Gives the payload bytes the chore would take with the current arguments, without sending or
// queueing it. It packs through the immediate slot and directBuffer, so what they held is lost.
int32_t MultiplayerManager::measureChore(int32_t choreType) {
    if (!isChoreType(choreType)) return 0;
    const KeptRunningChore kept(*this, true);
    ChoreSlot& s = immediateSlot;
    startSlot(s, choreType, localPlayerId, nextDueTick());
    currentSlot = CHORE_IMMEDIATE_SLOT;
    choreMode = CHORE_MODE_PACK;
    recipientId = 0;
    parameterOffset = 0;
    choreFailed = 0;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    int32_t payload = parameterSize;
    // At 200 bytes or fewer the plain size is returned; above that the packed length plus one
    // byte, except for the tile flag chunks, which stay unpacked.
    if (payload > PACKED_ABOVE_BYTES && choreType != CHORE_RESYNC_TILE_FLAGS) {
        const uint8_t* source = isImmediateForm(choreRow(choreType).form) ? directBuffer : s.parameters;
        payload = static_cast<int32_t>(gCompressor.rlePack(source, gMeasureScratch, static_cast<uint32_t>(payload),
                                                           sizeof gMeasureScratch)) +
                  1;
    }
    std::memset(&s, 0, sizeof s);
    return payload;
}

// Takes a chore from the network: a queued one is stored for its tick, an immediate one runs
// before this returns. The result tells apart dropped, stored, run and no free slot.
ChoreArrival MultiplayerManager::storeReceivedChore(int32_t choreType, uint32_t senderId, int32_t dueTick,
                                                    const uint8_t* parameters, int32_t parameterBytes) {
    if (!isChoreType(choreType)) {
        ++rejectedPackets;
        return CHORE_DROPPED;
    }
    const ChoreRow& row = choreRow(choreType);
    const bool immediate = isImmediateForm(row.form);
    // The bytes that came must be the chore's own size: a short message is
    // never read past its end, a long one never spills into the ring.
    const int32_t size = choreParameterSize(choreType);
    if (parameterBytes != size || (parameterBytes > 0 && parameters == nullptr) ||
        (!immediate && size > CHORE_PARAMETER_BYTES)) {
        ++rejectedPackets;
        return CHORE_DROPPED;
    }
    const int32_t senderSlot = slotOfPlayerId(senderId);
    const KeptRunningChore kept(*this);

    if (!immediate) {
        if (!isPlayerSlot(senderSlot)) {
            ++rejectedPackets;
            return CHORE_DROPPED;
        }
        // Queued in the game this machine has left behind by loading.
        if (discardUntilSavedSlot[senderSlot] != 0) return CHORE_DROPPED;
        const int32_t tick = gGameMode.gameTick;
        // Only the low 24 bits of the received tick are used; the rest comes from this machine's
        // own tick.
        const int32_t due = nearestTickWithLow24(static_cast<uint32_t>(dueTick), tick);
        // A late chore is counted but still stored, and the next collection takes it because its
        // tick has passed.
        if (due <= tick) {
            ++lateChoreCount;
        } else if (isPlayerSlot(localPlayer) && due - tick < smallestArrivalMargin[localPlayer]) {
            smallestArrivalMargin[localPlayer] = static_cast<int16_t>(due - tick);
        }
        // Not a local issue, so it may use the slots held in reserve.
        const int32_t slot = takeRingSlot(false);
        if (slot < 0) return CHORE_RING_FULL;
        ChoreSlot& s = ring[slot];
        startSlot(s, choreType, senderId, due);
        currentSlot = slot;
        // In this mode the handler works out the parameter size and returns before touching any
        // field, which is why it can run before the parameters are copied in.
        choreMode = CHORE_MODE_CLASSIFY;
        parameterOffset = 0;
        CHORE_HANDLERS[static_cast<size_t>(choreType)]();
        if (size > 0) std::memcpy(s.parameters, parameters, static_cast<size_t>(size));
        s.issuingSlot = senderSlot;
        s.sequence = ++choreSequence[senderSlot];
        ringWriteIndex = (slot + 1) % CHORE_RING_SLOTS;
        // Held high until the departure has run.
        if (choreType == CHORE_PLAYER_LEFT) waitRate += PLAYER_LEFT_WAIT_RATE;
        return CHORE_STORED;
    }

    // Lifted before the handler runs: this sender's later queued chores belong to the loaded game
    // and are accepted again.
    if (choreType == CHORE_SAVED_SLOT && isPlayerSlot(senderSlot)) discardUntilSavedSlot[senderSlot] = 0;
    startSlot(immediateSlot, choreType, senderId, 0);
    currentSlot = CHORE_IMMEDIATE_SLOT;
    choreMode = CHORE_MODE_CLASSIFY;
    parameterOffset = 0;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    // Immediate chores are unpacked from directBuffer, so the bytes must be there before the
    // execute pass.
    if (size > 0) std::memcpy(directBuffer, parameters, static_cast<size_t>(size));
    std::memset(choreArgs, 0, sizeof choreArgs);
    // May be no player slot at all, since only queued chores are refused for that above.
    issuingSlot = senderSlot;
    messageSenderId = senderId;
    parameterOffset = 0;
    choreOrigin = CHORE_FROM_PLAYER;
    choreFailed = 0;
    choreResult = 0;
    choreMode = CHORE_MODE_EXECUTE;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    std::memset(&immediateSlot, 0, sizeof immediateSlot);
    return CHORE_RAN;
}

// Fills dueList by insertion, without changing the ring, and returns whether anything is due.
bool MultiplayerManager::collectDueChores() {
    std::memset(dueList, 0, sizeof dueList);
    dueCount = 0;
    const int32_t tick = gGameMode.gameTick;
    // Kept in order as they are found: by player slot, then the sender's
    // issue order, so that the first 100 are the same on every machine
    // wherever each ring keeps them.
    auto before = [&](int32_t a, int32_t b) {
        const ChoreSlot& x = ring[a];
        const ChoreSlot& y = ring[b];
        if (x.issuingSlot != y.issuingSlot) return x.issuingSlot < y.issuingSlot;
        // Wrap-safe: 4294967295 comes before 0, as their difference read as signed is -1.
        if (x.sequence != y.sequence) return sequenceBefore(x.sequence, y.sequence);
        return a < b;
    };
    for (int32_t s = 0; s < CHORE_RING_SLOTS; ++s) {
        const ChoreSlot& c = ring[s];
        if (!isChoreSlotQueued(c.state) || c.dueTick > tick) continue;
        int32_t at = dueCount;
        while (at > 0 && before(s, dueList[at - 1].ringSlot)) --at;
        // The list is full and this chore sorts after everything in it. It stays queued in the
        // ring for a later collection.
        if (at >= CHORE_DUE_LIST_SLOTS) continue;
        // Where the shift starts. With 3 entries and at = 1, entries 2 and 1 move to 3 and 2; in a
        // full list the last entry is pushed out and stays queued in the ring.
        const int32_t last = dueCount < CHORE_DUE_LIST_SLOTS ? dueCount : CHORE_DUE_LIST_SLOTS - 1;
        for (int32_t k = last; k > at; --k) dueList[k] = dueList[k - 1];
        dueList[at] = {s, c.issuingSlot};
        if (dueCount < CHORE_DUE_LIST_SLOTS) ++dueCount;
    }
    return dueCount > 0;
}

void MultiplayerManager::runDueChores() {
    if (!collectDueChores()) return;
    for (int32_t i = 0; i < dueCount; ++i) {
        const int32_t s = dueList[i].ringSlot;
        ChoreSlot& c = ring[s];
        // A handler before it may have cleared the ring (a load).
        if (!isChoreSlotQueued(c.state)) continue;
        // The handler may clear the ring and a new chore may take this slot; the number shows
        // afterwards whether it still holds the same one.
        const uint32_t sequence = c.sequence;
        currentSlot = s;
        issuingSlot = dueList[i].playerSlot;
        messageSenderId = c.senderId;
        std::memset(choreArgs, 0, sizeof choreArgs);
        choreMode = CHORE_MODE_EXECUTE;
        parameterOffset = 0;
        choreOrigin = CHORE_FROM_PLAYER;
        choreFailed = 0;
        choreResult = 0;
        // Marks a chore as running, so that anything its handler issues puts these words back
        // afterwards.
        ++choreDepth;
        CHORE_HANDLERS[c.type]();
        --choreDepth;
        // A slot cleared or refilled by the handler is left alone; marking it done would lose the
        // new chore.
        if (isChoreSlotQueued(c.state) && c.sequence == sequence) c.state = CHORE_SLOT_DONE;
    }
}

// The sequence counts are not reset, so chores issued afterwards keep counting on from the earlier
// ones.
void MultiplayerManager::resetChoreRing() {
    // The chore running now, if any, keeps its own slot; and a network
    // load's marks of the other players' chores stay until their saved
    // slots arrive.
    std::memset(ring, 0, sizeof ring);
    ringWriteIndex = 0;
    currentSlot = 0;
    // runDueChores reads this count on every pass, so a reset from inside a handler also ends its
    // loop.
    dueCount = 0;
    for (int16_t& m : smallestArrivalMargin) m = CHORE_ARRIVAL_MARGIN_START;
    clearChoreHorizons();
}

// Ring slots only; the tick and immediate slots cannot be cleared through this.
void MultiplayerManager::clearChoreSlot(int32_t slot) {
    if (slot < 0 || slot >= CHORE_RING_SLOTS) return;
    std::memset(&ring[slot], 0, sizeof ring[slot]);
}

// Queues a chore for a given player at a given tick from the current choreArgs and choreBytes, and
// sends no packet. Refused while a session is open.
void MultiplayerManager::queueScriptedChore(int32_t dueTick, int32_t playerSlot, int32_t choreType) {
    if (!isChoreType(choreType)) return;
    const ChoreRow& row = choreRow(choreType);
    if (sessionOpen != 0 || !isPlayerSlot(playerSlot)) {
        std::fprintf(stderr, "%s not queued: a scripted chore needs a player 1-4 outside a session\n", row.name);
        return;
    }
    // A negative id marks no connected player and becomes sender 0.
    const uint32_t sender = networkIds[playerSlot] >= 0 ? static_cast<uint32_t>(networkIds[playerSlot]) : 0u;
    const KeptRunningChore kept(*this);
    if (isImmediateForm(row.form)) {
        // Only the and-local ones have an effect on the issuing machine.
        if (row.form == CHORE_FORM_IMMEDIATE_AND_LOCAL) {
            startSlot(immediateSlot, choreType, sender, 0);
            currentSlot = CHORE_IMMEDIATE_SLOT;
            choreMode = CHORE_MODE_PACK;
            parameterOffset = 0;
            choreFailed = 0;
            CHORE_HANDLERS[static_cast<size_t>(choreType)]();
            // The mode left by packing does not matter here: runImmediateHere sets up the execute
            // pass itself.
            if (choreFailed == 0) runImmediateHere(choreType, playerSlot, sender);
            std::memset(&immediateSlot, 0, sizeof immediateSlot);
        }
        return;
    }
    const int32_t slot = takeRingSlot(true);
    if (slot < 0) {
        std::fprintf(stderr, "%s not queued: the chore ring is full\n", row.name);
        return;
    }
    ChoreSlot& s = ring[slot];
    startSlot(s, choreType, sender, dueTick);
    currentSlot = slot;
    choreMode = CHORE_MODE_PACK;
    parameterOffset = 0;
    choreFailed = 0;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    if (choreFailed != 0) {
        // Frees the slot again, as startSlot had already marked it queued.
        std::memset(&s, 0, sizeof s);
    } else {
        s.issuingSlot = playerSlot;
        s.sequence = ++choreSequence[playerSlot];
        ringWriteIndex = (slot + 1) % CHORE_RING_SLOTS;
    }
}

// Runs a chore at once on behalf of a player, with no packet and no ring slot. It still packs and
// unpacks the fields, so values are cut as they would be on the wire: 300 in a one-byte unsigned
// field arrives as 44.
int32_t MultiplayerManager::runTickChore(int32_t choreType, int32_t playerSlot) {
    assert(insideWorldTick != 0 && "runTickChore is for the world tick's own code");
    if (!isChoreType(choreType) || !isPlayerSlot(playerSlot)) return 0;
    // Restores even at the top level, so the caller finds its arguments as they were.
    const KeptRunningChore kept(*this, true);
    startSlot(tickSlot, choreType, localPlayerId, gGameMode.gameTick);
    currentSlot = CHORE_TICK_SLOT;
    choreMode = CHORE_MODE_PACK;
    recipientId = 0;
    parameterOffset = 0;
    choreFailed = 0;
    CHORE_HANDLERS[static_cast<size_t>(choreType)]();
    int32_t result = 0;
    if (choreFailed == 0) {
        std::memset(choreArgs, 0, sizeof choreArgs);
        issuingSlot = playerSlot;
        messageSenderId = localPlayerId;
        parameterOffset = 0;
        // Tells the handler that the tick itself, not a player's message, is the source.
        choreOrigin = CHORE_FROM_TICK;
        choreResult = 0;
        choreMode = CHORE_MODE_EXECUTE;
        CHORE_HANDLERS[static_cast<size_t>(choreType)]();
        // Taken now because the restore on leaving overwrites choreResult.
        result = choreResult;
    }
    std::memset(&tickSlot, 0, sizeof tickSlot);
    return result;
}
