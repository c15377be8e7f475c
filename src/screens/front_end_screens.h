#pragma once
// The routines of the front-end screens that their game states, layouts
// and tests call.
#include <cstdint>

// ---- The logo sequence (state 3).
struct LogoSequence {
    int32_t index = 0;
    int32_t phase = 0;  // 0 fade-in, 1 hold, 2 fade-out
    uint32_t phaseStart = 0;
    // The brightness drawn this frame, 0 black to 31.
    int32_t level = 0;
    // The pictures' numbers, -1 for one that is missing.
    int32_t pictures[4] = {-1, -1, -1, -1};

    void reset() { *this = LogoSequence{}; }
};
extern LogoSequence gLogoSequence;
constexpr int32_t LOGO_PICTURES = 4;
constexpr uint32_t LOGO_LEVEL_MS = 12;
constexpr uint32_t LOGO_HOLD_MS = 1500;
void enterLogoSequence();
void runLogoSequence();

// ---- The main screen (state 106).
struct MainScreenSchedule {
    int32_t nextEntry[4] = {};
    uint32_t cycleStart = 0;
    int32_t lastX[5] = {};
    int32_t lastY[5] = {};

    void reset() { *this = MainScreenSchedule{}; }
};
extern MainScreenSchedule gMainScreenSchedule;
void enterMainScreen();
void redrawMainScreen();
void runMainScreenVideos();
void drawMainScreenVersion();
void drawMainScreenHint(int32_t id);
void handleMainScreenButton(int32_t id);

// ---- The credits (state 45).
struct CreditsScroll {
    int32_t page = -1;
    int32_t picture = -1;
    int32_t offset = 0;
    uint32_t scrollStart = 0;

    void reset() { *this = CreditsScroll{}; }
};
extern CreditsScroll gCredits;
constexpr int32_t CREDITS_FIRST_OFFSET = -500;
void enterCredits();
void redrawCredits();
void runCredits();

// ---- The play screen (state 121).
struct PlayScreenWords {
    int32_t entering = 0;
    int32_t logoPending = 0;
    uint32_t bandStart = 0;

    void reset() { *this = PlayScreenWords{}; }
};
extern PlayScreenWords gPlayScreen;
void enterPlayScreen();
void redrawPlayScreen();
void runPlayScreen();
void handlePlayScreenButton(int32_t id);
void drawFrontEndSpriteButton(int32_t id);
// Loads the demo campaign and starts it; false, with phrase 406 said and
// nothing started, when it did not load or holds no mission.
bool startDemoCampaign();

// ---- The demo planet screen (state 118).
void enterDemoPlanetScreen();
void redrawPlanetScreen();
void runDemoPlanetScreen();
void handleDemoPlanetClick(int32_t id);
void drawDemoMissionRow(int32_t id);
// The colour a demo mission row is drawn in; false when it draws nothing.
bool demoMissionRowColour(int32_t row, bool hovered, uint32_t* colour);

// ---- The campaign planet map (state 115).
void enterCampaignPlanetMap();
void runCampaignPlanetMap();
void handleCampaignPlanetClick(int32_t id);
void drawPlanetMissionRow(int32_t id);
bool planetMissionRowColour(int32_t row, bool hovered, uint32_t* colour);
void drawRouteMarker(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The marker image (1-16) of the route from the first point to the second.
int32_t routeMarkerImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ---- The crew choice (state 119).
void enterCrewChoice();
void redrawCrewChoice();
void runCrewChoice();
void drawCrewPoints(int32_t id);
void handleCrewChoiceButton(int32_t id);
void drawCrewPortrait(int32_t id);
// The pool member (0-19) a portrait button shows, or -1 for a team button
// with no chosen member behind it.
int32_t crewPortraitMember(int32_t id);

// ---- The editor choice (state 117).
void enterEditorChoice();
void redrawEditorChoice();
void runEditorChoice();
void handleEditorChoiceButton(int32_t id);

// ---- The new map's size (state 123) and name (state 124).
// A name a map file can take: what the file service would refuse (a
// separator, "..", a control character, too long) and an empty name are not.
bool isUsableMapName(const char* name);
void enterNewMapSize();
void runNewMapSize();
void handleNewMapSize(int32_t id);
void enterNewMapName();
void runNewMapName();
void drawNewMapNameButton(int32_t id);
void handleNewMapName(int32_t id);

// ---- States with a background and nothing else: 109, 110, 112 and 120
// on the starfield, 122 on the play screen's background.
void enterBackgroundOnlyScreen(const char* picture);
void redrawBackgroundOnlyScreen();
void runBackgroundOnlyScreen();

// Every word of the front-end screens back to its start value.
void resetFrontEndScreens();
