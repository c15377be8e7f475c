#pragma once
// The isometric world view: projection, scrolling, drawing and picking.
#include <cstdint>

class MapView {
public:
    int32_t lastTickOfFrame = 0;
    int32_t halfSize = 0;
    int32_t screenOriginX = 0;
    int32_t screenOriginY = 0;

    void clampScroll();
    void resetVisibleLightAndMarks();
    void drawWorld();
    void pickAtScreen(int32_t x, int32_t y);
    void reapplyHalfSize();
};

extern MapView gMapView;
