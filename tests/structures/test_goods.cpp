// Goods on a structure record and the searches over the warehouses.
#include <functional>

#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_types.h"
#include "structure_test.h"

namespace {

constexpr int32_t WAREHOUSE = 11;
constexpr int32_t CHICKEN_FARMER = 104;  // holds at most 4 units

// A warehouse keeps its goods twice: as a kind and count in each slot, and as a total per kind in
// goods. The helpers write records directly, so they have to keep the two in step and set the
// fields that building would otherwise fill in. Structure slot 0 is left unused, because the
// searches answer 0 when they find nothing.
class GoodsTest : public StructureTest {
protected:
    // An active warehouse laid straight into the records, its slots empty.
    StructureRecord& warehouse(int32_t slot, int32_t owner, int32_t x, int32_t y) {
        StructureRecord& r = m_.records[slot];
        r = StructureRecord{};
        r.state = STRUCTURE_ACTIVE;
        r.type() = WAREHOUSE;
        r.typeCopy() = WAREHOUSE;
        r.definition = structureTypeDef(WAREHOUSE);
        r.owner = static_cast<int16_t>(owner);
        r.slot = static_cast<int16_t>(slot);
        r.serial = static_cast<uint32_t>(1000 + slot);
        r.tileX = static_cast<int16_t>(x);
        r.tileY = static_cast<int16_t>(y);
        // slotBound is kept one past the highest slot laid. It is raised but not lowered, so a
        // test may lay its warehouses in any order without hiding a later one.
        if (slot + 1 > m_.slotBound) m_.slotBound = slot + 1;
        return r;
    }
    static void fill(StructureRecord& w, int32_t s, int32_t kind, int32_t count) {
        // The slot is overwritten but the total is added to, so a second fill of the same slot
        // would leave goods too high.
        w.slotKind[s] = static_cast<uint16_t>(kind);
        w.slotCount[s] = static_cast<uint16_t>(count);
        w.goods[kind] = static_cast<uint16_t>(w.goods[kind] + count);
    }
    void SetUp() override {
        StructureTest::SetUp();
        m_.slotBound = 1;
    }
};

int32_t unitsOf(const StructureRecord& r) {
    int32_t sum = 0;
    for (uint16_t g : r.goods) sum += g;
    return sum;
}

TEST_F(GoodsTest, TheRecordOperationsKeepSlotsAndCapacity) {
    struct Case {
        const char* what;
        bool isWarehouse;
        std::function<void(StructureRecord&)> before;
        std::function<int32_t(StructureRecord&)> op;
        int32_t result;
        std::function<void(const StructureRecord&)> after;
    };
    // The record is captured by value. The check is called long after unchangedFrom has returned,
    // and a reference to its parameter could then point at nothing.
    const auto unchangedFrom = [](const StructureRecord& was) {
        return [was](const StructureRecord& r) {
            for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) {
                EXPECT_EQ(r.slotKind[s], was.slotKind[s]);
                EXPECT_EQ(r.slotCount[s], was.slotCount[s]);
            }
            for (int32_t k = 0; k < GOODS_KIND_COUNT; ++k) EXPECT_EQ(r.goods[k], was.goods[k]) << k;
        };
    };
    // These are the states that the before steps leave, written out by hand. A refused operation
    // must match them in slots as well as totals, so a half-done change is caught too.
    StructureRecord eight{};
    eight.slotKind[0] = 5;
    eight.slotCount[0] = 8;
    eight.goods[5] = 8;
    StructureRecord three{};
    three.goods[7] = 3;
    // A slot holds at most 10 units: 8 + 3 = 11 is refused whole, with nothing added up to the
    // limit, while 8 + 2 = 10 fits. Rows that add up several results expect 0, which means that
    // not one of the calls was accepted.
    const Case cases[] = {
        {"8 + 3 into a slot is refused", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoods(5, 3, 0); }, 0, unchangedFrom(eight)},
        {"8 + 2 is accepted", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoods(5, 2, 0); }, 1,
         [](const StructureRecord& r) {
             EXPECT_EQ(r.slotCount[0], 10);
             EXPECT_EQ(r.goods[5], 10);
         }},
        {"another kind into a held slot is refused", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoods(6, 1, 0); }, 0, unchangedFrom(eight)},
        {"a count-0 slot of another kind changes kind", true,
         [](StructureRecord& r) {
             r.slotKind[1] = 7;
             r.slotCount[1] = 0;
         },
         [](StructureRecord& r) { return r.addGoods(5, 4, 1); }, 1,
         [](const StructureRecord& r) {
             // The kind left behind in an empty slot does not reserve it; the count decides, and
             // the new kind replaces the old one.
             EXPECT_EQ(r.slotKind[1], 5);
             EXPECT_EQ(r.slotCount[1], 4);
             EXPECT_EQ(r.goods[5], 4);
             EXPECT_EQ(r.goods[7], 0);
         }},
        {"taking a slot to 0 clears its kind", true, [](StructureRecord& r) { fill(r, 2, 5, 3); },
         [](StructureRecord& r) { return r.takeGoodsFromSlot(5, 3, 2); }, 1,
         [](const StructureRecord& r) {
             EXPECT_EQ(r.slotKind[2], 0);
             EXPECT_EQ(r.slotCount[2], 0);
             EXPECT_EQ(r.goods[5], 0);
         }},
        {"taking from a slot counts down its own kind", true, [](StructureRecord& r) { fill(r, 2, 5, 3); },
         [](StructureRecord& r) { return r.takeGoodsFromSlot(51, 1, 2); }, 1,
         [](const StructureRecord& r) {
             // The call names kind 51 but the slot holds kind 5, and it is the total of kind 5
             // that falls from 3 to 2. The slot's own kind has to be used, or slots and totals
             // would drift apart.
             EXPECT_EQ(r.slotCount[2], 2);
             EXPECT_EQ(r.goods[5], 2);
         }},
        {"taking more than a slot holds is refused", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.takeGoodsFromSlot(5, 9, 0); }, 0, unchangedFrom(eight)},
        {"a slot index past 3 is refused", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoods(5, 1, 4) + r.takeGoodsFromSlot(5, 1, -1); }, 0,
         unchangedFrom(eight)},
        {"a warehouse refuses takeGoods", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.takeGoods(5, 1); }, 0, unchangedFrom(eight)},
        {"a warehouse refuses addGoodsToStore", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoodsToStore(5, 1) + r.addGoodsIfRoom(5, 1); }, 0,
         unchangedFrom(eight)},
        {"kinds 35, 50 and -1 into a warehouse slot are refused", true, [](StructureRecord& r) { fill(r, 0, 5, 8); },
         [](StructureRecord& r) { return r.addGoods(35, 1, 1) + r.addGoods(50, 1, 1) + r.addGoods(-1, 1, 1); }, 0,
         unchangedFrom(eight)},
        {"capacity 4 holding 3 refuses 2", false, [](StructureRecord& r) { r.goods[7] = 3; },
         [](StructureRecord& r) { return r.addGoodsToStore(9, 2); }, 0, unchangedFrom(three)},
        {"capacity 4 holding 3 accepts 1", false, [](StructureRecord& r) { r.goods[7] = 3; },
         [](StructureRecord& r) { return r.addGoods(9, 1, 3); }, 1,
         [](const StructureRecord& r) {
             // On a store the slot number passed to addGoods does not matter: the unit goes into
             // the total, and 3 + 1 uses up the capacity of 4.
             EXPECT_EQ(r.goods[9], 1);
             EXPECT_EQ(r.getFreeCapacity(), 0);
         }},
        {"kinds 35, 50 and -1 are refused by a store", false, [](StructureRecord& r) { r.goods[7] = 3; },
         [](StructureRecord& r) {
             return r.addGoodsToStore(35, 1) + r.addGoodsToStore(50, 1) + r.addGoodsToStore(-1, 1) +
                    r.takeGoods(35, 0) + r.takeGoods(50, 0) + r.takeGoods(-1, 0) + r.takeGoodsFromSlot(50, 0, 0);
         },
         0, unchangedFrom(three)},
        {"taking more than a store holds is refused", false, [](StructureRecord& r) { r.goods[7] = 3; },
         [](StructureRecord& r) { return r.takeGoods(7, 4); }, 0, unchangedFrom(three)},
        {"a store gives what it holds", false, [](StructureRecord& r) { r.goods[7] = 3; },
         [](StructureRecord& r) { return r.takeGoods(7, 3); }, 1,
         [](const StructureRecord& r) { EXPECT_EQ(unitsOf(r), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is not one of the manager's and has no owner, state or tile set. The
        // operations have to work from type, definition and goods alone.
        StructureRecord r{};
        r.type() = static_cast<int16_t>(c.isWarehouse ? WAREHOUSE : CHICKEN_FARMER);
        r.definition = structureTypeDef(r.type());
        c.before(r);
        EXPECT_EQ(c.op(r), c.result);
        c.after(r);
    }
}

TEST_F(GoodsTest, AWarehouseFillsItsSlotsAndCountsAgainstThirtyTwo) {
    StructureRecord& w = warehouse(1, 1, 250, 250);
    int32_t count = -1;
    EXPECT_EQ(w.findSlotToFill(5, &count), 0) << "the first empty slot";
    EXPECT_EQ(count, 0);
    fill(w, 0, 6, 10);
    fill(w, 1, 5, 4);
    fill(w, 2, 5, 10);
    // Slot 2 is full and slot 3 is empty, so slot 1 with its 4 units wins: a part-filled slot of
    // the kind is used before an empty one is opened.
    EXPECT_EQ(w.findSlotToFill(5, &count), 1) << "a slot of the kind with room first";
    EXPECT_EQ(count, 4);
    EXPECT_EQ(w.findSlotHolding(5, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(w.findSlotHolding(7, &count), -1);
    EXPECT_EQ(count, 0);
    fill(w, 3, 7, 10);
    // The slots now hold 10, 4, 10 and 10, which leaves room only in slot 1 and therefore only for
    // kind 5.
    EXPECT_EQ(w.warehouseHasRoomFor(5), 1);
    EXPECT_EQ(w.warehouseHasRoomFor(6), 0);
    EXPECT_EQ(w.findSlotToFill(6, &count), -1);
    // Four slots of ten can hold 40 against a capacity of 32. With 34 units inside the result is
    // -2, so a caller must be ready for a negative number.
    EXPECT_EQ(w.getFreeCapacity(), 32 - 34) << "its slots are not held to the capacity";
    m_.emptyWarehouses(1);
    EXPECT_EQ(unitsOf(w), 0);
    for (int32_t s = 0; s < WAREHOUSE_SLOTS; ++s) EXPECT_EQ(w.slotKind[s] + w.slotCount[s], 0) << s;
}

TEST_F(GoodsTest, CompoundKindsMatchTheirMembers) {
    struct Case {
        int32_t wanted, offered, matches;
    };
    // The order of the arguments matters: a wanted 50 accepts an offered 10, but a wanted 10 does
    // not accept an offered 50. Kind 35 does not even match itself.
    for (const Case& c : {Case{50, 10, 1}, Case{50, 12, 1}, Case{50, 13, 0}, Case{10, 50, 0}, Case{51, 10, 0},
                          Case{51, 11, 1}, Case{53, 15, 1}, Case{54, 13, 0}, Case{7, 7, 1}, Case{7, 8, 0},
                          Case{55, 10, 0}, Case{35, 35, 0}}) {
        EXPECT_EQ(goodsKindMatches(c.wanted, c.offered), c.matches) << c.wanted << " " << c.offered;
    }
    for (int32_t k = -1; k < 60; ++k) EXPECT_EQ(goodsKindMatches(52, k), 0) << k;
    struct Member {
        int32_t kind, n, member;
    };
    // Members are numbered from 0, and -1 ends the list: kind 50 runs to 12 at n = 2 and gives -1
    // at n = 3. A plain kind is its own single member, and a negative n or an unknown kind also
    // gives -1.
    for (const Member& c : {Member{7, 0, 7}, Member{7, 1, -1}, Member{50, 0, 10}, Member{50, 2, 12},
                            Member{50, 3, -1}, Member{51, 1, 12}, Member{51, 2, -1}, Member{52, 0, -1},
                            Member{53, 0, 13}, Member{54, 1, 15}, Member{55, 0, -1}, Member{99, 0, -1},
                            Member{50, -1, -1}}) {
        EXPECT_EQ(goodsKindMember(c.kind, c.n), c.member) << c.kind << " " << c.n;
    }
    EXPECT_EQ(goodsKindRow(22).buyPrice, 8000);
    EXPECT_EQ(goodsKindRow(4).unitsPerLoad, 10);
    EXPECT_EQ(goodsKindRow(35).sellPrice, 0);
}

TEST_F(GoodsTest, TheWarehouseSearchesPickByTheirRules) {
    StructureRecord& a = warehouse(3, 1, 240, 250);
    StructureRecord& b = warehouse(5, 1, 260, 250);
    StructureRecord& c = warehouse(8, 1, 250, 270);
    StructureRecord& other = warehouse(9, 2, 250, 250);
    // The second player's 9 units of kind 5 are there to be passed over; a search that ignored the
    // owner could answer 9.
    fill(other, 0, 5, 9);
    // None of the searches sets -2, so an index that was not written can be told from the -1 for
    // nothing found.
    int32_t index = -2;
    // Store: the 9-unit slot of a later warehouse beats an earlier empty slot.
    fill(b, 2, 5, 9);
    // Fullest first: slot 2 of warehouse 5 has room for one more unit and is topped up before
    // warehouse 3 opens an empty slot.
    EXPECT_EQ(m_.findWarehouseToStore(1, 5, &index), 5);
    EXPECT_EQ(index, 2);
    // Equal slots keep the earlier warehouse; a full slot is no candidate.
    fill(a, 1, 6, 4);
    fill(c, 0, 6, 4);
    fill(b, 0, 6, 10);
    EXPECT_EQ(m_.findWarehouseToStore(1, 6, &index), 3);
    EXPECT_EQ(index, 1);
    // Take: the last warehouse holding the kind wins.
    EXPECT_EQ(m_.findWarehouseToTakeFrom(1, 6, &index), 8);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m_.findWarehouseToTakeFrom(1, 9, &index), 0);
    EXPECT_EQ(index, -1);
    // A slot of exactly one load (5 for kind 5) first, else the larger below a load.
    fill(a, 3, 5, 3);
    EXPECT_EQ(m_.findWarehouseSlotOfKind(1, 5, &index), 5) << "9 units, above a load";
    fill(c, 3, 5, 5);
    // Warehouse 8 now has a slot of exactly 5 units, one full load, and is preferred to the larger
    // slot of 9 in warehouse 5.
    EXPECT_EQ(m_.findWarehouseSlotOfKind(1, 5, &index), 8);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(m_.findWarehouseSlotOfKind(1, 8, &index), 0);
    EXPECT_EQ(index, -1);
    // Only active warehouses count, the second player's as well.
    EXPECT_EQ(m_.countWarehouseStock(1, 5), 9 + 3 + 5);
    EXPECT_EQ(m_.countWarehouseStock(2, 5), 9);
    // Goods in a structure that is not yet active do not count, although its slots still hold the
    // 9 units.
    other.state = STRUCTURE_NEW;
    EXPECT_EQ(m_.countWarehouseStock(2, 5), 0);
    EXPECT_EQ(m_.countWarehouseStock(1, 50), 0);
}

TEST_F(GoodsTest, TheEmptySlotsAreListedByDistanceInThirtyTwoBits) {
    StructureRecord& far = warehouse(2, 1, 250, 450);  // 200 tiles: a square above 32767
    StructureRecord& left = warehouse(4, 1, 240, 250);
    StructureRecord& right = warehouse(6, 1, 260, 250);
    for (StructureRecord* w : {&far, &left, &right}) {
        fill(*w, 0, 5, 1);
        fill(*w, 1, 5, 1);
        fill(*w, 3, 5, 1);
    }
    fill(left, 2, 5, 1);  // left has no empty slot now
    int32_t index = -2;
    struct Case {
        int32_t n, warehouse, index;
    };
    // From (250, 250): right at 100, far at 40,000; then from (250, 260)
    // left and right at 200 each, in slot order.
    for (const Case& c : {Case{0, 6, 2}, Case{1, 2, 2}, Case{2, 0, -1}}) {
        EXPECT_EQ(m_.listEmptyWarehouseSlots(1, 250, 250, c.n, &index), c.warehouse) << c.n;
        EXPECT_EQ(index, c.index) << c.n;
    }
    // Only the count is cleared and the kind stays at 5, since a slot is empty by its count alone.
    // From (250, 260) left and right are both at 100 + 100 = 200, and the lower structure slot
    // comes first; the far one is at 190 * 190 = 36,100.
    left.slotCount[2] = 0;  // emptied again
    for (const Case& c : {Case{0, 4, 2}, Case{1, 6, 2}, Case{2, 2, 2}}) {
        EXPECT_EQ(m_.listEmptyWarehouseSlots(1, 250, 260, c.n, &index), c.warehouse) << c.n;
        EXPECT_EQ(index, c.index) << c.n;
    }
    EXPECT_EQ(m_.listEmptyWarehouseSlots(2, 250, 250, 0, &index), 0) << "another owner's";
}

TEST_F(GoodsTest, EveryEmptySlotOfAFullManagerIsListed) {
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) warehouse(s, 1, 100 + s % 300, 250);
    int32_t index = -2;
    // Slot 0 holds no structure, hence the - 1. The list must have space for this many entries: n
    // = slots - 1 still finds one and n = slots finds none.
    const int32_t slots = (STRUCTURE_SLOTS - 1) * WAREHOUSE_SLOTS;
    EXPECT_NE(m_.listEmptyWarehouseSlots(1, 250, 250, slots - 1, &index), 0);
    EXPECT_GE(index, 0);
    EXPECT_EQ(m_.listEmptyWarehouseSlots(1, 250, 250, slots, &index), 0);
}

TEST_F(GoodsTest, ASurplusIsAKindHeldAboveItsSellLevelByMoreThanTheRequests) {
    StructureRecord& w = warehouse(3, 1, 250, 250);
    PlayerRecord& p = gGameSession.players[1];
    // With these levels on each kind trading is off, so even 20 units of kind 5 are no surplus.
    // The test then opens one kind at a time.
    for (int32_t k = 0; k < GOODS_KIND_COUNT; ++k) {
        p.buyBelowLevel[k] = -1;
        p.sellAboveLevel[k] = -11;
    }
    fill(w, 0, 5, 10);
    fill(w, 1, 5, 10);
    fill(w, 2, 7, 10);
    EXPECT_EQ(m_.findSurplusKind(3), 0) << "trading switched off";
    p.sellAboveLevel[7] = 10;
    p.buyBelowLevel[7] = 2;
    EXPECT_EQ(m_.findSurplusKind(3), 0) << "10 is not above 10";
    // 20 units are above 19, yet the kind is refused because its buy level is also 19. Otherwise
    // the same goods could be sold and bought back in turn.
    p.sellAboveLevel[5] = 19;
    p.buyBelowLevel[5] = 19;
    EXPECT_EQ(m_.findSurplusKind(3), 0) << "a sell level not above the buy level";
    p.buyBelowLevel[5] = 3;
    EXPECT_EQ(m_.findSurplusKind(3), 5);
    // Kind 5 drops out, since 20 is not above 20, and the one unit added below takes kind 7 to 11,
    // above its level of 10.
    p.sellAboveLevel[5] = 20;
    fill(w, 3, 7, 1);
    EXPECT_EQ(m_.findSurplusKind(3), 7);
    EXPECT_EQ(m_.findSurplusKind(0), 0);
}

TEST_F(GoodsTest, TheSlotWithRoomAndTheFirstHeldMemberOfAKind) {
    StructureRecord& w = warehouse(3, 1, 250, 250);
    EXPECT_EQ(w.findSlotWithRoomFor(5), 0) << "every slot empty: the first";
    fill(w, 0, 7, 10);
    fill(w, 1, 5, 10);
    fill(w, 3, 5, 4);
    EXPECT_EQ(w.findSlotWithRoomFor(5), 3) << "the slot of the kind with room before an empty one";
    // Kind 6 has no slot of its own yet, so it gets the only empty one.
    EXPECT_EQ(w.findSlotWithRoomFor(6), 2);
    w.slotKind[2] = 5;  // a slot marked with the kind but holding nothing is empty
    EXPECT_EQ(w.findSlotWithRoomFor(5), 3);
    fill(w, 2, 6, 10);
    // Set without touching goods, as only the slots matter to this search. All four now hold 10,
    // and the answer is -1.
    w.slotCount[3] = 10;
    EXPECT_EQ(w.findSlotWithRoomFor(5), -1);

    int32_t count = -1;
    // A copy, so that the changes below do not touch the warehouse. Kinds 11 and 12 are set in
    // goods without any slot, because this search goes by the totals.
    StructureRecord store = w;
    store.goods[11] = 0;
    store.goods[12] = 3;
    store.goods[10] = 0;
    EXPECT_EQ(store.findHeldMemberKind(50, &count), 12) << "10 and 11 come first but are not held";
    EXPECT_EQ(count, 3);
    store.goods[11] = 1;
    EXPECT_EQ(store.findHeldMemberKind(51, &count), 11);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(store.findHeldMemberKind(7, &count), 7) << "a plain kind answers for itself";
    EXPECT_EQ(count, 10);
    // The kinds fail for different reasons: 52 has no members, those of 53 are not held, 9 is a
    // plain kind not in stock, and 60 and -3 are no kinds at all. The count must be reset to 0
    // each time.
    for (int32_t kind : {52, 53, 9, 0, 60, -3}) {
        EXPECT_EQ(store.findHeldMemberKind(kind, &count), 0) << kind;
        EXPECT_EQ(count, 0);
    }
}

TEST_F(GoodsTest, ATradeDepotSellsWhatItHoldsAndBuysUpToTheReserve) {
    constexpr int32_t DEPOT = 99;
    StructureRecord& d = warehouse(5, 1, 200, 200);
    d.type() = DEPOT;
    d.typeCopy() = DEPOT;
    // The definition has to change along with the type, because the capacity is read from it; with
    // the old one the depot would keep the limit of a warehouse.
    d.definition = structureTypeDef(DEPOT);
    ASSERT_NE(d.def(), nullptr);
    const int32_t room = d.def()->goodsCapacity;
    PlayerRecord& p = gGameSession.players[1];
    for (int32_t k = 0; k < GOODS_KIND_COUNT; ++k) p.buyBelowLevel[k] = -1;

    // Sixteen units a call, the lower kinds first, each at the table's price.
    d.goods[3] = 10;
    d.goods[8] = 7;
    p.credits = 0;
    // The depot holds 17 units and a call sells 16: all 10 of kind 3, then 6 of kind 8. The one
    // left over goes with the next call, and the call after that finds nothing.
    EXPECT_EQ(d.sellSurplusGoods(), 16);
    EXPECT_EQ(d.goods[3], 0);
    EXPECT_EQ(d.goods[8], 1);
    EXPECT_EQ(p.credits, 10 * goodsKindRow(3).sellPrice + 6 * goodsKindRow(8).sellPrice);
    EXPECT_EQ(d.sellSurplusGoods(), 1);
    EXPECT_EQ(d.sellSurplusGoods(), 0);

    // Buying fills the depot while the owner's stock stays below the level.
    StructureRecord& w = warehouse(6, 1, 250, 250);
    fill(w, 0, 5, 3);
    p.buyBelowLevel[5] = 8;
    // Enough for three units with 10 left over, so the credits stop the buying before the level of
    // 8 does.
    p.credits = 3 * goodsKindRow(5).buyPrice + 10;
    EXPECT_EQ(d.buyGoodsBelowReserve(), 3) << "the credits run out after three";
    EXPECT_EQ(d.goods[5], 3);
    EXPECT_EQ(p.credits, 10);
    p.credits = 100000;
    EXPECT_EQ(d.buyGoodsBelowReserve(), 2) << "3 in the warehouse and 5 here make 8";
    EXPECT_EQ(d.goods[5], 5);
    // The level of 1000 is far out of reach, so the depot's space sets the limit. Its 5 units of
    // kind 5 already take up room, which leaves room - 5.
    p.buyBelowLevel[6] = 1000;
    EXPECT_EQ(d.buyGoodsBelowReserve(), room - 5) << "no more than the depot holds";
    EXPECT_EQ(d.getFreeCapacity(), 0);

    StructureRecord& other = warehouse(7, 1, 100, 100);
    other.goods[3] = 4;
    // The owner's buy level for kind 6 is still 1000 and this warehouse has goods to sell, so the
    // two zeros come from its type.
    EXPECT_EQ(other.sellSurplusGoods(), 0) << "only a depot trades";
    EXPECT_EQ(other.buyGoodsBelowReserve(), 0);
}

}  // namespace
