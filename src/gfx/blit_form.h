#pragma once
// The blit form of a 16-bit image: the same lines as its stream, laid out
// for the plain and translucent blitters. In the stream every control byte
// sits after the previous run's pixels, so the walk cannot find the next
// one before it has counted past them, and runs stop at 32 pixels. Here
// the spans stand in one array of 16-bit words, in the stream's order, and
// their pixels in the next:
//
//   records   one word per span:
//               bits 0-6    pixels passed before the span (0-127)
//               bits 7-13   pixels of the span (0-64; 0: it only passes
//                           pixels or ends a line)
//               bit 14      the span is one colour, stored once
//               bit 15      the line ends after the span
//   pixels    each literal span's pixels and each fill's colour, two
//             little-endian bytes each, straight after the records
//
// Neighbouring literal runs are merged up to 64 pixels, and so are short
// fills between them where the memory allows, laid out as literal pixels;
// skips before a line end are dropped, and a line that draws nothing is one
// word with only its end bit. The fewer the spans, the faster the draw:
// each costs the same few steps whatever its length.
//
// A form is made by the image store once, from a stream that
// validateImageStream accepted, after its colours were converted. Only the
// store and the blitters know of it.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t FORM_SKIP = 0x007F;
constexpr int32_t FORM_COUNT_SHIFT = 7;
constexpr uint16_t FORM_COUNT = 0x7F;
constexpr uint16_t FORM_FILL = 0x4000;
constexpr uint16_t FORM_ENDS_LINE = 0x8000;
constexpr int32_t FORM_LONGEST_SPAN = 64;
constexpr int32_t FORM_LONGEST_SKIP = 127;

// Appends to `out` the form of a validated 16-bit stream whose fills of up
// to `spreadFills` pixels that meet a literal run are laid out as literal
// pixels; false (and `out` unchanged) when the stream ends before its
// end-of-image byte. *recordBytes is the size of the records (where the
// pixels start).
bool layOutBlitForm16(const uint8_t* stream, size_t bytes, int32_t spreadFills, std::vector<uint8_t>& out,
                      size_t* recordBytes);

// The same with the most spreading that keeps the form within `budget`
// bytes; false when not even the form without it fits.
bool appendBlitForm16(const uint8_t* stream, size_t bytes, size_t budget, std::vector<uint8_t>& out,
                      size_t* recordBytes);

// Where the blitters find a form: its first record and the bytes of its
// records.
struct BlitFormRef {
    const uint8_t* data = nullptr;
    uint32_t controls = 0;
    const uint8_t* pixels() const { return data + controls; }
    const uint8_t* recordsEnd() const { return data + controls; }
    explicit operator bool() const { return data != nullptr; }
};
