#include "net/multiplayer_manager.h"

#include "app/frame_timer.h"
#include "app/game_mode.h"

MultiplayerManager gMultiplayerManager;

void MultiplayerManager::parseCommandLine(const char*) {
    // TODO: "+connect", "+host" and "+name".
}

void MultiplayerManager::receivePackets() {
    // TODO: network receive.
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

void MultiplayerManager::runDueChores() {
    // TODO: the command queue.
}

void MultiplayerManager::serviceConnection() {
    // TODO: pending sends, pings and status.
}

void MultiplayerManager::shutdownNetwork() {
    // TODO: leave the session.
}

void MultiplayerManager::issueChore(int32_t) {
    // TODO: the command queue.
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
