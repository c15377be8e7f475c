#pragma once
// The diamond map of 500 rows and everything kept per tile.
#include <cstdint>

class MapGrid {
public:
    int32_t playableSize = 500;
    int32_t tileCursorMode = 0;
    // The view rotation: 0, 2, 4 or 6, in eighths of a turn.
    int32_t rotation = 0;

    void resetWorld();
    void setPlayableSize(int32_t size);
    void requestRebuild();
    void setTileCursorMode(int32_t mode);
};

extern MapGrid gMapGrid;
