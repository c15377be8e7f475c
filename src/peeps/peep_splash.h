#pragma once
// Splash ground: where a walking peep that would cast a shadow splashes
// instead (the tile bit the map painter calls field A).
#include "world/tile_flags.h"

constexpr uint32_t TILE_SPLASH_GROUND = TILE_FIELD_A;
