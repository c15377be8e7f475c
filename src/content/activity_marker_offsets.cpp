#include "content/activity_marker_offsets.h"

namespace {

// Beside the seven need bars, right of their 64 pixels.
constexpr PanelOffset OFFSETS[ACTIVITY_MARKER_POSITIONS] = {
    {104, 190}, {104, 212}, {104, 234}, {104, 256}, {104, 278}, {104, 300}, {104, 322},
};

}  // namespace

PanelOffset activityMarkerOffset(int32_t position) {
    if (position < 1 || position > ACTIVITY_MARKER_POSITIONS) return {0, 0};
    return OFFSETS[position - 1];
}
