#include "screens/profiles.h"

#include "app/file_service.h"
#include "app/game_mode.h"

int32_t gCampaignListChanged = 0;

void createUserFolders() {
    gFileService.createUserFolders(gGameMode.userName);
    // TODO: load the user's campaign progress record.
}

void handleProfileMenuButton(int32_t) {
    // TODO: the profile menus.
}
