#pragma once
// Small render targets for graphics tests: memory with a margin around the
// open rows, handed to GfxManager in place of the display's surfaces.
#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/render_target.h"
#include "support/sprite_set_writer.h"

namespace support {

struct TestSurface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // pixels
    int32_t rowsAbove = 0;
    int32_t rowsBelow = 0;
    std::vector<uint16_t> memory;

    TestSurface() = default;
    TestSurface(int32_t w, int32_t h, int32_t pitchPixels, int32_t above, int32_t below, uint16_t fill = 0);

    uint16_t* origin() { return memory.data() + static_cast<size_t>(rowsAbove) * pitch; }
    uint16_t& at(int32_t x, int32_t y) { return origin()[static_cast<ptrdiff_t>(y) * pitch + x]; }
    TargetSurface view();
};

// Makes a palette the one the palette blitters use while gDrawState names
// set 0 (as after a reset) with palette index 0: palette 0 of slot 0's head,
// a slot no set is ever loaded into.
void installPalette(const uint16_t* palette);

// Makes the pixel format active everywhere the engine reads it: the
// display's word and the blend table.
void usePixelFormat(uint32_t format);

// Loads sets into their slots through their written files, numbering their
// images one after another from 1 in the order given; false when the store
// refuses one.
bool loadSets(const std::vector<std::pair<int32_t, Gm2Set>>& sets);

}  // namespace support
