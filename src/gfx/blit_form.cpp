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

    // A literal run, a fill, or a fill laid out as literal pixels, which
    // joins the literal spans beside it: a span fewer to draw for a few
    // bytes.
    void span(int32_t n, bool fill, const uint8_t* payload, size_t payloadBytes, bool spread) {
        uint8_t spreadPixels[2 * 32];
        if (fill && spread) {
            for (int32_t i = 0; i < n; ++i) std::memcpy(spreadPixels + 2 * i, payload, 2);
            fill = false;
            payload = spreadPixels;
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
    auto isLiteralRun = [](uint8_t c) { return c < RUN_FILL; };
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
        const int32_t n = runLength(StreamEncoding::Colour16, c);
        const bool fill = (c & RUN_FILL) != 0;
        // Only a fill that meets a literal run saves a span by spreading.
        const bool meetsLiteral =
            (out.openLiteral != NONE && out.pendingSkip == 0) ||
            ((c & RUN_ENDS_LINE) == 0 && at + payload < bytes && isLiteralRun(stream[at + payload]));
        out.span(n, fill, stream + at, payload, fill && n <= spreadFills && meetsLiteral);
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

namespace {

void emit(const std::vector<uint16_t>& r, const std::vector<uint8_t>& p, std::vector<uint8_t>& out,
          size_t* recordBytes) {
    out.reserve(out.size() + 2 * r.size() + p.size());
    for (const uint16_t w : r) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    out.insert(out.end(), p.begin(), p.end());
    *recordBytes = 2 * r.size();
}

}  // namespace

bool layOutBlitForm16(const uint8_t* stream, size_t bytes, int32_t spreadFills, std::vector<uint8_t>& out,
                      size_t* recordBytes) {
    std::vector<uint16_t>& r = scratchRecords();
    std::vector<uint8_t>& p = scratchPixels();
    if (!layOutForm(stream, bytes, spreadFills, r, p)) return false;
    emit(r, p, out, recordBytes);
    return true;
}

bool appendBlitForm16(const uint8_t* stream, size_t bytes, size_t budget, std::vector<uint8_t>& out,
                      size_t* recordBytes) {
    std::vector<uint16_t>& r = scratchRecords();
    std::vector<uint8_t>& p = scratchPixels();
    // The longest fills that may spread and still keep the form in budget.
    static constexpr int32_t SPREAD_LIMITS[] = {32, 16, 8, 4, 2, 1, 0};
    for (const int32_t limit : SPREAD_LIMITS) {
        if (!layOutForm(stream, bytes, limit, r, p)) return false;
        if (2 * r.size() + p.size() <= budget) {
            emit(r, p, out, recordBytes);
            return true;
        }
    }
    return false;
}
