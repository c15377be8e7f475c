// The map search core on the whole 500 x 500 diamond: the flood template from
// the centre (eight- and four-way over the open map, eight-way through the
// passability bits of a seeded maze), the zone labelling and the full
// passability rebuild. Goals: a whole-map flood within 1 ms, a relabel
// within twice that. Then two upkeep floods: the bridge distance map over
// the open map (goal: within a whole-map flood plus clearing the map) and
// the damage marks of a complex of 40 linked structures, which run on every
// damaging hit (goal: 100 hits within 10 % of a 25 ms tick, 25 µs a hit).
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

#include "search/flood_search.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/maze_map.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

enum class Terrain { Open, Maze };

// Built once per terrain; the benchmarks of one terrain run one after the other.
Terrain gBuilt = Terrain::Open;
bool gReady = false;
support::Maze gMaze;

void prepare(Terrain terrain) {
    if (gReady && gBuilt == terrain) return;
    support::resetGame();
    support::SmallWorld world;
    if (terrain == Terrain::Maze) gMaze = support::buildMaze(7);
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
    static bool admit(const FloodTile& from, int32_t d, int32_t) {
        return (gMapGrid.passability[from.slot] & (1u << d)) != 0;
    }
};

template <class Search>
void runFlood(benchmark::State& state, int32_t x, int32_t y) {
    int64_t tiles = 0;
    for (auto _ : state) {
        Search search;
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

void BM_ClearBridgeDistanceMap(benchmark::State& state) {
    prepare(Terrain::Open);
    for (auto _ : state) {
        uint16_t* map = gMapGrid.bridgeDistance;
        benchmark::DoNotOptimize(map);
        std::memset(map, 0, sizeof gMapGrid.bridgeDistance);
        benchmark::ClobberMemory();
    }
}

// A live structure record laid straight into the manager.
StructureRecord& putRecord(int32_t slot, int32_t type, int32_t x, int32_t y) {
    StructureRecord& r = gStructureManager.records[slot];
    r = StructureRecord{};
    r.definition = structureTypeDef(type);
    r.kind = static_cast<int16_t>(type);
    r.kindCopy = static_cast<int16_t>(type);
    r.state = 2;
    r.owner = 1;
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(slot);
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    r.centreX = static_cast<uint16_t>(x);
    r.centreY = static_cast<uint16_t>(y);
    r.cell = MapView::tileToSlot(x, y);
    return r;
}

void BM_BridgeDistanceMap(benchmark::State& state) {
    gReady = false;
    prepare(Terrain::Open);
    if (structureTypeDef(35) == nullptr) buildDefinitions();
    putRecord(1, 35, 250, 250);
    for (auto _ : state) {
        gPathFinder.buildBridgeDistanceMap();
        benchmark::DoNotOptimize(gMapGrid.bridgeDistance[MapView::tileToSlot(250, 10)]);
    }
    state.counters["edge level"] = gMapGrid.bridgeDistance[MapView::tileToSlot(250, 3)];
    gReady = false;
}

// 40 structures of footprint 4 in 8 columns and 5 rows whose squares (one
// tile wider on every side) touch; every square's border is wall. Each hit
// takes 1 % of the hit points, so the quota grows by a wall or two a hit;
// the destroyed complex is repaired and its marks cleared.
void BM_DamageMarksPerHit(benchmark::State& state) {
    gReady = false;
    prepare(Terrain::Open);
    if (structureTypeDef(1) == nullptr) buildDefinitions();
    int32_t type = 0;
    for (int32_t t = 1; t < 160 && type == 0; ++t) {
        const StructureTypeDef* def = structureTypeDef(t);
        if (def != nullptr && def->footprint == 4) type = t;
    }
    constexpr int32_t X0 = 220;
    constexpr int32_t Y0 = 230;
    StructureRecord* main = nullptr;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const int32_t x = X0 + (k % 8) * 6;
        const int32_t y = Y0 + (k / 8) * 6;
        StructureRecord& r = putRecord(1 + k, type, x, y);
        if (k == 0) main = &r;
        main->linkSlots[k] = static_cast<uint16_t>(1 + k);
        main->linkSerials[k] = r.serial;
        for (int32_t dy = -1; dy <= 4; ++dy) {
            for (int32_t dx = -1; dx <= 4; ++dx) {
                if (dx >= 0 && dx < 4 && dy >= 0 && dy < 4) continue;
                gMapGrid.tileFlags2[MapView::tileToSlot(x + dx, y + dy)] |= 5u << TILE2_SURROUND_SHIFT;
            }
        }
    }
    constexpr int32_t FULL = 100000;
    main->maxHitPoints = FULL;
    main->hitPoints = FULL;
    const int32_t hit = MapView::tileToSlot(X0 + 20, Y0 + 13);
    int64_t hits = 0;
    for (auto _ : state) {
        main->hitPoints -= FULL / 100;
        if (main->hitPoints <= 0) {
            main->hitPoints = FULL;
            for (int32_t y = Y0 - 1; y < Y0 + 30; ++y) {
                for (int32_t x = X0 - 1; x < X0 + 48; ++x) gMapGrid.damageMark[MapView::tileToSlot(x, y)] = 0;
            }
        }
        gPathFinder.spreadDamageMarks(1, hit);
        ++hits;
        benchmark::DoNotOptimize(gMapGrid.damageMark[hit]);
    }
    state.counters["hits/s"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
    gReady = false;
}

}  // namespace

BENCHMARK(BM_FloodOpenEightWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodOpenFourWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelabelOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodMazeEightWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelabelMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildAllPassability)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearBridgeDistanceMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BridgeDistanceMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamageMarksPerHit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
