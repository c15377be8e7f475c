#pragma once
#include <cstdint>

class Minimap {
public:
    static constexpr int32_t PREVIEW_SIZE = 250;
    // Size of the packed preview: a 256-colour palette and 62,500 indices.
    static constexpr int32_t PACKED_PREVIEW_BYTES = 63012;

    // The preview a map file carries; also where it is packed and unpacked.
    uint16_t previewPicture[PREVIEW_SIZE * PREVIEW_SIZE] = {};

    // Renders the map area (x, y, width, height) into previewPicture.
    void renderFullImage(int32_t x, int32_t y, int32_t width, int32_t height);
    // Packs previewPicture in place; returns the packed size.
    int32_t packPreview();
    // Expands a packed preview at the start of previewPicture in place.
    void unpackPreview();

    // Set when the panel must be drawn even if the view has not moved.
    int32_t redrawRequest = 0;
    int32_t blendLevel = 0;
    // What the progressive redraw paints (1 everything), and its row.
    int32_t redrawMode = 0;
    int32_t redrawRow = 0;

    // The minimap panel in the rectangle (x, y, width, height) of the 2-D target.
    void drawFrame(int32_t x, int32_t y, int32_t width, int32_t height);
    void drawTerrainRows(int32_t firstRow, int32_t rowCount);
    void drawRowsHook(int32_t firstRow, int32_t rowCount);
    // Sets the redraw mode and restarts the progressive redraw at row 0.
    void restartRedraw(int32_t mode);
};

extern Minimap gMinimap;
