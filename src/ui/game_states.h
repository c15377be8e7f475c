#pragma once
// The registry of game states and the per-frame dispatch of the current
// state's enter, redraw and frame callbacks.
#include <cstdint>

extern int32_t gFullRedrawRequested;
extern int32_t gStateJustEntered;

void runGameStates();
