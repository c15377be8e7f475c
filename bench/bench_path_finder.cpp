// Walking paths on a maze of rooms and corridors (one to three tiles wide,
// with loops) over the whole 500 x 500 diamond: our staged request for
// 1,000 pairs of walkable tiles of one zone, each into a walker's 400-byte
// buffer, against a textbook A* over the same passability bits and
// neighbour deltas (binary heap with lazy deletion, step costs 1 straight
// and 2 diagonal, the Manhattan distance as heuristic, g and parents reset by
// a generation stamp, the route rebuilt from the parents). Goal: ours faster
// per path. Prints per path the time, the nodes expanded per microsecond
// (ours: entries taken by every search of a request, counted in a pass of
// its own), the paths found and the mean route length, and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "support/game_reset.h"
#include "support/maze_map.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PAIRS = 1000;
constexpr uint32_t MAZE_SEED = 32;
constexpr int32_t LOOP_PERCENT = 12;

struct Pair {
    int32_t fromX, fromY, toX, toY;
};

std::vector<Pair> gPairs;

void prepare() {
    if (!gPairs.empty()) return;
    support::resetGame();
    support::SmallWorld world;
    support::buildWideMaze(MAZE_SEED, LOOP_PERCENT);
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    std::vector<int32_t> open;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        if (gMapGrid.passability[s] != 0 && gMapGrid.zoneMap[s] != 0) open.push_back(s);
    }
    // The benchmark's own generator, never the simulation's table.
    std::mt19937 rng(2026);
    while (static_cast<int32_t>(gPairs.size()) < PAIRS) {
        const int32_t a = open[rng() % open.size()], b = open[rng() % open.size()];
        if (a == b || gMapGrid.zoneMap[a] != gMapGrid.zoneMap[b]) continue;
        Pair p;
        MapView::slotToTile(a, &p.fromX, &p.fromY);
        MapView::slotToTile(b, &p.toX, &p.toY);
        gPairs.push_back(p);
    }
}

// ---- Ours -------------------------------------------------------------------------

uint8_t gBuffer[PATH_BUFFER_BYTES];

int32_t ourPath(const Pair& p) {
    std::memset(gBuffer, 0, sizeof gBuffer);
    gPathFinder.setPathBuffer(gBuffer);
    gPathFinder.startX = p.fromX;
    gPathFinder.startY = p.fromY;
    gPathFinder.goalX = p.toX;
    gPathFinder.goalY = p.toY;
    return gPathFinder.findPath(1);
}

// ---- The textbook A* ---------------------------------------------------------------

class AStar {
public:
    int64_t closedNodes = 0;

    // The route's step count, 0 when there is none.
    int32_t route(const Pair& p) {
        if (++generation_ == 0) {
            std::fill(std::begin(stamp_), std::end(stamp_), 0u);
            generation_ = 1;
        }
        const int32_t start = MapView::tileToSlot(p.fromX, p.fromY);
        const int32_t goal = MapView::tileToSlot(p.toX, p.toY);
        open_ = {};
        stamp_[start] = generation_;
        g_[start] = 0;
        parent_[start] = -1;
        closed_[start] = 0;
        open_.push({heuristic(p.fromX, p.fromY, p.toX, p.toY), start, p.fromY, p.fromX});
        while (!open_.empty()) {
            const Node n = open_.top();
            open_.pop();
            if (closed_[n.slot] != 0) continue;
            closed_[n.slot] = 1;
            ++closedNodes;
            if (n.slot == goal) return stepsBack(goal);
            const uint32_t bits = gMapGrid.passability[n.slot];
            const int32_t* const delta = gMapGrid.neighbourDelta[n.row];
            const int32_t g = g_[n.slot];
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                if ((bits & passabilityBit(d)) == 0) continue;
                const int32_t m = n.slot + delta[d];
                const int32_t cost = g + 1 + (d & 1);
                if (stamp_[m] == generation_ && (closed_[m] != 0 || g_[m] <= cost)) continue;
                if (stamp_[m] != generation_) {
                    stamp_[m] = generation_;
                    closed_[m] = 0;
                }
                g_[m] = cost;
                parent_[m] = n.slot;
                const int32_t x = n.column + TILE_DIRECTION_DX[d], y = n.row + TILE_DIRECTION_DY[d];
                open_.push({cost + heuristic(x, y, p.toX, p.toY), m, y, x});
            }
        }
        return 0;
    }

private:
    struct Node {
        int32_t f, slot, row, column;
        bool operator<(const Node& o) const { return f > o.f; }
    };
    static int32_t heuristic(int32_t x, int32_t y, int32_t tx, int32_t ty) { return std::abs(x - tx) + std::abs(y - ty); }
    int32_t stepsBack(int32_t slot) const {
        int32_t steps = 0;
        while (parent_[slot] >= 0) {
            slot = parent_[slot];
            ++steps;
        }
        return steps;
    }
    std::priority_queue<Node> open_;
    uint32_t generation_ = 0;
    uint32_t stamp_[MAP_TILE_COUNT] = {};
    int32_t g_[MAP_TILE_COUNT] = {};
    int32_t parent_[MAP_TILE_COUNT] = {};
    uint8_t closed_[MAP_TILE_COUNT] = {};
};

AStar gAStar;

// ---- The figures --------------------------------------------------------------------

struct Figures {
    int64_t nodes = 0;  // expanded over all pairs
    int32_t found = 0;
    int64_t steps = 0;  // of the routes found
    int32_t overLimit = 0;  // routes found of more steps than a walker holds
};

Figures ourFigures() {
    Figures f;
    for (const Pair& p : gPairs) {
        const int32_t n = ourPath(p);
        f.nodes += gPathFinder.requestEntriesTaken;
        if (n > 0) {
            ++f.found;
            f.steps += n;
        }
    }
    return f;
}

Figures aStarFigures() {
    Figures f;
    gAStar.closedNodes = 0;
    for (const Pair& p : gPairs) {
        const int32_t n = gAStar.route(p);
        if (n > 0) {
            ++f.found;
            f.steps += n;
            f.overLimit += n > PATH_CODE_LIMIT ? 1 : 0;
        }
    }
    f.nodes = gAStar.closedNodes;
    return f;
}

void BM_FindPath(benchmark::State& state) {
    prepare();
    int32_t found = 0;
    for (auto _ : state) {
        for (const Pair& p : gPairs) found += ourPath(p) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * PAIRS);
}

void BM_AStar(benchmark::State& state) {
    prepare();
    int32_t found = 0;
    for (auto _ : state) {
        for (const Pair& p : gPairs) found += gAStar.route(p) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * PAIRS);
}

BENCHMARK(BM_FindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStar)->Unit(benchmark::kMillisecond);

// Keeps the best path rate of each benchmark over its repetitions.
class RateCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end()) continue;
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find("/repeats"));
            rates[name] = std::max(rates[name], static_cast<double>(it->second));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RateCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    prepare();
    const Figures ours = ourFigures();
    const Figures theirs = aStarFigures();
    auto usPerPath = [&](const char* name) {
        auto it = reporter.rates.find(name);
        return it == reporter.rates.end() || it->second <= 0 ? 0.0 : 1e6 / it->second;
    };
    const double oursUs = usPerPath("BM_FindPath");
    const double theirsUs = usPerPath("BM_AStar");
    auto print = [&](const char* name, const Figures& f, double us) {
        const double perUs = us > 0 ? static_cast<double>(f.nodes) / PAIRS / us : 0.0;
        std::printf("%-8s %9.2f us/path %8.1f nodes/us %5d found %8.1f mean steps\n", name, us, perUs, f.found,
                    f.found > 0 ? static_cast<double>(f.steps) / f.found : 0.0);
    };
    std::printf("\n%d pairs of one zone on a %d%%-loop maze (seed %u), best of the repetitions\n", PAIRS,
                LOOP_PERCENT, MAZE_SEED);
    print("findPath", ours, oursUs);
    print("A*", theirs, theirsUs);
    std::printf("pairs whose A* route has more than %d steps: %d; pairs findPath does not answer: %d\n",
                PATH_CODE_LIMIT, theirs.overLimit, PAIRS - ours.found);
    std::printf("ratio A* / findPath time per path: %.2f\n", oursUs > 0 ? theirsUs / oursUs : 0.0);
    benchmark::Shutdown();
    return 0;
}
