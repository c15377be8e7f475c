#pragma once
// The people's blocks of the game-state block list.
class SaveBlockList;

void addPeepsSaveBlocks(SaveBlockList& list);
