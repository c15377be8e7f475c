// The network steps the world tick and its scheduler call.
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t LOADING_WAIT_MS = 45000;

}  // namespace

void MultiplayerManager::waitForPlayersLoaded() {
    // The host's own slot, the empty ones and a player gone during the wait
    // owe nothing.
    bool everyoneLoaded = true;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (networkIds[s] != -1 && s != localPlayer && playerLoaded[s] == 0) everyoneLoaded = false;
    if (everyoneLoaded) {
        issueChore(CHORE_ALL_PLAYERS_LOADED);
        return;
    }
    // Each report restarts the wait; a machine that never reports ends the
    // game for everyone rather than holding it for ever.
    if (platform::nowMs() - hostWaitStartMs <= LOADING_WAIT_MS) return;
    choreArgs[0] = 0;
    issueChore(CHORE_CONNECTION_TIMEOUT);
}

void MultiplayerManager::compareCategoryChecksums() {
    // TODO: the host compares the players' category sums and splits the
    // categories that differ (the desynchronisation issue).
}

void MultiplayerManager::measureResyncData() {
    // TODO: the host measures what the resynchronisation sends (the
    // desynchronisation issue).
}

void MultiplayerManager::sendResyncData() {
    // TODO: the host sends the differing items (the desynchronisation issue).
}

void MultiplayerManager::waitForResyncDone() {
    // TODO: the host waits for every client's received chore (the
    // desynchronisation issue).
}

void MultiplayerManager::detectSplinter() {
    // TODO: the host compares the players' state checksums of one tick (the
    // desynchronisation issue).
}

void MultiplayerManager::computeStateChecksums(int32_t) {
    // TODO: the category sums and their report to the peer (the
    // desynchronisation issue).
}
