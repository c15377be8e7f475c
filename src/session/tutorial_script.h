#pragma once
// What the tutorial's script and its world changes look up in the world:
// the player's structures by type, tiles, and what player 1 can see.
#include <cstdint>

struct StructureRecord;

// The slot of the tile (x, y), -1 off the map.
int32_t tutorialTileSlot(int32_t x, int32_t y);
// The player's first live structure of the type; null with none.
StructureRecord* tutorialFirstStructure(int32_t player, int32_t type);
// The tile dx right and dy down of the top-left tile of that structure;
// -1 with none.
int32_t tutorialStructureTile(int32_t player, int32_t type, int32_t dx, int32_t dy);
// Structures of the type in the active state, whoever owns them.
int32_t tutorialCountActive(int32_t type);
// The tile of the first live vegetation of the kind whose fog value in
// player 1's map is below the bound; -1 with none.
int32_t tutorialVisibleVegetationTile(int32_t kind, int32_t fogBelow);
// Whether a live creature of the kind stands where player 1's fog value is
// below the bound.
bool tutorialActiveCreatureSeen(int32_t kind, int32_t fogBelow);
// Puts back what the steps before this one left on this machine (the
// locks, the marks, the centred text), for a game loaded mid-tutorial.
void tutorialReplayLocalEffects(int32_t step);
