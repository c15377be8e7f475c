#pragma once
// Writer and reader of run-length image streams in their three encodings,
// for fixtures: an image is a grid of cells, row by row.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image_stream.h"

namespace support {

// A cell that draws nothing.
constexpr int32_t CELL_CLEAR = -1;
// In the palette encodings, a cell of pixel value 0 whatever the palette
// (a fill run with bit 4).
constexpr int32_t CELL_ZERO_PIXEL = 256;

// Encodes a w x h grid of cells: CELL_CLEAR, or a 16-bit colour (Colour16),
// or a palette index 0-255 or CELL_ZERO_PIXEL (Palette8, Packed6; packed
// literal runs take indices below 64, the others become fill runs).
// Leading clear rows become the blank-line count (at most 255; the rest are
// empty lines), repeats become fill runs.
std::vector<uint8_t> encodeImageStream(StreamEncoding encoding, const std::vector<int32_t>& cells, int32_t w,
                                       int32_t h);

// Decodes a stream into a w x h grid of cells as above, bounds-checked; an
// empty result when the stream is malformed for that width. Lines past h
// are ignored.
std::vector<int32_t> decodeImageStream(StreamEncoding encoding, const uint8_t* data, size_t bytes, int32_t w,
                                       int32_t h);

}  // namespace support
