#pragma once
// Render targets: where the blitters draw and which rows they may touch.
#include <cstddef>
#include <cstdint>

enum : int32_t {
    TARGET_DISPLAY = 0,      // the display surface
    TARGET_BACK_BUFFER = 1,  // the 1656-wide world canvas
    TARGET_SCRATCH = 2,      // the control-graphics scratch image
};

// Rows of the back buffer open to drawing; the surface keeps one more row
// above and below them for spill.
constexpr int32_t BACK_BUFFER_ROWS = 1076;

// A 16-bit surface as the blitters see it.
struct TargetSurface {
    uint16_t* pixels = nullptr;  // row 0, column 0
    int32_t width = 0;           // pixels per row; a negative x wraps by this much
    int32_t height = 0;          // rows open to drawing
    int32_t pitch = 0;           // bytes per row
    int32_t rowsAbove = 0;       // rows of memory above row 0 that spill may reach
    int32_t rowsBelow = 0;       // rows of memory below the last open row
};

// One blit's destination after the target choice.
struct BlitTarget {
    uint16_t* pixels = nullptr;  // row 0, column 0; null draws nothing
    ptrdiff_t pitch = 0;         // in pixels
    int32_t width = 0;
    int32_t rowMin = 0;          // rows rowMin .. rowMax - 1 may be drawn
    int32_t rowMax = 0;
    int64_t lowest = 0;          // pixel offsets from `pixels` that the memory
    int64_t highest = 0;         // holds: lowest .. highest - 1
    bool wrapNegativeX = false;  // the back buffer: x < 0 lands on the row above
};
