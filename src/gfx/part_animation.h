#pragma once
// A separately animated part of a walking robot: a sprite bound to the
// robot-leg definition (kind tag 3) followed by the state of its step. The
// sprite's tick hands a kind-3 action to handleEvent with event 2.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gfx/animated_sprite.h"

enum PartAnimEvent : int32_t {
    PART_EVENT_ATTACH = 0,
    PART_EVENT_TICK = 2,
};

struct PartAnimation {
    AnimatedSprite sprite;
    int16_t restExtension;
    int16_t angle;
    int16_t extension;
    int16_t phase;
    int16_t mode;
    int16_t cycleStep;
    int16_t targetExtension;
    int16_t targetAngle;
    int16_t startExtension;
    int16_t startAngle;
    int16_t tickCount;
    int16_t ticksPerStep;
    int16_t partIndex;
    int16_t grounded;
    int16_t bodyAngle;
    int16_t robotSlot;
    int16_t lift;
    int32_t footCell;

    // Returns a value for the query events, 0 for the others.
    int32_t handleEvent(int32_t partIndex, int32_t event, int32_t value);

    // The part whose sprite this is, or null when the sprite belongs to no
    // robot's part (any owner may bind a kind-3 definition).
    static PartAnimation* ofSprite(AnimatedSprite* sprite);
};

static_assert(std::is_standard_layout_v<PartAnimation> && offsetof(PartAnimation, sprite) == 0,
              "a part's sprite is its first field, so the sprite's tick can find its part");
