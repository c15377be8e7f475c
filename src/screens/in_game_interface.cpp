#include "screens/in_game_interface.h"

#include "app/input.h"
#include "gfx/text_drawer.h"
#include "ui/popup_menus.h"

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

void resetInGameInterface() {
    // TODO: the in-game overlays, the interface flags and the mouse drag
    // (the in-game interface); the command mode goes now.
    gInGameInterface.commandMode = 0;
    gInGameInterface.placementCount = 1;
}

void clearBuildingDialogStamp() {
    // TODO: the building dialogs' time stamp and building (the in-game
    // interface's dialogs).
}

void initInterfaceAnimation() {
    // TODO: the interface animation object.
}

void updateInterfaceAnimation() {
    // TODO: the interface animation object.
}

void drawBlankInterfaceOverlay(int32_t, int32_t, int32_t) {}

void drawLinkageOverlay(int32_t x, int32_t y, int32_t value) {
    constexpr uint32_t ORANGE = rgbWord(255, 128, 0);
    if (value == 1) gTextDrawer.drawString("Connect", x, y, 0, ORANGE, 17, 0, 0);
    else if (value == 2) gTextDrawer.drawString("Path linkage", x, y, 0, ORANGE, 17, 0, 0);
}

void handleDialogMenuClick(int32_t window) {
    PopupMenu* menu = popupMenuOfWindow(window);
    if (menu == nullptr) return;
    // TODO: the map editor's sub-menu kind (9 for window 1, 10 for window 2)
    // when a row is chosen.
    menu->handleShownClick(window);
}
