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

void MissionManager::prepareObjectivesForLoad(int32_t) {
    // TODO: the objective words of the mission state.
}

void MissionManager::applyAvailabilitySettings() {
    // TODO: the availability flags from the mission's settings.
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

void TutorialController::drawPointerArrow() {
    // TODO: the tutorial's pointer.
}
