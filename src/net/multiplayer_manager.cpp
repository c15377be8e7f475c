#include "net/multiplayer_manager.h"

#include <memory>

MultiplayerManager gMultiplayerManager;

void MultiplayerManager::reset() {
    // Rebuilt in place: the ring and the buffers are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}
