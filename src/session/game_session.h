#pragma once
// The running game: the world tick and the players.
#include <cstdint>

class GameSession {
public:
    void worldTick();
    void onLocalPlayerChanged(int32_t oldSlot, int32_t newSlot);
};

extern GameSession gGameSession;
