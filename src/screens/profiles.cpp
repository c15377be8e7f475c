#include "screens/profiles.h"

#include "app/file_service.h"
#include "app/game_mode.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"

int32_t gCampaignListChanged = 0;

namespace {
constexpr int32_t PROFILE_BACK = 17;
}

void createUserFolders() {
    gFileService.createUserFolders(gGameMode.userName);
    gMissionManager.progressValue = 0;
    gMissionManager.readProgressValue();
}

// No screen of this edition opens the profile menus; Escape over one goes back.
void handleProfileMenuButton(int32_t button) {
    if (button == PROFILE_BACK) gMenuHistory.goBack();
}
