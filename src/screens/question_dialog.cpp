/*
 * Carries out the answer to the question held in gMenuHistory.pendingQuestion. The dialog's two
 * buttons share one handler, which sends Yes and No to separate switches; the answers leave to the
 * main screen, quit, restart a mission, save over a file or go back one menu. The same question
 * number also picks the title's string. The layout is built at its first request and reused from
 * then on.
 */
#include "screens/question_dialog.h"

#include <array>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "editor/editor_map_list.h"
#include "net/multiplayer_manager.h"
#include "screens/file_actions.h"
#include "screens/front_end_flags.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "screens/network_save_actions.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"

#include <cstring>

namespace {

constexpr int32_t BUTTON_YES = 22;
constexpr int32_t BUTTON_NO = 23;
constexpr int32_t PHRASE_LEAVING = 250;
constexpr int32_t BRIEFING_STATE = 125;
constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t CLOSING_SEQUENCE_STATE = 26;
constexpr int32_t MISSION_DIALOG = 150;
constexpr int32_t EDITOR_MAP_LIST_GO_ON = -2000;

std::array<LayoutControl, 3> gQuestionControls;
ScreenLayout gQuestionLayout;

void closeThreeWindows() {
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    gPopupDialogWindow.close();
}

// The speech queue is emptied before the leaving phrase is spoken, so no queued line follows it.
// The briefing state has its own help view, videos and sound channels, which are closed while the
// state still reads as the briefing, before the main screen is requested.
void leaveToMainScreen() {
    gSpeechManager.clearQueue();
    if (gGameMode.state == BRIEFING_STATE) {
        gHelpViewer.close();
        gVideoPlayer.closeAll();
        gSoundSystem.stopChannels3To8();
    }
    gSpeechManager.sayNow(PHRASE_LEAVING);
    gGameMode.requestState(MAIN_SCREEN_STATE, 0);
    gMultiplayerManager.shutdownNetwork();
    gMouseInput.consumeClicks();
    closeThreeWindows();
    gSoundSystem.stopEffects();
    gMenuHistory.closeMenu();
}

// With gClosingSequenceWord at 0 the game moves to state 26 and does not quit here; with another
// value it sets the display's quit request at once.
void quitGame() {
    gSpeechManager.clearQueue();
    gSpeechManager.sayNow(PHRASE_LEAVING);
    gMultiplayerManager.shutdownNetwork();
    if (gClosingSequenceWord == 0) {
        closeThreeWindows();
        gMenuHistory.closeMenu();
        gSequenceReturnFlag = 0;
        gGameMode.requestState(CLOSING_SEQUENCE_STATE, 0);
    } else {
        gDisplay.quitRequest = 1;
    }
}

void restartMission() {
    MissionManager& mm = gMissionManager;
    gSpeechManager.clearQueue();
    gMouseInput.consumeClicks();
    gMenuHistory.closeMenu();
    closeThreeWindows();
    gSoundSystem.stopEffects();
    gVideoPlayer.closeAll();
    // The restart must not bring the briefing back if the player had it off.
    const uint32_t briefingDisabled = mm.briefingDisabled;
    const int32_t index = mm.missionIndex;
    // With five missions in the campaign, indexes 1 to 4 reload the map saved for that mission and
    // start it by its record. Index 0, and an index outside the campaign, take the general
    // restart.
    if (index > 0 && index < CAMPAIGN_MISSIONS && index < static_cast<int32_t>(mm.campaign.missionCount)) {
        const MissionRecord& mission = mm.campaign.missions[index];
        mm.loadMissionSavedMap(mission.id);
        mm.startMission(mission.mapName, mission.mapIndex);
    } else {
        mm.restartMission();
    }
    mm.briefingDisabled = briefingDisabled;
    gGameMode.update();
    gMouseInput.consumeClicks();
}

void answerYes() {
    MenuHistory& m = gMenuHistory;
    switch (m.pendingQuestion) {
    case ASK_LEAVE_GAME:
        // Only a Yes ends the tutorial: a No goes back to it.
        if (gGameMode.tutorialRunning != 0) gTutorialController.stop();
        leaveToMainScreen();
        break;
    case ASK_QUIT: quitGame(); break;
    case ASK_OVERWRITE:
        if (gMultiplayerManager.sessionOpen != 0) {
            MultiplayerManager& net = gMultiplayerManager;
            // The name is copied without its terminator, so the zeros written first are what end
            // it. It must be shorter than NETWORK_SAVE_NAME_BYTES.
            std::memset(net.choreBytes, 0, NETWORK_SAVE_NAME_BYTES);
            std::memcpy(net.choreBytes, gNetworkSaveName, std::strlen(gNetworkSaveName));
            net.choreArgs[0] = static_cast<uint32_t>(gGameMode.gameTick);
            net.choreArgs[1] = 0;
            net.choreArgs[2] = 0;
            // In a network session the save goes out as a chore carrying the name and the current
            // tick; outside one, the file prompt takes over.
            net.issueChore(CHORE_SAVE_GAME);
            m.closeMenu();
        } else {
            showFilePrompt(ASK_SAVING, true);
        }
        break;
    case ASK_RESTART: restartMission(); break;
    case ASK_LEAVE_TUTORIAL:
        gSoundSystem.stopEffects();
        gSoundSystem.stop(8);
        gGameMode.menuOpenedFromHiddenInterface = 1;
        gTutorialController.stop();
        leaveToMainScreen();
        break;
    case ASK_EDITOR_MAP:
        m.closeMenu();
        editorMapListHandler(EDITOR_MAP_LIST_GO_ON);
        break;
    // Both answers open the mission dialog; Yes first copies the previous mission's settings into
    // the current one.
    case ASK_CAMPAIGN_MISSION:
        gMissionManager.copyPreviousMissionSettings(gMissionManager.missionIndex);
        m.closeMenu();
        gMainDialogWindow.open(MISSION_DIALOG, 0);
        break;
    default: m.goBack(); break;
    }
}

// For the two questions named here No has work of its own; for the others it returns to the menu
// before.
void answerNo() {
    MenuHistory& m = gMenuHistory;
    switch (m.pendingQuestion) {
    case ASK_LEAVE_TUTORIAL:
        gGameMode.menuOpenedFromHiddenInterface = 1;
        m.goBack();
        break;
    case ASK_CAMPAIGN_MISSION:
        m.closeMenu();
        gMainDialogWindow.open(MISSION_DIALOG, 0);
        break;
    default: m.goBack(); break;
    }
}

// Questions listed here have a string in the menu text section under their own number. For another
// value drawQuestionDialog draws no title.
bool hasTitle(int32_t question) {
    switch (question) {
    case ASK_LEAVE_GAME:
    case ASK_QUIT:
    case ASK_OVERWRITE:
    case ASK_RESTART:
    case ASK_LEAVE_TUTORIAL:
    case ASK_EDITOR_MAP:
    case ASK_CAMPAIGN_MISSION:
    case ASK_LOAD_FAILED:
    case ASK_SAVE_FAILED:
    case ASK_BAD_SAVE_NAME: return true;
    default: return false;
    }
}

}  // namespace

void handleQuestionDialogButton(int32_t id) {
    if (id == BUTTON_YES) answerYes();
    else if (id == BUTTON_NO) answerNo();
    gMouseInput.consumeClicks();
}

void drawQuestionDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!hasTitle(gMenuHistory.pendingQuestion)) return;
    drawMenuTitle(MENU_TEXT_SECTION, gMenuHistory.pendingQuestion, x, y, w, h, 11);
}

ScreenLayout* questionDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        // The default control at the end closes the list: build gets a pointer and no count, so a
        // new button must go before it and the array must grow.
        gQuestionControls = {menuButton(BUTTON_YES, 105, 103, 100, 27, handleQuestionDialogButton, drawGreenMenuButton),
                             menuButton(BUTTON_NO, 245, 103, 100, 27, handleQuestionDialogButton, drawGreenMenuButton),
                             LayoutControl{}};
        gQuestionLayout.build(gQuestionControls.data());
    }
    return &gQuestionLayout;
}
