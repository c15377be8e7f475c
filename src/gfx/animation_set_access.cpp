#include "gfx/animation_set_access.h"

#include "gfx/animation_def.h"

void applySetFrameLayout(AnimationAction* a, const SetFrameLayout& file, bool keepFirstImage) {
    a->frameWords = file.frameList;
    a->frameCount = static_cast<uint16_t>(file.frameList != nullptr ? file.frameListLength : 0);
    a->delay = static_cast<int16_t>(file.frameDelay);
    a->directions = static_cast<uint8_t>(file.directions);
    if (!keepFirstImage) a->firstImage = 0;
    if (file.layoutFlag == 0) {
        // A file may say 0 directions: its images then form one direction.
        a->directionStride = static_cast<uint16_t>(file.directions > 0 ? file.imageCount / file.directions : 1);
        a->frameStride = 1;
    } else {
        a->directionStride = 1;
        a->frameStride = static_cast<uint16_t>(file.directions);
    }
}

bool readActionSetFile(AnimationAction*) {
    // TODO: the sprite-set store's frame data of start-up sets.
    return false;
}

int32_t bindActionToCachedSet(AnimationAction*, const char*, int32_t, int32_t, bool) {
    // TODO: the animation-set cache.
    return 0;
}

void markCachedClipUsed(int32_t, int32_t) {
    // TODO: the animation-set cache's used marks.
}

int32_t cachedSetEventFrame(int32_t) {
    // TODO: the animation-set cache's event frames.
    return -1;
}
