// The session's part of a new game and of a mission's start, and the
// upgrade of the session data an older saved game brings.
#include <cstring>

#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_statistics.h"

namespace {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
// The game option words 0-16 of a new game; word 6 is the developer
// panel's and keeps its value.
constexpr int32_t KEPT_OPTION_WORD = GAME_OPTION_DEVELOPER;
constexpr uint32_t START_OPTION_WORDS[GAME_OPTION_ARRAY_WORDS] = {1, 1, 0, 1, 0, 0, 0, 0, 0,
                                                                  0, 0, 0, 0, 1, 0, 0, 0};
// The goods kinds the bridge's trade page may offer, in its order.
constexpr int32_t TRADE_GOODS[] = {3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 22};
// Saved-game versions that lacked what the session now keeps: the reserve
// histories and power flags, the four-hourly histories, and the wage rate
// as a setting of 1-10 (older files kept it as a pay of up to 250).
constexpr int32_t VERSION_RESERVE_HISTORIES = 204;
constexpr int32_t VERSION_FOUR_HOURLY = 205;
constexpr int32_t VERSION_WAGE_SETTING = 207;
constexpr int32_t OLD_WAGE_STEP = 25;
constexpr int32_t HIGHEST_WAGE_SETTING = 8;

void fillReserveHistories(SessionTail& tail, const PlayerRecord* players) {
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        for (int32_t& sample : tail.powerHistory[n]) sample = players[n].powerReserve;
        for (int32_t& sample : tail.airHistory[n]) sample = players[n].airReserve;
    }
    tail.powerHistoryIndex = 0;
    tail.airHistoryIndex = 0;
}

void clearFourHourly(SessionTail& tail) {
    tail.producedHistoryIndex = 0;
    tail.producedHistoryCount = 0;
    std::memset(tail.producedTotals, 0, sizeof tail.producedTotals);
    std::memset(tail.producedByKind, 0, sizeof tail.producedByKind);
}

}  // namespace

void GameSession::startNewGame(int32_t runCensus) {
    cycleStep = 0;
    setDay(0);
    resetPlayersForNewGame();
    resetSessionCounters();
    gPeepManager.setUpVisitorKinds();
    if (runCensus != 0) gSkirmishPlayers.censusStructures();
}

void GameSession::resetSessionCounters() {
    tail.sessionTicks = 0;
    tail.gameStartClearedA = 0;
    tail.gameStartClearedB = 0;
    tail.gameStartClearedD = 0;
    tail.networkGameWord = 0;
    tail.gameStartFive = 5;
    for (int32_t w = 0; w < GAME_OPTION_ARRAY_WORDS; ++w)
        if (w != KEPT_OPTION_WORD) tail.gameOptionWords[w] = START_OPTION_WORDS[w];
    tail.gameOptionWord17 = 1;
    tail.gameOptionWord18 = 0;
    std::memset(tail.moneyLedger, 0, sizeof tail.moneyLedger);
}

void GameSession::prepareMissionStart() {
    buildTradeLists();
    gMissionManager.rearmEvents();
    fillReserveHistories(tail, players);
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        std::memset(tail.creditsHistory[n], 0, sizeof tail.creditsHistory[n]);
        std::memset(tail.moodHistory[n], 0, sizeof tail.moodHistory[n]);
        std::memset(tail.killsHistory[n], 0, sizeof tail.killsHistory[n]);
        std::memset(tail.producedHistory[n], 0, sizeof tail.producedHistory[n]);
    }
    tail.historyIndex = 0;
    tail.historyCount = 0;
    clearFourHourly(tail);
}

void GameSession::buildTradeLists() {
    std::memset(tail.tradeList, 0, sizeof tail.tradeList);
    const MissionManager& mission = gMissionManager;
    int32_t at = 0;
    for (int32_t kind : TRADE_GOODS) {
        const bool buy = mission.tradePairs[kind][0] != 0;
        const bool sell = mission.tradePairs[kind][1] != 0;
        if (!buy && !sell) continue;
        if (buy) tail.tradeList[at][0] = static_cast<uint8_t>(kind);
        if (sell) tail.tradeList[at][1] = static_cast<uint8_t>(kind);
        ++at;
    }
    tail.tradeListCount = static_cast<int16_t>(at);
}

void GameSession::upgradeSavedData(int32_t loadedVersion, int32_t formatVersion) {
    // Prices are the program's, whatever the file says.
    initPlayerGoodsPrices();
    // Version 0: no file was read (a new map), so there is nothing older to
    // bring up to date.
    if (loadedVersion == formatVersion || loadedVersion == 0) return;
    if (loadedVersion < VERSION_RESERVE_HISTORIES) {
        for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
            PlayerRecord& p = players[n];
            p.powerHandedOut = p.powerDemandTotal;
            p.powerDeficit = 0;
            p.airEmptyCounter = 0;
        }
        fillReserveHistories(tail, players);
        for (uint32_t& flag : tail.powerFlags) flag = 1;
    }
    if (loadedVersion < VERSION_FOUR_HOURLY) clearFourHourly(tail);
    if (loadedVersion < VERSION_WAGE_SETTING) {
        for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
            int32_t& rate = players[n].wageRate;
            rate = rate > HIGHEST_WAGE_SETTING ? rate / OLD_WAGE_STEP : 1;
        }
    }
}

void SkirmishPlayers::censusStructures() {
    // TODO: the computer players' registered structures and production
    // entries counted from the map (the computer players issue); until then
    // a new game starts them with none.
}
