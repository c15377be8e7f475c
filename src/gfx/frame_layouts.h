#pragma once
// The screen-frame layouts: the parts of the interface frame that lie over
// the world view, in coordinates of the centred 800 x 600 area. Layouts 0-2
// are the in-game frame at 800 x 600, 1024 x 768 and 1280 x 1024.
#include <cstdint>

struct FrameLayoutRect {
    int32_t x, y, width, height;
};

constexpr int32_t FRAME_LAYOUT_COUNT = 11;
constexpr int32_t FRAME_LAYOUT_RECTS = 10;

// Each list ends at a rectangle with x = -1.
extern const FrameLayoutRect FRAME_LAYOUTS[FRAME_LAYOUT_COUNT][FRAME_LAYOUT_RECTS];
