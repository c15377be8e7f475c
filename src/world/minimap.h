#pragma once
#include <cstdint>

class Minimap {
public:
    // Set when the panel must be drawn even if the view has not moved.
    int32_t redrawRequest = 0;
    int32_t blendLevel = 0;

    // The minimap panel in the rectangle (x, y, width, height) of the 2-D target.
    void drawFrame(int32_t x, int32_t y, int32_t width, int32_t height);
    void drawTerrainRows(int32_t firstRow, int32_t rowCount);
    void drawRowsHook(int32_t firstRow, int32_t rowCount);
};

extern Minimap gMinimap;
