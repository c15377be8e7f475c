#pragma once
// The 1280 x 1024 display and back buffer the drawing benchmarks draw into,
// in the 565 pixel format they set up.
#include <cstdint>
#include <vector>

#include "app/display.h"
#include "gfx/gfx_manager.h"

inline std::vector<uint16_t>& benchBackBuffer() {
    static std::vector<uint16_t> pixels(static_cast<size_t>(BACK_BUFFER_WIDTH) * (BACK_BUFFER_ROWS + 2));
    return pixels;
}

inline std::vector<uint16_t>& benchDisplayPixels() {
    static std::vector<uint16_t> pixels(static_cast<size_t>(1280) * 1024);
    return pixels;
}

// Points the graphics manager at the two buffers (a guard row above and
// below the back buffer) and sets the display to 1280 x 1024.
inline void useBenchDisplay() {
    TargetSurface back;
    back.pixels = benchBackBuffer().data() + BACK_BUFFER_WIDTH;
    back.width = BACK_BUFFER_WIDTH;
    back.height = BACK_BUFFER_ROWS;
    back.pitch = BACK_BUFFER_WIDTH * 2;
    back.rowsAbove = 1;
    back.rowsBelow = 1;
    TargetSurface display;
    display.pixels = benchDisplayPixels().data();
    display.width = 1280;
    display.height = 1024;
    display.pitch = 1280 * 2;
    gGfxManager.useSurfaces(display, back);
    gDisplay.displaySize = DISPLAY_1280X1024;
    gDisplay.modeWidth = 1280;
    gDisplay.modeHeight = 1024;
}
