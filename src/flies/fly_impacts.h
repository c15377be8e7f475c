#pragma once
// What a fly strikes on entering its tile, between its placement and its
// linking into the tile's list.
#include <cstdint>

struct FlyRecord;

// The projectile exemption, the area hit test of armed types and the ground
// impact by type, for a fly whose cell has just been found; 0 when its
// flight must stop for this tick (a meteor that struck), else 1.
int32_t strikeOnEntry(FlyRecord& fly);
