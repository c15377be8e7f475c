/*
 * Plays either end of the chore exchange on the one global multiplayer manager. A session is
 * opened as one player, a chore is issued and copied out of the manager's buffers, and the copy
 * can then be stored as a received chore and run. As both ends share one ring, a caller has to
 * switch the session, and clear the ring if needed, between issuing and delivering.
 */
#include "chore_machines.h"

#include <algorithm>
#include <cstring>

#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "support/game_reset.h"

namespace chore_test {

void freshGame(int32_t tick) {
    support::resetGame();
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameMode.gameTick = tick;
}

void sessionOf(int32_t local, int32_t latency) {
    MultiplayerManager& m = gMultiplayerManager;
    m.sessionOpen = 1;
    for (int32_t& id : m.networkIds) id = -1;
    m.networkIds[1] = 1;
    m.networkIds[2] = 2;
    m.localPlayer = local;
    m.localPlayerId = static_cast<uint32_t>(local);
    m.choreLatency = latency;
}

SentChore issueAndCapture(int32_t type, const std::vector<uint32_t>& words, int32_t size) {
    MultiplayerManager& m = gMultiplayerManager;
    // Words left by an earlier chore would otherwise be packed into this one.
    std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0u);
    for (size_t i = 0; i < words.size() && i < CHORE_REQUEST_WORDS; ++i) m.choreArgs[i] = words[i];
    const int32_t before = m.choreWriteIndex();
    m.issueChore(type);
    SentChore sent;
    sent.type = type;
    sent.senderId = m.localPlayerId;
    if (isImmediateForm(choreRow(type).form)) {
        sent.parameters.assign(m.directBuffer, m.directBuffer + size);
        return sent;
    }
    // An unmoved write index means no slot was taken; the empty result has type 0 and no
    // parameters.
    if (m.choreWriteIndex() == before) return SentChore{};  // refused
    // The newest slot lies one behind the write index; adding the ring size first makes index 0
    // wrap to the last slot.
    const ChoreSlot& slot = m.ring[(m.choreWriteIndex() + CHORE_RING_SLOTS - 1) % CHORE_RING_SLOTS];
    sent.dueTick = slot.dueTick;
    sent.parameters.assign(slot.parameters, slot.parameters + size);
    return sent;
}

int32_t deliver(const SentChore& chore) {
    // Only the low 24 bits of the due tick are passed on, so 0x1000064 arrives as 0x64.
    return gMultiplayerManager.storeReceivedChore(chore.type, chore.senderId, chore.dueTick & 0xFFFFFF,
                                                  chore.parameters.data(),
                                                  static_cast<int32_t>(chore.parameters.size()));
}

void runTick() {
    gMultiplayerManager.runDueChores();
    ++gGameMode.gameTick;
}

}  // namespace chore_test
