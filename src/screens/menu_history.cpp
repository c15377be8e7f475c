/*
 * Opens, stacks and closes the menus, keeping the open menu's id apart from the list of those
 * before it. The first menu also takes the text fields over: it notes the edited field and locks
 * the entry, and closeMenu undoes both. goBack ends in closeMenu when no earlier menu is left.
 */
#include "screens/menu_history.h"

#include "app/game_mode.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/text_entry.h"

MenuHistory gMenuHistory;

namespace {

constexpr int32_t SAVE_NAME_FIELD = 2;
constexpr int32_t TUTORIAL_SCREEN_DIALOG = 403;

// While the tutorial's own screen fills the main window the menus use the side one.
bool menusOnSideWindow() {
    return gGameMode.tutorialRunning != 0 && gMainDialogWindow.shownId == TUTORIAL_SCREEN_DIALOG;
}

// The save list's name field edited again, caret at its end.
void editSaveNameField() {
    TextEntryManager& t = gTextEntryManager;
    t.locked = 0;
    t.activateField(SAVE_NAME_FIELD);
    t.caretToEnd();
    t.locked = 1;
}

}  // namespace

void MenuHistory::openMenu(int32_t menu) {
    TextEntryManager& t = gTextEntryManager;
    // Only the first menu saves the edited field; a menu opened over another must not replace it.
    if (!isMenuOpen()) {
        if (gGameMode.tutorialRunning == 0) {
            gSideDialogWindow.close();
            gPopupDialogWindow.close();
        }
        savedTextField = t.editedField;
        const bool wasEditing = t.editing != 0;
        t.locked = 1;
        if (wasEditing && menu != MENU_ID_QUESTION) t.clearField(t.editedField);
    }
    if (menu == openMenuId) return;
    // Opening 12 over 5 puts 5 in history[0]; the first menu puts 0 there, which goBack takes as
    // the end. The oldest of five entries drops out.
    for (int32_t i = MENU_HISTORY_LENGTH - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = openMenuId;
    openMenuId = menu;
    if (menusOnSideWindow()) gSideDialogWindow.open(menu, 1);
    else gMainDialogWindow.open(menu, 1);
}

void MenuHistory::closeMenu() {
    TextEntryManager& t = gTextEntryManager;
    t.locked = 0;
    t.activateField(savedTextField);
    // This tests which menu is closing, so it has to come before openMenuId is zeroed.
    if (savedTextField != 0 && openMenuId != MENU_ID_QUESTION) t.clearField(savedTextField);
    openMenuId = 0;
    if (menusOnSideWindow()) gSideDialogWindow.close();
    else gMainDialogWindow.close();
    for (int32_t& entry : history) entry = 0;
    if (redrawOnClose != 0) {
        gFullRedrawRequested = 1;
        redrawOnClose = 0;
    }
    if (gGameMode.state == 14 && !gGameMode.requestPending() && gGameMode.menuOpenedFromHiddenInterface == 0) {
        gGameMode.toggleInterfaceHidden();
    }
}

void MenuHistory::goBack() {
    const int32_t previous = history[0];
    for (int32_t i = 0; i < MENU_HISTORY_LENGTH - 1; ++i) history[i] = history[i + 1];
    history[MENU_HISTORY_LENGTH - 1] = 0;
    if (previous == 0) {
        closeMenu();
        return;
    }
    // Set directly, since openMenu would push the menu being left onto the history again.
    openMenuId = previous;
    if (previous == MENU_ID_SAVE_LIST) {
        visibleRows = FILE_LIST_VISIBLE_ROWS;
        editSaveNameField();
    }
    gMainDialogWindow.open(previous, 1);
}
