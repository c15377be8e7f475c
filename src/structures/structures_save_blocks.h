#pragma once
// The structures' blocks of the game-state block list.
class SaveBlockList;

void addStructuresSaveBlocks(SaveBlockList& list);
