/*
 * Holds the table of animation definitions, looks them up by number and fills them from byte-coded
 * scripts. A full build clears the table and the template pointer, then takes the scripts in list
 * order: each is first walked by checkAnimationScript and only then handed to the matching
 * initFromScript call. A refused script leaves its slot zeroed. Order matters, because a large
 * script that copies the character template is accepted only after the template has been built.
 */
#include "gfx/animation_defs.h"

#include <cstdio>
#include <cstring>

#include "gfx/animation_script.h"
#include "platform/bytes.h"

AnimationDef gAnimationDefs[ANIMATION_COUNT];

AnimationDef* animationDef(int32_t id) {
    return id > ANIM_NONE && id < ANIMATION_COUNT ? &gAnimationDefs[id] : nullptr;
}

AnimationDef* animationDefForProperty(int32_t value) { return animationDef(value); }

namespace {

// Bytes of operand after an opcode; -1 for an opcode the format does not
// give a meaning, -2 for the frame list that runs to its mark.
int32_t operandBytes(uint8_t op, bool large) {
    switch (op) {
    case OP_NOTHING:
    case OP_READ_SET_FILE: return 0;
    case OP_END:
    case OP_KIND_TAG:
    case OP_DELAY:
    case OP_DURATION:
    case OP_BEGIN_ACTION:
    case OP_DIRECTION_STRIDE:
    case OP_FRAME_STRIDE:
    case OP_DIRECTIONS:
    case OP_DIRECTION_OFFSET:
    case OP_TURN_DELAY:
    case OP_PLAY_MODE:
    case OP_COPY_TEMPLATE:
    case OP_COPY_FRAME_LIST:
    case OP_QUADRANT_MODE: return 1;
    // The same opcode has an operand in large scripts only; a wrong length here would read the
    // later statements out of step.
    case OP_CHARACTER_SET: return large ? 1 : 0;
    case OP_SPRITE_SET:
    case OP_FIRST_IMAGE:
    case OP_SPARE_IMAGE:
    case OP_CHARACTER_CLIP:
    case OP_USER_BYTES_A:
    case OP_ALPHA_SET:
    case OP_USER_BYTES_B:
    case OP_KEEP_FIRST_IMAGE: return 2;
    case OP_FRAME_LIST: return -2;
    default: return -1;
    }
}

// Writes "<text> at byte <at>" and the value when there is one; false.
bool refuse(char* why, size_t whySize, const char* text, size_t at, int32_t value = -1) {
    // The result is false in every case, so a failing check can return this call directly.
    if (why == nullptr || whySize == 0) return false;
    if (value < 0) {
        std::snprintf(why, whySize, "%s at byte %zu", text, at);
    } else {
        std::snprintf(why, whySize, "%s at byte %zu: %d", text, at, value);
    }
    return false;
}

}  // namespace

bool checkAnimationScript(const uint8_t* script, size_t size, bool large, bool templateReady, char* why,
                          size_t whySize) {
    const int32_t capacity = large ? ANIMATION_LARGE_CAPACITY : ANIMATION_SMALL_CAPACITY;
    // A null script is read as empty and so ends at the "no end" refusal.
    platform::BigEndianReader in(script, script == nullptr ? 0 : size);
    while (in.has(1)) {
        const size_t at = in.position();
        const uint8_t op = in.u8();
        const int32_t operand = operandBytes(op, large);
        if (operand == -1) return refuse(why, whySize, "unknown opcode", at, op);
        // Ends the check, as the definition becomes a copy of the template and later bytes do not
        // count. In a small script the opcode is an ordinary one with a single operand.
        if (op == OP_COPY_TEMPLATE && large) {
            if (!templateReady) return refuse(why, whySize, "template copy with no template built", at);
            return true;
        }
        if (operand == -2) {
            bool marked = false;
            while (in.has(2) && !marked) {
                // has(2) covers the byte just read and the one peeked at. Only the first is
                // consumed on a miss, so a first mark byte that occurs twice in a row still finds
                // the pair.
                if (in.u8() == FRAME_LIST_MARK_1 && script[in.position()] == FRAME_LIST_MARK_2) {
                    in.u8();
                    marked = true;
                }
            }
            if (!marked) return refuse(why, whySize, "frame list without its end mark", at);
            continue;
        }
        if (!in.has(static_cast<size_t>(operand)))
            return refuse(why, whySize, "script ends inside the statement of opcode", at, op);
        const int32_t value = operand == 2 ? in.u16() : operand == 1 ? in.u8() : 0;
        // Both operands index the action slots, so a small script may name 0 to 9 and 10 is
        // refused.
        if ((op == OP_BEGIN_ACTION || op == OP_COPY_FRAME_LIST) && value >= capacity)
            return refuse(why, whySize, "action slot beyond the capacity", at, value);
        if (op == OP_END) return true;
    }
    return refuse(why, whySize, "no end", size);
}

namespace {

// Builds the definition of one script after its check; false when refused.
bool buildFromScript(const AnimationScript& s) {
    AnimationDef* def = animationDef(s.id);
    // A script numbered outside the table is passed over and not counted as refused.
    if (def == nullptr) return true;
    char why[160];
    if (!checkAnimationScript(s.bytes, s.size, s.large, AnimationDef::characterTemplate != nullptr, why, sizeof why)) {
        std::fprintf(stderr, "nembrel: animation script %s (%d) refused: %s\n", s.name, s.id, why);
        std::memset(static_cast<void*>(def), 0, sizeof *def);
        return false;
    }
    if (s.large) {
        AnimationDef::initFromScriptLarge(def, s.bytes, s.size);
    } else {
        AnimationDef::initFromScript(def, s.bytes, s.size);
    }
    // Set only after the build, so that no script copies a half-built template.
    if (s.id == CHARACTER_TEMPLATE_ANIMATION) AnimationDef::characterTemplate = def;
    return true;
}

// The vegetation kinds build their own, each just before its kind.
bool builtByItsKind(int32_t id) { return id >= ANIM_VEG_FIRST && id <= ANIM_VEG_LAST; }

}  // namespace

int32_t buildAnimationDefinitions() {
    int32_t refused = 0;
    // The pointer leads into the table cleared next; left set, it would let scripts copy a zeroed
    // template.
    AnimationDef::characterTemplate = nullptr;
    std::memset(static_cast<void*>(gAnimationDefs), 0, sizeof gAnimationDefs);
    const AnimationScript* scripts = animationScripts();
    for (int32_t i = 0; i < animationScriptCount(); ++i) {
        if (builtByItsKind(scripts[i].id)) continue;
        if (!buildFromScript(scripts[i])) ++refused;
    }
    return refused;
}

bool buildAnimationDefinition(int32_t id) {
    const AnimationScript* scripts = animationScripts();
    for (int32_t i = 0; i < animationScriptCount(); ++i)
        if (scripts[i].id == id) return buildFromScript(scripts[i]);
    return false;
}
