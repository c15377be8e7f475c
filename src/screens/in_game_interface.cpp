#include "screens/in_game_interface.h"

#include "app/game_mode.h"
#include "app/input.h"
#include "app/presentation_random.h"
#include "editor/map_editor.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/overlays.h"
#include "ui/popup_menus.h"
#include "world/map_grid.h"

InGameInterface gInGameInterface;

namespace {

constexpr int32_t GAME_SCREEN = 14;
constexpr int32_t EDITOR_SCREEN = 12;
constexpr int32_t DIALOG_NETWORK_NOTICE = 19;
constexpr int32_t RESUME_MODE_STARTED = 1;
// The overlays a new map starts without.
constexpr int32_t RESET_OVERLAYS[] = {20, 21, 17, 16, 19, 26, 27, 28};

// The ground-item tools and the number of looks each chooses from.
int32_t groundItemLooks(int32_t mode) {
    if (mode >= 205 && mode <= 208) return 16;
    if (mode == 266) return 8;
    if (mode == 268) return 2;
    return 0;
}

// The local player's actions are blocked while its record's stand-down
// word is set; in a network game the host's own actions still go through.
bool localPlayerBlocked() {
    const PlayerRecord* p = gGameSession.player(gMultiplayerManager.localPlayer);
    if (p == nullptr || p->standDown == 0) return false;
    return !(gMultiplayerManager.sessionOpen != 0 && gMultiplayerManager.isHost != 0);
}

}  // namespace

bool isNetworkGameHeld() { return gMultiplayerManager.splinterFlag != 0 || gMultiplayerManager.playersLoading != 0; }

bool isTutorialLocking() { return gGameMode.tutorialRunning == 1; }

bool isPlacementItem(int32_t item) {
    return (item >= 350 && item <= 404) || (item >= 408 && item <= 444) || (item >= 446 && item <= 449) ||
           (item >= 457 && item <= 459) || item == 462 || item == 464 || item == 469 || (item >= 472 && item <= 482) ||
           item == 492 || (item >= 510 && item <= 513) || (item >= 515 && item <= 519) ||
           (item >= 525 && item <= 532) || (item >= 534 && item <= 536) || (item >= 547 && item <= 549);
}

void startCommandMode(int32_t mode) {
    if (isNetworkGameHeld() || localPlayerBlocked()) return;
    InGameInterface& ui = gInGameInterface;
    ui.lastPlacedItem = 0;
    if (mode == MODE_EDITOR) {
        // The editor writes the world directly, never through a chore: in a
        // network game it would put this machine out of step.
        if (gMultiplayerManager.sessionOpen != 0) return;
        gGameMode.requestState(EDITOR_SCREEN, 0);
        return;
    }
    if (mode == MODE_DELETE) ui.deleteDragging = 0;
    ui.commandMode = mode;
    ui.modeStarted = 1;
    // Placing happens on the game screen's own sub-state.
    if (gGameMode.subState != 0) {
        gGameMode.rememberedSubState14 = 0;
        gGameMode.requestState(GAME_SCREEN, 0);
    }
    if (gGameMode.paused == 1) {
        gGameMode.paused = 0;
        ui.resumeReason = RESUME_MODE_STARTED;
    }
}

void InGameInterface::setCommandMode(int32_t mode) {
    switch (mode) {
    case SHOT_REVEAL_MAP:
    case SHOT_FOG_MAP: {
        uint32_t* args = gMultiplayerManager.choreArgs;
        args[0] = 0;
        args[1] = 0;
        args[2] = static_cast<uint32_t>(gMapGrid.editorBrushRadius);
        args[3] = static_cast<uint32_t>(mode);
        gMultiplayerManager.issueChore(CHORE_SET_FOG);
        return;
    }
    case SHOT_REBUILD_MAP:
        gMapGrid.requestRebuild();
        return;
    default:
        break;
    }
    commandMode = mode;
    const int32_t looks = groundItemLooks(mode);
    // The look is this machine's choice; it reaches the world inside the
    // tool's chore, so it never moves the shared random table.
    if (looks != 0) gMapEditor.groundItemVariant = static_cast<int32_t>(gPresentationRandom.next() % looks);
}

void updateMouseCursor() {
    MouseInput& mouse = gMouseInput;
    int32_t cursor = CURSOR_NORMAL;
    if (!gMenuHistory.isMenuOpen() && gHelpViewer.windowOpen == 0) {
        if (gGameMode.state == GAME_SCREEN && gInGameInterface.commandMode == MODE_DELETE) {
            cursor = gInGameInterface.deleteRefused != 0 ? CURSOR_DISABLED : CURSOR_DELETE;
        } else if (gGameMode.phase == 1) {
            cursor = CURSOR_HAND;
        } else if (mouse.cursorFeedback != 0 && mouse.hoverWord == 1) {
            cursor = CURSOR_ACTIVE;
        } else if (mouse.cursorFeedback != 0 && mouse.hoverWord == 2) {
            cursor = CURSOR_DISABLED;
        }
    }
    mouse.hoverWord = 0;
    mouse.setCursor(cursor);
}

void resetInGameInterface() {
    for (int32_t overlay : RESET_OVERLAYS) setOverlayValue(overlay, 0);
    if (gSideDialogWindow.shownId == DIALOG_NETWORK_NOTICE) gSideDialogWindow.open(-1);
    InGameInterface& ui = gInGameInterface;
    ui.interfaceBusy = 0;
    ui.commandMode = 0;
    ui.fastFlag = 0;
    ui.resumeReason = 0;
    ui.minimapWindowMode = 0;
    ui.placementCount = 1;
    gGameMode.paused = 0;
    gGameMode.rememberedSubState12 = 0;
    gGameMode.rememberedSubState14 = 0;
    gGameMode.rememberedSubState16 = 0;
    gGameMode.gameSpeedFactor = 1;
    gMouseInput.resetDrag();
}

void clearBuildingDialogStamp() {
    gInGameInterface.grabStructure = 0;
    gInGameInterface.grabTime = 0;
}

void grabStructureForMove(int32_t structure) {
    InGameInterface& ui = gInGameInterface;
    ui.grabStructure = structure;
    ui.grabTime = platform::nowMs();
    // A time of 0 means no grab: the clock's first millisecond counts as 1.
    if (ui.grabTime == 0) ui.grabTime = 1;
    ui.grabLifted = 0;
    ui.grabTargetX = 0;
    ui.grabTargetY = 0;
}

// The interface animation object of the game's start-up has no definition
// in this edition: nothing tells what it would show, so there is nothing to
// bind or advance.
void initInterfaceAnimation() {}

void updateInterfaceAnimation() {}

void drawBlankInterfaceOverlay(int32_t, int32_t, int32_t) {}

void drawLinkageOverlay(int32_t x, int32_t y, int32_t value) {
    constexpr uint32_t ORANGE = rgbWord(255, 128, 0);
    if (value == 1) gTextDrawer.drawString("Connect", x, y, 0, ORANGE, 17, 0, 0);
    else if (value == 2) gTextDrawer.drawString("Path linkage", x, y, 0, ORANGE, 17, 0, 0);
}

void handleDialogMenuClick(int32_t window) {
    PopupMenu* menu = popupMenuOfWindow(window);
    if (menu == nullptr) return;
    // A row chosen on the side or the pop-up window tells the map editor's
    // wheel which menu it came from; the kind must be in place before the
    // row's callback runs, and goes back when no row was chosen.
    const int32_t previousRow = menu->chosenRow;
    const int32_t previousKind = gMapEditor.currentMenuKind;
    menu->chosenRow = -1;
    if (window == 1) gMapEditor.currentMenuKind = KIND_SIDE_WINDOW;
    else if (window == 2) gMapEditor.currentMenuKind = KIND_POPUP_WINDOW;
    menu->handleShownClick(window);
    if (menu->chosenRow == -1) {
        menu->chosenRow = previousRow;
        gMapEditor.currentMenuKind = previousKind;
    }
}
