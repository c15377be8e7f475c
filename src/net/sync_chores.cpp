// The execute steps of the state checks, the resynchronisation and the chat.
#include "net/multiplayer_manager.h"

void MultiplayerManager::executeSyncChore(int32_t) {
    // TODO: sync chores (the desynchronisation issue): the checksum reports,
    // the splinter and its phases, the records a client overwrites, the
    // loaded reports of a network load and the chat lines.
}

void MultiplayerManager::clearChat() {
    // TODO: the chat lines emptied (the chat issue).
}

void MultiplayerManager::addChatLine(int32_t, const char*) {
    // TODO: the line added to the chat history under the player's name (the
    // chat issue).
}
