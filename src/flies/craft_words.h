#pragma once
// The working words of the structures' craft: the cargo droid (5), the
// repair craft (8), the chicken attractor robot (12), the extractor craft
// (22), the sentinel (43) and the seeder craft (60). They continue the
// record's table of type words (fly_record.h) from its first free word; a
// word means something only for the types named beside it, so the same
// index serves several types. The job state or phase of 5, 8, 12, 22 and 60
// is the record's busy word, the sentinel's its sub-state. A structure the
// craft flies to now is the record's target (slot and serial, kind 4).
//
//   word  width  name               used by
//   26    i16    source slot        droid: where the job's unit is collected
//   27-28 u32    source serial
//   29    i16    destination slot   droid: where the unit is delivered
//   30-31 u32    destination serial
//   32    i16    goods kind         droid: the job's kind, 0 none
//   33    i16    loaded             droid: 1 while a unit is on board
//   34    i16    warehouse slot     droid: 0-3
//   35    i16    first claim        droid: DroidRequest index, 0 none
//   36-37 u32    first claim serial
//   38    i16    second claim
//   39-40 u32    second claim serial
//   41    i16    wait               droid: ticks left on the pad
//   42-43 f32    braking            droid, chicken robot: 0.1 at a start, -1 near
//   44    i16    landing height     droid, chicken robot
//   45    i16    idle counter       droid: 0-200, the hovering bob
//   46    i16    engine countdown   droid, chicken robot
//   47    i16    spin               droid: added to the heading in a descent
//   48    i16    seat claim         droid: seat number + 1 of an alien storage
//   49    i16    seat structure                facility, 0 none
//   50-51 u32    seat serial
//   52    i16    bay                droid: the chicken farmer's bay 0-3, -1 none
//   53    i16    bay structure      droid: the farm of the bay, 0 none
//   54-55 u32    bay serial
//
//   26    i16    phase              chicken robot: 0 hunting, 1 carrying, 2 back
//   27    i16    chicken            chicken robot: the peep hunted
//   28-29 u32    chicken serial
//   30    i16    skill              chicken robot: written by the farm
//   31    i16    retarget counter   chicken robot
//   33    i16    no-chicken flag    chicken robot: read by the farm
//   (the carried chicken is the rider, words 20-22; the recall word 5)
//
//   26    i16    job kind           repair craft: -1 home, 0 structure, 1 robot
//   27    i16    request target     repair craft: copied from the request
//   28-29 u32    request target serial
//   30    i16    timer              repair craft
//   31    i16    start height       repair craft: where it flies, and comes back to
//   32    i16    phrase said        repair craft: the repair call-out was made
//   33-34 u32    request serial     repair craft: the serial of its request
//   (the request index is word 19)
//
//   26    i16    returning          extractor, seeder: 1 on the way home
//   27    i16    plant              extractor: the reserved vegetation record
//   28-29 u32    plant serial
//   30    i16    no-plant flag      extractor
//   31    i16    goop               extractor: its goop fly
//   32-33 u32    goop serial
//   34    i16    countdown          seeder
//   35    i16    site x             seeder: the tile it works
//   36    i16    site y
//   (the seeder's mode is the record's parameter word, the bio lab's
//   seeding request the launch flag, word 3)
//
//   26    i16    search countdown   sentinel
//   27    i16    fire timer         sentinel
//   28    i16    aim offset x       sentinel
//   29    i16    aim offset y
//   30    i16    patrol timer       sentinel
#include <cstdint>

#include "flies/fly_record.h"

enum CraftWord : int32_t {
    CRAFT_WORD_SOURCE = 26,
    CRAFT_WORD_SOURCE_SERIAL = 27,
    CRAFT_WORD_DESTINATION = 29,
    CRAFT_WORD_DESTINATION_SERIAL = 30,
    CRAFT_WORD_GOODS_KIND = 32,
    CRAFT_WORD_LOADED = 33,
    CRAFT_WORD_WAREHOUSE_SLOT = 34,
    CRAFT_WORD_FIRST_CLAIM = 35,
    CRAFT_WORD_FIRST_CLAIM_SERIAL = 36,
    CRAFT_WORD_SECOND_CLAIM = 38,
    CRAFT_WORD_SECOND_CLAIM_SERIAL = 39,
    CRAFT_WORD_WAIT = 41,
    CRAFT_WORD_BRAKING = 42,
    CRAFT_WORD_LANDING_HEIGHT = 44,
    CRAFT_WORD_IDLE_COUNTER = 45,
    CRAFT_WORD_ENGINE_COUNTDOWN = 46,
    CRAFT_WORD_SPIN = 47,
    CRAFT_WORD_SEAT_CLAIM = 48,
    CRAFT_WORD_SEAT_STRUCTURE = 49,
    CRAFT_WORD_SEAT_SERIAL = 50,
    CRAFT_WORD_BAY = 52,
    CRAFT_WORD_BAY_STRUCTURE = 53,
    CRAFT_WORD_BAY_SERIAL = 54,

    ROBOT_WORD_PHASE = 26,
    ROBOT_WORD_CHICKEN = 27,
    ROBOT_WORD_CHICKEN_SERIAL = 28,
    ROBOT_WORD_SKILL = 30,
    ROBOT_WORD_RETARGET = 31,
    ROBOT_WORD_NO_CHICKEN = 33,

    REPAIR_WORD_JOB_KIND = 26,
    REPAIR_WORD_REQUEST_TARGET = 27,
    REPAIR_WORD_REQUEST_TARGET_SERIAL = 28,
    REPAIR_WORD_TIMER = 30,
    REPAIR_WORD_START_HEIGHT = 31,
    REPAIR_WORD_PHRASE_SAID = 32,
    REPAIR_WORD_REQUEST_SERIAL = 33,

    HARVEST_WORD_RETURNING = 26,
    HARVEST_WORD_PLANT = 27,
    HARVEST_WORD_PLANT_SERIAL = 28,
    HARVEST_WORD_NO_PLANT = 30,
    HARVEST_WORD_GOOP = 31,
    HARVEST_WORD_GOOP_SERIAL = 32,
    SEEDER_WORD_COUNTDOWN = 34,
    SEEDER_WORD_SITE_X = 35,
    SEEDER_WORD_SITE_Y = 36,

    SENTINEL_WORD_SEARCH = 26,
    SENTINEL_WORD_FIRE_TIMER = 27,
    SENTINEL_WORD_AIM_X = 28,
    SENTINEL_WORD_AIM_Y = 29,
    SENTINEL_WORD_PATROL_TIMER = 30,
};

// The droid's job states.
enum DroidJobState : uint16_t {
    DROID_IDLE = 0,
    DROID_CLIMBING = 1,
    DROID_CRUISING = 2,
    DROID_DESCENDING = 3,
    DROID_ON_PAD = 4,
};

// The chicken robot's job states and phases.
enum ChickenRobotState : uint16_t {
    ROBOT_RESTING = 0,
    ROBOT_LIFTING = 1,
    ROBOT_CRUISING = 2,
    ROBOT_DESCENDING = 3,
    ROBOT_RECALLED = 8,
};
enum ChickenRobotPhase : int16_t {
    ROBOT_HUNTING = 0,
    ROBOT_CARRYING = 1,
    ROBOT_RETURNING = 2,
};

// The seats of an alien storage facility and the bays of a chicken farmer
// a droid may hold.
constexpr int32_t DROID_SEATS = 6;
constexpr int32_t DROID_BAYS = 4;

// The cruise's turn of the heading toward the destination: 4 degrees a
// tick while the bearing is more than 20 degrees away, else 1.
void turnTowardDestination(FlyRecord& f);

// What the saved or sent words of one of these craft may hold: null when
// they are in range, else why not. Any other type passes.
const char* craftWordsFault(const FlyRecord& f);

// The pool's removal step for the craft: a droid gives back the seat or bay
// it holds, a chicken robot sets down the chicken it carries.
void releaseCraftHoldings(FlyRecord& f);
