#pragma once
// The looks of the structure types' own sprites. A type's main sprite is a
// block: one frame per footprint tile in the map grid's stamping order for
// each of eight facings (and the variants after them), every frame a map
// tile (a palette diamond, and a tall top as high as the type above it) in
// the colours of a minimap class. Types of one footprint, height and class share a look, and looks of
// one footprint and height share a set, in the colour of the first one's
// class.
// A one-tile type that colonists walk onto (a corridor piece, a console
// whose worker stands on its tile) is a flat floor whatever its height: the
// tall top of the piece in front would hide whoever walks or works on it.
// The light's second sprite is a glow, off in action 0 and on in action 1.
#include <cstdint>

#include "content/animation_scripts.h"

enum StructureLookId : int32_t {
    LOOK_1X0_LIVING,  // type 36 (walked onto)
    LOOK_1X0_NETWORK,  // type 93 (walked onto)
    LOOK_1X0_LEISURE,  // type 115
    LOOK_1X0_GREEN,  // type 129
    LOOK_1X10_ALIEN,  // type 110
    LOOK_1X10_DEFENCE,  // types 81, 113
    LOOK_1X20_LIVING,  // types 134, 135, 137, 139, 150
    LOOK_1X50_LIVING,  // types 19, 127
    LOOK_1X50_NETWORK,  // type 97
    LOOK_1X50_DEFENCE,  // type 116
    LOOK_2X0_ALIEN,  // type 96
    LOOK_2X10_NETWORK,  // type 98
    LOOK_2X10_ALIEN,  // type 92
    LOOK_2X10_DEFENCE,  // type 82
    LOOK_2X20_LIVING,  // types 130, 131, 132, 133, 136, 138, 140, 141
    LOOK_2X50_LIVING,  // types 119, 126, 146
    LOOK_2X50_DEFENCE,  // type 83
    LOOK_2X50_POWER,  // type 7
    LOOK_2X50_GREEN,  // type 118
    LOOK_3X0_ALIEN,  // type 114
    LOOK_3X10_ALIEN,  // type 95
    LOOK_3X10_DEFENCE,  // types 75, 76, 77
    LOOK_3X10_TRADE,  // type 109
    LOOK_3X50_LEISURE,  // type 66
    LOOK_3X50_INDUSTRY,  // types 8, 40
    LOOK_3X50_ALIEN,  // type 89
    LOOK_3X50_DEFENCE,  // types 78, 79, 84, 86
    LOOK_3X50_POWER,  // type 6
    LOOK_3X50_GREEN,  // type 74
    LOOK_4X0_LEISURE,  // type 73
    LOOK_4X0_INDUSTRY,  // type 3
    LOOK_4X10_INDUSTRY,  // type 14
    LOOK_4X50_LIVING,  // types 44, 50, 53, 55, 71, 128
    LOOK_4X50_NETWORK,  // type 106
    LOOK_4X50_LEISURE,  // type 60
    LOOK_4X50_INDUSTRY,  // type 107
    LOOK_4X50_ALIEN,  // types 90, 91
    LOOK_4X50_DEFENCE,  // type 120
    LOOK_5X10_LIVING,  // type 42
    LOOK_5X10_INDUSTRY,  // type 12
    LOOK_5X50_LIVING,  // types 46, 47, 51, 52
    LOOK_5X50_LEISURE,  // types 62, 63, 65, 105, 145, 147, 148, 151
    LOOK_5X50_INDUSTRY,  // types 25, 29, 30, 37, 38, 39, 41
    LOOK_5X50_DEFENCE,  // type 85
    LOOK_6X0_LEISURE,  // type 13
    LOOK_6X10_LEISURE,  // type 149
    LOOK_6X10_INDUSTRY,  // type 103
    LOOK_6X10_DEFENCE,  // type 87
    LOOK_6X50_LIVING,  // types 48, 59
    LOOK_6X50_LEISURE,  // types 54, 61, 155
    LOOK_6X50_INDUSTRY,  // types 2, 15, 31, 32, 101, 102
    LOOK_6X50_POWER,  // types 4, 5
    LOOK_6X1500_DEFENCE,  // type 80
    LOOK_7X10_INDUSTRY,  // type 112
    LOOK_7X50_INDUSTRY,  // types 18, 26, 34, 121, 122
    LOOK_8X50_LEISURE,  // type 64
    LOOK_8X50_INDUSTRY,  // types 16, 17, 27, 28, 43
    LOOK_8X200_LEISURE,  // type 70
    LOOK_9X10_TRADE,  // types 11, 99, 100
    LOOK_9X50_ALIEN,  // type 88
    LOOK_10X10_INDUSTRY,  // type 111
    LOOK_10X50_INDUSTRY,  // type 33
    LOOK_10X50_ALIEN,  // type 143
    LOOK_10X100_GREEN,  // type 123
    LOOK_10X200_LEISURE,  // types 67, 68, 69
    LOOK_12X10_TRADE,  // types 9, 10
    LOOK_12X50_LEISURE,  // type 117
    LOOK_14X50_BRIDGE,  // types 35, 108
    LOOK_14X100_GREEN,  // type 72
    LOOK_15X50_ALIEN,  // types 142, 144
    LOOK_15X100_GREEN,  // type 124
    LOOK_20X50_GREEN,  // type 104
    LOOK_20X100_GREEN,  // type 125
    LOOK_LIGHT_GLOW,
    STRUCTURE_LOOK_COUNT
};
static_assert(STRUCTURE_LOOK_COUNT == STRUCTURE_LOOK_ANIMATIONS, "one animation per look");

// The sets of the looks take free sprite-set entries from this one on, one
// for each set of their own, in look order. The map's sprite layers keep a
// set number in a byte, so that a structure's tiles are stamped from its
// set only while every look's set lies below 256.
constexpr int32_t FIRST_STRUCTURE_LOOK_SET = 133;
constexpr int32_t STAMPED_SET_LIMIT = 256;

struct StructureLook {
    const char* setName;
    int16_t footprint;
    int16_t height;  // of the tall top above the diamond, in pixels
    int16_t minimapClass;
    int32_t images;
    int32_t actions;
    // Images between the first images of two actions; 0 when every action
    // shows the same frames.
    int32_t actionStride;
};

// The animation that shows a look, and the set it draws from.
constexpr int32_t lookAnimation(int32_t look) { return ANIM_STRUCTURE_LOOKS_FIRST + look; }

// The looks by StructureLookId: set name, footprint, height, minimap class,
// images, actions, action stride.
inline constexpr StructureLook STRUCTURE_LOOKS[STRUCTURE_LOOK_COUNT] = {
    {"buildings\\block_1x0_living", 1, 0, 1, 15, 1, 0},
    {"buildings\\block_1x0_network", 1, 0, 2, 15, 2, 0},
    {"buildings\\block_1x0_leisure", 1, 0, 3, 8, 2, 0},
    {"buildings\\block_1x0_green", 1, 0, 11, 8, 15, 0},
    {"buildings\\block_1x10_alien", 1, 10, 6, 8, 1, 0},
    {"buildings\\block_1x10_defence", 1, 10, 7, 8, 21, 0},
    {"buildings\\block_1x20_living", 1, 20, 1, 8, 15, 0},
    {"buildings\\block_1x50_living", 1, 50, 1, 15, 1, 0},
    {"buildings\\block_1x50_network", 1, 50, 2, 15, 2, 0},
    {"buildings\\block_1x50_defence", 1, 50, 7, 8, 1, 0},
    {"buildings\\block_2x0_alien", 2, 0, 6, 32, 1, 0},
    {"buildings\\block_2x10_network", 2, 10, 2, 32, 1, 0},
    {"buildings\\block_2x10_alien", 2, 10, 6, 32, 1, 0},
    {"buildings\\block_2x10_defence", 2, 10, 7, 32, 1, 0},
    {"buildings\\block_2x20_living", 2, 20, 1, 32, 1, 0},
    {"buildings\\block_2x50_living", 2, 50, 1, 32, 2, 0},
    {"buildings\\block_2x50_defence", 2, 50, 7, 32, 1, 0},
    {"buildings\\block_2x50_power", 2, 50, 9, 32, 1, 0},
    {"buildings\\block_2x50_green", 2, 50, 11, 32, 2, 0},
    {"buildings\\block_3x0_alien", 3, 0, 6, 72, 1, 0},
    {"buildings\\block_3x10_alien", 3, 10, 6, 72, 1, 0},
    {"buildings\\block_3x10_defence", 3, 10, 7, 72, 1, 0},
    {"buildings\\block_3x10_trade", 3, 10, 10, 72, 68, 0},
    {"buildings\\block_3x50_leisure", 3, 50, 3, 72, 1, 0},
    {"buildings\\block_3x50_industry", 3, 50, 5, 72, 1, 0},
    {"buildings\\block_3x50_alien", 3, 50, 6, 72, 1, 0},
    {"buildings\\block_3x50_defence", 3, 50, 7, 72, 1, 0},
    {"buildings\\block_3x50_power", 3, 50, 9, 72, 1, 0},
    {"buildings\\block_3x50_green", 3, 50, 11, 72, 1, 0},
    {"buildings\\block_4x0_leisure", 4, 0, 3, 128, 1, 0},
    {"buildings\\block_4x0_industry", 4, 0, 5, 128, 1, 0},
    {"buildings\\block_4x10_industry", 4, 10, 5, 128, 1, 0},
    {"buildings\\block_4x50_living", 4, 50, 1, 128, 1, 0},
    {"buildings\\block_4x50_network", 4, 50, 2, 128, 1, 0},
    {"buildings\\block_4x50_leisure", 4, 50, 3, 128, 1, 0},
    {"buildings\\block_4x50_industry", 4, 50, 5, 128, 1, 0},
    {"buildings\\block_4x50_alien", 4, 50, 6, 128, 1, 0},
    {"buildings\\block_4x50_defence", 4, 50, 7, 128, 1, 0},
    {"buildings\\block_5x10_living", 5, 10, 1, 225, 27, 0},
    {"buildings\\block_5x10_industry", 5, 10, 5, 200, 1, 0},
    {"buildings\\block_5x50_living", 5, 50, 1, 200, 1, 0},
    {"buildings\\block_5x50_leisure", 5, 50, 3, 200, 2, 0},
    {"buildings\\block_5x50_industry", 5, 50, 5, 200, 1, 0},
    {"buildings\\block_5x50_defence", 5, 50, 7, 200, 1, 0},
    {"buildings\\block_6x0_leisure", 6, 0, 3, 288, 1, 0},
    {"buildings\\block_6x10_leisure", 6, 10, 3, 288, 1, 0},
    {"buildings\\block_6x10_industry", 6, 10, 5, 288, 1, 0},
    {"buildings\\block_6x10_defence", 6, 10, 7, 288, 1, 0},
    {"buildings\\block_6x50_living", 6, 50, 1, 288, 1, 0},
    {"buildings\\block_6x50_leisure", 6, 50, 3, 288, 2, 0},
    {"buildings\\block_6x50_industry", 6, 50, 5, 288, 1, 0},
    {"buildings\\block_6x50_power", 6, 50, 9, 288, 1, 0},
    {"buildings\\block_6x1500_defence", 6, 1500, 7, 288, 1, 0},
    {"buildings\\block_7x10_industry", 7, 10, 5, 392, 1, 0},
    {"buildings\\block_7x50_industry", 7, 50, 5, 392, 1, 0},
    {"buildings\\block_8x50_leisure", 8, 50, 3, 512, 1, 0},
    {"buildings\\block_8x50_industry", 8, 50, 5, 512, 1, 0},
    {"buildings\\block_8x200_leisure", 8, 200, 3, 512, 1, 0},
    {"buildings\\block_9x10_trade", 9, 10, 10, 648, 1, 0},
    {"buildings\\block_9x50_alien", 9, 50, 6, 648, 1, 0},
    {"buildings\\block_10x10_industry", 10, 10, 5, 800, 1, 0},
    {"buildings\\block_10x50_industry", 10, 50, 5, 800, 1, 0},
    {"buildings\\block_10x50_alien", 10, 50, 6, 800, 8, 0},
    {"buildings\\block_10x100_green", 10, 100, 11, 800, 1, 0},
    {"buildings\\block_10x200_leisure", 10, 200, 3, 800, 1, 0},
    {"buildings\\block_12x10_trade", 12, 10, 10, 1152, 1, 0},
    {"buildings\\block_12x50_leisure", 12, 50, 3, 1152, 1, 0},
    {"buildings\\block_14x50_bridge", 14, 50, 8, 1568, 10, 0},
    {"buildings\\block_14x100_green", 14, 100, 11, 1568, 1, 0},
    {"buildings\\block_15x50_alien", 15, 50, 6, 1800, 1, 0},
    {"buildings\\block_15x100_green", 15, 100, 11, 1800, 1, 0},
    {"buildings\\block_20x50_green", 20, 50, 11, 25, 1, 0},
    {"buildings\\block_20x100_green", 20, 100, 11, 2900, 1, 0},
    {"buildings\\light_glow", 1, 50, 2, 16, 2, 8},
};

// Looks of one footprint and height draw from one set, the first such
// look's: every set of the start-up load takes a range of the image numbers
// below the landscape theme's, and the looks would not fit them each with
// a set of its own. The glow's set, laid out by action, is its own.
constexpr int32_t setLookOf(int32_t look) {
    const StructureLook& l = STRUCTURE_LOOKS[look];
    for (int32_t k = 0; k < look; ++k) {
        const StructureLook& o = STRUCTURE_LOOKS[k];
        if (o.footprint == l.footprint && o.height == l.height && o.actionStride == 0 && l.actionStride == 0) return k;
    }
    return look;
}
constexpr int32_t lookSet(int32_t look) {
    const int32_t own = setLookOf(look);
    int32_t before = 0;
    for (int32_t k = 0; k < own; ++k)
        if (setLookOf(k) == k) ++before;
    return FIRST_STRUCTURE_LOOK_SET + before;
}

// The square of frames a look's stamping reaches in each facing group: a
// 20 x 20 type shows the same 10 x 10 frames in its four quarters, and the
// chicken farmer (the only type of its look) one 5 x 5 square.
constexpr int32_t lookStampedSide(int32_t look) {
    const int32_t footprint = STRUCTURE_LOOKS[look].footprint;
    if (footprint != 20) return footprint;
    return look == LOOK_20X50_GREEN ? 5 : 10;
}

// A room's walls rise as high as its type, to this at most: the defence
// shield's 1,500 pixels of wall would take megabytes of images.
constexpr int32_t ROOM_WALL_LIMIT = 200;

// The looks' sets hold map tiles (raw diamonds with tall tops), drawn by
// the terrain pass and never as sprites.
constexpr bool isStructureLookSet(int32_t set) {
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
        if (lookSet(k) == set) return true;
    return false;
}

constexpr bool lookSetsFitTheLayers() {
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
        if (lookSet(k) >= STAMPED_SET_LIMIT) return false;
    return true;
}
static_assert(lookSetsFitTheLayers(), "a structure's set is stamped into the map's one-byte set layers");

constexpr bool sharedSetsHoldEveryLook() {
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
        if (STRUCTURE_LOOKS[setLookOf(k)].images < STRUCTURE_LOOKS[k].images) return false;
    return true;
}
static_assert(sharedSetsHoldEveryLook(), "a shared set holds the frames of every look that draws from it");

const StructureLook* structureLooks();
// Their animation scripts, built on the first call, in look order.
const AnimationScript* structureLookScripts();
