// The execute steps of the state checks, the resynchronisation and the chat.
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "ui/dialog_window.h"

void MultiplayerManager::executeSyncChore(int32_t choreType) {
    switch (choreType) {
    case CHORE_GAME_LOADED:
        // The host counts the report and gives the others the full wait again.
        if (isHost == 0 || issuingSlot < 1 || issuingSlot >= PLAYER_SLOTS) return;
        playerLoaded[issuingSlot] = 1;
        hostWaitStartMs = platform::nowMs();
        choreResult = 1;
        return;
    case CHORE_ALL_PLAYERS_LOADED:
        playersLoading = 0;
        if (gPopupDialogWindow.isShowing()) gPopupDialogWindow.close();
        choreResult = 1;
        return;
    default:
        // TODO: sync chores (the desynchronisation issue): the checksum
        // reports, the splinter and its phases, the records a client
        // overwrites, and the chat lines.
        return;
    }
}

void MultiplayerManager::clearChat() {
    // TODO: the chat lines emptied (the chat issue).
}

void MultiplayerManager::addChatLine(int32_t, const char*) {
    // TODO: the line added to the chat history under the player's name (the
    // chat issue).
}
