#pragma once
// The save and load of a network game, as the save and load chores run
// them on every machine.
#include <cstdint>

constexpr int32_t NETWORK_SAVE_NAME_BYTES = 33;
// The name of the network save the file action writes or reads: the chores
// put the name they carry here, checked, before they call the actions.
extern char gNetworkSaveName[NETWORK_SAVE_NAME_BYTES];

// The file action of a network save: with the alternative flag the
// autosave's question, else the save under gNetworkSaveName.
void saveNetworkGameWithPrompt(int32_t alternative);
// The load of the network save gNetworkSaveName on this machine;
// afterwards this machine tells the others its slot in the saved game
// (CHORE_SAVED_SLOT).
void loadNetworkGame();
