#pragma once
// A separately animated part of a walking robot: a sprite bound to the
// robot-leg definition (kind tag 3) followed by the state of its step. The
// robot's code drives it with numbered events; the sprite's tick hands a
// kind-3 action to handleEvent with event 2.
//
// A leg lifts, swings and sets down again in single steps, or follows a
// 36-step walking cycle; where its foot comes down it looks for the ground
// under the foot and stretches to reach it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gfx/animated_sprite.h"

class RobotRecord;

enum PartAnimEvent : int32_t {
    PART_EVENT_ATTACH = 0,          // value: the robot's slot
    PART_EVENT_TICK = 2,
    PART_EVENT_BODY_DIRECTION = 3,  // value: the body's 32-code facing
    PART_EVENT_SET_DOWN = 4,        // value: the robot's height
    PART_EVENT_SINGLE_STEP = 6,     // value: cycle position 0-99 to step to
    PART_EVENT_HOLD = 7,
    PART_EVENT_START_WALKING = 8,
    PART_EVENT_RESUME_WALKING = 9,
    PART_EVENT_IS_IDLE = 50,        // queries from here on
    PART_EVENT_IS_HELD = 51,
    PART_EVENT_FOOT_CELL = 100,     // stores the foot's cell, gives the ground's height
    PART_EVENT_TOUCH_EXTENSION = 102,  // value: an angle
    PART_EVENT_LIFT = 103,
    PART_EVENT_CYCLE_BEAT = 104,
};

enum PartMode : int16_t {
    PART_MODE_SINGLE_STEP = 6,
    PART_MODE_HELD = 7,
    PART_MODE_WALKING = 8,
    PART_MODE_IDLE = 50,
};

// The cells of the walking cycle and the extensions a leg takes.
constexpr int32_t WALK_CYCLE_STEPS = 36;
constexpr int32_t LEG_EXTENSIONS = 8;  // 0 long ... 7 short
// The cycle step at which the foot lands and a step sound is made.
constexpr int32_t WALK_STEP_SOUND_STEP = 23;
// footCell of a foot that stands off the map: there is no ground there.
constexpr int32_t NO_FOOT_CELL = -1;

// A part's saved image, 18 of them in every saved robot.
constexpr size_t PART_ANIMATION_SAVED_BYTES = 88;

struct PartAnimation {
    AnimatedSprite sprite;
    int16_t restExtension;
    int16_t angle;
    int16_t extension;
    int16_t phase;  // 0 lifting, 1 swinging, 2 setting down
    int16_t mode;
    int16_t cycleStep;
    int16_t targetExtension;
    int16_t targetAngle;
    int16_t startExtension;
    int16_t startAngle;
    int16_t tickCount;
    int16_t ticksPerStep;
    int16_t partIndex;
    int16_t grounded;  // 1 at rest on the ground, 2 on the ground in the cycle, 0 in the air
    int16_t bodyAngle;
    int16_t robotSlot;
    int16_t lift;  // 3 down on the ground ... 0 highest
    int32_t footCell;

    // Returns a value for the query events, 0 for the others; after any
    // event but the queries the frame and image follow the leg's angle and
    // extension.
    int32_t handleEvent(int32_t part, int32_t event, int32_t value);

    // The part whose sprite this is, or null when the sprite belongs to no
    // robot's part (any owner may bind a kind-3 definition).
    static PartAnimation* ofSprite(AnimatedSprite* sprite);

    // The 88 bytes of the saved image: the sprite's 48, the step's words
    // in order, two bytes 0 and footCell, as the 32-bit layout aligns it.
    void writeTo(platform::ByteWriter& out) const;
    void readFrom(platform::ByteReader& in);

private:
    RobotRecord* robot() const;
    bool onSecondHalf(const RobotRecord* robot) const;
    int32_t footCellFor(int32_t legAngle, const RobotRecord* robot) const;
    int32_t groundHeight(int32_t cell) const;
    int32_t touchExtension(int32_t cell, int32_t robotHeight, const RobotRecord* robot) const;
    void attach(int32_t part, int32_t slot);
    void setDown(int32_t robotHeight);
    void startSingleStep(int32_t position);
    void tick();
    void stepSound();
    void refreshImage();
};

static_assert(std::is_standard_layout_v<PartAnimation> && offsetof(PartAnimation, sprite) == 0,
              "a part's sprite is its first field, so the sprite's tick can find its part");

// What a part asks of the world: the ground under a foot and the sound of
// a step. The game's reads the map grid and plays through the sound-effect
// scheduler; tests install their own.
struct PartWorld {
    void* context = nullptr;
    int32_t (*standingHeight)(void* context, int32_t cell) = nullptr;
    void (*playStepSound)(void* context, int32_t tileX, int32_t tileY, int32_t effectType) = nullptr;
};

PartWorld gamePartWorld();
void installPartWorld(const PartWorld& world);
const PartWorld& installedPartWorld();
