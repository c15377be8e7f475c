// The network's costs: a chore packed from request words and unpacked back
// into them, for every type, beside a plain copy of the same bytes; the
// run-length packing of the large synchronisation chores; a chore's round
// trip between two ENet endpoints on 127.0.0.1; and the bytes a quiet
// session puts on the wire per tick, as the backend counts them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "bench_arguments.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "platform/clock.h"
#include "platform/netsession.h"
#include "session/game_session.h"
#include "support/game_reset.h"

namespace {

using Bytes = std::vector<uint8_t>;

void sampleRequest() {
    MultiplayerManager& m = gMultiplayerManager;
    const uint32_t words[CHORE_REQUEST_WORDS] = {123, 456, 7, 3, 0x1234, 0x89ABCDEF};
    std::memcpy(m.choreArgs, words, sizeof words);
    for (size_t i = 0; i < sizeof m.choreBytes; ++i) m.choreBytes[i] = static_cast<uint8_t>(i * 7 / 5);
}

// Pack from the request words, then the same fields back: the execute pass
// is told the chore failed, so that it unpacks and acts on nothing.
void packAndUnpack(int32_t type) {
    MultiplayerManager& m = gMultiplayerManager;
    m.currentSlot = CHORE_IMMEDIATE_SLOT;
    m.choreMode = CHORE_MODE_PACK;
    m.parameterOffset = 0;
    m.choreFailed = 0;
    CHORE_HANDLERS[static_cast<size_t>(type)]();
    m.choreMode = CHORE_MODE_EXECUTE;
    m.parameterOffset = 0;
    m.choreFailed = 1;
    CHORE_HANDLERS[static_cast<size_t>(type)]();
}

// Once for the whole program: packing and the refused execute pass change
// no record, and a reset per run would cost more than the runs.
void prepare() {
    static bool reset = false;
    if (!reset) support::resetGame();
    reset = true;
    // Every category split: the item checksums at their largest.
    for (uint8_t& f : gMultiplayerManager.splitFlags) f = 1;
    sampleRequest();
}

void BM_PackUnpack(benchmark::State& state, int32_t type) {
    prepare();
    const int32_t n = choreParameterSize(type);
    for (auto _ : state) {
        packAndUnpack(type);
        benchmark::DoNotOptimize(gMultiplayerManager.choreArgs);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * n);
    state.counters["bytes"] = n;
}

// The reference: the same bytes copied in and copied out.
void BM_CopyReference(benchmark::State& state, int32_t type) {
    prepare();
    const size_t n = static_cast<size_t>(choreParameterSize(type));
    Bytes a(n + 1, 3);
    Bytes b(n + 1);
    Bytes c(n + 1);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::ClobberMemory();
        std::memcpy(c.data(), b.data(), n);
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
    state.counters["bytes"] = static_cast<double>(n);
}

// The large synchronisation records as they would go: a player record and
// the session block of a game just started, and the item checksums, which
// look like noise.
Bytes largeRecord(int32_t type) {
    support::resetGame();
    gGameSession.resetPlayersForNewGame();
    gGameSession.initPlayerGoodsPrices();
    Bytes b(static_cast<size_t>(type == CHORE_ITEM_CHECKSUMS ? 74460 : choreRow(type).size), 0);
    if (type == CHORE_RESYNC_PLAYER_RECORD) {
        b[0] = 1;
        std::memcpy(b.data() + 4, &gGameSession.players[1], b.size() - 4);
    } else if (type == CHORE_RESYNC_SESSION_BLOCK) {
        std::memcpy(b.data() + 4, reinterpret_cast<const uint8_t*>(&gGameSession.tail) + 156, b.size() - 4);
    } else {
        uint32_t x = 2463534242u;
        for (size_t i = 0; i + 4 <= b.size(); i += 4) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::memcpy(b.data() + i, &x, 4);
        }
    }
    return b;
}

void BM_RlePack(benchmark::State& state, int32_t type) {
    const Bytes raw = largeRecord(type);
    Bytes out(Compressor::rlePackBound(static_cast<uint32_t>(raw.size())));
    uint32_t packed = 0;
    for (auto _ : state) {
        packed = gCompressor.rlePack(raw.data(), out.data(), static_cast<uint32_t>(raw.size()), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
    state.counters["packed_share"] = static_cast<double>(packed) / static_cast<double>(raw.size());
}

void BM_RleUnpack(benchmark::State& state, int32_t type) {
    const Bytes raw = largeRecord(type);
    Bytes packed(Compressor::rlePackBound(static_cast<uint32_t>(raw.size())));
    packed.resize(gCompressor.rlePack(raw.data(), packed.data(), static_cast<uint32_t>(raw.size()), packed.size()));
    Bytes out(raw.size());
    for (auto _ : state) {
        if (gCompressor.rleUnpack(packed.data(), packed.size(), out.data(), out.size()) !=
            static_cast<int32_t>(raw.size()))
            state.SkipWithError("unpack failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}

void BM_CopyLarge(benchmark::State& state, int32_t type) {
    const Bytes raw = largeRecord(type);
    Bytes out(raw.size());
    for (auto _ : state) {
        std::memcpy(out.data(), raw.data(), raw.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}

// A 14-byte chore and its answer between two ENet endpoints on 127.0.0.1.
platform::NetResult waitFor(const platform::NetBackend& b, uint8_t* buffer, size_t room) {
    for (int32_t i = 0; i < 2000000; ++i) {
        uint32_t from = 0;
        uint32_t to = 0;
        size_t size = room;
        const platform::NetResult r = b.receive(b.context, &from, &to, buffer, &size);
        if (r != platform::NET_NO_MESSAGES) return r;
    }
    return platform::NET_TIMED_OUT;
}

void BM_LoopbackRoundTrip(benchmark::State& state) {
    platform::EnetEndpoint hostEnd;
    platform::EnetEndpoint clientEnd;
    const platform::NetBackend host = hostEnd.backend();
    const platform::NetBackend client = clientEnd.backend();
    uint16_t port = 0;
    if (host.host(host.context, "127.0.0.1", 0, 2, &port) != platform::NET_OK) {
        state.SkipWithError("cannot host on 127.0.0.1");
        return;
    }
    std::atomic<bool> joined{false};
    platform::NetResult joinResult = platform::NET_FAILED;
    std::thread joining([&] {
        joinResult = client.join(client.context, "127.0.0.1", port, 3000);
        joined = true;
    });
    uint8_t buffer[64];
    for (int32_t i = 0; i < 1000 && !joined; ++i) {
        uint32_t from = 0;
        uint32_t to = 0;
        size_t size = sizeof buffer;
        host.receive(host.context, &from, &to, buffer, &size);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    joining.join();
    uint32_t hostId = 0;
    uint32_t clientId = 0;
    if (joinResult != platform::NET_OK || host.createPlayer(host.context, &hostId) != platform::NET_OK ||
        client.createPlayer(client.context, &clientId) != platform::NET_OK) {
        state.SkipWithError("the join failed");
        return;
    }
    // A build's chore packet: the type, the due tick and ten bytes.
    uint8_t chore[14] = {CHORE_BUILD_STRUCTURE, 0x10, 0x02, 0, 250, 0, 240, 0, 0xCE, 0x01, 3, 0, 0, 0};
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.send(client.context, clientId, hostId, chore, sizeof chore, true);
        if (waitFor(host, buffer, sizeof buffer) != platform::NET_OK) state.SkipWithError("no chore came");
        host.send(host.context, hostId, clientId, buffer, sizeof chore, true);
        if (waitFor(client, buffer, sizeof buffer) != platform::NET_OK) state.SkipWithError("no answer came");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The round trip in ticks of 25 ms (rate 40).
    if (state.iterations() > 0)
        state.counters["ticks_at_40"] = seconds / static_cast<double>(state.iterations()) * 40.0;
}

// A quiet session for a minute of game time: each side sends its status ten
// times a second, a ping a second (the other answers), two chores a second
// and a checksum report every 200 ticks. This machine runs its own sends;
// the other machine's are the same packets sent from its endpoint.
void BM_QuietSessionBytesPerTick(benchmark::State& state) {
    constexpr int32_t TICKS = 2400;
    constexpr uint32_t TICK_MS = 25;
    double perTick = 0;
    double eachWay = 0;
    for (auto _ : state) {
        support::resetGame();
        platform::LoopbackNetwork net;
        platform::FakeClock clock;
        clock.ms = 1000;
        const platform::ScopedClock scoped(clock.source());
        const platform::NetBackend mine = net.backend(0);
        const platform::NetBackend theirs = net.backend(1);
        uint16_t port = 0;
        mine.host(mine.context, "", 2300, 2, &port);
        theirs.join(theirs.context, "h", port, 0);
        platform::installNetBackend(mine);
        MultiplayerManager& m = gMultiplayerManager;
        m.sessionOpen = 1;
        m.isHost = 1;
        m.networkIds[1] = static_cast<int32_t>(platform::NET_HOST_PLAYER_ID);
        m.networkIds[2] = static_cast<int32_t>(platform::NET_HOST_PLAYER_ID + 1);
        m.localPlayer = 1;
        m.localPlayerId = platform::NET_HOST_PLAYER_ID;
        m.hostPlayerId = platform::NET_HOST_PLAYER_ID;
        m.choreLatency = 20;
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
        const uint8_t report[14] = {CHORE_CHECKSUM_REPORT};
        for (int32_t tick = 1; tick <= TICKS; ++tick) {
            clock.ms += TICK_MS;
            gGameMode.gameTick = tick;
            m.serviceConnection();
            if (tick % 20 == 0) {
                m.choreArgs[0] = 250;
                m.choreArgs[1] = 240;
                m.choreArgs[2] = 462;
                m.choreArgs[3] = 3;
                m.issueChore(CHORE_BUILD_STRUCTURE);
            }
            if (tick % 200 == 0) m.sendPacket(CHORE_CHECKSUM_REPORT, 0, report + 4, 10, 0);
            // The other machine: the same packets.
            if (tick % 4 == 0) {
                const uint8_t status[STATUS_BYTES] = {0, static_cast<uint8_t>(tick), 0, 0, 0};
                theirs.send(theirs.context, 0, 0, status, sizeof status, false);
            }
            if (tick % 40 == 0) {
                const uint8_t ping[PING_BYTES] = {PING_BYTE, static_cast<uint8_t>(tick / 40)};
                theirs.send(theirs.context, 0, 0, ping, sizeof ping, true);
            }
            if (tick % 20 == 10) {
                const uint8_t chore[14] = {CHORE_BUILD_STRUCTURE, static_cast<uint8_t>(tick + 20), 0, 0, 250};
                theirs.send(theirs.context, 0, 0, chore, sizeof chore, true);
            }
            if (tick % 200 == 100) theirs.send(theirs.context, 0, 0, report, sizeof report, false);
            // This machine takes what came and answers the pings; the other
            // answers this one's.
            m.receivePackets();
            platform::LoopbackNetwork::Message msg;
            while (net.take(1, &msg))
                if (msg.bytes.size() == PING_BYTES && msg.bytes[0] == PING_BYTE) {
                    const uint8_t pong[PING_BYTES] = {PONG_BYTE, msg.bytes[1]};
                    theirs.send(theirs.context, 0, 0, pong, sizeof pong, true);
                }
            for (ChoreSlot& s : m.ring) s.state = isChoreSlotQueued(s.state) ? CHORE_SLOT_DONE : s.state;
        }
        uint64_t sentHere = 0;
        uint64_t sentThere = 0;
        uint64_t unused = 0;
        mine.traffic(mine.context, &sentHere, &unused);
        theirs.traffic(theirs.context, &sentThere, &unused);
        perTick = static_cast<double>(sentHere + sentThere) / TICKS;
        eachWay = static_cast<double>(sentHere) / TICKS;
        platform::installNetBackend(platform::nullNetBackend());
    }
    state.counters["bytes_per_tick_both_ways"] = perTick;
    state.counters["bytes_per_tick_each_way"] = eachWay;
}

}  // namespace

int main(int argc, char** argv) {
    for (int32_t type = 0; type < CHORE_TYPE_COUNT; ++type) {
        const std::string name = choreRow(type).name;
        benchmark::RegisterBenchmark(("PackUnpack/" + name).c_str(), BM_PackUnpack, type)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(("CopyReference/" + name).c_str(), BM_CopyReference, type)
            ->Unit(benchmark::kNanosecond);
    }
    for (int32_t type : {CHORE_RESYNC_PLAYER_RECORD, CHORE_RESYNC_SESSION_BLOCK, CHORE_ITEM_CHECKSUMS}) {
        const std::string name = choreRow(type).name;
        benchmark::RegisterBenchmark(("RlePack/" + name).c_str(), BM_RlePack, type)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RleUnpack/" + name).c_str(), BM_RleUnpack, type)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("CopyLarge/" + name).c_str(), BM_CopyLarge, type)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("LoopbackRoundTrip", BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("QuietSessionBytesPerTick", BM_QuietSessionBytesPerTick)->Iterations(1);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    support::resetGame();
    return 0;
}
