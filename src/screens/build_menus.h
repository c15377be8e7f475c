#pragma once
// The build menus the main bar's categories open (dialogs 440-442) and the
// option dialogs of the four build items that come in variants (430-433).
// A chosen entry starts the placing mode of its build item; the placement
// itself is the map click's, as a chore. Everything here is this machine's
// own view state.
#include <cstdint>

class ScreenLayout;

enum BuildMenuDialog : int32_t {
    BUILD_OPTIONS_CORRIDOR = 430,  // key -200: corridor layouts with two style options
    BUILD_OPTIONS_PLANTS = 431,    // key -109: item 513 in sixteen variants
    BUILD_OPTIONS_ZOO = 432,       // key -150: item 423 in four variants
    BUILD_OPTIONS_STATUES = 433,   // key -120: item 519 in sixteen variants
    BUILD_MENU_SMALL = 440,
    BUILD_MENU_MEDIUM = 441,
    BUILD_MENU_LARGE = 442,
};

constexpr int32_t BUILD_MENU_ENTRIES = 15;
constexpr int32_t BUILD_MENU_CLOSE = -1;

// Controls of the option dialogs.
enum OptionDialogControl : int32_t {
    OPTION_CLOSE = 85,
    OPTION_BUILD = 103,
    OPTION_NEXT = -31,
    OPTION_PREVIOUS = -30,
    OPTION_STYLE_A = 101,
    OPTION_STYLE_B = 102,
    OPTION_DIRECT_FIRST = 1000,
    OPTION_DIRECT_LAST = 1014,
};

// The placing modes the option dialogs start.
constexpr int32_t MODE_CORRIDOR_LAYOUT_BASE = 525;  // + layout 2-7
constexpr int32_t ITEM_PLANTS = 513;
constexpr int32_t ITEM_ZOO = 423;
constexpr int32_t ITEM_STATUES = 519;

// While the placing mode of an oxygen plant or a defence shield is on, the
// world draw rings the local player's plants or shields with their reach
// (radii in screen pixels, ours).
constexpr int32_t ITEM_OXYGEN_PLANT = 353;
constexpr int32_t ITEM_DEFENCE_SHIELD = 429;
constexpr int32_t OXYGEN_RING_RADIUS = 96;
constexpr int32_t SHIELD_RING_RADIUS = 128;
void updatePlacementRangeRings();

struct BuildMenuState {
    int32_t rows[BUILD_MENU_ENTRIES] = {};  // indices of BUILD_MENU_ROWS, -1 empty
    int32_t count = 0;
    int32_t titleSection = 0;
    int32_t titleString = 0;
    int32_t hoveredRow = -1;  // set by the entry draws, drawn and reset by the dialog's
};

struct OptionDialogChoices {
    int32_t layout = 2;  // 430: 2-7
    int32_t styleA = 0;  // 430: 0-5
    int32_t styleB = 0;  // 430: 0-3
    int32_t variant = 0; // 431, 433: 0-15; 432: 0-3
};

extern BuildMenuState gBuildMenu;
extern OptionDialogChoices gOptionChoices;

// A build category's list: title section and string, the types, -1.
const int32_t* buildCategoryList(int32_t id);

// Fills the menu from a category list with the types the mission allows and
// opens 440, 441 or 442 by their count.
void openBuildMenu(const int32_t* list);
void drawBuildMenu(int32_t x, int32_t y, int32_t w, int32_t h);
void drawBuildMenuEntry(int32_t index);
void onBuildMenuEntry(int32_t index);

void drawCorridorOptions(int32_t x, int32_t y, int32_t w, int32_t h);
void drawVariantOptions(int32_t x, int32_t y, int32_t w, int32_t h);
void drawZooOptions(int32_t x, int32_t y, int32_t w, int32_t h);
void drawOptionDialogButton(int32_t id);
void handleOptionDialogButton(int32_t id);

ScreenLayout* smallBuildMenuLayout();
ScreenLayout* mediumBuildMenuLayout();
ScreenLayout* largeBuildMenuLayout();
ScreenLayout* corridorOptionsLayout();
ScreenLayout* plantOptionsLayout();
ScreenLayout* zooOptionsLayout();
ScreenLayout* statueOptionsLayout();
