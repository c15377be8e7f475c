#pragma once
// The game screen's main button bar: the bridge, the eight build
// categories, the objectives clock, the menu, the briefing, delete, pause
// and the two game speeds, with the hint beside the pointer.
//
// The bar's words are this machine's own view state: never saved, never
// read by a simulation decision. The pause and speed words it sets are
// GameMode's; in a network session the pause button changes nothing.
#include <cstdint>

struct LayoutControl;

enum MainBarButton : int32_t {
    BAR_BRIDGE = 0,
    BAR_CLOCK = 5,
    BAR_MENU = 7,
    BAR_BRIEFING = 8,
    BAR_DELETE = 11,
    BAR_PAUSE = 20,
    BAR_NORMAL_SPEED = 21,
    BAR_FAST_SPEED = 22,
};

// The flags 0-12 by button id; the hint numbers the bar shows.
constexpr int32_t MAIN_BAR_FLAGS = 13;
constexpr int32_t MAIN_BAR_HINT_BRIDGE = 8;
constexpr int32_t MAIN_BAR_HINT_CLOCK = 9;
constexpr int32_t MAIN_BAR_HINT_BRIEFING = 10;
constexpr int32_t FAST_SPEED_FACTOR = 10;
constexpr int32_t OBJECTIVES_DIALOG = 541;

// The bar's records in the game screen's layout: a group head, the sixteen
// buttons as its members.
constexpr int32_t MAIN_BAR_RECORDS = 17;

class MainBar {
public:
    // 1 while the button may show; a build category's flag drops when the
    // mission allows none of its types.
    int32_t available[MAIN_BAR_FLAGS] = {};
    // The build category whose menu is open (-1 none).
    int32_t openCategory = -1;
    // The hint the next drawMainBarHint shows (0 none).
    int32_t hintNumber = 0;
    // While set only the menu button works. A mission event action would set
    // it; none of this edition's actions does.
    int32_t interfaceLocked = 0;
    // Set by the menu button while the interface is hidden: the game menu's
    // closing brings the interface back.
    int32_t restoreInterface = 0;
    // The game hour the flags were last worked out for (-1 never).
    int32_t flagsHour = -1;

    void reset() { *this = MainBar{}; }
};

extern MainBar gMainBar;

// Fills the bar's records (MAIN_BAR_RECORDS of them) from `out`.
void fillMainBarGroup(LayoutControl* out);

// Every flag back to 1, then each build category's cleared when the
// mission allows none of its list.
void refreshMainBarAvailability();
// The game screen's frame: the flags again when the game hour changed.
void updateMainBarAvailability();

void onMainBarButton(int32_t id);
void drawMainBarButton(int32_t id);
// The late drawer of the bar's hint.
void drawMainBarHint(int32_t id);

// Whether the mission allows any type of a category's list.
bool isBuildCategoryAvailable(int32_t id);
