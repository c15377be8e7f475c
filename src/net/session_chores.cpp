// The execute steps of the session and lobby chores.
#include "net/multiplayer_manager.h"

void MultiplayerManager::executeSessionChore(int32_t) {
    // TODO: session chores (the network session issue): the join handshake,
    // the player table, names, teams, versions, the lobby settings, the
    // departures and drops, the waits and the saved slot of a network load.
}

void MultiplayerManager::describeSession(int32_t) {
    // TODO: the session description with its flags, joining disabled for a
    // resumed network save (the network session issue).
}
