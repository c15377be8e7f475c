#pragma once
// What the flying aliens share: their working words, the alien-presence
// count near player 1's base, the swarm steering, the height bob, the
// base-distance reaction and the small turns and tests every alien makes.
// Their behaviours are FlyRecord members (fly_swarms.cpp, fly_acidwings.cpp,
// fly_hosts.cpp, fly_ground_aliens.cpp).
#include <cstdint>

#include "flies/fly_record.h"
#include "session/game_session.h"

// The aliens' working words (see the layout table in fly_record.h).
enum FlyAlienWord : int32_t {
    FLY_WORD_GOAL_X = 26,           // i32, burnfly, wasp, archangel
    FLY_WORD_GOAL_Y = 28,           // i32
    FLY_WORD_GOAL_Z = 30,           // i32
    FLY_WORD_SWARM_COUNTER = 32,    // burnfly: ticks without leader; wasp: life left
    FLY_WORD_BOB_STEP = 33,         // f32: -1, 0 or +1
    FLY_WORD_BOB_COUNTDOWN = 35,
    FLY_WORD_TURN = 36,
    FLY_WORD_NEST_X = 37,           // i32, acidwing
    FLY_WORD_NEST_Y = 39,           // i32
    FLY_WORD_ATTACK_X = 41,         // acidwing
    FLY_WORD_ATTACK_Y = 42,
    FLY_WORD_WANDER_LENGTH = 43,
    FLY_WORD_EGG_LAID = 44,
    FLY_WORD_ATTACK_TIMER = 45,     // host
    FLY_WORD_STRIKE_COOLDOWN = 46,
    FLY_WORD_ESCORTS = 47,          // host: 3 x (slot, respawn timer, u32 serial)
    FLY_WORD_TURN_COUNTDOWN = 59,   // stripper, rock hopper
    FLY_WORD_LAY_COUNTER = 60,      // rock hopper mother
    FLY_WORD_PROVOKED = 61,
    FLY_WORD_ROAM_TIMER = 62,
    FLY_WORD_PHASE = 63,
    FLY_WORD_RALLY_X = 64,
    FLY_WORD_RALLY_Y = 65,
};

constexpr int32_t HOST_ESCORTS = 3;
constexpr int32_t ESCORT_WORDS = 4;
constexpr int16_t ESCORT_RESPAWN_TICKS = 2400;
constexpr int16_t STRIKE_BACK_COOLDOWN = 200;
constexpr int32_t HOST_ATTACK_TICKS = 100;

// The fly types of this file's behaviours.
enum FlyAlienType : int32_t {
    FLY_ALIEN_BURNFLY = 11,
    FLY_ALIEN_WASP = 21,
    FLY_ALIEN_SWARM_LEADER = 27,
    FLY_ALIEN_MARSH_FAIRY = 32,
    FLY_ALIEN_ACIDWING = 49,
    FLY_ALIEN_STRIPPER = 50,
    FLY_ALIEN_HOST = 51,
    FLY_ALIEN_ARCHANGEL = 52,
    FLY_ALIEN_ACIDWING_POD = 55,
    FLY_ALIEN_ROCK_HOPPER = 56,
    FLY_ALIEN_ROCK_HOPPER_MOTHER = 57,
    FLY_ALIEN_ACID_DROP = 59,
};

namespace fly_aliens {

inline int32_t wordI32(const FlyRecord& f, int32_t w) { return static_cast<int32_t>(f.typeU32(w)); }
inline void setWordI32(FlyRecord& f, int32_t w, int32_t v) { f.setTypeU32(w, static_cast<uint32_t>(v)); }

// An age word one tick older; it stays at the top of its range.
inline int16_t bumpAge(int16_t& age) {
    if (age < INT16_MAX) ++age;
    return age;
}

// A heading brought into 0-360.
float wrapHeading(float h);
// Moves the heading n degrees towards the bearing b, the shorter way.
void turnTowards(FlyRecord& f, float b, float n);
// The height follows the float height, truncated.
void syncHeight(FlyRecord& f);
// The live fly in the slot that still carries the serial; null otherwise.
FlyRecord* flyWithSerial(int32_t slot, uint32_t serial);
// The fly's parent words (slot, serial) as a fly.
FlyRecord* parentFly(const FlyRecord& f);

// Off any area mark and 1-39 steps from player 1's structures: both words
// of the session's tick tally pair rise by 1.
void countPresence(const FlyRecord& f);
// Raises both words of the tally pair.
void raiseTallyPair();

// The steering of burnflies (wasp false) and wasps towards (vx, vy).
void swarmSteer(FlyRecord& f, int32_t vx, int32_t vy, bool wasp);
// The height bob after the steering; returns +1 rising, -1 sinking, 0 level.
int32_t heightBob(FlyRecord& f, float lower, float upper);

// Player 1's base distance at the fly's cell (0 off the map).
int32_t baseDistanceAt(const FlyRecord& f);

}  // namespace fly_aliens
