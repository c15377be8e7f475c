#include "content/anim_object_tag_lists.h"

#include "content/animation_scripts.h"
#include "gfx/anim_object_def.h"

namespace {

constexpr int32_t DEFAULT_LIST[] = {TAG_START_ACTIONS, 1, TAG_PICKABLE, 1, TAG_END};

// A door on a two-tile footprint, shut until its structure opens it.
constexpr int32_t DOOR[] = {
    TAG_ANIMATION, ANIM_SAMPLE_DOOR, TAG_DRAW_OFFSET, -32, -40, TAG_GLOW_FRAME, 0,
    TAG_FOOTPRINT, 0, 0, 1, 0, FOOTPRINT_END,
    TAG_END,
};

// Three lights blinking out of step: each starts on one of three actions.
constexpr int32_t LIGHTS[] = {
    TAG_ANIMATION, ANIM_SAMPLE_LIGHTS, TAG_DRAW_OFFSET, -8, -24, TAG_GLOW_FRAME, 2, TAG_START_ACTIONS, 3,
    TAG_END,
};

// A machine standing on nine tiles, queued one layer up.
constexpr int32_t MACHINE[] = {
    TAG_ANIMATION, ANIM_SAMPLE_MACHINE, TAG_DRAW_OFFSET, -48, -64, TAG_GLOW_FRAME, 0, TAG_DRAW_LAYER, 2,
    TAG_FOOTPRINT, -1, -1, 0, -1, 1, -1, -1, 0, 0, 0, 1, 0, -1, 1, 0, 1, 1, 1, FOOTPRINT_END,
    TAG_END,
};

// A bed showing one of its 21 pictures.
constexpr int32_t BED[] = {
    TAG_ANIMATION, ANIM_BED_ARMY, TAG_DRAW_OFFSET, -24, -20, TAG_GLOW_FRAME, 0, TAG_START_ACTIONS, 21,
    TAG_FOOTPRINT, 0, 0, FOOTPRINT_END,
    TAG_END,
};

// A sign drawn flat on its wall at once; it cannot be picked.
constexpr int32_t WALL_SIGN[] = {
    TAG_ANIMATION, ANIM_SAMPLE_WALL_SIGN, TAG_DRAW_OFFSET, -6, -30, TAG_PICKABLE, 0, TAG_DRAW_IMMEDIATELY,
    TAG_DRAW_LAYER, 0,
    TAG_END,
};

// A landing light that keeps its tile's chain for itself and is ignored by
// tile picking.
constexpr int32_t LANDING_LIGHT[] = {
    TAG_ANIMATION, ANIM_SAMPLE_LIGHTS, TAG_DRAW_OFFSET, -8, -8, TAG_GLOW_FRAME, 3, TAG_RELINK_EACH_TICK,
    TAG_PICKABLE, 0,
    TAG_END,
};

// A beacon mast that brings its lamp with it.
constexpr int32_t BEACON[] = {
    TAG_ANIMATION, ANIM_SAMPLE_DOOR, TAG_DRAW_OFFSET, -16, -56, TAG_CHILD, ANIM_OBJECT_BEACON_LAMP,
    TAG_END,
};

// The lamp, drawn at its mast's first point and kept out of the tile chain.
constexpr int32_t BEACON_LAMP[] = {
    TAG_ANIMATION, ANIM_SAMPLE_LIGHTS, TAG_DRAW_OFFSET, 0, 0, TAG_GLOW_FRAME, 4, TAG_CHILD, -1,
    TAG_ATTACH_POINT, 1, TAG_PICKABLE, 0,
    TAG_END,
};

// A planter of growing plants; the last stage shows nothing.
constexpr int32_t PLANTER[] = {
    TAG_ANIMATION, ANIM_SAMPLE_PLANT, TAG_DRAW_OFFSET, -16, -24, TAG_GLOW_FRAME, 0, TAG_START_ACTIONS, 5,
    TAG_END,
};

// The parts of structures, drawn with their foot on the tile they stand on.
// The offset is also where a peep who uses the part is placed.
constexpr int32_t PART_LAMP[] = {TAG_ANIMATION, ANIM_PART_LAMP, TAG_DRAW_OFFSET, -6, -16, TAG_GLOW_FRAME, 1, TAG_END};
constexpr int32_t PART_DOOR[] = {TAG_ANIMATION, ANIM_PART_DOOR, TAG_DRAW_OFFSET, -12, -32, TAG_END};
constexpr int32_t PART_SEAT[] = {TAG_ANIMATION, ANIM_PART_SEAT, TAG_DRAW_OFFSET, -10, -10, TAG_END};
constexpr int32_t PART_GAUGE[] = {TAG_ANIMATION, ANIM_PART_GAUGE, TAG_DRAW_OFFSET, -8, -24, TAG_PICKABLE, 0, TAG_END};
constexpr int32_t PART_DIAL[] = {TAG_ANIMATION, ANIM_PART_DIAL, TAG_DRAW_OFFSET, -8, -24, TAG_PICKABLE, 0, TAG_END};
constexpr int32_t PART_DIGIT[] = {TAG_ANIMATION, ANIM_PART_DIGIT, TAG_DRAW_OFFSET, -5, -30, TAG_PICKABLE, 0,
                                  TAG_DRAW_LAYER, 2, TAG_END};
constexpr int32_t PART_BEACON[] = {TAG_ANIMATION, ANIM_PART_BEACON, TAG_DRAW_OFFSET, -5, -40, TAG_GLOW_FRAME, 1,
                                   TAG_PICKABLE, 0, TAG_END};
constexpr int32_t PART_MACHINE[] = {TAG_ANIMATION, ANIM_PART_MACHINE, TAG_DRAW_OFFSET, -12, -24, TAG_END};
// The bridge's air and medical consoles look like its power console.
constexpr int32_t PART_AIR_CONSOLE[] = {TAG_ANIMATION, ANIM_PART_MACHINE, TAG_DRAW_OFFSET, -12, -24, TAG_END};
constexpr int32_t PART_MEDICAL_CONSOLE[] = {TAG_ANIMATION, ANIM_PART_MACHINE, TAG_DRAW_OFFSET, -12, -24, TAG_END};
constexpr int32_t PART_PANEL[] = {TAG_ANIMATION, ANIM_PART_PANEL, TAG_DRAW_OFFSET, -12, -24, TAG_END};
constexpr int32_t PART_CLOCK[] = {TAG_ANIMATION, ANIM_PART_CLOCK, TAG_DRAW_OFFSET, -12, -36, TAG_PICKABLE, 0, TAG_END};
constexpr int32_t PART_WALL[] = {TAG_ANIMATION, ANIM_PART_WALL, TAG_DRAW_OFFSET, -16, -48, TAG_PICKABLE, 0,
                                 TAG_DRAW_LAYER, 0, TAG_END};
constexpr int32_t PART_GUN[] = {TAG_ANIMATION, ANIM_PART_GUN, TAG_DRAW_OFFSET, -12, -28, TAG_END};
constexpr int32_t PART_LANDING[] = {TAG_ANIMATION, ANIM_PART_LANDING, TAG_DRAW_OFFSET, -24, -24, TAG_END};

#define LIST(number, words) {number, #number, words, sizeof words / sizeof words[0]}

constexpr AnimObjectTagList LISTS[] = {
    LIST(ANIM_OBJECT_DOOR, DOOR),
    LIST(ANIM_OBJECT_LIGHTS, LIGHTS),
    LIST(ANIM_OBJECT_MACHINE, MACHINE),
    LIST(ANIM_OBJECT_BED, BED),
    LIST(ANIM_OBJECT_WALL_SIGN, WALL_SIGN),
    LIST(ANIM_OBJECT_LANDING_LIGHT, LANDING_LIGHT),
    LIST(ANIM_OBJECT_BEACON, BEACON),
    LIST(ANIM_OBJECT_BEACON_LAMP, BEACON_LAMP),
    LIST(ANIM_OBJECT_PLANTER, PLANTER),
    LIST(ANIM_OBJECT_PART_LAMP, PART_LAMP),
    LIST(ANIM_OBJECT_PART_DOOR, PART_DOOR),
    LIST(ANIM_OBJECT_PART_SEAT, PART_SEAT),
    LIST(ANIM_OBJECT_PART_GAUGE, PART_GAUGE),
    LIST(ANIM_OBJECT_PART_DIAL, PART_DIAL),
    LIST(ANIM_OBJECT_PART_DIGIT, PART_DIGIT),
    LIST(ANIM_OBJECT_PART_BEACON, PART_BEACON),
    LIST(ANIM_OBJECT_PART_MACHINE, PART_MACHINE),
    LIST(ANIM_OBJECT_PART_AIR_CONSOLE, PART_AIR_CONSOLE),
    LIST(ANIM_OBJECT_PART_CLOCK, PART_CLOCK),
    LIST(ANIM_OBJECT_PART_MEDICAL_CONSOLE, PART_MEDICAL_CONSOLE),
    LIST(ANIM_OBJECT_PART_GUN, PART_GUN),
    LIST(ANIM_OBJECT_PART_LANDING, PART_LANDING),
    LIST(ANIM_OBJECT_PART_PANEL, PART_PANEL),
    LIST(ANIM_OBJECT_PART_WALL, PART_WALL),
};

#undef LIST

}  // namespace

const int32_t* defaultAnimObjectTagList(size_t* count) {
    *count = sizeof DEFAULT_LIST / sizeof DEFAULT_LIST[0];
    return DEFAULT_LIST;
}

const AnimObjectTagList* animObjectTagLists() { return LISTS; }

int32_t animObjectTagListCount() { return static_cast<int32_t>(sizeof LISTS / sizeof LISTS[0]); }
