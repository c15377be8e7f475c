// Any bytes as a message from the peer into an open loopback session, and
// the queued chores they leave run at their ticks. The first byte chooses
// the side: bit 0 this machine joined (the peer hosts) rather than hosts,
// bit 1 the message comes from the network library itself (a system
// message) rather than the peer. Nothing is read or written outside its
// buffer, and after each input the ring and the player table hold
// together: queued chores of a type that queues, for a player 1-4; no id
// in two slots; every name ended in its field; the measures in range.
#include <cstdlib>
#include <cstring>

#include "app/compressor.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "fuzz_target.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "platform/netsession.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace {

constexpr uint32_t HOST_ID = platform::NET_HOST_PLAYER_ID;
constexpr uint32_t CLIENT_ID = platform::NET_HOST_PLAYER_ID + 1;
constexpr int32_t TICK = 500;

void check(bool condition) {
    if (!condition) std::abort();
}

platform::LoopbackNetwork& network() {
    static platform::LoopbackNetwork net;
    return net;
}

// A session of two, set up as the chores would leave it.
void openSession(bool joined) {
    MultiplayerManager& m = gMultiplayerManager;
    m.reset();
    platform::LoopbackNetwork& net = network();
    net.reset();
    const platform::NetBackend host = net.backend(joined ? 1 : 0);
    const platform::NetBackend client = net.backend(joined ? 0 : 1);
    uint16_t port = 0;
    host.host(host.context, "", 2300, 2, &port);
    client.join(client.context, "h", port, 0);
    platform::installNetBackend(net.backend(0));
    m.sessionOpen = 1;
    m.isHost = joined ? 0 : 1;
    m.joinAccepted = 1;
    for (int32_t& id : m.networkIds) id = -1;
    m.networkIds[1] = static_cast<int32_t>(HOST_ID);
    m.networkIds[2] = static_cast<int32_t>(CLIENT_ID);
    m.localPlayer = joined ? 2 : 1;
    m.localPlayerId = joined ? CLIENT_ID : HOST_ID;
    m.hostPlayerId = HOST_ID;
    m.choreLatency = 35;
    for (int32_t s = 1; s <= 2; ++s) {
        m.nameKnown[s] = 1;
        m.versionWords[s] = 196632;
    }
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameMode.gameTick = TICK;
}

void checkConsistent() {
    const MultiplayerManager& m = gMultiplayerManager;
    check(m.sessionOpen == 0 || m.sessionOpen == 1);
    check(m.ringWriteIndex >= 0 && m.ringWriteIndex < CHORE_RING_SLOTS);
    for (const ChoreSlot& s : m.ring) {
        if (!isChoreSlotQueued(s.state)) continue;
        check(isChoreType(s.type) && !isImmediateForm(choreRow(s.type).form));
        check(s.issuingSlot >= 1 && s.issuingSlot < PLAYER_SLOTS);
    }
    check(m.localPlayer >= 0 && m.localPlayer < PLAYER_SLOTS);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        check(std::memchr(m.playerNames[s], 0, PLAYER_NAME_BYTES) != nullptr);
        check(m.teamWords[s] <= 4);
        for (int32_t t = s + 1; t < PLAYER_SLOTS; ++t) check(m.networkIds[s] == -1 || m.networkIds[s] != m.networkIds[t]);
    }
    check(m.networkIds[0] == -1);
    check(m.lagEstimate >= 0 && m.lagEstimate <= 45);
    check(m.choreLatency >= 0 && m.choreLatency <= 55);
    check(m.sessionTickRate >= 15 && m.sessionTickRate <= 40);
    check(m.autosaveMinutes == 0 || m.autosaveMinutes == 5 || m.autosaveMinutes == 10 || m.autosaveMinutes == 20);
}

void putTick(FuzzInput& b, int32_t tick) {
    for (int i = 0; i < 3; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(tick) >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        support::resetGame();
        buildDefinitions();
        static support::SmallWorld world(100);
        ready = true;
    }
    if (size == 0) return 0;
    const bool joined = (data[0] & 1) != 0;
    const bool system = (data[0] & 2) != 0;
    openSession(joined);
    platform::LoopbackNetwork::Message message;
    message.from = system ? platform::NET_SYSTEM_ID : (joined ? HOST_ID : CLIENT_ID);
    message.bytes.assign(data + 1, data + size);
    network().deliver(0, message);
    gMultiplayerManager.receivePackets();
    checkConsistent();
    // What was queued runs at its tick, as the world tick would meet it.
    for (int32_t i = 0; i < 3 && gMultiplayerManager.sessionOpen != 0; ++i) {
        gGameMode.gameTick = TICK + (1 << 23) - 2 + i;
        gMultiplayerManager.runDueChores();
        checkConsistent();
    }
    platform::installNetBackend(platform::nullNetBackend());
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Every chore type raw, and packed where it goes packed, as the host's
    // peer (0) and as the joined machine's (1), due a few ticks ahead.
    for (int32_t type = 2; type < CHORE_TYPE_COUNT; ++type) {
        const int32_t n = choreParameterSize(type);
        const int32_t due = isImmediateForm(choreRow(type).form) ? 0 : TICK + 40;
        FuzzInput raw = {static_cast<uint8_t>(type % 2), static_cast<uint8_t>(type)};
        putTick(raw, due);
        for (int32_t i = 0; i < n; ++i) raw.push_back(i < 4 ? 2 : 0);
        seeds.push_back(raw);
        if (n <= PACKED_ABOVE) continue;
        FuzzInput packed = {static_cast<uint8_t>(type % 2), PACKED_CHORE_BYTE, static_cast<uint8_t>(type)};
        putTick(packed, due);
        std::vector<uint8_t> block(Compressor::rlePackBound(static_cast<uint32_t>(n)));
        const uint32_t p = gCompressor.rlePack(raw.data() + 5, block.data(), static_cast<uint32_t>(n), block.size());
        packed.insert(packed.end(), block.begin(), block.begin() + p);
        seeds.push_back(packed);
    }
    FuzzInput status = {0, STATUS_KIND};
    putTick(status, TICK + 3);
    status.push_back(12);
    seeds.push_back(status);
    seeds.push_back({0, PING_BYTE, 7});
    seeds.push_back({1, PONG_BYTE, 0});
    seeds.push_back({3, 5, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x10, 0, 0});
    seeds.push_back({3, 1, 1, 0, 0});
}
