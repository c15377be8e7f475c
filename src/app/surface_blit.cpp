/*
 * Copies rectangles between 16-bit surfaces, and cuts rectangle pairs to a screen. blitRect takes
 * one of two paths: equal sizes are clipped as a pair and copied row by row, other sizes are
 * sampled pixel by pixel with the bounds tested on the way. Rows that really differ are reported
 * through the optional RowSpan, which grows to one span covering them all.
 */
#include "app/surface_blit.h"

#include <cstring>

namespace {

bool usable(const Surface16& s) { return s.pixels != nullptr && s.width > 0 && s.height > 0 && s.pitchPixels >= s.width; }

// Moves the edges of `a` inside 0..limit, moving `b`'s matching edges alike.
void cutPair(DisplayRect* a, DisplayRect* b, int32_t limitX, int32_t limitY) {
    // An a->left of -5 becomes 0 and a b->left of 10 becomes 15, so the remaining pixels still
    // match up.
    if (a->left < 0) {
        b->left -= a->left;
        a->left = 0;
    }
    if (a->top < 0) {
        b->top -= a->top;
        a->top = 0;
    }
    if (a->right > limitX) {
        b->right -= a->right - limitX;
        a->right = limitX;
    }
    if (a->bottom > limitY) {
        b->bottom -= a->bottom - limitY;
        a->bottom = limitY;
    }
}

uint16_t* at(const Surface16& s, int32_t x, int32_t y) {
    return s.pixels + static_cast<int64_t>(y) * s.pitchPixels + x;
}

}  // namespace

void blitRect(const Surface16& to, DisplayRect destination, const Surface16& from, DisplayRect source,
              RowSpan* changed) {
    if (!usable(to) || !usable(from)) return;
    if (destination.width() <= 0 || destination.height() <= 0 || source.width() <= 0 || source.height() <= 0) return;

    if (destination.width() == source.width() && destination.height() == source.height()) {
        cutPair(&destination, &source, to.width, to.height);
        // The second cut only moves destination edges inward, so the first cut still holds.
        // Rectangles wholly outside end up with a width or height of zero or less, caught below.
        cutPair(&source, &destination, from.width, from.height);
        int32_t w = destination.width();
        int32_t h = destination.height();
        if (w <= 0 || h <= 0) return;
        const size_t bytes = static_cast<size_t>(w) * 2;
        for (int32_t row = 0; row < h; ++row) {
            uint16_t* out = at(to, destination.left, destination.top + row);
            const uint16_t* in = at(from, source.left, source.top + row);
            if (changed != nullptr) {
                if (std::memcmp(out, in, bytes) == 0) continue;
                changed->add(destination.top + row);
            }
            // memmove, since the two row ranges may overlap when both surfaces share pixels.
            std::memmove(out, in, bytes);
        }
        return;
    }

    // Stretching: each destination pixel inside `to` takes the nearest
    // source pixel, if that lies inside `from`.
    int64_t dw = destination.width();
    int64_t dh = destination.height();
    int64_t sw = source.width();
    int64_t sh = source.height();
    int32_t x1 = destination.left < 0 ? 0 : destination.left;
    int32_t y1 = destination.top < 0 ? 0 : destination.top;
    int32_t x2 = destination.right > to.width ? to.width : destination.right;
    int32_t y2 = destination.bottom > to.height ? to.height : destination.bottom;
    for (int32_t y = y1; y < y2; ++y) {
        // Measured from the uncut destination top, so clipping does not shift the picture. Two
        // source rows stretched over four give 0, 0, 1, 1.
        int64_t sy = source.top + (static_cast<int64_t>(y - destination.top) * sh) / dh;
        if (sy < 0 || sy >= from.height) continue;
        uint16_t* out = at(to, 0, y);
        const uint16_t* in = at(from, 0, static_cast<int32_t>(sy));
        bool rowChanged = false;
        for (int32_t x = x1; x < x2; ++x) {
            int64_t sx = source.left + (static_cast<int64_t>(x - destination.left) * sw) / dw;
            if (sx < 0 || sx >= from.width) continue;
            // Compared before the store below, which would otherwise hide the difference.
            rowChanged |= out[x] != in[sx];
            out[x] = in[sx];
        }
        if (rowChanged && changed != nullptr) changed->add(y);
    }
}

// The result can be inside out: left 900, right 1000 on a screen 800 wide gives right 800 and
// width -100, which blitRect ignores.
void clipToScreen(DisplayRect* destination, DisplayRect* source, int32_t screenWidth, int32_t screenHeight) {
    cutPair(destination, source, screenWidth, screenHeight);
}
