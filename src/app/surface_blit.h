#pragma once
// Rectangle copies between the display's 16-bit surfaces: what presenting
// and the back-buffer blits are made of. Every copy is cut to both surfaces,
// so no rectangle, however placed, reads or writes outside them.
#include <cstdint>

// A rectangle of pixels from (left, top) up to but not including
// (right, bottom).
struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const DisplayRect&) const = default;
};

// Rows [top, bottom) of a surface; empty while top >= bottom.
struct RowSpan {
    int32_t top = 0;
    int32_t bottom = 0;

    bool empty() const { return top >= bottom; }
    void add(int32_t row) { add(RowSpan{row, row + 1}); }
    void add(RowSpan rows) {
        if (rows.empty()) return;
        if (empty()) {
            *this = rows;
            return;
        }
        if (rows.top < top) top = rows.top;
        if (rows.bottom > bottom) bottom = rows.bottom;
    }
};

struct Surface16 {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitchPixels = 0;
};

// Copies the source rectangle of `from` into the destination rectangle of
// `to`. Equal sizes copy pixel for pixel, the parts outside either surface
// cut off on both sides alike; different sizes scale to the nearest source
// pixel, as a stretching blit does. With `changed`, the rows of `to` whose
// pixels the copy altered are added to it (a pixel that already held its
// new value is not a change).
void blitRect(const Surface16& to, DisplayRect destination, const Surface16& from, DisplayRect source,
              RowSpan* changed = nullptr);

// Windowed presents are cut to the screen: a destination edge beyond
// (0, 0)-(screenWidth, screenHeight) moves back to it, and the source edge
// moves by the same amount.
void clipToScreen(DisplayRect* destination, DisplayRect* source, int32_t screenWidth, int32_t screenHeight);
