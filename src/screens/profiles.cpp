#include "screens/profiles.h"

int32_t gCampaignListChanged = 0;

void createUserFolders() {
    // TODO: the user's folders and progress record.
}

void handleProfileMenuButton(int32_t) {
    // TODO: the profile menus.
}
