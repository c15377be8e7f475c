#pragma once
#include <cstdint>

class Minimap {
public:
    void drawTerrainRows(int32_t firstRow, int32_t rowCount);
    void drawRowsHook(int32_t firstRow, int32_t rowCount);
};

extern Minimap gMinimap;
