#include "session/player_actions.h"

#include "app/call_trace.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"

void tradeGoodsForPlayer(int32_t mode, int32_t player, int32_t kind, int32_t quantity) {
    // TODO: the purchase with its delivery (a type-100 structure and
    // GameSession::deliverBoughtGoods), the sale of a warehouse slot with
    // its pallet, the credits and the ledger, prices times units in 64 bits
    // (the bridge's trade page issue); until then a trade changes nothing.
    app::traceCall("tradeGoodsForPlayer", mode, player, kind, quantity);
}

void chargeMeetingFee(int32_t first, uint32_t firstSerial, int32_t second, uint32_t secondSerial) {
    constexpr int32_t MEETING_FEE = 100;
    constexpr int32_t MEETING_BOOST = 25000;
    // A peep the meeting names: in its slot with the serial, alive.
    auto meetingPeep = [](int32_t slot, uint32_t serial) -> PeepRecord* {
        PeepRecord* p = gPeepManager.peepInSlot(slot);
        if (p == nullptr || p->serial != serial || p->dead != 0 || p->dying != 0) return nullptr;
        return p->state == PEEP_NEW || p->state == PEEP_LIVE ? p : nullptr;
    };
    PeepRecord* a = meetingPeep(first, firstSerial);
    PeepRecord* b = meetingPeep(second, secondSerial);
    if (a == nullptr || b == nullptr || a == b) return;
    PlayerRecord* owner = gGameSession.player(a->owner);
    if (owner == nullptr || owner->credits < MEETING_FEE) return;
    const int32_t towardsSecond = a->adjustRelationship(second, MEETING_BOOST);
    const int32_t towardsFirst = b->adjustRelationship(first, MEETING_BOOST);
    // Neither is in the other's roster: nothing was arranged to pay for.
    if (towardsFirst == 0 && towardsSecond == 0) return;
    owner->credits -= MEETING_FEE;
}
