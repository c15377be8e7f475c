// The map search core on the whole 500 x 500 diamond: the flood template from
// the centre (eight- and four-way over the open map, eight-way through the
// passability bits of a seeded maze), the zone labelling and the full
// passability rebuild. Goals: a whole-map flood within 1 ms, a relabel
// within twice that.
#include <benchmark/benchmark.h>

#include "search/flood_search.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/maze_map.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Times whole-map operations of gPathFinder on two terrains. Each benchmark first calls prepare,
// which brings the shared globals to the open or the maze state, and then runs its timed loop. The
// floods pass a search object whose take counts tiles, while the relabel and the rebuild work on
// the grid and zone data directly. Since that state is global, no loop may run before its prepare.
enum class Terrain { Open, Maze };

// Built once per terrain; the benchmarks of one terrain run one after the other.
Terrain gBuilt = Terrain::Open;
// gBuilt starts out as Open, so without this flag the first open benchmark would count as prepared
// and run on a map nobody set up.
bool gReady = false;
support::Maze gMaze;

void prepare(Terrain terrain) {
    // The library may call a benchmark function several times while it settles the iteration
    // count; repeated calls with the same terrain return here.
    if (gReady && gBuilt == terrain) return;
    support::resetGame();
    support::SmallWorld world;
    if (terrain == Terrain::Maze) gMaze = support::buildMaze(7);
    // Comes after the maze is laid, since Walking reads these passability bits.
    gPathFinder.rebuildAllPassability();
    gBuilt = terrain;
    gReady = true;
}

template <bool FourWay>
struct WholeMap : FloodSearchBase {
    static constexpr bool FOUR_WAY = FourWay;
    int32_t taken = 0;
    FloodVerdict take(const FloodTile&) {
        ++taken;
        return FloodVerdict::Expand;
    }
};

// Only where a walker may step.
struct Walking : FloodSearchBase {
    int32_t taken = 0;
    FloodVerdict take(const FloodTile&) {
        ++taken;
        return FloodVerdict::Expand;
    }
    // Tests bit d of the tile being left, not of the tile entered: direction 3 checks mask 8.
    static bool admit(const FloodTile& from, int32_t d, int32_t) {
        return (gMapGrid.passability[from.slot] & (1u << d)) != 0;
    }
};

template <class Search>
void runFlood(benchmark::State& state, int32_t x, int32_t y) {
    int64_t tiles = 0;
    for (auto _ : state) {
        // A new object for each flood, so taken restarts at 0 and adds just this flood's tiles to
        // the sum.
        Search search;
        // tileToSlot takes x first but flood takes y first; both are int32_t, so a swap would
        // compile unnoticed.
        gPathFinder.flood(MapView::tileToSlot(x, y), y, x, search);
        tiles += search.taken;
        benchmark::DoNotOptimize(search.taken);
    }
    state.counters["tiles/flood"] = static_cast<double>(tiles) / static_cast<double>(state.iterations());
    state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kIsRate);
}

void BM_FloodOpenEightWay(benchmark::State& state) {
    prepare(Terrain::Open);
    runFlood<WholeMap<false>>(state, 250, 250);
}

void BM_FloodOpenFourWay(benchmark::State& state) {
    prepare(Terrain::Open);
    runFlood<WholeMap<true>>(state, 250, 250);
}

void BM_FloodMazeEightWay(benchmark::State& state) {
    prepare(Terrain::Maze);
    runFlood<Walking>(state, gMaze.startX, gMaze.startY);
}

void runRelabel(benchmark::State& state) {
    for (auto _ : state) {
        gPathFinder.relabelZones(1);
        benchmark::DoNotOptimize(gMapGrid.zoneMap[MapView::tileToSlot(250, 251)]);
    }
    // Read after the loop, so these are the counts left by the last relabel, without zone 0; the
    // rate below multiplies them by the iterations.
    int64_t labelled = 0;
    for (int32_t z = 1; z < ZONE_LIMIT; ++z) labelled += gPathFinder.tilesPerZone[z];
    state.counters["tiles/relabel"] = static_cast<double>(labelled);
    state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(labelled * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_RelabelOpen(benchmark::State& state) {
    prepare(Terrain::Open);
    runRelabel(state);
}

void BM_RelabelMaze(benchmark::State& state) {
    prepare(Terrain::Maze);
    runRelabel(state);
}

void BM_RebuildAllPassability(benchmark::State& state) {
    prepare(Terrain::Maze);
    for (auto _ : state) {
        gPathFinder.rebuildAllPassability();
        benchmark::DoNotOptimize(gMapGrid.passability[62750]);
    }
    state.counters["tiles/s"] =
        benchmark::Counter(static_cast<double>(MAP_TILE_COUNT * state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The three open benchmarks are registered before the three maze ones, so in this order prepare
// builds each terrain once.
BENCHMARK(BM_FloodOpenEightWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodOpenFourWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelabelOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodMazeEightWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelabelMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildAllPassability)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
