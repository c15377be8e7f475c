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
// players 2-4 (376,500 bytes, packed) and the decay sweep's cursor (4 bytes).
constexpr int16_t FOG_OTHER_PLAYERS_BLOCK = 3200;
constexpr int16_t DECAY_CURSOR_BLOCK = 3201;

void addWorldSaveBlocks(SaveBlockList& list);
