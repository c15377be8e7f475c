#pragma once
// Missions and campaigns.
#include <cstdint>

class MissionManager {
public:
    // The mission word that keeps Tab from hiding the interface.
    int16_t interfaceLock = 0;
    // The mission's landscape theme less one (block 4019); a saved game
    // brings its theme back with it.
    int16_t landscapeTheme = 0;

    void scanCampaignFiles();
    void runAdvisorPopup();
    // Before a load: for a map the map-only objective word becomes 0, for a
    // saved game the saved-game objective word -1; the two objective words
    // the loader resets become 0.
    void prepareObjectivesForLoad(int32_t isMap);
    // Rebuilds the structure availability flags from the mission's settings.
    void applyAvailabilitySettings();
};

extern MissionManager gMissionManager;

class ObjectiveBar {
public:
    void draw(int32_t x, int32_t y);
};

extern ObjectiveBar gObjectiveBar;

class TutorialController {
public:
    void drawPointerArrow();
};

extern TutorialController gTutorialController;
