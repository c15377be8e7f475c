// The state checksums of every category with their items over the large
// scenario: a 500 x 500 map, 2,999 structure records, 499 colonists, 199
// robots, 2,999 plants and the fly pool near full, in microseconds per
// MultiplayerManager::computeStateChecksums, and as a share of the 25 ms tick
// it runs in (once every 200 ticks: a 200th of that averaged over the
// cycle); beside it each record category on its own, to name the slowest.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "net/resync_records.h"
#include "net/state_checksums.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "tick_share_reporter.h"
#include "world/vegetation_manager.h"
#include "world/veg_kinds.h"

namespace {

struct Counts {
    int32_t peeps = 0, robots = 0, structures = 0, plants = 0, flies = 0;
};

Counts buildLargeScenario() {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world(500);
    Counts n;
    for (int32_t i = 0; i < 499; ++i)
        n.peeps += support::SmallWorld::placePeep(1 + i % 3, 60 + (i % 40) * 2, 60 + (i / 40) * 2) != 0 ? 1 : 0;
    for (int32_t i = 0; i < 199; ++i)
        n.robots += support::SmallWorld::placeRobot(41, 160 + (i % 20) * 2, 60 + (i / 20) * 2) != 0 ? 1 : 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        world.putStructure(s, 77, 1 + s % 4, 40 + (s % 60) * 7, 200 + (s / 60) * 5);
        n.structures += gStructureManager.records[s].state != 0 ? 1 : 0;
    }
    for (int32_t i = 0; i < VEG_RECORD_SLOTS - 1; ++i)
        n.plants += support::SmallWorld::placePlant(VEG_BAMBOO, 30 + (i % 60) * 7, 30 + (i / 60) * 8) != 0 ? 1 : 0;
    for (int32_t row = 0; row < 60; ++row) world.flyLine(21, 90, 40 + row * 7, 40);
    for (const FlyRecord& f : gFlyPool.records) n.flies += f.state != 0 ? 1 : 0;
    gMultiplayerManager.localPlayer = 1;
    return n;
}

bool gBuilt = false;
Counts gCounts;

void ensureScenario() {
    if (gBuilt) return;
    gCounts = buildLargeScenario();
    gBuilt = true;
    std::printf("large scenario: %d colonists, %d robots, %d structures, %d plants, %d flies\n", gCounts.peeps,
                gCounts.robots, gCounts.structures, gCounts.plants, gCounts.flies);
}

void BM_ComputeStateChecksums(benchmark::State& state) {
    ensureScenario();
    for (auto _ : state) {
        gMultiplayerManager.computeStateChecksums(1);
        benchmark::DoNotOptimize(gMultiplayerManager.checksumTotals[1]);
    }
}
BENCHMARK(BM_ComputeStateChecksums)->Unit(benchmark::kMicrosecond);

// One category's items alone.
void BM_CategoryItems(benchmark::State& state) {
    ensureScenario();
    const int32_t category = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t i = 0; i < ITEM_SUMS_OF[category]; ++i) sum += recordItemSum(category, i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CategoryItems)->Arg(0)->Arg(1)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TickShareReporter reporter(" (goal: the whole pass within 5,000 us, 20 %)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
