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

// One record's span: its lanes in two 32-pixel halves, and the image's
// pixels for them (a fill's colour in every lane). Loads are masked to the
// bytes the span owns, so nothing past the form is read.
struct Span {
    __mmask32 lo, hi;
    __m512i a, b;
};

WIDE [[gnu::always_inline]] inline Span takeSpan(uint32_t w, const uint8_t* q, const uint8_t* stream,
                                                 const uint8_t* own) {
    uint16_t off;
    std::memcpy(&off, q, 2);
    const uint8_t* p = ((off & FORM_OWN_PIXELS) != 0 ? own : stream) + (off & (FORM_OWN_PIXELS - 1));
    const uint32_t n = (w >> FORM_COUNT_SHIFT) & FORM_COUNT;
    const bool fill = (w & FORM_FILL) != 0;
    const uint64_t lanes = _bzhi_u64(~uint64_t{0}, n);
    Span s;
    s.lo = static_cast<__mmask32>(lanes);
    s.hi = static_cast<__mmask32>(lanes >> 32);
    const __mmask32 fillLanes = fill ? ~__mmask32{0} : 0;
    const __m512i colour =
        _mm512_mask_broadcastw_epi16(_mm512_setzero_si512(), fillLanes, _mm_maskz_loadu_epi16(fill ? 1 : 0, p));
    s.a = _mm512_or_si512(_mm512_maskz_loadu_epi16(fill ? 0 : s.lo, p), colour);
    s.b = _mm512_or_si512(_mm512_maskz_loadu_epi16(fill ? 0 : s.hi, p + 64), colour);
    return s;
}

// The line end without a branch: the row moves on and the column restarts.
[[gnu::always_inline]] inline void endLine(uint32_t w, uint16_t*& row, size_t& x, int64_t& lines, ptrdiff_t pitch) {
    const size_t ends = w >> 15;
    const size_t keep = ends - 1;  // all ones within a line, 0 at its end
    x &= keep;
    row += pitch & static_cast<ptrdiff_t>(~keep);
    lines -= static_cast<int64_t>(ends);
}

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
        const Span s = takeSpan(w, q, stream, own);
        c += 2;
        q += 2;
        x += w & FORM_SKIP;
        uint16_t* d = row + x;
        _mm512_mask_storeu_epi16(d, s.lo, s.a);
        if (s.hi != 0) _mm512_mask_storeu_epi16(d + 32, s.hi, s.b);
        x += (w >> FORM_COUNT_SHIFT) & FORM_COUNT;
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
