#pragma once
// The current screen layout, the origin of the centred 800 x 600 area and
// the page slide.
#include <cstdint>

class ScreenLayout {
public:
    int32_t originX = 0;
    int32_t originY = 0;

    void processInput();
    void walk(int32_t pass);
    void updateHoverHint();
};

class LayoutManager {
public:
    int32_t originX = 0;
    int32_t originY = 0;
    ScreenLayout* current = nullptr;

    void init(const void* stateTable, int32_t unused, const char* exportName);
    void setSlideBand(int32_t top, int32_t bottom);
    void selectForState(int32_t state);
    // Sets the origin of the 800 x 600 area for the manager and the current layout.
    void setOrigin(int32_t x, int32_t y);
};

extern LayoutManager gLayoutManager;
