#pragma once
// The diamond map of 500 rows and everything kept per tile.
#include <cstdint>

// Tiles of the diamond map: 500 rows of 2, 4 … 500 … 4, 2 tiles.
constexpr int32_t MAP_SIZE = 500;
constexpr int32_t MAP_TILE_COUNT = 125500;

// TileFlag bits.
constexpr uint32_t TILE_STRUCTURE_SOLID = 0x400;

// True when tile (x, y) lies on the diamond: |x - 249.5| + |y - 249.5| <= 250.
bool isDiamondTile(int32_t x, int32_t y);

class MapGrid {
public:
    int32_t playableSize = 500;
    int32_t tileCursorMode = 0;
    // The view rotation (MapRotation): 0, 2, 4 or 6, in eighths of a turn.
    int32_t rotation = 0;

    // Per tile, by slot.
    uint32_t tileFlags[MAP_TILE_COUNT] = {};
    // The first animated structure part on the tile; 0 none.
    uint16_t animObjectHead[MAP_TILE_COUNT] = {};

    void resetWorld();
    void setPlayableSize(int32_t size);
    void requestRebuild();
    void setTileCursorMode(int32_t mode);
    // The height at which a unit stands on the tile of a slot.
    int32_t getStandingHeight(int32_t slot) const;

    // Back to the state after construction, without a large temporary.
    void reset();
};

extern MapGrid gMapGrid;
