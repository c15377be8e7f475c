#include "session/player_actions.h"

#include "app/call_trace.h"
#include "session/game_session.h"

void tradeGoodsForPlayer(int32_t mode, int32_t player, int32_t kind, int32_t quantity) {
    // TODO: the purchase with its delivery (a type-100 structure and
    // GameSession::deliverBoughtGoods), the sale of a warehouse slot with
    // its pallet, the credits and the ledger, prices times units in 64 bits
    // (the bridge's trade page issue); until then a trade changes nothing.
    app::traceCall("tradeGoodsForPlayer", mode, player, kind, quantity);
}

void chargeMeetingFee(int32_t, uint32_t, int32_t, uint32_t) {
    // TODO: both colonists valid with their serials and 100 credits with the
    // first one's owner: each relationship towards the other grows by 25,000
    // and the owner pays 100 unless neither was in the roster (the colonist
    // panels issue); until then a meeting changes nothing.
}
