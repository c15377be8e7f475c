// The session's part of a new world: the player records, the session tail
// and the requests emptied, and the price of a build.
#include <cstring>

#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_types.h"

void GameSession::clearAll() {
    std::memset(players, 0, sizeof players);
    std::memset(&tail, 0, sizeof tail);
    cycleStep = 0;
}

void GameSession::resetPlayersForNewGame() {
    // TODO: the rest of a new game's player words (the running game's
    // start values); the words the records name their start values for are
    // set here.
    for (PlayerRecord& p : players) {
        p.gameStartWordA = 2000;
        p.gameStartWordD = 2;
        for (int16_t& level : p.buyBelowLevel) level = -1;
        for (int16_t& level : p.sellAboveLevel) level = -11;
    }
    // Every player starts as having paid its wages: its colonists work.
    for (int32_t player = 1; player < PLAYER_RECORDS; ++player) tail.wagesPaid[player] = 1;
    tail.gameStartClearedA = 0;
    tail.gameStartFive = 5;
}

void GameSession::clearPlayerNotes() {
    for (PlayerRecord& p : players) std::memset(p.playerNotes, 0, sizeof p.playerNotes);
}

void GameSession::resetForNewMap() {
    // TODO: the session words a map start clears (the running game's work).
}

void GameSession::initPlayerGoodsPrices() {
    // TODO: the goods prices of every player from the trading table (the
    // trading work); until then the prices stay as cleared.
}

void GameSession::resetDroidRequests() {
    for (PlayerRecord& p : players) {
        std::memset(p.droidRequests, 0, sizeof p.droidRequests);
        for (uint16_t& entry : p.droidRequestList) entry = 65535;
        p.droidRequestCount = 0;
    }
}

void GameSession::resetRepairRequests() {
    for (PlayerRecord& p : players) {
        std::memset(p.repairRequests, 0, sizeof p.repairRequests);
        for (uint16_t& entry : p.repairList) entry = 65535;
        p.repairCount = 0;
    }
}

void GameSession::upgradeSavedData(int32_t, int32_t) {
    // TODO: the session fields older files lack (the running game's work);
    // the files this game writes need none.
}

void GameSession::chargeBuildCost(int32_t playerSlot, int32_t item, int32_t count) {
    PlayerRecord* p = player(playerSlot);
    const StructureTypeDef* d = structureTypeDef(itemIdToStructureType(item));
    if (p == nullptr || d == nullptr) return;
    p->credits -= d->getCreditCost(playerSlot) * count;
    p->gas -= d->getGasCost(playerSlot) * count;
}

void MissionManager::setDefaultEvents() {
    // TODO: the two default events of a new mission (the missions work).
}
