#pragma once
// The fixed tables of the play and planet screens and the crew choice.
#include <cstdint>

constexpr int32_t CAMPAIGN_NAME_COUNT = 30;
extern const char* const CAMPAIGN_NAMES[CAMPAIGN_NAME_COUNT];

struct DemoPlanet {
    int32_t x;
    int32_t y;
    int32_t clip;
};
constexpr int32_t DEMO_PLANET_COUNT = 30;
extern const DemoPlanet DEMO_PLANETS[DEMO_PLANET_COUNT];

struct MapPoint {
    int32_t x;
    int32_t y;
};
constexpr int32_t CAMPAIGN_PLANET_COUNT = 7;
extern const MapPoint PLANET_POSITIONS[CAMPAIGN_PLANET_COUNT];

struct CampaignPlanet {
    int32_t firstMission;
    int32_t missionCount;
    // Its missions open when this one is; -1 always.
    int32_t opensWith;
    const char* openVideo;
    const char* closedVideo;
};
extern const CampaignPlanet CAMPAIGN_PLANETS[CAMPAIGN_PLANET_COUNT];

struct PlanetRoute {
    int32_t from;
    int32_t to;
};
constexpr int32_t PLANET_ROUTE_COUNT = 6;
extern const PlanetRoute PLANET_ROUTES[PLANET_ROUTE_COUNT];

constexpr int32_t CREW_MEMBERS = 20;
// Points of cast members 1-20.
extern const int32_t CREW_COSTS[CREW_MEMBERS];

// The hints of the sprite buttons of the play screen and the editor choice.
struct FrontEndHint {
    int32_t id;
    int32_t hint;
};
constexpr int32_t FRONT_END_SPRITE_HINT_COUNT = 7;
extern const FrontEndHint FRONT_END_SPRITE_HINTS[FRONT_END_SPRITE_HINT_COUNT];

// The animated band: a frame every 25 ms, 171 frames a round, the first 51 shown.
constexpr uint32_t BAND_FRAME_MS = 25;
constexpr int32_t BAND_PERIOD = 171;
constexpr int32_t BAND_SHOWN = 51;

constexpr int32_t DEMO_PLANET_CHANNELS = 6;

// The words the planet screens share.
struct PlanetScreenWords {
    int32_t selectedPlanet = -1;
    // The demo planet screen's hovered planet: -1 none.
    int32_t hoveredPlanet = -1;
    int32_t firstMission = 0;
    int32_t missionCount = 0;
    int32_t hoveredRow = -1;
    int32_t entering = 0;
    int32_t clickCounter = 0;
    uint32_t bandStart = 0;
    // The demo planet screen's planet videos on channels 0-5: opened this
    // frame, and the planet each channel last showed.
    int32_t videoMarks[DEMO_PLANET_CHANNELS] = {};
    int32_t shownClip[DEMO_PLANET_CHANNELS] = {-1, -1, -1, -1, -1, -1};

    void reset() { *this = PlanetScreenWords{}; }
};
extern PlanetScreenWords gPlanetScreens;

// The crew choice's words: per cast member 1-20 whether it may still be
// bought and whether it was, and the points left.
struct CrewChoiceWords {
    int32_t available[CREW_MEMBERS] = {};
    int32_t chosen[CREW_MEMBERS] = {};
    int32_t points = 0;

    void reset() { *this = CrewChoiceWords{}; }
};
extern CrewChoiceWords gCrewChoice;

// The campaign planet map's default planet for a progress value.
int32_t planetOfProgress(int32_t progress);

// A campaign mission is open when it lies within the loaded campaign and
// its record's open word is set: records past the count are stale.
bool isCampaignMissionOpen(int32_t n);
// Loads the campaign of the campaign-name table's entry into the mission
// manager (its name, text field 2, the progress record); without the file
// the mission count becomes 0. False when it did not load.
bool loadFrontEndCampaign(int32_t index);
