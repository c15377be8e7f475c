#pragma once
// Inside the sprite blitters: placing an image on its target, the per-run
// routines of the plain blitters, and the line walkers of the effect
// variants. Only the blitter sources and their tests include this.
//
// Streams are trusted here (validateImageStream passed when they were
// loaded); placement checks the image rectangle against the target's
// memory once per call, so nothing below tests a pixel.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gfx/blend_table.h"
#include "gfx/blit_form_wide.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "gfx/render_target.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "streams hold little-endian pixels");

namespace blit {

inline uint16_t load16(const uint8_t* s) {
    uint16_t v;
    std::memcpy(&v, s, 2);
    return v;
}

// Where an image's drawn lines start, after the cuts.
struct Placed {
    uint16_t* row = nullptr;     // first pixel of the first drawn line
    const uint8_t* s = nullptr;  // stream at the start of that line
    int32_t lines = 0;           // lines left to draw or pass (at most)
    int32_t imageRow = 0;        // row of that line within the image, blank lines included
    int32_t x = 0;               // column of the line start (full scale)
    const uint8_t* end = nullptr;  // end of the stream's validated bytes, if known (of a form's records)
    // Drawing from the blit form: s is at the line's first record word, q at
    // its source offset, p at the form's own pixels, base at the stream.
    const uint8_t* q = nullptr;
    const uint8_t* p = nullptr;
    const uint8_t* base = nullptr;
};

// Passes whole lines of a blit form's records (words at c up to end, their
// source offsets at q); false when the records end first.
inline bool skipFormLines(const uint8_t*& c, const uint8_t*& q, const uint8_t* end, int64_t lines) {
    while (lines > 0) {
        if (c >= end) return false;
        const uint32_t w = static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8;
        c += 2;
        q += 2;
        if ((w & FORM_ENDS_LINE) != 0) --lines;
    }
    return true;
}

// Where a record's pixels (a fill's colour) start.
inline const uint8_t* formSource(const uint8_t* q, const uint8_t* base, const uint8_t* own) {
    uint16_t off;
    std::memcpy(&off, q, 2);
    return ((off & FORM_OWN_PIXELS) != 0 ? own : base) + (off & (FORM_OWN_PIXELS - 1));
}

// The blank lines and the top cut at rowMin, after the bottom cut. On return
// y is the first drawn row and out.lines the lines left.
// FORM: the lines are those of data's blit form, not of its stream.
template <bool FORM = false>
inline bool takeBlankLinesAndTopCut(StreamEncoding e, StreamBytes data, int64_t& y, int64_t& h, int32_t rowMin,
                                    Placed& out) {
    const int32_t blank = data.data[0];
    out.s = FORM ? data.form.data : data.data + 1;
    out.q = FORM ? data.form.offsets() : nullptr;
    out.p = FORM ? data.form.pixels() : nullptr;
    out.base = data.data;
    out.end = FORM ? data.form.recordsEnd() : data.end;
    out.imageRow = blank;
    y += blank;
    h -= blank;
    if (h < 1) return false;
    if (y < rowMin) {
        const int64_t skip = rowMin - y;
        if (skip >= h) return false;
        if constexpr (FORM) {
            if (!skipFormLines(out.s, out.q, out.end, skip)) return false;
        } else {
            out.s = skipStreamLines(e, out.s, static_cast<int32_t>(skip), out.end);
            if (out.s == nullptr) return false;
        }
        h -= skip;
        y = rowMin;
        out.imageRow += static_cast<int32_t>(skip);
    }
    out.lines = static_cast<int32_t>(h);
    return true;
}

inline bool withinMemory(const BlitTarget& t, int64_t first, int64_t last) {
    return first >= t.lowest && last <= t.highest;
}

// Full-scale placement of the plain blitters and the effect variants: the
// back buffer's negative-x wrap, the bottom cut, x < 0 draws nothing, the
// blank lines and the top cut. Mirrored lines start at the right edge.
template <bool FORM = false>
inline bool placeFull(const BlitTarget& t, StreamEncoding e, int32_t x32, int32_t y32, int32_t w, int32_t h32,
                      StreamBytes data, bool mirrored, Placed& out) {
    if (t.pixels == nullptr || data.data == nullptr || h32 < 1) return false;
    int64_t x = x32, y = y32, h = h32;
    if (t.wrapNegativeX && x < 0) {
        x += t.width;
        y -= 1;
    }
    if (y + h > t.rowMax) h = t.rowMax - y;
    if (h < 1 || x < 0) return false;
    if (!takeBlankLinesAndTopCut<FORM>(e, data, y, h, t.rowMin, out)) return false;
    const int64_t first = y * t.pitch + x;
    const int64_t last = (y + h - 1) * t.pitch + x + w;
    if (w < 1 || !withinMemory(t, first, last)) return false;
    out.row = t.pixels + first + (mirrored ? w - 1 : 0);
    out.x = static_cast<int32_t>(x);
    return true;
}

// Half-scale placement: always the back buffer, no wrap; rows and columns
// halve after the cuts. out.row is column 0 of the first drawn row.
inline bool placeHalf(const BlitTarget& t, StreamEncoding e, int32_t x32, int32_t y32, int32_t w, int32_t h32,
                      StreamBytes data, Placed& out) {
    if (t.pixels == nullptr || data.data == nullptr || h32 < 1 || x32 < 0) return false;
    int64_t x = x32, y = y32, h = h32;
    if (y + h > t.rowMax) h = t.rowMax - y;
    if (h < 1) return false;
    if (!takeBlankLinesAndTopCut(e, data, y, h, t.rowMin, out)) return false;
    const int64_t row = y / 2;
    const int64_t drawn = (h + 1) / 2;
    const int64_t first = row * t.pitch + x / 2;
    const int64_t last = (row + drawn - 1) * t.pitch + x / 2 + w / 2 + 1;
    if (w < 1 || !withinMemory(t, first, last)) return false;
    out.row = t.pixels + row * t.pitch;
    out.x = static_cast<int32_t>(x);
    return true;
}

// Placement of the clipping blitters: rows cut to the target's open rows
// (the clip rectangle's, already kept inside the surface), no wrap, any x.
// out.row is column 0 of the first drawn row.
inline bool placeClipped(const BlitTarget& t, StreamEncoding e, int32_t x32, int32_t y32, int32_t h32,
                         StreamBytes data, Placed& out) {
    if (t.pixels == nullptr || data.data == nullptr || h32 < 1) return false;
    int64_t y = y32, h = h32;
    if (y + h > t.rowMax) h = t.rowMax - y;
    if (h < 1) return false;
    if (!takeBlankLinesAndTopCut(e, data, y, h, t.rowMin, out)) return false;
    out.row = t.pixels + y * t.pitch;
    out.x = x32;
    return true;
}

// ---- Pixel sources of the three encodings ---------------------------------

struct Colour16 {
    static constexpr StreamEncoding kind = StreamEncoding::Colour16;
    static uint16_t literal(const uint8_t* s, int32_t i, const uint16_t*) { return load16(s + 2 * i); }
    static uint16_t fill(uint8_t, const uint8_t* s, const uint16_t*) { return load16(s); }
};

struct Palette8 {
    static constexpr StreamEncoding kind = StreamEncoding::Palette8;
    static uint16_t literal(const uint8_t* s, int32_t i, const uint16_t* pal) { return pal[s[i]]; }
    static uint16_t fill(uint8_t c, const uint8_t* s, const uint16_t* pal) {
        return (c & PALETTE_FILL_ZERO) != 0 ? 0 : pal[s[0]];
    }
};

// Index i of a packed literal run: four 6-bit indices in three bytes, most
// significant bit first.
inline uint8_t packedIndex(const uint8_t* s, int32_t i) {
    const uint8_t* b = s + 3 * (i >> 2);
    switch (i & 3) {
    case 0: return static_cast<uint8_t>(b[0] >> 2);
    case 1: return static_cast<uint8_t>(((b[0] & 3) << 4) | (b[1] >> 4));
    case 2: return static_cast<uint8_t>(((b[1] & 15) << 2) | (b[2] >> 6));
    default: return static_cast<uint8_t>(b[2] & 63);
    }
}

struct Packed6 {
    static constexpr StreamEncoding kind = StreamEncoding::Packed6;
    static uint16_t literal(const uint8_t* s, int32_t i, const uint16_t* pal) { return pal[packedIndex(s, i)]; }
    static uint16_t fill(uint8_t c, const uint8_t* s, const uint16_t* pal) { return Palette8::fill(c, s, pal); }
};

// ---- Per-run routines of the plain blitters -------------------------------
//
// Each run goes to the routine of its kind and size class, which moves the
// run's exact pixels with two fixed-size moves, the second overlapping the
// first instead of stepping down through smaller sizes. Nothing tests a
// pixel, and the few size branches predict far better than one jump per run
// through a table of per-length routines (measured in bench/bench_blitters).

// Source and destination never overlap.
template <size_t N>
inline void move(uint8_t* d, const uint8_t* s) {
    std::memcpy(d, s, N);
}

// Fills n pixels, 1 to 32, from the leftmost one.
inline void fillRun(uint16_t* d, uint16_t v, size_t n) {
    typedef uint16_t Pixels8 __attribute__((vector_size(16)));
    const Pixels8 pattern = {v, v, v, v, v, v, v, v};
    const auto* q = reinterpret_cast<const uint8_t*>(&pattern);
    auto* p = reinterpret_cast<uint8_t*>(d);
    const size_t bytes = 2 * n;
    if (bytes >= 32) {
        move<16>(p, q);
        move<16>(p + 16, q);
        move<16>(p + bytes - 32, q);
        move<16>(p + bytes - 16, q);
    } else if (bytes >= 16) {
        move<16>(p, q);
        move<16>(p + bytes - 16, q);
    } else if (bytes >= 8) {
        move<8>(p, q);
        move<8>(p + bytes - 8, q);
    } else if (bytes >= 4) {
        move<4>(p, q);
        move<4>(p + bytes - 4, q);
    } else {
        *d = v;
    }
}

// K palette look-ups, unrolled; DIR -1 writes leftward from d.
template <int32_t K, int DIR>
inline void lookUp(uint16_t* d, const uint8_t* s, const uint16_t* pal) {
    [&]<int32_t... I>(std::integer_sequence<int32_t, I...>) {
        ((d[DIR * I] = pal[s[I]]), ...);
    }(std::make_integer_sequence<int32_t, K>{});
}

// n indices (1 to 32) through the palette: two overlapping blocks of one size.
template <int DIR>
inline void lookUpRun(uint16_t* d, const uint8_t* s, const uint16_t* pal, int32_t n) {
    if (n >= 16) {
        lookUp<16, DIR>(d, s, pal);
        lookUp<16, DIR>(d + DIR * (n - 16), s + n - 16, pal);
    } else if (n >= 8) {
        lookUp<8, DIR>(d, s, pal);
        lookUp<8, DIR>(d + DIR * (n - 8), s + n - 8, pal);
    } else if (n >= 4) {
        lookUp<4, DIR>(d, s, pal);
        lookUp<4, DIR>(d + DIR * (n - 4), s + n - 4, pal);
    } else if (n >= 2) {
        lookUp<2, DIR>(d, s, pal);
        lookUp<2, DIR>(d + DIR * (n - 2), s + n - 2, pal);
    } else {
        *d = pal[s[0]];
    }
}

// G whole groups of four packed indices (three bytes each), unrolled.
template <int32_t G>
inline void unpackGroups(uint16_t* d, const uint8_t* s, const uint16_t* pal) {
    [&]<int32_t... I>(std::integer_sequence<int32_t, I...>) {
        ((d[4 * I + 0] = pal[s[3 * I] >> 2],
          d[4 * I + 1] = pal[((s[3 * I] & 3) << 4) | (s[3 * I + 1] >> 4)],
          d[4 * I + 2] = pal[((s[3 * I + 1] & 15) << 2) | (s[3 * I + 2] >> 6)],
          d[4 * I + 3] = pal[s[3 * I + 2] & 63]),
         ...);
    }(std::make_integer_sequence<int32_t, G>{});
}

// n packed indices (1 to 32): the whole groups in overlapping blocks, then
// the one to three indices of a short last group.
inline void unpackRun(uint16_t* d, const uint8_t* s, const uint16_t* pal, int32_t n) {
    const int32_t groups = n >> 2;
    if (groups >= 4) {
        unpackGroups<4>(d, s, pal);
        unpackGroups<4>(d + 4 * (groups - 4), s + 3 * (groups - 4), pal);
    } else if (groups >= 2) {
        unpackGroups<2>(d, s, pal);
        unpackGroups<2>(d + 4 * (groups - 2), s + 3 * (groups - 2), pal);
    } else if (groups == 1) {
        unpackGroups<1>(d, s, pal);
    }
    d += 4 * groups;
    s += 3 * groups;
    switch (n & 3) {
    case 3: d[2] = pal[((s[1] & 15) << 2) | (s[2] >> 6)]; [[fallthrough]];
    case 2: d[1] = pal[((s[0] & 3) << 4) | (s[1] >> 4)]; [[fallthrough]];
    case 1: d[0] = pal[s[0] >> 2]; break;
    default: break;
    }
}

// One literal run of n palette pixels at d (leftmost pixel at d, or at
// d - n + 1 when mirrored).
template <class Enc, bool MIRRORED>
inline void drawLiteral(uint16_t* d, const uint8_t* s, const uint16_t* pal, int32_t n) {
    static_assert(Enc::kind != StreamEncoding::Colour16, "16-bit images have a walk of their own");
    if constexpr (Enc::kind == StreamEncoding::Palette8) {
        lookUpRun<MIRRORED ? -1 : 1>(d, s, pal, n);
    } else {
        static_assert(!MIRRORED, "packed images are not drawn mirrored");
        unpackRun(d, s, pal, n);
    }
}

// The plain blit of placed lines of a palette stream.
template <class Enc, bool MIRRORED>
void drawPlainLines(const Placed& at, ptrdiff_t pitch, const uint16_t* pal) {
    constexpr int DIR = MIRRORED ? -1 : 1;
    const uint8_t* s = at.s;
    uint16_t* row = at.row;
    int32_t lines = at.lines;
    uint16_t* d = row;
    for (;;) {
        // The next control byte's place depends on this one: keep that
        // arithmetic short, it bounds the whole walk.
        const size_t c = *s++;
        if (c < RUN_FILL) {
            const size_t n = (c & 0x1F) + 1;
            drawLiteral<Enc, MIRRORED>(d, s, pal, static_cast<int32_t>(n));
            if constexpr (Enc::kind == StreamEncoding::Palette8)
                s += n;
            else
                s += n - n / 4;
            d += DIR * static_cast<ptrdiff_t>(n);
            if ((c & RUN_ENDS_LINE) == 0) continue;
        } else if (c < 0x80) {
            const size_t n = (c & 0x0F) + 1;
            const bool zero = (c & PALETTE_FILL_ZERO) != 0;
            const uint16_t v = zero ? 0 : pal[s[0]];
            s += zero ? 0 : 1;
            fillRun(MIRRORED ? d - (n - 1) : d, v, n);
            d += DIR * static_cast<ptrdiff_t>(n);
            if ((c & RUN_ENDS_LINE) == 0) continue;
        } else if (c < STREAM_END_IMAGE) {
            d += DIR * skipLength(c);
            continue;
        } else if (c == STREAM_END_IMAGE) {
            return;
        }
        if (--lines == 0) return;
        row += pitch;
        d = row;
    }
}

// ---- The walk of 16-bit streams --------------------------------------------
//
// The walk is bound by one chain: a literal's control byte gives the place
// of the next one, s + 2c + 3, and nothing can start on the next run before
// that load returns. The walk keeps that chain to the load and one address
// computation: it counts columns from the line start instead of moving a
// pixel pointer, so the compiler finds no doubled count to share between the
// two pointers (sharing it puts two more steps on the chain), and the run
// writers take their ends from the next control byte's place and the next
// column. Fills and skips move the stream by a constant, off the chain.
//
// The run writers cover a run with two blocks of one size, the second
// overlapping the first; the size class is tested on the count, larger runs
// first, since n >= 8 and n < 8 are about as common. Every branch on a size
// is a guess the processor can get wrong, so there are no more of them than
// the five sizes need.

// The pixels [from, to) of a row, and the run's count less one (0-31).
struct RunSpan {
    uint16_t* row;
    size_t from, to, m;
    uint8_t* begin() const { return reinterpret_cast<uint8_t*>(row + from); }
    uint8_t* end() const { return reinterpret_cast<uint8_t*>(row + to); }
};

// Walks placed lines of a 16-bit stream; RUNS writes each run:
// literal(span, first payload byte, end of payload) and fill(span, colour).
template <class RUNS>
void drawLines16(const Placed& at, ptrdiff_t pitch, const RUNS& runs) {
    const uint8_t* s = at.s;
    uint16_t* row = at.row;
    int32_t lines = at.lines;
    size_t x = 0;
    for (;;) {
        const size_t c = s[0];
        if (c < RUN_ENDS_LINE) {
            const uint8_t* next = s + 2 * c + 3;
            const size_t to = x + c + 1;
            runs.literal(RunSpan{row, x, to, c}, s + 1, next);
            s = next;
            x = to;
            continue;
        }
        if (c < RUN_FILL) {
            const uint8_t* next = s + 2 * c - 61;  // c - 0x20 pixels less one
            runs.literal(RunSpan{row, x, x + c - 31, c - 32}, s + 1, next);
            s = next;
        } else if (c < RUN_FILL + RUN_ENDS_LINE) {
            const size_t to = x + c - 63;
            runs.fill(RunSpan{row, x, to, c - 64}, load16(s + 1));
            s += 3;
            x = to;
            continue;
        } else if (c < 0x80) {
            runs.fill(RunSpan{row, x, x + c - 95, c - 96}, load16(s + 1));
            s += 3;
        } else if (c < STREAM_END_IMAGE) {
            s += 1;
            x += c - 127;  // skipLength(c)
            continue;
        } else if (c == STREAM_END_IMAGE) {
            return;
        } else {
            s += 1;
        }
        if (--lines == 0) return;
        row += pitch;
        x = 0;
    }
}

// The same lines from a blit form. A span of more than 32 pixels goes to
// the run writers in two pieces.
template <class RUNS>
void drawFormLines16(const Placed& at, ptrdiff_t pitch, const RUNS& runs) {
    const uint8_t* c = at.s;
    const uint8_t* q = at.q;
    uint16_t* row = at.row;
    int32_t lines = at.lines;
    size_t x = 0;
    for (; c < at.end; c += 2, q += 2) {
        const uint32_t w = static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8;
        x += w & FORM_SKIP;
        size_t n = (w >> FORM_COUNT_SHIFT) & FORM_COUNT;
        if (n != 0) {
            const uint8_t* p = formSource(q, at.base, at.p);
            if ((w & FORM_FILL) != 0) {
                const uint16_t v = load16(p);
                if (n > 32) {
                    runs.fill(RunSpan{row, x, x + 32, 31}, v);
                    x += 32;
                    n -= 32;
                }
                runs.fill(RunSpan{row, x, x + n, n - 1}, v);
            } else {
                if (n > 32) {
                    runs.literal(RunSpan{row, x, x + 32, 31}, p, p + 64);
                    p += 64;
                    x += 32;
                    n -= 32;
                }
                runs.literal(RunSpan{row, x, x + n, n - 1}, p, p + 2 * n);
            }
            x += n;
        }
        if ((w & FORM_ENDS_LINE) != 0) {
            if (--lines == 0) return;
            row += pitch;
            x = 0;
        }
    }
}

typedef uint16_t Pixels8 __attribute__((vector_size(16)));

inline Pixels8 broadcast8(uint16_t v) { return Pixels8{v, v, v, v, v, v, v, v}; }

// The plain blit's runs: the stream's pixels moved as they are.
struct PlainRuns16 {
    void literal(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd) const {
        uint8_t* d = r.begin();
        uint8_t* e = r.end();
        if (r.m >= 7) {
            if (r.m >= 15) {
                move<32>(d, src);
                move<32>(e - 32, srcEnd - 32);
            } else {
                move<16>(d, src);
                move<16>(e - 16, srcEnd - 16);
            }
        } else if (r.m >= 3) {
            move<8>(d, src);
            move<8>(e - 8, srcEnd - 8);
        } else if (r.m >= 1) {
            move<4>(d, src);
            move<4>(e - 4, srcEnd - 4);
        } else {
            move<2>(d, src);
        }
    }
    void fill(const RunSpan& r, uint16_t v) const {
        const Pixels8 pattern = broadcast8(v);
        const auto* q = reinterpret_cast<const uint8_t*>(&pattern);
        uint8_t* d = r.begin();
        uint8_t* e = r.end();
        if (r.m >= 7) {
            if (r.m >= 15) {
                move<16>(d, q);
                move<16>(d + 16, q);
                move<16>(e - 32, q);
                move<16>(e - 16, q);
            } else {
                move<16>(d, q);
                move<16>(e - 16, q);
            }
        } else if (r.m >= 3) {
            move<8>(d, q);
            move<8>(e - 8, q);
        } else if (r.m >= 1) {
            move<4>(d, q);
            move<4>(e - 4, q);
        } else {
            r.row[r.from] = v;
        }
    }
};

// ---- Effects of the variants ----------------------------------------------
//
// An effect writes one image pixel p over the target pixel *d; col is the
// pixel's column within the image, line() is told each line's image row.

struct Opaque {
    void line(int32_t) {}
    void operator()(uint16_t* d, uint16_t p, int32_t) const { *d = p; }
};

// d' = T[a][d] + T[((32 - a) * (32 - b)) / 32][p]
struct Translucent {
    int32_t underLevel;
    int32_t overLevel;
    const uint16_t* under;
    const uint16_t* over;
    Translucent(int32_t a, int32_t b) {
        a = clampBlendLevel(a);
        b = clampBlendLevel(b);
        underLevel = a;
        overLevel = ((BLEND_OPAQUE - a) * (BLEND_OPAQUE - b)) / BLEND_OPAQUE;
        under = gBlendTable.level(underLevel);
        over = gBlendTable.level(overLevel);
    }
    void line(int32_t) {}
    void operator()(uint16_t* d, uint16_t p, int32_t) const { *d = static_cast<uint16_t>(under[*d] + over[p]); }
};

// d' = T[32 - level][p]
struct Darkened {
    const uint16_t* over;
    explicit Darkened(int32_t level) : over(gBlendTable.level(BLEND_OPAQUE - clampBlendLevel(level))) {}
    void line(int32_t) {}
    void operator()(uint16_t* d, uint16_t p, int32_t) const { *d = over[p]; }
};

// The mask's blue channel above the threshold fades the image in over the
// target; the mask lies in the scratch image with the image's width as its
// row length.
struct Masked {
    const uint16_t* scratch;
    int32_t width;
    int32_t threshold;
    int32_t fade;  // 0 without fade
    const uint16_t* maskRow = nullptr;
    Masked(const uint16_t* scratchImage, int32_t w, int32_t t, int32_t f)
        : scratch(scratchImage), width(w), threshold(t < 0 ? 0 : t), fade(clampBlendLevel(f)) {}
    void line(int32_t imageRow) { maskRow = scratch + static_cast<ptrdiff_t>(imageRow) * width; }
    void operator()(uint16_t* d, uint16_t p, int32_t col) const {
        const int32_t m = maskRow[col] & 31;
        if (m <= threshold) return;
        const int32_t k = m - threshold;
        if (k == 31) {
            *d = p;
            return;
        }
        const int32_t over = fade == 0 ? k : (k * (BLEND_OPAQUE - fade)) / BLEND_OPAQUE;
        *d = static_cast<uint16_t>(gBlendTable.at(over, p) + gBlendTable.at(BLEND_OPAQUE - k, *d));
    }
};

// The image's green channel is the coverage of a colour (anti-aliased
// glyphs).
struct Coverage {
    uint16_t colour;
    int32_t weight;  // 32 - level
    uint32_t format;
    Coverage(uint16_t c, int32_t level, uint32_t pixelFormat)
        : colour(c), weight(BLEND_OPAQUE - clampBlendLevel(level)), format(pixelFormat) {}
    void line(int32_t) {}
    void operator()(uint16_t* d, uint16_t p, int32_t) const {
        const int32_t k = (weight * static_cast<int32_t>(greenChannel5(p, format))) / BLEND_OPAQUE;
        if (k == 31) {
            *d = colour;
            return;
        }
        *d = static_cast<uint16_t>(gBlendTable.at(k, colour) + gBlendTable.at(BLEND_OPAQUE - k, *d));
    }
};

// ---- The translucent blit --------------------------------------------------
//
// The most used variant gets its own walk: a fill's blended colour is read
// once per run, a literal's pixels go straight from the stream to the table.
template <class Enc>
void drawTranslucentLines(const Placed& at, ptrdiff_t pitch, const uint16_t* pal, const Translucent& fx) {
    const uint8_t* s = at.s;
    uint16_t* row = at.row;
    uint16_t* d = row;
    int32_t lines = at.lines;
    const uint16_t* under = fx.under;
    const uint16_t* over = fx.over;
    for (;;) {
        const uint8_t c = *s++;
        if (c < RUN_FILL) {
            const int32_t n = (c & 0x1F) + 1;
            for (int32_t i = 0; i < n; ++i) d[i] = static_cast<uint16_t>(under[d[i]] + over[Enc::literal(s, i, pal)]);
            s += runPayloadBytes(Enc::kind, c);
            d += n;
            if ((c & RUN_ENDS_LINE) == 0) continue;
        } else if (c < 0x80) {
            const int32_t n = runLength(Enc::kind, c);
            const uint16_t v = over[Enc::fill(c, s, pal)];
            for (int32_t i = 0; i < n; ++i) d[i] = static_cast<uint16_t>(under[d[i]] + v);
            s += runPayloadBytes(Enc::kind, c);
            d += n;
            if ((c & RUN_ENDS_LINE) == 0) continue;
        } else if (c < STREAM_END_IMAGE) {
            d += skipLength(c);
            continue;
        } else if (c == STREAM_END_IMAGE) {
            return;
        }
        if (--lines == 0) return;
        row += pitch;
        d = row;
    }
}

// ---- The translucent 16-bit blit ---------------------------------------------
//
// A blend-table entry is each channel of the pixel scaled by L / 32,
// truncated, so eight pixels are scaled at once with three multiplies in
// place of sixteen look-ups in two 128 KB levels, which do not stay in the
// first-level cache. The sums equal the table's to the bit (the gfx tests
// hold every colour at every level to it). The blocks of a run read every
// target pixel they cover before the first is written, so where two blocks
// overlap both write the same value.

// The factors of one level, in every lane.
struct Level8 {
    Pixels8 L;
    Pixels8 twiceL;  // for the 6-bit green of 5-6-5
    explicit Level8(int32_t level)
        : L(broadcast8(static_cast<uint16_t>(level))), twiceL(broadcast8(static_cast<uint16_t>(2 * level))) {}
};

// T[L][c] for eight pixels of FORMAT with plain lane arithmetic: each channel
// down to bit 0, times L, over 32, back in place.
template <uint32_t FORMAT>
inline Pixels8 scaled8Portable(Pixels8 c, const Level8& f) {
    constexpr int redShift = FORMAT == PIXEL_FORMAT_565 ? 11 : 10;
    constexpr uint16_t greenMax = FORMAT == PIXEL_FORMAT_565 ? 63 : 31;
    const Pixels8 r = ((((c >> redShift) & 31) * f.L) >> 5) << redShift;
    const Pixels8 g = ((((c >> 5) & greenMax) * f.L) >> 5) << 5;
    const Pixels8 b = ((c & 31) * f.L) >> 5;
    return r | g | b;
}

#if defined(__SSE2__)
// The same with the high half of a multiply: a channel moved to the top of
// the lane, times L, keeps the top 16 bits of the product, which is the
// channel times L over 32 with no shift, one step fewer per channel.
template <uint32_t FORMAT>
inline Pixels8 scaled8Sse2(Pixels8 pixels, const Level8& f) {
    const __m128i c = std::bit_cast<__m128i>(pixels);
    const __m128i L = std::bit_cast<__m128i>(f.L);
    const __m128i top5 = _mm_set1_epi16(static_cast<short>(0xF800));
    __m128i r, g;
    if constexpr (FORMAT == PIXEL_FORMAT_565) {
        r = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(c, top5), L), 11);
        const __m128i top6 = _mm_set1_epi16(static_cast<short>(0xFC00));
        g = _mm_slli_epi16(
            _mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(c, 5), top6), std::bit_cast<__m128i>(f.twiceL)), 5);
    } else {
        r = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(c, 1), top5), L), 10);
        g = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(c, 6), top5), L), 5);
    }
    const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(c, 11), L);
    return std::bit_cast<Pixels8>(_mm_or_si128(_mm_or_si128(r, g), b));
}
#endif

template <uint32_t FORMAT>
inline Pixels8 scaled8(Pixels8 c, const Level8& f) {
#if defined(__SSE2__)
    return scaled8Sse2<FORMAT>(c, f);
#else
    return scaled8Portable<FORMAT>(c, f);
#endif
}

// W pixels (4 or 8) from unaligned memory into the low lanes, and back.
// Four go through one 64-bit integer: filling half a vector in memory and
// reading it whole would stall on the store.
typedef uint64_t Words2 __attribute__((vector_size(16)));

template <size_t W>
inline Pixels8 loadPixels(const uint8_t* p) {
    static_assert(W == 4 || W == 8);
    if constexpr (W == 8) {
        Pixels8 v;
        std::memcpy(&v, p, 16);
        return v;
    } else {
        uint64_t t;
        std::memcpy(&t, p, 8);
        return std::bit_cast<Pixels8>(Words2{t, 0});
    }
}

template <size_t W>
inline void storePixels(uint8_t* p, Pixels8 v) {
    static_assert(W == 4 || W == 8);
    if constexpr (W == 8) {
        std::memcpy(p, &v, 16);
    } else {
        const uint64_t t = std::bit_cast<Words2>(v)[0];
        std::memcpy(p, &t, 8);
    }
}

// The translucent blit's runs. Runs of one to three pixels take the table
// (eight lanes of arithmetic cost more than three look-ups); the rest go in
// blocks of 4 or 8 pixels. The per-run entry points are forced inline:
// left to itself the compiler calls them, and a call per run costs about
// what the blend of a short run does.
template <uint32_t FORMAT>
struct TranslucentRuns16 {
    Level8 under;  // of the target
    Level8 over;   // of the image
    const uint16_t* underTable;  // the same levels in the blend table
    const uint16_t* overTable;

    Pixels8 blend(Pixels8 d, Pixels8 p) const { return scaled8<FORMAT>(d, under) + scaled8<FORMAT>(p, over); }
    Pixels8 blendFill(Pixels8 d, Pixels8 scaledColour) const { return scaled8<FORMAT>(d, under) + scaledColour; }

    // Blocks of W pixels at the run's two ends; the image's pixels from
    // the stream, or one colour already scaled.
    template <size_t W, bool FILL>
    void ends(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd, Pixels8 colour) const {
        uint8_t* d = r.begin();
        uint8_t* e = r.end() - 2 * W;
        const Pixels8 d0 = loadPixels<W>(d);
        const Pixels8 d1 = loadPixels<W>(e);
        if constexpr (FILL) {
            storePixels<W>(d, blendFill(d0, colour));
            storePixels<W>(e, blendFill(d1, colour));
        } else {
            storePixels<W>(d, blend(d0, loadPixels<W>(src)));
            storePixels<W>(e, blend(d1, loadPixels<W>(srcEnd - 2 * W)));
        }
    }

    // 16 to 32 pixels: two blocks of 8 at each end.
    template <bool FILL>
    void long32(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd, Pixels8 colour) const {
        uint8_t* d = r.begin();
        uint8_t* e = r.end();
        const Pixels8 d0 = loadPixels<8>(d), d1 = loadPixels<8>(d + 16);
        const Pixels8 d2 = loadPixels<8>(e - 32), d3 = loadPixels<8>(e - 16);
        if constexpr (FILL) {
            storePixels<8>(d, blendFill(d0, colour));
            storePixels<8>(d + 16, blendFill(d1, colour));
            storePixels<8>(e - 32, blendFill(d2, colour));
            storePixels<8>(e - 16, blendFill(d3, colour));
        } else {
            storePixels<8>(d, blend(d0, loadPixels<8>(src)));
            storePixels<8>(d + 16, blend(d1, loadPixels<8>(src + 16)));
            storePixels<8>(e - 32, blend(d2, loadPixels<8>(srcEnd - 32)));
            storePixels<8>(e - 16, blend(d3, loadPixels<8>(srcEnd - 16)));
        }
    }

    template <bool FILL>
    [[gnu::always_inline]] void run(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd, Pixels8 colour) const {
        if (r.m >= 7) {
            if (r.m >= 15)
                long32<FILL>(r, src, srcEnd, colour);
            else
                ends<8, FILL>(r, src, srcEnd, colour);
        } else if (r.m >= 3) {
            ends<4, FILL>(r, src, srcEnd, colour);
        } else {
            short3<FILL>(r, src, srcEnd, colour[0]);
        }
    }

    // One to three pixels: the first, second and last, the same pixel up
    // to three times.
    template <bool FILL>
    void short3(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd, uint16_t scaledColour) const {
        uint16_t* d = r.row + r.from;
        const size_t second = r.m >= 1 ? 1 : 0;
        const uint16_t d0 = d[0], d1 = d[second], d2 = d[r.m];
        if constexpr (FILL) {
            d[0] = static_cast<uint16_t>(underTable[d0] + scaledColour);
            d[second] = static_cast<uint16_t>(underTable[d1] + scaledColour);
            d[r.m] = static_cast<uint16_t>(underTable[d2] + scaledColour);
        } else {
            d[0] = static_cast<uint16_t>(underTable[d0] + overTable[load16(src)]);
            d[second] = static_cast<uint16_t>(underTable[d1] + overTable[load16(src + 2 * second)]);
            d[r.m] = static_cast<uint16_t>(underTable[d2] + overTable[load16(srcEnd - 2)]);
        }
    }

    [[gnu::always_inline]] void literal(const RunSpan& r, const uint8_t* src, const uint8_t* srcEnd) const {
        run<false>(r, src, srcEnd, Pixels8{});
    }
    [[gnu::always_inline]] void fill(const RunSpan& r, uint16_t v) const {
        run<true>(r, nullptr, nullptr, scaled8<FORMAT>(broadcast8(v), over));
    }
};

// The translucent walk of a 16-bit stream with the arithmetic of the format
// the blend table was built for; a table not built is left to the look-ups.
inline bool drawTranslucentLines16(const Placed& at, ptrdiff_t pitch, const Translucent& fx) {
    const Level8 under(fx.underLevel), over(fx.overLevel);
    switch (gBlendTable.format()) {
    case PIXEL_FORMAT_565:
        drawLines16(at, pitch, TranslucentRuns16<PIXEL_FORMAT_565>{under, over, fx.under, fx.over});
        return true;
    case PIXEL_FORMAT_555:
        drawLines16(at, pitch, TranslucentRuns16<PIXEL_FORMAT_555>{under, over, fx.under, fx.over});
        return true;
    default: return false;
    }
}

// ---- Line walkers of the variants -----------------------------------------

// Full scale, each pixel through the effect; DIR -1 draws leftward.
template <class Enc, int DIR, class Effect>
void drawEffectLines(const Placed& at, ptrdiff_t pitch, const uint16_t* pal, Effect& fx) {
    const uint8_t* s = at.s;
    uint16_t* row = at.row;
    int32_t imageRow = at.imageRow;
    for (int32_t lines = at.lines; lines > 0; --lines, ++imageRow, row += pitch) {
        fx.line(imageRow);
        uint16_t* d = row;
        int32_t col = 0;
        for (;;) {
            const uint8_t c = *s++;
            if (c == STREAM_END_IMAGE) return;
            if (c == STREAM_END_LINE) break;
            if (c >= 0x80) {
                const int32_t n = skipLength(c);
                d += DIR * n;
                col += n;
                continue;
            }
            const int32_t n = runLength(Enc::kind, c);
            if ((c & RUN_FILL) != 0) {
                const uint16_t v = Enc::fill(c, s, pal);
                for (int32_t i = 0; i < n; ++i, d += DIR) fx(d, v, col + i);
            } else {
                for (int32_t i = 0; i < n; ++i, d += DIR) fx(d, Enc::literal(s, i, pal), col + i);
            }
            col += n;
            s += runPayloadBytes(Enc::kind, c);
            if ((c & RUN_ENDS_LINE) != 0) break;
        }
    }
}

// Half scale: every second line, and of a drawn line the source pixels whose
// counter is even, at counter / 2. The counter starts at `counter0` and moves
// by DIR per source pixel; out.row is column 0 of the first drawn row.
template <class Enc, int DIR, class Effect>
void drawHalfLines(const Placed& at, ptrdiff_t pitch, int32_t columnBase, int32_t counter0, const uint16_t* pal,
                   Effect& fx) {
    const uint8_t* s = at.s;
    uint16_t* row = at.row + columnBase;
    for (int32_t k = 0; k < at.lines; ++k) {
        if ((k & 1) != 0) {
            s = skipStreamLines(Enc::kind, s, 1, at.end);
            if (s == nullptr) return;
            continue;
        }
        int32_t counter = counter0;
        for (;;) {
            const uint8_t c = *s++;
            if (c == STREAM_END_IMAGE) return;
            if (c == STREAM_END_LINE) break;
            if (c >= 0x80) {
                counter += DIR * skipLength(c);
                continue;
            }
            const int32_t n = runLength(Enc::kind, c);
            // The pixels whose counter is even: every second one, from the
            // first or the second as the counter stands.
            if ((c & RUN_FILL) != 0) {
                const uint16_t v = Enc::fill(c, s, pal);
                for (int32_t i = counter & 1; i < n; i += 2) fx(row + ((counter + DIR * i) >> 1), v, 0);
            } else {
                for (int32_t i = counter & 1; i < n; i += 2)
                    fx(row + ((counter + DIR * i) >> 1), Enc::literal(s, i, pal), 0);
            }
            counter += DIR * n;
            s += runPayloadBytes(Enc::kind, c);
            if ((c & RUN_ENDS_LINE) != 0) break;
        }
        row += pitch;
    }
}

// Full scale with columns limited to clipX1 .. clipX2 - 1; runs crossing an
// edge draw only their inside part.
template <class Enc>
void drawClippedLines(const Placed& at, ptrdiff_t pitch, int32_t clipX1, int32_t clipX2, const uint16_t* pal) {
    const uint8_t* s = at.s;
    uint16_t* row = at.row;
    for (int32_t lines = at.lines; lines > 0; --lines, row += pitch) {
        int64_t col = at.x;
        for (;;) {
            const uint8_t c = *s++;
            if (c == STREAM_END_IMAGE) return;
            if (c == STREAM_END_LINE) break;
            if (c >= 0x80) {
                col += skipLength(c);
                continue;
            }
            const int32_t n = runLength(Enc::kind, c);
            const int64_t from = col < clipX1 ? clipX1 : col;
            const int64_t to = col + n > clipX2 ? clipX2 : col + n;
            if ((c & RUN_FILL) != 0) {
                const uint16_t v = Enc::fill(c, s, pal);
                for (int64_t x = from; x < to; ++x) row[x] = v;
            } else {
                for (int64_t x = from; x < to; ++x) row[x] = Enc::literal(s, static_cast<int32_t>(x - col), pal);
            }
            col += n;
            s += runPayloadBytes(Enc::kind, c);
            if ((c & RUN_ENDS_LINE) != 0) break;
        }
    }
}

// ---- Whole blits ------------------------------------------------------------

// How a family lays its lines out at half scale.
enum class Layout {
    Colour16,  // counter from 0 at column x / 2
    Palette,   // the even columns of the full-scale target
    Mirrored,  // the same, from the right edge leftward
};

// A plain, translucent or darkened variant at full or half scale.
template <class Enc, Layout L, class Effect>
void drawVariant(const BlitTarget& t, bool half, int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                 const uint16_t* pal, Effect fx) {
    Placed at;
    if (half) {
        if (!placeHalf(t, Enc::kind, x, y, w, h, data, at)) return;
        if constexpr (L == Layout::Colour16)
            drawHalfLines<Enc, 1>(at, t.pitch, at.x / 2, 0, pal, fx);
        else if constexpr (L == Layout::Palette)
            drawHalfLines<Enc, 1>(at, t.pitch, 0, at.x, pal, fx);
        else
            drawHalfLines<Enc, -1>(at, t.pitch, 0, at.x + w - 1, pal, fx);
        return;
    }
    if (!placeFull(t, Enc::kind, x, y, w, h, data, L == Layout::Mirrored, at)) return;
    if constexpr (std::is_same_v<Effect, Translucent> && Enc::kind == StreamEncoding::Colour16) {
        if (!drawTranslucentLines16(at, t.pitch, fx)) drawTranslucentLines<Enc>(at, t.pitch, pal, fx);
    } else if constexpr (std::is_same_v<Effect, Translucent> && L != Layout::Mirrored)
        drawTranslucentLines<Enc>(at, t.pitch, pal, fx);
    else
        drawEffectLines<Enc, L == Layout::Mirrored ? -1 : 1>(at, t.pitch, pal, fx);
}

// The plain blit: the per-run routines at full scale.
template <class Enc, Layout L>
void drawPlain(const BlitTarget& t, bool half, int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
               const uint16_t* pal) {
    if (half) {
        drawVariant<Enc, L>(t, true, x, y, w, h, data, pal, Opaque{});
        return;
    }
    Placed at;
    if (!placeFull(t, Enc::kind, x, y, w, h, data, L == Layout::Mirrored, at)) return;
    if constexpr (Enc::kind == StreamEncoding::Colour16)
        drawLines16(at, t.pitch, PlainRuns16{});
    else
        drawPlainLines<Enc, L == Layout::Mirrored>(at, t.pitch, pal);
}

// ---- Drawing from the blit form ------------------------------------------

// The plain 16-bit blit at full scale from the image's blit form: the
// placement and cuts of the stream walk, the lines of the form, with the
// processor's masked moves where it has them.
inline void drawPlainForm(const BlitTarget& t, int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data) {
    Placed at;
    if (!placeFull<true>(t, StreamEncoding::Colour16, x, y, w, h, data, false, at)) return;
    if (wideFormDrawing())
        drawFormPlainWide(FormLines{at.row, t.pitch, at.s, at.end, at.q, at.p, at.base, at.lines});
    else
        drawFormLines16(at, t.pitch, PlainRuns16{});
}

// The translucent one. A masked load of the target that follows a masked
// store to the same 32 bytes waits for that store to reach the cache, so
// the masked moves pay only where spans are long and far apart: an image
// with at least this much of its rectangle per span (solid bodies) takes
// them, one with short spans close together (foliage, outlines) the run
// writers, whose loads never reach a pixel they stored (bench/bench_blitters).
constexpr int64_t WIDE_TRANSLUCENT_AREA_PER_SPAN = 20;

// False (nothing drawn) when the blend table is not built for a format the
// lane arithmetic knows, for the stream walk's look-ups to draw instead.
inline bool drawTranslucentForm(const BlitTarget& t, int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                const Translucent& fx) {
    const uint32_t format = gBlendTable.format();
    if (format != PIXEL_FORMAT_565 && format != PIXEL_FORMAT_555) return false;
    Placed at;
    if (!placeFull<true>(t, StreamEncoding::Colour16, x, y, w, h, data, false, at)) return true;
    if (wideFormDrawing() && static_cast<int64_t>(w) * h >= WIDE_TRANSLUCENT_AREA_PER_SPAN * data.form.controls)
        return drawFormTranslucentWide(FormLines{at.row, t.pitch, at.s, at.end, at.q, at.p, at.base, at.lines},
                                       fx.underLevel, fx.overLevel, format);
    const Level8 under(fx.underLevel), over(fx.overLevel);
    if (format == PIXEL_FORMAT_565)
        drawFormLines16(at, t.pitch, TranslucentRuns16<PIXEL_FORMAT_565>{under, over, fx.under, fx.over});
    else
        drawFormLines16(at, t.pitch, TranslucentRuns16<PIXEL_FORMAT_555>{under, over, fx.under, fx.over});
    return true;
}

// The masked variants read their mask from the scratch image, which must
// hold every row of it.
template <class Enc>
void drawMasked(const BlitTarget& t, const uint16_t* scratch, int64_t scratchPixels, int32_t x, int32_t y, int32_t w,
                int32_t h, StreamBytes data, const uint16_t* pal, int32_t threshold, int32_t fade) {
    Placed at;
    if (scratch == nullptr || !placeFull(t, Enc::kind, x, y, w, h, data, false, at)) return;
    if (static_cast<int64_t>(at.imageRow + at.lines) * w > scratchPixels) return;
    Masked fx(scratch, w, threshold, fade);
    drawEffectLines<Enc, 1>(at, t.pitch, pal, fx);
}

template <class Enc>
void drawClipX(const BlitTarget& t, int32_t clipX1, int32_t clipX2, int32_t x, int32_t y, int32_t h,
               StreamBytes data, const uint16_t* pal) {
    const int32_t from = clipX1 < 0 ? 0 : clipX1;
    const int32_t to = clipX2 > t.width ? t.width : clipX2;
    Placed at;
    if (from >= to || !placeClipped(t, Enc::kind, x, y, h, data, at)) return;
    drawClippedLines<Enc>(at, t.pitch, from, to, pal);
}

}  // namespace blit
