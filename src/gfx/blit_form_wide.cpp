/*
 * Draws the placed lines of a blit form with masked 256-bit moves, plain or blended with what the
 * target already holds. Both walks step through the span words and the offsets in parallel, take
 * each span's pixels from the stream or from the form's own, and let endLine carry row, column and
 * lines left from span to span. A caller asks wideFormDrawing first, because the draw functions do
 * not check the processor themselves. Where the build is not x86-64 with GCC or Clang, stubs with
 * the same signatures report that nothing can be drawn this way.
 */
#include "gfx/blit_form_wide.h"

#include <cstring>

#include "gfx/blit_form.h"
#include "gfx/pixel_format.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define NEMBREL_WIDE_FORM 1
#include <immintrin.h>
#endif

namespace blit {

#if NEMBREL_WIDE_FORM

namespace {

// Lets the functions marked with it use these instructions while the rest of the file is built for
// the ordinary target. Each extension named here must also be tested in processorHasWideMoves, or
// a marked function could run into an illegal instruction.
#define WIDE [[gnu::target("avx512f,avx512bw,avx512vl,bmi2")]]

bool processorHasWideMoves() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}

bool gWideAllowed = true;

// Low byte first, the order in which emit writes the words, and read bytewise so that the address
// needs no alignment.
inline uint32_t word(const uint8_t* c) { return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8; }

// The line end without a branch: the row moves on and the column restarts.
[[gnu::always_inline]] inline void endLine(uint32_t w, uint16_t*& row, size_t& x, int64_t& lines, ptrdiff_t pitch) {
    // The word has 16 bits, so this is 0 or 1. For 0x8000 it is 1: keep becomes 0, x returns to 0,
    // the row moves by one pitch and one line is counted off. For a word without the bit, keep is
    // all ones and nothing changes. The pitch counts pixels, as row points to 16-bit values.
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
    // Lines clipped off at the bottom still have records, so the line count has to stop the walk
    // as well as the end of the records.
    while (c < end && lines > 0) {
        const uint32_t w = word(c);
        uint16_t off;
        std::memcpy(&off, q, 2);
        // The top bit picks the base and the low 15 bits are the byte offset: 0x8010 is byte 16 of
        // the form's own pixels, 0x0010 byte 16 of the stream.
        const uint8_t* p = ((off & FORM_OWN_PIXELS) != 0 ? own : stream) + (off & (FORM_OWN_PIXELS - 1));
        c += 2;
        q += 2;
        x += w & FORM_SKIP;
        uint16_t* d = row + x;
        const uint32_t n = (w >> FORM_COUNT_SHIFT) & FORM_COUNT;
        // One bit per pixel of the span: n = 20 gives 0xFFFFF, so the first 16 lanes are all on
        // and the next group has the mask 0x000F. A count of 64 keeps all the bits, which a plain
        // 1 << n could not express, and a count of 0 leaves an empty mask that writes nothing.
        const uint64_t lanes = _bzhi_u64(~uint64_t{0}, n);
        if ((w & FORM_FILL) != 0) {
            const __m256i colour = _mm256_set1_epi16(static_cast<short>(p[0] | p[1] << 8));
            _mm256_mask_storeu_epi16(d, static_cast<__mmask16>(lanes), colour);
            if (n > 16) {
                _mm256_mask_storeu_epi16(d + 16, static_cast<__mmask16>(lanes >> 16), colour);
                // Both upper groups go together: for 33 to 48 pixels the last mask is 0 and its
                // store writes nothing.
                if (n > 32) {
                    _mm256_mask_storeu_epi16(d + 32, static_cast<__mmask16>(lanes >> 32), colour);
                    _mm256_mask_storeu_epi16(d + 48, static_cast<__mmask16>(lanes >> 48), colour);
                }
            }
        } else {
            const __mmask16 m0 = static_cast<__mmask16>(lanes);
            // The load is masked as well as the store, so a short span at the very end of the
            // stream does not read beyond it. Source steps are in bytes, hence p + 32 beside d +
            // 16.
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

// T[L][c] of the blend table for 16 pixels, as the blitters' 8-lane
// arithmetic computes it: each channel moved to the top of its lane, times
// L, keeps the top half of the product.
template <uint32_t FORMAT>
WIDE [[gnu::always_inline]] inline __m256i scaled16(__m256i c, __m256i L, __m256i twiceL) {
    // With red 31 and L = 16, the lane holds 31 << 11, the high half of the product is 15, and the
    // last shift puts it back in place. A level of 32 returns the channel unchanged.
    const __m256i top5 = _mm256_set1_epi16(static_cast<short>(0xF800));
    __m256i r, g;
    if constexpr (FORMAT == PIXEL_FORMAT_565) {
        r = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(c, top5), L), 11);
        const __m256i top6 = _mm256_set1_epi16(static_cast<short>(0xFC00));
        // Six-bit green sits one bit lower in its lane than a five-bit channel would, so it takes
        // twice the level: 63 at L = 16 gives 63 * 32 / 64 = 31.
        g = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(c, 5), top6), twiceL), 5);
    } else {
        r = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(c, 1), top5), L), 10);
        g = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(c, 6), top5), L), 5);
    }
    const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(c, 11), L);
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

// d' = T[under][d] + T[over][p], 16 pixels a masked load and store. The
// target's lanes are loaded masked too, so nothing outside a span is read.
template <uint32_t FORMAT>
WIDE void translucentWide(const FormLines& at, int32_t underLevel, int32_t overLevel) {
    const __m256i underL = _mm256_set1_epi16(static_cast<short>(underLevel));
    const __m256i underL2 = _mm256_set1_epi16(static_cast<short>(2 * underLevel));
    const __m256i overL = _mm256_set1_epi16(static_cast<short>(overLevel));
    const __m256i overL2 = _mm256_set1_epi16(static_cast<short>(2 * overLevel));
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
        const bool fill = (w & FORM_FILL) != 0;
        // A fill's source colour is the same for all its pixels, so it is scaled once here and the
        // loop below scales only the target.
        const __m256i colour = fill ? scaled16<FORMAT>(_mm256_set1_epi16(static_cast<short>(p[0] | p[1] << 8)), overL,
                                                       overL2)
                                    : _mm256_setzero_si256();
        // For n = 40 this runs at k = 0, 16 and 32 with the masks 0xFFFF, 0xFFFF and 0x00FF; a
        // span of no pixels skips it.
        for (uint32_t k = 0; k < n; k += 16) {
            const __mmask16 m = static_cast<__mmask16>(lanes >> k);
            const __m256i under = scaled16<FORMAT>(_mm256_maskz_loadu_epi16(m, d + k), underL, underL2);
            const __m256i over =
                fill ? colour : scaled16<FORMAT>(_mm256_maskz_loadu_epi16(m, p + 2 * k), overL, overL2);
            // A plain lane add, with nothing to stop a carry from one channel into the next.
            // Levels that sum to at most 32 cannot cause one: 16 and 16 turn two reds of 31 into
            // 15 + 15 = 30.
            _mm256_mask_storeu_epi16(d + k, m, _mm256_add_epi16(under, over));
        }
        x += n;
        endLine(w, row, x, lines, pitch);
    }
}

}  // namespace

bool wideFormDrawing() {
    // The processor is asked once, at the first call; the switch is read at each call, so turning
    // it takes effect at the next draw.
    static const bool has = processorHasWideMoves();
    return has && gWideAllowed;
}

bool allowWideFormDrawing(bool on) {
    gWideAllowed = on;
    return !on || wideFormDrawing();
}

void drawFormPlainWide(const FormLines& at) { plainWide(at); }

bool drawFormTranslucentWide(const FormLines& at, int32_t underLevel, int32_t overLevel, uint32_t format) {
    // The format is chosen once per draw, so the span loop holds no test for it. Another format is
    // refused before any pixel is written, which leaves the caller free to draw by other means.
    if (format == PIXEL_FORMAT_565) translucentWide<PIXEL_FORMAT_565>(at, underLevel, overLevel);
    else if (format == PIXEL_FORMAT_555) translucentWide<PIXEL_FORMAT_555>(at, underLevel, overLevel);
    else return false;
    return true;
}

#else

bool wideFormDrawing() { return false; }
// Keeps the contract of the version above: turning off succeeds, turning on fails.
bool allowWideFormDrawing(bool on) { return !on; }
void drawFormPlainWide(const FormLines&) {}
bool drawFormTranslucentWide(const FormLines&, int32_t, int32_t, uint32_t) { return false; }

#endif

}  // namespace blit
