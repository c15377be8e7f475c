#pragma once
// The run-length image stream every sprite and picture is stored in.
//
//   first byte     blank lines above the first drawn line
//   0xFF           end of line
//   0xFE           end of image
//   0x80..0xFD     skip (byte & 0x7F) + 1 pixels
//   0x00..0x7F     a run: bit 6 fill (else literal), bit 5 the line ends
//                  after it; count and payload depend on the encoding
//
// The blitters trust their streams: each stream is checked once, when it is
// loaded, by validateImageStream, and a stream that fails is refused then.
#include <cstddef>
#include <cstdint>

#include "gfx/blit_form.h"

enum class StreamEncoding : uint8_t {
    Colour16,  // literal: count 16-bit pixels; fill: one 16-bit colour
    Palette8,  // literal: count index bytes; fill: one index byte, or none with bit 4 (colour 0)
    Packed6,   // literal: count 6-bit indices in count - count / 4 bytes; fill as Palette8
};

constexpr uint8_t STREAM_END_LINE = 0xFF;
constexpr uint8_t STREAM_END_IMAGE = 0xFE;
constexpr uint8_t RUN_FILL = 0x40;
constexpr uint8_t RUN_ENDS_LINE = 0x20;
constexpr uint8_t PALETTE_FILL_ZERO = 0x10;

constexpr bool isSkipByte(uint8_t c) { return c >= 0x80 && c <= 0xFD; }
constexpr int32_t skipLength(uint8_t c) { return (c & 0x7F) + 1; }

// Pixels of a run byte of an encoding.
constexpr int32_t runLength(StreamEncoding e, uint8_t c) {
    if ((c & RUN_FILL) != 0 && e != StreamEncoding::Colour16) return (c & 0x0F) + 1;
    return (c & 0x1F) + 1;
}

// Payload bytes that follow a run byte.
constexpr int32_t runPayloadBytes(StreamEncoding e, uint8_t c) {
    const int32_t n = (c & 0x1F) + 1;
    if (e == StreamEncoding::Colour16) return (c & RUN_FILL) != 0 ? 2 : 2 * n;
    if ((c & RUN_FILL) != 0) return (c & PALETTE_FILL_ZERO) != 0 ? 0 : 1;
    return e == StreamEncoding::Palette8 ? n : n - n / 4;
}

enum class StreamCheck : uint8_t {
    Ok,
    Empty,            // not even the blank-line byte
    PayloadPastEnd,   // a run's payload runs past the stream's bytes
    LineTooWide,      // a line's skips and runs pass the image width
    MissingEnd,       // the bytes end before 0xFE
};

// Checks a stream of `bytes` bytes for an image `width` pixels wide. A stream
// that passes can be drawn by every blitter of its encoding without reading
// past its 0xFE or drawing outside its width.
StreamCheck validateImageStream(StreamEncoding encoding, const uint8_t* data, size_t bytes, int32_t width);

const char* describeStreamCheck(StreamCheck check);

// Converts the colours of a 16-bit stream from 5-5-5 to 5-6-5 in place: every
// fill colour, every literal pixel except KEY_COLOUR. The walk stops at 0xFE
// or at the end of the bytes; false when it did not reach a 0xFE.
bool convertStreamTo565(uint8_t* stream, size_t bytes);

// Walks `lines` lines of a validated stream without drawing. Returns where
// the next line starts, or nullptr when the image ends first or the walk
// would pass `end` (the end of the stream's validated bytes; nullptr when the
// caller does not know it).
const uint8_t* skipStreamLines(StreamEncoding encoding, const uint8_t* s, int32_t lines,
                               const uint8_t* end = nullptr);

// An image's stream handed to a blitter, with the end of its validated bytes
// where the caller knows them (the store's entries and the pictures do): the
// walks that pass lines without drawing never go past it, whatever an
// inconsistent image table says.
// The image store adds the image's blit form where it made one.
struct StreamBytes {
    const uint8_t* data = nullptr;
    const uint8_t* end = nullptr;
    BlitFormRef form;
    StreamBytes() = default;
    StreamBytes(const uint8_t* stream) : data(stream) {}
    StreamBytes(const uint8_t* stream, size_t bytes) : data(stream), end(stream != nullptr ? stream + bytes : nullptr) {}
    StreamBytes(const uint8_t* stream, size_t bytes, BlitFormRef f) : StreamBytes(stream, bytes) { form = f; }
};
