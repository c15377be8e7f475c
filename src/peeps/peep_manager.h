#pragma once
// Colonists, creatures and robots.
#include <cstdint>

#include "gfx/part_animation.h"
#include "peeps/world_object.h"

constexpr int32_t PEEP_PLAYER_SLOTS = 5;
// Robot records 1-199; slot 0 is not used.
constexpr int32_t ROBOT_SLOTS = 200;
// The separately animated parts a robot can have.
constexpr int32_t ROBOT_PARTS = 18;
// The character-template word that holds a peep's cast index.
constexpr int32_t TEMPLATE_PARAM_CAST_INDEX = 10;

class PeepRecord {
public:
    int16_t kind = 0;
    int16_t owner = 0;
    // Where the last world draw put the peep; both 0 when it was not drawn.
    int16_t screenX = 0;
    int16_t screenY = 0;
    // The voice handle of the peep's last voice line.
    int32_t voiceHandle = 0;
    // Non-zero while the peep is busy elsewhere and cannot present a hint.
    int16_t engaged = 0;
    // The structure the peep works at or lives in, by slot and serial.
    int16_t assignedStructure = 0;
    uint32_t assignedStructureSerial = 0;
    // The next peep standing on the same tile; 0 the end of the tile's list.
    int16_t nextInCell = 0;
    // Set to 1 to have the peep pass remove the peep.
    uint16_t dead = 0;

    // Word n of the character template of the peep's kind.
    static int32_t getTemplateParam(int32_t peep, int32_t n);
    // Whether the peep is free for the player: no activity of 10000 or
    // above and in no conversation.
    static bool isAvailable(int32_t peep);

    // The three developer statistics pages of the peep in (x, y, w, h).
    void drawStatsPage1(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage2(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage3(int32_t x, int32_t y, int32_t w, int32_t h);
};

// A robot: its map header, what its legs read of it, and its parts.
class RobotRecord : public WorldObject {
public:
    // The parts the robot's commands move: 6 or 4 for legged robots.
    uint16_t commandedPartCount;
    // The height its legs set down from, kept by its body apart from the
    // header's height.
    int16_t partBaseHeight;
    // The row of its kind's per-leg height offsets.
    int16_t legGeometryRow;
    // Step sounds it may still make; each lowers it by one.
    uint16_t stepSoundBudget;
    PartAnimation parts[ROBOT_PARTS];
};

class PeepManager {
public:
    // The colonist selected in the interface, 0 when none.
    int32_t selectedPeep = 0;
    // Creature attacks on each player's structures in the current tick.
    int32_t creatureAttackCount[PEEP_PLAYER_SLOTS] = {};
    RobotRecord robots[ROBOT_SLOTS] = {};

    void clearColonistNames();
    // The record in a slot, or null when the slot holds no peep.
    PeepRecord* peepInSlot(int32_t slot);
    // The record in a robot slot, or null when the slot holds no robot.
    RobotRecord* robotInSlot(int32_t slot);
    // The record of a slot 1-199 whatever it holds; null for any other slot.
    RobotRecord* robotRecord(int32_t slot) { return slot > 0 && slot < ROBOT_SLOTS ? &robots[slot] : nullptr; }

    // The player's roster member whose character has the cast index (its
    // serial still valid); 0 when none.
    int32_t findRosterPeepByCastId(int32_t player, int32_t castId);
    // Living roster members with the condition flag set.
    int32_t countLivingColonistsWithCondition(int32_t player);
    // Living roster members whose health is below 2500.
    int32_t countUnhealthyColonists(int32_t player);
    // Living roster members with a level above 0 in the training.
    int32_t countColonistsWithTraining(int32_t player, int32_t trainingCode);

    // Back to the state after construction, without a large temporary.
    void reset();
};

extern PeepManager gPeepManager;
