/*
 * Loads and saves games, and in the campaign editor adds maps and saves campaigns. A list button
 * has its name checked and turned into the current path; then a network chore is issued, a
 * question is asked, or showFilePrompt stores the question and arms the action. The prompt's
 * per-frame control later runs that action once, building the path anew before it reads or writes.
 * drawFilePromptDialog leaves the bar's position for the progress callback. A failure replaces the
 * prompt with a question.
 */
#include "screens/file_actions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "audio/audio_save_blocks.h"
#include "audio/music_cycle.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/files.h"
#include "screens/file_lists.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "screens/network_save_actions.h"
#include "session/mission_manager.h"
#include "session/tutorial_controller.h"
#include "ui/dialog_window.h"
#include "ui/overlays.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"
#include "world/timed_markers.h"

namespace {

constexpr int32_t CAMPAIGN_EDITOR_STATE = 113;
constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t IN_GAME_STATE = 14;
constexpr int32_t SAVE_NAME_FIELD = 2;
constexpr int32_t NO_FIELD = 9;
constexpr int32_t PHRASE_LOADING = 227;
constexpr int32_t PHRASE_SAVING = 284;
constexpr int32_t PHRASE_OVERWRITE = 346;
constexpr int32_t STRUCTURE_SIDE_DIALOG = 19;
constexpr int32_t BAR_WIDTH = 300;
constexpr int32_t BAR_HEIGHT = 15;
constexpr int32_t PROMPT_WIDTH = 429;
// The overlays a load puts back to nothing.
constexpr int32_t RESET_OVERLAYS[] = {17, 20, 21, 16};
// The network file-name buffer holds at most this many bytes and its end byte.
constexpr size_t NETWORK_NAME_LIMIT = NETWORK_SAVE_NAME_BYTES - 1;

// Raised when the prompt is shown, cleared when its action runs: the prompt
// stays on the screen for frames, its action runs once.
int32_t gFileActionArmed = 0;

std::array<LayoutControl, 2> gPromptControls;
ScreenLayout gPromptLayout;

bool networkGame() { return gMultiplayerManager.sessionOpen != 0; }

// Edits a field with the text-entry manager unlocked for that moment.
void activateFieldUnlocked(int32_t field) {
    TextEntryManager& t = gTextEntryManager;
    t.locked = 0;
    t.activateField(field);
    t.locked = 1;
}

// Copies a checked name into the network file-name buffer; false when it
// does not fit whole.
bool copyToNetworkName(const char* name) {
    const size_t length = std::strlen(name);
    // Tested before the buffer is touched, so a name that is too long leaves the earlier one in
    // place.
    if (length > NETWORK_NAME_LIMIT) return false;
    std::memset(gNetworkSaveName, 0, sizeof gNetworkSaveName);
    std::memcpy(gNetworkSaveName, name, length);
    return true;
}

// The chore's name field from the network file-name buffer.
void putNetworkNameInChore() {
    std::memset(gMultiplayerManager.choreBytes, 0, NETWORK_SAVE_NAME_BYTES);
    std::memcpy(gMultiplayerManager.choreBytes, gNetworkSaveName, std::strlen(gNetworkSaveName));
}

void issueSaveChore() {
    MultiplayerManager& m = gMultiplayerManager;
    putNetworkNameInChore();
    m.choreArgs[0] = static_cast<uint32_t>(gGameMode.gameTick);
    m.choreArgs[1] = 0;
    m.choreArgs[2] = 0;
    m.issueChore(CHORE_SAVE_GAME);
}

void askQuestion(int32_t question) {
    gMenuHistory.pendingQuestion = question;
    gMenuHistory.openMenu(MENU_ID_QUESTION);
}

// The prompt gives way to a question that says what went wrong; the list
// it came from stays behind the question.
void reportFailure(int32_t question, const char* what, const char* reason) {
    std::fprintf(stderr, "%s: %s\n", what, reason);
    // The prompt may be up as a menu or as the main dialog, as showFilePrompt chose. goBack
    // returns to the list, where closePrompt closes the menu instead.
    if (gMenuHistory.openMenuId == MENU_ID_FILE_PROMPT) gMenuHistory.goBack();
    else if (gMainDialogWindow.shownId == MENU_ID_FILE_PROMPT) gMainDialogWindow.close();
    askQuestion(question);
}

void closePrompt() {
    if (gMenuHistory.openMenuId == MENU_ID_FILE_PROMPT) gMenuHistory.closeMenu();
    else if (gMainDialogWindow.shownId == MENU_ID_FILE_PROMPT) gMainDialogWindow.close();
}

// Gives an empty string, never null, when no row is selected, so callers can build a string from
// the result directly.
const char* listedNameOfSelection() {
    const int32_t entry = selectedFileEntry();
    const char* name = entry >= 0 ? gFileService.listedName(entry) : nullptr;
    return name != nullptr ? name : "";
}

void loadAction() {
    gSideDialogWindow.close();
    gPopupDialogWindow.close();
    gVideoPlayer.closeChannels0To4();
    // In the campaign editor a load means adding the chosen map to the campaign; no saved game is
    // read and the prompt just closes.
    if (gGameMode.state == CAMPAIGN_EDITOR_STATE) {
        const std::string name = listedNameOfSelection();
        gTextEntryManager.setFieldText(SAVE_NAME_FIELD, name.c_str());
        gMissionManager.addMissionToCampaign(name.c_str(), -1);
        gMenuHistory.closeMenu();
        return;
    }
    // A network load takes the name from the network buffer, not from the row selected here.
    const std::string name = networkGame() ? std::string(gNetworkSaveName) : std::string(listedNameOfSelection());
    // The path is built again because the current one may have changed since the button was
    // pressed: the load list's preview builds paths too while it draws.
    if (!buildFileActionPath(name.c_str(), false)) {
        reportFailure(ASK_BAD_SAVE_NAME, "load", "not a name a saved game can have");
        return;
    }
    gTextEntryManager.setFieldText(SAVE_NAME_FIELD, name.c_str());
    gSoundSystem.stopChannels3To8();
    gSpeechManager.sayNow(PHRASE_LOADING);
    SaveBlockList list;
    buildGameStateBlockList(list);
    gSaveDataFile.progressCallback = drawFileProgress;
    // Cleared before the read, so that a track number left from earlier cannot pass for this
    // game's.
    gStoredMusicTrack = 0;
    // A refused file changes nothing: the game goes on as it was.
    if (!gSaveDataFile.read(list.entries())) {
        reportFailure(ASK_LOAD_FAILED, "the game could not be loaded", gSaveDataFile.lastErrorText);
        return;
    }
    // The track the saved game was playing.
    restoreMusicAfterLoad(gStoredMusicTrack);
    // The state is noted after the load and put back once closeMenu and startMapPlay have run
    // under MAIN_SCREEN_STATE. The move into play comes from requestState below.
    const int32_t state = gGameMode.state;
    gGameMode.state = MAIN_SCREEN_STATE;
    gMenuHistory.closeMenu();
    gMapGrid.startMapPlay();
    gGameMode.state = state;
    for (int32_t overlay : RESET_OVERLAYS) setOverlayValue(overlay, 0);
    if (gSideDialogWindow.shownId == STRUCTURE_SIDE_DIALOG) gSideDialogWindow.close();
    gGameMode.rememberedSubState14 = IN_GAME_STATE;
    gGameMode.requestState(IN_GAME_STATE, 0);
    resumeTutorialAfterLoad();
}

void saveAction() {
    activateFieldUnlocked(SAVE_NAME_FIELD);
    if (gGameMode.state == CAMPAIGN_EDITOR_STATE) {
        const std::string name = gTextEntryManager.fieldText(SAVE_NAME_FIELD);
        const bool named = buildFileActionPath(name.c_str(), true);
        // Done before the result is looked at, so a refused name leaves no field active either.
        activateFieldUnlocked(NO_FIELD);
        if (!named) {
            reportFailure(ASK_BAD_SAVE_NAME, "save", "not a name a campaign can have");
            return;
        }
        if (!gMissionManager.saveCampaign()) {
            reportFailure(ASK_SAVE_FAILED, "the campaign could not be saved", "the file could not be written");
            return;
        }
        gNoticeTimer.countdown = 0;
        gMenuHistory.closeMenu();
        return;
    }
    // In a network game the typed field is passed over: the name is the one in the network buffer,
    // which the save chore also carries.
    const std::string name =
        networkGame() ? std::string(gNetworkSaveName) : std::string(gTextEntryManager.fieldText(SAVE_NAME_FIELD));
    const bool named = buildFileActionPath(name.c_str(), true);
    activateFieldUnlocked(NO_FIELD);
    if (!named) {
        reportFailure(ASK_BAD_SAVE_NAME, "save", "not a name a saved game can have");
        return;
    }
    gSpeechManager.sayNow(PHRASE_SAVING);
    SaveBlockList list;
    buildGameStateBlockList(list);
    gSaveDataFile.progressCallback = drawFileProgress;
    // A write that fails leaves the old file whole.
    if (!gSaveDataFile.write(list.entries())) {
        reportFailure(ASK_SAVE_FAILED, "the game could not be saved", gSaveDataFile.lastErrorText);
        return;
    }
    gNoticeTimer.countdown = 0;
    closePrompt();
    gMouseInput.consumeClicks();
}

}  // namespace

// Chooses folder and extension from the game state and the session. The name "castle" becomes
// castle.sav among the user's saves, castle.msv there in a network game, castle.cam among the
// campaigns for an editor save and castle.map among the maps for an editor load.
bool buildFileActionPath(const char* name, bool forSave) {
    if (name == nullptr || !platform::isSafeName(name)) return false;
    const bool network = networkGame();
    if (network && std::strlen(name) > NETWORK_NAME_LIMIT) return false;
    int32_t kind = FOLDER_USER_SAVES;
    const char* extension = network ? ".msv" : ".sav";
    // Tested last so that the campaign editor wins over the network extension; the length limit
    // above still holds in a session.
    if (gGameMode.state == CAMPAIGN_EDITOR_STATE) {
        kind = forSave ? FOLDER_CAMPAIGNS : FOLDER_MAPS;
        extension = forSave ? ".cam" : ".map";
    }
    const std::string file = std::string(name) + extension;
    return gFileService.buildPath(kind, file.c_str()) != 0;
}

void showFilePrompt(int32_t question, bool asMenu) {
    gMenuHistory.pendingQuestion = question;
    gFileActionArmed = 1;
    if (asMenu) gMenuHistory.openMenu(MENU_ID_FILE_PROMPT);
    else gMainDialogWindow.open(MENU_ID_FILE_PROMPT, 1);
}

void handleFileListButton(int32_t id) {
    MenuHistory& m = gMenuHistory;
    TextEntryManager& t = gTextEntryManager;
    switch (id) {
    case 2: {
        // Needed although the button can be drawn disabled, because a double click on a row calls
        // this case directly.
        if (!loadButtonEnabled()) break;
        const char* name = listedNameOfSelection();
        if (!buildFileActionPath(name, false)) {
            askQuestion(ASK_BAD_SAVE_NAME);
            break;
        }
        if (gFileService.currentPathExists() == 0) break;
        if (networkGame() && gGameMode.state != CAMPAIGN_EDITOR_STATE) {
            m.closeMenu();
            // The result needs no check: buildFileActionPath has already refused a name that is
            // too long for a session.
            copyToNetworkName(name);
            putNetworkNameInChore();
            gMultiplayerManager.issueChore(CHORE_LOAD_NETWORK_GAME);
        } else {
            showFilePrompt(ASK_LOADING, true);
        }
        break;
    }
    // Saving under a free name goes ahead at once, by chore or prompt. A name already taken only
    // raises the overwrite question, and nothing is written here.
    case 3: {
        const std::string name = t.fieldText(SAVE_NAME_FIELD);
        if (name.empty()) break;
        const bool network = networkGame() && gGameMode.state != CAMPAIGN_EDITOR_STATE;
        if (!buildFileActionPath(name.c_str(), true)) {
            askQuestion(ASK_BAD_SAVE_NAME);
        } else if (gFileService.currentPathExists() == 0) {
            if (network) {
                copyToNetworkName(name.c_str());
                m.closeMenu();
                issueSaveChore();
            } else {
                showFilePrompt(ASK_SAVING, true);
            }
        } else {
            // Yes saves under the name in the buffer: it must be this one.
            if (network) copyToNetworkName(name.c_str());
            m.pendingQuestion = ASK_OVERWRITE;
            m.openMenu(MENU_ID_QUESTION);
            gSpeechManager.sayNow(PHRASE_OVERWRITE);
        }
        activateFieldUnlocked(NO_FIELD);
        break;
    }
    case 17: m.goBack(); break;
    case -1:
        if (m.topRow > 0) --m.topRow;
        break;
    case -2:
        // The last top row is the one that fills the view: 20 files with 13 rows shown stop at 7,
        // and fewer files than rows stop at 0.
        if (m.topRow < std::max(0, m.listCount - m.visibleRows)) ++m.topRow;
        break;
    default: break;
    }
    gMouseInput.consumeClicks();
}

void runFileAction(int32_t) {
    // While players are still loading, the action stays armed, so it starts in the first frame
    // after the count falls to 0.
    if (networkGame() && gMultiplayerManager.playersLoading != 0) return;
    if (gFileActionArmed == 0) {
        gMouseInput.consumeClicks();
        return;
    }
    switch (gMenuHistory.pendingQuestion) {
    case ASK_LOADING:
        // Disarmed before the call: the control runs each frame, and a failure must not start the
        // same load again.
        gFileActionArmed = 0;
        loadAction();
        break;
    case ASK_SAVING:
    case ASK_NETWORK_SAVING:
        gFileActionArmed = 0;
        saveAction();
        break;
    default: gMouseInput.consumeClicks(); break;
    }
}

void drawFileProgress(int32_t perMille) {
    const MenuHistory& m = gMenuHistory;
    // Clamped first, so a value out of range cannot draw past the trough: 500 gives 150 pixels and
    // 1200 gives the full 300.
    const int32_t width = std::clamp(perMille, 0, 1000) * BAR_WIDTH / 1000;
    const int32_t x = m.progressBarX;
    const int32_t y = m.progressBarY;
    // In a game the bar goes into the back buffer and its area is then presented; elsewhere it is
    // drawn straight to the display. Either way the earlier target is put back for the caller.
    if (gGameMode.isInGame()) {
        const int32_t previous = gDraw2D.toBackBuffer;
        gDraw2D.toBackBuffer = 1;
        gDraw2D.fillRect(x, y, x + width, y + BAR_HEIGHT, COLOUR_GREEN);
        gDraw2D.toBackBuffer = previous;
        gDisplay.presentBackBufferRect(x, y, x + BAR_WIDTH, y + BAR_HEIGHT);
    } else {
        const int32_t previous = gDraw2D.toBackBuffer;
        gDraw2D.toBackBuffer = 0;
        gDraw2D.fillRect(x, y, x + width, y + BAR_HEIGHT, COLOUR_GREEN);
        gDraw2D.toBackBuffer = previous;
        gDisplay.presentRect(x, y, x + BAR_WIDTH, y + BAR_HEIGHT);
    }
}

void drawFilePromptDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    MenuHistory& m = gMenuHistory;
    gDraw2D.drawPanelFrameDefault(MENU_FRAME_TITLE, x, y, w, h);
    gTextDrawer.drawTableString(MENU_TEXT_SECTION, m.pendingQuestion, x, y + 13, w, MENU_LABEL_WHITE, 16, 0);
    // Centred by the fixed prompt width, not by w: (429 - 300) / 2 is 64 in whole numbers.
    const int32_t bx = x + (PROMPT_WIDTH - BAR_WIDTH) / 2;
    const int32_t by = y + 75;
    // A full bar stands for waiting on loading players; otherwise an empty trough is darkened for
    // drawFileProgress to fill.
    if (networkGame() && gMultiplayerManager.playersLoading != 0) {
        gDraw2D.fillRect(bx, by, bx + BAR_WIDTH, by + BAR_HEIGHT, COLOUR_MID_GREEN);
    } else {
        gDraw2D.halfDarkenBox(bx, by, bx + BAR_WIDTH, by + BAR_HEIGHT);
    }
    m.progressBarX = bx;
    m.progressBarY = by;
}

ScreenLayout* filePromptLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        // The empty control ends the list, since build is given no length.
        gPromptControls = {perFrameControl(runFileAction), LayoutControl{}};
        gPromptLayout.build(gPromptControls.data());
    }
    return &gPromptLayout;
}
