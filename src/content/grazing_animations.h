#pragma once
// Our own animations of the grazing and breeding creatures, on the sample
// creature set: the actions their behaviours start and wait for. The slugs,
// the young hyrascus, the lava beetle and the hidden creature keep the
// common creature script.
#include <cstdint>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace grazing_animations {

#define GRAZING_W(v) static_cast<uint8_t>((v) >> 8), static_cast<uint8_t>((v) & 0xFF)
#define GRAZING_LIST_END FRAME_LIST_MARK_1, FRAME_LIST_MARK_2

// The alien chicken (100 action slots): standing 0, walking 1, dying 6,
// pecking 9 (a loop, each round counted), taken by the farmer 11, lifted
// by the craft 12 (played once), hanging under it 15 and set down 16.
inline constexpr uint8_t ALIEN_CHICKEN[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, GRAZING_W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, 0, OP_PLAY_MODE, PLAY_LOOP,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 9, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 1, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 11, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 3, 4, 5, 4, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 15, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 2, 3, GRAZING_LIST_END,
    OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 1, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 12, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, 2, 3, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 16, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 3, 0, GRAZING_LIST_END,
    OP_END, 0,
};

// The rodent: standing 0, running 1 and its own dying 7.
inline constexpr uint8_t RODENT[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, GRAZING_W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 1, OP_TURN_DELAY, 0, OP_PLAY_MODE, PLAY_LOOP,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, GRAZING_LIST_END,
    OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_BEGIN_ACTION, 7, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 2, GRAZING_LIST_END,
    OP_END, 0,
};

// The hyrascus: standing 0, walking 1, the blast 4 (20 frames played once;
// the blast begins on frame 15), the retreat 5 and dying 6.
inline constexpr uint8_t HYRASCUS[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, GRAZING_W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, 0, OP_PLAY_MODE, PLAY_LOOP,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, GRAZING_LIST_END,
    OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 5, OP_FIRST_IMAGE, GRAZING_W(1), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 5, 4, 3, 2, 1, 0, GRAZING_LIST_END,
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, GRAZING_W(97), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 1, GRAZING_LIST_END,
    OP_END, 0,
};

#undef GRAZING_W
#undef GRAZING_LIST_END

}  // namespace grazing_animations
