#pragma once
// The flying objects' blocks of the game-state block list.
#include <cstdint>

class SaveBlockList;

// A block of our own, outside every id of the game-state list: the fly
// pool's hint of the next free ordinary slot (4 bytes), without which a
// loaded game would give its next flies other slots than the saved one.
constexpr int16_t FLY_FREE_HINT_BLOCK = 3202;

void addFliesSaveBlocks(SaveBlockList& list);
