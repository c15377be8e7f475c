// Chores as a hostile peer or a script may bring them: any type byte, due
// tick, length and parameters stored as the packet receiver stores them on
// the first machine of a session, and any request words and name bytes
// queued for a player outside one, in a game or in the map editor, then run
// at their ticks. Nothing reads or writes outside its array, the ring keeps
// its shape, and no queued chore is lost to another.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "fuzz_target.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// A small settlement of two players: a structure each, colonists, a fly.
void prepareWorld() {
    support::resetGame();
    buildDefinitions();
    static support::ScopedStructureTypes types;
    StructureTypeDef plain = support::testStructureType(2);
    plain.price = 300;
    plain.powerUse = 2;
    types.add(support::TEST_TYPE_A, plain).add(117, support::testStructureType(3));
    static support::SmallWorld world(support::SmallWorld::StartedMap{});
    world.seeAll().walkableSquare(230, 230, 40);
    world.placeStructure(240, 240, support::TEST_TYPE_A, 1).placeStructure(250, 240, support::TEST_TYPE_A, 2);
    for (int32_t k = 0; k < 4; ++k) support::SmallWorld::placePeep(1 + k, 240 + 2 * k, 250, 1 + k % 2);
    support::SmallWorld::placePeep(55, 248, 252, 1);
    world.flyLine(21, 2, 260, 260);
    gGameSession.players[1].credits = 50000;
    gGameSession.players[2].credits = 50000;
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

void session(bool open) {
    MultiplayerManager& m = gMultiplayerManager;
    m.sessionOpen = open ? 1 : 0;
    for (int32_t& id : m.networkIds) id = -1;
    m.networkIds[1] = 1;
    if (open) m.networkIds[2] = 2;
    m.localPlayer = 1;
    m.localPlayerId = 1;
}

void checkRing() {
    const MultiplayerManager& m = gMultiplayerManager;
    check(m.ringWriteIndex >= 0 && m.ringWriteIndex < CHORE_RING_SLOTS);
    check(m.dueCount >= 0 && m.dueCount <= CHORE_DUE_LIST_SLOTS);
    check(m.choreDepth == 0);
    for (const ChoreSlot& s : m.ring) {
        if (!isChoreSlotQueued(s.state)) continue;
        check(s.type < CHORE_TYPE_COUNT);
        check(s.issuingSlot >= 1 && s.issuingSlot < PLAYER_SLOTS);
        check(!isImmediateForm(choreRow(s.type).form));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        prepareWorld();
        ready = true;
    }
    MultiplayerManager& m = gMultiplayerManager;
    // Each input from an empty ring: the world goes on from the last one.
    m.resetChoreRing();
    platform::ByteReader in(data, size);
    std::vector<uint8_t> parameters;
    while (in.remaining() >= 6) {
        const uint8_t how = in.u8();
        const uint8_t type = in.u8();
        const uint32_t tick = static_cast<uint32_t>(in.u16()) | static_cast<uint32_t>(in.u8()) << 16;
        const uint8_t count = in.u8();
        if ((how & 1) == 0) {
            // From the peer: its id or one the session does not know, the
            // length as it came (a lying length among them).
            session(true);
            gGameMode.state = 14;
            const size_t n = (how & 2) != 0 ? static_cast<size_t>(count) * 17 : static_cast<size_t>(count);
            parameters.assign(n, 0);
            in.bytes(parameters.data(), n < in.remaining() ? n : in.remaining());
            const int32_t size32 = static_cast<int32_t>(n);
            const ChoreArrival arrival = m.storeReceivedChore(type, (how & 4) != 0 ? 3u : 2u, static_cast<int32_t>(tick),
                                                              parameters.data(), size32);
            check(arrival == CHORE_STORED || arrival == CHORE_RAN || arrival == CHORE_DROPPED ||
                  arrival == CHORE_RING_FULL);
        } else {
            // A script's chore for a player, in the game or in the editor.
            session(false);
            gGameMode.state = (how & 2) != 0 ? 12 : 14;
            for (uint32_t& w : m.choreArgs) w = in.u32();
            std::memset(m.choreBytes, count, 64);
            if ((how & 4) != 0) m.choreBytes[count % 64] = 0;
            m.queueScriptedChore(gGameMode.gameTick + count % 3, 1 + (how >> 3) % 4, type % CHORE_TYPE_COUNT);
        }
        m.runDueChores();
        checkRing();
        if ((how & 0x80) != 0) ++gGameMode.gameTick;
    }
    session(false);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // A build and a demolition scripted, a switch from the peer, a short
    // chore, an unknown type and a map edit in the editor.
    FuzzInput script = {1, 28, 0, 0, 0, 0};
    for (uint32_t w : {200u, 200u, 474u, 3u, 0u, 0u})
        for (int b = 0; b < 4; ++b) script.push_back(static_cast<uint8_t>(w >> (8 * b)));
    seeds.push_back(script);
    seeds.push_back({0, 32, 100, 0, 0, 8, 1, 0, 0, 0, 0, 0, 0, 0});
    seeds.push_back({0x80, 111, 100, 0, 0, 3, 2, 0, 1});
    seeds.push_back({0, 125, 0, 0, 0, 0});
    FuzzInput edit = {3, 44, 0, 0, 0, 0};
    for (uint32_t w : {250u, 250u, 490u, 0u, 0u, 0u})
        for (int b = 0; b < 4; ++b) edit.push_back(static_cast<uint8_t>(w >> (8 * b)));
    seeds.push_back(edit);
}
