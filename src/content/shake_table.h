#pragma once
// How far the world view shakes sideways, in pixels, at each step of a
// quake: the quake counter of the running game indexes it.
#include <array>
#include <cstdint>

constexpr int32_t SHAKE_TABLE_SIZE = 300;

extern const std::array<int8_t, SHAKE_TABLE_SIZE> SHAKE_TABLE;

// The entry for a quake counter, which is held to 0-299 first: a saved game
// may carry any value.
int32_t shakeOffset(int32_t quakeCounter);
