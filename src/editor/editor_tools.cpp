// The map editor's tool menu as the editor's screen shows it.
#include "editor/map_editor.h"
#include "ui/popup_menus.h"

namespace {

// Ended at once: the editor's screen draws an empty menu.
PopupMenuEntry gToolMenu[1];

}  // namespace

PopupMenuEntry* editorToolMenu() {
    // TODO: the map editor tools: the tool menu's rows and sub-menus.
    return gToolMenu;
}

void onEditorToolChoice(int32_t) {
    // TODO: the map editor tools: a row's mode, tool label or setting.
}
