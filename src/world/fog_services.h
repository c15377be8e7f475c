#pragma once
// What the structures on the grid ask of the fog of war (one map per
// player 1-4).
#include <cstdint>

// The fog of a player's map at a slot (255 unseen); for a player outside
// 1-4 the lowest of the four maps.
uint8_t fogOfPlayerAt(int32_t player, int32_t slot);
// Fog 255 around a structure again (its footprint and a margin of 34
// tiles, 1 for corridors) on its owner's map, and the fog-changed flag.
void refogAroundStructure(int32_t structure);
