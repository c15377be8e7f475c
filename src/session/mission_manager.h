#pragma once
// Missions and campaigns.
#include <cstdint>

class MissionManager {
public:
    // The mission word that keeps Tab from hiding the interface.
    int16_t interfaceLock = 0;

    void scanCampaignFiles();
    void runAdvisorPopup();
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
