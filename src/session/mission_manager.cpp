#include "session/mission_manager.h"

#include "app/game_mode.h"

MissionManager gMissionManager;
ObjectiveBar gObjectiveBar;
TutorialController gTutorialController;

MissionManager::MissionManager() {
    // Every item is allowed until the availability pass runs, as after the
    // pass over the default settings.
    for (uint16_t& flag : buildAvailability) flag = 1;
}

int32_t MissionManager::isStructureAllowed(int32_t item) const {
    if (gGameMode.state == 12) return 1;
    if (item < 0 || item >= BUILD_AVAILABILITY_FLAGS) return 0;
    return buildAvailability[item] != 0 ? 1 : 0;
}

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

void MissionManager::queuePopup(int32_t presenter, int32_t popupId) {
    if (gGameMode.tutorialRunning != 0 || pendingPopupId != 0 || popupId == 0) return;
    pendingPopupId = popupId;
    pendingPopupPresenter = presenter;
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

bool ObjectiveBar::isMouseOverIcon() {
    // TODO: the objective icons and their boxes, which the bar's draw
    // measures against the mouse.
    return mouseOverIcon != 0;
}

void TutorialController::drawPointerArrow() {
    // TODO: the tutorial's pointer.
}
