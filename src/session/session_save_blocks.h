#pragma once
// The game session's and the missions' blocks of the game-state block list.
class SaveBlockList;

void addSessionSaveBlocks(SaveBlockList& list);
