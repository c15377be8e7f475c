#include "session/mission_manager.h"

#include "app/game_mode.h"

MissionManager gMissionManager;
ObjectiveBar gObjectiveBar;
TutorialController gTutorialController;

void MissionManager::scanCampaignFiles() {
    // TODO: "campaigns\*.cam".
}

void MissionManager::runAdvisorPopup() {
    // TODO: advisor pop-ups.
}

void MissionManager::queuePopup(int32_t presenter, int32_t popupId) {
    if (gGameMode.tutorialRunning != 0 || pendingPopupId != 0 || popupId == 0) return;
    pendingPopupId = popupId;
    pendingPopupPresenter = presenter;
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

void TutorialController::drawPointerArrow() {
    // TODO: the tutorial's pointer.
}
