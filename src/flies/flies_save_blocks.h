#pragma once
// The flying objects' blocks of the game-state block list.
class SaveBlockList;

void addFliesSaveBlocks(SaveBlockList& list);
