#include "world/minimap.h"

Minimap gMinimap;

void Minimap::drawTerrainRows(int32_t, int32_t) {
    // TODO: the minimap.
}

void Minimap::drawRowsHook(int32_t, int32_t) {
    // TODO: the minimap.
}

void Minimap::drawFrame(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the minimap panel.
    redrawRequest = 0;
}
