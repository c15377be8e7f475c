#include "session/player_actions.h"

#include <limits>

#include "app/call_trace.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
constexpr int32_t TRADE_SELL = 0;
constexpr int32_t TRADE_BUY = 1;
constexpr int32_t TRADE_GIFT = 3;
constexpr int32_t IMPORT_BAY_TYPE = 100;
constexpr int32_t LEDGER_GOODS = 1;
constexpr int32_t LEDGER_INCOME = 0;
constexpr int32_t LEDGER_EXPENSE = 1;
constexpr int32_t STORED_PRICE_KINDS = 14;
// A parked pallet leaves its slot two steps on, towards the conveyor.
constexpr int16_t PALLET_SENT_AWAY = 2;

int32_t saturated(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The player's own price pair holds the first kinds; the rest trade at the
// goods table's prices. A stored pair reads signed: a damaged or hostile
// value below 0 would turn a purchase into income, so the caller refuses it.
int64_t buyPriceOf(const PlayerRecord& p, int32_t kind) {
    if (kind < STORED_PRICE_KINDS) return static_cast<int16_t>(p.goodsPrices[kind].buy);
    return goodsKindRow(kind).buyPrice;
}

int64_t sellPriceOf(const PlayerRecord& p, int32_t kind) {
    if (kind < STORED_PRICE_KINDS) return static_cast<int16_t>(p.goodsPrices[kind].sell);
    return goodsKindRow(kind).sellPrice;
}

void buyGoods(int32_t mode, int32_t player, int32_t kind, int32_t quantity) {
    PlayerRecord& p = gGameSession.players[player];
    const int64_t cost = buyPriceOf(p, kind) * quantity;
    if (cost < 0) return;
    if (mode == TRADE_BUY && p.credits < cost) return;
    if (gStructureManager.findFirstOfType(player, IMPORT_BAY_TYPE) == 0) return;
    gGameSession.deliverBoughtGoods(player, kind, quantity);
    if (mode != TRADE_BUY) return;
    p.credits = saturated(p.credits - cost);
    gGameSession.recordMoneyFlow(player, LEDGER_GOODS, LEDGER_EXPENSE, saturated(cost));
}

void sellGoods(int32_t player, int32_t kind) {
    PlayerRecord& p = gGameSession.players[player];
    const int64_t price = sellPriceOf(p, kind);
    if (price < 0) return;
    StructureManager& m = gStructureManager;
    m.countWarehouseStock(player, kind);
    int32_t k = -1;
    StructureRecord* w = m.structureAt(m.findWarehouseSlotOfKind(player, kind, &k));
    if (w == nullptr || k < 0 || k >= WAREHOUSE_SLOTS) return;
    FlyRecord* pallet = gFlyPool.flyInSlot(w->crateFly[k]);
    if (pallet == nullptr || w->crateFly[k] == 0 || pallet->serial != w->crateFlySerial[k]) return;
    pallet->subState() = static_cast<int16_t>(pallet->subState() + PALLET_SENT_AWAY);
    const int32_t load = goodsKindRow(kind).unitsPerLoad;
    const int32_t held = w->slotCount[k];
    const int32_t sold = held > load ? load : held;
    if (held > load) pallet->sprite.setProperty(PROP_FRAME, load);
    w->takeGoodsFromSlot(kind, held, k);
    w->crateFly[k] = 0;
    w->crateFlySerial[k] = 0;
    const int64_t income = price * sold;
    p.credits = saturated(p.credits + income);
    gGameSession.recordMoneyFlow(player, LEDGER_GOODS, LEDGER_INCOME, saturated(income));
    int32_t& tally = gGameSession.tail.goodsTraded[player][kind];
    tally = saturated(static_cast<int64_t>(tally) + sold);
    if (held > load) w->addGoods(kind, held - load, k);
}

}  // namespace

void tradeGoodsForPlayer(int32_t mode, int32_t player, int32_t kind, int32_t quantity) {
    app::traceCall("tradeGoodsForPlayer", mode, player, kind, quantity);
    // Missions, the carry-over and the computer players call in as well as
    // the chore: whoever calls, a player or kind past the records is refused.
    if (player < FIRST_PLAYER || player > LAST_PLAYER || !isPlainGoodsKind(kind)) return;
    switch (mode) {
    case TRADE_BUY:
    case TRADE_GIFT:
        if (quantity > 0) buyGoods(mode, player, kind, quantity);
        break;
    case TRADE_SELL: sellGoods(player, kind); break;
    default: break;
    }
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
