#pragma once
// The byte code of animation scripts. Two-byte operands are big-endian.
#include <cstdint>

enum AnimationOpcode : uint8_t {
    OP_END = 1,              // 1 byte, not used
    OP_KIND_TAG = 2,         // 1 byte
    OP_SPRITE_SET = 3,       // 2 bytes
    OP_FIRST_IMAGE = 4,      // 2 bytes, 1-based
    OP_FRAME_LIST = 5,       // bytes up to the mark 255, 181
    OP_DELAY = 6,            // 1 byte
    OP_DURATION = 7,         // 1 byte: delay = -operand
    OP_BEGIN_ACTION = 8,     // 1 byte: the slot
    OP_DIRECTION_STRIDE = 9,
    OP_FRAME_STRIDE = 10,
    OP_NOTHING = 11,         // no operand
    OP_DIRECTIONS = 12,
    OP_DIRECTION_OFFSET = 13,
    OP_TURN_DELAY = 14,
    OP_PLAY_MODE = 15,
    OP_SPARE_IMAGE = 16,     // 2 bytes, 1-based
    OP_COPY_TEMPLATE = 17,   // 1 byte; large definitions only
    OP_CHARACTER_SET = 18,   // small: none; large: 1 byte
    OP_CHARACTER_CLIP = 19,  // 2 bytes
    OP_COPY_FRAME_LIST = 20, // 1 byte: a stored slot
    OP_USER_BYTES_A = 21,    // 2 bytes
    OP_READ_SET_FILE = 22,   // no operand
    OP_QUADRANT_MODE = 23,   // 1 byte
    OP_ALPHA_SET = 24,       // 2 bytes
    OP_USER_BYTES_B = 25,    // 2 bytes
    OP_KEEP_FIRST_IMAGE = 26,  // 2 bytes, 1-based; survives the file read
};

constexpr uint8_t FRAME_LIST_MARK_1 = 255;
constexpr uint8_t FRAME_LIST_MARK_2 = 181;
