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

void GameSession::recordKill(int32_t) {
    // TODO: the kills word of the player's record and its kills history
    // sample, with the player records' stored layout and the statistics.
}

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

int32_t SkirmishPlayers::areHostile(int32_t a, int32_t b) const {
    if (a == b) return 0;
    const PlayerRecord* pa = gGameSession.player(a);
    const PlayerRecord* pb = gGameSession.player(b);
    const bool bothHives = pa != nullptr && pb != nullptr && pa->playerKind == PLAYER_KIND_ALIEN_HIVE &&
                           pb->playerKind == PLAYER_KIND_ALIEN_HIVE;
    return bothHives ? 0 : 1;
}

int32_t SkirmishPlayers::areHostileOrForced(int32_t a, int32_t b, int32_t force) const {
    return force != 0 ? 1 : areHostile(a, b);
}
