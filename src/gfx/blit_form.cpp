#include "gfx/blit_form.h"

#include "gfx/image_stream.h"

namespace {

constexpr size_t NONE = SIZE_MAX;
constexpr int32_t LONGEST_RUN = 32;
constexpr int32_t LONGEST_SKIP = 126;

bool isLiteralRun(uint8_t c) { return c < RUN_FILL; }

// The controls and pixels of a stream's form, written into the two
// vectors (cleared first).
bool layOutForm(const uint8_t* stream, size_t bytes, std::vector<uint8_t>& controls, std::vector<uint8_t>& pixels) {
    controls.clear();
    pixels.clear();
    if (stream == nullptr || bytes < 2) return false;
    // Where the skips that end the controls so far begin (NONE when the
    // last control is not a skip): a line end after them drops them.
    size_t trailingSkips = NONE;
    size_t at = 1;
    while (at < bytes) {
        const uint8_t c = stream[at++];
        if (c == STREAM_END_LINE || c == STREAM_END_IMAGE) {
            if (trailingSkips != NONE) controls.resize(trailingSkips);
            trailingSkips = NONE;
            controls.push_back(c);
            if (c == STREAM_END_IMAGE) return true;
            continue;
        }
        if (isSkipByte(c)) {
            const int32_t n = skipLength(c);
            if (trailingSkips != NONE && skipLength(controls.back()) + n <= LONGEST_SKIP) {
                controls.back() = static_cast<uint8_t>(0x80 | (skipLength(controls.back()) + n - 1));
            } else {
                if (trailingSkips == NONE) trailingSkips = controls.size();
                controls.push_back(c);
            }
            continue;
        }
        const size_t payload = static_cast<size_t>(runPayloadBytes(StreamEncoding::Colour16, c));
        if (payload > bytes - at) return false;
        pixels.insert(pixels.end(), stream + at, stream + at + payload);
        at += payload;
        const bool mergeable = isLiteralRun(c) && trailingSkips == NONE && !controls.empty() &&
                               isLiteralRun(controls.back()) && (controls.back() & RUN_ENDS_LINE) == 0;
        const int32_t n = (c & 0x1F) + 1;
        if (mergeable && (controls.back() & 0x1F) + 1 + n <= LONGEST_RUN)
            controls.back() = static_cast<uint8_t>((c & RUN_ENDS_LINE) | ((controls.back() & 0x1F) + n));
        else
            controls.push_back(c);
        trailingSkips = NONE;
    }
    return false;
}

// Scratch of the store's loads, which run on the main thread only.
std::vector<uint8_t>& scratchControls() {
    static std::vector<uint8_t> v;
    return v;
}
std::vector<uint8_t>& scratchPixels() {
    static std::vector<uint8_t> v;
    return v;
}

}  // namespace

bool measureBlitForm16(const uint8_t* stream, size_t bytes, size_t* formBytes, size_t* controlBytes) {
    std::vector<uint8_t>& controls = scratchControls();
    std::vector<uint8_t>& pixels = scratchPixels();
    if (!layOutForm(stream, bytes, controls, pixels)) return false;
    *formBytes = controls.size() + pixels.size();
    *controlBytes = controls.size();
    return true;
}

bool appendBlitForm16(const uint8_t* stream, size_t bytes, std::vector<uint8_t>& out, size_t* controls) {
    std::vector<uint8_t>& c = scratchControls();
    std::vector<uint8_t>& p = scratchPixels();
    if (!layOutForm(stream, bytes, c, p)) return false;
    out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), p.begin(), p.end());
    *controls = c.size();
    return true;
}
