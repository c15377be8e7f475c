// One frame of the bridge (dialog 403) at 1280 x 1024 on each of its pages,
// with 40 colonists in the roster, full reserve and credit histories and a
// trade selection. Goal: under 1 ms a frame on every page.
#include <benchmark/benchmark.h>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "bench_arguments.h"
#include "bench_display.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screens/bridge_screen.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace {

constexpr int32_t ROSTER = 40;

// Builds the scene once; later calls return at once, so all pages and repetitions draw the same
// state and only the page number differs between them.
void setUpBridge() {
    static bool done = false;
    if (done) return;
    done = true;
    support::resetGame();
    buildDefinitions();
    // Static, so that the world object outlives this function and remains for the benchmarks that
    // follow.
    static support::SmallWorld world(support::SmallWorld::StartedMap{});
    useBenchDisplay();
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gPeepManager.characterTemplates[0].words[TEMPLATE_PARAM_CAST_INDEX] = 4;
    GameSession& s = gGameSession;
    PlayerRecord& p = s.players[1];
    p.credits = 123456;
    for (int32_t i = 0; i < ROSTER; ++i) {
        const int32_t slot = support::SmallWorld::placePeep(1, 200 + i, 260);
        p.roster[i] = static_cast<int16_t>(slot);
        // Placing a peep can yield slot 0; the roster entry then keeps serial 0 and no record is
        // looked up.
        p.rosterSerials[i] = slot != 0 ? gPeepManager.peepInSlot(slot)->serial : 0;
    }
    for (int32_t k = 0; k < RESERVE_RING_SAMPLES; ++k) {
        s.tail.powerHistory[1][k] = 50000 + 300 * k;
        s.tail.airHistory[1][k] = 200000 - 500 * k;
    }
    // A sawtooth from 0 to 49000 that starts again every 50 samples, so the curve has both slopes
    // and sharp drops.
    for (int32_t k = 0; k < HISTORY_RING_SAMPLES; ++k) s.tail.creditsHistory[1][k] = 1000 * (k % 50);
    s.tail.producedHistoryCount = HISTORY_RING_SAMPLES;
    p.powerReserve = 90000;
    p.airReserve = 150000;
    p.surveyProgress = 500;
    p.surveyTallies[0] = 4;
    p.surveyTallies[17] = 2;
    for (int32_t k = 0; k < 6; ++k) s.tail.producedTotals[k] = 10 + k;
    s.tail.day = 3;
    s.tail.tradeListCount = 2;
    s.tail.tradeList[0][0] = 4;
    s.tail.tradeList[0][1] = 4;
    s.tail.tradeList[1][1] = 3;
    gBridgeScreen.trade = TradeSelection{4, 1, 1};
    gBridgeScreen.logoStarted = 2;
}

void BM_BridgeFrame(benchmark::State& state) {
    setUpBridge();
    gBridgeScreen.page = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Centres the 800 x 600 dialog: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
        drawBridgeScreen(240, 212, 800, 600);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BridgeFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The vector must live until the runs are over, as the library is given its data; the added
    // options themselves have static storage.
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
