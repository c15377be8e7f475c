#include "world/minimap.h"

#include "app/call_trace.h"

Minimap gMinimap;

void Minimap::drawTerrainRows(int32_t, int32_t) {
    // TODO: the minimap.
}

void Minimap::drawRowsHook(int32_t, int32_t) {
    // TODO: the minimap.
}

void Minimap::renderFullImage(int32_t, int32_t, int32_t, int32_t) {
    // TODO: draw the map into the preview.
    for (uint16_t& p : previewPicture) p = 0;
}

int32_t Minimap::packPreview() {
    // TODO: the palette and index image; a blank picture packs to zeros.
    auto* bytes = reinterpret_cast<uint8_t*>(previewPicture);
    for (int32_t i = 0; i < PACKED_PREVIEW_BYTES; ++i) bytes[i] = 0;
    return PACKED_PREVIEW_BYTES;
}

void Minimap::unpackPreview() {
    // TODO: expand the palette and index image.
}

void Minimap::restartRedraw(int32_t mode) {
    // TODO: the progressive redraw that reads these.
    app::traceCall("Minimap::restartRedraw", mode);
    redrawMode = mode;
    redrawRow = 0;
}

void Minimap::drawFrame(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the minimap panel.
    redrawRequest = 0;
}

