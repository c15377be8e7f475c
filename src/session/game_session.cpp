#include "session/game_session.h"

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "structures/structure_manager.h"
#include "flies/fly_pool.h"

GameSession gGameSession;

void GameSession::worldTick() {
    // TODO: the fixed update order of the world tick.
    ++gGameMode.gameTick;
    // The in-game upkeep: the flies come after the people.
    if (gGameMode.isInGame()) gFlyPool.updateAll();
}

int32_t GameSession::addDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority,
                                     int32_t step, int32_t flag) {
    // TODO: the request table's stored layout and the rest of the request
    // work (the running game's work). The request is kept so that it can be
    // served and read back.
    app::traceCall("GameSession::addDroidRequest", kind);
    PlayerRecord* p = this->player(player);
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (p == nullptr || s == nullptr) return 0;
    for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) {
        DroidRequest& r = p->droidRequests[i];
        if (r.state != 0) continue;
        r = DroidRequest{};
        r.state = 2;
        r.structure = static_cast<int16_t>(structure);
        r.structureSerial = s->serial;
        r.goodsKind = static_cast<int16_t>(kind);
        r.priority = priority;
        r.priorityStep = step;
        r.postedTick = static_cast<uint32_t>(gGameMode.gameTick);
        r.serial = ++p->droidRequestSerial;
        r.direction = static_cast<uint16_t>(flag);
        return i;
    }
    return 0;
}

void GameSession::sortDroidRequests(int32_t, int32_t mode) {
    // TODO: the request list ordered by priority, served and stale requests
    // last, aged by their steps in mode 1 (the running game's work).
    app::traceCall("GameSession::sortDroidRequests", mode);
}

int32_t GameSession::postDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority,
                                      int32_t step, int32_t flag) {
    app::traceCall("GameSession::postDroidRequest", kind);
    const int32_t index = addDroidRequest(player, structure, kind, priority, step, flag);
    sortDroidRequests(player, 0);
    return index;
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

void SkirmishPlayers::registerStructure(int32_t) {
    // TODO: the player's list of at most 100 structures, leaving out the
    // types the computer players do not count (the computer players' work).
}

void SkirmishPlayers::clearStructureList(int32_t) {
    // TODO: the player's structure list emptied (the computer players' work).
}

void SkirmishPlayers::drawDebugTable(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the computer players' developer table.
}
