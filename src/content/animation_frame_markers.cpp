#include "content/animation_frame_markers.h"

#include "content/animation_scripts.h"

namespace {

constexpr AnimationFrameMarker MARKERS[] = {
    // The deck of a landing pad touches down eight frames before the end
    // of its descent.
    {ANIM_PART_LANDING, 1, 24, 'A'},
    // A colonist's talk point in the gestures of a meeting's speaker and
    // provoker: the moment the partner answers or is struck.
    {ANIM_CHARACTER_TEMPLATE, 31, 4, 'T'},
    {ANIM_CHARACTER_TEMPLATE, 35, 4, 'T'},
    {ANIM_CHARACTER_TEMPLATE, 36, 4, 'T'},
    {ANIM_CHARACTER_TEMPLATE, 38, 4, 'T'},
    {ANIM_CHARACTER_TEMPLATE, 40, 4, 'T'},
    {ANIM_CHARACTER_TEMPLATE, 42, 4, 'T'},
};

}  // namespace

char animationFrameMarker(int32_t animation, int32_t action, int32_t frame) {
    for (const AnimationFrameMarker& m : MARKERS)
        if (m.animation == animation && m.action == action && m.frame == frame) return m.marker;
    return 0;
}

const AnimationFrameMarker* animationFrameMarkers() { return MARKERS; }

int32_t animationFrameMarkerCount() { return static_cast<int32_t>(sizeof MARKERS / sizeof MARKERS[0]); }
