#include "app/game_mode.h"
#include "session/mission_manager.h"

void MissionManager::startMission(const char*, int32_t mapIndex) {
    // TODO: load the mission's map or saved settlement, reset the world and
    // the session, restore the carry-over, fire the due events and show the
    // briefing; until then the mission's records become live and the game
    // screen opens on the map in place.
    if (mapIndex > -10 && missionIndex >= 0 && static_cast<uint32_t>(missionIndex) < campaign.missionCount) {
        activateMission(missionIndex);
    }
    gGameMode.requestState(14, 0);
}

void MissionManager::restartMission() {
    if (campaign.missionCount == 0) {
        gGameMode.requestState(106, 0);
        return;
    }
    // TODO: clear the whole game session and the carry-over (carried player
    // value 4) before the first mission starts again.
    missionIndex = 0;
    startMission(campaign.missions[0].mapName, -2);
}

void TutorialController::start() {
    // TODO: the tutorial's script from its first step.
    gGameMode.tutorialRunning = 1;
}
