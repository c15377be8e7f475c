// Money and goods of the players: credits, the price of a build, and the
// bought goods brought home.
//
// Credits are a signed 32-bit count. A mission's gift is a 32-bit value
// from its file and refunds repeat, so every sum is taken in 64 bits and
// held at the ends of the range; a wrap would be undefined and would turn
// a fortune into a debt.
#include <cstdint>
#include <limits>

#include "app/game_mode.h"
#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t LEDGER_GOODS = 1;
constexpr int32_t LEDGER_BUILDING = 2;
constexpr int32_t LEDGER_INCOME = 0;
constexpr int32_t LEDGER_EXPENSE = 1;
// The delivery word reads 100 or more while no delivery may come.
constexpr uint16_t DELIVERY_CLOSED = 100;
constexpr int32_t TRADE_PORT_TYPE = 100;
constexpr int32_t PRICED_GOODS_KINDS = 14;

int32_t saturated(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

const StructureTypeDef* buildItemDef(int32_t item) { return structureTypeDef(itemIdToStructureType(item)); }

}  // namespace

void GameSession::addCredits(int32_t playerSlot, int32_t amount) {
    if (PlayerRecord* p = player(playerSlot)) p->credits = saturated(static_cast<int64_t>(p->credits) + amount);
}

void GameSession::addCredits(int32_t playerSlot, int32_t amount, int32_t flowCategory) {
    if (player(playerSlot) == nullptr) return;
    addCredits(playerSlot, amount);
    recordMoneyFlow(playerSlot, flowCategory, LEDGER_INCOME, amount);
}

void GameSession::spendCredits(int32_t playerSlot, int32_t amount) {
    if (PlayerRecord* p = player(playerSlot)) p->credits = saturated(static_cast<int64_t>(p->credits) - amount);
}

int32_t GameSession::spendCredits(int32_t playerSlot, int32_t amount, int32_t flowCategory) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || amount < 0 || p->credits < amount) return 0;
    spendCredits(playerSlot, amount);
    recordMoneyFlow(playerSlot, flowCategory, LEDGER_EXPENSE, amount);
    return 1;
}

int32_t GameSession::canAffordStructures(int32_t item, int32_t playerSlot, int32_t, int32_t count) {
    if (gGameMode.state == EDITOR_STATE) return 1;
    const PlayerRecord* p = player(playerSlot);
    const StructureTypeDef* d = buildItemDef(item);
    if (p == nullptr || d == nullptr) return 0;
    // A long corridor drag multiplies the price by hundreds of thousands.
    const int64_t credits = static_cast<int64_t>(d->getCreditCost(playerSlot)) * count;
    const int64_t gas = static_cast<int64_t>(d->getGasCost(playerSlot)) * count;
    return p->credits >= credits && p->gas >= gas ? 1 : 0;
}

void GameSession::chargeBuildCost(int32_t playerSlot, int32_t item, int32_t count) {
    if (gGameMode.state == EDITOR_STATE) return;
    PlayerRecord* p = player(playerSlot);
    const StructureTypeDef* d = buildItemDef(item);
    if (p == nullptr || d == nullptr) return;
    const int32_t credits = saturated(static_cast<int64_t>(d->getCreditCost(playerSlot)) * count);
    const int32_t gas = saturated(static_cast<int64_t>(d->getGasCost(playerSlot)) * count);
    p->credits = saturated(static_cast<int64_t>(p->credits) - credits);
    p->gas = saturated(static_cast<int64_t>(p->gas) - gas);
    recordMoneyFlow(playerSlot, LEDGER_BUILDING, LEDGER_EXPENSE, credits);
}

void GameSession::deliverBoughtGoods(int32_t playerSlot, int32_t goodsKind, int32_t count) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || p->boughtGoodsDelivered >= DELIVERY_CLOSED) return;
    StructureManager& m = gStructureManager;
    if (m.findFirstOfType(playerSlot, TRADE_PORT_TYPE) == 0) return;
    // The kinds past the player's price pairs trade at the goods table's
    // price, and a unit without room is refunded at what it cost.
    const int32_t price = goodsKind >= 0 && goodsKind < PRICED_GOODS_KINDS ? p->goodsPrices[goodsKind].buy
                                                                           : goodsKindRow(goodsKind).buyPrice;
    for (int32_t unit = 0; unit < count; ++unit) {
        int32_t subSlot = -1;
        const int32_t w = m.findWarehouseToStore(playerSlot, goodsKind, &subSlot);
        if (w != 0) {
            p->boughtGoodsDelivered = 1;
            if (m.records[w].addGoods(goodsKind, 1, subSlot) != 0) continue;
        }
        // No warehouse took it: the unit's price comes back, booked as an
        // expense taken back.
        addCredits(playerSlot, price);
        recordMoneyFlow(playerSlot, LEDGER_GOODS, LEDGER_EXPENSE, -price);
    }
}
