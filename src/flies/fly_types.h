#pragma once
// The fly types 1-79: one read-only definition each, built at start-up from
// a tag list over a copy of the default definition. Every caller reaches a
// definition through flyTypeDef, which knows which numbers have one.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

struct AnimationDef;

// Types 1-79; 3 and 4 have no definition and are never created.
constexpr int32_t FLY_TYPE_TABLE_SIZE = 80;

// The tags of the lists: (u32 tag, u32 value) pairs ended by FLY_TAG_END;
// FLY_TAG_BLOCKS_TILE stands alone.
enum FlyTag : uint32_t {
    FLY_TAG_END = 1,
    FLY_TAG_ANIMATION = 2,  // a FlyAnimationId
    FLY_TAG_HIT_POINTS = 53,
    FLY_TAG_TARGET_PRIORITY = 58,
    FLY_TAG_BODY_HEIGHT = 59,
    FLY_TAG_LIGHT = 60,
    FLY_TAG_MOVEMENT_MODE = 5000,
    FLY_TAG_TRAIL_TYPE = 5001,
    FLY_TAG_RESERVED_5002 = 5002,
    FLY_TAG_LAUNCH_SPEED = 5003,
    FLY_TAG_LAUNCH_ANGLE = 5004,
    FLY_TAG_SPEED = 5005,  // the speed times 10,000,000
    FLY_TAG_RESERVED_5006 = 5006,
    FLY_TAG_SECOND_ANIMATION = 5007,  // a FlyAnimationId
    FLY_TAG_EFFECT_SLOTS = 5008,
    FLY_TAG_ARC_STYLE = 5009,
    FLY_TAG_TRAIL_LEVEL = 5010,
    FLY_TAG_TRAIL_PERIOD = 5011,
    FLY_TAG_DRAW_FLAGS = 5012,
    FLY_TAG_HANDLER_RUNS = 5013,
    FLY_TAG_SHADOW_SIZE = 5014,
    FLY_TAG_RESERVED_5015 = 5015,
    FLY_TAG_DAMAGE = 5016,
    FLY_TAG_GROUND_LAYER = 5017,
    FLY_TAG_BLOCKS_TILE = 5018,  // no value
    FLY_TAG_RESERVED_5019 = 5019,
};

// Bits of drawFlags.
enum FlyDrawFlag : uint16_t {
    FLY_DRAW_SECOND_SPRITE_MASK = 1,
    FLY_DRAW_ALPHA_COMPANION = 2,
    FLY_DRAW_LINE = 4,
    FLY_DRAW_SECOND_SPRITE_OVER = 8,
    FLY_DRAW_RIDER_IMAGE = 16,
    FLY_DRAW_FLOATING_NUMBER = 32,
    FLY_DRAW_NEXT_FRAME_GLOW = 64,
};

// The tag list's speed is a whole number; this constant turns it into the
// flight speed, in single precision as the flights use it.
constexpr float FLY_SPEED_SCALE = 1e-7f;

struct FlyTypeDef {
    ObjectClass objectClass = OBJECT_CLASS_FLY_TYPE;
    AnimationDef* animation = nullptr;
    AnimationDef* secondAnimation = nullptr;
    uint16_t movementMode = 0;
    uint16_t arcStyle = 0;
    uint16_t trailType = 0;  // 9 a frozen copy of the current frame
    uint16_t reserved5002 = 0;
    uint16_t launchSpeed = 0;
    uint16_t launchAngle = 0;
    float speed = 0.0f;
    uint16_t reserved5006 = 0;
    uint16_t trailLevel = 0;
    uint16_t trailPeriod = 0;
    uint16_t drawFlags = 0;  // FlyDrawFlag
    uint16_t handlerRuns = 0;
    uint16_t shadowSize = 0;
    uint32_t hitPoints = 0;
    uint16_t targetPriority = 0;
    uint16_t reserved5015 = 0;
    uint32_t damage = 0;
    uint16_t groundLayer = 0;
    uint16_t light = 0;  // 1 lights its tiles, 2 always at full brightness
    uint16_t blocksTile = 0;
    uint16_t bodyHeight = 0;
    uint16_t reserved5019 = 0;
    uint16_t effectSlots = 0;  // 1: lives in slots 2000-5999

    FlyTypeDef() = default;
    // Builds a definition from a tag list of `count` words (ended by tag 1
    // or by its last word): unless the list is the default's own, a copy of
    // the default definition with the list's values over it.
    FlyTypeDef(const uint32_t* tags, size_t count);
};

// The definition of a fly type, or null for 0, 3, 4 and every number outside
// 1-79.
const FlyTypeDef* flyTypeDef(int32_t type);

// The default definition: trail period 1, handler runs 1, all else 0.
const FlyTypeDef& defaultFlyTypeDef();

// The animation definition of a FlyAnimationId, or null.
AnimationDef* flyAnimationDef(int32_t id);

// Builds the default definition, then each type's definition right after the
// animations it names. A script that fails its check leaves its animation
// without actions (and says so on standard error). Returns the number of
// scripts refused. Calling it again rebuilds everything.
int32_t buildFlyTypeDefinitions();
