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

struct Surface16 {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitchPixels = 0;
};

// Copies the source rectangle of `from` into the destination rectangle of
// `to`. Equal sizes copy pixel for pixel, the parts outside either surface
// cut off on both sides alike; different sizes scale to the nearest source
// pixel, as a stretching blit does.
void blitRect(const Surface16& to, DisplayRect destination, const Surface16& from, DisplayRect source);

// Windowed presents are cut to the screen: a destination edge beyond
// (0, 0)-(screenWidth, screenHeight) moves back to it, and the source edge
// moves by the same amount.
void clipToScreen(DisplayRect* destination, DisplayRect* source, int32_t screenWidth, int32_t screenHeight);
