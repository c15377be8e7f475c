#pragma once
// Sound and speech blocks of the game-state block list.
class SaveBlockList;

void addAudioSaveBlocks(SaveBlockList& list);
