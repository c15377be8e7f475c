// The game actions' execute steps.
#include "net/chore_execute.h"

void executeGameAction(int32_t) {
    // TODO: the game actions' execute steps (this branch, next).
}

void executeMapEditing(int32_t) {
    // TODO: the map-editing execute steps (this branch, next).
}

void executeSaving(int32_t) {
    // TODO: the network save and load (this branch, next).
}
