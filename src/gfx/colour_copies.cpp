#include "gfx/colour_copies.h"

#include <cstring>

#include "gfx/blit_form.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"

ColourCopies gColourCopies;

namespace {

// Room for the tops a busy view shows in their shades; two that share a
// slot take turns, which costs a conversion, never a wrong pixel.
constexpr size_t COPY_SLOTS = 2048;
constexpr size_t COPY_PALETTE_BYTES = 256 * sizeof(uint16_t);

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The 16-bit stream of a palette stream's lines through `palette`: the same
// blank lines, skips, line ends and runs, each run's pixels its colours.
// False when the bytes end before the 0xFE; *read is the palette stream's
// length.
bool convert(const uint8_t* s, const uint8_t* end, const uint16_t* palette, std::vector<uint8_t>& out, size_t* read) {
    out.clear();
    if (s == nullptr || s >= end) return false;
    const uint8_t* p = s;
    out.push_back(*p++);
    while (p < end) {
        const uint8_t c = *p++;
        if (c == STREAM_END_IMAGE) {
            out.push_back(c);
            *read = static_cast<size_t>(p - s);
            return true;
        }
        if (c == STREAM_END_LINE || isSkipByte(c)) {
            out.push_back(c);
            continue;
        }
        const int32_t n = runLength(StreamEncoding::Palette8, c);
        const int32_t payload = runPayloadBytes(StreamEncoding::Palette8, c);
        if (payload > end - p) return false;
        if ((c & RUN_FILL) != 0) {
            // A fill of up to 16 pixels, of colour 0 without its index byte.
            out.push_back(static_cast<uint8_t>(RUN_FILL | (c & RUN_ENDS_LINE) | (n - 1)));
            put16(out, (c & PALETTE_FILL_ZERO) != 0 ? 0 : palette[p[0]]);
        } else {
            // A literal keeps its byte: the same count and line end.
            out.push_back(c);
            for (int32_t i = 0; i < n; ++i) put16(out, palette[p[i]]);
        }
        p += payload;
    }
    return false;
}

size_t slotOf(const uint8_t* stream, const uint16_t* palette, int32_t w) {
    uint64_t h = reinterpret_cast<uintptr_t>(stream) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(palette) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(w)) * 0x165667B19E3779F9ull;
    return static_cast<size_t>((h ^ (h >> 29)) % COPY_SLOTS);
}

}  // namespace

struct ColourCopies::Copy {
    const uint8_t* source = nullptr;
    int32_t width = 0;
    std::vector<uint8_t> sourceBytes;
    uint16_t palette[256] = {};
    std::vector<uint8_t> stream;
    std::vector<uint8_t> form;
    size_t controls = 0;
    bool usable = false;
};

ColourCopies::ColourCopies() = default;
ColourCopies::~ColourCopies() = default;

ColourCopies::Copy* ColourCopies::find(const uint8_t* stream, const uint8_t* end, int32_t w, const uint16_t* palette) {
    if (copies_.empty()) copies_.resize(COPY_SLOTS);
    std::unique_ptr<Copy>& slot = copies_[slotOf(stream, palette, w)];
    if (slot == nullptr) slot = std::make_unique<Copy>();
    Copy& k = *slot;
    // The image's bytes up to its 0xFE and its palette as they were: the
    // copy shows exactly what they do.
    const size_t known = k.sourceBytes.size();
    if (k.usable && k.source == stream && k.width == w && known <= static_cast<size_t>(end - stream) &&
        std::memcmp(k.palette, palette, COPY_PALETTE_BYTES) == 0 && std::memcmp(k.sourceBytes.data(), stream, known) == 0)
        return &k;
    k.usable = false;
    size_t read = 0;
    if (!convert(stream, end, palette, k.stream, &read) ||
        validateImageStream(StreamEncoding::Colour16, k.stream.data(), k.stream.size(), w) != StreamCheck::Ok)
        return nullptr;
    k.source = stream;
    k.width = w;
    k.sourceBytes.assign(stream, stream + read);
    std::memcpy(k.palette, palette, COPY_PALETTE_BYTES);
    k.form.clear();
    k.controls = 0;
    // As the store makes them: a form no larger than its stream, or none.
    if (!appendBlitForm16(k.stream.data(), k.stream.size(), k.stream.size(), k.form, &k.controls)) {
        k.form.clear();
        k.controls = 0;
    }
    k.usable = true;
    ++conversions;
    return &k;
}

bool ColourCopies::drawPlain(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* stream, const uint8_t* end,
                             const uint16_t* palette) {
    GfxManager& g = gGfxManager;
    if (stream == nullptr || end == nullptr || palette == nullptr || g.halfScale != 0 || w < 1) return false;
    const Copy* k = find(stream, end, w, palette);
    if (k == nullptr) return false;
    const BlitFormRef form = k->controls != 0 ? BlitFormRef{k->form.data(), static_cast<uint32_t>(k->controls)}
                                              : BlitFormRef{};
    g.blit16(x, y, w, h, StreamBytes(k->stream.data(), k->stream.size(), form));
    return true;
}

void ColourCopies::reset() {
    std::vector<std::unique_ptr<Copy>>().swap(copies_);
    conversions = 0;
}
