#pragma once
// The ".tgx" picture file: u32 width, u32 height, then the picture as a
// 16-bit run-length stream in 5-5-5 colours.
#include <cstddef>
#include <cstdint>

#include "gfx/image_stream.h"

constexpr size_t PICTURE_HEAD_BYTES = 8;
// No screen shows more than the largest display size, 1280 x 1024 (the
// full-screen backgrounds of the sequences are the largest pictures).
constexpr uint32_t MAX_PICTURE_WIDTH = 1280;
constexpr uint32_t MAX_PICTURE_HEIGHT = 1024;

struct PictureSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Reads the size and checks the stream for that width; false for a file
// that cannot be drawn safely or is larger than any screen, and then *why
// (when given) says which.
bool checkPictureFile(const uint8_t* data, size_t size, PictureSize* out, const char** why = nullptr);
