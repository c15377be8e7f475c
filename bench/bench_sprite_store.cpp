// The image store: loading every start-up sprite set of the data kit and
// its landscape theme, and what the draw entry points (set and image
// looked up, range checks, the family chosen by kind) cost over calling the
// blitter on the same stream. Prints the overhead of the entry points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/display.h"
#include "bench_arguments.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"
#include "support/temp_dir.h"

namespace {

// ---- Loading ---------------------------------------------------------------

struct Kit {
    support::TempDir data;
    support::TempDir user;
    Kit() {
        if (!datakit::writeDataKit(data.path())) std::fprintf(stderr, "the data kit could not be written\n");
    }
};

// The kit is written on the first call and kept until the program ends, so both loading benchmarks
// and the closing report in main read the same directories. A failed write only prints a message;
// the run goes on.
Kit& kit() {
    static Kit k;
    return k;
}

// Called ahead of the timed loops, so neither writing the kit nor resetting the game counts
// towards a load.
void useKit() {
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_565);
    platform::setDataRoot(kit().data.path());
    platform::setUserRoot(kit().user.path());
}

void BM_LoadAllSpriteSetsOfTheDataKit(benchmark::State& state) {
    useKit();
    for (auto _ : state) {
        gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
        benchmark::DoNotOptimize(gGfxManager.imageBytesUsed);
    }
    // Read once after the loop: both counters describe the store as the last load left it, not a
    // sum over the iterations.
    state.counters["images"] = gGfxManager.nextImage - 1;
    state.counters["bytes"] = gGfxManager.imageBytesUsed;
}
BENCHMARK(BM_LoadAllSpriteSetsOfTheDataKit)->Unit(benchmark::kMillisecond);

void BM_LoadLandscapeThemeOfTheDataKit(benchmark::State& state) {
    useKit();
    for (auto _ : state) {
        gGfxManager.currentTheme = -1;  // else the same theme is not loaded again
        gGfxManager.loadLandscapeTheme(1);
        benchmark::DoNotOptimize(gGfxManager.setHead(255).imageCount);
    }
}
BENCHMARK(BM_LoadLandscapeThemeOfTheDataKit)->Unit(benchmark::kMillisecond);

// ---- The entry points over the blitters ---------------------------------------

constexpr int32_t COLOUR_SET = 901;
constexpr int32_t PALETTE_SET = 902;

// 64 x 64 with short runs: spans of 1-12 pixels between gaps of 1-8, the
// colours changing along each span.
std::vector<int32_t> spriteCells(bool palette) {
    // The seed is fixed and the draws don't depend on `palette`, so the 16-bit and the palette
    // sprite have exactly the same spans and gaps and differ only in their cell values.
    std::vector<int32_t> cells(64 * 64, support::CELL_CLEAR);
    uint32_t r = 12345;
    auto next = [&](uint32_t n) {
        // Unsigned arithmetic wraps by definition. The result is taken from the upper half because
        // the low bits of such a generator repeat after very short periods.
        r = r * 1103515245u + 12345u;
        return (r >> 16) % n;
    };
    // The first draws give a start of 2, a span of 1 and a gap of 6: in row 0 pixel 2 is filled, 3
    // to 8 stay clear and the next span starts at 9. A span is cut at the right edge, and a gap
    // that passes it ends the row.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = static_cast<int32_t>(next(6)); x < 64;) {
            const int32_t span = 1 + static_cast<int32_t>(next(12));
            for (int32_t i = 0; i < span && x < 64; ++i, ++x)
                cells[static_cast<size_t>(y * 64 + x)] = palette ? 1 + (x + y) % 200 : support::rgb555(x / 2, y / 2, (x + y) / 4);
            x += 1 + static_cast<int32_t>(next(8));
        }
    return cells;
}

// Set up again for each benchmark: the loading ones empty the store.
void prepareSprites() {
    // Static because the manager is handed views of these surfaces and the benchmarks go on
    // drawing into them after this function has returned.
    static support::TestSurface display{800, 600, 800, 0, 0};
    static support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_565);
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.resetBackBufferClipRows();
    gGfxManager.target = TARGET_BACK_BUFFER;
    int32_t first = 1;
    for (auto [set, kind] : {std::pair<int32_t, uint32_t>{COLOUR_SET, 1}, std::pair<int32_t, uint32_t>{PALETTE_SET, 2}}) {
        support::Gm2Set s;
        s.kind = kind;
        for (int i = 0; i < 256; ++i) s.palettes[0][static_cast<size_t>(i)] = static_cast<uint16_t>(i * 129);
        s.images.push_back(support::gm2StreamImage(kind, 64, 64, spriteCells(kind == 2)));
        const std::vector<uint8_t> file = support::writeGm2(s);
        // Each set holds one image, so the colour set starts at image 1 and the palette set at
        // image 2. The bare blits find their streams through this same table.
        gImageTables.setFirstImage[set] = first++;
        if (!gGfxManager.loadSpriteSetFromBytes(set, file.data(), file.size(), 0))
            std::fprintf(stderr, "the benchmark set does not load\n");
    }
    gDrawState.paletteSet = PALETTE_SET;
}

constexpr int32_t PLACES = 16;
// Successive places lie 97 columns and 61 rows apart until they wrap: place 14 is at (1398, 884),
// place 15 at (95, 45). An entry point and its bare blit walk the same 16 places, so their times
// compare like with like.
int32_t placeX(int i) { return 40 + (i * 97) % 1400; }
int32_t placeY(int i) { return 30 + (i * 61) % 900; }

const uint8_t* streamOf(int32_t set) { return gImageTables.images[gImageTables.setFirstImage[set]].data; }

// The 16-bit blit of the image as the draw entry point hands it over, with
// its blit form where the store made one.
void BM_Blit16(benchmark::State& state) {
    prepareSprites();
    // Looked up once outside the loop: finding the image is part of what BM_DrawSprite16 is to
    // show on top of this time.
    const StreamBytes s = gImageTables.images[gImageTables.setFirstImage[COLOUR_SET]].stream();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blit16(placeX(i), placeY(i), 64, 64, s);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Blit16);

void BM_DrawSprite16(benchmark::State& state) {
    prepareSprites();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.drawSprite(COLOUR_SET, 1, placeX(i), placeY(i));
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSprite16);

void BM_BlitPalette(benchmark::State& state) {
    prepareSprites();
    // As in BM_Blit16, the stream is fetched before timing starts.
    const uint8_t* s = streamOf(PALETTE_SET);
    int i = 0;
    for (auto _ : state) {
        gGfxManager.blitPalette(placeX(i), placeY(i), 64, 64, s);
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitPalette);

void BM_DrawSpritePalette(benchmark::State& state) {
    prepareSprites();
    int i = 0;
    for (auto _ : state) {
        gGfxManager.drawSprite(PALETTE_SET, 1, placeX(i), placeY(i));
        i = (i + 1) % PLACES;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSpritePalette);

// The fastest time per iteration of each benchmark over its repetitions.
class TimeCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> best;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Skips the aggregate rows such as mean and median, which would otherwise compete with
            // the measured runs, and runs without iterations.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            std::string name = r.benchmark_name();
            // "BM_Blit16/repeats:5" becomes "BM_Blit16", the key main asks for. Without a suffix,
            // find returns npos and the whole name is kept.
            name = name.substr(0, name.find("/repeats"));
            const double t = r.GetAdjustedRealTime();
            auto it = best.find(name);
            if (it == best.end() || t < it->second) best[name] = t;
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    // Initialize removes the flags it knows and lowers `count`, so whatever is left for the next
    // check is unrecognized.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    TimeCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // 110 ns against 100 ns gives +10 %. A bare blit that was filtered out of the run reads as 0
    // from the map, and the result is then 0 instead of a division by zero.
    auto overhead = [&](const char* entry, const char* bare) {
        const double e = reporter.best[entry], b = reporter.best[bare];
        return b > 0 ? (e / b - 1.0) * 100.0 : 0.0;
    };
    // What the blit forms of the 16-bit images add to the store, on the
    // data kit's start-up sets and its first landscape theme.
    useKit();
    // Loaded anew because the drawing benchmarks reset the game and put their own two sets in the
    // store.
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    gGfxManager.currentTheme = -1;
    gGfxManager.loadLandscapeTheme(1);
    const GfxManager::FormMemory forms = gGfxManager.blitFormMemory();
    std::printf("\nBlit forms on the data kit: %lld images with one, %lld bytes beside their %lld stream bytes "
                "(%.1f%%); %lld 16-bit images without one (their form would pass their stream's size); image data "
                "%d bytes in all\n",
                static_cast<long long>(forms.images), static_cast<long long>(forms.formBytes),
                static_cast<long long>(forms.streamBytes),
                forms.streamBytes > 0 ? 100.0 * static_cast<double>(forms.formBytes) / static_cast<double>(forms.streamBytes) : 0.0,
                static_cast<long long>(forms.imagesWithout), gGfxManager.imageBytesUsed);
    std::printf("\nDraw entry point over the bare blit, 64 x 64 sprite with short runs (best of the repetitions):\n");
    std::printf("  16-bit:  %+.1f%%\n  palette: %+.1f%%\n", overhead("BM_DrawSprite16", "BM_Blit16"),
                overhead("BM_DrawSpritePalette", "BM_BlitPalette"));
    benchmark::Shutdown();
    return 0;
}
