#include "screens/menu_history.h"

MenuHistory gMenuHistory;

void MenuHistory::openMenu(int32_t menu) {
    // TODO: open the menu's dialog.
    openMenuId = menu;
}

void MenuHistory::goBack() {
    // TODO: reopen the previous menu.
    openMenuId = 0;
}

void MenuHistory::closeMenu() {
    // TODO: close the menu's dialog.
    openMenuId = 0;
}
