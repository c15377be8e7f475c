// The wire format as byte fixtures written out by hand, and the packets a
// hostile peer may send: each one refused and counted, or the session
// ended, and nothing else changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "net_fixture.h"

namespace {

using namespace net_test;

class Packets : public NetTest {};

// Null unless exactly one message went out, so an ASSERT on it stops the test before out[0] is
// read from an empty list and also catches a stray second packet. The pointer looks into the
// caller's vector and lasts no longer than that.
const platform::LoopbackNetwork::Message* onlyMessage(const std::vector<platform::LoopbackNetwork::Message>& sent) {
    return sent.size() == 1 ? &sent[0] : nullptr;
}

TEST_F(Packets, AChoreAbove200BytesGoesPackedButTheTileFlagChunksAndPackingThatGrowsStillGoesPacked) {
    hostWithPeer();
    MultiplayerManager& m = gMultiplayerManager;
    const Bytes same(201, 0xAA);
    // The three bytes of 0x123456 differ, so the expected 0x56, 0x34, 0x12 pins the tick as low
    // byte first. In the record, 200 is the run length less one, and the 0 after it marks a repeat
    // where 0x80 would mark a literal.
    m.sendPacket(CHORE_RESYNC_MAP_WORDS, 0x123456, same.data(), 201, 0);
    auto out = sent();
    ASSERT_NE(onlyMessage(out), nullptr);
    // 0x7D, type, tick; p = 11 (8 + one repeat record), n = 201; 201 x 0xAA.
    const Bytes packed = {0x7D, 64, 0x56, 0x34, 0x12, 11, 0, 0, 0, 201, 0, 0, 0, 200, 0, 0xAA};
    EXPECT_EQ(out[0].bytes, packed);
    EXPECT_TRUE(out[0].guaranteed);
    // Neither the 201 bytes passed in nor p: 12 is the 16 bytes on the wire less four, the size of
    // a raw chore's type and tick.
    EXPECT_EQ(m.lastPayloadSize, 12);

    // The same 201 bytes that shrank to 16 above, so only the chore type can be what keeps them
    // raw. The single-message check also needs sent() to return only what went out since the
    // previous call.
    m.sendPacket(CHORE_RESYNC_TILE_FLAGS, 0x123456, same.data(), 201, 0);
    out = sent();
    ASSERT_NE(onlyMessage(out), nullptr);
    Bytes raw = {65, 0x56, 0x34, 0x12};
    for (uint8_t b : same) raw.push_back(b);
    EXPECT_EQ(out[0].bytes, raw);

    // No runs at all: one literal record of 201 bytes, 216 bytes in all
    // against 205 raw, and packed all the same.
    Bytes counting(201);
    for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i);
    m.sendPacket(CHORE_RESYNC_MAP_WORDS, 7, counting.data(), 201, 0);
    out = sent();
    ASSERT_NE(onlyMessage(out), nullptr);
    // p = 8 + 2 + 201 = 211: the two length words, the record head and its bytes. The five bytes
    // before p bring the whole to 216.
    Bytes longer = {0x7D, 64, 7, 0, 0, 211, 0, 0, 0, 201, 0, 0, 0, 200, 0x80};
    for (uint8_t b : counting) longer.push_back(b);
    EXPECT_EQ(out[0].bytes, longer);

    // A checksum report may be lost; 200 bytes go raw.
    const Bytes report(10, 1);
    m.sendPacket(CHORE_CHECKSUM_REPORT, 0, report.data(), 10, 0);
    m.sendPacket(CHORE_RESYNC_MAP_WORDS, 0, counting.data(), 200, 0);
    out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].guaranteed);
    // Four bytes of type and tick plus 200 of payload. With the 201-byte cases above this fixes
    // the limit from both sides: 200 stays raw, 201 is packed.
    EXPECT_EQ(out[1].bytes.size(), 204u);
    EXPECT_EQ(out[1].bytes[0], 64);
}

TEST_F(Packets, APackedChoreExpandsToItsRawBytesAndTheLocalEchoIsNeverRead) {
    hostWithPeer();
    MultiplayerManager& m = gMultiplayerManager;
    // CHORE_PLAYER_NAME, 254 bytes: slot 2 and "Pear", packed as one literal
    // record of 8 bytes and a run of 246 zeros: p = 8 + 10 + 3 = 21.
    const Bytes packed = {0x7D, 10,   0,   0,   0,   21,  0, 0, 0, 254, 0, 0, 0,
                          7,    0x80, 2,   0,   0,   0,   'P', 'e', 'a', 'r', 245, 0, 0};
    // Checks the fixture itself: five bytes of marker, type and tick, then the 21 that p counts. A
    // miscounted array would otherwise be refused for its length and look like a fault in the
    // unpacking.
    ASSERT_EQ(packed.size(), 26u);
    fromPeer(packed);
    EXPECT_STREQ(m.playerNames[2], "Pear");
    EXPECT_EQ(m.refusedPackets[2], 0u);

    // What the library echoes of this machine's own is dropped before it is
    // looked at: not even a short packet is counted.
    platform::LoopbackNetwork::Message echo;
    // This machine hosts here, so HOST_ID is its own id and the message counts as an echo.
    echo.from = HOST_ID;
    echo.bytes = {0x7D, 1};
    net.deliver(0, echo);
    // Of the right size, unlike the first echo, but filled with 'X'. If it were read, it would
    // show up as a refusal or as a changed name, and both are checked below.
    echo.bytes = chorePacket(CHORE_PLAYER_NAME, 0, Bytes(254, 'X'));
    net.deliver(0, echo);
    m.receivePackets();
    EXPECT_EQ(m.refusedPackets[0] + m.refusedPackets[1] + m.refusedPackets[2], 0u);
    EXPECT_STREQ(m.playerNames[2], "Pear");
    EXPECT_EQ(m.sessionOpen, 1);
}

TEST_F(Packets, TicksOf24BitsAreTheNearestToTheOwnTick) {
    MultiplayerManager& m = gMultiplayerManager;
    // Only the low 24 bits of a tick travel, so WRAP + 5 and 5 look the same on the wire and the
    // receiver has to choose between them.
    constexpr int32_t WRAP = 1 << 24;
    struct Case {
        int32_t ownTick;
        int32_t sent;
        int32_t read;
    };
    // WRAP + 5 travels as 5: a machine at WRAP reads WRAP + 5, five ahead, while one at 0 reads
    // plain 5. WRAP - 3 travels as 0xFFFFFD, and a machine at WRAP + 10 takes it as 13 ticks back,
    // not nearly a whole wrap ahead.
    for (const Case& c : {Case{WRAP, WRAP + 5, WRAP + 5}, Case{0, WRAP + 5, 5}, Case{WRAP + 10, WRAP - 3, WRAP - 3}}) {
        SCOPED_TRACE(c.ownTick);
        restart();
        hostWithPeer();
        inGame(c.ownTick);
        // A chore of the peer's, queued (a wage rate), and its status.
        fromPeer(choreOf(CHORE_SET_PLAYER_VALUE, c.sent, {2, 5}));
        // The chore is looked up by type, as its place in the ring is not part of the test. A
        // later match overwrites found, so this relies on a single queued chore of that type.
        bool found = false;
        for (const ChoreSlot& s : m.ring)
            if (s.state == CHORE_SLOT_QUEUED && s.type == CHORE_SET_PLAYER_VALUE) found = s.dueTick == c.read;
        EXPECT_TRUE(found);
        // The same tick by a second route: a status is not queued in the ring but lands in
        // reportedTick for the peer's slot.
        fromPeer(statusPacket(c.sent, 0));
        EXPECT_EQ(m.reportedTick[2], c.read);
    }
}

// ---- Hostile packets ------------------------------------------------------------------

enum class Side { HOST, CLIENT };
// DROPPED means the session stays open, the sender's count rises by one per packet and the
// snapshot still matches. ENDED means the session and the network endpoint are closed and the
// player is told why.
enum class Outcome { DROPPED, ENDED };

struct Hostile {
    const char* what;
    // The role of the machine under test; the packet comes from the other end.
    Side side;
    Bytes bytes;
    Outcome outcome;
    // A CLIENT row must write 0 to get HOST_ID. Left at the default, its packet would come from
    // CLIENT_ID, which is not the peer there.
    uint32_t from = CLIENT_ID;  // 0: this row's peer, whichever it is
    int32_t repeat = 1;
};

// What a refused packet must leave as it was.
struct Snapshot {
    int32_t ids[PLAYER_SLOTS];
    int32_t local;
    uint32_t teams[PLAYER_SLOTS];
    uint32_t versions[PLAYER_SLOTS];
    uint32_t known[PLAYER_SLOTS];
    std::string names[PLAYER_SLOTS];
    int32_t writeIndex;
    int32_t latency;
    int32_t lag;
    int32_t ticks[PLAYER_SLOTS];
    int32_t horizons[PLAYER_SLOTS];
    int32_t rate;
    int32_t chosenMap;
    int32_t wait;
    // Compares every member, arrays included, so a field added here is checked at once but must
    // also be filled in snapshot(). The refusal counts are left out because a refused packet has
    // to change them.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
    const MultiplayerManager& m = gMultiplayerManager;
    Snapshot s{};
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i) {
        s.ids[i] = m.networkIds[i];
        s.teams[i] = m.teamWords[i];
        s.versions[i] = m.versionWords[i];
        s.known[i] = m.nameKnown[i];
        // Copied into a std::string, so the later comparison is of the text as it was and not of
        // the manager's live buffer.
        s.names[i] = m.playerNames[i];
        s.ticks[i] = m.reportedTick[i];
        s.horizons[i] = m.choreHorizon[i];
    }
    s.local = m.localPlayer;
    s.writeIndex = m.ringWriteIndex;
    s.latency = m.choreLatency;
    s.lag = m.lagEstimate;
    s.rate = m.sessionTickRate;
    s.chosenMap = m.chosenMapIndex;
    s.wait = m.waitRate;
    return s;
}

// p and n are written as given, never worked out from the records, so that a row can make them
// lie. The truthful pair for nameRecords is p = 8 + 13 = 21 and n = 254.
Bytes packedName(uint32_t p, uint32_t n, const Bytes& records) {
    Bytes b = {0x7D, CHORE_PLAYER_NAME, 0, 0, 0};
    putU32(b, p);
    putU32(b, n);
    for (uint8_t r : records) b.push_back(r);
    return b;
}

TEST_F(Packets, AHostilePacketIsRefusedAndCountedOrEndsTheSessionAndChangesNothingElse) {
    // Sound records that expand to 254 bytes, so that a row using them is wrong only in its p or
    // n.
    Bytes nameRecords = {7, 0x80, 2, 0, 0, 0, 'P', 'e', 'a', 'r', 245, 0, 0};
    Bytes noNul;
    putU32(noNul, 2);
    // The right size and the sender's own slot 2, leaving the missing terminator as the only thing
    // wrong.
    noNul.resize(4 + 250, 'A');
    Bytes nameOfOther;
    putText(nameOfOther, "Impostor", PLAYER_NAME_FIELD);
    const Bytes largest(PACKET_BUFFER_BYTES + 1, 2);
    // Most rows spoil one thing in an otherwise plausible packet. In "records past p" the first
    // record promises 20 literal bytes (19 + 1) where only 11 follow. The last two rows fix the
    // limit on refusals: 16 are borne, the 17th ends the session.
    const Hostile rows[] = {
        {"0 bytes", Side::HOST, {}, Outcome::DROPPED},
        {"1 byte", Side::HOST, {CHORE_SET_PLAYER_VALUE}, Outcome::DROPPED},
        {"3 bytes", Side::HOST, {CHORE_SET_PLAYER_VALUE, 0, 0}, Outcome::DROPPED},
        {"a chore one byte short", Side::HOST, chorePacket(CHORE_SET_PLAYER_VALUE, 200, {2, 0, 5}), Outcome::DROPPED},
        {"a chore one byte long", Side::HOST, chorePacket(CHORE_SET_PLAYER_VALUE, 200, {2, 0, 5, 0, 0}),
         Outcome::DROPPED},
        {"packed, p unlike the length", Side::HOST, packedName(22, 254, nameRecords), Outcome::DROPPED},
        {"packed, n above the buffer", Side::HOST, packedName(21, 1u << 20, nameRecords), Outcome::ENDED},
        {"packed, n unlike the type's size", Side::HOST, packedName(21, 253, nameRecords), Outcome::DROPPED},
        {"packed, records past p", Side::HOST, packedName(21, 254, {19, 0x80, 2, 0, 0, 0, 'P', 'e', 'a', 'r', 245, 0, 0}),
         Outcome::DROPPED},
        {"packed, too short for its head", Side::HOST, {0x7D, 10, 0, 0, 0, 8, 0, 0, 0, 254, 0, 0}, Outcome::DROPPED},
        {"a chore horizon of 3 bytes", Side::HOST, {120, 0, 0}, Outcome::DROPPED},
        {"a chore horizon of 5 bytes", Side::HOST, {120, 0, 0, 0, 0}, Outcome::DROPPED},
        {"a chore horizon from an id without a slot", Side::HOST, {120, 0, 0, 0}, Outcome::DROPPED, 0x7777},
        {"type 121", Side::HOST, {121, 0, 0, 0}, Outcome::DROPPED},
        {"type 122", Side::HOST, {122, 0, 0, 0}, Outcome::DROPPED},
        {"type 123", Side::HOST, {123, 0, 0, 0}, Outcome::DROPPED},
        {"type 124", Side::HOST, {124, 0, 0, 0}, Outcome::DROPPED},
        {"type 125", Side::HOST, {125, 0, 0, 0}, Outcome::DROPPED},
        {"a status of 4 bytes", Side::HOST, {0, 1, 0, 0}, Outcome::DROPPED},
        {"a status of 6 bytes", Side::HOST, {0, 1, 0, 0, 5, 0}, Outcome::DROPPED},
        {"a ping of 3 bytes", Side::HOST, {0x7E, 1, 0}, Outcome::DROPPED},
        {"system message 5 of 8 bytes", Side::HOST, {5, 0, 0, 0, 1, 0, 0, 0}, Outcome::DROPPED,
         platform::NET_SYSTEM_ID},
        {"a chore from an id without a slot", Side::HOST, choreOf(CHORE_SET_PLAYER_VALUE, 200, {2, 5}),
         Outcome::DROPPED, 0x7777},
        {"a message larger than any packet", Side::HOST, largest, Outcome::ENDED},
        {"CHORE_ASSIGN_PLAYER_SLOT 0", Side::CLIENT, choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {0}), Outcome::ENDED, 0},
        {"CHORE_ASSIGN_PLAYER_SLOT 5", Side::CLIENT, choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {5}), Outcome::ENDED, 0},
        {"CHORE_ASSIGN_PLAYER_SLOT from a client", Side::HOST, choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {3}),
         Outcome::DROPPED},
        {"CHORE_DROP_PLAYER of the local slot", Side::CLIENT, choreOf(CHORE_DROP_PLAYER, 0, {2, 61}),
         Outcome::DROPPED, 0},
        {"CHORE_DROP_PLAYER from a client", Side::HOST, choreOf(CHORE_DROP_PLAYER, 0, {1, 61}), Outcome::DROPPED},
        {"CHORE_DROP_PLAYER of slot 9", Side::CLIENT, choreOf(CHORE_DROP_PLAYER, 0, {9, 61}), Outcome::ENDED, 0},
        {"CHORE_PLAYER_NAME without a NUL", Side::HOST, chorePacket(CHORE_PLAYER_NAME, 0, noNul), Outcome::DROPPED},
        {"CHORE_PLAYER_NAME of another slot", Side::HOST, choreOf(CHORE_PLAYER_NAME, 0, {1}, nameOfOther),
         Outcome::DROPPED},
        {"CHORE_PLAYER_TEAMS of team 9", Side::HOST, choreOf(CHORE_PLAYER_TEAMS, 0, {9, 0}), Outcome::DROPPED},
        {"CHORE_KICK_PLAYER from a client", Side::HOST, choreOf(CHORE_KICK_PLAYER, 0, {1}), Outcome::DROPPED},
        {"CHORE_GAME_SETUP from a client", Side::HOST, choreOf(CHORE_GAME_SETUP, 0, {1, 10, 40}), Outcome::DROPPED},
        {"CHORE_SESSION_SETTINGS from a client", Side::HOST, choreOf(CHORE_SESSION_SETTINGS, 0, {}),
         Outcome::DROPPED},
        {"CHORE_PLAYER_TABLE from a client", Side::HOST, choreOf(CHORE_PLAYER_TABLE, 0, {}), Outcome::DROPPED},
        {"item checksums of a count unlike the split categories", Side::HOST,
         chorePacket(CHORE_ITEM_CHECKSUMS, 0, Bytes(24, 0)), Outcome::ENDED},
        {"16 short packets", Side::HOST, {0, 1}, Outcome::DROPPED, CLIENT_ID, 16},
        {"17 short packets", Side::HOST, {0, 1}, Outcome::ENDED, CLIENT_ID, 17},
    };
    for (const Hostile& row : rows) {
        SCOPED_TRACE(row.what);
        // An ENDED row leaves the session closed and a DROPPED one leaves a count behind, so each
        // row needs a fresh start.
        restart();
        if (row.side == Side::HOST) hostWithPeer();
        else joinPeer();
        inGame(500);
        MultiplayerManager& m = gMultiplayerManager;
        const uint32_t from = row.from != 0 ? row.from : (row.side == Side::HOST ? CLIENT_ID : HOST_ID);
        // Looked up before delivery, while the ids are untouched. The result indexes
        // refusedPackets even for senders without a slot, so those refusals are counted too.
        const int32_t countedSlot = m.slotOfPlayerId(from);
        const Snapshot before = snapshot();
        // All copies are queued first and then read by a single receivePackets(), so the 17 short
        // packets meet the limit within one call.
        for (int32_t k = 0; k < row.repeat; ++k) {
            platform::LoopbackNetwork::Message msg;
            msg.from = from;
            msg.bytes = row.bytes;
            net.deliver(0, msg);
        }
        m.receivePackets();
        if (row.outcome == Outcome::ENDED) {
            EXPECT_EQ(m.sessionOpen, 0);
            EXPECT_EQ(gGameMode.requestedState, 106) << "back to the main screen";
            EXPECT_NE(std::string(m.sessionLine).find("damaged"), std::string::npos) << m.sessionLine;
            EXPECT_FALSE(net.endpoints[0].open) << "the network closed";
            // Once the session has ended, the counts and the snapshot are not compared.
            continue;
        }
        EXPECT_EQ(m.sessionOpen, 1);
        EXPECT_EQ(m.refusedPackets[countedSlot], static_cast<uint32_t>(row.repeat));
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(Packets, OnlyTheHostsTeamTableIsTheSessions) {
    // Each machine names its own team; the flag that makes the table the
    // session's counts from the host alone.
    Bytes teams;
    // One word per slot, starting with slot 0. The host's table is expected to hold each slot's
    // own number beforehand, so slots 1 to 3 show whether the 4s were taken; slot 4 reads 4 either
    // way.
    for (uint32_t t : {0u, 4u, 4u, 4u, 4u}) putU32(teams, t);
    for (const bool peerHosts : {false, true}) {
        SCOPED_TRACE(peerHosts ? "from the host" : "from a client");
        restart();
        if (peerHosts) joinPeer();
        else hostWithPeer();
        inGame(500);
        MultiplayerManager& m = gMultiplayerManager;
        // The host sits in slot 1 and the joined client in slot 2.
        const int32_t peerSlot = peerHosts ? 1 : 2;
        // Team 3 for the sender, then the flag set to 1, then the table. Both peers send the same
        // bytes, so only the sender's role can make the difference.
        fromPeer(choreOf(CHORE_PLAYER_TEAMS, 0, {3, 1}, teams));
        // The sender's own team is taken in both cases; a client's flagged table is passed over
        // without losing the rest of the chore.
        EXPECT_EQ(m.teamWords[peerSlot], 3u);
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
            EXPECT_EQ(m.hostTeamWords[s], peerHosts ? 4u : static_cast<uint32_t>(s)) << s;
    }
}

}  // namespace
