#include "net/multiplayer_manager.h"

#include <memory>

MultiplayerManager gMultiplayerManager;

void MultiplayerManager::reset() {
    // Rebuilt in place: the ring and the buffers are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}

void MultiplayerManager::drawSyncOverlay(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the synchronisation read-out.
}

void MultiplayerManager::drawSplinterBox(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the split-items read-out.
}

void MultiplayerManager::drawChatLines(int32_t, int32_t, int32_t) {
    // TODO: the chat lines.
}
