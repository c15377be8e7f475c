#pragma once
// The animations of the hunting and attacking creatures, our own on the
// data kit's sample creature set: the actions and frames their behaviours
// wait on. Every kind keeps idle (0), walk (1) and dying (6) as the other
// creatures have them. An action that a behaviour waits to see finished
// plays once and holds its last frame; one whose frames are counted runs at
// two ticks a frame, so that each frame is seen on a tick of its own.
#include <cstdint>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace hunting_animations {

#define HUNT_W(v) static_cast<uint8_t>((v) >> 8), static_cast<uint8_t>((v) & 0xFF)
#define HUNT_END FRAME_LIST_MARK_1, FRAME_LIST_MARK_2
// The head of every script: the sample set in 16 directions.
#define HUNT_HEAD_TURNING(ticks)                                                                            \
    OP_KIND_TAG, 20, OP_SPRITE_SET, HUNT_W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6, \
        OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, ticks
#define HUNT_HEAD HUNT_HEAD_TURNING(0)
#define HUNT_ACTION(n) OP_BEGIN_ACTION, n, OP_FIRST_IMAGE, HUNT_W(1), OP_DIRECTION_OFFSET, 4
#define HUNT_ONCE OP_PLAY_MODE, PLAY_HOLD_LAST
#define HUNT_IDLE HUNT_ACTION(0), OP_FRAME_LIST, 0, HUNT_END
#define HUNT_WALK HUNT_ACTION(1), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, HUNT_END
#define HUNT_DYING                                                                                      \
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, HUNT_W(97), OP_DIRECTION_OFFSET, 4, HUNT_ONCE, OP_FRAME_LIST, 0, 1, \
        2, 1, HUNT_END
// Twelve frames, 0-11.
#define HUNT_TWELVE OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, HUNT_END

// Protoraptor: 2 the charging run, 4 clawing and eating (played once), 5
// the leap (once).
inline constexpr uint8_t PROTORAPTOR[] = {
    HUNT_HEAD, HUNT_IDLE, HUNT_WALK,
    HUNT_ACTION(2), OP_FRAME_LIST, 0, 2, 4, HUNT_END,
    HUNT_ACTION(4), HUNT_ONCE, OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, HUNT_END,
    HUNT_ACTION(5), HUNT_ONCE, OP_FRAME_LIST, 1, 3, 5, 3, HUNT_END,
    HUNT_DYING, OP_END, 0,
};

// Death angel: 4 the shot, loosed on frame 5, played round again while it
// shoots.
inline constexpr uint8_t DEATH_ANGEL[] = {
    HUNT_HEAD, HUNT_IDLE, HUNT_WALK,
    HUNT_ACTION(4), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 4, 3, HUNT_END,
    HUNT_DYING, OP_END, 0,
};

// Orox: 4 the beam, 14 its other idle. The beam starts from attach point
// 0 of the set's images. The heavy beast turns a step a tick, and fires
// only once it faces its target.
inline constexpr uint8_t OROX[] = {
    HUNT_HEAD_TURNING(1), HUNT_IDLE, HUNT_WALK,
    HUNT_ACTION(4), OP_FRAME_LIST, 0, 1, 2, 1, HUNT_END,
    HUNT_DYING,
    HUNT_ACTION(14), OP_FRAME_LIST, 3, 4, 5, 4, HUNT_END,
    OP_END, 0,
};

// Gorilloid: 4 the throw, its projectile leaving on frame 9.
inline constexpr uint8_t GORILLOID[] = {
    HUNT_HEAD, HUNT_IDLE, HUNT_WALK,
    HUNT_ACTION(4), HUNT_TWELVE,
    HUNT_DYING, OP_END, 0,
};

// Protean worm: 1 the surfacing, whose frame 0 picks a target and frame
// 10 decides the spit, resumed at frame 11 after it; 4 the spit (on frame
// 10) and 5 the snap, both played once.
inline constexpr uint8_t PROTEAN_WORM[] = {
    HUNT_HEAD, HUNT_IDLE,
    HUNT_ACTION(1), HUNT_TWELVE,
    HUNT_ACTION(4), HUNT_ONCE, HUNT_TWELVE,
    HUNT_ACTION(5), HUNT_ONCE, HUNT_TWELVE,
    HUNT_DYING, OP_END, 0,
};

// Raider: 0 walking and standing, 1 waiting, 2 falling (once), 3 the wreck
// (once), 4 hiding at the plants.
inline constexpr uint8_t RAIDER[] = {
    HUNT_HEAD,
    HUNT_ACTION(0), OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, HUNT_END,
    HUNT_ACTION(1), OP_FRAME_LIST, 0, HUNT_END,
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, HUNT_W(97), OP_DIRECTION_OFFSET, 4, HUNT_ONCE, OP_FRAME_LIST, 0, 1, 2, 1, HUNT_END,
    HUNT_ACTION(3), HUNT_ONCE, HUNT_TWELVE,
    HUNT_ACTION(4), OP_FRAME_LIST, 2, 3, HUNT_END,
    HUNT_DYING, OP_END, 0,
};

#undef HUNT_TWELVE
#undef HUNT_DYING
#undef HUNT_WALK
#undef HUNT_IDLE
#undef HUNT_ONCE
#undef HUNT_ACTION
#undef HUNT_HEAD
#undef HUNT_HEAD_TURNING
#undef HUNT_END
#undef HUNT_W

}  // namespace hunting_animations
