/*
 * Builds packets byte by byte and runs the far end of the session, so that a test can drive the
 * one real manager, gMultiplayerManager, as a peer would. Bytes go in through fromPeer, which
 * injects and receives in one step, and come back through sent, which empties the peer's inbox.
 * SetUp's restart has to install the clock, the backend and the texts before hostWithPeer or
 * joinPeer opens a session; each of these two drains the inbox at its end, so a test starts with
 * no set-up traffic.
 */
#include "net_fixture.h"

#include "app/game_mode.h"
#include "gfx/text_table.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "net/session_texts.h"
#include "support/game_reset.h"
#include "support/text_table_writer.h"

namespace net_test {

void putU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bits above the low 24 are lost: tick 2^24 + 130 goes out as 130, and the receiver rebuilds the
// rest from its own tick.
void putTick(Bytes& b, int32_t tick) {
    const uint32_t t = static_cast<uint32_t>(tick);
    b.push_back(static_cast<uint8_t>(t));
    b.push_back(static_cast<uint8_t>(t >> 8));
    b.push_back(static_cast<uint8_t>(t >> 16));
}

// A text of `size` bytes or more is cut and then has no closing NUL.
void putText(Bytes& b, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

Bytes chorePacket(int32_t type, int32_t dueTick, const Bytes& parameters) {
    Bytes b{static_cast<uint8_t>(type)};
    putTick(b, dueTick);
    for (uint8_t byte : parameters) b.push_back(byte);
    return b;
}

Bytes choreOf(int32_t type, int32_t dueTick, const std::vector<uint32_t>& words, const Bytes& bytes) {
    const ChoreRow& row = choreRow(type);
    Bytes p;
    // Runs on across all byte fields, so a second one continues in `bytes` where the first
    // stopped; once `bytes` is used up, zeros follow.
    size_t byteAt = 0;
    for (int32_t i = 0; i < row.fieldCount; ++i) {
        const ChoreField& f = row.fields[i];
        if (f.word == CHORE_FIELD_BYTES) {
            for (int32_t k = 0; k < f.length; ++k) p.push_back(byteAt < bytes.size() ? bytes[byteAt++] : 0);
            continue;
        }
        // A word the caller left out is sent as 0. Low byte first: 0x1234 in a field of width 2
        // becomes 34 12.
        const uint32_t v = static_cast<size_t>(f.word) < words.size() ? words[static_cast<size_t>(f.word)] : 0;
        for (int32_t k = 0; k < f.width; ++k) p.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
    // The receiver drops a chore that is not exactly its type's size, so the parameters are
    // brought to that size.
    p.resize(static_cast<size_t>(choreParameterSize(type)), 0);
    return chorePacket(type, dueTick, p);
}

Bytes statusPacket(int32_t tick, int32_t lag) {
    Bytes b{STATUS_KIND};
    putTick(b, tick);
    // The lag travels as one signed byte: -3 is sent as FD.
    b.push_back(static_cast<uint8_t>(static_cast<int8_t>(lag)));
    return b;
}

Bytes pingPacket(uint8_t sequence) { return {PING_BYTE, sequence}; }
Bytes pongPacket(uint8_t sequence) { return {PONG_BYTE, sequence}; }

Bytes playerDestroyed(uint32_t id) {
    Bytes b;
    putU32(b, platform::NET_SYSTEM_PLAYER_DESTROYED);
    putU32(b, 1);
    putU32(b, id);
    return b;
}

void NetTest::SetUp() { restart(); }

void NetTest::restart() {
    support::resetGame();
    net.reset();
    answerJoin_ = false;
    clock = platform::FakeClock{};
    clock.ms = 1000;
    // Tests move time through clock.ms, so the source must follow this member and not a copy.
    platform::installClock(clock.source());
    platform::installNetBackend(net.backend(0));
    net.onDeliver = answer;
    net.onDeliverContext = this;
    loadTexts();
}

void NetTest::TearDown() {
    // Unhooked first, so that nothing delivered during the reset calls back into this fixture.
    net.onDeliver = nullptr;
    support::resetGame();
    // The fake clock ends with the fixture; the next test must not read it.
    platform::installClock(platform::systemClock());
}

void NetTest::loadTexts() {
    support::TextSections sections;
    sections[74].resize(49);
    sections[74][48] = "Newcomer";
    for (const SessionText& t : SESSION_TEXTS) {
        std::vector<std::string>& strings = sections[t.section];
        // Grows only, so rows may come in any order and "Newcomer" keeps its place; gaps stay
        // empty strings.
        if (strings.size() <= static_cast<size_t>(t.string)) strings.resize(static_cast<size_t>(t.string) + 1);
        strings[static_cast<size_t>(t.string)] = t.english;
    }
    const Bytes table = support::buildTextTable(sections);
    gTextTable.loadFromBytes(table.data(), table.size());
}

void NetTest::answer(void* context, int32_t toIndex) {
    auto* self = static_cast<NetTest*>(context);
    if (!self->answerJoin_ || toIndex != PEER) return;
    // The host's side of the handshake: a join request is accepted.
    platform::LoopbackNetwork::Endpoint& peer = self->net.endpoints[PEER];
    if (peer.inbox.empty() || peer.inbox.back().bytes.empty() || peer.inbox.back().bytes[0] != CHORE_JOIN_REQUEST)
        return;
    // Cleared before the reply, so one request gets one answer even if the injection triggers this
    // hook again.
    self->answerJoin_ = false;
    self->net.inject(PEER, chorePacket(CHORE_JOIN_ACCEPTED, 0, {}));
}

void NetTest::hostWithPeer() {
    MultiplayerManager& m = gMultiplayerManager;
    m.parseCommandLine("+host 2300");
    ASSERT_EQ(m.sessionOpen, 1);
    ASSERT_EQ(m.localPlayer, 1);
    const platform::NetBackend peer = net.backend(PEER);
    ASSERT_EQ(peer.join(peer.context, "h", 2300, 0), platform::NET_OK);
    fromPeer(choreOf(CHORE_SESSION_SETUP, 0, {1}));
    fromPeer(choreOf(CHORE_PLAYER_VERSION, 0, {196632}));
    Bytes name;
    putText(name, "Peer", PLAYER_NAME_FIELD);
    fromPeer(choreOf(CHORE_PLAYER_NAME, 0, {2}, name));
    ASSERT_EQ(m.networkIds[2], static_cast<int32_t>(CLIENT_ID));
    ASSERT_EQ(m.nameKnown[2], 1u);
    sent();
}

void NetTest::joinPeer() {
    MultiplayerManager& m = gMultiplayerManager;
    const platform::NetBackend peer = net.backend(PEER);
    uint16_t port = 0;
    ASSERT_EQ(peer.host(peer.context, "", 2300, 2, &port), platform::NET_OK);
    // Must be set before the command line is parsed: joinAccepted is checked right after, so the
    // answer has to arrive during that call.
    answerJoin_ = true;
    m.parseCommandLine("+connect h:2300");
    ASSERT_EQ(m.sessionOpen, 1);
    ASSERT_EQ(m.joinAccepted, 1);
    // The host's set-up of this machine, as the host sends it.
    fromPeer(choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {2}));
    Bytes table;
    // Five ids for slots 0 to 4, with the host in 1, this machine in 2 and FFFFFFFF where nobody
    // sits; with the ten bytes and five words below, 20 + 10 + 20 = 50 bytes.
    for (uint32_t id : {0xFFFFFFFFu, HOST_ID, CLIENT_ID, 0xFFFFFFFFu, 0xFFFFFFFFu}) putU32(table, id);
    for (int i = 0; i < 10; ++i) table.push_back(i == 1 || i == 2 ? 1 : 0);
    for (int i = 0; i < 5; ++i) putU32(table, 0);
    fromPeer(choreOf(CHORE_PLAYER_TABLE, 0, {}, table));
    fromPeer(choreOf(CHORE_REQUEST_PLAYER_INFO, 0, {}));
    fromPeer(choreOf(CHORE_PLAYER_VERSION, 0, {196632}));
    Bytes name;
    putText(name, "Host", PLAYER_NAME_FIELD);
    fromPeer(choreOf(CHORE_PLAYER_NAME, 0, {1}, name));
    ASSERT_EQ(m.localPlayer, 2);
    ASSERT_EQ(m.nameKnown[1], 1u);
    sent();
}

void NetTest::inGame(int32_t tick) {
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameMode.gameTick = tick;
}

void NetTest::fromPeer(const Bytes& bytes, bool guaranteed) {
    net.inject(PEER, bytes, guaranteed);
    gMultiplayerManager.receivePackets();
}

std::vector<platform::LoopbackNetwork::Message> NetTest::sent() {
    std::vector<platform::LoopbackNetwork::Message> out;
    platform::LoopbackNetwork::Message m;
    while (net.take(PEER, &m)) out.push_back(m);
    return out;
}

// Drains the inbox through sent, so a call to sent right after it finds nothing.
std::vector<int32_t> NetTest::sentChoreTypes() {
    std::vector<int32_t> types;
    for (const auto& m : sent()) {
        if (m.from == platform::NET_SYSTEM_ID || m.bytes.empty()) continue;
        // Read as signed, so bytes from 0x80 up turn negative and fail the range test below.
        const int32_t first = static_cast<int8_t>(m.bytes[0]);
        // A packed chore carries its type in the second byte.
        if (first == PACKED_CHORE_BYTE && m.bytes.size() > 1) types.push_back(m.bytes[1]);
        else if (first >= 2 && first < CHORE_TYPE_COUNT) types.push_back(first);
    }
    return types;
}

}  // namespace net_test
