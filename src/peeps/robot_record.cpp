// A robot taking its kind, and the commands of its body controller that
// setting the kind runs.
#include <algorithm>

#include "content/robot_leg_geometry.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_record.h"

namespace {

enum RobotBodyMode : int16_t {
    BODY_CHANGING_POSTURE = 1,
    BODY_SETTLED = 50,
};

constexpr int32_t COMMAND_SET_UP = 0;
constexpr int32_t COMMAND_STAND_UP = 1;
constexpr int16_t SETTLED_POSTURE = 6;
constexpr int16_t SETTLED_HEIGHT = 13;
constexpr int16_t STANDING_POSTURE = 1;
constexpr int16_t STAND_UP_TICKS = 30;

}  // namespace

void RobotRecord::setKind(int32_t newKind) {
    const RobotKindDef* def = robotKindDef(newKind);
    if (def == nullptr) return;
    kindCopy = static_cast<int16_t>(newKind);
    sprite.bind(def->animation);
    definition = def;
    kind = static_cast<int16_t>(newKind);
    const int32_t partCount = std::clamp(def->partCount, 0, ROBOT_PARTS);
    for (int32_t k = 0; k < partCount; ++k) {
        parts[k].sprite.bind(def->partAnimation[k]);
        partFlags[k] = 1;
        parts[k].sprite.setProperty(PROP_ACTION, def->partStartAction[k]);
    }
    commandedPartCount = std::min<uint16_t>(def->commandedPartCount, ROBOT_PARTS);
    legGeometryRow = static_cast<int16_t>(legGeometryRowOfKind(newKind));
    runCommand(COMMAND_SET_UP);
    runCommand(COMMAND_STAND_UP);
    anchorX = static_cast<int16_t>(gGfxManager.getSetOriginX(sprite.spriteSet));
    anchorY = static_cast<int16_t>(gGfxManager.getSetOriginY(sprite.spriteSet));
    moveDelay = static_cast<int16_t>(def->moveDelay);
    baseMoveDelay = moveDelay;
    moveCounter = 0;
    lastMoveCounter = 0;
    hitPoints = def->maxHitPoints;
    maxHitPoints = def->maxHitPoints;
    hitPercent = 100;
    playerBit = playerBitOf(owner);
    playerMask = owner >= 1 && owner <= 4 ? static_cast<uint8_t>(~playerBit) : 255;
}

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
        postureTo = STANDING_POSTURE;
        bodyMode = BODY_CHANGING_POSTURE;
        postureStep = 0;
        postureDuration = STAND_UP_TICKS;
        return 0;
    default:
        // TODO: commands 2 (the per-tick body), 5 (start walking), 10
        // (settle) and 101 (in gait), with the robot behaviours.
        return 0;
    }
}
