// Goods on a structure record and the searches over an owner's warehouses.
#include <algorithm>

#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

int32_t capacityOf(const StructureRecord& r) { return r.def() != nullptr ? r.def()->goodsCapacity : 0; }

// All kinds share one capacity, so this total, not the count of a single kind, is what gets
// compared with it.
int32_t unitsHeld(const StructureRecord& r) {
    int32_t sum = 0;
    for (uint16_t g : r.goods) sum += g;
    return sum;
}

bool isSlotIndex(int32_t slot) { return slot >= 0 && slot < WAREHOUSE_SLOTS; }

// Either word at zero makes the slot empty, so a kind left behind with a count of 0 does not
// reserve the slot.
bool isSlotEmpty(const StructureRecord& r, int32_t s) { return r.slotKind[s] == 0 || r.slotCount[s] == 0; }

bool isLiveWarehouseOf(const StructureRecord& r, int32_t owner) {
    return isLiveState(r.state) && r.isWarehouse() && r.owner == owner;
}

// Every empty slot of every warehouse fits: the list is never cut short.
struct EmptySlot {
    int32_t distance;  // squared tile distance, in 32 bits
    int32_t order;     // collection order, which settles equal distances
    int32_t warehouse;
    int32_t slot;
};
// Shared scratch space: each call of listEmptyWarehouseSlots fills it again from the start.
// Structure slot 0 is never searched, hence the minus one.
EmptySlot gEmptySlots[(STRUCTURE_SLOTS - 1) * WAREHOUSE_SLOTS];

}  // namespace

// All or nothing: with 3 units held, a request for 4 takes none and returns 0. Warehouses are
// refused because lowering the counter alone would leave it out of step with their slots.
int32_t StructureRecord::takeGoods(int32_t goodsKind, int32_t n) {
    if (isWarehouse() || !isPlainGoodsKind(goodsKind) || n < 0 || goods[goodsKind] < n) return 0;
    goods[goodsKind] = static_cast<uint16_t>(goods[goodsKind] - n);
    return 1;
}

// In a warehouse the kind lying in the slot decides what is taken, and goodsKind is not compared
// with it; only other structures use goodsKind.
int32_t StructureRecord::takeGoodsFromSlot(int32_t goodsKind, int32_t n, int32_t slot) {
    if (!isWarehouse()) return takeGoods(goodsKind, n);
    if (!isSlotIndex(slot) || n < 0) return 0;
    const int32_t held = slotKind[slot];
    if (held == 0 || !isPlainGoodsKind(held) || slotCount[slot] < n) return 0;
    slotCount[slot] = static_cast<uint16_t>(slotCount[slot] - n);
    // The counter stops at 0, since a plain subtraction could wrap in 16 bits: 3 held less 5 would
    // become 65534.
    goods[held] = static_cast<uint16_t>(goods[held] >= n ? goods[held] - n : 0);
    // A drained slot gives up its kind, so any plain kind can go in next.
    if (slotCount[slot] == 0) slotKind[slot] = 0;
    return 1;
}

// Refuses the whole amount when it does not fit: with a capacity of 20 and 18 units held, adding 3
// returns 0 and stores nothing. A structure without a definition has capacity 0.
int32_t StructureRecord::addGoodsToStore(int32_t goodsKind, int32_t n) {
    if (isWarehouse() || !isPlainGoodsKind(goodsKind) || n < 0) return 0;
    if (unitsHeld(*this) + n > capacityOf(*this)) return 0;
    goods[goodsKind] = static_cast<uint16_t>(goods[goodsKind] + n);
    return 1;
}

// In a warehouse the slot limit rules, not the definition's capacity. The slot's count and the
// per-kind counter rise together, because the searches read the counter to skip warehouses without
// the kind.
int32_t StructureRecord::addGoods(int32_t goodsKind, int32_t n, int32_t slot) {
    if (!isWarehouse()) return addGoodsToStore(goodsKind, n);
    if (!isSlotIndex(slot) || !isPlainGoodsKind(goodsKind) || n < 0) return 0;
    if (!isSlotEmpty(*this, slot) && slotKind[slot] != goodsKind) return 0;
    if (slotCount[slot] + n > WAREHOUSE_SLOT_UNITS) return 0;
    slotKind[slot] = static_cast<uint16_t>(goodsKind);
    slotCount[slot] = static_cast<uint16_t>(slotCount[slot] + n);
    goods[goodsKind] = static_cast<uint16_t>(goods[goodsKind] + n);
    return 1;
}

// Goes negative when the counters hold more than the capacity.
int32_t StructureRecord::getFreeCapacity() const { return capacityOf(*this) - unitsHeld(*this); }

int32_t StructureRecord::warehouseHasRoomFor(int32_t goodsKind) const {
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
        if (isSlotEmpty(*this, s)) return 1;
        if (slotKind[s] == goodsKind && slotCount[s] < WAREHOUSE_SLOT_UNITS) return 1;
    }
    return 0;
}

int32_t StructureRecord::findSlotHolding(int32_t goodsKind, int32_t* count) const {
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
        if (slotKind[s] == goodsKind && slotCount[s] >= 1) {
            *count = slotCount[s];
            return s;
        }
    }
    *count = 0;
    return -1;
}

// The first pass prefers a slot already holding the kind, so part-filled slots are topped up
// before an empty one is opened. With slot 0 empty and slot 1 holding 4 of the kind, the result is
// slot 1 and count 4.
int32_t StructureRecord::findSlotToFill(int32_t goodsKind, int32_t* count) const {
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
        if (slotKind[s] == goodsKind && slotCount[s] < WAREHOUSE_SLOT_UNITS) {
            *count = slotCount[s];
            return s;
        }
    }
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
        if (isSlotEmpty(*this, s)) {
            *count = 0;
            return s;
        }
    }
    *count = 0;
    return -1;
}

// The loop does not stop at a match, so the last suitable warehouse in slot order wins, with its
// first slot holding the kind.
int32_t StructureManager::findWarehouseToTakeFrom(int32_t owner, int32_t goodsKind, int32_t* slotIndex) {
    int32_t found = 0;
    *slotIndex = -1;
    if (!isPlainGoodsKind(goodsKind)) return 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveWarehouseOf(r, owner) || r.goods[goodsKind] == 0) continue;
        int32_t count = 0;
        const int32_t s = r.findSlotHolding(goodsKind, &count);
        if (s < 0) continue;
        found = slot;
        *slotIndex = s;
    }
    return found;
}

int32_t StructureManager::findWarehouseToStore(int32_t owner, int32_t goodsKind, int32_t* slotIndex) {
    int32_t found = 0;
    // Starts below zero so that an empty slot, whose count is 0, can still be chosen. Only a
    // larger count replaces it, so the earliest warehouse wins a tie.
    int32_t best = -1;
    *slotIndex = -1;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveWarehouseOf(r, owner) || r.warehouseHasRoomFor(goodsKind) == 0) continue;
        int32_t count = 0;
        const int32_t s = r.findSlotToFill(goodsKind, &count);
        if (s < 0 || count <= best) continue;
        found = slot;
        *slotIndex = s;
        best = count;
    }
    return found;
}

// Returns the warehouse of the n-th nearest empty slot, counting from 0, and puts the slot in
// slotIndex. An n outside the list gives 0 and -1, which lets a caller step through n until
// nothing is left.
int32_t StructureManager::listEmptyWarehouseSlots(int32_t owner, int32_t tileX, int32_t tileY, int32_t n,
                                                  int32_t* slotIndex) {
    int32_t count = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveWarehouseOf(r, owner)) continue;
        const int32_t dx = tileX - r.tileX;
        const int32_t dy = tileY - r.tileY;
        for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
            if (!isSlotEmpty(r, s)) continue;
            gEmptySlots[count] = {dx * dx + dy * dy, count, slot, s};
            ++count;
        }
    }
    *slotIndex = -1;
    if (n < 0 || n >= count) return 0;
    // std::sort does not keep equal elements in order, so the collection order breaks ties and the
    // same n gives the same slot while nothing changes.
    std::sort(gEmptySlots, gEmptySlots + count, [](const EmptySlot& a, const EmptySlot& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    *slotIndex = gEmptySlots[n].slot;
    return gEmptySlots[n].warehouse;
}

// A slot holding exactly one load ends the search at once; otherwise the best remaining candidate
// is returned.
int32_t StructureManager::findWarehouseSlotOfKind(int32_t owner, int32_t goodsKind, int32_t* slotIndex) {
    int32_t found = 0;
    *slotIndex = -1;
    if (!isPlainGoodsKind(goodsKind)) return 0;
    const int32_t load = goodsKindRow(goodsKind).unitsPerLoad;
    int32_t best = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveWarehouseOf(r, owner) || r.goods[goodsKind] < 1) continue;
        for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
            if (r.slotKind[s] != goodsKind) continue;
            const int32_t c = r.slotCount[s];
            if (c == load) {
                *slotIndex = s;
                return slot;
            }
            // Above a load any other amount will do; below it the larger.
            const bool take = c > load ? c != best : c > best;
            // With a load of 5, counts of 3, 8 and 4 select 3, then 8, and 4 is passed over.
            // Counts of 8 and then 7 end on 7, as the later differing amount above a load replaces
            // the earlier.
            if (!take) continue;
            found = slot;
            *slotIndex = s;
            best = c;
        }
    }
    return found;
}

// Counts only structures in STRUCTURE_ACTIVE, whereas the searches above test isLiveState.
int32_t StructureManager::countWarehouseStock(int32_t owner, int32_t goodsKind) {
    if (!isPlainGoodsKind(goodsKind)) return 0;
    int32_t sum = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (r.state == STRUCTURE_ACTIVE && r.isWarehouse() && r.owner == owner) sum += r.goods[goodsKind];
    }
    return sum;
}

void StructureManager::emptyWarehouses(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (!isLiveWarehouseOf(r, owner)) continue;
        // Going through takeGoodsFromSlot lowers the per-kind counters along with the slots; a
        // slot already empty is refused and stays as it is.
        for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) r.takeGoodsFromSlot(r.slotKind[s], r.slotCount[s], s);
    }
}

// Returns the lowest kind whose stock above the sell level exceeds the requests counted for it.
// With a sell level of 20 and 25 in stock, 4 requests return the kind and 5 do not.
int32_t StructureManager::findSurplusKind(int32_t slot) {
    const StructureRecord* r = structureAt(slot);
    PlayerRecord* p = r != nullptr ? gGameSession.player(r->owner) : nullptr;
    if (p == nullptr) return 0;
    for (int32_t k = 1; k < GOODS_KIND_COUNT; ++k) {
        const int32_t sellAbove = p->sellAboveLevel[k];
        // A negative sell level rules the kind out, as does one not above the buy level, where the
        // same stock could call for both selling and buying.
        if (sellAbove < 0 || sellAbove <= p->buyBelowLevel[k]) continue;
        const int32_t have = countWarehouseStock(r->owner, k);
        if (have - sellAbove > gGameSession.countRequestsForGoods(r->owner, k)) return k;
    }
    return 0;
}
