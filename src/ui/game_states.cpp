#include "ui/game_states.h"

int32_t gFullRedrawRequested = 0;
int32_t gStateJustEntered = 0;

void runGameStates() {
    // TODO: the state registry and its callbacks.
    gStateJustEntered = 0;
    gFullRedrawRequested = 0;
}
