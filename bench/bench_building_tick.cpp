// The building tick over a full structure manager: a 500 x 500 map with
// 2999 structure records (every defined type at least once, the rest mixed),
// players 1-4 all active, workers and users where the peep slots allow and
// the robots, peeps and craft the set-up makes, in microseconds per StructureManager::tick and as
// a share of the 25 ms tick at rate 40; beside it the same tick over 2999
// records of a type without behaviour, the loop's own cost. Also prints the
// packed sizes of blocks 3081 and 3082 of that manager, which must fit the
// saved-data file's 2,500,000-byte data area with every other block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "app/compressor.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/save_format.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structures_save_blocks.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"

namespace {

constexpr double TICK_BUDGET_US = 25000.0;  // one tick at rate 40

void freshWorld() {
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
    }
}

void warmUp() {
    for (int32_t i = 0; i < 20; ++i) {
        gStructureManager.tick();
        ++gGameMode.gameTick;
    }
}

void reportTick(benchmark::State& state) { state.counters["records"] = gStructureManager.liveCount; }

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
    staffStructures();
    warmUp();
    for (auto _ : state) {
        gStructureManager.tick();
        ++gGameMode.gameTick;
    }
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

// Prints each tick's share of the 25 ms tick.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double us = run.GetAdjustedRealTime();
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
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
