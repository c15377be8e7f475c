#include "session/mission_manager.h"

#include "app/game_mode.h"
#include "session/game_session.h"

MissionManager gMissionManager;
ObjectiveBar gObjectiveBar;
TutorialController gTutorialController;

MissionManager::MissionManager() {
    // Every item is allowed until the availability pass runs, as after the
    // pass over the default settings.
    for (uint16_t& flag : buildAvailability) flag = 1;
    for (uint16_t(&pair)[2] : tradePairs) pair[0] = pair[1] = 1;
}

int32_t MissionManager::isStructureAllowed(int32_t item) const {
    if (gGameMode.state == 12) return 1;
    if (item < 0 || item >= BUILD_AVAILABILITY_FLAGS) return 0;
    return buildAvailability[item] != 0 ? 1 : 0;
}

namespace {

const CharacterPreset* presetIn(const CharacterPreset (&set)[PRESET_CAST_IDS], int32_t castId) {
    if (castId < 0 || castId >= PRESET_CAST_IDS || set[castId].present == 0) return nullptr;
    return &set[castId];
}

}  // namespace

const CharacterPreset* MissionManager::characterPreset(int32_t castId) const {
    // TODO: the missions fill the presets from their cast settings; until
    // they do nothing sets `present` and every answer is "no preset".
    return presetIn(characterPresets, castId);
}

const CharacterPreset* MissionManager::player3CharacterPreset(int32_t castId) const {
    // TODO: filled with the missions, as characterPreset.
    return presetIn(player3CharacterPresets, castId);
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

void MissionManager::evaluateEvents(int32_t) {
    // TODO: the live mission's events, conditions and actions (the missions
    // issue).
}

void MissionManager::rearmEvents() {
    // TODO: the mission flags and the live events' fired words cleared and
    // the evaluator run once (the missions issue); the evaluator's pass is
    // armed for the tick as the start needs.
    gGameSession.tail.missionArmed = 1;
    evaluateEvents(0);
}

void MissionManager::updateDrops() {
    // TODO: the falling drops (the drops and day hooks issue).
}

void MissionManager::runDayHookCountdown() {
    // TODO: the day hooks' countdown (the drops and day hooks issue).
}

void MissionManager::scheduleDayHook(int32_t) {
    // TODO: the day hook's countdown started (the drops and day hooks issue).
}

void ObjectiveBar::layout() {
    // TODO: the icons from the objective slots (the objectives issue).
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

bool ObjectiveBar::isMouseOverIcon() {
    // TODO: the objective icons and their boxes, which the bar's draw
    // measures against the mouse.
    return mouseOverIcon != 0;
}

void TutorialController::update() {
    // TODO: the tutorial script's step (the tutorial issue).
}

void TutorialController::updateButtonFlags() {
    // TODO: the main bar's buttons the script allows (the tutorial issue).
}

void TutorialController::drawPointerArrow() {
    // TODO: the tutorial's pointer.
}
