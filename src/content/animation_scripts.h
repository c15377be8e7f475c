#pragma once
// The animation scripts: the ones the game's own text shows and a sample of
// ours that uses every opcode. Each is built into the animation definition
// of its number at start-up, in the order of the table.
#include <cstddef>
#include <cstdint>

enum AnimationId : int32_t {
    ANIM_NONE = 0,
    ANIM_FLY_EXPLOSION_01,
    ANIM_ROBOT_LEGS_01,
    ANIM_BED_ARMY,
    ANIM_CHARACTER_TEMPLATE,
    ANIM_CHARACTER_COPY_1,
    ANIM_CHARACTER_COPY_2,
    ANIM_CHARACTER_COPY_3,
    ANIM_SAMPLE_DOOR,
    ANIM_SAMPLE_LIGHTS,
    ANIM_SAMPLE_MACHINE,
    ANIM_SAMPLE_WALL_SIGN,
    ANIM_SAMPLE_BUTTON,
    ANIM_SAMPLE_CREATURE,
    ANIM_SAMPLE_VISITOR,
    ANIM_SAMPLE_MISSILE,
    ANIM_SAMPLE_PLANT,
    // The animated parts of structures (anim_object_tag_lists.h).
    ANIM_PART_LAMP,
    ANIM_PART_DOOR,
    ANIM_PART_SEAT,
    ANIM_PART_GAUGE,
    ANIM_PART_DIAL,
    ANIM_PART_DIGIT,
    ANIM_PART_BEACON,
    ANIM_PART_MACHINE,
    ANIM_PART_PANEL,
    ANIM_PART_CLOCK,
    ANIM_PART_WALL,
    ANIM_PART_GUN,
    ANIM_PART_LANDING,
    // The map cursor's two parts.
    ANIM_MAP_CURSOR_BASE,
    ANIM_MAP_CURSOR_TOP,
    // The main and second sprites of structure types (structure_looks.h).
    ANIM_STRUCTURE_LOOKS_FIRST,
    ANIM_STRUCTURE_LOOKS_LAST = ANIM_STRUCTURE_LOOKS_FIRST + 73,
    // The definitions of the interface control sprite items
    // (control_sprite_items.h).
    ANIM_CONTROL_ITEMS_FIRST,
    ANIM_CONTROL_ITEMS_LAST = ANIM_CONTROL_ITEMS_FIRST + 50,
    // The definitions of peep kinds, robot bodies and robot parts
    // (peep_animations.h).
    ANIM_PEEPS_FIRST,
    ANIM_PEEPS_LAST = ANIM_PEEPS_FIRST + 69,
    // The vegetation kinds' definitions, one per kind (veg_animations.h).
    ANIM_VEG_FIRST,
    ANIM_VEG_LAST = ANIM_VEG_FIRST + 16,
    ANIMATION_COUNT
};

constexpr int32_t CONTROL_ITEM_DEFINITIONS = ANIM_CONTROL_ITEMS_LAST - ANIM_CONTROL_ITEMS_FIRST + 1;
constexpr int32_t PEEP_ANIMATION_DEFINITIONS = ANIM_PEEPS_LAST - ANIM_PEEPS_FIRST + 1;
constexpr int32_t VEG_ANIMATION_DEFINITIONS = ANIM_VEG_LAST - ANIM_VEG_FIRST + 1;
constexpr int32_t STRUCTURE_LOOK_ANIMATIONS = ANIM_STRUCTURE_LOOKS_LAST - ANIM_STRUCTURE_LOOKS_FIRST + 1;

// The sprite sets the scripts name.
enum AnimationSampleSet : int32_t {
    SET_EXPLOSION_01 = 520,
    SET_EXPLOSION_01_ALPHA = 521,
    SET_ROBOT_LEGS_01 = 522,
    SET_BED_ARMY = 523,
    SET_BEDS = 524,
    SET_SAMPLE_DOOR = 525,
    SET_SAMPLE_LIGHTS = 526,
    SET_SAMPLE_MACHINE = 527,
    SET_SAMPLE_SUIT = 528,
    SET_SAMPLE_WALL_SIGN = 529,
    SET_SAMPLE_BUTTON = 530,
    SET_SAMPLE_CREATURE = 531,
    SET_SAMPLE_MISSILE = 532,
    SET_SAMPLE_PLANT = 533,
    // The animated parts of structures.
    SET_PART_LAMP = 700,
    SET_PART_DOOR = 701,
    SET_PART_SEAT = 702,
    SET_PART_GAUGE = 703,
    SET_PART_DIGITS = 704,
    SET_PART_BEACON = 705,
    SET_PART_MACHINE = 706,
    SET_PART_WALL = 707,
    SET_PART_GUN = 708,
    SET_PART_LANDING = 709,
    // The map cursor's base and top, each with its mask set.
    SET_MAP_CURSOR_TOP = 1001,
    SET_MAP_CURSOR_TOP_MASK = 1002,
    SET_MAP_CURSOR_BASE = 1003,
    SET_MAP_CURSOR_BASE_MASK = 1004,
};

struct AnimationScript {
    int32_t id;
    const char* name;
    bool large;  // 100 action slots, else 10
    const uint8_t* bytes;
    size_t size;
};

// The scripts in build order; the character template comes before its
// copies, the control items' come last.
const AnimationScript* animationScripts();
int32_t animationScriptCount();

// The definition the template copies (opcode 17) become.
constexpr int32_t CHARACTER_TEMPLATE_ANIMATION = ANIM_CHARACTER_TEMPLATE;
