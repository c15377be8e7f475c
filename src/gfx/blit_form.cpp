#include "gfx/blit_form.h"

#include <algorithm>
#include <cstring>

#include "gfx/image_stream.h"

namespace {

constexpr size_t NONE = SIZE_MAX;

struct Span {
    uint16_t word = 0;
    uint32_t offset = 0;  // with FORM_OWN_PIXELS when its pixels are the form's own
};

struct FormWriter {
    const uint8_t* stream;
    std::vector<Span>& spans;
    std::vector<uint8_t>& pixels;
    size_t lineStart = 0;       // first span of the current line
    int64_t pendingSkip = 0;    // pixels passed since the last span
    size_t openLiteral = NONE;  // a literal span the next literal pixels may extend

    int32_t countOf(const Span& s) const { return (s.word >> FORM_COUNT_SHIFT) & FORM_COUNT; }

    // Moves a span's pixels from the stream into the form's own, to be
    // extended there.
    void ownPixels(Span& s) {
        if ((s.offset & FORM_OWN_PIXELS) != 0) return;
        const size_t at = pixels.size();
        pixels.insert(pixels.end(), stream + s.offset, stream + s.offset + 2 * countOf(s));
        s.offset = FORM_OWN_PIXELS | static_cast<uint32_t>(at);
    }

    void newSpan(int32_t n, bool fill, uint32_t offset) {
        while (pendingSkip > FORM_LONGEST_SKIP) {
            spans.push_back(Span{static_cast<uint16_t>(FORM_LONGEST_SKIP), 0});
            pendingSkip -= FORM_LONGEST_SKIP;
        }
        spans.push_back(Span{static_cast<uint16_t>(pendingSkip | (n << FORM_COUNT_SHIFT) | (fill ? FORM_FILL : 0)),
                             offset});
        openLiteral = fill ? NONE : spans.size() - 1;
        pendingSkip = 0;
    }

    // A run of the stream whose payload starts `at`; `spread` lays a fill
    // out as literal pixels, to join the literal spans beside it.
    void run(int32_t n, bool fill, size_t at, bool merge, bool spread) {
        const bool literal = !fill || spread;
        if (literal && merge && openLiteral != NONE && pendingSkip == 0 &&
            countOf(spans[openLiteral]) + n <= FORM_LONGEST_SPAN) {
            Span& open = spans[openLiteral];
            ownPixels(open);
            appendPixels(n, fill, at);
            open.word = static_cast<uint16_t>((open.word & ~(FORM_COUNT << FORM_COUNT_SHIFT)) |
                                              ((countOf(open) + n) << FORM_COUNT_SHIFT));
            return;
        }
        if (fill && spread) {
            const size_t own = pixels.size();
            appendPixels(n, true, at);
            newSpan(n, false, FORM_OWN_PIXELS | static_cast<uint32_t>(own));
            return;
        }
        newSpan(n, fill, static_cast<uint32_t>(at));
    }

    void appendPixels(int32_t n, bool fill, size_t at) {
        if (!fill) {
            pixels.insert(pixels.end(), stream + at, stream + at + 2 * n);
            return;
        }
        for (int32_t i = 0; i < n; ++i) pixels.insert(pixels.end(), stream + at, stream + at + 2);
    }

    void endLine() {
        pendingSkip = 0;
        openLiteral = NONE;
        if (spans.size() > lineStart)
            spans.back().word = static_cast<uint16_t>(spans.back().word | FORM_ENDS_LINE);
        else
            spans.push_back(Span{FORM_ENDS_LINE, 0});
        lineStart = spans.size();
    }
};

// The spans and own pixels of a stream's form (both cleared first).
bool layOutForm(const uint8_t* stream, size_t bytes, int32_t merge, std::vector<Span>& spans,
                std::vector<uint8_t>& pixels) {
    spans.clear();
    pixels.clear();
    if (stream == nullptr || bytes < 2 || bytes > FORM_LONGEST_STREAM) return false;
    FormWriter out{stream, spans, pixels};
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
        out.run(n, fill, at, merge > 0, fill && n <= merge && meetsLiteral);
        at += payload;
        if ((c & RUN_ENDS_LINE) != 0) out.endLine();
    }
    return false;
}

// Scratch of the store's loads, which run on the main thread only.
std::vector<Span>& scratchSpans() {
    static std::vector<Span> v;
    return v;
}
std::vector<uint8_t>& scratchPixels() {
    static std::vector<uint8_t> v;
    return v;
}

size_t formBytes(const std::vector<Span>& spans, const std::vector<uint8_t>& pixels) {
    return FORM_RECORD_BYTES * spans.size() + pixels.size();
}

void emit(const std::vector<Span>& spans, const std::vector<uint8_t>& pixels, std::vector<uint8_t>& out,
          size_t* records) {
    // A slot's forms are appended image after image: the buffer grows by
    // doubling, as an exact reserve would move the whole of it every time.
    const size_t need = out.size() + formBytes(spans, pixels);
    if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
    for (const Span& s : spans) {
        out.push_back(static_cast<uint8_t>(s.word));
        out.push_back(static_cast<uint8_t>(s.word >> 8));
    }
    for (const Span& s : spans)
        for (int shift = 0; shift < 16; shift += 8) out.push_back(static_cast<uint8_t>(s.offset >> shift));
    out.insert(out.end(), pixels.begin(), pixels.end());
    *records = spans.size();
}

}  // namespace

bool layOutBlitForm16(const uint8_t* stream, size_t bytes, int32_t merge, std::vector<uint8_t>& out,
                      size_t* records) {
    std::vector<Span>& spans = scratchSpans();
    std::vector<uint8_t>& pixels = scratchPixels();
    if (!layOutForm(stream, bytes, merge, spans, pixels) || pixels.size() > FORM_LONGEST_STREAM) return false;
    emit(spans, pixels, out, records);
    return true;
}

bool appendBlitForm16(const uint8_t* stream, size_t bytes, size_t budget, std::vector<uint8_t>& out,
                      size_t* records) {
    std::vector<Span>& spans = scratchSpans();
    std::vector<uint8_t>& pixels = scratchPixels();
    auto fits = [&] { return formBytes(spans, pixels) <= budget && pixels.size() <= FORM_LONGEST_STREAM; };
    // The plainest form first: when even it does not fit, no level does,
    // and the store loads many such images.
    if (!layOutForm(stream, bytes, 0, spans, pixels) || !fits()) return false;
    static constexpr int32_t MERGE_LEVELS[] = {32, 16, 8, 4, 2, 1};
    for (const int32_t merge : MERGE_LEVELS) {
        if (layOutForm(stream, bytes, merge, spans, pixels) && fits()) {
            emit(spans, pixels, out, records);
            return true;
        }
    }
    layOutForm(stream, bytes, 0, spans, pixels);
    emit(spans, pixels, out, records);
    return true;
}
