#pragma once
// Marker characters that single frames of some actions carry, for the
// behaviour that waits for that frame (a landing pad's deck touching down
// is marked "A").
#include <cstdint>

struct AnimationFrameMarker {
    int32_t animation;  // AnimationId
    int16_t action;
    int16_t frame;
    char marker;
};

// The marker of a frame of an action of an animation; 0 when it has none.
char animationFrameMarker(int32_t animation, int32_t action, int32_t frame);

const AnimationFrameMarker* animationFrameMarkers();
int32_t animationFrameMarkerCount();
