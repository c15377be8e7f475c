#pragma once
// The blit form of a 16-bit image: the same lines as its stream, laid out
// for the plain and translucent blitters. The stream keeps every control
// byte right before its payload, so the walk cannot find the next control
// byte until it has counted past the pixels; here the control bytes stand
// in one array and the pixels (literal pixels and fill colours, in stream
// order) in the next, so the place of the next control byte never waits on
// the copy.
//
//   controls   the stream's control bytes without the blank-line byte, in
//              the stream's codes, ending with STREAM_END_IMAGE; runs that
//              meet are merged where one code holds them (literal runs up
//              to 32 pixels, skips up to 126), and skips that only lead to
//              a line's end are dropped
//   pixels     every literal run's pixels and every fill's colour, two
//              little-endian bytes each, straight after the controls
//
// A form is made by the image store once, from a stream that
// validateImageStream accepted, after its colours were converted; it is
// never larger than the stream less its blank-line byte. Only the store
// and the blitters know of it.
#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes of the form of a validated 16-bit stream, and of its control bytes;
// false when the stream ends before its end-of-image byte.
bool measureBlitForm16(const uint8_t* stream, size_t bytes, size_t* formBytes, size_t* controlBytes);

// Appends the form of a validated 16-bit stream to `out`; false (and `out`
// unchanged) when the stream ends before its end-of-image byte. *controls
// is the number of control bytes (where the pixels start).
bool appendBlitForm16(const uint8_t* stream, size_t bytes, std::vector<uint8_t>& out, size_t* controls);

// Where the blitters find a form: its first control byte and its count.
struct BlitFormRef {
    const uint8_t* data = nullptr;
    uint32_t controls = 0;
    const uint8_t* pixels() const { return data + controls; }
    explicit operator bool() const { return data != nullptr; }
};
