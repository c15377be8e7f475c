#pragma once
// The world's blocks of the game-state block list: the map grid arrays, the
// view and the vegetation.
#include <cstdint>

class SaveBlockList;

// Blocks of the list that other owners' loads ask about: the second tile
// flags (the structures' entrance marks among them) and player 1's fog.
constexpr int16_t TILE_FLAGS_2_BLOCK = 3019;
constexpr int16_t FOG_PLAYER_1_BLOCK = 3031;

// Blocks of our own, outside every id of the game-state list: the fog of
// players 2-4 (376,500 bytes, packed), the decay sweep's cursor (4 bytes),
// and the rebuild passes' state: the tiles' rebuild marks (125,500 bytes,
// packed) and the pending rows with the two pass counts (16 bytes). Without
// the last two a loaded game restamps other tiles than the game that went
// on would, and its ground sprites part from it.
constexpr int16_t FOG_OTHER_PLAYERS_BLOCK = 3200;
constexpr int16_t DECAY_CURSOR_BLOCK = 3201;
constexpr int16_t REBUILD_MARKS_BLOCK = 3203;
constexpr int16_t REBUILD_ROWS_BLOCK = 3204;

void addWorldSaveBlocks(SaveBlockList& list);
