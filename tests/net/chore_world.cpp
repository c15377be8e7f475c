/*
 * Runs single chores against a small started map and returns the result they leave in the manager.
 * A chore can enter as a scripted one, as one issued by this machine, or as one packed by a peer
 * and delivered here. Each route fills the shared request words and zeroes the result before the
 * chore runs, so an old result is not mistaken for a new one.
 */
#include "chore_world.h"

#include <algorithm>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "chore_machines.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "session/simulation_run.h"

void ChoreWorld::SetUpTestSuite() { buildDefinitions(); }

void ChoreWorld::SetUp() {
    chore_test::freshGame(100);
    world.emplace(support::SmallWorld::StartedMap{});
    world->seeAll();
    // The mode and tick are set again once the map is built, so each test starts from them
    // whatever the building did.
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameMode.gameTick = 100;
    gGameMode.paused = 0;
    gGameSession.players[1].credits = 100000;
    gGameSession.players[2].credits = 100000;
}

namespace {

void setWords(std::initializer_list<uint32_t> words) {
    MultiplayerManager& m = gMultiplayerManager;
    std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0u);
    size_t i = 0;
    for (uint32_t w : words) m.choreArgs[i++] = w;
}

}  // namespace

int32_t ChoreWorld::run(int32_t type, std::initializer_list<uint32_t> words, int32_t player) {
    MultiplayerManager& m = gMultiplayerManager;
    setWords(words);
    m.choreResult = 0;
    // Due at the current tick, so the next line can run it at once.
    m.queueScriptedChore(gGameMode.gameTick, player, type);
    m.runDueChores();
    return m.choreResult;
}

int32_t ChoreWorld::issueHere(int32_t type, std::initializer_list<uint32_t> words, int32_t player) {
    MultiplayerManager& m = gMultiplayerManager;
    // The default latency of 0 is used, as the chore is run without advancing the tick.
    chore_test::sessionOf(player);
    setWords(words);
    m.choreResult = 0;
    m.issueChore(type);
    m.runDueChores();
    return m.choreResult;
}

int32_t ChoreWorld::fromPeer(int32_t type, std::initializer_list<uint32_t> words, int32_t player) {
    MultiplayerManager& m = gMultiplayerManager;
    // Packed as the peer's machine packs it: the ring slot it took, or the
    // direct buffer, taken back out of this one process's ring.
    chore_test::sessionOf(player);
    const int32_t size = choreParameterSize(type);
    std::vector<uint32_t> w(words);
    const chore_test::SentChore sent = chore_test::issueAndCapture(type, w, size);
    // Without this the peer's own copy would stay in the ring beside the delivered one.
    m.resetChoreRing();
    chore_test::sessionOf(1);
    m.choreResult = 0;
    chore_test::SentChore arrived = sent;
    arrived.senderId = static_cast<uint32_t>(player);
    // The due tick is replaced by the present one, since an immediate chore is captured with 0.
    arrived.dueTick = gGameMode.gameTick;
    const int32_t how = chore_test::deliver(arrived);
    // Only a stored chore waits in the ring; for other outcomes the result stands as the delivery
    // left it.
    if (how == CHORE_STORED) m.runDueChores();
    return m.choreResult;
}

void ChoreWorld::leaveSession() {
    MultiplayerManager& m = gMultiplayerManager;
    m.sessionOpen = 0;
    // Player 1 stays as the only one with a network id.
    for (int32_t& id : m.networkIds) id = -1;
    m.networkIds[1] = 1;
    m.localPlayer = 1;
    m.localPlayerId = 1;
}

std::string ChoreWorld::blocks() {
    const std::string line = sim::reportLine();
    // The search starts at index 5, so an earlier space is passed over: "tick 100 abc" would give
    // " abc", and the leading part does not affect comparisons.
    const size_t at = line.find(' ', 5);
    return at == std::string::npos ? line : line.substr(at);
}
