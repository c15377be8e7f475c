#include "screens/network_save_actions.h"

#include "net/multiplayer_manager.h"

char gNetworkSaveName[NETWORK_SAVE_NAME_BYTES] = {};

void saveNetworkGameWithPrompt(int32_t) {
    // TODO: pending question 46 or 32, dialog 14 and the file action of the
    // ".msv" save (the menus issue).
}

void loadNetworkGame() {
    // TODO: pending question 31, dialog 14 and the file action of the
    // ".msv" load, the player table received flag cleared (the menus issue).
    // The other machines drop this machine's queued chores until its saved
    // slot arrives, so that much is sent now.
    MultiplayerManager& m = gMultiplayerManager;
    const NestedChoreIssue nested;
    m.choreArgs[0] = static_cast<uint32_t>(m.localPlayer);
    m.choreArgs[1] = static_cast<uint32_t>(m.savedSlot);
    m.issueChore(CHORE_SAVED_SLOT);
}
