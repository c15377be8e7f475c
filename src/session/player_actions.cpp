#include "session/player_actions.h"

#include "session/game_session.h"

namespace {
// Survey progress at its end.
constexpr int32_t SURVEY_FINISHED = 500;
}  // namespace

void tradeGoodsForPlayer(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the purchase with its delivery (a type-100 structure and
    // GameSession::deliverBoughtGoods), the sale of a warehouse slot with
    // its pallet, the credits and the ledger, prices times units in 64 bits
    // (the bridge's trade page issue); until then a trade changes nothing.
}

void chargeMeetingFee(int32_t, uint32_t, int32_t, uint32_t) {
    // TODO: both colonists valid with their serials and 100 credits with the
    // first one's owner: each relationship towards the other grows by 25,000
    // and the owner pays 100 unless neither was in the roster (the colonist
    // panels issue); until then a meeting changes nothing.
}

void GameSession::releaseRobotOrder(int32_t player, int32_t plant) {
    // TODO: the robot orders' own rules (the work requests issue); until
    // then every order the plant had taken is free again.
    if (player < 0 || player >= PLAYER_RECORDS) return;
    for (RobotOrder& order : tail.robotOrders[player]) {
        if (order.recipe == 0 || order.plant != plant) continue;
        order.plant = 0;
        order.plantSerial = 0;
    }
}

int32_t GameSession::canStartSurvey(int32_t player) const {
    // TODO: the survey's own rule and step (the statistics issue): a new one
    // starts once the last finished or when none ever started.
    if (player < 1 || player >= PLAYER_RECORDS) return 0;
    const PlayerRecord& p = players[player];
    const bool neverStarted = p.surveyHourStamp == -1 && p.surveyDayStamp == -1;
    return neverStarted || p.surveyProgress >= SURVEY_FINISHED ? 1 : 0;
}

void GameSession::startSurvey(int32_t player) {
    // TODO: the survey's step over the bridge distances (the statistics
    // issue); here only its start: progress 0, the hour and day, no tallies.
    if (player < 1 || player >= PLAYER_RECORDS) return;
    PlayerRecord& p = players[player];
    p.surveyProgress = 0;
    p.surveyHourStamp = tail.hour;
    p.surveyDayStamp = tail.day;
    for (int32_t& t : p.surveyTallies) t = 0;
}
