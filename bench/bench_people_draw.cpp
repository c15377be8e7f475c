// The people's share of a frame of the world view at 1280 x 1024: about 200
// colonists and 50 six-legged robots on screen, registered into the draw
// list (screen boxes, shadows, draw calls) and drawn (bodies, shadows, the
// robots' parts in layer order). Beside it, in the same run, the same
// images drawn with the bare blitters at the same places, so that the
// people's own cost can be set against what the pixels alone take. Goal: at
// most 1.5 times the bare blits and under 2 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/interface_colours.h"
#include "bench_arguments.h"
#include "bench_display.h"
#include "content/sprite_set_names.h"
#include "gfx/animation_def.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "peeps/peep_manager.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/small_world.h"
#include "support/sprite_set_writer.h"
#include "world/map_view.h"

namespace {

// The set slots the scene loads its images into. PEEPS and ROBOTS are the numbers asked for; a
// placement that gives slot 0 is left out, so a scene can hold fewer.
constexpr int32_t BODY_SET = 196;
constexpr int32_t ROBOT_BODY_SET = 700;
constexpr int32_t ROBOT_PART_SET = 701;
constexpr int32_t PEEPS = 200;
constexpr int32_t ROBOTS = 50;
constexpr int32_t ROBOT_PART_COUNT = 12;
constexpr int32_t LIFT = 8;
constexpr double GOAL_RATIO = 1.5;
constexpr double GOAL_MS = 2.0;


// An upright figure: an ellipse of w x h, clear around it.
std::vector<int32_t> figure(int32_t w, int32_t h, int32_t value) {
    // The cells lie row after row and start clear, so only those inside the ellipse need writing.
    std::vector<int32_t> cells(static_cast<size_t>(w) * h, support::CELL_CLEAR);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Offsets are doubled so that the centre of an even width stays a whole number: for w
            // = 36, x runs from -35 to 35, the same on both sides.
            const int64_t dx = 2 * x - w + 1;
            const int64_t dy = 2 * y - h + 1;
            // The ellipse equation multiplied out by w * w * h * h, which avoids division. At 36 x
            // 72 the limit is 6,718,464: the corner cell gives 12,883,536 and stays clear, while x
            // = 0, y = 36 gives 6,351,696 and is filled.
            if (dx * dx * h * h + dy * dy * w * w <= static_cast<int64_t>(w) * w * h * h)
                cells[static_cast<size_t>(y) * w + x] = value + (x + y) % 3;
        }
    return cells;
}

// Makes n images of one size, which differ only in their base value, and fills palette 0 alone.
// The caller gives the height of the origin, while its x is always half the width. Palette entry
// 40, for example, becomes rgb555(8, 23, 10).
support::Gm2Set figureSet(uint32_t kind, int32_t n, int32_t w, int32_t h, int32_t origin) {
    support::Gm2Set set;
    set.kind = kind;
    set.palettes[0] = support::makePalette([](int32_t i) { return support::rgb555(i % 32, 31 - i % 32, (i / 4) % 32); });
    for (int32_t k = 0; k < n; ++k)
        set.images.push_back(support::gm2StreamImage(kind, w, h, figure(w, h, kind == 1 ? 0x2222 + 0x111 * k : 40 + k)));
    set.originX = w / 2;
    set.originY = origin;
    return set;
}

// The first image number not yet taken. Each load moves it on by the count in the set's head, so
// sets get adjoining ranges: after the 8 body images the next set starts at 9.
int32_t gNextImage = 1;
void loadSet(int32_t slot, const support::Gm2Set& set) {
    gImageTables.setFirstImage[slot] = gNextImage;
    const std::vector<uint8_t> file = support::writeGm2(set);
    if (!gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), 0))
        std::fprintf(stderr, "set %d was refused\n", slot);
    gNextImage += gGfxManager.setHead(slot).imageCount;
}

// The robot's parts: legs round the body, each with a foot on it.
RobotKindDef& robotKind() {
    // Built once and kept for the whole run, because every robot record holds its address. Parts 0
    // to 5 hang on the body at mount points 0 to 5; parts 6 to 11 hang on those legs at mount
    // point 0. So k = 8 is a foot whose parent is part 2.
    static RobotKindDef def = [] {
        RobotKindDef d;
        d.shadowSize = 5;
        d.partCount = ROBOT_PART_COUNT;
        for (int32_t k = 0; k < ROBOT_PART_COUNT; ++k) {
            const bool foot = k >= ROBOT_PART_COUNT / 2;
            d.partParent[k] = static_cast<int16_t>(foot ? k - ROBOT_PART_COUNT / 2 : PART_ON_BODY);
            d.partMountPoint[k] = static_cast<int16_t>(foot ? 0 : k);
            d.partAnchorPoint[k] = PART_ANCHOR_CENTRE;
            d.partFacingOffset[k] = foot ? 0 : PART_OWN_FACING;
        }
        return d;
    }();
    return def;
}

AnimationDef& partAnimation() {
    // The action keeps a pointer to this array, so it has to live as long as the definition does.
    static const uint8_t frames[1] = {0};
    static AnimationDef def = [] {
        AnimationDef d{};
        d.capacity = 10;
        AnimationAction& a = d.actions[0];
        // As many directions as ROBOT_PART_SET has images, with a single frame.
        a.directions = 32;
        a.directionOffset = 255;
        a.directionStride = 1;
        a.frameCount = 1;
        a.frameBytes = frames;
        return d;
    }();
    return def;
}

// Slots into gPeepManager's peeps and robots, not pointers. They hold good only while the game is
// not reset, so nothing may call resetGame between the benchmarks.
struct Scene {
    std::vector<int32_t> peeps;
    std::vector<int32_t> robots;
};

// Builds the world on the first call and returns the same one afterwards, so both benchmarks draw
// the same people and either can run alone under a filter. The reset comes first, as it would undo
// what the later steps set up.
Scene& scene() {
    static Scene s = [] {
        Scene made;
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        buildInterfaceColoursFor(PIXEL_FORMAT_565);
        buildDefinitions();
        if (!gGfxManager.setBufferSizes(4000000, 1000000)) std::fprintf(stderr, "no image buffers\n");
        useBenchDisplay();
        // Static, so that the world outlives this lambda; the frames are drawn long after it has
        // returned.
        static support::SmallWorld world(500);
        world.seeAll();
        gMapView.setViewArea(0, 0, 1280, 1024);
        gMapView.centreOnTile(250, 250);

        loadSet(BODY_SET, figureSet(KIND_COLOUR_STREAM, 8, 36, 72, 66));
        loadSet(SET_PART_GLOW, figureSet(KIND_COLOUR_STREAM, 8, 48, 24, 0));
        loadSet(SET_PART_GLOW_MASK, figureSet(KIND_COLOUR_STREAM, 8, 48, 24, 0));
        support::Gm2Set body = figureSet(KIND_PALETTE_STREAM, 1, 44, 30, 24);
        body.pointsPerImage = ROBOT_PART_COUNT;
        // One x, y, z triple for each of the 12 points announced in pointsPerImage; the two counts
        // must agree. Point 3 is (20, 22, 26) and point 7 is (20, 10, 4). The legs use points 0 to
        // 5.
        for (int32_t k = 0; k < ROBOT_PART_COUNT; ++k) body.points.insert(body.points.end(), {static_cast<int16_t>(k % 2 == 0 ? -1 : 20), static_cast<int16_t>(4 + 6 * (k % 6)), static_cast<int16_t>(k < 6 ? 26 : 4)});
        loadSet(ROBOT_BODY_SET, body);
        support::Gm2Set part = figureSet(KIND_PALETTE_STREAM, 32, 10, 18, 2);
        part.pointsPerImage = 1;
        // One point for each of the 32 images, so a foot finds mount point 0 whichever image its
        // leg shows.
        for (int32_t k = 0; k < 32; ++k) part.points.insert(part.points.end(), {20, 2, 16});
        loadSet(ROBOT_PART_SET, part);

        // Peeps on a block of tiles round the view's centre, robots among them.
        for (int32_t k = 0; k < PEEPS; ++k) {
            // Rows of 28, three tiles apart: k = 199 lands on tile (239, 259).
            const int32_t slot = support::SmallWorld::placePeep(1, 236 + k % 28, 238 + k / 28 * 3);
            if (slot == 0) continue;
            PeepRecord& p = gPeepManager.peeps[slot];
            p.sprite.spriteSet = BODY_SET;
            p.sprite.image = static_cast<uint32_t>(1 + k % 8);
            p.sprite.mirrored = static_cast<int16_t>(k % 3 == 0);
            p.sprite.alphaSet = 0;
            // Faded in already, as peeps about the base are.
            p.fadeLevel = 0;
            p.fadeStep = 0;
            made.peeps.push_back(slot);
        }
        for (int32_t k = 0; k < ROBOTS; ++k) {
            // Two rows of 25, at y = 240 and y = 252, which fall between the rows of peeps. k = 30
            // gives tile (242, 252).
            const int32_t slot = support::SmallWorld::placeRobot(41, 237 + k % 25 * 1, 239 + k / 25 * 12 + 1);
            if (slot == 0) continue;
            RobotRecord& r = gPeepManager.robots[slot];
            r.definition = &robotKind();
            r.sprite.spriteSet = ROBOT_BODY_SET;
            r.sprite.image = 1;
            for (int32_t i = 0; i < ROBOT_PART_COUNT; ++i) {
                r.parts[i].sprite = AnimatedSprite{};
                r.parts[i].sprite.definition = &partAnimation();
                r.parts[i].sprite.action = 0;
                r.parts[i].sprite.spriteSet = ROBOT_PART_SET;
                // Facings run from 90 to 121. Steps of 5 within 32 do not repeat over 12 parts, so
                // each part of a robot faces its own way; part 3 of robot 30 gets 103.
                r.parts[i].sprite.facing = static_cast<int16_t>(90 + (i * 5 + k) % 32);
                r.partFlags[i] = 1;
            }
            made.robots.push_back(slot);
        }
        return made;
    }();
    return s;
}

// One frame of the people: every one registered at its tile, then the list drawn.
void drawPeopleFrame(const Scene& s) {
    MapView& v = gMapView;
    v.clearDrawList();
    // The flag must be true only for records from the robots array, since the cast to RobotRecord
    // is not checked.
    auto registerAt = [&](PeepRecord& r, bool robot) {
        const int32_t x = v.screenXOfTile(r.tileX, r.tileY);
        const int32_t y = v.screenYOfTile(r.tileX, r.tileY);
        // The row goes through the shared draw state, not as an argument, so it has to be set
        // before each registration. A y 100 below the view's origin gives row 12; places above or
        // below the rows are held to the first or last one.
        gDrawState.drawRow = std::clamp((y - v.screenOriginY) / 8, 0, DRAW_ROWS - 1);
        if (robot) static_cast<RobotRecord&>(r).addToDrawList(x, y, r.cell, LIFT, 0);
        else r.addToDrawList(x, y, r.cell, LIFT, 0, 0);
    };
    for (int32_t p : s.peeps) registerAt(gPeepManager.peeps[p], false);
    for (int32_t r : s.robots) registerAt(gPeepManager.robots[r], true);
    v.flushDrawList();
}

// The least mean time per frame over all calls of each benchmark; 0 means not measured yet. Google
// Benchmark may call a function several times with growing iteration counts, and every call takes
// part.
double gPeopleUs = 0;
double gBareUs = 0;
size_t gImagesDrawn = 0;

// Call it after the loop, when the iteration count is final.
double usPerIteration(std::chrono::steady_clock::time_point start, benchmark::State& state) {
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? us / static_cast<double>(state.iterations()) : 0;
}

void BM_RegisterAndDrawPeopleAndRobots(benchmark::State& state) {
    // Fetched before the clock starts, so that building the scene is not timed.
    const Scene& s = scene();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        drawPeopleFrame(s);
        benchmark::DoNotOptimize(benchBackBuffer().data());
    }
    const double us = usPerIteration(start, state);
    gPeopleUs = gPeopleUs == 0 ? us : std::min(gPeopleUs, us);
    state.counters["peeps"] = static_cast<double>(s.peeps.size());
    state.counters["robots"] = static_cast<double>(s.robots.size());
}
BENCHMARK(BM_RegisterAndDrawPeopleAndRobots)->Unit(benchmark::kMicrosecond);

// The same frame's images, recorded once, drawn with the bare blitters.
void BM_BareBlitsOfTheSameImages(benchmark::State& state) {
    const Scene& s = scene();
    struct Blit {
        int32_t x, y, w, h;
        StreamBytes data;
        bool palette;
        int32_t set;
    };
    // Static so that the watcher's lambda can reach it without a capture, and cleared because the
    // function is called repeatedly; otherwise the images would pile up and the bare time grow
    // with each call.
    static std::vector<Blit> blits;
    blits.clear();
    WorldSpriteWatcher w;
    w.onSprite = [](void*, const WorldSpriteCall& c) {
        // The sprite is still drawn while it is recorded.
        performWorldSprite(c);
        // Only calls that name an image of an ordinary set are kept, which also keeps the table
        // lookups below in range. Image numbers within a set start at 1, hence the - 1.
        if (c.op == WorldSpriteOp::Unit || c.set < 1 || c.set >= FIRST_CACHE_SLOT) return;
        if (c.image < 1 || c.image > gGfxManager.setHead(c.set).imageCount) return;
        const int32_t number = gImageTables.setFirstImage[c.set] + c.image - 1;
        const ImageEntry& e = gImageTables.images[number];
        const ImageHeader& h = gImageTables.headers[number];
        const bool palette = e.drawableAs(StreamEncoding::Palette8);
        if (!palette && !e.drawableAs(StreamEncoding::Colour16)) return;
        blits.push_back({c.x, c.y, h.width, h.height, e.stream(), palette, c.set});
    };
    // The former watcher goes back as soon as the one frame is recorded, so the timed loop and
    // later benchmarks run without the recording.
    const WorldSpriteWatcher held = watchWorldSprites(w);
    drawPeopleFrame(s);
    watchWorldSprites(held);
    gImagesDrawn = blits.size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Blit& b : blits) {
            if (b.palette) {
                // blitPalette gets its palette from the draw state, so both fields are set before
                // each blit. Index 0 is the one figureSet fills.
                gDrawState.paletteSet = b.set;
                gDrawState.paletteIndex = 0;
                gGfxManager.blitPalette(b.x, b.y, b.w, b.h, b.data);
            } else {
                gGfxManager.blit16(b.x, b.y, b.w, b.h, b.data);
            }
        }
        benchmark::DoNotOptimize(benchBackBuffer().data());
    }
    const double us = usPerIteration(start, state);
    gBareUs = gBareUs == 0 ? us : std::min(gBareUs, us);
    state.counters["images"] = static_cast<double>(blits.size());
}
BENCHMARK(BM_BareBlitsOfTheSameImages)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both figures are needed for the ratio, so a filter that runs only one benchmark prints no
    // summary. The goals are printed beside the result and do not affect the exit code.
    if (gPeopleUs > 0 && gBareUs > 0) {
        std::printf("people of a frame (%d peeps, %d robots, %zu images): %.1f us registered and drawn, "
                    "%.1f us bare blits, %.2f times (goal at most %.1f times and under %.0f ms)\n",
                    PEEPS, ROBOTS, gImagesDrawn, gPeopleUs, gBareUs, gPeopleUs / gBareUs, GOAL_RATIO, GOAL_MS);
    }
    return 0;
}
