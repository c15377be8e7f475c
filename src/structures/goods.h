#pragma once
// Goods: the plain kinds 1-34 a structure's counters hold (kind 0 is no
// goods), the compound kinds 50-54 that stand for a set of plain kinds when
// goods are asked for, and the table of prices and loads per plain kind.
#include <cstdint>

constexpr int32_t GOODS_KIND_COUNT = 35;  // plain kinds 0-34
constexpr int32_t GOODS_FOOD = 3;
constexpr int32_t GOODS_COMPOUND_FIRST = 50;
constexpr int32_t GOODS_COMPOUND_LAST = 54;
// A warehouse slot holds at most this many units.
constexpr int32_t WAREHOUSE_SLOT_UNITS = 10;

struct GoodsKindRow {
    int32_t buyPrice;
    int32_t sellPrice;
    int32_t unitsPerLoad;  // a full warehouse slot for cargo
};

// The row of a plain kind 0-34; the all-zero row for any other number.
const GoodsKindRow& goodsKindRow(int32_t kind);

inline bool isPlainGoodsKind(int32_t kind) { return kind >= 0 && kind < GOODS_KIND_COUNT; }

// 1 when the offered kind serves the wanted one: equal plain kinds, or a
// member of a compound wanted kind.
int32_t goodsKindMatches(int32_t wanted, int32_t offered);
// A plain kind's member 0 is itself; a compound kind's n-th member; -1 past
// the end, for 52 and for kinds above 54.
int32_t goodsKindMember(int32_t kind, int32_t n);
