#pragma once
// Points of the game screen where the map view's pick takes a given thing,
// found as a player finds them: the pointer rests on each point tried in
// turn, a frame each, until the view picks it. The view is brought over the
// thing first.
#include <cstdint>

#include "support/headless_game.h"

namespace support {

// A point that picks the structure: points around its centre tile.
bool structurePoint(HeadlessGame& game, int32_t structure, int32_t* sx, int32_t* sy);
// A point that picks part k of the structure (its animated object) for a
// click on the structure: points around the part's tile.
bool structurePartPoint(HeadlessGame& game, int32_t structure, int32_t k, int32_t* sx, int32_t* sy);
// A point that picks the peep: points above its tile, where its sprite
// stands.
bool peepPoint(HeadlessGame& game, int32_t peep, int32_t* sx, int32_t* sy);

}  // namespace support
