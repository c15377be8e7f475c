// The sprite blitters against SDL2's blitters of the same images, in the
// same process: our plain 16-bit blit against an RLE-accelerated colour-keyed
// surface, our translucent blit against SDL's alpha-modulated blit of that
// surface, both from the stream, from the blit form the image store makes
// and from the form with all its short fills spread, and memcpy of the
// bytes the sprite draws (at once, and a copy per line) as the ceilings. A run
// decoder that copies each run with memcpy stands for the simple approach
// the per-run routines replace. Prints pixels per second and the ratios.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/display.h"
#include "bench_arguments.h"
#include "gfx/blit_form_wide.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"

namespace {

// Full red and full blue with no green; sdlSprite fills the clear cells with it, so a drawn pixel
// of this value would vanish from SDL's blit and from the comparison.
constexpr uint16_t SDL_KEY = 0xF81F;  // never drawn by the sprites below

// Two kinds of sprite, both with about 40% of the rectangle left clear:
// "solid", a lumpy body with a ragged outline, a few holes and long opaque
// spans (a building, a large creature); "broken", short spans between
// short gaps on every row (foliage, debris, thin parts, outlines).
struct Sprite {
    const char* kind = "";
    int32_t w = 0, h = 0;
    // Row by row, w cells to a row and h rows, so pixel (x, y) is cell y * w + x.
    std::vector<int32_t> cells;  // support::CELL_CLEAR or a 5-6-5 colour
    std::vector<uint8_t> stream;
    // Count of drawn pixels. The rates are based on it rather than on w * h, so clear pixels earn
    // nothing.
    int64_t opaque = 0;
    // The blit form the image store makes of it, within the stream's size
    // (none when even the plainest form is larger), and the form with every
    // run merged that may be, whatever it costs.
    bool hasForm = false;
    // withForm and withSpreadForm hand out pointers into these vectors and into stream, so none of
    // them may be resized while a blit still uses the result.
    std::vector<uint8_t> form, spreadForm;
    size_t formControls = 0, spreadControls = 0;
    std::vector<int32_t> linePixels;  // drawn pixels of each line
    // Falls back to the bare stream when there is no form. The form benchmarks then time the
    // stream walk for that sprite, which the second table marks as "none".
    StreamBytes withForm() const {
        if (!hasForm) return StreamBytes(stream.data(), stream.size());
        return StreamBytes(stream.data(), stream.size(), BlitFormRef{form.data(), static_cast<uint32_t>(formControls)});
    }
    // Needs no test for a missing form, because makeSprite aborts the program when the spread form
    // cannot be laid out.
    StreamBytes withSpreadForm() const {
        return StreamBytes(stream.data(), stream.size(),
                           BlitFormRef{spreadForm.data(), static_cast<uint32_t>(spreadControls)});
    }
};

// Mixes flat patches, where neighbours are equal, with a gradient whose random part of 0 to 3
// breaks up equal neighbours. Red is the shade, green twice the shade and blue 31 minus the shade.
// At (10, 10) with a random part of 0 the shade is (30 + 20) & 31 = 18, giving red 18, green 36,
// blue 13, or 0x948D.
uint16_t shadedColour(std::mt19937& rng, int32_t x, int32_t y) {
    if (((x / 9) + (y / 7)) % 5 == 0) return 0x39C7;  // a flat patch
    const uint32_t shade = (x * 3 + y * 2 + rng() % 4) & 31;
    uint16_t c = static_cast<uint16_t>((shade << 11) | (((shade * 2) & 63) << 5) | (31 - shade));
    return c == SDL_KEY ? static_cast<uint16_t>(c ^ 1) : c;
}

// Paints the cells, then derives the stream, both blit forms and the line counts from them. The
// fixed seed gives the same sprite on each run, but every draw from rng shifts the ones after it,
// so adding, removing or reordering a draw changes the picture and makes figures incomparable with
// earlier ones.
Sprite makeSprite(bool solid, int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 rng(seed);
    Sprite s;
    s.kind = solid ? "solid" : "broken";
    s.w = w;
    s.h = h;
    s.cells.assign(static_cast<size_t>(w) * h, support::CELL_CLEAR);
    const double cx = w / 2.0, cy = h / 2.0;
    for (int32_t y = 0; y < h; ++y) {
        // The limit for this line lies between 0.74 and about 0.82, which makes the outline
        // ragged. An ellipse with limit L covers pi / 4 * L of the rectangle, about 0.61 for 0.78,
        // and after dropping 4 pixels in 100 as holes about 0.59 is drawn.
        const double wobble = 0.08 * ((rng() % 100) / 100.0);
        int32_t spanLeft = 0, gapLeft = static_cast<int32_t>(rng() % 6);
        for (int32_t x = 0; x < w; ++x) {
            if (solid) {
                const double dx = (x - cx) / (w * 0.5), dy = (y - cy) / (h * 0.5);
                // The offsets are scaled so that the rectangle's edges lie at 1 from the centre.
                // The hole draw happens only inside the outline, as the test stops at the first
                // true half.
                if (dx * dx + dy * dy > 0.74 + wobble || rng() % 100 < 4) continue;
            } else {
                if (gapLeft > 0) {
                    --gapLeft;
                    // Drawn on the last clear pixel of the gap, so the span begins at the next x.
                    // A gap of 2 at x = 0 leaves 0 and 1 clear and paints from 2.
                    if (gapLeft == 0) spanLeft = 1 + static_cast<int32_t>(rng() % 12);
                    continue;
                }
                // The pixel that brings the count to 0 is still painted below, so a span drawn as
                // 1 paints one pixel. The gap of 1 to 8 chosen here starts at the next x.
                if (--spanLeft == 0) gapLeft = 1 + static_cast<int32_t>(rng() % 8);
            }
            s.cells[static_cast<size_t>(y) * w + x] = shadedColour(rng, x, y);
            ++s.opaque;
        }
    }
    s.stream = support::encodeImageStream(StreamEncoding::Colour16, s.cells, w, h);
    // The stream's own size is passed as the limit for the form. A refusal is not an error here:
    // it is kept in hasForm and shown in the summary.
    s.hasForm = appendBlitForm16(s.stream.data(), s.stream.size(), s.stream.size(), s.form, &s.formControls);
    if (validateImageStream(StreamEncoding::Colour16, s.stream.data(), s.stream.size(), w) != StreamCheck::Ok ||
        !layOutBlitForm16(s.stream.data(), s.stream.size(), 32, s.spreadForm, &s.spreadControls)) {
        std::fprintf(stderr, "the benchmark sprite does not validate\n");
        std::abort();
    }
    // Recounts the cells by line for BM_MemcpyPerLine. The entries add up to opaque, and a fully
    // clear line still gets an entry of 0 so that entries and rows stay in step.
    for (int32_t y = 0; y < h; ++y) {
        int32_t n = 0;
        for (int32_t x = 0; x < w; ++x) n += s.cells[static_cast<size_t>(y) * w + x] != support::CELL_CLEAR ? 1 : 0;
        s.linePixels.push_back(n);
    }
    return s;
}

// Sizes the array in sprite() and the ranges of the registrations and summaries; a new sprite
// needs this raised and an initialiser added.
constexpr int SPRITES = 4;

// All the sprites are built at the first call and live until the program ends, so references and
// pointers into them stay valid. The index is not checked and must be 0 to SPRITES - 1; 0 and 1
// are solid, 2 and 3 broken.
const Sprite& sprite(int which) {
    static const Sprite all[SPRITES] = {makeSprite(true, 64, 64, 1), makeSprite(true, 128, 96, 2),
                                        makeSprite(false, 64, 64, 3), makeSprite(false, 128, 96, 4)};
    return all[which];
}

// The destination: a back buffer of the game's size, for ours and SDL's.
struct Canvas {
    support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1, 0x1082};
    support::TestSurface display{800, 600, 800, 0, 0};
    // A second view of back's own pixels, not a copy, so both libraries draw into the same memory.
    SDL_Surface* sdl = nullptr;
    Canvas() {
        // SDL wants the pitch in bytes while TestSurface counts it in 16-bit pixels, hence the
        // factor of 2. The back surface is declared above and so already exists here.
        sdl = SDL_CreateRGBSurfaceWithFormatFrom(back.origin(), back.width, back.height, 16, back.pitch * 2,
                                                 SDL_PIXELFORMAT_RGB565);
    }
    // SDL does not own pixels passed in from outside, so this frees only the wrapper. The
    // destructor body runs before the members are destroyed, so back still exists at this point.
    ~Canvas() { SDL_FreeSurface(sdl); }
};

Canvas& canvas() {
    static Canvas c;
    return c;
}

// Points the graphics manager at the shared canvas, once per process. Each benchmark that draws
// calls it before its timed loop, so it works whichever benchmark runs first.
void prepareEngine() {
    static bool done = false;
    if (done) return;
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_565);
    gGfxManager.useSurfaces(canvas().display.view(), canvas().back.view());
    gGfxManager.resetBackBufferClipRows();
    gGfxManager.target = TARGET_BACK_BUFFER;
    done = true;
}

// Builds the same picture as an SDL surface, with the key colour in the clear cells. The caller
// owns the result and must release it with SDL_FreeSurface.
SDL_Surface* sdlSprite(const Sprite& s, bool translucent) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 16, SDL_PIXELFORMAT_RGB565);
    auto* px = static_cast<uint16_t*>(surf->pixels);
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            const int32_t c = s.cells[static_cast<size_t>(y) * s.w + x];
            // The surface's pitch is in bytes and may include padding, so rows are stepped by
            // pitch / 2 pixels and not by the sprite's width.
            px[y * (surf->pitch / 2) + x] = c == support::CELL_CLEAR ? SDL_KEY : static_cast<uint16_t>(c);
        }
    SDL_SetColorKey(surf, SDL_TRUE | SDL_RLEACCEL, SDL_KEY);
    if (translucent) {
        SDL_SetSurfaceAlphaMod(surf, 128);
        SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
    }
    // The first blit encodes the RLE form; do it outside the timing.
    SDL_Rect at{8, 8, 0, 0};
    // This has to follow the key, alpha and blend settings, since changing them later would make
    // SDL encode again inside the timed loop. It also leaves the sprite on the canvas, which
    // outputsAgree must allow for.
    SDL_BlitSurface(surf, nullptr, canvas().sdl, &at);
    return surf;
}

// Places to draw at, so the destination is not one hot cache line set.
constexpr int32_t PLACES = 16;
// For i from 0 to 15 this gives 40, 137, 234 and so on up to 1398 at i = 14, then wraps: 15 * 97 =
// 1455 leaves 55, so x = 95. The kernels and line copies write without clipping, so the largest
// place plus the widest sprite, 1398 + 128 = 1526, must fit a row.
int32_t placeX(int i) { return 40 + (i * 97) % 1400; }
// Runs from 30 to 884 at i = 14 and wraps to 45 at i = 15. The tallest sprite of 96 lines
// therefore ends at row 980, which must lie within the back buffer.
int32_t placeY(int i) { return 30 + (i * 61) % 900; }

void setRate(benchmark::State& state, const Sprite& s) {
    // The library turns this into the "items_per_second" counter, which RateCollector reads by
    // that name.
    state.SetItemsProcessed(state.iterations() * s.opaque);
}

void BM_Plain(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // Passing the bare pointer gives the blitter no form, so this is the stream walk.
        // ClobberMemory below makes the compiler treat the pixels as read, so it may not drop the
        // stores.
        gGfxManager.blit16(placeX(i), placeY(i), s.w, s.h, s.stream.data());
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

// The same two blits from the blit form.
void BM_FormPlain(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    // Built ahead of the loop, so that only the blit itself is timed.
    const StreamBytes data = s.withForm();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blit16(placeX(i), placeY(i), s.w, s.h, data);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

void BM_SpreadFormPlain(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    const StreamBytes data = s.withSpreadForm();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blit16(placeX(i), placeY(i), s.w, s.h, data);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

void BM_SpreadFormTranslucent(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    const StreamBytes data = s.withSpreadForm();
    int i = 0;
    for (auto _ : state) {
        // The last two arguments must match those in the other translucent benchmarks and in
        // outputsAgree; otherwise the ratios would compare different blends, or the check would
        // cover a blend that is not timed.
        gGfxManager.blit16Translucent(placeX(i), placeY(i), s.w, s.h, data, 16, 0);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

// The spread form drawn with the run writers, as on processors without the
// masked moves.
void BM_SpreadFormPlainRunWriters(benchmark::State& state) {
    // The switch is global and the benchmarks may run interleaved, so it is turned back on at the
    // end; left off, it would slow or change whichever form benchmark came next. Reusing
    // BM_SpreadFormPlain keeps the timed loop identical.
    blit::allowWideFormDrawing(false);
    BM_SpreadFormPlain(state);
    blit::allowWideFormDrawing(true);
}

// The form drawn with the run writers, as on processors without the
// masked moves.
void BM_FormPlainRunWriters(benchmark::State& state) {
    blit::allowWideFormDrawing(false);
    BM_FormPlain(state);
    blit::allowWideFormDrawing(true);
}

void BM_FormTranslucent(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    const StreamBytes data = s.withForm();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blit16Translucent(placeX(i), placeY(i), s.w, s.h, data, 16, 0);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

void BM_SdlColourKey(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    SDL_Surface* surf = sdlSprite(s, false);
    int i = 0;
    for (auto _ : state) {
        // Set afresh on each pass because SDL_BlitSurface writes the clipped rectangle back into
        // it.
        SDL_Rect at{placeX(i), placeY(i), 0, 0};
        SDL_BlitSurface(surf, nullptr, canvas().sdl, &at);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surf);
    setRate(state, s);
}

void BM_Translucent(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blit16Translucent(placeX(i), placeY(i), s.w, s.h, s.stream.data(), 16, 0);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

void BM_SdlAlpha(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    SDL_Surface* surf = sdlSprite(s, true);
    int i = 0;
    for (auto _ : state) {
        SDL_Rect at{placeX(i), placeY(i), 0, 0};
        SDL_BlitSurface(surf, nullptr, canvas().sdl, &at);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surf);
    setRate(state, s);
}

// The simple decoder: a memcpy per literal run, a loop per fill.
void memcpyPerRun(const uint8_t* s, uint16_t* row, ptrdiff_t pitch, int32_t lines) {
    // The control bytes begin at the second byte of the stream.
    ++s;
    uint16_t* d = row;
    while (lines > 0) {
        const uint8_t c = *s++;
        if (c == STREAM_END_IMAGE) return;
        bool end = c == STREAM_END_LINE;
        if (!end && c >= 0x80) {
            // A skip moves the position without writing, so the background stays visible there.
            d += skipLength(c);
            continue;
        }
        if (!end) {
            // The low five bits hold the length less one, so 4 means 5 pixels and the range is 1
            // to 32. A fill of 5 is followed by 2 bytes of colour, a literal run of 5 by 10 bytes
            // of pixels.
            const int32_t n = (c & 0x1F) + 1;
            if (c & RUN_FILL) {
                uint16_t v;
                // Control bytes are single, so a colour may lie at an odd address; copying it
                // avoids a misaligned 16-bit read.
                std::memcpy(&v, s, 2);
                for (int32_t k = 0; k < n; ++k) d[k] = v;
                s += 2;
            } else {
                std::memcpy(d, s, static_cast<size_t>(n) * 2);
                s += 2 * n;
            }
            d += n;
            // A run can close its line through a flag in its own control byte, without a separate
            // line-end code.
            end = (c & RUN_ENDS_LINE) != 0;
        }
        if (end) {
            --lines;
            // The pitch counts pixels here, as row is a 16-bit pointer. The next line starts from
            // row and not from d, which may have stopped anywhere along the line.
            row += pitch;
            d = row;
        }
    }
}

// The per-length routines reached through a table indexed by the run
// byte: one routine per kind and length, called once per run.
using RunRoutine = const uint8_t* (*)(uint16_t* d, const uint8_t* s);

// With N fixed at compile time the copy has a constant size, which the compiler can expand in
// place of a call. The returned pointer is the next control byte, 2 * N bytes on.
template <int32_t N>
const uint8_t* literalRoutine(uint16_t* d, const uint8_t* s) {
    std::memcpy(d, s, 2 * N);
    return s + 2 * N;
}

// Whatever the length, a fill takes just one colour from the stream, so the pointer advances by 2
// bytes.
template <int32_t N>
const uint8_t* fillRoutine(uint16_t* d, const uint8_t* s) {
    uint16_t v;
    std::memcpy(&v, s, 2);
    for (int32_t k = 0; k < N; ++k) d[k] = v;
    return s + 2;
}

// Makes one entry for each control byte from 0 to 127. The fill flag picks the kind and the low
// five bits the length; the line-end flag plays no part, so the caller has to test it.
template <size_t... K>
constexpr std::array<RunRoutine, 128> routineTable(std::index_sequence<K...>) {
    return {((K & RUN_FILL) != 0 ? &fillRoutine<(K & 31) + 1> : &literalRoutine<(K & 31) + 1>)...};
}
constexpr std::array<RunRoutine, 128> kRoutines = routineTable(std::make_index_sequence<128>{});

// Decodes the same stream as memcpyPerRun but calls through kRoutines for each run. It expects at
// least one line, because the count is tested only after a line has been finished.
void tablePerLength(const uint8_t* s, uint16_t* row, ptrdiff_t pitch, int32_t lines) {
    ++s;
    uint16_t* d = row;
    for (;;) {
        const uint8_t c = *s++;
        if (c < 0x80) {
            s = kRoutines[c](d, s);
            d += (c & 31) + 1;
            if ((c & RUN_ENDS_LINE) == 0) continue;
        } else if (c < STREAM_END_IMAGE) {
            // The order of the tests carries the decoding: codes from 0x80 up to the image end are
            // skips, the image end returns, and what lies above it ends the line.
            d += skipLength(c);
            continue;
        } else if (c == STREAM_END_IMAGE) {
            return;
        }
        // Reached both from a run carrying the line-end flag and from the separate line-end code.
        // Skips and other runs have already gone back to the top of the loop.
        if (--lines == 0) return;
        row += pitch;
        d = row;
    }
}

// The kernel is a template argument, so each one gets its own benchmark function and the compiler
// knows the call's target. The kernels receive a raw pixel pointer and bypass the graphics
// manager.
template <void (*KERNEL)(const uint8_t*, uint16_t*, ptrdiff_t, int32_t)>
void BM_Kernel(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    support::TestSurface& back = canvas().back;
    int i = 0;
    for (auto _ : state) {
        KERNEL(s.stream.data(), &back.at(placeX(i), placeY(i)), back.pitch, s.h);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

// The ceiling: the sprite's drawn bytes in one copy.
void BM_Memcpy(benchmark::State& state) {
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    std::vector<uint16_t> from(static_cast<size_t>(s.opaque), 0x1234);
    // Room for PLACES copies laid end to end, so the target moves on each pass as it does for the
    // blits. The canvas is not involved, hence no prepareEngine.
    std::vector<uint16_t> to(static_cast<size_t>(s.opaque) * PLACES);
    int i = 0;
    for (auto _ : state) {
        std::memcpy(to.data() + static_cast<size_t>(i) * s.opaque, from.data(), from.size() * 2);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

// The per-line ceiling: each line's drawn bytes in one copy to its row.
void BM_MemcpyPerLine(benchmark::State& state) {
    prepareEngine();
    const Sprite& s = sprite(static_cast<int>(state.range(0)));
    std::vector<uint16_t> from(static_cast<size_t>(s.w) * s.h, 0x1234);
    support::TestSurface& back = canvas().back;
    int i = 0;
    for (auto _ : state) {
        uint16_t* row = &back.at(placeX(i), placeY(i));
        const uint16_t* src = from.data();
        // The drawn pixels of a line are written together at the left of its row, without the
        // gaps. The source steps a full sprite width for each line, and n never exceeds that
        // width, so no read leaves its row.
        for (const int32_t n : s.linePixels) {
            std::memcpy(row, src, static_cast<size_t>(n) * 2);
            row += back.pitch;
            src += s.w;
        }
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
    setRate(state, s);
}

// The range argument becomes part of the name, as in BM_Plain/0. The summary in main looks rates
// up by these names, so a renamed benchmark must be renamed there too or its column shows 0.
BENCHMARK(BM_Plain)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_FormPlain)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_FormPlainRunWriters)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_SpreadFormPlain)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_SpreadFormPlainRunWriters)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_SpreadFormTranslucent)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_FormTranslucent)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_MemcpyPerLine)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_SdlColourKey)->DenseRange(0, SPRITES - 1);
// Without Name the benchmark would be listed under its template spelling, and the lookup of
// BM_TablePerLength in main would find nothing.
BENCHMARK(BM_Kernel<tablePerLength>)->Name("BM_TablePerLength")->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_Kernel<memcpyPerRun>)->Name("BM_MemcpyPerRun")->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_Translucent)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_SdlAlpha)->DenseRange(0, SPRITES - 1);
BENCHMARK(BM_Memcpy)->DenseRange(0, SPRITES - 1);

// Keeps the best pixel rate of each benchmark over its repetitions: the
// machine is shared, and the best run is the one least disturbed.
class RateCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Passes over the mean, median and deviation entries that repetitions add, which are
            // not measured runs.
            if (r.run_type != Run::RT_Iteration) continue;
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end()) continue;
            std::string name = r.benchmark_name();
            // Turns BM_Plain/0/repeats:5 into BM_Plain/0, the key main asks for. Without that
            // suffix find returns npos and the name is kept whole.
            name = name.substr(0, name.find("/repeats"));
            rates[name] = std::max(rates[name], static_cast<double>(it->second));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Every blit of a row must draw the same pixels, or the race means
// nothing: the stream walk, the form's and SDL's colour-keyed blit; our
// translucent blits from the stream and from the form.
bool outputsAgree() {
    prepareEngine();
    Canvas& c = canvas();
    auto background = [&] {
        // Depends on k alone, so each call restores the identical picture, and neighbouring values
        // differ widely: the first is 0x1082, the second 0x8A33. A pixel wrongly drawn or left out
        // therefore shows up, which a plain background could hide.
        for (size_t k = 0; k < c.back.memory.size(); ++k)
            c.back.memory[k] = static_cast<uint16_t>(0x1082 + k * 2654435761u);
    };
    bool same = true;
    for (int which = 0; which < SPRITES; ++which) {
        const Sprite& s = sprite(which);
        std::vector<uint16_t> plain[3], translucent[3];
        for (int way = 0; way < 3; ++way) {
            const StreamBytes data =
                way == 0 ? StreamBytes(s.stream.data()) : way == 1 ? s.withForm() : s.withSpreadForm();
            background();
            gGfxManager.blit16(100, 100, s.w, s.h, data);
            // Keeps the whole memory and not just the sprite's rectangle, so a stray write
            // elsewhere in it also counts as a difference.
            plain[way] = c.back.memory;
            background();
            gGfxManager.blit16Translucent(100, 100, s.w, s.h, data, 16, 0);
            translucent[way] = c.back.memory;
        }
        SDL_Surface* surf = sdlSprite(s, false);
        // Must come after sdlSprite, whose first blit leaves a sprite near the top left corner of
        // the canvas.
        background();
        SDL_Rect at{100, 100, 0, 0};
        SDL_BlitSurface(surf, nullptr, c.sdl, &at);
        SDL_FreeSurface(surf);
        // The translucent results are compared only with each other; SDL's alpha blit is not
        // expected to match them pixel for pixel.
        same = same && plain[0] == c.back.memory && plain[1] == plain[0] && plain[2] == plain[0] &&
               translucent[1] == translucent[0] && translucent[2] == translucent[0];
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    // Removes the options the library knows and lowers count, so what remains for the check
    // further down is the unknown ones.
    benchmark::Initialize(&count, args.data());
    if (!outputsAgree()) {
        std::fprintf(stderr, "our blit and SDL's differ on the benchmark sprites\n");
        return 1;
    }
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RateCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A benchmark left out by a filter has no entry and yields 0, and ratio below answers 0 for a
    // zero divisor, so the tables still print.
    auto rate = [&](const char* name, int arg) {
        auto it = reporter.rates.find(std::string(name) + "/" + std::to_string(arg));
        return it == reporter.rates.end() ? 0.0 : it->second;
    };
    std::printf("\nGpx/s, best of the repetitions; ratios against SDL2 on the same sprite\n");
    std::printf("%-13s %6s | %6s %6s %5s | %6s %5s | %6s %5s | %6s %6s %5s | %7s %5s\n", "sprite", "opaque", "plain",
                "SDLkey", "ratio", "table", "ratio", "memcpy", "ratio", "transl", "SDLa", "ratio", "ceiling", "plain");
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (int arg = 0; arg < SPRITES; ++arg) {
        const Sprite& s = sprite(arg);
        const double plain = rate("BM_Plain", arg), key = rate("BM_SdlColourKey", arg);
        const double table = rate("BM_TablePerLength", arg), perRun = rate("BM_MemcpyPerRun", arg);
        const double tr = rate("BM_Translucent", arg), alpha = rate("BM_SdlAlpha", arg);
        const double ceiling = rate("BM_Memcpy", arg);
        char name[32];
        std::snprintf(name, sizeof name, "%s %dx%d", s.kind, s.w, s.h);
        std::printf("%-13s %6lld | %6.2f %6.2f %5.2f | %6.2f %5.2f | %6.2f %5.2f | %6.2f %6.2f %5.2f | %7.2f %5.2f\n",
                    name, static_cast<long long>(s.opaque), plain / 1e9, key / 1e9, ratio(plain, key), table / 1e9,
                    ratio(table, key), perRun / 1e9, ratio(perRun, key), tr / 1e9, alpha / 1e9, ratio(tr, alpha),
                    ceiling / 1e9, ratio(plain, ceiling));
    }
    std::printf("(plain: ours from the stream; table: per-length routines through a table; memcpy: a memcpy per "
                "run; transl: our translucent blit from the stream at a = 16; SDLa: SDL's colour-keyed blit at alpha "
                "128; ceiling: memcpy of the drawn bytes, and ours as a share of it)\n");

    std::printf("\nFrom the blit form; ratios against SDL2 and against a copy of each line's drawn bytes\n");
    std::printf("%-13s %-6s %6s %6s %5s | %6s %6s %5s | %6s %6s %5s | %6s %5s | %7s %5s\n", "sprite", "form", "stream",
                "form", "spans", "plain", "SDLkey", "ratio", "transl", "SDLa", "ratio", "runwr", "ratio", "perline",
                "share");
    for (int arg = 0; arg < SPRITES; ++arg) {
        const Sprite& s = sprite(arg);
        const double key = rate("BM_SdlColourKey", arg), alpha = rate("BM_SdlAlpha", arg);
        const double perLine = rate("BM_MemcpyPerLine", arg);
        char name[32];
        std::snprintf(name, sizeof name, "%s %dx%d", s.kind, s.w, s.h);
        for (int spread = 0; spread < 2; ++spread) {
            const double form = rate(spread ? "BM_SpreadFormPlain" : "BM_FormPlain", arg);
            const double tr = rate(spread ? "BM_SpreadFormTranslucent" : "BM_FormTranslucent", arg);
            const double runWriters = rate(spread ? "BM_SpreadFormPlainRunWriters" : "BM_FormPlainRunWriters", arg);
            // The spread form always exists by now. For a sprite without a store form the sizes
            // print as 0, while its rates are those of the stream walk.
            const bool made = spread || s.hasForm;
            const size_t bytes = spread ? s.spreadForm.size() : made ? s.form.size() : 0;
            const size_t spans = spread ? s.spreadControls : made ? s.formControls : 0;
            std::printf("%-13s %-6s %6zu %6zu %5zu | %6.2f %6.2f %5.2f | %6.2f %6.2f %5.2f | %6.2f %5.2f | %7.2f %5.2f\n",
                        spread ? "" : name, spread ? "spread" : made ? "store" : "none", s.stream.size(), bytes, spans,
                        form / 1e9, key / 1e9, ratio(form, key), tr / 1e9, alpha / 1e9, ratio(tr, alpha),
                        runWriters / 1e9, ratio(runWriters, key), perLine / 1e9, ratio(form, perLine));
        }
    }
    std::printf("(store: the form the image store makes, within its stream's bytes, none: the store makes none and "
                "the stream walk draws; spread: every literal run merged with its neighbours and every fill that "
                "meets one laid out as literal pixels, whatever the bytes; spans: its records; runwr: the plain blit of the same form with the run writers, as on "
                "processors without AVX-512; perline: memcpy of each line's drawn bytes to its row, and the form's "
                "plain blit as a share of it; goals: plain >= 1.5 x SDLkey, transl >= 2 x SDLa, share >= 0.8 on "
                "solid 128x96)\n");
    benchmark::Shutdown();
    return 0;
}
