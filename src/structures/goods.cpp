/*
 * Looks up prices and loads for plain goods kinds and resolves compound kinds into their plain
 * members. goodsKindMatches walks a compound through goodsKindMember until it returns -1, so both
 * share one member table.
 */
#include "structures/goods.h"

namespace {

// Buy price, sell price, units per load; the kinds not listed trade nothing.
constexpr GoodsKindRow GOODS_KIND_TABLE[GOODS_KIND_COUNT] = {
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {100, 50, 5},    {60, 30, 10},   {250, 100, 5},
    {500, 250, 5},   {100, 50, 5},    {2000, 1000, 1}, {2500, 1000, 1}, {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {60, 20, 10},   {500, 250, 5},
    {300, 150, 5},   {400, 200, 5},   {0, 0, 0},       {0, 0, 0},       {8000, 1500, 1}, {0, 0, 0},
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},
};

// It has static storage, so the reference goodsKindRow returns stays valid.
constexpr GoodsKindRow NO_GOODS = {0, 0, 0};

// The members of the compound kinds 50-54, in order, 0 ending each list.
constexpr int32_t COMPOUND_MEMBERS[GOODS_COMPOUND_LAST - GOODS_COMPOUND_FIRST + 1][4] = {
    {10, 11, 12, 0},
    {11, 12, 0, 0},
    {0, 0, 0, 0},
    {13, 14, 15, 0},
    {14, 15, 0, 0},
};

}  // namespace

const GoodsKindRow& goodsKindRow(int32_t kind) { return isPlainGoodsKind(kind) ? GOODS_KIND_TABLE[kind] : NO_GOODS; }

int32_t goodsKindMember(int32_t kind, int32_t n) {
    if (n < 0) return -1;
    if (kind >= 1 && kind < GOODS_KIND_COUNT) return n == 0 ? kind : -1;
    // Lists hold at most three members before the closing 0, hence the limit on n.
    if (kind < GOODS_COMPOUND_FIRST || kind > GOODS_COMPOUND_LAST || n >= 3) return -1;
    // Kind 53 reads row 3, so n = 1 gives 14.
    const int32_t member = COMPOUND_MEMBERS[kind - GOODS_COMPOUND_FIRST][n];
    return member != 0 ? member : -1;
}

// Kind 0 matches nothing, not even another 0.
int32_t goodsKindMatches(int32_t wanted, int32_t offered) {
    if (wanted >= 1 && wanted < GOODS_KIND_COUNT) return wanted == offered ? 1 : 0;
    if (wanted < GOODS_COMPOUND_FIRST || wanted > GOODS_COMPOUND_LAST) return 0;
    // The loop ends because member n = 3 is always -1.
    for (int32_t n = 0;; ++n) {
        const int32_t member = goodsKindMember(wanted, n);
        if (member < 0) return 0;
        if (member == offered) return 1;
    }
}
