#pragma once
// Where the colonist panel marks what its colonist is doing: one place
// inside the panel for each of the seven marker positions, beside the need
// rows. Places of our own.
#include <cstdint>

struct PanelOffset {
    int32_t dx;
    int32_t dy;
};

constexpr int32_t ACTIVITY_MARKER_POSITIONS = 7;

// The place of position 1-7; {0, 0} for another.
PanelOffset activityMarkerOffset(int32_t position);
