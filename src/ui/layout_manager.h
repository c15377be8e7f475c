#pragma once
// The current screen layout, the origin of the centred 800 x 600 area, the
// page slide and the element position sets.
#include <cstdint>

#include "ui/hover_hint.h"
#include "ui/screen_layout.h"

// Where the layouts' hint numbers are looked up; tests put their own rows here.
using HintRowLookup = bool (*)(int32_t number, HintRow* out);

// One pair of the state-layout table; the table ends with state -1.
struct StateLayoutPair {
    int32_t state = -1;
    ScreenLayout* layout = nullptr;
};

constexpr int32_t POSITION_SETS = 40;

// An element of the developer's position table (ended by defaultX -1):
// default position, and per set 1-40 a position (x -1: the defaults) and a
// shown flag.
struct ElementPositionEntry {
    int32_t defaultX = -1;
    int32_t defaultY = 0;
    int32_t element = 0;
    const char* name = "";
    int32_t setPosition[POSITION_SETS][2] = {};
    int32_t shown[POSITION_SETS] = {};
};

struct ElementPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool hidden = false;
};

class LayoutManager {
public:
    const StateLayoutPair* stateLayouts = nullptr;
    ScreenLayout* current = nullptr;
    // No table is installed by the game; the position sets then change nothing.
    const ElementPositionEntry* positionTable = nullptr;
    const char* positionFile = "";
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t slideRunning = 0;
    int32_t bandLeft = 0;
    int32_t bandRight = 0;
    int32_t slideOffset = 0;
    int32_t slideDirection = -1;
    uint32_t slideStart = 0;
    int32_t slideDuration = 0;
    int32_t slideProgress = 0;
    HintRowLookup hintLookup = findHintRow;

    void init(const StateLayoutPair* table, int32_t unused, const char* exportName);
    void setSlideBand(int32_t left, int32_t right);
    void startPageSlide(int32_t durationMs);
    void updatePageSlide();
    // Makes the state's layout current; a state without a pair keeps the
    // current layout.
    void selectForState(int32_t state);
    // Sets the origin of the 800 x 600 area for the manager and the current layout.
    void setOrigin(int32_t x, int32_t y);
    // Position and shown flag of an element in a set (set 0: the defaults).
    ElementPosition elementPosition(int32_t element, int32_t set) const;

    void reset() { *this = LayoutManager{}; }
};

extern LayoutManager gLayoutManager;

// The page a slide moves by, in pixels.
constexpr int32_t SLIDE_PAGE_WIDTH = 376;
