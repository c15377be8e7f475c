#pragma once
// Colonists, creatures and robots.
#include <cstdint>

class PeepRecord {
public:
    // The three developer statistics pages of the peep in (x, y, w, h).
    void drawStatsPage1(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage2(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage3(int32_t x, int32_t y, int32_t w, int32_t h);
};

class PeepManager {
public:
    // The colonist selected in the interface, 0 when none.
    int32_t selectedPeep = 0;

    void clearColonistNames();
    // The record in a slot, or null when the slot holds no peep.
    PeepRecord* peepInSlot(int32_t slot);
};

extern PeepManager gPeepManager;
