#pragma once
// The game-state block list: everything a saved game or map carries. Each
// subsystem adds its own blocks through its entry in the owner table, so a
// new home for a block never touches the saved-data reader or writer.
class SaveBlockList;

using SaveBlockOwner = void (*)(SaveBlockList& list);

// The owners in the order their blocks stand in the list.
const SaveBlockOwner* gameStateBlockOwners(int* count);

// Fills the list from every owner.
void buildGameStateBlockList(SaveBlockList& list);

// The blocks of the game mode words.
void addGameModeSaveBlocks(SaveBlockList& list);
