#pragma once
// The running game: the world tick and the players.
#include <cstdint>

class GameSession {
public:
    void worldTick();
    void onLocalPlayerChanged(int32_t oldSlot, int32_t newSlot);
    // Clears the 87,420-byte session tail (block 3042) before a load.
    void clearSavedTail();
    // Gives the 20-byte word group of block 3072 its start values from the
    // copy kept beside it, before a load.
    void restoreWordGroupStartValues();
};

extern GameSession gGameSession;
