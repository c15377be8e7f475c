// The save and load of a network game, run on every machine: the save at
// its due tick, the load at once on the issuer and on arrival elsewhere.
#include <cstring>

#include "net/chore_checks.h"
#include "net/chore_execute.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/network_save_actions.h"

using namespace chore_checks;

namespace {

void saveGame() {
    MultiplayerManager& m = gMultiplayerManager;
    // The name becomes a path: without one that is safe nothing is saved.
    const char* name = safeName(m.choreBytes, NETWORK_SAVE_NAME_BYTES);
    if (name == nullptr) return;
    m.setupWords[0] = static_cast<int32_t>(m.choreArgs[0]);
    m.setupWords[1] = static_cast<int32_t>(m.choreArgs[1]);
    std::memcpy(gNetworkSaveName, name, std::strlen(name) + 1);
    saveNetworkGameWithPrompt(word(2));
    // The world tick holds until every machine has loaded the save again.
    m.playersLoading = 1;
    if (m.isHost != 0) m.hostWaitStartMs = platform::nowMs();
    else m.reportLoadedRequest = 1;
    m.choreResult = 1;
}

void loadGame() {
    MultiplayerManager& m = gMultiplayerManager;
    const char* checked = safeName(m.choreBytes, NETWORK_SAVE_NAME_BYTES);
    if (checked == nullptr) return;
    // Kept apart: the chores issued below take choreBytes.
    char name[NETWORK_SAVE_NAME_BYTES];
    std::memcpy(name, checked, std::strlen(checked) + 1);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        m.savedPlayerIds[s] = m.networkIds[s];
        std::memcpy(m.savedPlayerNames[s], m.playerNames[s], PLAYER_NAME_BYTES);
    }
    m.savedSlot = m.localPlayer;
    m.clearChat();
    if (m.isHost != 0) m.describeSession(1);
    // The queued chores belong to the game left behind: gone on every
    // machine, and the others' still on their way are dropped until each
    // one's saved slot arrives.
    m.resetChoreRing();
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (s != m.localPlayer && m.networkIds[s] != -1) m.discardUntilSavedSlot[s] = 1;
    std::memcpy(gNetworkSaveName, name, sizeof name);
    loadNetworkGame();
    m.choreResult = 1;
}

}  // namespace

void executeSaving(int32_t choreType) {
    if (choreType == CHORE_SAVE_GAME) saveGame();
    else if (choreType == CHORE_LOAD_NETWORK_GAME) loadGame();
}
