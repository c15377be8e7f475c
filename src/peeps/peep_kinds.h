#pragma once
// Peep and robot kinds: one read-only definition per PeepKind 1-69, built
// at start-up from the tag lists of src/content. A robot's definition adds
// the parts fixed to its body.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

struct AnimationDef;

// Kinds 0-69; 0, 42, 43 and 45 have no definition.
constexpr int32_t PEEP_KIND_COUNT = 70;
constexpr int32_t ROBOT_KIND_PARTS = 18;
constexpr int32_t PEEP_KIND_FLAGS = 8;

// The kinds the shared operations and the manager name.
enum PeepKind : int32_t {
    PEEP_KIND_FIRST_TOURIST = 35,  // tourists 35-38
    PEEP_KIND_ANDROID = 39,
    PEEP_KIND_FRIBULAN = 40,
    PEEP_KIND_NUTRIENT_ROBOT = 41,
    PEEP_KIND_SCAVENGER_ROBOT = 44,
    PEEP_KIND_SILICON_ROBOT = 46,
    PEEP_KIND_PROTORAPTOR = 47,
    PEEP_KIND_ALIEN_CHICKEN = 48,
    PEEP_KIND_IRON_ROBOT = 49,
    PEEP_KIND_TITANIUM_ROBOT = 50,
    PEEP_KIND_HIDDEN_CREATURE = 51,  // left by a fly; no damage at full strength
    PEEP_KIND_PROTEAN_WORM = 52,
    PEEP_KIND_COMMANDO = 55,
    PEEP_KIND_SOLDIER = 56,
    PEEP_KIND_DOG_BOT = 58,
    PEEP_KIND_RODENT = 62,
    PEEP_KIND_LAVA_BEETLE = 63,
    PEEP_KIND_GORILLOID = 67,
    PEEP_KIND_COMPANION = 68,
};

// Tags of the kind lists: pairs of 32-bit tag and value, ended by tag 1.
enum PeepKindTag : int32_t {
    PEEP_TAG_END = 1,
    PEEP_TAG_ANIMATION = 2,       // an AnimationId
    PEEP_TAG_PART = 3,            // part index, AnimationId
    PEEP_TAG_PART_PLAN = 4,       // part index, parent, mount point, anchor point, start action, facing offset
    PEEP_TAG_SET_FLAG = 50,       // flag 1-8
    PEEP_TAG_CLEAR_FLAG = 51,
    PEEP_TAG_MOVE_DELAY = 52,
    PEEP_TAG_HIT_POINTS = 53,
    PEEP_TAG_SHADOW = 54,
    PEEP_TAG_WANDER_RADIUS = 55,
    PEEP_TAG_COMMANDED_PARTS = 56,  // robots
    PEEP_TAG_VISITOR = 57,          // 1 android, 2 fribulan, 3 tourist
    PEEP_TAG_TARGET_WEIGHT = 58,
    PEEP_TAG_BODY_HEIGHT = 59,
    PEEP_TAG_LIT = 60,
};

// A part's facing offset when it keeps its own facing.
constexpr int16_t PART_OWN_FACING = -1000;
// A part's parent when it is fixed to the body, and its anchor point when
// it is centred by its sprite set's anchor.
constexpr int16_t PART_ON_BODY = -1;
constexpr int16_t PART_ANCHOR_CENTRE = -1;

struct PeepKindDef {
    ObjectClass objectClass = OBJECT_CLASS_PEEP_KIND;
    int32_t maxHitPoints = 0;
    AnimationDef* animation = nullptr;
    // Flag n of 1-8 is flags[n - 1]; stored, not read by the people code.
    uint8_t flags[PEEP_KIND_FLAGS] = {};
    uint16_t moveDelay = 0;
    uint16_t shadowSize = 0;
    uint16_t wanderRadius = 0;
    // Restricted: such a peep may enter only structures that accept it.
    uint16_t isAndroidKind = 0;
    uint16_t isFribulanKind = 0;
    uint16_t isTouristKind = 0;
    uint16_t targetWeight = 0;
    // The body height in pixels: an aim at the peep lies at its height
    // plus half this.
    uint16_t value59 = 0;
    uint16_t lit = 0;  // carries a light

    PeepKindDef() = default;
    // A copy of the default definition with the list's tags applied.
    PeepKindDef(const int32_t* tags, size_t count);

    // The first pass over a list (ended by tag 1 or by its last word).
    void applyTags(const int32_t* tags, size_t count);
};

struct RobotKindDef : PeepKindDef {
    int32_t partCount = 0;
    AnimationDef* partAnimation[ROBOT_KIND_PARTS] = {};
    int16_t partParent[ROBOT_KIND_PARTS] = {};
    int16_t partMountPoint[ROBOT_KIND_PARTS] = {};
    int16_t partAnchorPoint[ROBOT_KIND_PARTS] = {};
    int16_t partStartAction[ROBOT_KIND_PARTS] = {};
    int16_t partFacingOffset[ROBOT_KIND_PARTS] = {};
    uint16_t commandedPartCount = 0;

    RobotKindDef() { objectClass = OBJECT_CLASS_ROBOT_KIND; }
    // The peep build on the list, then a second pass for tags 3, 4 and 56.
    // The list must have passed checkKindTagList.
    RobotKindDef(const int32_t* tags, size_t count);
};

// The definition every other one starts from.
extern PeepKindDef gDefaultPeepKindDef;

// The definition of a kind (a RobotKindDef for robot kinds), or null for a
// kind without one or out of 0-69.
const PeepKindDef* peepKindDef(int32_t kind);
// The robot definition of a robot kind, null for any other kind.
const RobotKindDef* robotKindDef(int32_t kind);
bool isRobotKind(int32_t kind);

// Checks a kind list: every tag with all its values, and for a robot list
// part indexes 0-17 given to tags 3 and 4, no part given two animations and
// no gap in the parts (part k for every k below the count). Writes the
// reason to why on failure.
bool checkKindTagList(const int32_t* tags, size_t count, bool robot, char* why, size_t whySize);

// Builds the default definition and then the kinds in the game's order,
// refusing (with a message, leaving the kind without a definition) a list
// that fails its check. Returns the number refused.
int32_t buildPeepKindDefinitions();

// Puts a definition under a kind, or clears one (tests).
void installPeepKindDef(int32_t kind, const PeepKindDef& def);
void installRobotKindDef(int32_t kind, const RobotKindDef& def);
void clearPeepKindDef(int32_t kind);
