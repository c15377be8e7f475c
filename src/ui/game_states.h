#pragma once
// The registry of game states and the per-frame dispatch of the current
// state's enter, redraw and frame callbacks.
#include <cstdint>

using GameStateCallback = void (*)();

// One registered state. The registry is a list linked at its head, so it
// runs in the reverse order of registration.
struct GameStateDef {
    int32_t id = 0;
    GameStateDef* next = nullptr;
    GameStateCallback enter = nullptr;
    GameStateCallback redraw = nullptr;
    GameStateCallback frame = nullptr;
};

// Raised by the game mode when a state becomes current (and by the help
// window to have a state entered again); cleared by every dispatch.
extern int32_t gStateJustEntered;
// Raised whenever the whole screen must be drawn again; cleared by every dispatch.
extern int32_t gFullRedrawRequested;

// Head of the registry, null when empty.
extern GameStateDef* gGameStateList;

// Links a record at the head of the registry. The record must outlive it.
void registerGameState(GameStateDef* def);
// Empties the registry (the records themselves are not touched).
void clearGameStates();
// Builds the registry of the game's states: state 0 first, then the
// screens in their fixed order.
void buildGameStates();

void runGameStates();
// What state 0 draws on a full redraw.
void drawNoViewsMessage();
// The callbacks of the blank states 29 and 30.
void emptyStateCallback();
