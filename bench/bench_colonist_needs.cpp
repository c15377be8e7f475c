// The colonists' needs and relations on a full settlement: four rosters of
// 40 colonists and 200 visitors and androids on the 500 x 500 map. One tick
// of PeepManager::updateColonistNeedsAndRelations walks every person's
// needs; every 18th tick it also drifts the relationships of every roster
// pair. Printed per tick in microseconds and as a share of the 25 ms tick
// at rate 40.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "tick_share_reporter.h"

namespace {

constexpr int32_t PLAYERS = 4;
constexpr int32_t VISITORS = 200;

// The settlement: characters of the cast and names of our own, each roster
// full, needs and moods spread so that every drift band and need warning
// is met.
void buildSettlement() {
    support::resetGame();
    buildDefinitions();
    static std::unique_ptr<support::SmallWorld> world;
    world = std::make_unique<support::SmallWorld>(500);
    world->walkableSquare(150, 150, 200);
    gRandomTable.reset(99);
    const char* cast[] = {"ardis", "bexley", "corwin", "dalia",  "emrys",  "fenna", "galen",
                          "hollis", "isolde", "jaro",  "kestrel", "lorne", "marisol", "nico",
                          "orla",  "pell",   "quill", "rhea",   "soren",  "tamsin"};
    for (const char* name : cast) gPeepManager.registerColonistName(name);
    for (int32_t k = 21; k <= MOST_COLONIST_NAMES; ++k)
        gPeepManager.registerColonistName(("settler_" + std::to_string(k)).c_str());
    gPeepManager.setUpVisitorKinds();
    gGameSession.tail.gameOptionWord18 = 1;
    int32_t n = 0;
    for (int32_t player = 1; player <= PLAYERS; ++player) {
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i, ++n) {
            const int32_t kind = 1 + n % MOST_COLONIST_NAMES;
            const int32_t slot = support::SmallWorld::placePeep(kind, 160 + n % 150, 160 + n / 150 * 10, player);
            PeepRecord& p = gPeepManager.peeps[slot];
            p.state = PEEP_LIVE;
            p.lifeTicks = static_cast<uint32_t>(n * 37);
            p.cash = (n * 1237) % 10000;
            p.fun = (n * 2311) % 10000;
            p.stress = (n * 541) % 10000;
            p.hunger = (n * 997) % 10000;
            p.clampNeeds();
            gGameSession.addToRoster(player, slot);
        }
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) gPeepManager.seedRelationships(gGameSession.players[player].roster[i]);
    }
    for (int32_t v = 0; v < VISITORS; ++v) {
        const int32_t slot = support::SmallWorld::placePeep(35 + v % 6, 170 + v % 100, 250 + v / 100, 1 + v % 4);
        gPeepManager.peeps[slot].state = PEEP_LIVE;
    }
}

void BM_NeedsAndRelationsPerTick(benchmark::State& state) {
    buildSettlement();
    int32_t tick = 1;
    for (auto _ : state) {
        gGameMode.gameTick = tick++;
        gPeepManager.updateColonistNeedsAndRelations();
        // The pool of mood icons is the flies' to empty; here it must not fill.
        if (tick % 400 == 0) {
            state.PauseTiming();
            gFlyPool.reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NeedsAndRelationsPerTick)->Unit(benchmark::kMicrosecond);

void BM_DriftTick(benchmark::State& state) {
    buildSettlement();
    int32_t tick = 18;
    for (auto _ : state) {
        gGameMode.gameTick = tick;
        tick += 18;
        gPeepManager.updateColonistNeedsAndRelations();
        if (tick % 7200 == 0) {
            state.PauseTiming();
            gFlyPool.reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DriftTick)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TickShareReporter reporter("");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
