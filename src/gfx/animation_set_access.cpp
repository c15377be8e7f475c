/*
 * Connects animation actions with the sprite sets held by the graphics manager. Start-up sets and
 * cached character sets are fetched by different calls, but both are turned into a SetFrameLayout
 * and handed to applySetFrameLayout, so frame counts and strides are derived in one place. The
 * remaining functions pass used marks and event frames through; no state is kept here.
 */
#include "gfx/animation_set_access.h"

#include "gfx/animation_def.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"

// The action keeps a pointer to the file's frame list, not a copy, so the list must stay in place
// while the action uses it.
void applySetFrameLayout(AnimationAction* a, const SetFrameLayout& file, bool keepFirstImage) {
    a->frameWords = file.frameList;
    a->frameCount = static_cast<uint16_t>(file.frameList != nullptr ? file.frameListLength : 0);
    a->delay = static_cast<int16_t>(file.frameDelay);
    a->directions = static_cast<uint8_t>(file.directions);
    if (!keepFirstImage) a->firstImage = 0;
    // With 40 images and 8 directions, flag 0 gives direction stride 5 and frame stride 1; any
    // other flag gives 1 and 8.
    if (file.layoutFlag == 0) {
        // A file may say 0 directions: its images then form one direction.
        a->directionStride = static_cast<uint16_t>(file.directions > 0 ? file.imageCount / file.directions : 1);
        a->frameStride = 1;
    } else {
        a->directionStride = 1;
        a->frameStride = static_cast<uint16_t>(file.directions);
    }
}

bool readActionSetFile(AnimationAction* action) {
    SetFrameData data;
    if (!gGfxManager.readSetFrameData(action->spriteSet, &data) || data.frameList == nullptr) return false;
    SetFrameLayout file;
    file.frameList = data.frameList;
    file.frameListLength = data.frameListLength;
    file.directions = data.directions;
    file.layoutFlag = data.layoutFlag;
    file.frameDelay = data.frameDelay;
    file.imageCount = data.imageCount;
    applySetFrameLayout(action, file, false);
    return true;
}

int32_t bindActionToCachedSet(AnimationAction* action, const char* path, int32_t character, int32_t pin,
                              bool keepFirstImage) {
    CachedSetInfo info;
    const int32_t slot = gGfxManager.getCachedAnimationSet(&info, path, character, action->characterClip, pin);
    // Stored even when it is 0, so a failed load also replaces the action's earlier set number.
    action->spriteSet = static_cast<uint16_t>(slot);
    // An action of 64 directions keeps its own frames and strides.
    if (slot != 0 && action->directions != 64) {
        SetFrameLayout file;
        file.frameList = info.frameList;
        file.frameListLength = info.frameListLength;
        file.directions = info.directions;
        file.layoutFlag = info.layoutFlag;
        file.frameDelay = info.frameDelay;
        file.imageCount = info.imageCount;
        applySetFrameLayout(action, file, keepFirstImage);
    }
    return slot;
}

void markCachedClipUsed(int32_t character, int32_t clip) { gGfxManager.markCachedSetUsed(character, clip); }

int32_t cachedSetEventFrame(int32_t set) {
    // Numbers below the first cache slot never reach the cache.
    if (set < FIRST_CACHE_SLOT) return -1;
    const uint8_t frame = gGfxManager.cacheEventFrame(set);
    return frame == NO_EVENT_FRAME ? -1 : frame;
}
