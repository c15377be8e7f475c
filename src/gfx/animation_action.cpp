// Which image of an action's set a frame shows from a facing.
#include "gfx/animation_def.h"
#include "gfx/facing.h"

namespace {

// The N-code direction index of a facing, counted from the action's
// direction offset.
int32_t directionIndex(int32_t facing, int32_t codes, uint8_t offset) {
    const int32_t f = convertFacing(facing, codes) - facingRangeStart(codes);
    if (offset == NO_DIRECTION_OFFSET) return f;
    if (offset <= 64) return wrapIndex(offset - f, codes);
    return wrapIndex(offset - 64 + f, codes);
}

}  // namespace

int32_t AnimationAction::frameListEntry(int32_t frame) const {
    if (frame < 0 || frame >= frameCount) return -1;
    if (frameWords != nullptr) return frameWords[frame];
    if (frameBytes != nullptr) return frameBytes[frame];
    return -1;
}

uint32_t AnimationAction::imageForFrame(int32_t frame, int32_t facing, int16_t* mirrored) const {
    *mirrored = 0;
    const uint32_t base = static_cast<uint32_t>(firstImage) + 1;

    if (kindTag == KIND_TAG_ROBOT_PART) {
        // The part driver keeps the extension in the frame's multiple of the
        // stride and the swing angle in its remainder.
        const int32_t n = frameStride == 0 ? 1 : frameStride;
        const int32_t within = wrapIndex(frame, n);
        const int32_t angle = wrapIndex(directionOffset - within - facing + 154, 32);
        return static_cast<uint32_t>(static_cast<int64_t>(base) + (frame - within) + angle);
    }

    if (frameWords == nullptr && frameBytes == nullptr) return base;
    // Past the end of the list lies the list's end mark, an empty frame; the
    // mark is never read, so a list from a file shows nothing there either.
    if (frame < 0 || frame >= frameCount) return EMPTY_FRAME_IMAGE;

    int32_t d = 0;
    if (directions == 1 && quadrantMode != 0) {
        const int32_t q = convertFacing(facing, 8) / 2;
        if (quadrantMode == 1) {
            if (q == 1 || q == 2) return 0;
            if (q == 3) *mirrored = 1;
        } else {
            if (q == 0 || q == 3) return 0;
            if (q == 1) *mirrored = 1;
        }
    } else if (directions == 2) {
        const int32_t q = (4 * directionIndex(facing, 8, directionOffset)) / 8;
        if (q == 1 || q == 2) d = 1;
        if (q == 1 || q == 3) *mirrored = 1;
    } else if (directions <= 8) {
        d = directions * directionIndex(facing, 8, directionOffset) / 8;
    } else if (directions <= 64) {
        d = directionIndex(facing, encodingForDirections(directions), directionOffset);
    } else {
        d = facing;
    }

    uint32_t entry;
    if (frameWords != nullptr) {
        entry = frameWords[frame];
    } else {
        entry = frameBytes[frame];
        if (entry == EMPTY_FRAME_BYTE) return EMPTY_FRAME_IMAGE;
    }
    const int64_t image = static_cast<int64_t>(entry) * frameStride + static_cast<int64_t>(directionStride) * d + base;
    return static_cast<uint32_t>(image);
}
