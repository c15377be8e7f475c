#include "screens/in_game_interface.h"

InGameInterface gInGameInterface;

void InGameInterface::setCommandMode(int32_t mode) {
    // TODO: the command-mode change and its cursor.
    commandMode = mode;
}

void updateMouseCursor() {
    // TODO: cursor choice by command mode.
}

void initInterfaceAnimation() {
    // TODO: the interface animation object.
}

void updateInterfaceAnimation() {
    // TODO: the interface animation object.
}
