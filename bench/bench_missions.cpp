// The event evaluator on an armed tick (four a game hour) over a full world:
// 50 due events of ten conditions each of the costliest kinds (warehouse
// stock of every player, roster and relationship tests, structure
// searches), none ever met in full so that every event is walked. Goal: at
// most 2 % of the 25 ms tick (500 us). The walk of an unarmed tick is
// measured beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <ostream>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "bench_arguments.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "support/campaign_writer.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "tick_share_reporter.h"

namespace {

constexpr int32_t WAREHOUSE = 11;
constexpr int32_t CAST_CHARACTERS = 20;

bool gReady = false;

// The whole map: every structure type once for players 1-4, then mixed
// types up to the structure limit, warehouses stocked with every goods
// kind, four rosters of 40 colonists whose first 20 kinds are cast
// characters that know one another.
void prepareFullWorld() {
    if (gReady) return;
    gReady = true;
    support::resetGame();
    buildDefinitions();
    static support::SmallWorld world;
    world.seeAll();
    world.walkableSquare(0, 0, MAP_SIZE);
    gGameSession.tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] = 1;
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; });
    StructureManager& m = gStructureManager;
    const int32_t mixed[] = {1, 2, 4, 6, 7, 11, 15, 16, 17, 35, 42, 44, 47, 52, 63, 128};
    uint32_t seed = 12345;
    int32_t next = 0;
    for (int32_t tries = 0; tries < 20000; ++tries) {
        seed = seed * 1103515245u + 12345u;
        const int32_t type = tries < 10000 ? mixed[next % std::size(mixed)] : 93;
        const StructureTypeDef* def = structureTypeDef(type);
        const int32_t x = 30 + static_cast<int32_t>((seed >> 8) % 440);
        const int32_t y = 30 + static_cast<int32_t>((seed >> 20) % 440);
        if (def != nullptr && m.createStructure(1 + next % 4, x, y, 0, type, def->footprint, 0, 0) != 0) ++next;
    }
    int32_t structures = 0, warehouses = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        ++structures;
        if (r.kind != WAREHOUSE) continue;
        ++warehouses;
        for (int32_t kind = 0; kind < 20; ++kind) r.goods[kind] = static_cast<uint16_t>(10 + kind);
    }
    for (int32_t kind = 1; kind <= CAST_CHARACTERS; ++kind)
        gPeepManager.characterTemplates[kind - 1].words[TEMPLATE_PARAM_CAST_INDEX] = kind;
    int32_t n = 0, peeps = 0;
    for (int32_t p = 1; p <= 4; ++p)
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
            const int32_t slot = support::SmallWorld::placePeep(1 + i % CAST_CHARACTERS, 80 + (n * 37) % 340,
                                                                80 + (n * 53) % 340, p);
            ++n;
            if (slot == 0) continue;
            ++peeps;
            PeepRecord& peep = gPeepManager.peeps[slot];
            peep.state = PEEP_LIVE;
            peep.happiness = 5000;
            gGameSession.addToRoster(p, slot);
        }
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    support::loadCostlyLiveMission();
    std::printf("full world: %d structures (%d warehouses), %d colonists in the rosters, %u live events\n", structures,
                warehouses, peeps, gMissionManager.eventCount);
}

void BM_EvaluateEvents(benchmark::State& state, bool armed) {
    prepareFullWorld();
    MissionManager& missions = gMissionManager;
    for (auto _ : state) {
        gGameSession.tail.missionArmed = armed ? 1 : 0;
        missions.evaluateEvents(0);
        benchmark::ClobberMemory();
    }
    // Nothing fired: every event stayed due and was looked at each time.
    for (int32_t i = 0; i < MISSION_EVENTS; ++i)
        if (missions.events[i].fired != 0) state.SkipWithError("an event fired");
    if (missions.result != RESULT_RUNNING) state.SkipWithError("the mission ended");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("EvaluateEvents/armed", BM_EvaluateEvents, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EvaluateEvents/unarmed", BM_EvaluateEvents, false)->Unit(benchmark::kMicrosecond);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TickShareReporter reporter(" (goal: at most 2 %)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
