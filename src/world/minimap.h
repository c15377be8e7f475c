#pragma once
// The minimap: a 250 x 250 picture of the whole map coloured by what lies on
// each tile and darkened by the local player's fog, redrawn a tenth per
// panel draw while a redraw runs; the panel that shows it with the units and
// the view frame; and the preview picture map files carry, packed to a
// 256-colour palette. All of it is view state: nothing in the simulation
// reads it.
#include <cstdint>

constexpr int32_t MINIMAP_BLIP_SLOTS = 20;

// Panel draw flags.
constexpr int32_t MINIMAP_CENTRE = 1;
constexpr int32_t MINIMAP_VIEW_FRAME = 2;
constexpr int32_t MINIMAP_HALF_DENSITY = 4;

struct MinimapBlip {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t time = 0;
};

// A 16-bit surface a panel is drawn into (pitch in pixels).
struct MinimapSurface {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

class Minimap {
public:
    static constexpr int32_t PREVIEW_SIZE = 250;
    static constexpr int32_t PICTURE_PIXELS = PREVIEW_SIZE * PREVIEW_SIZE;
    // Size of the packed preview: a 256-colour palette and 62,500 indices.
    static constexpr int32_t PACKED_PREVIEW_BYTES = 63012;
    static constexpr int32_t PALETTE_BYTES = 512;

    // Set when the panel must be drawn even if the view has not moved.
    int32_t redrawRequest = 0;
    int32_t lastCentreColumn = 0;
    int32_t lastCentreRow = 0;
    // Cleared by every panel draw; the in-game screen reads it.
    int32_t panelDrawnFlag = 0;
    int32_t firstRow = 0;
    int32_t firstColumn = 0;
    // The geometry of the last panel draw, for mapping clicks (scaleX and
    // scaleY stay 0 until the first one).
    int32_t panelWidth = 0;
    int32_t panelHeight = 0;
    int32_t scaleX = 0;
    int32_t scaleY = 0;
    int32_t panelX = 0;
    int32_t panelY = 0;
    int32_t density = 1;
    // The next tenth of the progressive redraw (0-90), and non-zero while
    // one runs (1 everything).
    int32_t nextBand = 0;
    int32_t redrawMode = 0;
    int32_t dotPhase = 0;
    // 0 copies the picture into the panel, 1-32 blends it over what is
    // there; back to 0 after each draw.
    int32_t blendLevel = 0;
    // Rows of 250 pixels in the display's pixel format.
    uint16_t picture[PICTURE_PIXELS] = {};
    // The preview a map file carries; also where it is packed and unpacked.
    uint16_t previewPicture[PICTURE_PIXELS] = {};
    MinimapBlip blips[MINIMAP_BLIP_SLOTS] = {};
    int32_t blipCount = 0;
    // The rotation of the last full redraw; -1 none yet.
    int32_t drawnRotation = -1;

    void reset();

    // Sets the redraw mode and restarts the progressive redraw at band 0.
    void restartRedraw(int32_t mode);
    // Redraw the picture rows from first % to (first + count) % of the
    // screen rows.
    void drawTerrainRows(int32_t first, int32_t count);
    void drawRowsHook(int32_t first, int32_t count);
    // The same rows coloured by the editor's area marks.
    void drawAreaMarkRows(int32_t first, int32_t count);
    // The tile's picture colour in the display's pixel format, with fog.
    uint16_t tileColour(int32_t slot) const;
    uint16_t areaMarkColour(int32_t slot) const;

    // The per-frame panel in the rectangle (x, y, width, height) of the
    // current 2-D target; drawn only when the view moved or a redraw was
    // asked for.
    void drawFrame(int32_t x, int32_t y, int32_t width, int32_t height);
    // The panel itself, into any surface.
    void drawPanel(const MinimapSurface& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t flags,
                   int32_t centreColumn, int32_t centreRow, int32_t sx, int32_t sy);
    // The mouse position inside the last panel as the view's scroll.
    void scrollViewToClick();

    // Renders the map area (x, y, width, height) into previewPicture.
    void renderFullImage(int32_t x, int32_t y, int32_t width, int32_t height);
    // Packs previewPicture into a palette and index image at its start;
    // returns the packed size.
    int32_t packPreview();
    // Expands a packed preview at the start of previewPicture.
    void unpackPreview();

    // Drops the oldest blip older than 20 seconds (one per call).
    void expireBlips();

private:
    template <typename Colour>
    void drawRows(int32_t first, int32_t count, Colour colour);
};

extern Minimap gMinimap;
