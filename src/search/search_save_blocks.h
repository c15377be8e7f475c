#pragma once
// Map search and path finding's blocks of the game-state block list.
class SaveBlockList;

void addSearchSaveBlocks(SaveBlockList& list);
