#include "session/game_session.h"

#include "app/game_mode.h"
#include "flies/fly_pool.h"

GameSession gGameSession;

void GameSession::worldTick() {
    // TODO: the fixed update order of the world tick.
    ++gGameMode.gameTick;
    // The in-game upkeep: the flies come after the people.
    if (gGameMode.isInGame()) gFlyPool.updateAll();
}

void GameSession::onLocalPlayerChanged(int32_t, int32_t) {}

void GameSession::clearSavedTail() {
    // TODO: the session tail of block 3042.
}

void GameSession::restoreWordGroupStartValues() {
    // TODO: the word group of block 3072 and its start copy.
}

void GameSession::drawDebugOverlay(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the developer values of the local player.
}

SkirmishPlayers gSkirmishPlayers;

void SkirmishPlayers::drawDebugTable(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the computer players' developer table.
}
