#pragma once
// The tag lists of animated map objects: our sample of doors, lights,
// machines and furniture that uses every tag. Values of tag 2 are
// AnimationIds.
#include <cstddef>
#include <cstdint>

struct AnimObjectTagList {
    int32_t number;  // 1-380, not 78 or 198
    const char* name;
    const int32_t* words;
    size_t count;
};

enum AnimObjectNumber : int32_t {
    ANIM_OBJECT_DOOR = 1,
    ANIM_OBJECT_LIGHTS = 2,
    ANIM_OBJECT_MACHINE = 3,
    ANIM_OBJECT_BED = 4,
    ANIM_OBJECT_WALL_SIGN = 5,
    ANIM_OBJECT_LANDING_LIGHT = 6,
    ANIM_OBJECT_BEACON = 7,
    ANIM_OBJECT_BEACON_LAMP = 8,
    ANIM_OBJECT_PLANTER = 9,
    // The parts of structures that their tag lists name.
    ANIM_OBJECT_PART_LAMP = 100,
    ANIM_OBJECT_PART_DOOR = 101,
    ANIM_OBJECT_PART_SEAT = 102,
    ANIM_OBJECT_PART_GAUGE = 103,
    ANIM_OBJECT_PART_DIAL = 104,
    ANIM_OBJECT_PART_DIGIT = 105,
    ANIM_OBJECT_PART_BEACON = 106,
    // 107-110 are the bridge's: the interface and the hover boxes tell its
    // stations by these numbers (107 also the machines of other types).
    ANIM_OBJECT_PART_MACHINE = 107,
    ANIM_OBJECT_PART_AIR_CONSOLE = 108,
    ANIM_OBJECT_PART_CLOCK = 109,
    ANIM_OBJECT_PART_MEDICAL_CONSOLE = 110,
    ANIM_OBJECT_PART_GUN = 111,
    ANIM_OBJECT_PART_LANDING = 112,
    ANIM_OBJECT_PART_PANEL = 113,
    ANIM_OBJECT_PART_WALL = 114,
};

// The default definition's list.
const int32_t* defaultAnimObjectTagList(size_t* count);
const AnimObjectTagList* animObjectTagLists();
int32_t animObjectTagListCount();
