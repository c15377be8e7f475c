// The messages on the wire: building and sending them, and the receive
// loop that checks each one against its length before anything is read.
#include <cstdio>
#include <cstring>

#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "net/session_texts.h"
#include "platform/bytes.h"
#include "platform/netsession.h"

namespace {

// The receive and send buffers hold the largest valid packet; the
// expansion scratch the largest chore's parameters.
uint8_t gReceiveBuffer[PACKET_BUFFER_BYTES];
uint8_t gSendBuffer[PACKET_BUFFER_BYTES];
uint8_t gExpansionBuffer[EXPANSION_BUFFER_BYTES];

// A receive call takes at most this many messages, so that a flood cannot
// hold the frame; the rest wait for the next call.
constexpr int32_t MESSAGES_PER_CALL = 4096;
// Bounds the lag a peer may claim in a status before it reaches adjustChoreLatency; the signed
// byte on the wire could claim up to 127.
constexpr int32_t LAG_MOST = 45;

// Writes three bytes, lowest first, and drops the top eight bits: tick 0x01234567 goes out as 67
// 45 23. The caller provides the room.
void putTick(uint8_t* at, int32_t tick) {
    const uint32_t low = static_cast<uint32_t>(tick) & TICK_LOW_BITS;
    at[0] = static_cast<uint8_t>(low);
    at[1] = static_cast<uint8_t>(low >> 8);
    at[2] = static_cast<uint8_t>(low >> 16);
}

// The result lies in 0 to 0xFFFFFF and is not a full tick; handleMessage widens a status's tick
// against its own before using it.
uint32_t readTick(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16);
}

// Slot 0 is no player's; refusePacket uses it to count refusals of senders without a slot.
bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

// The item checksums' size is their count of items, which the split
// categories fix on both machines: a peer that sends another count is out
// of step beyond a damaged packet.
bool countUnlikeItsTable(int32_t type) { return type == CHORE_ITEM_CHECKSUMS; }

}  // namespace

// Returns nothing to the caller: without an open session, or with a size out of range, the chore
// is simply not sent, and a failed send shows only in lastNetResult.
void MultiplayerManager::sendPacket(uint8_t type, int32_t dueTick, const uint8_t* parameters, int32_t size,
                                    uint32_t recipient) {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (sessionOpen == 0 || net.send == nullptr) return;
    if (size < 0 || size > CHORE_DIRECT_BUFFER_BYTES || (size > 0 && parameters == nullptr)) return;
    ++packetsSent;
    int32_t payload = size;
    // 200 bytes of parameters still go plain, 201 go packed.
    if (size > PACKED_ABOVE && type != CHORE_RESYNC_TILE_FLAGS) {
        gSendBuffer[0] = PACKED_CHORE_BYTE;
        gSendBuffer[1] = type;
        putTick(gSendBuffer + 2, dueTick);
        // The packed head is one byte longer than the plain one, and the 1 puts that byte into the
        // payload. Payload plus CHORE_HEADER_BYTES is then the message's length in both branches:
        // a block of 150 bytes gives 151, and 155 bytes are sent, 5 of head and 150 of block.
        payload = compressPacket(size, parameters, gSendBuffer + PACKED_CHORE_HEADER_BYTES) + 1;
    } else {
        gSendBuffer[0] = type;
        putTick(gSendBuffer + 1, dueTick);
        if (size > 0) std::memcpy(gSendBuffer + CHORE_HEADER_BYTES, parameters, static_cast<size_t>(size));
    }
    lastPayloadSize = payload;
    // Counted before the send, so the total includes messages the library then fails to take.
    choreBytesSent += static_cast<uint64_t>(payload) + CHORE_HEADER_BYTES;
    // Checksum reports are unguaranteed: a lost one costs a round, nothing more.
    const platform::NetResult r = net.send(net.context, localPlayerId, recipient, gSendBuffer,
                                           static_cast<size_t>(payload) + CHORE_HEADER_BYTES,
                                           type != CHORE_CHECKSUM_REPORT);
    if (!platform::netSucceeded(r)) lastNetResult = r;
}

void MultiplayerManager::sendStatus(uint8_t kind) {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (sessionOpen == 0 || net.send == nullptr) return;
    statusBuffer[0] = kind;
    putTick(statusBuffer + 1, gGameMode.gameTick);
    // The receiver reads this byte as signed and holds it to 0 to LAG_MOST, so a negative estimate
    // counts there as 0.
    statusBuffer[4] = static_cast<uint8_t>(static_cast<int8_t>(lagEstimate));
    const platform::NetResult r =
        net.send(net.context, localPlayerId, platform::NET_ALL_PLAYERS, statusBuffer, STATUS_BYTES, false);
    if (!platform::netSucceeded(r)) lastNetResult = r;
}

void MultiplayerManager::sendChoreHorizon() {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (sessionOpen == 0 || net.send == nullptr) return;
    // Every chore due up to here has gone out already; nextDueTick keeps
    // the later ones beyond it.
    // At least a tick ahead, so that two machines holding for each other
    // always leave each other room.
    const int32_t horizon = gGameMode.gameTick + (choreLatency > 2 ? choreLatency - 1 : 1);
    // The horizon is a promise and only moves forward. At tick 100 with a latency of 6 it is 105;
    // if the latency then falls to 3, tick 103 gives 105 again and nothing is sent until tick 104
    // gives 106.
    if (horizon <= promisedHorizon) return;
    promisedHorizon = horizon;
    uint8_t packet[HORIZON_BYTES] = {HORIZON_BYTE};
    putTick(packet + 1, horizon);
    const platform::NetResult r =
        net.send(net.context, localPlayerId, platform::NET_ALL_PLAYERS, packet, HORIZON_BYTES, true);
    if (!platform::netSucceeded(r)) lastNetResult = r;
}

// Gives the block's length with its run-length header, or 0 for a size no chore has. The target
// needs room for PACKED_PARAMETERS_BOUND bytes, which is what gSendBuffer has left after the
// packed head.
int32_t MultiplayerManager::compressPacket(int32_t rawSize, const uint8_t* source, uint8_t* target) {
    if (rawSize < 0 || rawSize > CHORE_DIRECT_BUFFER_BYTES) return 0;
    return static_cast<int32_t>(
        gCompressor.rlePack(source, target, static_cast<uint32_t>(rawSize), PACKED_PARAMETERS_BOUND));
}

int32_t MultiplayerManager::expandPacket(const uint8_t* source, int32_t sourceSize, uint8_t* target,
                                         int32_t capacity) {
    // A negative size would turn into a huge one in the casts to size_t below.
    if (sourceSize < 0 || capacity < 0) return -1;
    // Through the scratch: the source and the target may share a buffer.
    const int32_t n =
        gCompressor.rleUnpack(source, static_cast<size_t>(sourceSize), gExpansionBuffer, sizeof gExpansionBuffer);
    // A block that is damaged or too large for the target leaves the target untouched, since the
    // expansion has only reached the scratch.
    if (n < 0 || n > capacity) return -1;
    if (n > 0) std::memcpy(target, gExpansionBuffer, static_cast<size_t>(n));
    return n;
}

// Counts a bad message against its sender and ends the session when the count passes the
// allowance: 16 refusals are borne, the 17th ends it. With endsSession set the first one does.
void MultiplayerManager::refusePacket(uint32_t senderId, bool endsSession) {
    if (sessionOpen == 0) return;
    int32_t slot = slotOfPlayerId(senderId);
    // Senders without a slot share one count, so their refusals add up together.
    if (!isPlayerSlot(slot)) slot = 0;
    ++refusedPackets[slot];
    ++rejectedPackets;
    if (endsSession || refusedPackets[slot] > REFUSED_PACKETS_ALLOWED) {
        std::fprintf(stderr, "nembrel: the network game ends: player %d sent %s\n", static_cast<int>(slot),
                     endsSession ? "a packet out of range" : "too many damaged packets");
        endSession(SESSION_TEXT_DAMAGED_DATA);
    }
}

void MultiplayerManager::refusePeerChore(bool endsSession) {
    // The sender comes from messageSenderId, not from a parameter, so that must still name the
    // chore's sender when this is called. This machine's own chores are never held against it.
    if (sessionOpen == 0 || messageSenderId == localPlayerId) return;
    refusePacket(messageSenderId, endsSession);
}

void MultiplayerManager::receivePackets() {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (net.receive == nullptr) return;
    // The session is checked on each pass because handling a message can end it, and the messages
    // behind it must then stay unread.
    for (int32_t n = 0; n < MESSAGES_PER_CALL && sessionOpen != 0; ++n) {
        uint32_t from = 0;
        uint32_t to = 0;
        // Goes in as the buffer's room and comes back as the message's length, so it is set afresh
        // for each message; otherwise a short message would shrink the room for the next.
        size_t size = sizeof gReceiveBuffer;
        const platform::NetResult r = net.receive(net.context, &from, &to, gReceiveBuffer, &size);
        if (r == platform::NET_NO_MESSAGES || r == platform::NET_PENDING) return;
        if (r == platform::NET_TOO_SMALL) {
            // Larger than any packet a machine of this game sends.
            lastNetResult = r;
            std::fprintf(stderr, "nembrel: the network game ends: a message of %zu bytes\n", size);
            endSession(SESSION_TEXT_DAMAGED_DATA);
            return;
        }
        // Other failures only stop this call: the session stays open and the next call tries
        // again.
        if (!platform::netSucceeded(r)) {
            lastNetResult = r;
            return;
        }
        lastSenderId = from;
        lastReceiverId = to;
        handleMessage(from, gReceiveBuffer, size);
    }
}

// Sorts a message by sender, then by first byte. System messages and echoes leave first, a packed
// chore is expanded in place, and what remains must have the exact length of its kind before its
// fields are used.
void MultiplayerManager::handleMessage(uint32_t senderId, const uint8_t* bytes, size_t size) {
    if (senderId == platform::NET_SYSTEM_ID) {
        platform::ByteReader in(bytes, size);
        const uint32_t type = in.u32();
        if (!in.ok()) return;
        if (type == platform::NET_SYSTEM_PLAYER_DESTROYED) {
            if (size < platform::NET_PLAYER_DESTROYED_BYTES) {
                refusePacket(senderId, false);
                return;
            }
            in.seek(8);
            const int32_t slot = slotOfPlayerId(in.u32());
            // An id that holds no slot has nobody to drop.
            if (!isPlayerSlot(slot)) return;
            dropReason = 61;
            dropPlayer(slot);
        } else if (type == platform::NET_SYSTEM_BECAME_HOST) {
            becomeHost();
        }
        return;
    }
    // The library's echo of this machine's own messages.
    if (senderId == localPlayerId) return;
    // Must come before packet[0] is read, which would otherwise be a byte left from an earlier
    // message.
    if (size == 0) {
        refusePacket(senderId, false);
        return;
    }
    uint8_t* packet = gReceiveBuffer;
    // Expansion rewrites the message, so a caller's own bytes are first copied to the receive
    // buffer; receivePackets already passes that buffer and skips the copy.
    if (bytes != gReceiveBuffer) {
        if (size > sizeof gReceiveBuffer) {
            refusePacket(senderId, true);
            return;
        }
        std::memcpy(gReceiveBuffer, bytes, size);
    }
    if (packet[0] == PACKED_CHORE_BYTE) {
        // Below this length the type or the two size fields read next would not all have arrived.
        if (size < PACKED_CHORE_LEAST_BYTES) {
            refusePacket(senderId, false);
            return;
        }
        platform::ByteReader head(packet + PACKED_CHORE_HEADER_BYTES, size - PACKED_CHORE_HEADER_BYTES);
        const uint32_t packedSize = head.u32();
        const uint32_t rawSize = head.u32();
        if (rawSize > EXPANSION_BUFFER_BYTES) {
            refusePacket(senderId, true);
            return;
        }
        const int32_t type = packet[1];
        // The sizes in the block are only the sender's claim: in a message of 300 bytes the packed
        // size must be 295, and the raw size must be the type's own. The type is checked first
        // because its parameter size is looked up by it.
        if (packedSize != size - PACKED_CHORE_HEADER_BYTES || !isChoreType(type) ||
            rawSize != static_cast<uint32_t>(choreParameterSize(type))) {
            refusePacket(senderId, countUnlikeItsTable(type));
            return;
        }
        const int32_t n = expandPacket(packet + PACKED_CHORE_HEADER_BYTES, static_cast<int32_t>(packedSize),
                                       packet + CHORE_HEADER_BYTES,
                                       static_cast<int32_t>(sizeof gReceiveBuffer - CHORE_HEADER_BYTES));
        // The block may expand to another length than its header declares, or fail with -1.
        if (n != static_cast<int32_t>(rawSize)) {
            refusePacket(senderId, false);
            return;
        }
        // The type and the tick move one byte to the front: a chore packet.
        std::memmove(packet, packet + 1, CHORE_HEADER_BYTES);
        size = CHORE_HEADER_BYTES + rawSize;
    }
    // Read signed, bytes 0x80 to 0xFF become negative and fall to the status branch, not among the
    // chore types.
    const int32_t first = static_cast<int8_t>(packet[0]);
    if (first == HORIZON_BYTE) {
        const int32_t slot = slotOfPlayerId(senderId);
        if (size != HORIZON_BYTES || !isPlayerSlot(slot)) {
            refusePacket(senderId, false);
            return;
        }
        takeChoreHorizon(slot, readTick(packet + 1));
        return;
    }
    if (first == PING_BYTE || first == PONG_BYTE) {
        if (size != PING_BYTES) {
            refusePacket(senderId, false);
            return;
        }
        handlePing(packet[0], packet[1], senderId);
        return;
    }
    if (first <= 1) {
        if (size != STATUS_BYTES) {
            refusePacket(senderId, false);
            return;
        }
        const int32_t slot = slotOfPlayerId(senderId);
        if (!isPlayerSlot(slot)) {
            refusePacket(senderId, false);
            return;
        }
        // Only 24 bits travel, so the tick is widened around this machine's own. At tick
        // 0x01000005 a received 0xFFFFFE means 0x00FFFFFE, seven ticks back.
        const int32_t tick = nearestTickWithLow24(readTick(packet + 1), gGameMode.gameTick);
        int32_t lag = static_cast<int8_t>(packet[4]);
        // A received 0xFB is -5 and becomes 0; 60 becomes 45.
        lag = lag < 0 ? 0 : (lag > LAG_MOST ? LAG_MOST : lag);
        adjustChoreLatency(slot, tick, lag);
        return;
    }
    // The length must match exactly: a type with 12 bytes of parameters needs a message of 16. A
    // longer one is refused just as a shorter one is.
    if (!isChoreType(first) || size != CHORE_HEADER_BYTES + static_cast<size_t>(choreParameterSize(first))) {
        refusePacket(senderId, isChoreType(first) && countUnlikeItsTable(first));
        return;
    }
    // Still the low 24 bits alone, unlike the status's tick above; storeReceivedChore gets it in
    // this form.
    receivedDueTick = static_cast<int32_t>(readTick(packet + 1));
    ++chorePacketsReceived;
    // Kept to tell two kinds of drop apart: one that raised the total was a refusal, and one that
    // left it alone is not held against the sender.
    const uint32_t refusedBefore = rejectedPackets;
    const ChoreArrival arrival =
        storeReceivedChore(first, senderId, receivedDueTick, packet + CHORE_HEADER_BYTES,
                           static_cast<int32_t>(size - CHORE_HEADER_BYTES));
    if (arrival == CHORE_RING_FULL) {
        std::fprintf(stderr, "nembrel: the network game ends: the chore ring is full\n");
        endSession(SESSION_TEXT_DAMAGED_DATA);
    } else if (arrival == CHORE_DROPPED && rejectedPackets != refusedBefore) {
        // storeReceivedChore counted it in the total already.
        --rejectedPackets;
        // Counts the refusal again, so a total of 7 ends at 8 and not 9, and charges the sender's
        // slot, which may end the session.
        refusePacket(senderId, false);
    }
}
