// The world's per-tick program on a 500 x 500 map: what a tick of the world
// and the map's own upkeep (decay, 1,000 emitters, the interface phase) cost
// in microseconds and as a share of the 25 ms tick at rate 40 (later work
// adds its passes to the world tick measured here), the vegetation's pass at
// its record limits (goal: at most 0.5 ms), the kind updates of that scene
// in sight and spreading (goal: at most 1 ms), both beside the same with
// every light plant's standing stamp laid again each tick, and each search
// over its records (goal: at most 50 us), and the sight
// stamps every seeing thing lays, beside a plain byte minimum over 6,400
// contiguous bytes measured in the same run; and the map's rebuild passes
// after a brush stroke and for a whole-map request on a busy map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "peeps/peep_kinds.h"
#include "bench_arguments.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_commands.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t POSITIONS = 4096;
constexpr double TICK_MS_AT_RATE_40 = 25.0;

struct StampCall {
    int32_t x, y, n, player;
};

// Random centres over the whole square and past its edges (most stamps near
// the corners reach off the map), random stamps and players.
std::vector<StampCall> stampCalls(bool playerZero) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> coordinate(-30, MAP_SIZE + 29);
    std::uniform_int_distribution<int32_t> stamp(0, SIGHT_STAMP_COUNT - 1);
    std::uniform_int_distribution<int32_t> player(1, FOG_PLAYERS);
    std::vector<StampCall> calls(POSITIONS);
    for (StampCall& c : calls) {
        c = {coordinate(random), coordinate(random), stamp(random), playerZero ? 0 : player(random)};
    }
    return calls;
}

void prepareMap() {
    static bool ready = false;
    if (ready) return;
    support::resetGame();
    support::SmallWorld world;
    gPathFinder.buildSightStamps();
    ready = true;
}

void BM_ByteMinimum(benchmark::State& state) {
    std::vector<uint8_t> map(MAP_TILE_COUNT, 255);
    std::vector<uint8_t> stamp(SIGHT_STAMP_BYTES);
    for (int32_t i = 0; i < SIGHT_STAMP_BYTES; ++i) stamp[i] = static_cast<uint8_t>(i * 7);
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> at(0, MAP_TILE_COUNT - SIGHT_STAMP_BYTES);
    std::vector<int32_t> offsets(POSITIONS);
    for (int32_t& o : offsets) o = at(random);
    size_t k = 0;
    for (auto _ : state) {
        uint8_t* dst = map.data() + offsets[k++ % POSITIONS];
        const uint8_t* src = stamp.data();
        // Sixteen bytes at a time, as vector registers take them.
        for (int32_t i = 0; i < SIGHT_STAMP_BYTES; i += 16) {
            uint8_t d[16];
            uint8_t s[16];
            std::memcpy(d, dst + i, 16);
            std::memcpy(s, src + i, 16);
            for (int32_t j = 0; j < 16; ++j) d[j] = d[j] < s[j] ? d[j] : s[j];
            std::memcpy(dst + i, d, 16);
        }
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_SightStamp(benchmark::State& state, bool playerZero) {
    prepareMap();
    const std::vector<StampCall> calls = stampCalls(playerZero);
    size_t k = 0;
    for (auto _ : state) {
        const StampCall& c = calls[k++ % POSITIONS];
        gPathFinder.applySightStamp(c.x, c.y, c.n, c.player);
        benchmark::ClobberMemory();
        // Back to unseen now and then, so that the minimum keeps working.
        if (k % POSITIONS == 0) {
            state.PauseTiming();
            gMapGrid.fillFog(FOG_UNSEEN);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A game in progress on the whole map: 1,000 emitters of every phase, all
// in sight, the trail and force-field maps full for the decay sweep.
void prepareWorld() {
    support::resetGame();
    support::SmallWorld world;
    int32_t painted = 0;
    for (int32_t y = 150; y < 350 && painted < EMITTER_SLOTS; y += 4) {
        for (int32_t x = 150; x < 350 && painted < EMITTER_SLOTS; x += 4, ++painted) {
            world.paintEmitters(x, y, 1, static_cast<uint16_t>(painted * 37));
        }
    }
    gMapGrid.fillFog(0);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        gMapGrid.trailMap[s] = 200;
        gMapGrid.forceField[s] = static_cast<int8_t>(s % 2 == 0 ? 100 : -100);
    }
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

void BM_WorldTick(benchmark::State& state) {
    prepareWorld();
    if (gMapGrid.emitterCount != EMITTER_SLOTS) state.SkipWithError("the emitters were not painted");
    for (auto _ : state) {
        gGameSession.worldTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The map's own upkeep of a tick, as the world tick runs it.
void BM_MapUpkeep(benchmark::State& state) {
    prepareWorld();
    if (gMapGrid.emitterCount != EMITTER_SLOTS) state.SkipWithError("the emitters were not painted");
    for (auto _ : state) {
        gMapGrid.tickAnimationPhases();
        gMapGrid.tickTileDecay();
        gMapGrid.tickAmbientEvents();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The vegetation at its record limits on the whole map: 2,999 plants of
// mixed kinds and 4,999 ground items (turf, stones, rubble, flat plants),
// weeds in a large movement zone so that they live.
void prepareVegetation() {
    support::resetGame();
    support::SmallWorld world;
    std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
    gPathFinder.tilesPerZone[1] = MAP_TILE_COUNT;
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_METAFLAXUS, VEG_SPINEWEED, VEG_XEROXIAN_INKJET,
                             VEG_IRON,         VEG_BAMBOO,     VEG_LUPULUS,   VEG_MOON_GRASS,
                             VEG_PHOTOCYN,     VEG_SILICON,    VEG_STRIPPER_POD, VEG_PYROCYN};
    int32_t plants = 0;
    int32_t items = 0;
    for (int32_t y = 2; y < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; y += 5) {
        for (int32_t x = 2; x < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; x += 5) {
            if (world.placePlant(kinds[(x + y) % 12], x, y) != 0) ++plants;
        }
    }
    const int32_t itemKinds[] = {GROUND_ITEM_TURF, 5, 1, GROUND_ITEM_TURF, GROUND_ITEM_RUBBLE, 5};
    for (int32_t y = 4; y < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; y += 5) {
        for (int32_t x = 0; x < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; ++x) {
            if (x % 5 == 2) continue;
            if (world.placeGroundItem(itemKinds[(x / 2 + y) % 6], x, y, 16 + (x % 3) * 16) != 0) ++items;
        }
    }
    static bool told = false;
    if (!told) std::printf("vegetation scene: %d plants, %d ground items\n", plants, items);
    told = true;
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

// The vegetation's part of the world tick: the breeze, the records' pass and
// the ground items' pass; for reference, with every light plant's stamp laid
// again each tick.
void BM_VegetationPass(benchmark::State& state, bool everyStampLaid) {
    prepareVegetation();
    gPathFinder.skipLaidStandingStamps = !everyStampLaid;
    VegetationManager& v = gVegetationManager;
    // Every record alive before the timing starts.
    v.tick();
    v.tickGroundItems();
    int32_t step = 0;
    for (auto _ : state) {
        gGameSession.cycleStep = step++ % 200;
        ++gGameMode.gameTick;
        v.tickGrowthCycle();
        v.tick();
        v.tickGroundItems();
        benchmark::ClobberMemory();
    }
    gPathFinder.skipLaidStandingStamps = true;
    if (v.liveRecordCount < 2900 || v.liveGroundItemCount < 4900) state.SkipWithError("the scene lost its vegetation");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// ---- Rebuild passes ----------------------------------------------------------------

// A busy map: one placement of every type, painted fields with their edge
// and block codes, blocks of blocking terrain, ground kinds, item ground
// and ground detail in bands over the whole map.
void prepareBusyMap() {
    support::resetGame();
    support::SmallWorld world;
    world.seeAll();
    buildDefinitions();
    support::SmallWorld::buildEveryType([](int32_t) { return 1; });
    const uint32_t kinds[] = {TILE_FIELD_A, TILE_FIELD_B, TILE_GROUND_1, TILE_GROUND_2, TILE_ITEM};
    int32_t k = 0;
    for (int32_t y = 30; y < 470; y += 17) {
        for (int32_t x = 30; x < 470; x += 17, ++k) {
            if (k % 6 == 5) world.paintBlocking(x, y, 7);
            else world.paintTerrain(x, y, 7, kinds[k % 6 % 5]);
        }
    }
    std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 3);
    gPathFinder.resetRebuildRows(1);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);
    gMapGrid.rebuildBlockingTerrainSprites(1);
    gGameMode.state = 14;
    // Every mark served, as after the passes of many ticks.
    for (int32_t tick = 0; tick < 4; ++tick) {
        gMapGrid.restampPending = gMapGrid.terrainPending = 1;
        gPathFinder.resetRebuildRows(1);
        gMapGrid.restampStructures();
        gMapGrid.rebuildTerrainSprites();
    }
    gPathFinder.resetRebuildRows(0);
}

// The rebuild calls of one world tick, in its order.
void rebuildTick() {
    gMapGrid.rescanOccupiedTiles(0);
    gMapGrid.tickEditorRebuilds();
    gMapGrid.restampStructures();
    gMapGrid.rebuildTerrainSprites();
    gPathFinder.resetRebuildRows(0);
}

// A paint stroke of radius index 7 (145 tiles) as command 21 runs it, then
// the tick that redraws its area (goal: at most 0.1 ms); only the tick is
// timed.
void BM_RebuildAfterStroke(benchmark::State& state) {
    prepareBusyMap();
    const uint32_t kinds[] = {TILE_FIELD_B, TILE_GROUND_2, TILE_FIELD_A, TILE_ITEM};
    int32_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t x = 120 + (k * 37) % 260;
        const int32_t y = 120 + (k * 53) % 260;
        map_commands::paint(1, x, y, 7, kinds[k % 4], 0);
        ++k;
        state.ResumeTiming();
        rebuildTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The tick that serves a whole-map request on the busy map (rotation,
// display change, new map; goal: at most 15 ms), the request included.
void BM_RebuildWholeMap(benchmark::State& state) {
    prepareBusyMap();
    for (auto _ : state) {
        gMapGrid.requestRebuild();
        rebuildTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// ---- The plants' behaviour and searches ------------------------------------------

// The vegetation scene in sight, its spreading kinds mature with their seed
// waits spread over the next ticks, and alien life on: the kind updates
// spread, swarm, hatch and burst as a game does.
void prepareLivelyVegetation() {
    prepareVegetation();
    gMapGrid.fillFog(0);
    VegetationManager& v = gVegetationManager;
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
        VegRecord& r = v.records[i];
        if (r.state == OBJECT_FREE) continue;
        r.spreadWait = static_cast<int16_t>(1 + i % 700);
        if (r.kind == VEG_HYDROMORPHUS) {
            r.variant = 1;
            r.growthStage = 3;
        }
        if (r.kind == VEG_SPINEWEED) r.growthStage = 7;
        if (r.kind == VEG_METAFLAXUS) r.growthStage = 12;
        if (r.kind == VEG_STRIPPER_POD) r.timer = static_cast<int16_t>(i % 200);
    }
}

// The records' pass with the kind updates (the breeze and the ground items
// are the pass above); the tile picks of the seeds are the map search's. For
// reference, with every light plant's stamp laid again each tick.
void BM_VegetationKindUpdates(benchmark::State& state, bool everyStampLaid) {
    prepareLivelyVegetation();
    gPathFinder.skipLaidStandingStamps = !everyStampLaid;
    VegetationManager& v = gVegetationManager;
    v.tick();
    int32_t step = 0;
    for (auto _ : state) {
        gGameSession.cycleStep = step++ % 200;
        ++gGameMode.gameTick;
        v.tick();
        benchmark::ClobberMemory();
    }
    gPathFinder.skipLaidStandingStamps = true;
    if (v.liveRecordCount < 2500) state.SkipWithError("the scene lost its vegetation");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// One search over the 2,999 records of the scene, in sight of player 1,
// from the map's centre.
enum class VegSearch { Weeds, RipePlants, Ore, Resources, CountResources, Crystals };

void BM_VegetationSearch(benchmark::State& state, VegSearch search) {
    static bool ready = false;
    static int32_t colonist = 0;
    if (!ready) {
        prepareLivelyVegetation();
        gVegetationManager.tick();
        buildPeepKindDefinitions();
        colonist = support::SmallWorld::placePeep(1, 250, 250, 1);
        ready = true;
    }
    VegetationManager& v = gVegetationManager;
    const int32_t centre = MapView::tileToSlot(250, 250);
    int32_t out = 0;
    for (auto _ : state) {
        int32_t found = 0;
        switch (search) {
        case VegSearch::Weeds: found = v.findWeedTarget(colonist, 0); break;
        case VegSearch::RipePlants: found = v.findNearestRipePlant(1, 250, 250); break;
        case VegSearch::Ore: found = v.findNearestOreDeposit(0, centre, &out, 1); break;
        case VegSearch::Resources: found = v.findNearestResource(250, 250, 0); break;
        case VegSearch::CountResources: found = v.countReachableResources(250, 250); break;
        case VegSearch::Crystals: found = v.findNearestReachableOfKind(centre, &out, 1, 0); break;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The table, then the stamps against the byte minimum and the tick as a
// share of the 25 ms tick.
class TickReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double ns = run.GetAdjustedRealTime() * nanosecondsPerUnit(run.time_unit);
            auto it = best_.find(run.run_name.function_name);
            if (it == best_.end() || ns < it->second) best_[run.run_name.function_name] = ns;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double reference = figure("ByteMinimum");
        std::printf("\nbest of the repetitions\n");
        std::printf("byte minimum of 6,400 bytes   %8.1f ns\n", reference);
        for (const char* name : {"SightStamp/one-player", "SightStamp/player-0"}) {
            const double ns = figure(name);
            std::printf("%-29s %8.1f ns   %.2f x the byte minimum", name, ns, reference > 0 ? ns / reference : 0.0);
            if (std::string(name) == "SightStamp/player-0") {
                std::printf("   (%.2f x a minimum per map)", reference > 0 ? ns / (FOG_PLAYERS * reference) : 0.0);
            }
            std::printf("\n");
        }
        for (const char* name : {"RebuildAfterStroke", "RebuildWholeMap"}) {
            const double tick = figure(name);
            std::printf("%-29s %8.3f ms   (goal: at most %s)\n", name, tick / 1e6,
                        std::string(name) == "RebuildWholeMap" ? "15 ms" : "0.1 ms");
        }
        for (const char* name : {"MapUpkeep", "VegetationPass", "WorldTick"}) {
            const double tick = figure(name);
            std::printf("%-29s %8.2f us   %.3f %% of the 25 ms tick\n", name, tick / 1000.0,
                        tick / 1e6 / TICK_MS_AT_RATE_40 * 100.0);
        }
        for (const char* name : {"VegetationPass", "VegetationKindUpdates"}) {
            const double tick = figure(name);
            const double laid = figure(std::string(name) + "/every-stamp-laid");
            std::printf("%-29s %8.2f us   %.2f x with every stamp laid (%.2f us)\n", name, tick / 1000.0,
                        laid > 0 ? tick / laid : 0.0, laid / 1000.0);
        }
    }

private:
    static double nanosecondsPerUnit(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1.0;
        }
    }
    double figure(const std::string& name) const {
        auto it = best_.find(name);
        return it == best_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ByteMinimum", BM_ByteMinimum);
    benchmark::RegisterBenchmark("SightStamp/one-player", BM_SightStamp, false);
    benchmark::RegisterBenchmark("SightStamp/player-0", BM_SightStamp, true);
    benchmark::RegisterBenchmark("MapUpkeep", BM_MapUpkeep);
    benchmark::RegisterBenchmark("VegetationPass", BM_VegetationPass, false);
    benchmark::RegisterBenchmark("VegetationPass/every-stamp-laid", BM_VegetationPass, true);
    benchmark::RegisterBenchmark("WorldTick", BM_WorldTick);
    // The plants' behaviour and searches.
    benchmark::RegisterBenchmark("VegetationKindUpdates", BM_VegetationKindUpdates, false);
    benchmark::RegisterBenchmark("VegetationKindUpdates/every-stamp-laid", BM_VegetationKindUpdates, true);
    benchmark::RegisterBenchmark("VegetationSearch/weeds", BM_VegetationSearch, VegSearch::Weeds);
    benchmark::RegisterBenchmark("VegetationSearch/ripe-plants", BM_VegetationSearch, VegSearch::RipePlants);
    benchmark::RegisterBenchmark("VegetationSearch/ore", BM_VegetationSearch, VegSearch::Ore);
    benchmark::RegisterBenchmark("VegetationSearch/resources", BM_VegetationSearch, VegSearch::Resources);
    benchmark::RegisterBenchmark("VegetationSearch/count-resources", BM_VegetationSearch, VegSearch::CountResources);
    benchmark::RegisterBenchmark("VegetationSearch/crystals", BM_VegetationSearch, VegSearch::Crystals);
    benchmark::RegisterBenchmark("RebuildAfterStroke", BM_RebuildAfterStroke);
    benchmark::RegisterBenchmark("RebuildWholeMap", BM_RebuildWholeMap)->Unit(benchmark::kMillisecond);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TickReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
