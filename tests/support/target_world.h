#pragma once
// What the target searches need of a small world besides the SmallWorld
// builder: structure records with their centre tile and pixel corner, every
// player's fog seen, and the sides of the players.
//
//   support::SmallWorld world;
//   support::seeEverything();
//   support::setSides({0, 1, 2, 3, 4, 9});
//   const int32_t gun = support::putTargetStructure(world, 5, 84, 1, 250, 250);
#include <cstdint>
#include <initializer_list>

namespace support {

class SmallWorld;

// SmallWorld::putStructure with the centre (tile + footprint / 2), its
// slot and the pixel corner of the top-left tile set; returns the slot.
int32_t putTargetStructure(SmallWorld& world, int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y);
// A floor structure's slot under the square (the grid's floor index).
void putFloor(int32_t floorSlot, int32_t x, int32_t y, int32_t size);
// Fog 0 on all four players' maps.
void seeEverything();
// The session's playerSlotMap, players 0-5.
void setSides(std::initializer_list<uint32_t> sides);

}  // namespace support
