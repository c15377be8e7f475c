#include "content/animation_scripts.h"

#include <array>

#include "content/control_sprite_items.h"
#include "content/peep_animations.h"
#include "content/structure_looks.h"
#include "content/veg_animations.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

// A two-byte operand, high byte first.
#define W(v) static_cast<uint8_t>((v) >> 8), static_cast<uint8_t>((v) & 0xFF)
#define LIST_END FRAME_LIST_MARK_1, FRAME_LIST_MARK_2

// A fly's explosion: 72 frames, one per tick, held on the last.
constexpr uint8_t FLY_EXPLOSION_01[] = {
    OP_KIND_TAG, 102, OP_SPRITE_SET, W(SET_EXPLOSION_01), OP_ALPHA_SET, W(SET_EXPLOSION_01_ALPHA), OP_DELAY, 1,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71,
    LIST_END, OP_END, 0,
};

// The robot-leg part: 32 angles by 8 extensions; the part driver computes
// its frames.
constexpr uint8_t ROBOT_LEGS_01[] = {
    OP_KIND_TAG, 3, OP_SPRITE_SET, W(SET_ROBOT_LEGS_01), OP_DIRECTION_STRIDE, 1, OP_DIRECTIONS, 32,
    OP_FRAME_STRIDE, 32, OP_TURN_DELAY, 0,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_DELAY, 2, OP_DIRECTION_OFFSET, 8,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(1), OP_DELAY, 2, OP_DIRECTION_OFFSET, 8,
    OP_END, 0,
};

// A bed: one still picture per action, chosen by starting the action.
constexpr uint8_t BED_ARMY[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_BED_ARMY), OP_PLAY_MODE, 2,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 2, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(2),
    OP_BEGIN_ACTION, 3, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(3),
    OP_BEGIN_ACTION, 4, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(4),
    OP_BEGIN_ACTION, 5, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(5),
    OP_BEGIN_ACTION, 6, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(6),
    OP_BEGIN_ACTION, 7, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(7),
    OP_BEGIN_ACTION, 8, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(8),
    OP_BEGIN_ACTION, 9, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(9),
    OP_BEGIN_ACTION, 10, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(10),
    OP_BEGIN_ACTION, 11, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(11),
    OP_BEGIN_ACTION, 12, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(12),
    OP_BEGIN_ACTION, 13, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(13),
    OP_BEGIN_ACTION, 14, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(14),
    OP_BEGIN_ACTION, 15, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(15),
    OP_BEGIN_ACTION, 16, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(16),
    OP_BEGIN_ACTION, 17, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(17),
    OP_BEGIN_ACTION, 18, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(18),
    OP_BEGIN_ACTION, 19, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(19),
    OP_BEGIN_ACTION, 20, OP_SPRITE_SET, W(SET_BEDS), OP_FIRST_IMAGE, W(20),
    OP_END, 0,
};

// Our character template: standing and walking from the character's own
// clips bound at set-up, idle, death and restaurant clips bound when they
// start, and last a shared suit set whose frames come from its file (set
// before them, its values would carry into the clips of a character not
// yet set up).
constexpr uint8_t CHARACTER_TEMPLATE[] = {
    OP_KIND_TAG, 1, OP_DIRECTIONS, 8, OP_DIRECTION_STRIDE, 8, OP_DELAY, 2,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, LIST_END,
    OP_BEGIN_ACTION, 0, OP_CHARACTER_SET, CHARACTER_SET_AT_SETUP, OP_CHARACTER_CLIP, W(0), OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_CHARACTER_SET, CHARACTER_SET_AT_SETUP, OP_CHARACTER_CLIP, W(1),
    OP_BEGIN_ACTION, 2, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(10),
    OP_BEGIN_ACTION, 3, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(4),
    OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_BEGIN_ACTION, 4, OP_PLAY_MODE, 0, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(51),
    // Standing at a part, arrived without one, and a pose: the idle clip.
    OP_BEGIN_ACTION, 14, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(10),
    OP_BEGIN_ACTION, 19, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(10),
    OP_BEGIN_ACTION, 21, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(10),
    // The start of a skip plays once through the walk clip.
    OP_BEGIN_ACTION, 87, OP_PLAY_MODE, PLAY_HOLD_LAST, OP_CHARACTER_SET, CHARACTER_SET_AT_START, OP_CHARACTER_CLIP, W(0),
    OP_BEGIN_ACTION, 5, OP_PLAY_MODE, 0, OP_SPRITE_SET, W(SET_SAMPLE_SUIT), OP_READ_SET_FILE,
    OP_BEGIN_ACTION, 6, OP_KEEP_FIRST_IMAGE, W(17), OP_READ_SET_FILE,
    // Suited walking, riding a cart and weeding in a suit: the suit set.
    OP_BEGIN_ACTION, 20, OP_FIRST_IMAGE, W(1), OP_READ_SET_FILE,
    OP_BEGIN_ACTION, 55, OP_READ_SET_FILE,
    OP_BEGIN_ACTION, 60, OP_READ_SET_FILE,
    // The hop of a skip: four frames, started at any of them.
    OP_BEGIN_ACTION, 88, OP_FRAME_LIST, 0, 1, 2, 3, LIST_END,
    OP_END, 0,
};

// A copy of the template; the operand is never read.
constexpr uint8_t CHARACTER_COPY[] = {OP_COPY_TEMPLATE, 0};

// A door seen from four sides: closed, opening and closing.
constexpr uint8_t SAMPLE_DOOR[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_SAMPLE_DOOR), OP_DIRECTIONS, 4, OP_DIRECTION_STRIDE, 4,
    OP_FRAME_STRIDE, 1, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 0, OP_PLAY_MODE, 2, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_PLAY_MODE, PLAY_HOLD_LAST, OP_DELAY, 3, OP_FRAME_LIST, 0, 1, 2, 3, LIST_END,
    OP_BEGIN_ACTION, 2, OP_FRAME_LIST, 3, 2, 1, 0, LIST_END,
    OP_END, 0,
};

// Three blinking lights sharing one cycle of 40 ticks with a dark frame.
constexpr uint8_t SAMPLE_LIGHTS[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_SAMPLE_LIGHTS), OP_DURATION, 40,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, 1, 2, 3, EMPTY_FRAME_BYTE, 2, 1, LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(9), OP_COPY_FRAME_LIST, 0,
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(17), OP_COPY_FRAME_LIST, 0, OP_SPARE_IMAGE, W(24),
    OP_END, 0,
};

// A machine whose frames, delay and directions come from its set's file.
constexpr uint8_t SAMPLE_MACHINE[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_SAMPLE_MACHINE),
    OP_BEGIN_ACTION, 0, OP_READ_SET_FILE,
    OP_BEGIN_ACTION, 1, OP_KEEP_FIRST_IMAGE, W(5), OP_READ_SET_FILE,
    OP_END, 0,
};

// A sign on a wall: one picture, shown only from the sides the wall faces.
constexpr uint8_t SAMPLE_WALL_SIGN[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_SAMPLE_WALL_SIGN), OP_PLAY_MODE, 2, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_QUADRANT_MODE, 1,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(2), OP_QUADRANT_MODE, 2,
    OP_END, 0,
};

// An interface button: still, then pulsing, with bytes its owner reads.
constexpr uint8_t SAMPLE_BUTTON[] = {
    OP_KIND_TAG, 105, OP_SPRITE_SET, W(SET_SAMPLE_BUTTON), OP_NOTHING,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_DELAY, 4, OP_FRAME_LIST, 1, 2, 3, 2, LIST_END,
    OP_USER_BYTES_A, 2, 0xFD, OP_USER_BYTES_B, 0xFF, 5, OP_SPARE_IMAGE, W(4),
    OP_END, 0,
};

// A creature of 16 directions that turns slowly; its two actions count
// directions the other way and the same way from an offset.
constexpr uint8_t SAMPLE_CREATURE[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, 3,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(97), OP_DIRECTION_OFFSET, 68, OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_FRAME_LIST, 0, 1, 2, 1, LIST_END,
    OP_END, 0,
};

// A visitor of a small definition with per-character clips; opcode 17
// means nothing to a small definition.
constexpr uint8_t SAMPLE_VISITOR[] = {
    OP_KIND_TAG, 2, OP_COPY_TEMPLATE, 0, OP_DIRECTIONS, 8,
    OP_BEGIN_ACTION, 0, OP_CHARACTER_SET, OP_CHARACTER_CLIP, W(0), OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_CHARACTER_SET, OP_CHARACTER_CLIP, W(27),
    OP_END, 0,
};

// A missile seen from 64 directions, two frames each.
constexpr uint8_t SAMPLE_MISSILE[] = {
    OP_KIND_TAG, 102, OP_SPRITE_SET, W(SET_SAMPLE_MISSILE), OP_DIRECTIONS, 64, OP_DIRECTION_STRIDE, 1,
    OP_FRAME_STRIDE, 64, OP_DELAY, 1,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, 1, LIST_END,
    OP_END, 0,
};

// A plant's growth stages, one picture each; the last shows nothing.
constexpr uint8_t SAMPLE_PLANT[] = {
    OP_KIND_TAG, 103, OP_SPRITE_SET, W(SET_SAMPLE_PLANT), OP_PLAY_MODE, 2, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(2),
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(3),
    OP_BEGIN_ACTION, 3, OP_FIRST_IMAGE, W(4),
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, W(0),
    OP_END, 0,
};

// ---- The animated parts of structures --------------------------------------

// A lamp: off, on, and blinking.
constexpr uint8_t PART_LAMP[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_LAMP), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(2),
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_LOOP, OP_DELAY, 8, OP_FRAME_LIST, 0, 1, 2, 1, LIST_END,
    OP_END, 0,
};

// A door of six frames: shut, opening (held open), closing (held shut).
constexpr uint8_t PART_DOOR[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_PART_DOOR), OP_FIRST_IMAGE, W(1), OP_DELAY, 3,
    OP_BEGIN_ACTION, 0, OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, LIST_END,
    OP_BEGIN_ACTION, 2, OP_FRAME_LIST, 5, 4, 3, 2, 1, 0, LIST_END,
    OP_END, 0,
};

// A place where a user sits, lies or an item stands: empty, and a short
// arrival that holds its last frame.
constexpr uint8_t PART_SEAT[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_PART_SEAT), OP_FIRST_IMAGE, W(1), OP_DELAY, 4,
    OP_BEGIN_ACTION, 0, OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 1, 1, LIST_END,
    OP_END, 0,
};

// A gauge showing one of 21 levels, one action each.
constexpr uint8_t PART_GAUGE[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_GAUGE), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(2),
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(3),
    OP_BEGIN_ACTION, 3, OP_FIRST_IMAGE, W(4),
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, W(5),
    OP_BEGIN_ACTION, 5, OP_FIRST_IMAGE, W(6),
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, W(7),
    OP_BEGIN_ACTION, 7, OP_FIRST_IMAGE, W(8),
    OP_BEGIN_ACTION, 8, OP_FIRST_IMAGE, W(9),
    OP_BEGIN_ACTION, 9, OP_FIRST_IMAGE, W(10),
    OP_BEGIN_ACTION, 10, OP_FIRST_IMAGE, W(11),
    OP_BEGIN_ACTION, 11, OP_FIRST_IMAGE, W(12),
    OP_BEGIN_ACTION, 12, OP_FIRST_IMAGE, W(13),
    OP_BEGIN_ACTION, 13, OP_FIRST_IMAGE, W(14),
    OP_BEGIN_ACTION, 14, OP_FIRST_IMAGE, W(15),
    OP_BEGIN_ACTION, 15, OP_FIRST_IMAGE, W(16),
    OP_BEGIN_ACTION, 16, OP_FIRST_IMAGE, W(17),
    OP_BEGIN_ACTION, 17, OP_FIRST_IMAGE, W(18),
    OP_BEGIN_ACTION, 18, OP_FIRST_IMAGE, W(19),
    OP_BEGIN_ACTION, 19, OP_FIRST_IMAGE, W(20),
    OP_BEGIN_ACTION, 20, OP_FIRST_IMAGE, W(21),
    OP_END, 0,
};

// The same gauge set by frame: 20 frames that its structure chooses.
constexpr uint8_t PART_DIAL[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_GAUGE), OP_PLAY_MODE, PLAY_FROZEN,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, LIST_END,
    OP_END, 0,
};

// A digit of a read-out: frames 0-9, then a blank.
constexpr uint8_t PART_DIGIT[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_DIGITS), OP_PLAY_MODE, PLAY_FROZEN,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, LIST_END,
    OP_END, 0,
};

// A beacon: dark, then blinking (each blink a pass of its loop).
constexpr uint8_t PART_BEACON[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_BEACON), OP_FIRST_IMAGE, W(1), OP_DELAY, 4,
    OP_BEGIN_ACTION, 0, OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_PLAY_MODE, PLAY_LOOP, OP_FRAME_LIST, 1, 1, 0, 0, LIST_END,
    OP_END, 0,
};

// A machine: 21 actions that each run the wheel's 80 frames round.
constexpr uint8_t PART_MACHINE[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_MACHINE), OP_FIRST_IMAGE, W(1), OP_DELAY, 2,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, LIST_END,
    OP_BEGIN_ACTION, 0,
    OP_BEGIN_ACTION, 1,
    OP_BEGIN_ACTION, 2,
    OP_BEGIN_ACTION, 3,
    OP_BEGIN_ACTION, 4,
    OP_BEGIN_ACTION, 5,
    OP_BEGIN_ACTION, 6,
    OP_BEGIN_ACTION, 7,
    OP_BEGIN_ACTION, 8,
    OP_BEGIN_ACTION, 9,
    OP_BEGIN_ACTION, 10,
    OP_BEGIN_ACTION, 11,
    OP_BEGIN_ACTION, 12,
    OP_BEGIN_ACTION, 13,
    OP_BEGIN_ACTION, 14,
    OP_BEGIN_ACTION, 15,
    OP_BEGIN_ACTION, 16,
    OP_BEGIN_ACTION, 17,
    OP_BEGIN_ACTION, 18,
    OP_BEGIN_ACTION, 19,
    OP_BEGIN_ACTION, 20,
    OP_END, 0,
};

// A control panel: still pictures in actions 0-3 and 6, and two runs of
// 14 frames that hold their last in actions 4 and 5.
constexpr uint8_t PART_PANEL[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_MACHINE), OP_DELAY, 3, OP_PLAY_MODE, PLAY_FROZEN,
    OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(11),
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(21),
    OP_BEGIN_ACTION, 3, OP_FIRST_IMAGE, W(31),
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, W(41), OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, LIST_END,
    OP_BEGIN_ACTION, 5, OP_FIRST_IMAGE, W(55),
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, W(71), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_END, 0,
};

// A clock of 40 frames.
constexpr uint8_t PART_CLOCK[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_MACHINE), OP_DELAY, 5,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, LIST_END,
    // Held on the frame its owner sets: frames 1-40 count the time left.
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, LIST_END,
    OP_END, 0,
};

// A wall panel of a dome.
constexpr uint8_t PART_WALL[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_PART_WALL), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_END, 0,
};

// A gun at eight elevations; each picture carries the point its beam
// leaves from.
constexpr uint8_t PART_GUN[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_PART_GUN), OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1),
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(2),
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(3),
    OP_BEGIN_ACTION, 3, OP_FIRST_IMAGE, W(4),
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, W(5),
    OP_BEGIN_ACTION, 5, OP_FIRST_IMAGE, W(6),
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, W(7),
    OP_BEGIN_ACTION, 7, OP_FIRST_IMAGE, W(8),
    OP_END, 0,
};

// A landing pad's moving deck: still, coming down (its touch-down frame
// carries the marker "A", animation_frame_markers.h) and going up again.
constexpr uint8_t PART_LANDING[] = {
    OP_KIND_TAG, 101, OP_SPRITE_SET, W(SET_PART_LANDING), OP_FIRST_IMAGE, W(1), OP_DELAY, 2,
    OP_BEGIN_ACTION, 0, OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, LIST_END,
    OP_BEGIN_ACTION, 2, OP_FRAME_LIST, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, LIST_END,
    OP_END, 0,
};

// The map cursor: a ring on the ground turning through its 8 frames, and a
// marker over it bobbing up and down.
constexpr uint8_t MAP_CURSOR_BASE[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_MAP_CURSOR_BASE), OP_ALPHA_SET, W(SET_MAP_CURSOR_BASE_MASK),
    OP_FIRST_IMAGE, W(1), OP_DELAY, 2,
    OP_BEGIN_ACTION, 0, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 6, 7, LIST_END,
    OP_END, 0,
};

constexpr uint8_t MAP_CURSOR_TOP[] = {
    OP_KIND_TAG, 100, OP_SPRITE_SET, W(SET_MAP_CURSOR_TOP), OP_ALPHA_SET, W(SET_MAP_CURSOR_TOP_MASK),
    OP_FIRST_IMAGE, W(1), OP_DELAY, 2,
    OP_BEGIN_ACTION, 0, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, LIST_END,
    OP_END, 0,
};

#undef W
#undef LIST_END

#define SCRIPT(id, large, bytes) {id, #id, large, bytes, sizeof bytes}

constexpr AnimationScript SCRIPTS[] = {
    SCRIPT(ANIM_FLY_EXPLOSION_01, false, FLY_EXPLOSION_01),
    SCRIPT(ANIM_ROBOT_LEGS_01, false, ROBOT_LEGS_01),
    SCRIPT(ANIM_BED_ARMY, true, BED_ARMY),
    SCRIPT(ANIM_CHARACTER_TEMPLATE, true, CHARACTER_TEMPLATE),
    SCRIPT(ANIM_CHARACTER_COPY_1, true, CHARACTER_COPY),
    SCRIPT(ANIM_CHARACTER_COPY_2, true, CHARACTER_COPY),
    SCRIPT(ANIM_CHARACTER_COPY_3, true, CHARACTER_COPY),
    SCRIPT(ANIM_SAMPLE_DOOR, false, SAMPLE_DOOR),
    SCRIPT(ANIM_SAMPLE_LIGHTS, false, SAMPLE_LIGHTS),
    SCRIPT(ANIM_SAMPLE_MACHINE, false, SAMPLE_MACHINE),
    SCRIPT(ANIM_SAMPLE_WALL_SIGN, false, SAMPLE_WALL_SIGN),
    SCRIPT(ANIM_SAMPLE_BUTTON, false, SAMPLE_BUTTON),
    SCRIPT(ANIM_SAMPLE_CREATURE, false, SAMPLE_CREATURE),
    SCRIPT(ANIM_SAMPLE_VISITOR, false, SAMPLE_VISITOR),
    SCRIPT(ANIM_SAMPLE_MISSILE, false, SAMPLE_MISSILE),
    SCRIPT(ANIM_SAMPLE_PLANT, true, SAMPLE_PLANT),
    SCRIPT(ANIM_PART_LAMP, false, PART_LAMP),
    SCRIPT(ANIM_PART_DOOR, false, PART_DOOR),
    SCRIPT(ANIM_PART_SEAT, false, PART_SEAT),
    SCRIPT(ANIM_PART_GAUGE, true, PART_GAUGE),
    SCRIPT(ANIM_PART_DIAL, false, PART_DIAL),
    SCRIPT(ANIM_PART_DIGIT, true, PART_DIGIT),
    SCRIPT(ANIM_PART_BEACON, false, PART_BEACON),
    SCRIPT(ANIM_PART_MACHINE, true, PART_MACHINE),
    SCRIPT(ANIM_PART_PANEL, false, PART_PANEL),
    SCRIPT(ANIM_PART_CLOCK, false, PART_CLOCK),
    SCRIPT(ANIM_PART_WALL, false, PART_WALL),
    SCRIPT(ANIM_PART_GUN, false, PART_GUN),
    SCRIPT(ANIM_PART_LANDING, false, PART_LANDING),
    SCRIPT(ANIM_MAP_CURSOR_BASE, false, MAP_CURSOR_BASE),
    SCRIPT(ANIM_MAP_CURSOR_TOP, false, MAP_CURSOR_TOP),
};

#undef SCRIPT

constexpr size_t OWN_SCRIPTS = sizeof SCRIPTS / sizeof SCRIPTS[0];
constexpr size_t ALL_SCRIPTS =
    OWN_SCRIPTS + STRUCTURE_LOOK_ANIMATIONS + CONTROL_ITEM_DEFINITIONS + PEEP_ANIMATION_DEFINITIONS +
                             VEG_ANIMATION_DEFINITIONS;
static_assert(ALL_SCRIPTS == ANIMATION_COUNT - 1, "one script per definition");

}  // namespace

const AnimationScript* animationScripts() {
    static const std::array<AnimationScript, ALL_SCRIPTS> all = [] {
        std::array<AnimationScript, ALL_SCRIPTS> a{};
        size_t n = 0;
        for (size_t i = 0; i < OWN_SCRIPTS; ++i) a[n++] = SCRIPTS[i];
        const AnimationScript* looks = structureLookScripts();
        for (size_t i = 0; i < STRUCTURE_LOOK_ANIMATIONS; ++i) a[n++] = looks[i];
        const AnimationScript* items = controlItemScripts();
        for (size_t i = 0; i < CONTROL_ITEM_DEFINITIONS; ++i) a[n++] = items[i];
        const AnimationScript* peeps = peepAnimationScripts();
        for (size_t i = 0; i < PEEP_ANIMATION_DEFINITIONS; ++i) a[n++] = peeps[i];
        const AnimationScript* plants = vegAnimationScripts();
        for (size_t i = 0; i < VEG_ANIMATION_DEFINITIONS; ++i) a[n++] = plants[i];
        return a;
    }();
    return all.data();
}

int32_t animationScriptCount() { return static_cast<int32_t>(ALL_SCRIPTS); }
