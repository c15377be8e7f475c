// The world draw of one frame on a busy 500 x 500 map seen at 1280 x 1024:
// ground on every tile with tall blocking tops, a quarter of it fogged,
// structures stamped into the layers with their tall looks, the parts of
// the animated-object definitions on them, and plants and ground items
// between and below them. Beside it, in the same run,
// the plain 16-bit blitter over the same sprites, so that the frame's
// pixels can be set against what plain blitting alone would cost. The
// half-size view of the same scene is measured too. And the build mode's
// work each frame while a structure type is held on the mouse: the
// placement test and the preview of the largest structure of the catalogue
// with all its parts (goal at most 50 us a frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "bench_arguments.h"
#include "bench_display.h"
#include "content/anim_object_tag_lists.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/anim_object_def.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "platform/files.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/small_world.h"
#include "support/sprite_set_writer.h"
#include "support/temp_dir.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t GROUND_SET = 255;
constexpr int32_t LOOK_SET = 39;  // the structures' tall looks, stamped into layer 0
constexpr int32_t GROUND_TILES = 16;
constexpr int32_t TALL_ROWS = 24;

// ---- The scene's images -------------------------------------------------------

uint8_t grain(int32_t column, int32_t row, void* context) {
    return static_cast<uint8_t>(*static_cast<int32_t*>(context) * 12 + (column * 3 + row * 5) % 11);
}

// A tall top: a block of `rows` rows over the diamond, lighter on its left.
std::vector<uint8_t> tallTop(int32_t width, int32_t rows, int32_t base) {
    std::vector<int32_t> cells(static_cast<size_t>(width) * rows, support::CELL_CLEAR);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 2; x < width - 2; ++x) cells[static_cast<size_t>(y) * width + x] = base + (x < width / 2 ? 0 : 20);
    return support::gm2StreamImage(KIND_PALETTE_STREAM, width, rows, cells).data;
}

// Tiles 1-16 plain ground, 17-32 tall; then the half-size forms of both.
support::Gm2Set tileSet(int32_t tallBase) {
    support::Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = support::makePalette([](int32_t i) { return support::rgb555(i % 32, (i / 8) % 32, 31 - i % 32); });
    for (int32_t half = 0; half < 2; ++half) {
        for (int32_t tall = 0; tall < 2; ++tall) {
            for (int32_t t = 0; t < GROUND_TILES; ++t) {
                int32_t tone = t;
                const int32_t width = half == 1 ? 16 : 32;
                support::Gm2Image image = support::gm2TileImage(
                    half == 1, grain, &tone, tall == 1 ? tallTop(width, half == 1 ? TALL_ROWS / 2 : TALL_ROWS, tallBase + t) : std::vector<uint8_t>{});
                if (tall == 1) image.height = static_cast<int16_t>(half == 1 ? TALL_ROWS / 2 : TALL_ROWS);
                set.images.push_back(image);
            }
        }
    }
    return set;
}

// Opaque pixels of a stream image (skips left out).
int64_t opaquePixels(const uint8_t* s, StreamEncoding e) {
    if (s == nullptr) return 0;
    int64_t n = 0;
    ++s;  // the blank-line count
    while (*s != STREAM_END_IMAGE) {
        const uint8_t c = *s++;
        if (c == STREAM_END_LINE || isSkipByte(c)) continue;
        n += runLength(e, c);
        s += runPayloadBytes(e, c);
    }
    return n;
}

// ---- The scene ------------------------------------------------------------------

struct Kit {
    support::TempDir data;
    support::TempDir user;
    Kit() {
        if (!datakit::writeDataKit(data.path())) std::fprintf(stderr, "the data kit could not be written\n");
    }
};

Kit& kit() {
    static Kit k;
    return k;
}

void loadTileSet(int32_t slot, int32_t first, const support::Gm2Set& set) {
    gImageTables.setFirstImage[slot] = first;
    const std::vector<uint8_t> file = support::writeGm2(set);
    if (!gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), 1))
        std::fprintf(stderr, "set %d was refused\n", slot);
}


// The animated-object definitions that structures put down.
constexpr int32_t PART_DEFS[] = {ANIM_OBJECT_DOOR, ANIM_OBJECT_LIGHTS, ANIM_OBJECT_MACHINE, ANIM_OBJECT_PART_LAMP,
                                 ANIM_OBJECT_PART_GAUGE, ANIM_OBJECT_PART_DIAL, ANIM_OBJECT_PART_BEACON,
                                 ANIM_OBJECT_PART_MACHINE, ANIM_OBJECT_PART_PANEL, ANIM_OBJECT_PART_CLOCK};

void buildScene(int32_t halfSize) {
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildInterfaceColoursFor(PIXEL_FORMAT_565);
    platform::setDataRoot(kit().data.path());
    platform::setUserRoot(kit().user.path());
    buildDefinitions();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    loadTileSet(GROUND_SET, 41900, tileSet(90));
    loadTileSet(LOOK_SET, 39944, tileSet(150));

    useBenchDisplay();

    support::SmallWorld world(500);
    MapGrid& g = gMapGrid;
    gMapView.halfSize = halfSize;
    gMapView.setViewArea(0, 0, 1280, 1024);
    // Ground everywhere, one tile in five a tall blocking top; a quarter
    // of the map fogged in patches.
    uint8_t* fog = g.fogOf(1);
    for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) {
        const bool tall = slot % 5 == 0;
        const int32_t tone = slot * 7 % GROUND_TILES;
        g.spriteLayers[0].set[slot] = GROUND_SET;
        g.spriteLayers[0].frame[slot] = static_cast<uint16_t>(1 + tone + (tall ? GROUND_TILES : 0));
        g.spriteLayers[1].set[slot] = GROUND_SET;
        g.spriteLayers[1].frame[slot] = static_cast<uint16_t>(1 + 2 * GROUND_TILES + tone + (tall ? GROUND_TILES : 0));
        if (tall) g.tileFlags[slot] |= TILE_BLOCKING;
        fog[slot] = (slot / 37) % 4 == 0 ? 150 : 0;
    }
    // Structures of 3 x 3 tiles every few tiles around the centre, their
    // tall look in layer 0, a part on their middle tile.
    const int32_t type = [] {
        for (int32_t t = 1; t <= 155; ++t) {
            const StructureTypeDef* d = structureTypeDef(t);
            if (d != nullptr && d->powerUse == 0 && d->isFloor == 0 && d->isInterior == 0 && d->drawFlag == 0) return t;
        }
        return 1;
    }();
    int32_t record = 1;
    int32_t defIndex = 0;
    for (int32_t y = 200; y < 300 && record < STRUCTURE_SLOTS; y += 5) {
        for (int32_t x = 200; x < 300 && record < STRUCTURE_SLOTS; x += 5) {
            StructureRecord& s = gStructureManager.records[record];
            s.state = 2;
            s.owner = 1;
            s.kind = s.kindCopy = static_cast<int16_t>(type);
            s.operating = 1;
            s.linkSlots[0] = static_cast<uint16_t>(record);
            s.tileX = static_cast<int16_t>(x);
            s.tileY = static_cast<int16_t>(y);
            s.cell = MapView::tileToSlot(x, y);
            for (int32_t dy = 0; dy < 3; ++dy)
                for (int32_t dx = 0; dx < 3; ++dx) {
                    const int32_t slot = MapView::tileToSlot(x + dx, y + dy);
                    g.structureIndex[slot] = static_cast<uint16_t>(record);
                    g.tileFlags[slot] |= TILE_STRUCTURE_SOLID;
                    g.spriteLayers[0].set[slot] = LOOK_SET;
                    g.spriteLayers[0].frame[slot] = static_cast<uint16_t>(1 + GROUND_TILES + (dx + 3 * dy) % GROUND_TILES);
                }
            const int32_t part = gStructureManager.createAnimObject(1, x + 1, y + 1, PART_DEFS[defIndex], record);
            defIndex = (defIndex + 1) % static_cast<int32_t>(std::size(PART_DEFS));
            if (part != 0) {
                AnimObject* o = gStructureManager.animObject(part);
                o->sprite.tick();
            }
            ++record;
        }
    }
    gStructureManager.tickAnimObjects();
    gStructureManager.tickAnimObjects();
    // Plants of one tile in the gaps between the structures with flat items
    // beside them, and below them a field of larger plants, stones, rubble
    // and a wreck.
    const int32_t smallKinds[] = {VEG_IRON, VEG_SILICON, VEG_MOON_GRASS, VEG_PHOTOCYN, VEG_XEROXIAN_INKJET,
                                  VEG_LUPULUS, VEG_PYROCYN, VEG_MOON_FLOWERS};
    int32_t k = 0;
    for (int32_t y = 200; y < 300; y += 5)
        for (int32_t x = 200; x < 300; x += 5) {
            world.placePlant(smallKinds[k++ % 8], x + 3, y + 3);
            world.placeGroundItem(k % 2 == 0 ? GROUND_ITEM_TURF : 5, x + 4, y + 3, 16 * (k % 4));
        }
    for (int32_t y = 302; y < 330; y += 4)
        for (int32_t x = 200; x < 300; x += 4) {
            if ((x + y) % 3 == 0) world.placePlant((x / 4) % 2 == 0 ? VEG_HYDROMORPHUS : VEG_SPINEWEED, x, y);
            else if ((x + y) % 3 == 1) world.placeGroundItem(1 + x % 3, x + 1, y + 1, x % 16);
            else world.placeGroundItem(GROUND_ITEM_RUBBLE, x + 1, y + 1, y % 8);
        }
    world.placeGroundItem(GROUND_ITEM_WRECK, 240, 332, 1);
    for (int32_t slot = 1; slot < GROUND_ITEM_SLOTS; ++slot)
        if (gVegetationManager.groundItemInSlot(slot) != nullptr) gMapGrid.stampGroundItem(slot);
    for (int32_t t = 0; t < 3; ++t) {
        gVegetationManager.tick();
        gVegetationManager.tickGroundItems();
    }
    gMapView.centreOnTile(250, 250);
    gMouseInput.x = 640;
    gMouseInput.y = 512;
}

// What the runs measured, for the summary after them: the fastest
// repetition of each.
struct Measured {
    double frameMs = 0;
    double halfFrameMs = 0;
    double framePixels = 0;
    double blitPixelsPerMs = 0;
};
Measured gMeasured;

double elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct FrameCount {
    int64_t pixels = 0;
    int64_t tilePixels = 0;
    int64_t spritePixels = 0;
    std::vector<WorldSpriteCall> sprites;
};

// One frame with a watcher that counts the opaque pixels of every sprite
// the draw asks for and passes it on, and the diamonds the cache copies.
FrameCount countFrame() {
    FrameCount count;
    WorldSpriteWatcher w;
    w.context = &count;
    w.onSprite = [](void* context, const WorldSpriteCall& c) {
        FrameCount& n = *static_cast<FrameCount*>(context);
        n.sprites.push_back(c);
        performWorldSprite(c);
    };
    const WorldSpriteWatcher previous = watchWorldSprites(w);
    const int64_t copiesBefore = gTileCache.copies;
    gMapView.drawWorld();
    watchWorldSprites(previous);
    count.tilePixels = (gTileCache.copies - copiesBefore) * (gMapView.halfSize != 0 ? HALF_TILE_PIXELS : TILE_PIXELS);
    for (const WorldSpriteCall& c : count.sprites) {
        if (c.op == WorldSpriteOp::Unit || c.set < 1 || c.set >= FIRST_CACHE_SLOT) continue;
        if (c.image < 1 || c.image > gGfxManager.setHead(c.set).imageCount) continue;
        const int32_t number = gImageTables.setFirstImage[c.set] + c.image - 1;
        const ImageEntry& e = gImageTables.images[number];
        if (c.op == WorldSpriteOp::TerrainTop) count.spritePixels += opaquePixels(e.tallTopStream(c.b != 0), StreamEncoding::Palette8);
        else if (e.drawableAs(StreamEncoding::Colour16)) count.spritePixels += opaquePixels(e.data, StreamEncoding::Colour16);
        else if (e.drawableAs(StreamEncoding::Palette8)) count.spritePixels += opaquePixels(e.data, StreamEncoding::Palette8);
    }
    count.pixels = count.tilePixels + count.spritePixels;
    return count;
}

void drawFrames(benchmark::State& state, int32_t halfSize) {
    buildScene(halfSize);
    gMapView.drawWorld();  // the cache fills on the first frame
    const FrameCount count = countFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        gMapView.resetVisibleLightAndMarks();
        gMapView.drawWorld();
        benchmark::DoNotOptimize(benchBackBuffer().data());
    }
    // Of the repetitions, the least disturbed one counts.
    const double ms = elapsedMs(start) / static_cast<double>(state.iterations());
    double& best = halfSize != 0 ? gMeasured.halfFrameMs : gMeasured.frameMs;
    if (best == 0 || ms < best) best = ms;
    if (halfSize == 0) gMeasured.framePixels = static_cast<double>(count.pixels);
    state.counters["pixels"] = static_cast<double>(count.pixels);
    state.counters["tile_pixels"] = static_cast<double>(count.tilePixels);
    state.counters["sprite_pixels"] = static_cast<double>(count.spritePixels);
    state.counters["sprites"] = static_cast<double>(count.sprites.size());
    state.counters["px_per_s"] =
        benchmark::Counter(static_cast<double>(count.pixels), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WorldDrawNormalView1280x1024(benchmark::State& state) { drawFrames(state, 0); }
BENCHMARK(BM_WorldDrawNormalView1280x1024)->Unit(benchmark::kMillisecond);

void BM_WorldDrawHalfSizeView1280x1024(benchmark::State& state) { drawFrames(state, 1); }
BENCHMARK(BM_WorldDrawHalfSizeView1280x1024)->Unit(benchmark::kMillisecond);

// The ceiling: the same frame's 16-bit sprites and tile-sized 16-bit blocks
// drawn with the plain 16-bit blitter alone, at the same places.
void BM_Plain16BitBlitOfTheFramesImages(benchmark::State& state) {
    buildScene(0);
    gMapView.drawWorld();
    const FrameCount count = countFrame();
    // A 16-bit image of a tile's diamond, for the ground and the tall tops.
    std::vector<int32_t> cells(32 * 16, support::CELL_CLEAR);
    for (int32_t r = 0; r < TILE_ROWS; ++r)
        for (int32_t c = tileRowStart(r); c < tileRowStart(r) + tileRowWidth(r); ++c) cells[static_cast<size_t>(r) * 32 + c] = 0x1234;
    const std::vector<uint8_t> diamond = support::encodeImageStream(StreamEncoding::Colour16, cells, 32, 16);
    struct Blit {
        int32_t x, y, w, h;
        const uint8_t* data;
    };
    std::vector<Blit> blits;
    int64_t pixels = 0;
    for (const WorldSpriteCall& c : count.sprites) {
        if (c.op == WorldSpriteOp::Unit || c.set < 1 || c.set >= FIRST_CACHE_SLOT) continue;
        if (c.image < 1 || c.image > gGfxManager.setHead(c.set).imageCount) continue;
        const int32_t number = gImageTables.setFirstImage[c.set] + c.image - 1;
        const ImageEntry& e = gImageTables.images[number];
        const ImageHeader& h = gImageTables.headers[number];
        if (!e.drawableAs(StreamEncoding::Colour16)) continue;
        blits.push_back({c.x, c.y, h.width, h.height, e.data});
        pixels += opaquePixels(e.data, StreamEncoding::Colour16);
    }
    // The ground and the tops as diamonds of 256 pixels, spread as the view's.
    const int64_t diamonds = (count.pixels - pixels) / TILE_PIXELS;
    for (int64_t i = 0; i < diamonds; ++i)
        blits.push_back({static_cast<int32_t>(150 + (i * 32) % 1248), static_cast<int32_t>(16 + (i / 39 * 8) % 1000), 32, 16,
                         diamond.data()});
    pixels += diamonds * TILE_PIXELS;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Blit& b : blits) gGfxManager.blit16(b.x, b.y, b.w, b.h, b.data);
        benchmark::DoNotOptimize(benchBackBuffer().data());
    }
    const double rate = static_cast<double>(pixels) * static_cast<double>(state.iterations()) / elapsedMs(start);
    gMeasured.blitPixelsPerMs = std::max(gMeasured.blitPixelsPerMs, rate);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["px_per_s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Plain16BitBlitOfTheFramesImages)->Unit(benchmark::kMillisecond);

// ---- The build mode's placement test and preview --------------------------------

constexpr double PLACEMENT_GOAL_US = 50.0;
// The site, and the square of tiles the draw clears after each frame.
constexpr int32_t SITE_X = 240;
constexpr int32_t SITE_Y = 240;
constexpr int32_t CLEARED_SIDE = 48;

void clearPreviewSquare() {
    for (int32_t ty = SITE_Y - 2; ty < SITE_Y - 2 + CLEARED_SIDE; ++ty) {
        for (int32_t tx = SITE_X - 2; tx < SITE_X - 2 + CLEARED_SIDE; ++tx)
            gMapGrid.clearPreviewTile(MapView::tileToSlot(tx, ty));
    }
    gMapGrid.endPreviewFrame();
}

// The tiles a type's tested squares cover, its group included.
int32_t testedTiles(const StructureTypeDef& d) {
    int32_t tiles = 0;
    for (int32_t k = 0; k < d.groupCount && k < STRUCTURE_GROUP_ENTRIES; ++k) {
        const StructureTypeDef* p = k == 0 ? &d : structureTypeDef(d.group[k].type);
        if (p == nullptr) continue;
        const int32_t side = p->footprint + (p->hasSurround != 0 ? 2 : 0);
        tiles += side * side;
    }
    return tiles;
}

// The largest type that free ground takes, so that the whole preview is drawn.
int32_t largestFreeStandingType() {
    int32_t best = 0;
    int32_t bestTiles = 0;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* d = structureTypeDef(type);
        if (d == nullptr || d->placementFlags != 0 || d->placementFlags2 != 0 || d->storedKind != 0 ||
            d->tag1054Flag != 0 || d->isInterior != 0 || d->tag1014Value == 0)
            continue;
        const int32_t tiles = testedTiles(*d);
        if (tiles > bestTiles) {
            best = type;
            bestTiles = tiles;
        }
    }
    return best;
}

void BM_PlacementTestAndPreviewOfTheLargestStructure(benchmark::State& state) {
    static const bool built = (buildDefinitions(), true);
    (void)built;
    support::SmallWorld world(500);
    world.seeAll();
    const int32_t type = largestFreeStandingType();
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr) {
        state.SkipWithError("no structure type");
        return;
    }
    const int32_t size = d->footprint;
    const int32_t x = SITE_X;
    const int32_t y = SITE_Y;
    int32_t free = 0;
    for (auto _ : state) {
        gMapGrid.testStructurePlacement(1, x, y, 0, type, size, 1, PLACEMENT_FOR_INTERFACE);
        gMapGrid.showPlacementPreview(x, y, 0, size);
        free += gMapGrid.placementBlocked == PLACEMENT_FREE ? 1 : 0;
        // What the world draw clears of the tiles it drew.
        clearPreviewSquare();
        benchmark::DoNotOptimize(gMapGrid.spriteLayers[3].frame[MapView::tileToSlot(x, y)]);
    }
    state.counters["type"] = type;
    state.counters["tested_tiles"] = testedTiles(*d);
    state.counters["group"] = d->groupCount;
    state.counters["free_site"] = free == static_cast<int32_t>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_PlacementTestAndPreviewOfTheLargestStructure)->Unit(benchmark::kMicrosecond);

// The clearing alone, to be taken from the figure above.
void BM_ClearingThePreviewTiles(benchmark::State& state) {
    support::SmallWorld world(500);
    for (auto _ : state) {
        clearPreviewSquare();
        benchmark::DoNotOptimize(gMapGrid.spriteLayers[3].frame[MapView::tileToSlot(SITE_X, SITE_Y)]);
    }
}
BENCHMARK(BM_ClearingThePreviewTiles)->Unit(benchmark::kMicrosecond);

// The minimap at a playable size of 500 over the same scene: one band of
// the progressive redraw (goal 0.25 ms), the whole picture (goal 2.5 ms)
// and the panel at display size 3 (goal 0.1 ms).
void BM_MinimapOneBand(benchmark::State& state) {
    buildScene(0);
    int32_t band = 0;
    for (auto _ : state) {
        gMinimap.drawTerrainRows(band, 10);
        band = (band + 10) % 100;
        benchmark::DoNotOptimize(gMinimap.picture);
    }
}
BENCHMARK(BM_MinimapOneBand)->Unit(benchmark::kMicrosecond);

void BM_MinimapWholePicture(benchmark::State& state) {
    buildScene(0);
    for (auto _ : state) {
        gMinimap.drawTerrainRows(0, 100);
        benchmark::DoNotOptimize(gMinimap.picture);
    }
}
BENCHMARK(BM_MinimapWholePicture)->Unit(benchmark::kMicrosecond);

void BM_MinimapPanelDisplaySize3(benchmark::State& state) {
    buildScene(0);
    gMinimap.drawTerrainRows(0, 100);
    for (int32_t s = 1; s < MAP_TILE_COUNT; s += 97) gMapGrid.peepCellHead[s] = 1;
    gDisplay.displaySize = 3;
    gMapView.setViewArea(0, 0, 1280, 1024);
    for (auto _ : state) {
        gMinimap.redrawRequest = 1;
        gMinimap.drawFrame(1280 - 160, 1024 - 160, 150, 150);
        benchmark::DoNotOptimize(benchDisplayPixels().data());
    }
    for (int32_t s = 1; s < MAP_TILE_COUNT; s += 97) gMapGrid.peepCellHead[s] = 0;
}
BENCHMARK(BM_MinimapPanelDisplaySize3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The frame's pixels at the plain blitter's rate, against the frame.
    const Measured& m = gMeasured;
    if (m.frameMs > 0 && m.blitPixelsPerMs > 0) {
        const double ceilingMs = m.framePixels / m.blitPixelsPerMs;
        std::printf("normal view: %.3f ms per frame (goal 2 ms), %.0f pixels; plain 16-bit blit %.0f Mpx/s; "
                    "the pixels at that rate take %.3f ms, %.0f%% of the frame\n",
                    m.frameMs, m.framePixels, m.blitPixelsPerMs / 1000.0, ceilingMs, 100.0 * ceilingMs / m.frameMs);
    }
    if (m.halfFrameMs > 0) std::printf("half-size view: %.3f ms per frame\n", m.halfFrameMs);
    if (m.frameMs > 0 && m.blitPixelsPerMs > 0)
        std::printf("normal view against its bare blits: %.2f x (goal at most 1.3 x)\n",
                    m.frameMs / (m.framePixels / m.blitPixelsPerMs));
    if (m.frameMs > 0 && m.halfFrameMs > 0)
        std::printf("half-size view against the normal view: %.2f x (goal under 1 x)\n", m.halfFrameMs / m.frameMs);
    std::printf("placement test and preview: goal at most %.0f us a frame\n", PLACEMENT_GOAL_US);
    return 0;
}
