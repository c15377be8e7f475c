// The statistics services the world tick and the money calls use: the
// money ledger, the hourly histories, the tourist visits and the rating of
// a player's structures.
#include "app/call_trace.h"
#include "session/game_session.h"

void GameSession::recordMoneyFlow(int32_t player, int32_t category, int32_t column, int32_t amount) {
    // TODO: player 1's ledger rows 0-7, column 1 the expense, else the
    // income (the statistics issue); until then the booking only reports.
    app::traceCall("GameSession::recordMoneyFlow", player, category, column, amount);
}

void GameSession::recordHourlyHistory() {
    // TODO: the hourly and four-hourly samples at an hour change and the
    // survey step of every tick (the statistics issue).
}

void GameSession::runTouristVisits() {
    // TODO: the tourists' arrival, outing and departure on their days (the
    // statistics issue).
}

int32_t GameSession::evaluatePlayerStructures(int32_t) {
    // TODO: the structure scores and the overall rating (the statistics
    // issue).
    return 0;
}
