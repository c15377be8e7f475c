#pragma once
// The animation definitions of peep kinds, robot bodies and robot parts:
// our own, on the sample sets of the data kit. Kinds 1-40 copy the
// character template, so that each kind binds the sprite sets of its own
// character; every other kind has idle (0), walk (1) and dying (6). The
// later behaviours add the actions they start.
#include <cstdint>

#include "content/animation_scripts.h"

enum PeepAnimationId : int32_t {
    // Kind k of 1-40 is ANIM_PEEP_KIND_1 + k - 1.
    ANIM_PEEP_KIND_1 = ANIM_PEEPS_FIRST,
    ANIM_SCAVENGER_ROBOT = ANIM_PEEPS_FIRST + 40,  // 44
    ANIM_PROTORAPTOR,                              // 47
    ANIM_ALIEN_CHICKEN,                            // 48
    ANIM_HIDDEN_CREATURE,                          // 51
    ANIM_PROTEAN_WORM,                             // 52
    ANIM_FRIBULAN_HARVESTER,                       // 53
    ANIM_FRIBULAN_ORGE,                            // 54
    ANIM_COMMANDO,                                 // 55
    ANIM_SOLDIER,                                  // 56
    ANIM_DEATH_ANGEL,                              // 57
    ANIM_DOG_BOT,                                  // 58
    ANIM_VENUSIAN_SLUG,                            // 59
    ANIM_YOUNG_SLUG,                               // 60
    ANIM_OROX,                                     // 61
    ANIM_RODENT,                                   // 62
    ANIM_LAVA_BEETLE,                              // 63
    ANIM_HYRASCUS,                                 // 64
    ANIM_YOUNG_HYRASCUS,                           // 65
    ANIM_CLEANING_DROID,                           // 66
    ANIM_GORILLOID,                                // 67
    ANIM_COMPANION,                                // 68
    ANIM_RAIDER,                                   // 69
    // The bodies of the robot kinds 41, 46, 49 and 50.
    ANIM_NUTRIENT_ROBOT,
    ANIM_SILICON_ROBOT,
    ANIM_IRON_ROBOT,
    ANIM_TITANIUM_ROBOT,
    // Robot parts other than legs (legs are ANIM_ROBOT_LEGS_01).
    ANIM_ROBOT_TURRET,
    ANIM_ROBOT_ARM,
    ANIM_ROBOT_JOINT,
    ANIM_ROBOT_TOOL,
};
static_assert(static_cast<int32_t>(ANIM_ROBOT_TOOL) == static_cast<int32_t>(ANIM_PEEPS_LAST), "one definition per number of the range");

// The actions every peep kind's definition has.
constexpr int32_t PEEP_ACTION_IDLE = 0;
constexpr int32_t PEEP_ACTION_WALK = 1;
constexpr int32_t PEEP_ACTION_DYING = 6;

// The scripts of ANIM_PEEPS_FIRST .. ANIM_PEEPS_LAST in that order.
const AnimationScript* peepAnimationScripts();
