/*
 * Checks, converts and skips through run-length image streams, taking lengths from the header's
 * helpers so that the walks agree on them. validateImageStream comes first: skipStreamLines called
 * without an end has just the stream's own 0xFE to stop it. convertStreamTo565 rewrites colours in
 * place and changes no control byte, so a stream keeps its layout.
 */
#include "gfx/image_stream.h"

#include <cstring>

#include "gfx/pixel_format.h"
#include "platform/bytes.h"

StreamCheck validateImageStream(StreamEncoding encoding, const uint8_t* data, size_t bytes, int32_t width) {
    if (data == nullptr || bytes == 0) return StreamCheck::Empty;
    platform::ByteReader in(data, bytes);
    in.u8();  // blank lines: any value is fine
    int64_t column = 0;
    while (in.has(1)) {
        const uint8_t c = in.u8();
        if (c == STREAM_END_IMAGE) return StreamCheck::Ok;
        if (c == STREAM_END_LINE) {
            column = 0;
            continue;
        }
        if (isSkipByte(c)) {
            column += skipLength(c);
        } else {
            column += runLength(encoding, c);
            if (!in.skip(static_cast<size_t>(runPayloadBytes(encoding, c)))) return StreamCheck::PayloadPastEnd;
        }
        if (column > width) return StreamCheck::LineTooWide;
        // The test for c < 0x80 keeps skips out: 0xA0 also has bit 5 set, yet it skips 33 pixels
        // and ends no line.
        if (c < 0x80 && (c & RUN_ENDS_LINE) != 0) column = 0;
    }
    return StreamCheck::MissingEnd;
}

const char* describeStreamCheck(StreamCheck check) {
    switch (check) {
    case StreamCheck::Ok: return "ok";
    case StreamCheck::Empty: return "empty stream";
    case StreamCheck::PayloadPastEnd: return "run payload past the end of the stream";
    case StreamCheck::LineTooWide: return "line wider than the image";
    case StreamCheck::MissingEnd: return "no end-of-image byte";
    }
    return "?";
}

// Nothing marks a stream as converted, so a second call would convert its colours again. When it
// returns false, the runs before the stop have already been changed.
bool convertStreamTo565(uint8_t* stream, size_t bytes) {
    if (stream == nullptr || bytes == 0) return false;
    platform::ByteReader in(stream, bytes);
    in.u8();
    while (in.has(1)) {
        const uint8_t c = in.u8();
        if (c == STREAM_END_IMAGE) return true;
        if (c == STREAM_END_LINE || isSkipByte(c)) continue;
        const size_t payload = static_cast<size_t>(runPayloadBytes(StreamEncoding::Colour16, c));
        if (!in.has(payload)) return false;
        uint8_t* p = stream + in.position();
        const bool fill = (c & RUN_FILL) != 0;
        for (size_t i = 0; i < payload; i += 2) {
            uint16_t v;
            // A payload can start at an odd address, so pixels are copied out and back instead of
            // being read through a uint16_t pointer.
            std::memcpy(&v, p + i, 2);
            if (!fill && v == KEY_COLOUR) continue;
            v = convert555To565(v);
            std::memcpy(p + i, &v, 2);
        }
        in.skip(payload);
    }
    return false;
}

// s must stand on a control byte, past the blank-line byte, which would otherwise be read as a run
// or a skip.
const uint8_t* skipStreamLines(StreamEncoding encoding, const uint8_t* s, int32_t lines, const uint8_t* end) {
    while (lines > 0) {
        if (end != nullptr && s >= end) return nullptr;
        const uint8_t c = *s++;
        if (c == STREAM_END_IMAGE) return nullptr;
        if (c == STREAM_END_LINE) {
            --lines;
        } else if (c < 0x80) {
            const int32_t payload = runPayloadBytes(encoding, c);
            if (end != nullptr && payload > end - s) return nullptr;
            s += payload;
            if ((c & RUN_ENDS_LINE) != 0) --lines;
        }
    }
    return s;
}
