// The network steps the world tick and its scheduler call.
#include "net/multiplayer_manager.h"

void MultiplayerManager::waitForPlayersLoaded() {
    // TODO: the host's wait for every player's loaded chore and the loading
    // flag cleared with CHORE_ALL_PLAYERS_LOADED (the network session issue).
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
