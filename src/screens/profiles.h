#pragma once
// The front end's user profiles.
#include <cstdint>

// Set when the campaign list must be scanned again.
extern int32_t gCampaignListChanged;

// Creates the current user's folder in "users\" with its "saves" and
// "campaigns" folders, and loads the user's progress record.
void createUserFolders();
void handleProfileMenuButton(int32_t button);
