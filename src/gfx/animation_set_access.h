#pragma once
// What animation definitions and sprites ask of the sprite-set store: a
// start-up set's frame data, per-character sets through the animation-set
// cache, the cache's used marks and event frames.
#include <cstdint>

struct AnimationAction;

// What a set's file says about its frames.
struct SetFrameLayout {
    const uint16_t* frameList = nullptr;
    int32_t frameListLength = 0;
    int32_t directions = 0;
    int32_t layoutFlag = 0;
    int32_t frameDelay = 0;
    int32_t imageCount = 0;
};

// Gives an action a file's frame list, frame count, delay, directions and
// strides (layout flag 0: direction stride = image count / directions, 1
// for a file of 0 directions, and frame stride 1; otherwise direction
// stride 1 and frame stride = directions); first image 0 unless kept.
void applySetFrameLayout(AnimationAction* action, const SetFrameLayout& file, bool keepFirstImage);

// Gives an action the frame data of its sprite set's file: the file's frame
// list, frame count, delay and directions, first image 0 and strides by the
// file's layout. False, with the action unchanged, when the file does not
// open or has no frame list.
bool readActionSetFile(AnimationAction* action);

// The cache slot of a character's clip set loaded from `path` (no
// extension), with the frame data applied to the action as the binding
// rules say; 0 when no set was had.
int32_t bindActionToCachedSet(AnimationAction* action, const char* path, int32_t character, int32_t pin,
                              bool keepFirstImage);

void markCachedClipUsed(int32_t character, int32_t clip);

// The event frame a cached set's file marks, or -1 when it marks none or
// the set is not a cache slot.
int32_t cachedSetEventFrame(int32_t set);
