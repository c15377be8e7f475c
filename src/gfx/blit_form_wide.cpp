#include "gfx/blit_form_wide.h"

#include <cstring>

#include "gfx/blit_form.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define NEMBREL_WIDE_FORM 1
#include <immintrin.h>
#endif

namespace blit {

#if NEMBREL_WIDE_FORM

namespace {

#define WIDE [[gnu::target("avx512f,avx512bw,avx512vl,bmi2")]]

bool processorHasWideMoves() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}

bool gWideAllowed = true;

inline uint32_t word(const uint8_t* c) { return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8; }

// The line end without a branch: the row moves on and the column restarts.
[[gnu::always_inline]] inline void endLine(uint32_t w, uint16_t*& row, size_t& x, int64_t& lines, ptrdiff_t pitch) {
    const size_t ends = w >> 15;
    const size_t keep = ends - 1;  // all ones within a line, 0 at its end
    x &= keep;
    row += pitch & static_cast<ptrdiff_t>(~keep);
    lines -= static_cast<int64_t>(ends);
}

// Each span is one masked load and store of 16 pixels, two of 32, four
// of 64: most spans are 16 pixels or fewer, and on some processors a
// 256-bit masked store costs well under half a 512-bit one.
WIDE void plainWide(const FormLines& at) {
    const uint8_t* c = at.records;
    const uint8_t* const end = at.recordsEnd;
    const ptrdiff_t pitch = at.pitch;
    const uint8_t* q = at.offsets;
    const uint8_t* const own = at.pixels;
    const uint8_t* const stream = at.stream;
    uint16_t* row = at.row;
    int64_t lines = at.lines;
    size_t x = 0;
    while (c < end && lines > 0) {
        const uint32_t w = word(c);
        uint16_t off;
        std::memcpy(&off, q, 2);
        const uint8_t* p = ((off & FORM_OWN_PIXELS) != 0 ? own : stream) + (off & (FORM_OWN_PIXELS - 1));
        c += 2;
        q += 2;
        x += w & FORM_SKIP;
        uint16_t* d = row + x;
        const uint32_t n = (w >> FORM_COUNT_SHIFT) & FORM_COUNT;
        const uint64_t lanes = _bzhi_u64(~uint64_t{0}, n);
        if ((w & FORM_FILL) != 0) {
            const __m256i colour = _mm256_set1_epi16(static_cast<short>(p[0] | p[1] << 8));
            _mm256_mask_storeu_epi16(d, static_cast<__mmask16>(lanes), colour);
            if (n > 16) {
                _mm256_mask_storeu_epi16(d + 16, static_cast<__mmask16>(lanes >> 16), colour);
                if (n > 32) {
                    _mm256_mask_storeu_epi16(d + 32, static_cast<__mmask16>(lanes >> 32), colour);
                    _mm256_mask_storeu_epi16(d + 48, static_cast<__mmask16>(lanes >> 48), colour);
                }
            }
        } else {
            const __mmask16 m0 = static_cast<__mmask16>(lanes);
            _mm256_mask_storeu_epi16(d, m0, _mm256_maskz_loadu_epi16(m0, p));
            if (n > 16) {
                const __mmask16 m1 = static_cast<__mmask16>(lanes >> 16);
                _mm256_mask_storeu_epi16(d + 16, m1, _mm256_maskz_loadu_epi16(m1, p + 32));
                if (n > 32) {
                    const __mmask16 m2 = static_cast<__mmask16>(lanes >> 32);
                    const __mmask16 m3 = static_cast<__mmask16>(lanes >> 48);
                    _mm256_mask_storeu_epi16(d + 32, m2, _mm256_maskz_loadu_epi16(m2, p + 64));
                    _mm256_mask_storeu_epi16(d + 48, m3, _mm256_maskz_loadu_epi16(m3, p + 96));
                }
            }
        }
        x += n;
        endLine(w, row, x, lines, pitch);
    }
}

}  // namespace

bool wideFormDrawing() {
    static const bool has = processorHasWideMoves();
    return has && gWideAllowed;
}

bool allowWideFormDrawing(bool on) {
    gWideAllowed = on;
    return !on || wideFormDrawing();
}

void drawFormPlainWide(const FormLines& at) { plainWide(at); }

#else

bool wideFormDrawing() { return false; }
bool allowWideFormDrawing(bool on) { return !on; }
void drawFormPlainWide(const FormLines&) {}

#endif

}  // namespace blit
