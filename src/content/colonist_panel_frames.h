#pragma once
// The colonist panel's animated buttons: seven lists of images of sets 734
// (normal) and 767 (hovered), one image every 75 ms. Images of our own.
#include <cstdint>

enum ColonistPanelCycle : int32_t {
    CYCLE_TRAINING_800,    // experience below 800
    CYCLE_TRAINING_1200,   // below 1,200
    CYCLE_TRAINING_1600,   // below 1,600
    CYCLE_TRAINING_2000,   // below 2,000
    CYCLE_TRAINING_MOST,   // 2,000 and more
    CYCLE_RELATIONSHIPS,   // a colonist in love
    CYCLE_CENTRE_VIEW,     // a newcomer without love: a long idle cycle
    COLONIST_PANEL_CYCLES
};

struct ImageCycle {
    const uint16_t* images;
    int32_t length;
};

// The list of a cycle; an empty one for another number.
ImageCycle colonistPanelCycle(int32_t cycle);
