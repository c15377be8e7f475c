#include "content/animation_frame_markers.h"

#include "content/animation_scripts.h"

namespace {

constexpr AnimationFrameMarker MARKERS[] = {
    // The deck of a landing pad touches down eight frames before the end
    // of its descent.
    {ANIM_PART_LANDING, 1, 24, 'A'},
};

}  // namespace

char animationFrameMarker(int32_t animation, int32_t action, int32_t frame) {
    for (const AnimationFrameMarker& m : MARKERS)
        if (m.animation == animation && m.action == action && m.frame == frame) return m.marker;
    return 0;
}

const AnimationFrameMarker* animationFrameMarkers() { return MARKERS; }

int32_t animationFrameMarkerCount() { return static_cast<int32_t>(sizeof MARKERS / sizeof MARKERS[0]); }
