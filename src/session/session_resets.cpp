// The session's part of a new world and a new game: the records and the
// tail cleared, the start values of the players, the prices, the requests
// emptied.
#include <cstring>

#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
constexpr int32_t NETWORK_SESSION_MODE = 3;
constexpr uint32_t NOBODY = 9;
// The structure type whose owner's structures show the display toggle.
constexpr int32_t TOGGLE_STRUCTURE_TYPE = 108;
// The order in which a new game serves the power classes when power is short.
constexpr uint16_t START_POWER_PRIORITY[9] = {0, 6, 7, 8, 4, 3, 1, 2, 5};
// Buy and sell prices of goods kinds 0-13 at the start of a game.
constexpr GoodsPrice START_GOODS_PRICES[14] = {
    {0, 0},   {0, 0},      {0, 0},      {100, 50}, {60, 30}, {250, 100}, {500, 250},
    {100, 50}, {2000, 1000}, {2500, 1000}, {0, 0},    {0, 0},   {0, 0},     {0, 0},
};
// Limits A and B of the priced kinds at the start of a game: both off.
constexpr uint16_t START_LIMIT_A = 65535;
constexpr uint16_t START_LIMIT_B = 65525;

}  // namespace

void GameSession::clearAll() {
    std::memset(&tail, 0, sizeof tail);
    std::memset(players, 0, sizeof players);
    cycleStep = 0;
}

void GameSession::clearPlayersAndTail() {
    std::memset(&players[FIRST_PLAYER], 0, sizeof(PlayerRecord) * (PLAYER_RECORDS - FIRST_PLAYER));
    std::memset(&tail, 0, sizeof tail);
}

void GameSession::resetPlayersForNewGame() {
    StructureManager& structures = gStructureManager;
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        PlayerRecord& p = players[n];
        p.gameStartWordA = 2000;
        p.gameStartWordD = 2;
        p.gameStartWordB = 0;
        p.gameStartWordC = 0;
        p.standDown = 0;
        p.powerDeficit = 0;
        p.airEmptyCounter = 0;
        p.boughtGoodsDelivered = 0;
        p.peepPassCounter = 0;
        p.hoursSincePayday = 0;
        p.damageEvents = 0;
        p.colonistCounterHighest = 0;
        p.colonistDeaths = 0;
        p.structureScores[5] = 0;
        p.surveyProgress = 0;
        p.kills = 0;
        p.surveyHourStamp = -1;
        p.surveyDayStamp = -1;
        p.developerCounter = 8;
        std::memset(p.warehouseStockTotals, 0, sizeof p.warehouseStockTotals);
        std::memcpy(p.powerPriority, START_POWER_PRIORITY, sizeof p.powerPriority);
        p.structureDisplayToggle = structures.findFirstOfType(n, TOGGLE_STRUCTURE_TYPE) != 0 ? 1 : 0;
        structures.powerDirty[n] = 1;
        structures.statsDirty[n] = 1;
        structures.networkDirty[n] = 1;
        tail.wagesPaid[n] = 1;
        tail.playerCountdowns[n] = 0;
        std::memset(tail.goodsTraded[n], 0, sizeof tail.goodsTraded[n]);
    }
    for (uint32_t& flag : tail.powerFlags) flag = 1;
}

void GameSession::clearPlayerNotes() {
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n)
        std::memset(players[n].playerNotes, 0, sizeof players[n].playerNotes);
}

void GameSession::clearPlayerFlag() {
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) players[n].structureDisplayToggle = 0;
}

void GameSession::resetPlayerSlotMap() {
    for (uint32_t n = 0; n < 6; ++n) tail.playerSlotMap[n] = n;
    if (gGameMode.gameKind == NETWORK_SESSION_MODE) return;
    for (int32_t n = 2; n < 6; ++n) tail.playerSlotMap[n] = NOBODY;
}

void GameSession::resetForNewMap(bool keepCycleStep) {
    if (gMultiplayerManager.sessionOpen == 0) resetPlayerSlotMap();
    // A saved game goes on at the step it carries, so that it plays on as
    // it would have without the save.
    if (!keepCycleStep) cycleStep = 0;
}

void GameSession::initPlayerGoodsPrices() {
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        PlayerRecord& p = players[n];
        for (int32_t kind = 0; kind < 14; ++kind) {
            p.goodsPrices[kind] = START_GOODS_PRICES[kind];
            p.buyBelowLevel[kind] = static_cast<int16_t>(START_LIMIT_A);
            p.sellAboveLevel[kind] = static_cast<int16_t>(START_LIMIT_B);
        }
    }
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
