// The building tick over a full structure manager: a 500 x 500 map with
// 2999 structure records (every defined type at least once, the rest mixed),
// players 1-4 all active, workers and users where the peep slots allow and
// the robots, peeps and craft the set-up makes, in microseconds per StructureManager::tick and as
// a share of the 25 ms tick at rate 40; beside it the same tick over 2999
// records of a type without behaviour, the loop's own cost. Also prints the
// packed sizes of blocks 3081 and 3082 of that manager, which must fit the
// saved-data file's 2,500,000-byte data area with every other block. The
// full manager's tick runs with the reserve upkeep before it, as the world
// tick runs them; two single ticks of it are timed on their own: the tick
// after player 1 switches power class 1 off (every class-1 consumer loses
// power in one balance and asks its neighbours for their sight), and the
// first tick after a load (every structure takes its sight out and applies
// it again, every player's power balanced). Over the same full manager, on
// ground whose passability and zones are worked out, the queries colonists
// ask on every decision are timed per call beside a plain scan that reads
// the state, owner and type of every record, and their ratios to it printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/save_format.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structures_save_blocks.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"

namespace {

constexpr double TICK_BUDGET_US = 25000.0;  // one tick at rate 40

// The askers of the query benchmarks' scene; empty while that scene is not
// the one in the managers.
std::vector<int32_t> gAskers;

// Every scene starts here, so that the queries' scene, built once and
// shared by the query benchmarks, is built again after any other scene ran
// (benchmarks run interleaved when repeated).
void freshWorld() {
    gAskers.clear();
    support::resetGame();
    buildDefinitions();
    const support::SmallWorld world;
    gGameSession.tail.gameOptionWords[7] = 1;
}

// Fills slots up to 2999 with records of the given types in turn, at tiles
// spread over the diamond.
void fillTo2999(const std::vector<int32_t>& types) {
    StructureManager& m = gStructureManager;
    uint32_t seed = 12345;
    size_t next = 0;
    for (int32_t guard = 0; guard < 100000; ++guard) {
        int32_t free = 0;
        for (int32_t s = 1; s < STRUCTURE_SLOTS && free == 0; ++s)
            if (m.records[s].state == STRUCTURE_FREE) free = s;
        if (free == 0) break;
        seed = seed * 1103515245u + 12345u;
        const int32_t x = 60 + static_cast<int32_t>((seed >> 8) % 380);
        const int32_t y = 60 + static_cast<int32_t>((seed >> 20) % 380);
        const int32_t type = types[next % types.size()];
        const StructureTypeDef* def = structureTypeDef(type);
        if (m.createStructure(1 + static_cast<int32_t>(next % 4), x, y, 0, type, def->footprint, 0, 0) != 0) ++next;
    }
}

// Workers for the structures that have a job and occupants for the user
// places of those that have users, while the peep slots last.
void staffStructures() {
    StructureManager& m = gStructureManager;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        const StructureTypeDef& def = *r.def();
        if (def.workerJob != 0 && r.workerIndex == 0) {
            const int32_t peep = gPeepManager.createPeep(r.owner, 8 * r.centreX, 8 * r.centreY, 8, 1);
            if (peep == 0) return;
            gPeepManager.peeps[peep].activity = static_cast<uint16_t>(def.workerActivity + 1);
            r.workerIndex = static_cast<uint16_t>(peep);
            r.workerSerial = gPeepManager.peeps[peep].serial;
        }
        if (def.useKind != 0) {
            AnimObject* o = m.validPart(r, def.userPartFirst);
            if (o != nullptr && o->userSlot == 0) o->userSlot = 1;
        }
        // Food counters serving from a unit in stock.
        if (r.type() == 19) r.addGoodsToStore(3, 1);
    }
}

// The settlement's own routines busy: the mission switches on, every
// bridge's other two stations worked, the warehouses' slots holding goods
// (crates stand on them), the domes used, tourists of each player about.
void liveSettlement() {
    StructureManager& m = gStructureManager;
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    gGameSession.tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] = 1;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        if (r.type() == 35) {
            for (int32_t station = 0; station < 2; ++station) {
                const int32_t peep = gPeepManager.createPeep(r.owner, 8 * r.centreX, 8 * r.centreY, 8, 1);
                if (peep == 0) break;
                PeepRecord& p = gPeepManager.peeps[peep];
                p.activity = station == 0 ? 286 : 281;
                p.training[154 - FIRST_TRAINING_CODE] = 4;
                p.training[153 - FIRST_TRAINING_CODE] = 4;
                (station == 0 ? r.stationBPeep : r.stationCPeep) = static_cast<int16_t>(peep);
                (station == 0 ? r.stationBSerial : r.stationCSerial) = p.serial;
            }
        } else if (r.type() == 11) {
            for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) r.addGoods(3 + k, 5, k);
        } else if (r.type() >= 123 && r.type() <= 125) {
            r.tickAccumulator = 1;
        } else if (r.type() == 117 || r.type() == 73) {
            gPeepManager.createPeep(r.owner, 8 * r.centreX, 8 * r.centreY, 8, 35);
        }
    }
    for (int32_t player = 1; player <= 4; ++player) {
        gGameSession.players[player].airNominal = 1000;
        gGameSession.players[player].domesWithAir = 50;
    }
}

void warmUp() {
    for (int32_t i = 0; i < 20; ++i) {
        gStructureManager.tick();
        ++gGameMode.gameTick;
    }
}

void reportTick(benchmark::State& state) { state.counters["records"] = gStructureManager.liveCount; }

// The full manager of the first benchmark, warmed up.
void fullManager() {
    freshWorld();
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; });
    std::vector<int32_t> mixed;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* def = structureTypeDef(type);
        if (def != nullptr && def->footprint <= 10) mixed.push_back(type);
    }
    fillTo2999(mixed);
    staffStructures();
    for (uint32_t& f : gGameSession.tail.powerFlags) f = 1;
    warmUp();
}

void worldTickPart() {
    gStructureManager.updateReserves();
    gStructureManager.tick();
    ++gGameMode.gameTick;
}

void BM_TickAfterPowerClassOneSwitchedOff(benchmark::State& state) {
    fullManager();
    int32_t consumers = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        consumers += isLiveState(r.state) && r.owner == 1 && r.def()->powerUse > 0 &&
                     gStructureManager.isInPowerClass(slot, 1) != 0;
    }
    for (auto _ : state) {
        state.PauseTiming();
        gGameSession.tail.powerFlags[1] = 1;
        gStructureManager.powerDirty[1] = 1;
        worldTickPart();
        worldTickPart();  // the sight of the structures powered again settles
        gGameSession.tail.powerFlags[1] = 0;
        gStructureManager.powerDirty[1] = 1;
        state.ResumeTiming();
        worldTickPart();
    }
    state.counters["class1_consumers"] = consumers;
}
BENCHMARK(BM_TickAfterPowerClassOneSwitchedOff)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_FirstTickAfterLoad(benchmark::State& state) {
    fullManager();
    for (auto _ : state) {
        state.PauseTiming();
        // What a load leaves for the next tick.
        gStructureManager.sightReapplyPending = 1;
        for (uint32_t& dirty : gStructureManager.powerDirty) dirty = 1;
        state.ResumeTiming();
        worldTickPart();
    }
}
BENCHMARK(BM_FirstTickAfterLoad)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_BuildingTickFullManager(benchmark::State& state) {
    freshWorld();
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; });
    std::vector<int32_t> mixed;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* def = structureTypeDef(type);
        // Corridors and the footprint-less types are mixed in like the rest.
        if (def != nullptr && def->footprint <= 10) mixed.push_back(type);
    }
    fillTo2999(mixed);
    liveSettlement();
    staffStructures();
    for (uint32_t& f : gGameSession.tail.powerFlags) f = 1;
    warmUp();
    for (auto _ : state) worldTickPart();
    reportTick(state);

    // The blocks of this manager, packed as a save packs them.
    static std::vector<uint8_t> records(STRUCTURE_RECORDS_BLOCK_BYTES);
    static std::vector<uint8_t> objects(ANIM_OBJECTS_BLOCK_BYTES);
    writeStructureImages(records.data(), objects.data());
    std::vector<uint8_t> packed(records.size() + Compressor::HEADER_SIZE);
    const uint32_t recordsPacked =
        gCompressor.packBlock(static_cast<uint32_t>(records.size()), records.data(), packed.data(), packed.size());
    const uint32_t objectsPacked =
        gCompressor.packBlock(static_cast<uint32_t>(objects.size()), objects.data(), packed.data(), packed.size());
    state.counters["block3081_packed"] = recordsPacked;
    state.counters["block3082_packed"] = objectsPacked;
    state.counters["peeps"] = [] {
        int32_t n = 0;
        for (const PeepRecord& p : gPeepManager.peeps) n += p.state != PEEP_FREE;
        return n;
    }();
    state.counters["robots"] = [] {
        int32_t n = 0;
        for (const RobotRecord& r : gPeepManager.robots) n += r.state != PEEP_FREE;
        return n;
    }();
    state.counters["parts"] = [] {
        int32_t n = 0;
        for (const AnimObject& o : gStructureManager.animObjects) n += o.state != OBJECT_FREE;
        return n;
    }();
}
BENCHMARK(BM_BuildingTickFullManager)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuildingTickWithoutBehaviour(benchmark::State& state) {
    freshWorld();
    fillTo2999({3});  // a type without a routine in the tick
    warmUp();
    for (auto _ : state) {
        gStructureManager.tick();
        ++gGameMode.gameTick;
    }
    reportTick(state);
}
BENCHMARK(BM_BuildingTickWithoutBehaviour)->Unit(benchmark::kMicrosecond)->Iterations(300);

// ---- A battle ----------------------------------------------------------------------

// Player 1's defences in a block of rows with creatures among them: lasers
// (the hi-power ones worked), cluster bombs, hover mine attractors, force
// fields, shields, silos and radars, each gun with its cells supplied.
void battleField() {
    freshWorld();
    support::SmallWorld().seeAll();
    StructureManager& m = gStructureManager;
    const int32_t kinds[] = {83, 83, 84, 86, 78, 81, 81, 82, 80, 87, 120, 83, 86, 81};
    int32_t k = 0;
    for (int32_t y = 120; y < 380; y += 14) {
        for (int32_t x = 120; x < 380; x += 14) {
            const int32_t type = kinds[k++ % static_cast<int32_t>(std::size(kinds))];
            const int32_t slot = support::SmallWorld::build(type, 1, x, y);
            if (slot == 0) continue;
            m.records[slot].operating = 1;
            if (type == 87) {
                m.records[slot].goods[7] = 20;
                m.records[slot].goods[19] = 1;
            }
        }
    }
    for (int32_t i = 0; i < 150; ++i) {
        const int32_t peep = support::SmallWorld::placePeep(47, 126 + (i * 37) % 250, 126 + (i * 53) % 250, 0);
        if (peep != 0) gPeepManager.peeps[peep].hitPoints = gPeepManager.peeps[peep].maxHitPoints = 100000000;
    }
    staffStructures();
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        if (r.type() == 84 && r.workerIndex != 0) {
            PeepRecord& w = gPeepManager.peeps[r.workerIndex];
            w.activity = 226;
            w.partObject = static_cast<int16_t>(r.partIndex[0]);
            w.partObjectSerial = m.animObjects[r.partIndex[0]].serial;
            m.animObjects[r.partIndex[0]].userSlot = r.workerIndex;
        }
    }
    for (uint32_t& f : gGameSession.tail.powerFlags) f = 1;
    warmUp();
}

// The droids' part, untimed: every empty cell refilled now and then.
void refillCells() {
    for (StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == 113 && r.goods[7] == 0) r.goods[7] = 1;
}

void BM_BuildingTickBattle(benchmark::State& state) {
    battleField();
    int32_t tick = 0;
    int32_t shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (tick % 25 == 0) refillCells();
        // Fields switching: the network is rebuilt on the timed tick.
        if (tick % 30 == 0)
            for (StructureRecord& r : gStructureManager.records)
                if (r.state != STRUCTURE_FREE && (r.type() == 81 || r.type() == 82) && r.slot % 3 == tick % 3)
                    r.operating = static_cast<uint16_t>(r.operating == 0 ? 1 : 0);
        gFlyPool.updateAll();  // the mines and shells in flight
        gStructureManager.tickAnimObjects();
        ++tick;
        state.ResumeTiming();
        worldTickPart();
    }
    for (const StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && (r.type() == 83 || r.type() == 84)) shots += r.stockCount;
    int32_t flies = 0;
    for (const FlyRecord& f : gFlyPool.records) flies += f.state != FLY_FREE;
    state.counters["records"] = gStructureManager.liveCount;
    state.counters["shots_held"] = shots;
    state.counters["flies"] = flies;
}
BENCHMARK(BM_BuildingTickBattle)->Unit(benchmark::kMicrosecond)->Iterations(300);

// ---- The queries colonists ask ----------------------------------------------------

// The full manager on walkable ground: passability and zones worked out,
// every structure working, every food counter serving, every other user
// place free, and 64 of the
// peeps the staffing made moved onto open tiles of the zones, to ask in turn.
void queryManager() {
    if (!gAskers.empty()) return;
    fullManager();
    StructureManager& m = gStructureManager;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state)) continue;
        // A working base: interior structures work here without their domes.
        r.operating = 1;
        if (r.type() == 19) r.stockCount = 5;
        const StructureTypeDef& def = *r.def();
        AnimObject* o = m.validPart(r, def.userPartFirst);
        if (o != nullptr && slot % 2 == 0) o->userSlot = 0;
    }
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    uint32_t seed = 777;
    for (int32_t s = 1; s < PEEP_SLOTS && gAskers.size() < 64; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (p.state == PEEP_FREE) continue;
        for (int32_t tries = 0; tries < 1000; ++tries) {
            seed = seed * 1103515245u + 12345u;
            const int32_t x = 60 + static_cast<int32_t>((seed >> 8) % 380);
            const int32_t y = 60 + static_cast<int32_t>((seed >> 20) % 380);
            if (!isDiamondTile(x, y)) continue;
            const int32_t cell = support::SmallWorld::slot(x, y);
            if (gMapGrid.structureIndex[cell] != 0 || gMapGrid.zoneMap[cell] == 0) continue;
            p.moveToPosition(x * 8, y * 8, 8);
            gAskers.push_back(s);
            break;
        }
    }
}

int32_t asker(int64_t i) { return gAskers[static_cast<size_t>(i) % gAskers.size()]; }

// The queries' scene, and a check that it gives the query something to
// find: without one the query measures its search for nothing (a ring
// search of every candidate, for the amenities), and a repetition would
// time that at the iteration count of a quick one. False (the benchmark
// skipped with the reason) when no asker finds anything.
template <typename Query>
bool queryScene(benchmark::State& state, Query finds) {
    queryManager();
    for (int32_t peep : gAskers)
        if (finds(peep)) return true;
    state.SkipWithError("no asker of the scene finds anything");
    return false;
}

void BM_QueryPlainScan(benchmark::State& state) {
    queryManager();
    int64_t i = 0;
    for (auto _ : state) {
        const StructureManager& m = gStructureManager;
        const int32_t owner = gPeepManager.peeps[asker(i++)].owner;
        int32_t seen = 0;
        for (int32_t slot = 1; slot < m.slotBound; ++slot) {
            const StructureRecord& r = m.records[slot];
            seen += isLiveState(r.state) && r.owner == owner && r.type() != 0;
        }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_QueryPlainScan)->Unit(benchmark::kMicrosecond);

bool findsAmenity(int32_t peep) {
    const AmenityChoice a = gStructureManager.findNearestAmenities(peep);
    return a.medicalBay != 0 || a.eatery != 0 || a.shower != 0 || a.cashMachineOrBridge != 0 || a.likedAmenityFree != 0;
}

void BM_QueryFindNearestAmenities(benchmark::State& state) {
    if (!queryScene(state, findsAmenity)) return;
    int64_t i = 0;
    int64_t found = 0;
    for (auto _ : state) found += findsAmenity(asker(i++));
    // The share of the calls that found an amenity within reach.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i > 0 ? i : 1);
}
BENCHMARK(BM_QueryFindNearestAmenities)->Unit(benchmark::kMicrosecond);

void BM_QueryFindWorkplaceForJob(benchmark::State& state) {
    const auto findsWorkplace = [](int32_t peep) {
        for (int32_t job = 1; job <= 25; ++job)
            if (gStructureManager.findWorkplaceForJob(gPeepManager.peeps[peep].owner, job, 0, 0) != 0) return true;
        return false;
    };
    if (!queryScene(state, findsWorkplace)) return;
    int64_t i = 0;
    for (auto _ : state) {
        const PeepRecord& p = gPeepManager.peeps[asker(i)];
        benchmark::DoNotOptimize(gStructureManager.findWorkplaceForJob(p.owner, 1 + static_cast<int32_t>(i % 25), 0, 0));
        ++i;
    }
}
BENCHMARK(BM_QueryFindWorkplaceForJob)->Unit(benchmark::kMicrosecond);

void BM_QueryFindNearestEatery(benchmark::State& state) {
    const auto findsEatery = [](int32_t peep) { return gStructureManager.findNearestEatery(peep) != 0; };
    if (!queryScene(state, findsEatery)) return;
    int64_t i = 0;
    int64_t found = 0;
    for (auto _ : state) found += gStructureManager.findNearestEatery(asker(i++)) != 0;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i > 0 ? i : 1);
}
BENCHMARK(BM_QueryFindNearestEatery)->Unit(benchmark::kMicrosecond);

void BM_QueryPickRandomStructure(benchmark::State& state) {
    const auto picks = [](int32_t peep) {
        return gStructureManager.pickRandomStructure(gPeepManager.peeps[peep].owner) != 0;
    };
    if (!queryScene(state, picks)) return;
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(gStructureManager.pickRandomStructure(1 + static_cast<int32_t>(i++ % 4)));
}
BENCHMARK(BM_QueryPickRandomStructure)->Unit(benchmark::kMicrosecond);

// Prints each tick's share of the 25 ms tick, and each query's cost as a
// multiple of the plain scan's.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double us = run.GetAdjustedRealTime();
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_Query", 0) == 0) {
                if (name == "BM_QueryPlainScan") plainScanUs_ = us;
                else if (plainScanUs_ > 0)
                    std::printf("%s: %.2f us per call, %.2f times the plain scan (goal: at most 4)\n", name.c_str(), us,
                                us / plainScanUs_);
                continue;
            }
            std::printf("%s: %.1f us per tick, %.2f %% of the 25 ms tick\n", run.benchmark_name().c_str(), us,
                        100.0 * us / TICK_BUDGET_US);
            auto packedRecords = run.counters.find("block3081_packed");
            auto packedObjects = run.counters.find("block3082_packed");
            if (packedRecords != run.counters.end() && packedObjects != run.counters.end()) {
                std::printf("blocks 3081 and 3082 packed: %.0f + %.0f bytes of the %u-byte data area\n",
                            packedRecords->second.value, packedObjects->second.value, SAVE_DATA_AREA_LIMIT);
            }
        }
    }

private:
    double plainScanUs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
