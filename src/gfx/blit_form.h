#pragma once
// The blit form of a 16-bit image: the same lines as its stream, laid out
// for the plain and translucent blitters. In the stream every control byte
// sits after the previous run's pixels, so the walk cannot find the next
// one before it has counted past them, and runs stop at 32 pixels. Here the
// spans stand in arrays of their own, in the stream's order:
//
//   words     one 16-bit word per span:
//               bits 0-6    pixels passed before the span (0-127)
//               bits 7-13   pixels of the span (0-64; 0: it only passes
//                           pixels or ends a line)
//               bit 14      the span is one colour
//               bit 15      the line ends after the span
//   offsets   one 16-bit word per span, where its pixels (a fill's colour)
//             start: bytes into the stream, or with FORM_OWN_PIXELS bytes
//             into the form's own pixels; so a stream of more than
//             FORM_LONGEST_STREAM bytes has no form
//   pixels    the spans that are not one run of the stream as it stands:
//             neighbouring literal runs merged up to 64 pixels, with short
//             fills between them laid out as literal pixels
//
// A span that is one run of the stream reads its pixels where the stream
// has them, so a form costs its words and offsets and only the pixels it
// lays out anew; the fewer the spans, the faster the draw, since each costs
// the same few steps whatever its length. Skips before a line end are
// dropped, and a line that draws nothing is one word with only its end bit.
//
// A form is made by the image store once, from a stream that
// validateImageStream accepted, after its colours were converted; it draws
// only with that stream. Only the store and the blitters know of it.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t FORM_SKIP = 0x007F;
constexpr int32_t FORM_COUNT_SHIFT = 7;
constexpr uint16_t FORM_COUNT = 0x7F;
constexpr uint16_t FORM_FILL = 0x4000;
constexpr uint16_t FORM_ENDS_LINE = 0x8000;
constexpr uint16_t FORM_OWN_PIXELS = 0x8000;
constexpr size_t FORM_LONGEST_STREAM = 0x8000;
constexpr int32_t FORM_LONGEST_SPAN = 64;
constexpr int32_t FORM_LONGEST_SKIP = 127;
constexpr int32_t FORM_RECORD_BYTES = 4;

// Appends to `out` the form of a validated 16-bit stream at merge level
// `merge`: 0 keeps every run of the stream a span of its own; above 0
// literal runs that meet are merged, and so are fills of up to `merge`
// pixels that meet a literal run. False (and `out` unchanged) when the
// stream ends before its end-of-image byte. *records is the number of
// spans.
bool layOutBlitForm16(const uint8_t* stream, size_t bytes, int32_t merge, std::vector<uint8_t>& out,
                      size_t* records);

// The same at the highest merge level that keeps the form within `budget`
// bytes; false when not even level 0 fits.
bool appendBlitForm16(const uint8_t* stream, size_t bytes, size_t budget, std::vector<uint8_t>& out,
                      size_t* records);

// Where the blitters find a form: its first word and its number of spans.
struct BlitFormRef {
    const uint8_t* data = nullptr;
    uint32_t controls = 0;  // spans
    const uint8_t* recordsEnd() const { return data + 2 * static_cast<size_t>(controls); }
    const uint8_t* offsets() const { return data + 2 * static_cast<size_t>(controls); }
    const uint8_t* pixels() const { return data + FORM_RECORD_BYTES * static_cast<size_t>(controls); }
    explicit operator bool() const { return data != nullptr; }
};
