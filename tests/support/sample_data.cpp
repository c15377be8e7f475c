/*
 * Makes test bytes from a shape, a size and a seed. The C++ standard fixes the sequence of
 * mt19937, and the draws are reduced with plain remainders, so the same three arguments give the
 * same bytes each time.
 */
#include "support/sample_data.h"

#include <algorithm>
#include <random>

namespace support {

namespace {
const char* const WORDS[] = {"colonist ", "structure ", "oxygen ", "the ", "power plant ", "mine ",
                             "warehouse ", "a ", "of ", "\r\n", "Crystal ", "42 "};
constexpr size_t WORD_COUNT = sizeof WORDS / sizeof WORDS[0];
// Fixed-size name fields, padded with zeros.
const char NAMES[] = "Ann Lee\0\0\0\0\0Bo Tam\0\0\0\0\0\0Crater Base 7\0\0\0";
}  // namespace

std::vector<uint8_t> sampleBytes(SampleShape shape, size_t size, uint32_t seed) {
    // The vector starts zeroed, which is why Zeros has nothing to do.
    std::vector<uint8_t> out(size);
    std::mt19937 rng(seed);
    size_t i = 0;
    switch (shape) {
    case SampleShape::Zeros: break;
    case SampleShape::Noise:
        for (auto& b : out) b = static_cast<uint8_t>(rng());
        break;
    case SampleShape::Text:
        while (i < size) {
            // The size is tested for each character, so the last word may be cut short.
            for (const char* w = WORDS[rng() % WORD_COUNT]; *w != 0 && i < size; ++w) out[i++] = static_cast<uint8_t>(*w);
        }
        break;
    case SampleShape::SaveLike:
        while (i < size) {
            // Kind, fill and length are drawn for each run, even where fill goes unused; adding or
            // moving a draw changes all the bytes after it for a given seed.
            const uint32_t kind = rng() % 4;
            const uint8_t fill = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 0);
            // Runs are 16 to 2015 bytes long, the last one cut to the room left.
            const size_t n = std::min<size_t>(size - i, 16 + rng() % 2000);
            for (size_t k = 0; k < n; ++k, ++i) {
                switch (kind) {
                case 0: out[i] = fill; break;  // a cleared or filled tile array
                case 1:                         // 24-byte records: a counter, a few flags, zeros
                    // At k = 48 the third record starts with counter 2, then come 0x21, 0x22, 0x20
                    // and twenty zeros.
                    out[i] = static_cast<uint8_t>(k % 24 == 0 ? k / 24 : (k % 24 < 4 ? 0x20 + k % 3 : 0));
                    break;
                // The - 1 leaves out the literal's own terminator, so the names repeat with just
                // the padding written in them.
                case 2: out[i] = static_cast<uint8_t>(NAMES[k % (sizeof NAMES - 1)]); break;  // names
                default: out[i] = static_cast<uint8_t>(rng()); break;                                    // noise
                }
            }
        }
        break;
    }
    return out;
}

const char* sampleShapeName(SampleShape shape) {
    switch (shape) {
    case SampleShape::Zeros: return "zeros";
    case SampleShape::Text: return "text";
    case SampleShape::Noise: return "noise";
    case SampleShape::SaveLike: return "save-like";
    }
    return "?";
}

}  // namespace support
