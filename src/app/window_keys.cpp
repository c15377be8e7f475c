/*
 * Turns keyboard messages into changes of game, dialog and text-entry state. A key press may
 * toggle something in gGameMode, set a scroll flag in gEdgeScroll, run an edit on
 * gTextEntryManager and queue a code there; the matching key release clears the scroll flag.
 * Escape has its own routine, a chain of tests in which the first match decides what is closed or
 * opened. Whatever a handler does not answer itself ends in defaultWindowProcedure, whose result
 * becomes the message's result.
 */
#include "app/window_keys.h"

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "net/network_dialogs.h"
#include "platform/keys.h"
#include "screens/menu_history.h"
#include "screens/profiles.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/overlays.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"

using platform::Event;

namespace {

// Dialogs, menus, states and phrases the keys refer to.
constexpr int32_t DIALOG_NONE = -1;
constexpr int32_t DIALOG_BRIEFING_QUESTION = 29;
constexpr int32_t DIALOG_NETWORK_WAIT = 34;
constexpr int32_t DIALOG_PROFILE_MENU = 35;
constexpr int32_t DIALOG_HELP_WINDOW = 28;
constexpr int32_t DIALOG_KEEPS_ESCAPE = 12;
constexpr int32_t QUESTION_KEEPS_ESCAPE = 47;
constexpr int32_t QUESTION_LEAVE_TUTORIAL = 52;
constexpr int32_t MENU_GAME = 5;
constexpr int32_t MENU_QUESTION = 11;
constexpr int32_t PHRASE_LEAVE_TUTORIAL = 345;
constexpr int32_t PROFILE_BUTTON_BACK = 17;
constexpr int32_t OVERLAY_PAUSE_NOTICE = 23;
constexpr int32_t STATE_HELP_SCREEN = 22;
constexpr int32_t STATE_CREDITS = 45;
constexpr int32_t STATE_MAIN_SCREEN = 106;
constexpr int32_t STATE_CAMPAIGNS = 113;
constexpr int32_t STATE_IN_GAME_14 = 14;
constexpr int32_t STATE_IN_GAME_16 = 16;

bool fading() { return gGameMode.fadeCounter != 0; }
bool showsDialog(const DialogWindow& window) { return window.shownId != DIALOG_NONE; }

void closeMainWindow() { gMainDialogWindow.open(DIALOG_NONE); }

void pushKey(uint8_t code) {
    app::traceCall("TextEntryManager::pushKey", code);
    gTextEntryManager.pushKey(code);
}

// An editing operation of the text entry, reported by name.
void edit(const char* name, void (TextEntryManager::*operation)()) {
    app::traceStep(name);
    (gTextEntryManager.*operation)();
}

void sayNow(int32_t phrase) {
    app::traceCall("SpeechManager::sayNow", phrase);
    gSpeechManager.sayNow(phrase);
}

// The message goes on to the default handling as another key.
int32_t passOnAs(const Event& event, uint16_t key) {
    // Works on a copy, so the caller's event keeps its key. For key messages the default handling
    // only traces the code and returns 0, so the replacement key never re-enters the handlers
    // here: F5 passed on as Space does not toggle the tile cursor.
    Event passed = event;
    passed.virtualKey = key;
    return defaultWindowProcedure(passed);
}

bool isNumpadDigit(uint16_t key) { return key >= platform::VK_NUMPAD0 && key <= platform::VK_NUMPAD9; }
// Valid only after isNumpadDigit has said yes. The key 7 places past VK_NUMPAD0 becomes the code 7
// places past VK_0.
uint16_t digitOfNumpad(uint16_t key) { return static_cast<uint16_t>(platform::VK_0 + (key - platform::VK_NUMPAD0)); }

}  // namespace

// A typed character takes two routes: into the text entry directly, and into its key queue as a
// single byte, the width of pushKey's parameter.
int32_t handleCharMessage(const Event& event) {
    app::traceCall("TextEntryManager::typeChar", event.character);
    gTextEntryManager.typeChar(event.character);
    pushKey(event.character);
    return defaultWindowProcedure(event);
}

// A case that breaks still reaches the default handling at the end; Escape and the translated keys
// return by themselves. Space, Tab and P test for auto-repeat because a held key would otherwise
// flip their setting back and forth, while the caret and delete keys act on every repeat.
int32_t handleKeyDown(const Event& event) {
    using namespace platform;
    bool repeated = event.repeat != 0;
    uint16_t key = event.virtualKey;
    switch (key) {
    case VK_SPACE:
        // An open main dialog keeps Space from switching the cursor mode behind it.
        if (!repeated && gGameMode.isInGame() && !showsDialog(gMainDialogWindow)) {
            gMapGrid.setTileCursorMode(gMapGrid.tileCursorMode != 0 ? 0 : 1);
        }
        break;
    case VK_TAB:
        // Only the value 1 of tutorialRunning blocks this key, whereas handleEscape reacts to any
        // value but 0. Keep the two tests apart when adding values.
        if (!fading() && !repeated && gGameMode.tutorialRunning != 1 && gMissionManager.result == 0) {
            gGameMode.toggleInterfaceHidden();
        }
        break;
    case VK_LEFT:
        if (!fading()) {
            // One press serves three users: the caret, the map scroll and the key queue. The
            // scroll flag stays set until handleKeyUp clears it, so repeats change nothing there.
            edit("TextEntryManager::caretLeft", &TextEntryManager::caretLeft);
            gEdgeScroll.leftHeld = 1;
            pushKey(EDIT_LEFT);
        }
        break;
    case VK_RIGHT:
        if (!fading()) {
            edit("TextEntryManager::caretRight", &TextEntryManager::caretRight);
            gEdgeScroll.rightHeld = 1;
            pushKey(EDIT_RIGHT);
        }
        break;
    case VK_UP:
        if (!fading()) {
            // Up and Down have no caret operation; the text entry sees them only through the
            // queue.
            gEdgeScroll.upHeld = 1;
            pushKey(EDIT_UP);
        }
        break;
    case VK_DOWN:
        if (!fading()) {
            gEdgeScroll.downHeld = 1;
            pushKey(EDIT_DOWN);
        }
        break;
    case VK_INSERT:
        gInsertMode.insertOn = gInsertMode.insertOn != 0 ? 0 : 1;
        break;
    case VK_DELETE:
        // Unlike the arrow keys, the editing keys from here on are not held back by a fade.
        edit("TextEntryManager::deleteAtCaret", &TextEntryManager::deleteAtCaret);
        pushKey(EDIT_DELETE);
        break;
    case VK_BACK:
        edit("TextEntryManager::deleteBeforeCaret", &TextEntryManager::deleteBeforeCaret);
        pushKey(EDIT_BACK);
        break;
    case VK_PRIOR:
        pushKey(EDIT_PAGE_UP);
        break;
    case VK_NEXT:
        pushKey(EDIT_PAGE_DOWN);
        break;
    case VK_RETURN:
        edit("TextEntryManager::confirm", &TextEntryManager::confirm);
        pushKey(EDIT_RETURN);
        break;
    case VK_HOME:
        edit("TextEntryManager::caretHome", &TextEntryManager::caretHome);
        pushKey(EDIT_HOME);
        break;
    case VK_END:
        edit("TextEntryManager::caretToEnd", &TextEntryManager::caretToEnd);
        pushKey(EDIT_END);
        break;
    case 'P':
        // A pause on one machine of a network game would hold only that
        // machine: in a session the key does nothing.
        if (!repeated && gGameMode.isInGame() && gGameMode.tutorialRunning != 1 && gMultiplayerManager.sessionOpen == 0) {
            // Any value but 0 goes back to 0. The notice is raised only on the turn to 1, so
            // leaving the pause does not raise it again.
            gGameMode.paused = gGameMode.paused == 0 ? 1 : 0;
            if (gGameMode.paused == 1) {
                app::traceCall("setOverlayValue", OVERLAY_PAUSE_NOTICE);
                setOverlayValue(OVERLAY_PAUSE_NOTICE, 1);
            }
        }
        break;
    case 'T':
        // The chat panel, in a running network game with the pop-up window free.
        if (!repeated && !fading()) openChatPanel();
        break;
    case VK_ESCAPE:
        return handleEscape(event);
    default:
        // Relies on the codes of F3 to F10 being consecutive.
        if (key >= VK_F3 && key <= VK_F10) return passOnAs(event, VK_SPACE);
        if (isNumpadDigit(key)) return passOnAs(event, digitOfNumpad(key));
        break;
    }
    return defaultWindowProcedure(event);
}

// The order of the tests is the order in which things are left: tutorial, pop-up notice, main
// dialog, open menu, help and credits, side panel, then the game or front screen itself. Moving a
// test changes what a single press closes. A press that gets past the fade, tutorial and repeat
// tests returns 0 and skips the default handling, even if nothing was open.
int32_t handleEscape(const Event& event) {
    if (fading()) return defaultWindowProcedure(event);
    if (gGameMode.tutorialRunning != 0) {
        // Before the repeat test: held down, it asks again with every repeat.
        gMenuHistory.pendingQuestion = QUESTION_LEAVE_TUTORIAL;
        // The question is stored first, so it is already in place when the menu opens.
        gMenuHistory.openMenu(MENU_QUESTION);
        sayNow(PHRASE_LEAVE_TUTORIAL);
        return defaultWindowProcedure(event);
    }
    if (event.repeat != 0) return defaultWindowProcedure(event);

    // A wait notice opens in the pop-up window: Escape answers it there too.
    if (gPopupDialogWindow.shownId == DIALOG_NETWORK_WAIT) {
        app::traceCall("MultiplayerManager::issueChore", CHORE_WAIT_ANSWER);
        answerNetworkWait();
        return 0;
    }
    switch (gMainDialogWindow.shownId) {
    case DIALOG_BRIEFING_QUESTION:
        // With this question pending the press is swallowed. With another one it goes on to the
        // tests below, where an open menu can still take it.
        if (gMenuHistory.pendingQuestion == QUESTION_KEEPS_ESCAPE) return 0;
        break;
    case DIALOG_NETWORK_WAIT:
        // issueChore is given only the chore's number, so its argument has to be in choreArgs
        // before the call.
        gMultiplayerManager.choreArgs[0] = 1;
        app::traceCall("MultiplayerManager::issueChore", CHORE_WAIT_ANSWER);
        gMultiplayerManager.issueChore(CHORE_WAIT_ANSWER);
        closeMainWindow();
        return 0;
    case 402:
    case 27:
    case 32:
        closeMainWindow();
        return 0;
    default:
        break;
    }

    // Tested before the game state, so with a menu open Escape steps back through the menus and
    // does not leave the screen behind them. The profile dialog goes through its own back button
    // instead of the history.
    if (gMenuHistory.isMenuOpen()) {
        if (gMainDialogWindow.shownId == DIALOG_PROFILE_MENU) {
            app::traceCall("handleProfileMenuButton", PROFILE_BUTTON_BACK);
            handleProfileMenuButton(PROFILE_BUTTON_BACK);
        } else {
            app::traceStep("MenuHistory::goBack");
            gMenuHistory.goBack();
        }
        return 0;
    }
    if (gGameMode.state == STATE_HELP_SCREEN) {
        app::traceCall("HelpViewer::openPage", -1);
        gHelpViewer.openPage(-1);
        return 0;
    }
    if (gGameMode.state == STATE_CREDITS) {
        app::traceStep("HelpViewer::close");
        gHelpViewer.close();
        closeMainWindow();
        gGameMode.requestState(STATE_MAIN_SCREEN, 0);
        return 0;
    }
    // A help window open beside some other main dialog, or none, is closed alone. When the main
    // window itself shows the help dialog, the press goes on to the tests below.
    if (gHelpViewer.windowOpen != 0 && gMainDialogWindow.shownId != DIALOG_HELP_WINDOW) {
        app::traceStep("HelpViewer::close");
        gHelpViewer.close();
        return 0;
    }
    // Placed after the menu test, so an open menu can still go back while this dialog is shown.
    if (gMainDialogWindow.shownId == DIALOG_KEEPS_ESCAPE) return 0;

    if (gGameMode.isInGame()) {
        // A side panel is left first: the game again without it, and the
        // next Escape opens the menu. The request alone would leave the
        // colonist panel open in state 14, and Escape would never reach the
        // menu.
        if (showsDialog(gSideDialogWindow)) {
            gSideDialogWindow.close();
            gGameMode.requestState(STATE_IN_GAME_14, 0);
            return 0;
        }
        // A pending change to a state other than 14 or 16 swallows the key, so the game menu does
        // not open while the game is being left: with state 106 requested nothing happens, with 16
        // the menu opens.
        if (gGameMode.requestPending() && gGameMode.requestedState != STATE_IN_GAME_14 &&
            gGameMode.requestedState != STATE_IN_GAME_16) {
            return 0;
        }
        // An interface that is already hidden is only noted, because the toggle would flip it.
        // Otherwise the note is cleared and the toggle runs before the menu opens.
        if (gGameMode.state == STATE_IN_GAME_14 && gGameMode.subState == SUBSTATE_HIDDEN) {
            gGameMode.menuOpenedFromHiddenInterface = 1;
        } else {
            gGameMode.menuOpenedFromHiddenInterface = 0;
            gGameMode.toggleInterfaceHidden();
        }
        gMenuHistory.openMenu(MENU_GAME);
        return 0;
    }

    // Reached only outside a game, with no menu open. States not listed here swallow the key.
    switch (gGameMode.state) {
    case STATE_MAIN_SCREEN:
    case 110:
    case 112:
    case 117:
        closeMainWindow();
        gGameMode.requestState(STATE_MAIN_SCREEN, 0);
        break;
    case STATE_CAMPAIGNS:
        closeMainWindow();
        gGameMode.requestState(STATE_MAIN_SCREEN, 0);
        if (gCampaignListChanged != 0) {
            app::traceStep("MissionManager::scanCampaignFiles");
            gMissionManager.scanCampaignFiles();
        }
        break;
    default:
        break;
    }
    return 0;
}

// Clears the flags without asking for a fade. A fade may begin while an arrow is held, and the
// release must still end the scroll.
int32_t handleKeyUp(const Event& event) {
    using namespace platform;
    switch (event.virtualKey) {
    case VK_LEFT: gEdgeScroll.leftHeld = 0; break;
    case VK_UP: gEdgeScroll.upHeld = 0; break;
    case VK_RIGHT: gEdgeScroll.rightHeld = 0; break;
    case VK_DOWN: gEdgeScroll.downHeld = 0; break;
    default: break;
    }
    return defaultWindowProcedure(event);
}

// Handles keys that arrive as system keys, such as those pressed with Alt.
int32_t handleSysKeyDown(const Event& event) {
    using namespace platform;
    uint16_t key = event.virtualKey;
    switch (key) {
    case VK_MENU:
        // Answered here with 1, so the default handling neither sees nor traces the Alt key.
        return 1;
    case 'Q':
        if (gGameMode.isInGame()) gDisplay.captureScreen();
        break;
    case '1':
        gGameMode.seeThroughStructures = gGameMode.seeThroughStructures != 0 ? 0 : 1;
        break;
    case VK_F10:
    case VK_F11:
    case VK_F12:
        return passOnAs(event, VK_SPACE);
    default:
        // The translated digit goes straight to the default handling, so numpad 1 does not reach
        // the case for '1' above.
        if (isNumpadDigit(key)) return passOnAs(event, digitOfNumpad(key));
        break;
    }
    return defaultWindowProcedure(event);
}
