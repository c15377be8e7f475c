#include "session/game_session.h"

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "world/map_grid.h"

GameSession gGameSession;

void GameSession::worldTick() {
    // TODO: the fixed update order of the world tick; the map upkeep and the
    // simulation upkeep built so far stand at their places in it.
    ++gGameMode.gameTick;
    gMapGrid.tickAnimationPhases();
    if (gGameMode.gameKind == 1 && gGameMode.ambientOnly != 0) {
        gMapGrid.tickAmbientEvents();
        return;
    }
    if (!gGameMode.isInGame()) return;
    // The map's upkeep runs only in a game that is neither paused nor held.
    const bool running = gGameMode.paused <= 0 && !gGameMode.isSimulationHeld();
    if (running) gMapGrid.tickTileDecay();
    // The in-game upkeep: the flies come after the people.
    gFlyPool.updateAll();
    if (running) gMapGrid.tickAmbientEvents();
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

int32_t SkirmishPlayers::areHostileOrForced(int32_t a, int32_t b, int32_t force) const {
    if (force != 0) return 1;
    // TODO: two computer players of the alien hive (PlayerKind 2) are not
    // hostile to each other, once the player records carry their kind.
    return a != b ? 1 : 0;
}
