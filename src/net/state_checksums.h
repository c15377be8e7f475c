#pragma once
// The sums the state checks compare, computed from this machine's world.
#include <cstdint>

#include "net/multiplayer_manager.h"

// The twelve category sums and every item sum (ITEM_SUM_WORDS) of the
// world as it stands; categories with nothing summed stay 0.
void computeCategorySums(uint32_t* categories, uint32_t* items);

// The fields the state-check answers carry, from the local slot's rows:
// the twelve category sums, and the item sums of the split categories in
// category order.
void packCategorySums(MultiplayerManager& m);
void packItemChecksums(MultiplayerManager& m);
