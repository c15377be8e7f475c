#include "net/multiplayer_manager.h"

#include <memory>

#include "app/frame_timer.h"
#include "app/game_mode.h"

MultiplayerManager gMultiplayerManager;

void MultiplayerManager::reset() {
    // Rebuilt in place: the ring and the buffers are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}

void MultiplayerManager::parseCommandLine(const char*) {
    // TODO: "+connect", "+host" and "+name".
}

void MultiplayerManager::receivePackets() {
    // TODO: network receive.
}

void MultiplayerManager::sendPacket(uint8_t, int32_t, const uint8_t*, int32_t, uint32_t) {
    // TODO: the chore packet and its run-length form (the network issue);
    // without a session nothing is sent in any case.
}

int32_t MultiplayerManager::slotOfPlayerId(uint32_t id) const {
    for (int32_t slot = PLAYER_SLOTS - 1; slot >= 1; --slot)
        if (networkIds[slot] != -1 && static_cast<uint32_t>(networkIds[slot]) == id) return slot;
    return sessionOpen != 0 ? 0 : localPlayer;
}

int32_t MultiplayerManager::computeTicksThisFrame(int32_t) {
    // TODO: the full tick-rate regulator; this one turns the last frame's
    // duration into ticks at the set rate.
    if (gGameMode.gameRunning != 1) {
        regulatorCarryMs = 0;
        return 0;
    }
    int32_t rate = gGameMode.tickRate < 1 ? 1 : (gGameMode.tickRate > 40 ? 40 : gGameMode.tickRate);
    uint32_t tickMs = 1000u / static_cast<uint32_t>(rate);
    regulatorCarryMs += gFrameTimer.elapsedMs;
    uint32_t ticks = regulatorCarryMs / tickMs;
    if (ticks > 10) ticks = 10;
    regulatorCarryMs -= ticks * tickMs;
    if (regulatorCarryMs > 10 * tickMs) regulatorCarryMs = 0;
    return static_cast<int32_t>(ticks);
}

void MultiplayerManager::autosaveIfDue() {
    // TODO: network autosave.
}

void MultiplayerManager::serviceConnection() {
    // TODO: pending sends, pings and status.
}

void MultiplayerManager::shutdownNetwork() {
    // TODO: leave the session.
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
