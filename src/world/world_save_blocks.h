#pragma once
// The world's blocks of the game-state block list: the map grid arrays, the
// view and the vegetation.
class SaveBlockList;

void addWorldSaveBlocks(SaveBlockList& list);
