#include "session/mission_manager.h"

MissionManager gMissionManager;
ObjectiveBar gObjectiveBar;
TutorialController gTutorialController;

void MissionManager::scanCampaignFiles() {
    // TODO: "campaigns\*.cam".
}

void MissionManager::runAdvisorPopup() {
    // TODO: advisor pop-ups.
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

void TutorialController::drawPointerArrow() {
    // TODO: the tutorial's pointer.
}
