#pragma once
// The animation state at the head of everything that moves or animates: it
// plays one action of its definition, advances a frame each simulation tick,
// turns step by step toward a target facing and keeps the image to draw.
// Everything outside drives and reads it through numbered properties.
#include <cstddef>
#include <cstdint>

struct AnimationAction;
struct AnimationDef;

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

enum AnimProperty : int32_t {
    PROP_ACTION = 1,              // set: start unless current; get: action
    PROP_DELAY = 2,
    PROP_DURATION = 3,            // delay = -value
    PROP_FACING = 4,              // set with the view rotation
    PROP_FINISHED = 5,
    PROP_PLAY_MODE = 6,
    PROP_REFRESH_IMAGE = 7,
    PROP_DRAWN_FACING = 8,        // get only
    PROP_FRAME = 9,
    PROP_DEFINITION = 10,         // set: bind the definition of that number
    PROP_IMAGE = 11,              // get only
    PROP_SPRITE_SET = 12,         // get only
    PROP_FACING_8 = 13,
    PROP_DRAWN_FACING_8 = 14,
    PROP_FACING_16 = 15,
    PROP_DRAWN_FACING_16 = 16,
    PROP_FACING_32 = 17,
    PROP_DRAWN_FACING_32 = 18,
    PROP_TARGET_FACING = 19,      // set only
    PROP_FACING_MINUS_TARGET = 20,
    PROP_FACE_NOW = 21,           // get: drawn facing = facing, image recomputed
    PROP_RESTART_ACTION = 22,     // set: start even when current
    PROP_REBIND = 23,             // set: rebind keeping state
    PROP_FRAME_ENTRY = 25,
    PROP_USER_A0 = 26,
    PROP_USER_A1 = 27,
    PROP_MIRRORED = 28,
    PROP_SIGNED_IMAGE = 29,
    PROP_ALPHA_SET = 30,
    PROP_REBIND_CHARACTER_SET = 31,  // set only
    PROP_FRAME_COUNT = 32,
    PROP_USER_B0 = 33,
    PROP_USER_B1 = 34,
    PROP_FACING_64 = 35,
    PROP_DRAWN_FACING_64 = 36,
    PROP_FRAME_CHANGED = 38,
    PROP_HOLD = 39,
    PROP_RELEASE = 40,
    PROP_EVENT_FRAME = 41,        // get only
};

// A sprite's saved image, at the head of every saved map object and part.
constexpr size_t ANIMATED_SPRITE_SAVED_BYTES = 48;

struct AnimatedSprite {
    // Not const: starting an action may bind a character's set into it.
    AnimationDef* definition;
    int16_t action;  // -1 none
    int16_t delay;   // ticks per frame, or minus the whole-action duration
    int16_t frame;
    int16_t previousFrame;
    int16_t tickCount;
    int16_t facing;       // in the current action's encoding
    int16_t drawnFacing;  // the facing the image was chosen with
    int16_t targetFacing;
    int16_t turnCount;
    int16_t playMode;
    uint32_t image;  // 1-based; 0 nothing; 65536 and above an empty frame
    int16_t finished;
    int16_t spriteSet;
    int16_t mirrored;
    int16_t alphaSet;
    int16_t held;

    void setProperty(int32_t property, int32_t value);
    int32_t getProperty(int32_t property);
    // Properties 4 and 19 take an angle in degrees as a 64-code facing;
    // any other property the angle truncated.
    void setPropertyFromAngle(int32_t property, float angle);

    // Property 10 and 23 with a definition rather than its number.
    void bind(AnimationDef* def);
    void rebind(AnimationDef* def);

    void tick();
    // One turning step; 1 when facing the target afterwards.
    int32_t turnTowardTarget(int32_t counting);
    void markSetUsed() const;

    // The current action, or null when unbound or none.
    const AnimationAction* currentAction() const;

    // The 48 bytes of the saved image: the fields in order in the 32-bit
    // layout, the definition written as 0 and read back as null (its owner
    // binds it again by kind), the last ten bytes 0.
    void writeTo(platform::ByteWriter& out) const;
    void readFrom(platform::ByteReader& in);

private:
    void startAction(int32_t n);
    void setFacing(int32_t value);
    void setTargetFacing(int32_t value);
    uint32_t imageOf(int32_t frame, int32_t facing);
};

// The definition a property 10 or 23 value names, or null.
AnimationDef* animationDefForProperty(int32_t value);
