// A robot taking its kind, and the commands of its body controller that
// setting the kind runs.
#include <algorithm>

#include "content/robot_leg_geometry.h"
#include "gfx/gfx_manager.h"
#include "peeps/kind_start.h"
#include "peeps/peep_record.h"

namespace {

// The body controller's state. Posture changes run 1 to 50, the leg sequence runs 5 to 8, the gait
// then swaps between 8 and 7, and settling runs 11 to 50. A mode with no case in runBodyStep, such
// as 50, still gets the height and tilt work.
enum RobotBodyMode : int16_t {
    BODY_CHANGING_POSTURE = 1,
    BODY_LEG_SEQUENCE = 5,
    BODY_STANDING_GAIT = 7,
    BODY_WALKING_GAIT = 8,
    BODY_SETTLING = 11,
    BODY_SETTLED = 50,
};

constexpr int32_t COMMAND_SET_UP = 0;
constexpr int32_t COMMAND_STAND_UP = 1;
constexpr int32_t COMMAND_PER_TICK = 2;
constexpr int32_t COMMAND_START_WALKING = 5;
constexpr int32_t COMMAND_SETTLE = 10;
constexpr int32_t COMMAND_IN_GAIT = 101;
constexpr int16_t SETTLED_POSTURE = 6;
constexpr int16_t SETTLED_HEIGHT = 13;
constexpr int16_t STANDING_POSTURE = 1;
constexpr int16_t STAND_UP_TICKS = 30;
constexpr int16_t TILT_HOLD_STEPS = 10;
// The part driver makes four step sounds as the legs start.
constexpr uint16_t STEP_SOUNDS_AT_START = 4;

// Indexed by posture. Entry 6 must agree with SETTLED_HEIGHT, because set-up writes 13 directly
// and standing up then interpolates from posture 6.
constexpr int32_t POSTURE_HEIGHTS[10] = {34, 32, 28, 22, 19, 16, 13, 8, 33, 30};
constexpr int32_t SIX_LEG_PHASES[6] = {0, 67, 34, 84, 17, 50};
constexpr int32_t FOUR_LEG_PHASES[4] = {0, 50, 25, 75};
constexpr int32_t SETTLING_PHASES[4] = {75, 25, 75, 25};

// A posture outside 0-9 takes the nearest end of the table.
int32_t postureHeight(int32_t p) { return POSTURE_HEIGHTS[std::clamp(p, 0, 9)]; }

// Settling is tested before the leg count, so its table wins even for a four-legged body. Other
// leg counts and out-of-range parts get phase 0.
int32_t gaitPhase(int32_t legs, int32_t part, bool settling) {
    if (part < 0) return 0;
    if (settling) return part < 4 ? SETTLING_PHASES[part] : 0;
    if (legs == 6) return part < 6 ? SIX_LEG_PHASES[part] : 0;
    if (legs == 4) return part < 4 ? FOUR_LEG_PHASES[part] : 0;
    return 0;
}

// Highest minus lowest foot after the adjustment. The smaller the result, the better that tilt
// fits the ground.
int32_t spread(const int32_t (&h)[6], const int32_t (&adjust)[6]) {
    int32_t lo = h[0] + adjust[0];
    int32_t hi = lo;
    for (int32_t k = 1; k < 6; ++k) {
        lo = std::min(lo, h[k] + adjust[k]);
        hi = std::max(hi, h[k] + adjust[k]);
    }
    return hi - lo;
}

}  // namespace

// The tilt of a six-legged body over the ground heights: 1-4 for the
// strictly smallest of the four spreads, 0 when none is.
int32_t chooseRobotTilt(const int32_t (&h)[6]) {
    static constexpr int32_t ADJUST[4][6] = {
        {6, 0, -6, -6, 0, 6},   // A
        {-6, 0, 6, 6, 0, -6},   // B
        {-4, -4, -4, 4, 4, 4},  // C
        {4, 4, 4, -4, -4, -4},  // D
    };
    // Translates a row of ADJUST into a tilt number. For heights {10,10,10,40,40,40} the spreads
    // are 42, 42, 38 and 22, so row D wins and the result is 3.
    static constexpr int32_t TILT_OF[4] = {2, 1, 4, 3};
    int32_t spreads[4];
    for (int32_t k = 0; k < 4; ++k) spreads[k] = spread(h, ADJUST[k]);
    for (int32_t k = 0; k < 4; ++k) {
        bool strictly = true;
        // An equal spread disqualifies both rows. On flat ground A and B give 12 while C and D tie
        // at 8, so the body stays level.
        for (int32_t j = 0; j < 4; ++j)
            if (j != k && spreads[j] <= spreads[k]) strictly = false;
        if (strictly) return TILT_OF[k];
    }
    return 0;
}

// An unknown kind returns before anything is written, leaving the robot as it was. Otherwise the
// sprites and the commanded part count must be in place before the two commands run, since those
// read the body's facing and send events to the parts.
void RobotRecord::setKind(int32_t newKind) {
    const RobotKindDef* def = robotKindDef(newKind);
    if (def == nullptr) return;
    kindCopy = static_cast<int16_t>(newKind);
    sprite.bind(def->animation);
    definition = def;
    kind = static_cast<int16_t>(newKind);
    // The clamp keeps a bad count in the definition from indexing past the parts; a negative one
    // binds none.
    const int32_t partCount = std::clamp(def->partCount, 0, ROBOT_PARTS);
    for (int32_t k = 0; k < partCount; ++k) {
        parts[k].sprite.bind(def->partAnimation[k]);
        partFlags[k] = 1;
        parts[k].sprite.setProperty(PROP_ACTION, def->partStartAction[k]);
    }
    // Counted apart from the bound parts: parts beyond this number have a sprite but receive no
    // controller events.
    commandedPartCount = std::min<uint16_t>(def->commandedPartCount, ROBOT_PARTS);
    legGeometryRow = static_cast<int16_t>(legGeometryRowOfKind(newKind));
    // Set-up comes first because it stores posture 6 as the start of the stand-up and sets the
    // settled mode. In the reverse order it would overwrite the posture change.
    runCommand(COMMAND_SET_UP);
    runCommand(COMMAND_STAND_UP);
    startKindBasics(*this, *def);
}

// Returns 0 for most commands, including unknown ones. COMMAND_SETTLE and COMMAND_IN_GAIT use the
// result as an answer.
int32_t RobotRecord::runCommand(int32_t command) {
    const int32_t commanded = std::min<int32_t>(commandedPartCount, ROBOT_PARTS);
    // Every command first tells the commanded parts where the body faces.
    const int32_t facing = sprite.getProperty(PROP_FACING_32);
    for (int32_t k = 0; k < commanded; ++k) parts[k].handleEvent(k, PART_EVENT_BODY_DIRECTION, facing);
    switch (command) {
    case COMMAND_SET_UP:
        for (int32_t k = 0; k < commanded; ++k) parts[k].handleEvent(k, PART_EVENT_ATTACH, slot);
        bodyMode = BODY_SETTLED;
        postureFrom = SETTLED_POSTURE;
        postureRest = SETTLED_POSTURE;
        bodyHeight = SETTLED_HEIGHT;
        bodyHeightTarget = SETTLED_HEIGHT;
        return 0;
    case COMMAND_STAND_UP:
        // Only the goal is set here; postureFrom must already hold the starting posture.
        postureTo = STANDING_POSTURE;
        bodyMode = BODY_CHANGING_POSTURE;
        postureStep = 0;
        postureDuration = STAND_UP_TICKS;
        return 0;
    case COMMAND_PER_TICK: runBodyStep(commanded); return 0;
    case COMMAND_START_WALKING:
        bodyMode = BODY_LEG_SEQUENCE;
        gaitPart = 0;
        stepSoundBudget = STEP_SOUNDS_AT_START;
        // Only the first leg is started; runBodyStep starts each next one when the leg before it
        // is idle.
        if (commanded == 6 || commanded == 4) parts[0].handleEvent(0, PART_EVENT_SINGLE_STEP, gaitPhase(commanded, 0, false));
        return 0;
    case COMMAND_SETTLE:
        // A body without four commanded parts has nothing to settle and answers 1 with its mode
        // unchanged. For four legs, 0 means some part is not yet held and the settling has not
        // begun, while 1 means it has.
        if (commanded != 4) return 1;
        for (int32_t k = 0; k < commanded; ++k)
            if (parts[k].handleEvent(k, PART_EVENT_IS_HELD, 0) == 0) return 0;
        bodyMode = BODY_SETTLING;
        gaitPart = 0;
        parts[0].handleEvent(0, PART_EVENT_SINGLE_STEP, SETTLING_PHASES[0]);
        return 1;
    case COMMAND_IN_GAIT: return bodyMode == BODY_STANDING_GAIT || bodyMode == BODY_WALKING_GAIT ? 1 : 0;
    default: return 0;
    }
}

// One tick in two stages: the mode advances first, then height and tilt follow the feet using
// whatever bodyHeightTarget the first stage left.
void RobotRecord::runBodyStep(int32_t commanded) {
    switch (bodyMode) {
    case BODY_CHANGING_POSTURE: {
        ++postureStep;
        // Keeps the division below from meeting zero; a duration of zero or less finishes in one
        // tick.
        const int32_t duration = postureDuration > 0 ? postureDuration : 1;
        const int32_t step = std::min<int32_t>(postureStep, duration);
        // Integer division makes the posture move in whole steps. From 6 to 1 over 30 ticks, ticks
        // 1-5 stay at height 13, tick 6 gives posture 5 and height 16, and tick 30 gives posture 1
        // and height 32.
        bodyHeightTarget = static_cast<int16_t>(postureHeight(postureFrom + (postureTo - postureFrom) * step / duration));
        if (postureStep >= duration) bodyMode = BODY_SETTLED;
        break;
    }
    case BODY_LEG_SEQUENCE:
    case BODY_SETTLING: {
        const bool settling = bodyMode == BODY_SETTLING;
        if (gaitPart < 0 || gaitPart >= commanded) {
            gaitPart = 0;
            break;
        }
        // The sequence waits on the current leg, so at most one leg is handed on per tick.
        if (parts[gaitPart].handleEvent(gaitPart, PART_EVENT_IS_IDLE, 0) == 0) break;
        ++gaitPart;
        if (gaitPart >= commanded) {
            gaitPart = 0;
            if (settling) {
                bodyMode = BODY_SETTLED;
            } else {
                bodyMode = BODY_WALKING_GAIT;
                for (int32_t k = 0; k < commanded; ++k) parts[k].handleEvent(k, PART_EVENT_START_WALKING, 0);
                // Must accompany the walking mode: with walking at 0 the next tick would hold
                // every part and fall back to the standing gait.
                walking = 1;
            }
        } else {
            parts[gaitPart].handleEvent(gaitPart, PART_EVENT_SINGLE_STEP, gaitPhase(commanded, gaitPart, settling));
        }
        break;
    }
    case BODY_STANDING_GAIT:
        // The walking field is the request and the mode is what the legs are doing; parts get an
        // event only when the two differ.
        if (walking != 0) {
            for (int32_t k = 0; k < commanded; ++k) parts[k].handleEvent(k, PART_EVENT_RESUME_WALKING, 0);
            bodyMode = BODY_WALKING_GAIT;
        }
        break;
    case BODY_WALKING_GAIT:
        if (walking == 0) {
            for (int32_t k = 0; k < commanded; ++k) parts[k].handleEvent(k, PART_EVENT_HOLD, 0);
            bodyMode = BODY_STANDING_GAIT;
        }
        break;
    default: break;
    }

    // The body's height and tilt over the ground under the feet.
    int32_t ground[ROBOT_PARTS] = {};
    int32_t lowest = 1000;
    int32_t highest = 0;
    for (int32_t k = 0; k < commanded; ++k) {
        const int32_t h = parts[k].handleEvent(k, PART_EVENT_FOOT_CELL, 0);
        // A foot reporting zero or less is left out of lowest and highest, but its magnitude still
        // counts when a tilt is chosen.
        if (h <= 0) {
            ground[k] = -h;
            continue;
        }
        ground[k] = h;
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    int32_t aim = lowest;
    // When the highest ground comes within 5 of the body, the aim is raised so that height plus
    // target equals lowest + 34. With target 32, lowest 20 and highest 48, 53 >= 52 and the aim
    // becomes 22.
    if (highest + 5 >= bodyHeightTarget + lowest) aim = lowest - bodyHeightTarget + 34;
    // Last tick's lift is taken off here and the new one added below, so a change of tilt shifts
    // the body at once instead of being eased.
    int32_t h = height - tiltLift;
    if (commanded == 6 && highest > lowest + 22) {
        const int32_t six[6] = {ground[0], ground[1], ground[2], ground[3], ground[4], ground[5]};
        const int32_t tilt = chooseRobotTilt(six);
        if (tilt != 0) {
            tiltAction = static_cast<int16_t>(tilt);
            tiltLift = static_cast<int16_t>(tilt <= 2 ? 6 : 4);
            aim += tiltLift;
        }
        // Re-armed on every uneven tick, so the tilt outlasts the rough ground by ten steps and
        // does not flicker as feet move.
        tiltHold = TILT_HOLD_STEPS;
    } else if (tiltHold > 0) {
        --tiltHold;
        if (tiltAction == 1 || tiltAction == 2) {
            tiltLift = 6;
        } else if (tiltAction == 3 || tiltAction == 4) {
            tiltLift = 4;
        } else {
            tiltLift = 0;
        }
        aim += tiltLift;
    } else {
        tiltAction = 0;
        tiltLift = 0;
    }
    sprite.setProperty(PROP_ACTION, tiltAction);
    h += tiltLift;
    if (h < aim) {
        // Moves at most 2 per tick and stops exactly on the aim: from 10 towards 11 gives 11, not
        // 12.
        h = std::min(h + 2, aim);
    } else if (h > aim) {
        h = std::max(h - 2, aim);
    }
    height = static_cast<int16_t>(h);
    bodyHeight = bodyHeightTarget;
    partBaseHeight = static_cast<int16_t>(height + bodyHeightTarget);
    for (int32_t k = 0; k < commanded; ++k) {
        // The base height is sent before the lift is asked for, and the answer becomes the part's
        // sprite action.
        parts[k].handleEvent(k, PART_EVENT_SET_DOWN, partBaseHeight);
        parts[k].sprite.setProperty(PROP_ACTION, parts[k].handleEvent(k, PART_EVENT_LIFT, 0));
    }
}
