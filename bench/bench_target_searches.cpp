// The target searches and the creature, fly and plant searches on the
// whole 500 x 500 diamond at the record limits: 2,999 structures of five
// players, 499 peeps, 199 robots, 1,999 flies and 2,999 plants spread over
// the map, every tile seen. Each search is timed beside the bare flood template to the
// same level from the same start, in the same run: the goal is within twice
// the bare flood. Last, a busy tick: one best-target search at level 40 for
// each of 100 defence structures and 100 armed flies, against the 25 ms
// tick.
//
// The colonists' searches have a world of their own (the two are built in
// turn as the interleaved runs need them): 2,999 structures of player 1
// serving four interests, a third of them with their place free, a fifth of
// them saunas with one place, and 499 colonists, on walkable ground with
// its zones. Beside each search the bare flood from the same start to the
// level it reached; last a busy tick of one need search at level 30 for
// each of the 499 colonists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "app/definitions.h"
#include "bench_arguments.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"

namespace {

constexpr int32_t CX = 250;
constexpr int32_t CY = 250;
constexpr int32_t BRIDGE_SLOT = 2999;
constexpr int32_t DEFENCE_SLOT = 2998;
constexpr double TICK_US = 25000.0;

bool gReady = false;
bool gColonistsReady = false;
int32_t gFly = 0;  // an armed fly near the centre

uint32_t gLcg = 12345;
int32_t draw(int32_t n) {
    gLcg = gLcg * 1103515245u + 12345u;
    return static_cast<int32_t>((gLcg >> 8) % static_cast<uint32_t>(n));
}

// A random tile on the playable diamond, away from the row ends.
void randomTile(int32_t* x, int32_t* y) {
    do {
        *x = 3 + draw(494);
        *y = 3 + draw(494);
    } while (!isDiamondTile(*x - 3, *y) || !isDiamondTile(*x + 3, *y) || !isDiamondTile(*x, *y - 3) ||
             !isDiamondTile(*x, *y + 3));
}

void prepare() {
    if (gReady) return;
    gColonistsReady = false;
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world;
    support::setSides({0, 1, 2, 3, 4, 9});
    // Structures on a lattice over the whole diamond: corridors, and every
    // fourth a 3 x 3 defence; five owners.
    int32_t slot = 1;
    for (int32_t y = 4; y < 496 && slot < DEFENCE_SLOT; y += 6) {
        for (int32_t x = 4; x < 496 && slot < DEFENCE_SLOT; x += 6) {
            if (!isDiamondTile(x - 2, y) || !isDiamondTile(x + 5, y) || !isDiamondTile(x, y - 2) ||
                !isDiamondTile(x, y + 5) || (std::abs(x - CX) < 12 && std::abs(y - CY) < 12))
                continue;
            support::putTargetStructure(world, slot, slot % 4 == 0 ? 40 : 93, slot % 5, x, y);
            ++slot;
        }
    }
    // Player 1's bridge and a defence of player 2 beside the centre.
    support::putTargetStructure(world, BRIDGE_SLOT, 35, 1, CX - 14, CY - 14);
    support::putTargetStructure(world, DEFENCE_SLOT, 40, 2, CX + 1, CY + 1);
    // In a running game the bridge names itself in its player's record every tick.
    gGameSession.players[1].bridgeCacheSlot = BRIDGE_SLOT;
    gGameSession.players[1].bridgeCacheSerial = gStructureManager.records[BRIDGE_SLOT].serial;
    for (int32_t s = slot; s < DEFENCE_SLOT; ++s) {
        int32_t x = 0, y = 0;
        randomTile(&x, &y);
        if (gMapGrid.structureIndex[MapView::tileToSlot(x, y)] == 0) support::putTargetStructure(world, s, 93, s % 5, x, y);
    }
    // 499 peeps (a tenth of them alien chickens waiting), 199 robots, 1,999 flies.
    for (int32_t k = 0; k < 499; ++k) {
        int32_t x = 0, y = 0;
        randomTile(&x, &y);
        const bool chicken = k % 10 == 0;
        const int32_t p = support::SmallWorld::placePeep(chicken ? PEEP_KIND_ALIEN_CHICKEN : 1, x, y, chicken ? 0 : 1 + k % 4);
        if (chicken && p != 0) gPeepManager.peeps[p].activity = 5114;
    }
    for (int32_t k = 0; k < 199; ++k) {
        int32_t x = 0, y = 0;
        randomTile(&x, &y);
        support::SmallWorld::placeRobot(41, x, y, 1 + k % 4);
    }
    for (int32_t k = 0; k < 1999; ++k) {
        int32_t x = 0, y = 0;
        randomTile(&x, &y);
        const int32_t f = gFlyPool.createFlyAt(k % 5, x * 8 + 4, y * 8 + 4, 8 + draw(200), 21, 0);
        if (gFly == 0 && f != 0 && std::abs(x - CX) < 40 && std::abs(y - CY) < 40 && k % 5 == 1) gFly = f;
    }
    // 2,999 plants of the kinds that grow about: on free tiles with a zone
    // around them (the stripper pod's search walks zones).
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_METAFLAXUS, VEG_SPINEWEED, VEG_XEROXIAN_INKJET,
                             VEG_PROTORAPTOR_POD, VEG_BAMBOO, VEG_LUPULUS, VEG_IRON};
    for (int32_t s = 1; s < MAP_TILE_COUNT; ++s) gMapGrid.zoneMap[s] = 1;
    for (int32_t k = 0, placed = 0; placed < 2999 && k < 100000; ++k) {
        int32_t x = 0, y = 0;
        randomTile(&x, &y);
        if (std::abs(x - CX) + std::abs(y - CY) < 8) continue;
        if (support::SmallWorld::placePlant(kinds[k % 8], x, y) != 0) ++placed;
    }
    // The floors of some structures, player 1's base distance around its bridge.
    for (int32_t s = 1; s < MAP_TILE_COUNT; ++s) {
        const int32_t st = gMapGrid.structureIndex[s];
        if (st != 0 && st % 7 == 0) gMapGrid.networkStructureIndex[s] = static_cast<uint16_t>(st);
        int32_t x = 0, y = 0;
        MapView::slotToTile(s, &x, &y);
        const int32_t d = std::max(std::abs(x - (CX - 7)), std::abs(y - (CY - 7)));
        gMapGrid.baseDistance[1][s] = static_cast<int16_t>(d);
    }
    gReady = true;
}

// The bare flood to a level.
struct Bare : FloodSearchBase {
    int32_t maxLevel = 0;
    bool beyondLimit(int32_t level) const { return level > maxLevel; }
};

int64_t tilesTaken() {
    const PathFinder& f = gPathFinder;
    return f.queueHead + (f.queueHead != f.queueTail ? 1 : 0);
}

double microsecondsOf(const std::function<void()>& run, int32_t times) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t k = 0; k < times; ++k) run();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / times;
}

// The search, timed by the benchmark, then the bare flood from the same
// start to `level` (0: to the level the search reached), timed alike.
void measure(benchmark::State& state, int32_t startSlot, int32_t level, const std::function<void()>& search) {
    int64_t tiles = 0;
    int64_t calls = 0;
    int32_t reached = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        search();
        tiles += tilesTaken();
        reached = gPathFinder.currentLevel;
        ++calls;
        benchmark::ClobberMemory();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(calls);
    int32_t x = 0, y = 0;
    MapView::slotToTile(startSlot, &x, &y);
    int64_t floodTiles = 0;
    const int32_t times = static_cast<int32_t>(calls < 20 ? 20 : calls);
    const double floodUs = microsecondsOf(
        [&] {
            Bare bare;
            bare.maxLevel = level > 0 ? level : reached;
            gPathFinder.flood(startSlot, y, x, bare);
            floodTiles = tilesTaken();
        },
        times);
    state.counters["us/call"] = us;
    state.counters["tiles"] = static_cast<double>(tiles) / static_cast<double>(calls);
    state.counters["tiles/us"] = static_cast<double>(tiles) / static_cast<double>(calls) / us;
    state.counters["flood_us"] = floodUs;
    state.counters["flood_tiles"] = static_cast<double>(floodTiles);
    state.counters["flood_tiles/us"] = static_cast<double>(floodTiles) / floodUs;
    state.counters["x_flood"] = us / floodUs;
}

int32_t centre() { return MapView::tileToSlot(CX, CY); }

void BM_BestVisibleTarget(benchmark::State& state) {
    prepare();
    support::seeEverything();
    const int32_t level = static_cast<int32_t>(state.range(0));
    measure(state, centre(), level, [&] {
        benchmark::DoNotOptimize(gPathFinder.findBestVisibleTarget(2, centre(), 0, level, -1, 4, DEFENCE_SLOT));
    });
}

void BM_BestVisibleTargetOfAFly(benchmark::State& state) {
    prepare();
    support::seeEverything();
    const FlyRecord& f = gFlyPool.records[gFly];
    const int32_t start = f.cell;
    measure(state, start, 40, [&] {
        benchmark::DoNotOptimize(gPathFinder.findBestVisibleTarget(f.owner, start, 0, 40, 190, 1, gFly));
    });
}

void BM_VisibleEnemyPeep(benchmark::State& state) {
    prepare();
    support::seeEverything();
    measure(state, centre(), 12, [] { benchmark::DoNotOptimize(gPathFinder.findVisibleEnemyPeep(2, centre(), 12)); });
}

void BM_NearestStructure(benchmark::State& state) {
    prepare();
    measure(state, centre(), 12, [] { benchmark::DoNotOptimize(gPathFinder.findNearestStructure(centre(), 12)); });
}

void BM_NearestUnexploredTile(benchmark::State& state) {
    prepare();
    // Mostly seen: the unseen tiles lie beyond 95 steps.
    support::seeEverything();
    for (int32_t s = 1; s < MAP_TILE_COUNT; ++s) {
        int32_t x = 0, y = 0;
        MapView::slotToTile(s, &x, &y);
        if (std::abs(x - CX) + std::abs(y - CY) > 95) gMapGrid.fogOf(1)[s] = gMapGrid.fogOf(2)[s] = gMapGrid.fogOf(3)[s] = gMapGrid.fogOf(4)[s] = 255;
    }
    measure(state, centre(), 100, [] { benchmark::DoNotOptimize(gPathFinder.findNearestUnexploredTile(CX, CY, 100)); });
    support::seeEverything();
}

void BM_NearestAlienChicken(benchmark::State& state) {
    prepare();
    measure(state, centre(), 18, [] { benchmark::DoNotOptimize(gPathFinder.findNearestAlienChicken(centre(), 1)); });
}

void BM_NearestPlant(benchmark::State& state) {
    prepare();
    measure(state, centre(), 40, [] { benchmark::DoNotOptimize(gPathFinder.findNearestPlant(CX, CY, 40)); });
}

void BM_NearestInkjetPlant(benchmark::State& state) {
    prepare();
    measure(state, centre(), 45, [] { benchmark::DoNotOptimize(gPathFinder.findNearestInkjetPlant(centre(), 2)); });
}

void BM_PickTileNearPlayerBase(benchmark::State& state) {
    prepare();
    measure(state, centre(), 0, [] { benchmark::DoNotOptimize(gPathFinder.pickTileNearPlayerBase(CX, CY)); });
}

// One tick's worth: 100 defences and 100 armed flies at level 40.
void BM_BusyTick(benchmark::State& state) {
    prepare();
    support::seeEverything();
    int32_t defences[100];
    int32_t flies[100];
    int32_t n = 0;
    for (int32_t s = 1; s < DEFENCE_SLOT && n < 100; ++s) {
        if (gStructureManager.records[s].kind == 40 && gStructureManager.records[s].owner != 0) defences[n++] = s;
    }
    int32_t m = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT && m < 100; ++s) {
        if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].owner != 0) flies[m++] = s;
    }
    int64_t chosen = 0;
    int64_t ticks = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++ticks;
        for (int32_t k = 0; k < n; ++k) {
            const StructureRecord& r = gStructureManager.records[defences[k]];
            chosen += gPathFinder.findBestVisibleTarget(r.owner, static_cast<int32_t>(r.centreCell), 0, 40, -1, 4, defences[k]);
        }
        for (int32_t k = 0; k < m; ++k) {
            const FlyRecord& f = gFlyPool.records[flies[k]];
            chosen += gPathFinder.findBestVisibleTarget(f.owner, f.cell, 0, 40, 190, 1, flies[k]);
        }
    }
    state.counters["searches"] = n + m;
    state.counters["chosen/tick"] = static_cast<double>(chosen) / static_cast<double>(state.iterations());
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(ticks);
    state.counters["us/tick"] = us;
    state.counters["tick_share_%"] = 100.0 * us / TICK_US;
}

// ---- The colonists' searches ------------------------------------------------------

constexpr int32_t NEED_TYPES[4] = {support::TEST_TYPE_A, support::TEST_TYPE_B, support::TEST_TYPE_C,
                                   support::TEST_TYPE_D};
constexpr int32_t SAUNA = 60;
constexpr int32_t FIRST_INTEREST = 20;
int32_t gColonists[PEEP_SLOTS] = {};
int32_t gColonistCount = 0;
int32_t gNearCentre = 0;     // a colonist near the centre
int32_t gApproached = 0;     // a structure near the centre

void prepareColonists() {
    if (gColonistsReady) return;
    gReady = false;
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world;
    for (int32_t k = 0; k < 4; ++k) {
        StructureTypeDef d = support::testStructureType(2);
        d.interest = static_cast<int16_t>(FIRST_INTEREST + k);
        d.userPartCount = 1;
        installStructureTypeDef(NEED_TYPES[k], d);
    }
    StructureTypeDef sauna = support::testStructureType(2);
    sauna.userPartCount = 1;
    installStructureTypeDef(SAUNA, sauna);
    int32_t slot = 1;
    for (int32_t y = 4; y < 496 && slot < STRUCTURE_SLOTS; y += 6) {
        for (int32_t x = 4; x < 496 && slot < STRUCTURE_SLOTS; x += 6) {
            if (!isDiamondTile(x - 2, y) || !isDiamondTile(x + 5, y) || !isDiamondTile(x, y - 2) ||
                !isDiamondTile(x, y + 5) || (std::abs(x - CX) < 8 && std::abs(y - CY) < 8))
                continue;
            world.putStructure(slot, slot % 5 == 0 ? SAUNA : NEED_TYPES[slot % 4], 1, x, y);
            StructureRecord& r = gStructureManager.records[slot];
            r.operating = 1;
            AnimObject& place = gStructureManager.animObjects[slot];
            place.serial = 90000u + static_cast<uint32_t>(slot);
            place.userSlot = slot % 3 == 0 || slot % 5 == 0 ? 0 : 1;
            r.partIndex[0] = static_cast<uint16_t>(slot);
            r.partSerial[0] = place.serial;
            if (gApproached == 0 && std::abs(x - CX) < 14 && std::abs(y - CY) < 14) gApproached = slot;
            ++slot;
        }
    }
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    for (int32_t k = 0; k < 4; ++k) gPeepManager.characterTemplates[0].words[FIRST_INTEREST + k] = 3 + k;
    gColonistCount = 0;
    for (int32_t k = 0; k < 499; ++k) {
        int32_t x = 0, y = 0;
        do {
            randomTile(&x, &y);
        } while (gMapGrid.structureIndex[MapView::tileToSlot(x, y)] != 0);
        if (k < 30) {
            // A crowd at the centre.
            x = CX - 3 + k % 6;
            y = CY - 3 + k / 6;
        }
        const int32_t p = support::SmallWorld::placePeep(1, x, y, 1);
        if (p != 0) gColonists[gColonistCount++] = p;
    }
    gNearCentre = gColonists[0];
    gColonistsReady = true;
}

void BM_StructureForPeepNeed(benchmark::State& state) {
    prepareColonists();
    const PeepRecord& p = gPeepManager.peeps[gNearCentre];
    measure(state, p.cell, 30, [&] {
        benchmark::DoNotOptimize(gPathFinder.findStructureForPeepNeed(1, p.tileX, p.tileY, 30, gNearCentre));
    });
}

void BM_StructureWithFreePlace(benchmark::State& state) {
    prepareColonists();
    // Every place taken but that of one structure far to the north-west.
    StructureManager& m = gStructureManager;
    std::vector<uint16_t> users(ANIM_OBJECT_SLOTS);
    int32_t far = 0;
    for (int32_t s = 1; s < ANIM_OBJECT_SLOTS; ++s) {
        users[s] = m.animObjects[s].userSlot;
        m.animObjects[s].userSlot = 1;
        const StructureRecord& r = m.records[s];
        if (far == 0 && r.kind == NEED_TYPES[0] && r.tileX < CX - 100 && r.tileY < CY - 100) far = s;
    }
    m.animObjects[far].userSlot = 0;
    const PeepRecord& p = gPeepManager.peeps[gNearCentre];
    measure(state, p.cell, 0, [&] {
        benchmark::DoNotOptimize(gPathFinder.findStructureWithFreePlace(1, p.tileX, p.tileY, gNearCentre));
    });
    state.counters["found"] = gPathFinder.foundStructure == far ? 1 : 0;
    for (int32_t s = 1; s < ANIM_OBJECT_SLOTS; ++s) m.animObjects[s].userSlot = users[s];
}

void BM_NearestLeisureStructure(benchmark::State& state) {
    prepareColonists();
    // The saunas have one place each: each is only remembered, and the
    // flood runs to level 200.
    const PeepRecord& p = gPeepManager.peeps[gNearCentre];
    measure(state, p.cell, 200,
            [&] { benchmark::DoNotOptimize(gPathFinder.findNearestLeisureStructure(gNearCentre, 0, 4)); });
}

void BM_ApproachTile(benchmark::State& state) {
    prepareColonists();
    const int32_t from = MapView::tileToSlot(CX, CY);
    measure(state, from, 3, [&] {
        int32_t out = 0;
        benchmark::DoNotOptimize(gPathFinder.findApproachTile(from, gApproached, &out, nullptr, 0));
        // It scans two rings and floods nothing: the flood counters below
        // are those of the bare flood over the same square.
        gPathFinder.queueHead = gPathFinder.queueTail = 0;
    });
}

void BM_ClearTileBeyond(benchmark::State& state) {
    prepareColonists();
    measure(state, MapView::tileToSlot(CX, CY), 0,
            [&] { benchmark::DoNotOptimize(gPathFinder.findClearTileBeyond(CX, CY, 20)); });
}

void BM_TileInLargeZone(benchmark::State& state) {
    prepareColonists();
    // Marked ground around the colonist: the flood passes 25 levels of it.
    const PeepRecord& p = gPeepManager.peeps[gNearCentre];
    for (int32_t dy = -25; dy <= 25; ++dy)
        for (int32_t dx = -25; dx <= 25; ++dx) gMapGrid.areaMark[MapView::tileToSlot(p.tileX + dx, p.tileY + dy)] = 1;
    measure(state, p.cell, 0, [&] {
        int32_t x = 0, y = 0;
        gPathFinder.findTileInLargeZone(gNearCentre, &x, &y);
        benchmark::DoNotOptimize(x + y);
    });
    std::memset(gMapGrid.areaMark, 0, sizeof gMapGrid.areaMark);
}

// One need search at level 30 for every colonist.
void BM_BusyNeedTick(benchmark::State& state) {
    prepareColonists();
    int64_t found = 0;
    int64_t ticks = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++ticks;
        for (int32_t k = 0; k < gColonistCount; ++k) {
            const PeepRecord& p = gPeepManager.peeps[gColonists[k]];
            found += gPathFinder.findStructureForPeepNeed(1, p.tileX, p.tileY, 30, gColonists[k]) != 0 ? 1 : 0;
        }
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(ticks);
    state.counters["searches"] = gColonistCount;
    state.counters["found/tick"] = static_cast<double>(found) / static_cast<double>(ticks);
    state.counters["us/tick"] = us;
    state.counters["tick_share_%"] = 100.0 * us / TICK_US;
}

}  // namespace

BENCHMARK(BM_BestVisibleTarget)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BestVisibleTargetOfAFly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibleEnemyPeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestStructure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestUnexploredTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestAlienChicken)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPlant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestInkjetPlant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickTileNearPlayerBase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StructureForPeepNeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StructureWithFreePlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestLeisureStructure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApproachTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearTileBeyond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileInLargeZone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyNeedTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
