// The work requests and the survey on a 500 x 500 map with players 1-4 at
// their limits: each player's 999 droid requests and 499 repair requests
// listed, at mixed priorities and hit points, a tenth taken by live craft
// and a twentieth of dead structures. Measured: the two sorts of a world
// tick for all four players (goal: together at most 1 % of the 25 ms tick,
// 250 us) beside a plain std::sort of as many integers; a cargo droid's
// job search over a full list of which nothing can be served (goal: at
// most 50 us a call); and one player's survey step (goal: at most 0.5 % of
// the tick, 125 us), and four at once, beside a plain scan of the bridge
// distance map. The
// minimum and the median over the repetitions are printed with the ratio
// to the plain kernel of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "bench_arguments.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr double TICK_US = 25000.0;
constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
constexpr int32_t STRUCTURES_PER_PLAYER = 60;
constexpr int32_t DEAD_PER_PLAYER = 3;  // one in twenty of the requests' structures
constexpr int32_t CRAFT_PER_PLAYER = 10;
constexpr int32_t SORTED_VALUES = 4 * (DROID_REQUEST_SLOTS - 1 + REPAIR_REQUEST_SLOTS - 1);

struct Scene {
    bool ready = false;
    std::vector<PlayerRecord> players;  // records 1-4 as the scene leaves them
    int32_t idleDroid = 0;
};
Scene gScene;

int32_t structureOf(int32_t player, int32_t k) { return 1 + (player - 1) * STRUCTURES_PER_PLAYER + k; }

void buildScene() {
    if (gScene.ready) return;
    support::resetGame();
    buildDefinitions();
    buildFlyTypeDefinitions();
    support::SmallWorld world;
    std::mt19937 random(68);
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        for (int32_t k = 0; k < STRUCTURES_PER_PLAYER; ++k)
            world.putStructure(structureOf(n, k), 26, n, 60 + 6 * k, 100 + 60 * n);
        // The craft first: each looks for a job as soon as it is made.
        std::vector<int32_t> droids, crafts;
        for (int32_t k = 0; k < CRAFT_PER_PLAYER; ++k) {
            droids.push_back(gFlyPool.createFlyAt(n, 800 + 16 * k, 800 + 200 * n, 120, 5, 0));
            crafts.push_back(gFlyPool.createFlyAt(n, 800 + 16 * k, 900 + 200 * n, 120, 8, 0));
        }
        GameSession& g = gGameSession;
        PlayerRecord& p = g.players[n];
        std::uniform_int_distribution<int32_t> structure(0, STRUCTURES_PER_PLAYER - 1);
        std::uniform_int_distribution<int32_t> priority(1, 2000);
        std::uniform_int_distribution<int32_t> step(0, 3);
        std::uniform_int_distribution<int32_t> percent(1, 99);
        for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) {
            const int32_t r = g.addDroidRequest(n, structureOf(n, structure(random)), 4 + i % 5, priority(random),
                                                step(random), i % 3 == 0 ? 1 : 0);
            if (r != 0 && i % 10 == 0) {
                const FlyRecord& d = gFlyPool.records[droids[i % CRAFT_PER_PLAYER]];
                p.droidRequests[r].droid = static_cast<uint16_t>(d.slot);
                p.droidRequests[r].droidSerial = d.serial;
            }
        }
        for (int32_t k = 0; k < STRUCTURES_PER_PLAYER; ++k)
            gStructureManager.records[structureOf(n, k)].hitPercent = static_cast<uint16_t>(percent(random));
        for (int32_t i = 1; i < REPAIR_REQUEST_SLOTS; ++i) {
            const int32_t r = g.addRepairRequest(n, structureOf(n, structure(random)), 0);
            if (r != 0 && i % 10 == 0) {
                const FlyRecord& c = gFlyPool.records[crafts[i % CRAFT_PER_PLAYER]];
                p.repairRequests[r].craft = static_cast<uint16_t>(c.slot);
                p.repairRequests[r].craftSerial = c.serial;
            }
        }
        // A few of the structures are gone, and with them their requests.
        for (int32_t k = 0; k < DEAD_PER_PLAYER; ++k) gStructureManager.records[structureOf(n, k)].serial += 1000;
    }
    gScene.players.assign(&gGameSession.players[FIRST_PLAYER], &gGameSession.players[LAST_PLAYER] + 1);
    gScene.ready = true;
}

void restoreScene() {
    std::memcpy(&gGameSession.players[FIRST_PLAYER], gScene.players.data(),
                sizeof(PlayerRecord) * gScene.players.size());
}

void BM_PlainSort(benchmark::State& state) {
    std::mt19937 random(68);
    std::vector<int32_t> values(SORTED_VALUES);
    for (int32_t& v : values) v = static_cast<int32_t>(random());
    std::vector<int32_t> work(values.size());
    for (auto _ : state) {
        state.PauseTiming();
        work = values;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

void BM_RequestSorts(benchmark::State& state) {
    buildScene();
    for (auto _ : state) {
        state.PauseTiming();
        restoreScene();
        state.ResumeTiming();
        gGameSession.sortAllDroidRequests(1);
        gGameSession.sortAllRepairRequests();
        benchmark::ClobberMemory();
    }
}

// Player 1's list with 999 requests that no droid can serve: deliveries of
// kinds no warehouse holds and that no collection offers, and collections
// with no delivery to pair with and no warehouse with room.
void BM_PickDroidJobNothingToServe(benchmark::State& state) {
    buildScene();
    restoreScene();
    GameSession& g = gGameSession;
    g.resetDroidRequests();
    const int32_t droid = gFlyPool.createFlyAt(1, 2000, 2400, 120, 5, 0);
    for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) {
        const bool collection = i % 2 == 0;
        g.addDroidRequest(1, structureOf(1, DEAD_PER_PLAYER + i % 40), collection ? 20 + i % 5 : 10 + i % 5,
                          1 + i % 700, 1, collection ? 1 : 0);
    }
    g.sortAllDroidRequests(0);
    for (auto _ : state) benchmark::DoNotOptimize(g.pickDroidJob(droid, 0));
    if (g.pickDroidJob(droid, 0) != 0) state.SkipWithError("a job was found");
}

void surveyMap() {
    buildScene();
    // The bridge's step distances from the middle of the map, 1 there.
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            if (MapView::isOnMap(x, y) == 0) continue;
            const int32_t d = std::max(std::abs(x - MAP_SIZE / 2), std::abs(y - MAP_SIZE / 2)) + 1;
            gMapGrid.bridgeDistance[MapView::tileToSlot(x, y)] = static_cast<uint16_t>(d);
        }
    }
}

// The surveys of the first `players` players at once, each mid-way (ring
// 50, 60, 70, 80).
void BM_SurveyStep(benchmark::State& state, int32_t players) {
    surveyMap();
    GameSession& g = gGameSession;
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        g.players[n].surveyHourStamp = g.players[n].surveyDayStamp = -1;
        if (n < FIRST_PLAYER + players) g.startSurvey(n);
    }
    for (auto _ : state) {
        for (int32_t n = FIRST_PLAYER; n < FIRST_PLAYER + players; ++n) g.players[n].surveyProgress = 80 + 20 * n;
        g.stepSurveys();
    }
}

void BM_PlainDistanceScan(benchmark::State& state) {
    surveyMap();
    for (auto _ : state) {
        int32_t found = 0;
        for (const uint16_t d : gMapGrid.bridgeDistance) found += d / 2 == 50 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}

// Keeps every repetition's time and prints, at the end, the minimum and
// the median of each with their ratio to the plain kernel beside it.
class RequestReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() * 1e6 /
                                                         benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        line("RequestSorts", "PlainSort", "goal: at most 250 us, 1 % of the tick");
        line("PickDroidJobNothingToServe", "", "goal: at most 50 us a call");
        line("SurveyStep", "PlainDistanceScan", "goal: at most 125 us, 0.5 % of the tick");
        line("SurveyStepFourPlayers", "PlainDistanceScan", "four surveys at once, for comparison");
    }

private:
    struct Figures {
        double min = 0, median = 0;
    };
    Figures figures(const std::string& name) {
        std::vector<double> t = times_[name];
        if (t.empty()) return {};
        std::sort(t.begin(), t.end());
        return {t.front(), t[t.size() / 2]};
    }
    void line(const std::string& name, const std::string& plain, const char* goal) {
        const Figures f = figures(name);
        if (f.median == 0) return;
        std::printf("%s: min %.1f us, median %.1f us (%.2f %% of the tick)", name.c_str(), f.min, f.median,
                    100.0 * f.median / TICK_US);
        const Figures p = plain.empty() ? Figures{} : figures(plain);
        if (p.median > 0)
            std::printf("; %s min %.1f us, median %.1f us; ratio min %.2f, median %.2f", plain.c_str(), p.min,
                        p.median, f.min / p.min, f.median / p.median);
        std::printf("; %s\n", goal);
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("PlainSort", BM_PlainSort);
    benchmark::RegisterBenchmark("RequestSorts", BM_RequestSorts);
    benchmark::RegisterBenchmark("PickDroidJobNothingToServe", BM_PickDroidJobNothingToServe);
    benchmark::RegisterBenchmark("SurveyStep", BM_SurveyStep, 1);
    benchmark::RegisterBenchmark("SurveyStepFourPlayers", BM_SurveyStep, 4);
    benchmark::RegisterBenchmark("PlainDistanceScan", BM_PlainDistanceScan);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RequestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
