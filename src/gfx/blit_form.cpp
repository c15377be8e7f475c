#include "gfx/blit_form.h"

#include <cstring>

#include "gfx/image_stream.h"

namespace {

constexpr size_t NONE = SIZE_MAX;

struct FormWriter {
    std::vector<uint16_t>& records;
    std::vector<uint8_t>& pixels;
    size_t lineStart = 0;     // first record of the current line
    int64_t pendingSkip = 0;  // pixels passed since the last span
    size_t openLiteral = NONE;  // a literal span the next literal run may extend

    void span(int32_t n, bool fill, const uint8_t* payload, size_t payloadBytes, int32_t spreadFills) {
        // A short fill laid out as literal pixels joins the spans beside it:
        // one span fewer to draw for a few bytes.
        uint8_t spread[2 * 32];
        if (fill && n <= spreadFills) {
            for (int32_t i = 0; i < n; ++i) std::memcpy(spread + 2 * i, payload, 2);
            fill = false;
            payload = spread;
            payloadBytes = static_cast<size_t>(2 * n);
        }
        const size_t count = openLiteral == NONE ? 0 : (records[openLiteral] >> FORM_COUNT_SHIFT) & FORM_COUNT;
        if (!fill && openLiteral != NONE && pendingSkip == 0 && count + n <= FORM_LONGEST_SPAN) {
            records[openLiteral] = static_cast<uint16_t>((records[openLiteral] & ~(FORM_COUNT << FORM_COUNT_SHIFT)) |
                                                         ((count + n) << FORM_COUNT_SHIFT));
        } else {
            while (pendingSkip > FORM_LONGEST_SKIP) {
                records.push_back(static_cast<uint16_t>(FORM_LONGEST_SKIP));
                pendingSkip -= FORM_LONGEST_SKIP;
            }
            records.push_back(static_cast<uint16_t>(pendingSkip | (n << FORM_COUNT_SHIFT) | (fill ? FORM_FILL : 0)));
            openLiteral = fill ? NONE : records.size() - 1;
        }
        pixels.insert(pixels.end(), payload, payload + payloadBytes);
        pendingSkip = 0;
    }

    void endLine() {
        pendingSkip = 0;
        openLiteral = NONE;
        if (records.size() > lineStart)
            records.back() = static_cast<uint16_t>(records.back() | FORM_ENDS_LINE);
        else
            records.push_back(FORM_ENDS_LINE);
        lineStart = records.size();
    }
};

// The records and pixels of a stream's form, written into the two
// vectors (cleared first).
bool layOutForm(const uint8_t* stream, size_t bytes, int32_t spreadFills, std::vector<uint16_t>& records,
                std::vector<uint8_t>& pixels) {
    records.clear();
    pixels.clear();
    if (stream == nullptr || bytes < 2) return false;
    FormWriter out{records, pixels};
    size_t at = 1;
    while (at < bytes) {
        const uint8_t c = stream[at++];
        if (c == STREAM_END_IMAGE) return true;  // skips at the very end pass nothing drawn
        if (c == STREAM_END_LINE) {
            out.endLine();
            continue;
        }
        if (isSkipByte(c)) {
            out.pendingSkip += skipLength(c);
            continue;
        }
        const size_t payload = static_cast<size_t>(runPayloadBytes(StreamEncoding::Colour16, c));
        if (payload > bytes - at) return false;
        out.span(runLength(StreamEncoding::Colour16, c), (c & RUN_FILL) != 0, stream + at, payload, spreadFills);
        at += payload;
        if ((c & RUN_ENDS_LINE) != 0) out.endLine();
    }
    return false;
}

// Scratch of the store's loads, which run on the main thread only.
std::vector<uint16_t>& scratchRecords() {
    static std::vector<uint16_t> v;
    return v;
}
std::vector<uint8_t>& scratchPixels() {
    static std::vector<uint8_t> v;
    return v;
}

}  // namespace

bool appendBlitForm16(const uint8_t* stream, size_t bytes, std::vector<uint8_t>& out, size_t* recordBytes) {
    std::vector<uint16_t>& r = scratchRecords();
    std::vector<uint8_t>& p = scratchPixels();
    // The longest fills spread into literal pixels that keep the form
    // within its stream's size; none where even that does not fit.
    static constexpr int32_t SPREAD_LIMITS[] = {32, 16, 8, 5, 3, 2, 0};
    for (const int32_t limit : SPREAD_LIMITS) {
        if (!layOutForm(stream, bytes, limit, r, p)) return false;
        if (2 * r.size() + p.size() <= bytes) break;
    }
    out.reserve(out.size() + 2 * r.size() + p.size());
    for (const uint16_t w : r) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    out.insert(out.end(), p.begin(), p.end());
    *recordBytes = 2 * r.size();
    return true;
}
