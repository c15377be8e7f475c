// The builder of animation definitions from their byte-coded scripts.
#include <cstring>

#include "gfx/animation_def.h"
#include "gfx/animation_script.h"
#include "gfx/animation_set_access.h"
#include "platform/bytes.h"

// While this is null, a large script that asks for the template ends with whatever had been stored
// so far.
const AnimationDef* AnimationDef::characterTemplate = nullptr;

namespace {

// The values that carry over from one action to the next until a
// statement changes them.
struct RunningValues {
    uint16_t kindTag = 0;
    uint16_t spriteSet = 0;
    uint16_t alphaSet = 0;
    uint16_t characterClip = 0;
    uint16_t firstImage = 0;
    // Positive from OP_DELAY, negative from OP_DURATION, or whatever a set file gave the action
    // before.
    int16_t delay = 0;
    // Points into the script itself, so the script's bytes must outlive the definition built from
    // them.
    const uint8_t* frameBytes = nullptr;
    uint16_t frameCount = 0;
    uint16_t directionStride = 1;
    uint16_t frameStride = 1;
    uint8_t directions = 1;
    uint16_t playMode = 0;
};

// The values that belong to one action and start afresh after it is stored.
struct ActionValues {
    // Tells a spare image that was set from one that was not, since every 16-bit value is a
    // possible image number.
    bool hasSpareImage = false;
    uint16_t spareImage = 0;
    uint8_t directionOffset = NO_DIRECTION_OFFSET;
    uint16_t characterSetMode = 0;
    int8_t userBytesA[2] = {};
    int8_t userBytesB[2] = {};
    uint8_t quadrantMode = 0;
    bool readSetFile = false;
    bool keepFirstImage = false;
};

// Writes one finished action into its slot; a slot outside the capacity is dropped silently. The
// running values come by reference because a set file read here changes them for later actions.
void storeAction(AnimationDef* def, int32_t slot, RunningValues& run, const ActionValues& one) {
    AnimationAction* a = def->action(slot);
    if (a == nullptr) return;
    a->kindTag = run.kindTag;
    a->spriteSet = run.spriteSet;
    a->alphaSet = run.alphaSet;
    a->characterClip = run.characterClip;
    a->firstImage = run.firstImage;
    // Without a spare image of its own the action takes the script's first image. This is settled
    // before the file read, which may set firstImage to 0 but leaves spareImage alone.
    a->spareImage = one.hasSpareImage ? one.spareImage : run.firstImage;
    a->delay = run.delay;
    a->frameCount = run.frameCount;
    a->frameBytes = run.frameBytes;
    a->directionStride = run.directionStride;
    a->frameStride = run.frameStride;
    a->directions = run.directions;
    a->directionOffset = one.directionOffset;
    a->playMode = run.playMode;
    a->characterSetMode = one.characterSetMode;
    a->userBytesA[0] = one.userBytesA[0];
    a->userBytesA[1] = one.userBytesA[1];
    a->quadrantMode = one.quadrantMode;
    a->userBytesB[0] = one.userBytesB[0];
    a->userBytesB[1] = one.userBytesB[1];
    // Must be cleared before the file read below, which is what fills it in.
    a->frameWords = nullptr;

    // The read looks up a->spriteSet, so it has to follow the copies above. If it fails, the
    // action keeps the script's values.
    if (one.readSetFile && readActionSetFile(a)) {
        // What the file gave carries over to the following actions.
        run.delay = a->delay;
        // The file's frame list and count are not carried over: the next action goes back to the
        // script's list.
        run.directions = a->directions;
        run.directionStride = a->directionStride;
        run.frameStride = a->frameStride;
        // The read has just set the first image to 0. run.firstImage was not touched by it, so the
        // script's number can be put back.
        if (one.keepFirstImage) a->firstImage = run.firstImage;
    }
}

// Runs the script as a small state machine: statements only change run and one, and an action is
// stored when the next one begins or the script ends. Statements ahead of the first
// OP_BEGIN_ACTION therefore count towards the first action.
AnimationDef* build(AnimationDef* def, const uint8_t* script, size_t size, bool large) {
    // Slots the script does not name stay all zero.
    std::memset(def, 0, sizeof *def);
    def->capacity = large ? ANIMATION_LARGE_CAPACITY : ANIMATION_SMALL_CAPACITY;

    // A null script reads as empty, giving a cleared definition with only its capacity set.
    platform::BigEndianReader in(script, script == nullptr ? 0 : size);
    RunningValues run;
    ActionValues one;
    bool begun = false;
    int32_t slot = 0;

    while (in.has(1)) {
        const uint8_t op = in.u8();
        switch (op) {
        case OP_END:
            // The operand of the end mark is read and ignored.
            in.u8();
            if (begun) storeAction(def, slot, run, one);
            return def;
        case OP_KIND_TAG: run.kindTag = in.u8(); break;
        case OP_SPRITE_SET: run.spriteSet = in.u16(); break;
        case OP_FIRST_IMAGE:
            // 1-based; 0 wraps to 65535, which leaves every image empty.
            run.firstImage = static_cast<uint16_t>(in.u16() - 1);
            // The later of the two first-image statements decides whether the number survives a
            // file read.
            one.keepFirstImage = false;
            break;
        case OP_FRAME_LIST: {
            run.frameBytes = script + in.position();
            uint16_t count = 0;
            while (in.has(1)) {
                const uint8_t b = in.u8();
                // A lone 255 is an ordinary frame; only 255 followed by 181 ends the list. The
                // bytes 3, 255, 7, 255, 181 give a count of 3.
                if (b == FRAME_LIST_MARK_1 && in.has(1) && script[in.position()] == FRAME_LIST_MARK_2) {
                    in.u8();
                    break;
                }
                ++count;
            }
            run.frameCount = count;
            break;
        }
        case OP_DELAY: run.delay = in.u8(); break;
        // An operand of 10 is stored as -10, so the sign keeps a duration apart from a plain
        // delay.
        case OP_DURATION: run.delay = static_cast<int16_t>(-in.u8()); break;
        case OP_BEGIN_ACTION: {
            const uint8_t next = in.u8();
            // The operand is the new action's slot, while the values gathered so far belong to the
            // old one, so they are stored before slot changes. Only the per-action values are
            // reset; the running ones stay.
            if (begun) {
                storeAction(def, slot, run, one);
                one = ActionValues{};
            }
            begun = true;
            slot = next;
            break;
        }
        case OP_DIRECTION_STRIDE: run.directionStride = in.u8(); break;
        case OP_FRAME_STRIDE: run.frameStride = in.u8(); break;
        case OP_DIRECTIONS: run.directions = in.u8(); break;
        case OP_DIRECTION_OFFSET: one.directionOffset = in.u8(); break;
        // Belongs to the whole definition, so it is written at once instead of waiting for an
        // action to be stored.
        case OP_TURN_DELAY: def->turnDelay = in.u8(); break;
        case OP_PLAY_MODE: run.playMode = in.u8(); break;
        case OP_SPARE_IMAGE:
            one.spareImage = static_cast<uint16_t>(in.u16() - 1);
            one.hasSpareImage = true;
            break;
        case OP_COPY_TEMPLATE:
            // A small definition steps over the operand and goes on. A large one stops here
            // without storing the action in progress, and the copy replaces the capacity and turn
            // delay too.
            if (!large) {
                in.u8();
                break;
            }
            // The whole definition becomes the template; nothing after it counts.
            if (AnimationDef::characterTemplate != nullptr && AnimationDef::characterTemplate != def)
                std::memcpy(static_cast<void*>(def), AnimationDef::characterTemplate, sizeof *def);
            return def;
        case OP_CHARACTER_SET:
            // A small script has no operand here; reading one would swallow the next opcode.
            one.characterSetMode = large ? in.u8() : static_cast<uint16_t>(CHARACTER_SET_AT_SETUP);
            break;
        case OP_CHARACTER_CLIP: run.characterClip = in.u16(); break;
        case OP_COPY_FRAME_LIST: {
            // Sees only what is already stored: the action in progress is not, so its own slot
            // still gives its earlier contents. The bytes are shared with the source action, and a
            // slot out of range gives an empty list.
            const AnimationAction* from = def->action(in.u8());
            run.frameBytes = from != nullptr ? from->frameBytes : nullptr;
            run.frameCount = from != nullptr ? from->frameCount : 0;
            break;
        }
        case OP_USER_BYTES_A:
            one.userBytesA[0] = static_cast<int8_t>(in.u8());
            one.userBytesA[1] = static_cast<int8_t>(in.u8());
            break;
        // Only a flag: the file is read when the action is stored, so the sprite set may be named
        // after this statement.
        case OP_READ_SET_FILE: one.readSetFile = true; break;
        case OP_QUADRANT_MODE: one.quadrantMode = in.u8(); break;
        case OP_ALPHA_SET: run.alphaSet = in.u16(); break;
        case OP_USER_BYTES_B:
            one.userBytesB[0] = static_cast<int8_t>(in.u8());
            one.userBytesB[1] = static_cast<int8_t>(in.u8());
            break;
        case OP_KEEP_FIRST_IMAGE:
            run.firstImage = static_cast<uint16_t>(in.u16() - 1);
            one.keepFirstImage = true;
            break;
        default:
            // 0, 11 and 27-255 are one byte of nothing.
            break;
        }
    }
    // A script that runs out without its end mark ends there.
    if (begun) storeAction(def, slot, run, one);
    return def;
}

}  // namespace

AnimationDef* AnimationDef::initFromScript(AnimationDef* def, const uint8_t* script, size_t size) {
    return build(def, script, size, false);
}

AnimationDef* AnimationDef::initFromScriptLarge(AnimationDef* def, const uint8_t* script, size_t size) {
    return build(def, script, size, true);
}

// The second upper bound holds even if capacity is larger than a large definition allows.
const AnimationAction* AnimationDef::action(int32_t n) const {
    return n >= 0 && n < capacity && n < ANIMATION_LARGE_CAPACITY ? &actions[n] : nullptr;
}

AnimationAction* AnimationDef::action(int32_t n) {
    return n >= 0 && n < capacity && n < ANIMATION_LARGE_CAPACITY ? &actions[n] : nullptr;
}
