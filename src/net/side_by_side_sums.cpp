/*
 * Sums the whole words of each buffer under its own mask, rotating after every addition. With
 * exactly four sources, one loop advances four sums over their shared length, and continueSum then
 * finishes each from its partial value. Other counts use continueSum alone, from zero.
 */
#include "net/side_by_side_sums.h"

#include <bit>
#include <cstring>

namespace {

uint32_t rotateLeft1(uint32_t v) { return (v << 1) | (v >> 31); }

// Reads little-endian on either byte order, so the sums agree between machines; memcpy allows an
// unaligned p.
uint32_t wordAt(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) return w;
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

// One sum on from word `from` to its last whole word.
uint32_t continueSum(uint32_t sum, const SumSource& s, size_t from) {
    // Testing first keeps a negative size from becoming a huge size_t; up to three trailing bytes
    // go unsummed.
    const size_t words = s.bytes < 4 || s.data == nullptr ? 0 : static_cast<size_t>(s.bytes) / 4;
    for (size_t i = from; i < words; ++i) sum = rotateLeft1(sum + (wordAt(s.data + 4 * i) & s.mask));
    return sum;
}

}  // namespace

void sumSideBySide(const SumSource* sources, int32_t count, uint32_t* out) {
    if (count <= 0) return;
    if (count != SIDE_BY_SIDE_SUMS) {
        for (int32_t i = 0; i < count && i < SIDE_BY_SIDE_SUMS; ++i) out[i] = continueSum(0, sources[i], 0);
        return;
    }
    // Sizes 40, 16, 23 and 12 give 10, 4, 5 and 3 words, so common becomes 3; a null source makes
    // it 0.
    size_t common = SIZE_MAX;
    for (int32_t i = 0; i < SIDE_BY_SIDE_SUMS; ++i) {
        const SumSource& s = sources[i];
        const size_t words = s.bytes < 4 || s.data == nullptr ? 0 : static_cast<size_t>(s.bytes) / 4;
        if (words < common) common = words;
    }
    const uint8_t* a = sources[0].data;
    const uint8_t* b = sources[1].data;
    const uint8_t* c = sources[2].data;
    const uint8_t* d = sources[3].data;
    uint32_t sa = 0, sb = 0, sc = 0, sd = 0;
    for (size_t i = 0; i < common; ++i) {
        sa = rotateLeft1(sa + (wordAt(a + 4 * i) & sources[0].mask));
        sb = rotateLeft1(sb + (wordAt(b + 4 * i) & sources[1].mask));
        sc = rotateLeft1(sc + (wordAt(c + 4 * i) & sources[2].mask));
        sd = rotateLeft1(sd + (wordAt(d + 4 * i) & sources[3].mask));
    }
    out[0] = continueSum(sa, sources[0], common);
    out[1] = continueSum(sb, sources[1], common);
    out[2] = continueSum(sc, sources[2], common);
    out[3] = continueSum(sd, sources[3], common);
}
