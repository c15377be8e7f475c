#include "screens/network_save_actions.h"

#include "net/multiplayer_manager.h"
#include "screens/file_actions.h"
#include "screens/menu_history.h"

char gNetworkSaveName[NETWORK_SAVE_NAME_BYTES] = {};

void saveNetworkGameWithPrompt(int32_t alternative) {
    showFilePrompt(alternative != 0 ? ASK_NETWORK_SAVING : ASK_SAVING, false);
    runFileAction();
}

void loadNetworkGame() {
    showFilePrompt(ASK_LOADING, false);
    runFileAction();
    // The loaded game's player table comes again from the host; the other
    // machines drop this machine's queued chores until its saved slot
    // arrives, so that much is sent now.
    MultiplayerManager& m = gMultiplayerManager;
    m.playerTableReceived = 0;
    const NestedChoreIssue nested;
    m.choreArgs[0] = static_cast<uint32_t>(m.localPlayer);
    m.choreArgs[1] = static_cast<uint32_t>(m.savedSlot);
    m.issueChore(CHORE_SAVED_SLOT);
}
