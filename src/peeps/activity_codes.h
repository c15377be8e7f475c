#pragma once
// What a colonist, tourist, android or fribulan is doing is one number.
// A structure type names a base code for the work there and one for its
// use; the base code means "on the way", arriving adds 1, and the handlers
// run the following codes and return the peep to 1. Codes of one activity
// share a phase group, code / 5.
#include <cstddef>
#include <cstdint>

enum ActivityCode : int32_t {
    ACTIVITY_IDLE_0 = 0,
    ACTIVITY_IDLE = 1,
    ACTIVITY_WALK_TO_TILE = 20,
    ACTIVITY_AT_TILE = 21,
    ACTIVITY_ABOARD_CRAFT = 26,
    ACTIVITY_BODY_CARRIED = 27,
    ACTIVITY_STOPPING = 49,
    ACTIVITY_WORK_36 = 55,
    ACTIVITY_JACUZZI = 60,
    ACTIVITY_TO_TYPE_94 = 65,
    ACTIVITY_GYM = 70,
    ACTIVITY_EAT = 75,
    ACTIVITY_EAT_USE = 78,  // the use code of the mess hall and the restaurant
    ACTIVITY_SOCIAL = 80,
    ACTIVITY_SOCIAL_SIT = 81,
    ACTIVITY_SOCIAL_TALK = 82,
    ACTIVITY_CHICKEN_FARMER = 85,
    ACTIVITY_BED = 90,
    ACTIVITY_GAS_RIG = 95,
    ACTIVITY_FACE_PART = 125,
    ACTIVITY_MEDITATION = 130,
    ACTIVITY_LIBRARY = 135,
    ACTIVITY_OBSERVATORY = 140,
    ACTIVITY_SAUNA = 145,
    ACTIVITY_DISCO = 155,
    ACTIVITY_ZERO_G = 160,
    ACTIVITY_VIRTUALITY = 165,
    ACTIVITY_CASINO = 170,
    ACTIVITY_NUTRIENT_EXTRACTOR = 175,
    ACTIVITY_TRAINING_POD = 180,
    ACTIVITY_IN_TRAINING_POD = 181,
    ACTIVITY_IRON_MINE = 185,
    ACTIVITY_MEDICAL_BAY = 190,
    ACTIVITY_TITANIUM_MINE = 195,
    ACTIVITY_COUNSELLING = 200,
    ACTIVITY_DETENTION = 205,
    ACTIVITY_FRIBULAN_ATTACK = 211,
    ACTIVITY_INDUSTRIAL_ROBOTICS = 215,
    ACTIVITY_MILITARY_ROBOTICS = 220,
    ACTIVITY_LASER_GUNNER = 225,
    ACTIVITY_VIEWING_DECK = 230,
    ACTIVITY_HOTEL = 235,
    ACTIVITY_TOURIST_PORT = 240,
    ACTIVITY_ZOO = 245,
    ACTIVITY_GARDENS = 250,
    ACTIVITY_GOLF_TEE = 255,
    ACTIVITY_GOLF_TEE_SHOT = 256,
    ACTIVITY_GOLF_BALL = 260,
    ACTIVITY_GOLF_PLAY_ON = 261,
    ACTIVITY_PUB = 265,
    ACTIVITY_WEEDING = 270,
    ACTIVITY_WEEDING_WALK = 272,
    ACTIVITY_BRIDGE_A = 275,  // job 18
    ACTIVITY_BRIDGE_C = 280,  // job 19, the third station claim
    ACTIVITY_BRIDGE_B = 285,  // job 20, the second station claim
    ACTIVITY_CRYO_FROZEN = 297,
    ACTIVITY_CRYO_WAIT = 299,
    ACTIVITY_ELECTRONICS_FAB = 300,
    ACTIVITY_SILICON_EXTRACTOR = 305,
    ACTIVITY_ANDROID_WORN_OUT = 310,
    ACTIVITY_ANDROID_WEARING_OUT = 311,
    ACTIVITY_CLEANING = 315,
    ACTIVITY_SHOWER = 320,
    ACTIVITY_PAY_POINT = 325,
    ACTIVITY_PAYING = 326,
    ACTIVITY_SCAVENGER_BUNKER = 330,
    ACTIVITY_BIO_LAB = 335,
    ACTIVITY_ORDERED_TO_MEDICAL_BAY = 345,
    ACTIVITY_GUARD_DUTY = 350,
    ACTIVITY_ON_GUARD = 351,
    ACTIVITY_REPAIR_PATROL = 355,
    ACTIVITY_TYPE_147 = 360,
    ACTIVITY_TYPE_148 = 365,
    ACTIVITY_TYPE_149 = 370,
    ACTIVITY_TYPE_150 = 375,
    ACTIVITY_TYPE_151 = 380,
    ACTIVITY_JOIN_IN_BED = 385,
    ACTIVITY_INVITE_TO_BED = 390,
    ACTIVITY_REPAIR_FACILITY = 395,
    ACTIVITY_TYPE_155 = 400,
    ACTIVITY_IN_TYPE_155 = 401,
    ACTIVITY_ANDROID_SHORT_CIRCUIT = 405,
    ACTIVITY_ANDROID_SHORTING = 406,
    ACTIVITY_SABOTAGE = 410,
    ACTIVITY_RANT = 415,
    ACTIVITY_RANTING = 416,
    ACTIVITY_FINAL_FADE = 2001,
    ACTIVITY_FADING_AWAY = 2002,
    ACTIVITY_MEETING_WALK = 10000,
    ACTIVITY_MEETING_START = 10001,
    ACTIVITY_MEETING = 10002,
    ACTIVITY_HELD = 10100,
    ACTIVITY_HELD_FOR_SELECTION = 10101,
};

constexpr int32_t activityPhaseGroup(int32_t code) { return code / 5; }
constexpr bool isPhaseBoundary(int32_t code) { return code % 5 == 0; }

// Which handler runs an activity in the colonist behaviour.
enum ActivityHandler : int32_t {
    HANDLER_NONE = 0,      // nothing runs (the codes the frame itself handles)
    HANDLER_IDLE,          // 0 and 1: decide the next task
    HANDLER_APPROACH,      // a base code, 20, 65 or 10000: walk to the stand tile
    HANDLER_AT_TILE,       // 21: arrived at an ordered tile
    HANDLER_WORK,          // the phases of work at structures
    HANDLER_SERVICE,       // the phases of services and leisure
    HANDLER_MEETING,       // meetings, conversations and the partners' bed
    HANDLER_SPECIAL,       // death, cryo sleep, breakdowns and the other special states
};
ActivityHandler activityHandlerOf(int32_t code);

// The work and use codes structure types name.
struct StructureActivityRow {
    int16_t type;
    int16_t workerActivity;
    int16_t userActivity;
};
const StructureActivityRow* structureActivityRows(size_t* count);

// The working values of one call of the colonist behaviour: the activity
// to start next (0 none) and whether the current one may be replaced.
struct ColonistTick {
    int32_t request = 0;
    bool free = false;
    bool ended = false;  // the tick ends without the start step
};

// A colonist's voice line: reported to the trace, then said unless the
// peep is already speaking (the speech plays only the local player's).
void sayColonistLine(int32_t peep, int32_t line);
