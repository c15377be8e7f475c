#pragma once
// The two 16-bit pixel formats the display can run in, and the conversions
// between them. Image files always hold 5-5-5 colours; when the display runs
// in 5-6-5 they are converted once, at load, never while drawing.
#include <cstddef>
#include <cstdint>

constexpr uint32_t PIXEL_FORMAT_555 = 0x555;
constexpr uint32_t PIXEL_FORMAT_565 = 0x565;

// Marks a pixel without colour in raw images and in the literal runs of
// 16-bit streams; the keyed conversions leave it alone.
constexpr uint16_t KEY_COLOUR = 0xF81F;

// Red and green move up one bit, green gains a zero low bit, bit 15 of the
// source is dropped.
constexpr uint16_t convert555To565(uint16_t v) {
    return static_cast<uint16_t>((v & 0x1F) + 2 * (v & 0x3E0) + 2 * (v & 0x7C00));
}

// A colour laid out 0x00BBGGRR as a pixel of the format.
constexpr uint16_t rgbToPixel(uint32_t colour, uint32_t format) {
    if (format == PIXEL_FORMAT_565)
        return static_cast<uint16_t>(((colour >> 5) & 0x7E0) | ((colour >> 19) & 0x1F) | ((colour & 0xF8) << 8));
    return static_cast<uint16_t>(((colour >> 6) & 0x3E0) | ((colour >> 19) & 0x1F) | ((colour & 0xF8) << 7));
}

// The top five bits of a pixel's green channel.
constexpr uint32_t greenChannel5(uint16_t p, uint32_t format) {
    return format == PIXEL_FORMAT_565 ? (p >> 6) & 31u : (p >> 5) & 31u;
}

// In-place conversions of loaded image data, over whole 16-bit values of a
// byte buffer (a trailing odd byte is left alone).
void convertKeyedPixelsTo565(void* buffer, size_t bytes);
void convertPixelsTo565(void* buffer, size_t bytes);
void convertPaletteTo565(uint16_t* palette);
