/*
 * Gives graphics tests a pixel buffer to draw into and puts palettes, pixel format and sprite sets
 * straight into the engine's globals.
 */
#include "support/gfx_fixtures.h"

#include "app/display.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"

namespace support {

TestSurface::TestSurface(int32_t w, int32_t h, int32_t pitchPixels, int32_t above, int32_t below, uint16_t fill)
    : width(w), height(h), pitch(pitchPixels), rowsAbove(above), rowsBelow(below),
      memory(static_cast<size_t>(above + h + below) * pitchPixels, fill) {}

// The view points into memory, so it holds only while the surface lives and memory is not resized.
// Pitch turns from pixels to bytes, two for each pixel.
TargetSurface TestSurface::view() {
    TargetSurface s;
    s.pixels = origin();
    s.width = width;
    s.height = height;
    s.pitch = pitch * 2;
    s.rowsAbove = rowsAbove;
    s.rowsBelow = rowsBelow;
    return s;
}

void installPalette(const uint16_t* palette) {
    uint16_t* to = gGfxManager.headPalette(0, 0);
    for (int i = 0; i < 256; ++i) to[i] = palette[i];
}

void usePixelFormat(uint32_t format) {
    gDisplay.pixelFormat = format;
    gGfxManager.buildBlendTable(format);
}

bool loadSets(const std::vector<std::pair<int32_t, Gm2Set>>& sets) {
    int32_t next = 1;
    for (const auto& [slot, set] : sets) {
        // With sets of 10 and 5 images, the first images are 1 and 11.
        gImageTables.setFirstImage[slot] = next;
        const std::vector<uint8_t> file = writeGm2(set);
        if (!gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), 0)) return false;
        next += gGfxManager.setHead(slot).imageCount;
    }
    return true;
}

}  // namespace support
