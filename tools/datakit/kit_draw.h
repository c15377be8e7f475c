#pragma once
// Drawing the kit's images: a grid of cells (5-5-5 colours, palette indices
// or support::CELL_CLEAR) with a few shapes.
#include <cstdint>
#include <vector>

#include "gfx/sprite_set_file.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"

namespace datakit {

struct Cells {
    int32_t w = 0;
    int32_t h = 0;
    std::vector<int32_t> v;

    Cells(int32_t width, int32_t height, int32_t fill = support::CELL_CLEAR)
        : w(width), h(height), v(static_cast<size_t>(width) * height, fill) {}
    void set(int32_t x, int32_t y, int32_t value) {
        if (x >= 0 && y >= 0 && x < w && y < h) v[static_cast<size_t>(y) * w + x] = value;
    }
    void rect(int32_t x, int32_t y, int32_t rw, int32_t rh, int32_t value) {
        for (int32_t j = y; j < y + rh; ++j)
            for (int32_t i = x; i < x + rw; ++i) set(i, j, value);
    }
    void frame(int32_t x, int32_t y, int32_t rw, int32_t rh, int32_t value) {
        rect(x, y, rw, 1, value);
        rect(x, y + rh - 1, rw, 1, value);
        rect(x, y, 1, rh, value);
        rect(x + rw - 1, y, 1, rh, value);
    }
    // A filled disc; value(dx, dy) gives each cell's value.
    template <class F>
    void disc(int32_t cx, int32_t cy, int32_t r, F value) {
        for (int32_t y = cy - r; y <= cy + r; ++y)
            for (int32_t x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, value(x - cx, y - cy));
    }
};

using support::rgb555;

inline support::Gm2Image streamImage(uint32_t kind, const Cells& c) {
    return support::gm2StreamImage(kind, c.w, c.h, c.v);
}

// A set of `images` w x h colour images, image k drawn by draw(k, cells).
template <class Draw>
support::Gm2Set drawnSet(int32_t images, int32_t w, int32_t h, Draw draw) {
    support::Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t k = 0; k < images; ++k) {
        Cells c(w, h);
        draw(k, c);
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// Text in the kit's own glyphs (the faces of its font sets), centred on
// centreX with its baseline at baselineY, in a size 0-4 (kit_text.cpp).
void drawCaption(Cells& cells, const char* text, int32_t centreX, int32_t baselineY, int32_t size, bool glow);

// A dialog's close box as its backdrop shows it: a 12 x 12 square with a
// cross, at the close control's place. The close box's own set draws the
// lit square over it only while the pointer is on it, so without the mark
// the box would be an invisible spot of the plate.
constexpr int32_t CLOSE_BOX_SIZE = 12;
inline void closeMark(Cells& c, int32_t x, int32_t y, bool lit = false, int32_t w = CLOSE_BOX_SIZE,
                      int32_t h = CLOSE_BOX_SIZE) {
    c.rect(x, y, w, h, lit ? rgb555(28, 6, 6) : rgb555(16, 3, 3));
    c.frame(x, y, w, h, lit ? rgb555(31, 24, 24) : rgb555(24, 14, 14));
    // The cross's two strokes, corner to corner of a square in the middle.
    const int32_t side = (w < h ? w : h) - 6;
    const int32_t left = x + (w - side) / 2, top = y + 3;
    for (int32_t i = 0; i < side; ++i) {
        c.set(left + i, top + i, rgb555(31, 31, 31));
        c.set(left + side - 1 - i, top + i, rgb555(31, 31, 31));
    }
}

// A ramp of 256 colours between two 5-5-5 colours.
support::Palette rampPalette(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1);

}  // namespace datakit
