#pragma once
// Missions and campaigns.
#include <cstdint>

// Build availability flags, one per BuildItemId.
constexpr int32_t BUILD_AVAILABILITY_FLAGS = 560;

// The scenario's deadline on the game clock.
struct ScenarioDeadline {
    uint16_t day = 0;
    uint16_t hour = 0;
};

class MissionManager {
public:
    // The mission word that keeps Tab from hiding the interface.
    int16_t interfaceLock = 0;
    // The mission's landscape theme less one (block 4019); a saved game
    // brings its theme back with it.
    int16_t landscapeTheme = 0;
    // The live mission's availability of each build item: 0 not allowed, 1 allowed.
    uint16_t buildAvailability[BUILD_AVAILABILITY_FLAGS];
    ScenarioDeadline scenarioDeadline;
    // Chooses the deadline strip's caption: 0 or less, 1, 2 and more.
    int32_t deadlineCaptionMode = 0;

    MissionManager();

    void scanCampaignFiles();
    void runAdvisorPopup();
    // Before a load: for a map the map-only objective word becomes 0, for a
    // saved game the saved-game objective word -1; the two objective words
    // the loader resets become 0.
    void prepareObjectivesForLoad(int32_t isMap);
    // Rebuilds the structure availability flags from the mission's settings.
    void applyAvailabilitySettings();
    // Non-zero when the mission allows the build item; everything is allowed
    // in the map editor (state 12).
    int32_t isStructureAllowed(int32_t item) const;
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
