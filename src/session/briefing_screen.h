#pragma once
// The mission briefing (game states 100 and 125) and the win and lose
// screens (104 and 105): screens only. They change no record of the
// simulation, but for the difficulty that the briefing's start puts in
// force before the mission's first tick.
#include <cstdint>

#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "ui/screen_layout.h"

constexpr int32_t BRIEFING_STATE = 100;
constexpr int32_t BRIEFING_IN_GAME_STATE = 125;
constexpr int32_t WIN_STATE = 104;
constexpr int32_t LOSE_STATE = 105;

constexpr int32_t BRIEFING_MAX_PAGES = 7;
constexpr int32_t BRIEFING_PAGES = 4;
constexpr int32_t BRIEFING_CAST = 40;
constexpr int32_t BRIEFING_TYPED_TEXTS = 30;
constexpr int32_t INTRO_DONE = 1000;
// Page numbers from this on show the biography of character page - 10.
constexpr int32_t BIOGRAPHY_PAGES = 10;

// Control ids of the screens.
constexpr int32_t BUTTON_START = 2;
constexpr int32_t BUTTON_BACK_TO_GAME = -1;
constexpr int32_t BUTTON_LEAVE = 6;
constexpr int32_t BUTTON_REPLAY = 24;
constexpr int32_t BUTTON_NEXT = 53;
constexpr int32_t BUTTON_DIFFICULTY = -10000;
constexpr int32_t PORTRAIT_BASE = -1000;
constexpr int32_t TAB_BASE = -2000;

// A text typed onto the panel: a line sweeps across, then the text fades in.
struct TypedText {
    char text[160];
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t font;
    uint32_t colour;
    int16_t phase;  // 0 free, 1 sweeping, 2 fading in, 3 shown
    int16_t unused;
    uint32_t start;
    uint32_t shown;
    uint32_t spare[2];
};
static_assert(sizeof(TypedText) == 192);

struct BriefingScreen {
    int32_t pageKinds[BRIEFING_MAX_PAGES] = {};
    int32_t pageStrings[BRIEFING_MAX_PAGES] = {};
    int32_t pageCount = 0;
    int32_t tabFrames[BRIEFING_MAX_PAGES] = {};
    int32_t tabNumbers[BRIEFING_MAX_PAGES] = {};
    int32_t selectedPage = -1;
    int32_t tabsShown = 0;
    uint32_t tabStamp = 0;
    int32_t introStep = 0;
    uint32_t introStamp = 0;
    uint32_t enteredAt = 0;
    int32_t cast[BRIEFING_CAST] = {};
    int32_t castCount = 0;
    int32_t portraitsShown = 0;
    uint32_t portraitStamp = 0;
    int32_t hoveredPortrait = -1;
    uint32_t hoverStamp = 0;
    // The tab under the pointer and when the pointer came onto it: it
    // flashes for a moment.
    int32_t hoveredTab = -1;
    uint32_t tabHoverStamp = 0;
    int32_t autoAdvance = 1;
    // The selected page: first shown, finished, and when it was.
    int32_t pageOpened = 0;
    int32_t pageFinished = 0;
    uint32_t pageStamp = 0;
    int32_t lineChannelUsed = 0;
    int32_t section = 0;
    int32_t bossText = 0;
    // The mission's boss line, computer line and help page: -1 none.
    int32_t bossLine = -1;
    int32_t computerLine = -1;
    int32_t helpPage = -1;
    int32_t logoOpened = 0;
    TypedText texts[BRIEFING_TYPED_TEXTS] = {};
    // The win and lose screens.
    uint32_t screenStamp = 0;
    uint32_t titleStamp = 0;
    uint32_t countStart = 0;
    int32_t panelOffset = 130;
    // Set when the last mission of a campaign was won and its closing
    // sequence requested.
    int32_t campaignFinished = 0;

    void reset() { *this = BriefingScreen{}; }
};

extern BriefingScreen gBriefing;

void enterBriefing();
// These screens stand outside the world's canvas: their sprites go to the
// display surface, where their texts are, for the scope (the layout
// leaves the back buffer as the target).
struct MissionScreenOnDisplay {
    int32_t previous = gGfxManager.target;
    MissionScreenOnDisplay() { gGfxManager.target = TARGET_DISPLAY; }
    ~MissionScreenOnDisplay() { gGfxManager.target = previous; }
    MissionScreenOnDisplay(const MissionScreenOnDisplay&) = delete;
    MissionScreenOnDisplay& operator=(const MissionScreenOnDisplay&) = delete;
};

void drawBriefing();
void drawBriefingControl(int32_t id);
void briefingButtonHandler(int32_t id);

void enterWinScreen();
void drawWinScreen();
void enterLoseScreen();
void drawLoseScreen();

// What the win screen's summary shows after `elapsed` ms of its count, for
// the credits at the win and the quarter of the structures' value.
struct WinSummary {
    int32_t section;
    int32_t string;
    int32_t value;
    bool carriedLine;  // the second line with the carried credits
};
WinSummary winSummaryAt(int32_t elapsed, int32_t credits, int32_t structures);
// The lose screen's background for a mission index.
const char* loseBackground(int32_t missionIndex);
// The advisor's phrase for a loss reason, 0 none.
int32_t lossPhrase(uint32_t reason);

// The control lists of the four states, filled once at start-up.
void fillMissionScreenControls();
LayoutControl* briefingControls();
LayoutControl* briefingInGameControls();
LayoutControl* winScreenControls();
LayoutControl* loseScreenControls();
