/*
 * Moves a robot's leg through its steps and picks the sprite image that shows it. handleEvent
 * dispatches to attach, tick, setDown and startSingleStep, then refreshes the image; its queries
 * answer and return before that. tick either follows the cycle tables while walking or runs a
 * single step through lifting, swinging and setting down. In both, the foot's cell is found before
 * setDown turns the ground height there into a new rest extension. Ground heights and step sounds
 * go through the installed PartWorld, and the legs of a robot draw on one sound budget in its
 * record.
 */
#include "gfx/part_animation.h"

#include <algorithm>
#include <cstdint>

#include "audio/sound_effect_manager.h"
#include "content/robot_leg_geometry.h"
#include "gfx/animation_def.h"
#include "gfx/facing.h"
#include "peeps/peep_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The walking cycle, by step: the swing angle, the extension added to the
// rest extension, and the lift.
constexpr int8_t CYCLE_ANGLE[WALK_CYCLE_STEPS] = {
    0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4,            // 0-13
    3, 2, 1, 0, -1, -2, -3, -4, -4, -4,                  // 14-23
    -4, -4, -3, -3, -3, -2, -2, -2, -1, -1, -1, 0,       // 24-35
};
// The 4 stands at step 20 alone, so a walking leg looks for new ground once in a cycle.
constexpr int8_t CYCLE_EXTENSION[WALK_CYCLE_STEPS] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 2, 2, 3, 3, 4, 3, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr int8_t CYCLE_LIFT[WALK_CYCLE_STEPS] = {
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    2, 1, 0, 0, 0, 0, 2, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
};
// The cycle extension at the foot's highest point, where it looks for the
// ground it will land on.
constexpr int8_t HIGHEST_EXTENSION = 4;

// The lowest clearance at which each extension reaches the ground.
constexpr int32_t CLEARANCE_BOUNDS[LEG_EXTENSIONS] = {33, 30, 25, 21, 18, 15, 11, 0};
// Means that the ground is too high for the leg, or that there is no foot cell or robot to measure
// with.
constexpr int32_t NO_EXTENSION = -1;

// Rest angles at attachment; every leg rests at extension 2.
constexpr int16_t SIX_LEG_REST_ANGLES[SIX_LEGS] = {-4, 0, 4, 4, 0, -4};
// Parts in the second half are drawn with the angle negated, so the 4 of part 3 on six legs is
// shown as -4.
constexpr int16_t FOUR_LEG_REST_ANGLES[FOUR_LEGS] = {-4, 4, -4, 4};
constexpr int16_t REST_EXTENSION = 2;
// Lift counts downwards: 3 is a foot that is down, and 0 is one fully raised.
constexpr int16_t LIFT_DOWN = 3;

// Step sounds by the robot's remaining budget.
constexpr int32_t STEP_SOUND_LOUD = 21;
constexpr int32_t STEP_SOUND_MEDIUM = 22;
constexpr int32_t STEP_SOUND_SOFT = 23;
constexpr int32_t STEP_SOUND_FAINT = 24;

int32_t cycleStepIndex(int32_t step) { return wrapIndex(step, WALK_CYCLE_STEPS); }

// A 32-code direction from any sum, however far out of range.
int32_t direction32(int64_t v) { return static_cast<int32_t>(((v % 32) + 32) % 32); }

// The bounds fall, so the first one met gives the lowest extension that fits: clearance 27 misses
// 33 and 30, meets 25 and gives 2. A higher extension therefore means a more raised foot. A
// negative clearance meets none.
int32_t extensionForClearance(int32_t clearance) {
    for (int32_t k = 0; k < LEG_EXTENSIONS; ++k)
        if (clearance >= CLEARANCE_BOUNDS[k]) return k;
    return NO_EXTENSION;
}

int16_t oneStepToward(int32_t from, int32_t to) {
    if (from < to) return static_cast<int16_t>(from + 1);
    if (from > to) return static_cast<int16_t>(from - 1);
    return static_cast<int16_t>(from);
}

// Guards the rest-angle tables and the hip lookups, which have entries for these two leg counts
// only.
bool hasLegGeometry(int32_t partCount, int32_t part) {
    return (partCount == SIX_LEGS || partCount == FOUR_LEGS) && part >= 0 && part < partCount;
}

int32_t mapStandingHeight(void*, int32_t cell) { return gMapGrid.getStandingHeight(cell); }

void playThroughScheduler(void*, int32_t tileX, int32_t tileY, int32_t effectType) {
    gSoundEffectManager.playAt(tileX, tileY, effectType);
}

// Built on first use, so it is ready even when called while other globals are still being
// constructed.
PartWorld& currentWorld() {
    static PartWorld world = gamePartWorld();
    return world;
}

}  // namespace

PartWorld gamePartWorld() {
    PartWorld w;
    w.standingHeight = mapStandingHeight;
    w.playStepSound = playThroughScheduler;
    return w;
}

// The struct is copied and shared by all parts, so what its context points to must outlive its
// use. Either hook may be null: heights then count as 0 and steps make no sound.
void installPartWorld(const PartWorld& world) { currentWorld() = world; }

const PartWorld& installedPartWorld() { return currentWorld(); }

RobotRecord* PartAnimation::robot() const { return gPeepManager.robotRecord(robotSlot); }

// Of six legs, parts 3 to 5 are the second half. Without a robot the count is 0, and any part from
// 0 up counts as second half.
bool PartAnimation::onSecondHalf(const RobotRecord* r) const {
    const int32_t count = r != nullptr ? r->commandedPartCount : 0;
    return partIndex >= count / 2;
}

int32_t PartAnimation::groundHeight(int32_t cell) const {
    // A foot off the map finds no ground; the height there counts as 0.
    if (cell < 0 || cell >= MAP_TILE_COUNT) return 0;
    const PartWorld& w = currentWorld();
    return w.standingHeight != nullptr ? w.standingHeight(w.context, cell) : 0;
}

int32_t PartAnimation::footCellFor(int32_t legAngle, const RobotRecord* r) const {
    if (r == nullptr) return NO_FOOT_CELL;
    LegOffset hip{static_cast<int16_t>(legAngle), static_cast<int16_t>(legAngle)};
    if (hasLegGeometry(r->commandedPartCount, partIndex)) {
        // The body direction as it was given may be any number: reduced to
        // a 32-code facing, every four directions share a row.
        const int32_t row = wrapIndex(bodyAngle - FACING32_FIRST, 32) / 4;
        hip = r->commandedPartCount == SIX_LEGS ? sixLegHipOffset(row, partIndex) : fourLegHipOffset(row, partIndex);
    }
    const int64_t facing = convertFacing(sprite.facing, 32) - FACING32_FIRST;
    // The second half swings the opposite way for the same leg angle, so both sides can share one
    // set of cycle angles.
    const int32_t d = direction32(onSecondHalf(r) ? facing - legAngle : facing + legAngle);
    const LegOffset v = footDirection(d);
    // The offsets are turned by 45 degrees (707 / 1000 stands for its cosine) and divided by 3,
    // then added to the robot's pixels at 8 to a tile. Offsets summing to (30, 12) give 42000 *
    // 707 / 3000000 = 9 and -18000 * 707 / 3000000 = -4; a robot at pixel (800, 800) then has its
    // foot on tile (101, 99). Multiplying first keeps the fraction until the one division.
    const int64_t p = (static_cast<int64_t>(v.dx) + hip.dx) * 1000;
    const int64_t q = (static_cast<int64_t>(v.dy) + hip.dy) * 1000;
    const int64_t tileX = ((p + q) * 707 / 3000000 + r->pixelX) / 8;
    const int64_t tileY = ((q - p) * 707 / 3000000 + r->pixelY) / 8;
    if (!isDiamondTile(static_cast<int32_t>(tileX), static_cast<int32_t>(tileY))) return NO_FOOT_CELL;
    return MapView::tileToSlot(static_cast<int32_t>(tileX), static_cast<int32_t>(tileY));
}

int32_t PartAnimation::touchExtension(int32_t cell, int32_t robotHeight, const RobotRecord* r) const {
    if (cell == NO_FOOT_CELL || r == nullptr) return NO_EXTENSION;
    const int64_t clearance =
        static_cast<int64_t>(legHeightOffset(r->legGeometryRow, partIndex)) + robotHeight - groundHeight(cell);
    return extensionForClearance(static_cast<int32_t>(std::clamp<int64_t>(clearance, INT32_MIN, INT32_MAX)));
}

void PartAnimation::attach(int32_t part, int32_t slot) {
    robotSlot = static_cast<int16_t>(slot);
    partIndex = static_cast<int16_t>(part);
    const RobotRecord* r = robot();
    const int32_t count = r != nullptr ? r->commandedPartCount : 0;
    // With other leg counts the angle and extension stay as they were, and that extension becomes
    // the rest extension below.
    if (hasLegGeometry(count, part)) {
        angle = count == SIX_LEGS ? SIX_LEG_REST_ANGLES[part] : FOUR_LEG_REST_ANGLES[part];
        targetAngle = angle;
        extension = REST_EXTENSION;
        targetExtension = extension;
    }
    restExtension = extension;
    mode = PART_MODE_IDLE;
    grounded = 1;
    lift = LIFT_DOWN;
}

// Uses the stored footCell, so PART_EVENT_FOOT_CELL has to come first. If no extension reaches,
// the old rest extension stays. A standing foot (grounded 1) takes the new extension at once; a
// moving one gets there through tick.
void PartAnimation::setDown(int32_t robotHeight) {
    const int32_t k = touchExtension(footCell, robotHeight, robot());
    if (k == NO_EXTENSION) return;
    restExtension = static_cast<int16_t>(k);
    if (grounded == 1) extension = static_cast<int16_t>(k);
}

void PartAnimation::startSingleStep(int32_t position) {
    // Positions run 0-99; one beyond is a whole cycle on.
    const int32_t s = cycleStepIndex(static_cast<int32_t>(static_cast<int64_t>(position) * WALK_CYCLE_STEPS / 100));
    mode = PART_MODE_SINGLE_STEP;
    const int32_t goalAngle = CYCLE_ANGLE[s];
    const int32_t goalExtension = restExtension + CYCLE_EXTENSION[s];
    if (angle == goalAngle) {
        if (extension == goalExtension) {
            mode = PART_MODE_IDLE;
        } else {
            targetExtension = static_cast<int16_t>(goalExtension);
            // The angle is already right, so the step goes straight to the setting-down phase,
            // which moves the extension alone.
            phase = 2;
            startExtension = extension;
        }
    } else {
        startExtension = extension;
        phase = 0;
        const int32_t touch = handleEvent(partIndex, PART_EVENT_TOUCH_EXTENSION, goalAngle);
        // The leg lifts to 4 above the touch answer and at least one above where it is, so that it
        // clears the ground before it swings. A touch of 2 aims at 6; a touch of 5 aims at 9,
        // which the limit below cuts to LEG_EXTENSIONS - 1.
        targetExtension = static_cast<int16_t>(std::clamp<int64_t>(
            std::max<int64_t>(4 + static_cast<int64_t>(touch), startExtension + 1), INT16_MIN, INT16_MAX));
        startAngle = angle;
        targetAngle = static_cast<int16_t>(goalAngle);
    }
    targetExtension = std::min<int16_t>(targetExtension, LEG_EXTENSIONS - 1);
    // Stored for phase 1 of tick, which reads the final extension from it, and as the place from
    // which walking goes on.
    cycleStep = static_cast<int16_t>(s);
    ticksPerStep = 2;
    // Starting at the full count makes the very next tick act; after that, every second tick does.
    tickCount = 2;
    grounded = 0;
}

// Each sound spends one from the robot's budget, so later footfalls grow softer: 13 plays loud and
// leaves 12, which plays medium. At 0 the steps are silent.
void PartAnimation::stepSound() {
    RobotRecord* r = robot();
    if (r == nullptr || r->stepSoundBudget == 0) return;
    const uint16_t budget = r->stepSoundBudget;
    const int32_t type = budget >= 13 ? STEP_SOUND_LOUD
                         : budget >= 9 ? STEP_SOUND_MEDIUM
                         : budget >= 5 ? STEP_SOUND_SOFT
                                       : STEP_SOUND_FAINT;
    const PartWorld& w = currentWorld();
    if (w.playStepSound != nullptr) w.playStepSound(w.context, r->tileX, r->tileY, type);
    r->stepSoundBudget = static_cast<uint16_t>(budget - 1);
}

void PartAnimation::tick() {
    if (mode != PART_MODE_SINGLE_STEP && mode != PART_MODE_WALKING) return;
    tickCount = static_cast<int16_t>(tickCount + 1);
    if (tickCount < ticksPerStep) return;
    tickCount = 0;
    const RobotRecord* r = robot();
    const int32_t robotHeight = r != nullptr ? r->partBaseHeight : 0;

    if (mode == PART_MODE_WALKING) {
        const int32_t s = cycleStepIndex(cycleStep + 1);
        cycleStep = static_cast<int16_t>(s);
        angle = CYCLE_ANGLE[s];
        if (CYCLE_EXTENSION[s] == HIGHEST_EXTENSION) {
            // A foot with grounded 2 keeps its old cell in PART_EVENT_FOOT_CELL, so this must be
            // cleared first. The angle is already that of this step, and the set-down then changes
            // the rest extension that the next lines add to.
            grounded = 0;
            handleEvent(partIndex, PART_EVENT_FOOT_CELL, 0);
            handleEvent(partIndex, PART_EVENT_SET_DOWN, robotHeight);
        }
        extension = static_cast<int16_t>(std::min(restExtension + CYCLE_EXTENSION[s], LEG_EXTENSIONS - 1));
        // 2 marks a planted foot in a walk, as against 1 for one standing still. While it holds,
        // the foot's cell stays fixed although the angle goes on changing.
        grounded = extension == restExtension ? 2 : 0;
        lift = CYCLE_LIFT[s];
        if (s == WALK_STEP_SOUND_STEP) stepSound();
        return;
    }

    switch (phase) {
    case 0:  // lifting
        extension = oneStepToward(extension, targetExtension);
        if (lift > 0) --lift;
        if (extension == targetExtension) phase = 1;
        break;
    case 1:  // swinging
        angle = oneStepToward(angle, targetAngle);
        lift = 0;
        if (angle == targetAngle) {
            phase = 2;
            handleEvent(partIndex, PART_EVENT_FOOT_CELL, 0);
            handleEvent(partIndex, PART_EVENT_SET_DOWN, robotHeight);
            // The earlier target was the lift height. The new one starts from the rest extension
            // just found: with rest 2, step 18 ends at 5 and step 0 at 2.
            targetExtension = static_cast<int16_t>(
                std::min(restExtension + CYCLE_EXTENSION[cycleStepIndex(cycleStep)], LEG_EXTENSIONS - 1));
            startExtension = extension;
        }
        break;
    case 2:  // setting down
        extension = oneStepToward(extension, targetExtension);
        lift = static_cast<int16_t>(std::min(lift + 2, static_cast<int32_t>(LIFT_DOWN)));
        if (extension == targetExtension) {
            mode = PART_MODE_IDLE;
            // A step that ends partway through the cycle, such as step 18, stops above the rest
            // extension: the foot stays ungrounded and makes no sound.
            if (extension == restExtension) {
                grounded = 1;
                stepSound();
            }
        }
        break;
    default: break;
    }
}

void PartAnimation::refreshImage() {
    const int32_t drawnAngle = onSecondHalf(robot()) ? -angle : angle;
    // Each extension has a block of 32 frames, one for each angle: drawn angle 4 at extension 2 is
    // frame 4 + 64 = 68. Wrapping brings negative angles into the block.
    const int32_t frame = wrapIndex(drawnAngle, 32) + extension * 32;
    sprite.frame = static_cast<int16_t>(frame);
    const AnimationAction* a = sprite.currentAction();
    sprite.image = a != nullptr ? a->imageForFrame(frame, sprite.drawnFacing, &sprite.mirrored) : 0;
}

// part matters to PART_EVENT_ATTACH alone; the other events act on this object whatever part is
// passed. The meaning of value depends on the event.
int32_t PartAnimation::handleEvent(int32_t part, int32_t event, int32_t value) {
    switch (event) {
    case PART_EVENT_IS_IDLE: return mode == PART_MODE_IDLE ? 1 : 0;
    case PART_EVENT_IS_HELD: return mode == PART_MODE_HELD ? 1 : 0;
    case PART_EVENT_LIFT: return grounded != 0 ? LIFT_DOWN : lift;
    // tickCount returns to 0 when tick takes a step, so in a walk this answers 1 on the first of
    // the two ticks of steps 2, 5, 8 and so on to 35.
    case PART_EVENT_CYCLE_BEAT: return (cycleStep + 1) % 3 == 0 && tickCount == 0 ? 1 : 0;
    case PART_EVENT_FOOT_CELL: {
        if (grounded == 2) return groundHeight(footCell);
        footCell = footCellFor(angle, robot());
        const int32_t h = groundHeight(footCell);
        const bool landing = phase == 2 && extension == restExtension;
        // The sign tells whether the foot is down: over ground of height 12, a swinging foot
        // answers -12 and a landed one 12. Height 0 looks the same either way.
        return grounded == 0 && !landing ? -h : h;
    }
    case PART_EVENT_TOUCH_EXTENSION: {
        if (grounded == 2) return groundHeight(footCell);
        const RobotRecord* r = robot();
        // Tries the angle in value without storing the cell it finds, so footCell still belongs to
        // the real foot.
        const int32_t k = touchExtension(footCellFor(value, r), r != nullptr ? r->partBaseHeight : 0, r);
        return k == NO_EXTENSION ? LEG_EXTENSIONS - 1 : k;
    }
    case PART_EVENT_ATTACH: attach(part, value); break;
    case PART_EVENT_TICK: tick(); break;
    case PART_EVENT_BODY_DIRECTION: {
        bodyAngle = static_cast<int16_t>(value);
        // 50 and 66 differ by 16, half of the 32 directions, so the two sides face opposite ways:
        // direction 40 gives 22 for the first half and 6 for the second.
        const int32_t turn = onSecondHalf(robot()) ? 66 : 50;
        sprite.setProperty(PROP_FACING, direction32(static_cast<int64_t>(value) - turn) + FACING32_FIRST);
        break;
    }
    case PART_EVENT_SET_DOWN: setDown(value); break;
    case PART_EVENT_SINGLE_STEP: startSingleStep(value); break;
    case PART_EVENT_HOLD: mode = PART_MODE_HELD; break;
    // cycleStep is kept, so the walk goes on from the step set by the last single step. Legs
    // placed at different positions stay out of step with each other.
    case PART_EVENT_START_WALKING:
        tickCount = 0;
        ticksPerStep = 2;
        mode = PART_MODE_WALKING;
        break;
    case PART_EVENT_RESUME_WALKING: mode = PART_MODE_WALKING; break;
    default: break;
    }
    refreshImage();
    return 0;
}

// Finds the owner by address: the robot's index first, then the part's within it. Sprites stored
// elsewhere give null. The remainder test accepts just the start of a part, so this depends on
// sprite being the first field of PartAnimation. Addresses are compared as integers because the
// pointer may belong to an unrelated object.
PartAnimation* PartAnimation::ofSprite(AnimatedSprite* sprite) {
    const RobotRecord* robots = gPeepManager.robots;
    const auto at = reinterpret_cast<uintptr_t>(sprite);
    const auto first = reinterpret_cast<uintptr_t>(&robots[0]);
    if (at < first || at >= first + sizeof gPeepManager.robots) return nullptr;
    const size_t robot = (at - first) / sizeof(RobotRecord);
    const auto parts = reinterpret_cast<uintptr_t>(&robots[robot].parts[0]);
    if (at < parts || at >= parts + sizeof robots[robot].parts) return nullptr;
    if ((at - parts) % sizeof(PartAnimation) != 0) return nullptr;
    return &gPeepManager.robots[robot].parts[(at - parts) / sizeof(PartAnimation)];
}
