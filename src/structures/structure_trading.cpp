// The trade depot (type 99) sells what the droids bring it of an owner's
// surplus and buys what the owner's warehouses run short of, at the fixed
// prices of the goods table; with two goods queries of a record beside
// them. Nothing in the game runs the depot's trade or asks these queries
// yet.
#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t TRADE_DEPOT = 99;
// The units one call of the sale may sell.
constexpr int32_t UNITS_SOLD_PER_CALL = 16;
// Trade is booked in the ledger's trade row.
constexpr int32_t LEDGER_TRADE = 1;

}  // namespace

int32_t StructureRecord::findSlotWithRoomFor(int32_t goodsKind) const {
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s)
        if (slotKind[s] == goodsKind && slotCount[s] >= 1 && slotCount[s] < WAREHOUSE_SLOT_UNITS) return s;
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s)
        if (slotKind[s] == 0 || slotCount[s] == 0) return s;
    return -1;
}

int32_t StructureRecord::findHeldMemberKind(int32_t goodsKind, int32_t* count) const {
    *count = 0;
    // A plain kind is its own only member; the list of members ends at -1.
    for (int32_t n = 0;; ++n) {
        const int32_t member = goodsKindMember(goodsKind, n);
        if (member < 0) return 0;
        if (goods[member] > 0) {
            *count = goods[member];
            return member;
        }
    }
}

int32_t StructureRecord::sellSurplusGoods() {
    if (type() != TRADE_DEPOT || !isLiveState(state) || gGameSession.player(owner) == nullptr) return 0;
    int32_t sold = 0;
    for (int32_t k = 1; k < GOODS_KIND_COUNT && sold < UNITS_SOLD_PER_CALL; ++k) {
        const int32_t price = goodsKindRow(k).sellPrice;
        while (goods[k] > 0 && sold < UNITS_SOLD_PER_CALL) {
            if (takeGoods(k, 1) == 0) break;
            gGameSession.addCredits(owner, price, LEDGER_TRADE);
            ++sold;
        }
    }
    return sold;
}

int32_t StructureRecord::buyGoodsBelowReserve() {
    if (type() != TRADE_DEPOT || !isLiveState(state)) return 0;
    const PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return 0;
    int32_t bought = 0;
    for (int32_t k = 1; k < GOODS_KIND_COUNT; ++k) {
        const int32_t reserve = p->buyBelowLevel[k];
        if (reserve < 0) continue;  // trading in the kind is off
        const int32_t price = goodsKindRow(k).buyPrice;
        // What is on its way here counts towards the reserve.
        int32_t have = gStructureManager.countWarehouseStock(owner, k) + goods[k];
        while (have < reserve) {
            if (getFreeCapacity() < 1 || gGameSession.spendCredits(owner, price, LEDGER_TRADE) == 0) break;
            addGoodsToStore(k, 1);
            ++have;
            ++bought;
        }
    }
    return bought;
}
