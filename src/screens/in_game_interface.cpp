#include "screens/in_game_interface.h"

#include "app/input.h"

InGameInterface gInGameInterface;

void InGameInterface::setCommandMode(int32_t mode) {
    // TODO: the command-mode change and its cursor.
    commandMode = mode;
}

void updateMouseCursor() {
    // TODO: the cursor by command mode and the hover word; until then the
    // normal one.
    gMouseInput.setCursor(CURSOR_NORMAL);
}

void initInterfaceAnimation() {
    // TODO: the interface animation object.
}

void updateInterfaceAnimation() {
    // TODO: the interface animation object.
}
