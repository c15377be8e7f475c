#pragma once
// The animations of the peep workers of structures and players: the
// scavenger robot, the fribulan harvester and orge, the cleaning droid and
// the companion. Our own, on the sample creature set: walking images from
// 1, working images from 97, six frames of each of 16 directions. Every
// action names its own delay and play mode (the script carries both over
// to the next action). The behaviours wait on these frames and ends:
//   scavenger 8 coming out and 9 going in play once;
//   harvester 4, the swing, plays once past frame 36 (the take at 20, the
//   throw at 36);
//   orge 4, the volley, plays once past frame 5 (the shot);
//   companion: 0 a still frame while walking (ten looks), 1-10 the looks at
//   the bed with 16 frames, 11-20 the dying of each look, played once.
// The companion's 21 actions need the large definition.
#include <cstdint>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace worker_animations {

#define WORKER_W(v) static_cast<uint8_t>((v) >> 8), static_cast<uint8_t>((v) & 0xFF)
#define WORKER_END FRAME_LIST_MARK_1, FRAME_LIST_MARK_2
#define WORKER_HEAD                                                                                            \
    OP_KIND_TAG, 20, OP_SPRITE_SET, WORKER_W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6, \
        OP_FRAME_STRIDE, 1, OP_TURN_DELAY, 0
#define WORKER_STAND(n)                                                                                    \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(1), OP_DIRECTION_OFFSET, 4, OP_DELAY, 2, OP_PLAY_MODE, \
        PLAY_LOOP, OP_FRAME_LIST, 0, WORKER_END
#define WORKER_WALK(n)                                                                                     \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(1), OP_DIRECTION_OFFSET, 4, OP_DELAY, 2, OP_PLAY_MODE, \
        PLAY_LOOP, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, WORKER_END
#define WORKER_DYING(n)                                                                                     \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(97), OP_DIRECTION_OFFSET, 4, OP_DELAY, 2, OP_PLAY_MODE, \
        PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 2, 1, WORKER_END
// A working action of `n` played once, one frame a tick.
#define WORKER_ONCE(n)                                                                                      \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(97), OP_DIRECTION_OFFSET, 4, OP_DELAY, 1, OP_PLAY_MODE, \
        PLAY_HOLD_LAST, OP_FRAME_LIST
#define WORKER_SIX 0, 1, 2, 3, 4, 5

inline constexpr uint8_t SCAVENGER_ROBOT[] = {
    WORKER_HEAD,
    WORKER_STAND(0),
    WORKER_WALK(1),
    WORKER_DYING(6),
    WORKER_ONCE(8), WORKER_SIX, 5, 5, WORKER_END,
    WORKER_ONCE(9), 5, 4, 3, 2, 1, 0, 0, 0, WORKER_END,
    OP_END, 0,
};

// 40 frames: the take on frame 20, the throw on frame 36.
inline constexpr uint8_t FRIBULAN_HARVESTER[] = {
    WORKER_HEAD,
    WORKER_STAND(0),
    WORKER_WALK(1),
    WORKER_ONCE(4), WORKER_SIX, WORKER_SIX, WORKER_SIX, WORKER_SIX, WORKER_SIX, WORKER_SIX, 0, 1, 2, 3, WORKER_END,
    WORKER_DYING(6),
    OP_END, 0,
};

// 10 frames: the shot on frame 5.
inline constexpr uint8_t FRIBULAN_ORGE[] = {
    WORKER_HEAD,
    WORKER_STAND(0),
    WORKER_WALK(1),
    WORKER_ONCE(4), WORKER_SIX, 5, 4, 3, 2, WORKER_END,
    WORKER_DYING(6),
    OP_END, 0,
};

// 0 idle beside the litter or the post, 1 sweeping.
inline constexpr uint8_t CLEANING_DROID[] = {
    WORKER_HEAD,
    WORKER_STAND(0),
    WORKER_WALK(1),
    WORKER_DYING(6),
    OP_END, 0,
};

#define COMPANION_LOOK(n)                                                                                   \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(1), OP_DIRECTION_OFFSET, 4, OP_DELAY, 2, OP_PLAY_MODE, \
        PLAY_LOOP, OP_FRAME_LIST, WORKER_SIX, WORKER_SIX, 0, 1, 2, 3, WORKER_END
#define COMPANION_DYING(n)                                                                                   \
    OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, WORKER_W(97), OP_DIRECTION_OFFSET, 4, OP_DELAY, 1, OP_PLAY_MODE, \
        PLAY_HOLD_LAST, OP_FRAME_LIST, WORKER_SIX, WORKER_END

inline constexpr uint8_t COMPANION[] = {
    WORKER_HEAD,
    // The walk shows the look's still frame, which the behaviour sets.
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, WORKER_W(1), OP_DIRECTION_OFFSET, 4, OP_DELAY, 2, OP_PLAY_MODE, PLAY_FROZEN,
    OP_FRAME_LIST, WORKER_SIX, 0, 1, 2, 3, WORKER_END,
    COMPANION_LOOK(1), COMPANION_LOOK(2), COMPANION_LOOK(3), COMPANION_LOOK(4), COMPANION_LOOK(5),
    COMPANION_LOOK(6), COMPANION_LOOK(7), COMPANION_LOOK(8), COMPANION_LOOK(9), COMPANION_LOOK(10),
    COMPANION_DYING(11), COMPANION_DYING(12), COMPANION_DYING(13), COMPANION_DYING(14), COMPANION_DYING(15),
    COMPANION_DYING(16), COMPANION_DYING(17), COMPANION_DYING(18), COMPANION_DYING(19), COMPANION_DYING(20),
    OP_END, 0,
};

#undef COMPANION_LOOK
#undef COMPANION_DYING
#undef WORKER_SIX
#undef WORKER_ONCE
#undef WORKER_DYING
#undef WORKER_WALK
#undef WORKER_STAND
#undef WORKER_HEAD
#undef WORKER_END
#undef WORKER_W

}  // namespace worker_animations
