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
    // The local player's developer values in the rectangle (x, y, w, h).
    void drawDebugOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
};

extern GameSession gGameSession;

// The computer players.
class SkirmishPlayers {
public:
    // Their developer table in the rectangle (x, y, w, h).
    void drawDebugTable(int32_t x, int32_t y, int32_t w, int32_t h);
};

extern SkirmishPlayers gSkirmishPlayers;
