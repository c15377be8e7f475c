// The whole game on the data kit, headless (the recording display, no
// window): the start-up to the first frame of the main screen (goal at
// most 250 ms), the resident memory with the kit's sample mission map
// running (goal at most 150 MB), one whole frame of the game screen at
// 1280 x 1024 at tick rate 40 (goal at most 4 ms of one core a frame), and
// the CPU the idle main screen and a paused game take from one core over a
// fixed span of real time (goal under 10 %).
//
// The start-up figure leaves out the logo films' own playing time: a click
// skips each of them, as a player may, and a fake clock ends every wait at
// once, so what is measured is the work the program does, not the length of
// its films.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "bench_arguments.h"
#include "data_kit.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "session/simulation_run.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "world/map_view.h"

namespace {

constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t GAME_SCREEN_STATE = 14;
// Frames of the game screen at 60 a second: the fake clock moves on this
// much a frame, so that rate 40 runs two ticks in every three frames.
constexpr uint32_t FRAME_MS_TIMES_3 = 50;
constexpr int32_t MEMORY_TICKS = 1000;
constexpr double IDLE_SPAN_S = 1.0;
// Frames in a row without a world draw that show a paused view settled, and
// the most frames waited for it.
constexpr int32_t SETTLED_FRAMES = 10;
constexpr int32_t SETTLE_FRAMES_MOST = 1200;

// The kit is written once; every start reads it from disk.
struct Folders {
    support::TempDir kit;
    support::TempDir user;
    bool written = false;
};

Folders& folders() {
    static Folders f;
    if (!f.written) {
        f.written = datakit::writeDataKit(f.kit.path());
        if (!f.written) std::fprintf(stderr, "the data kit could not be written\n");
    }
    return f;
}

// The state of one started game, torn down by the destructor.
class HeadlessGame {
public:
    HeadlessGame() {
        Folders& f = folders();
        support::resetGame();
        clock.msStepPerRead = 1;
        clock.ms = 10000;
        platform::installClock(clock.source());
        platform::installEventSource(platform::emptyEventSource());
        gDisplay.installBackend(display.backend());
        platform::setDataRoot(f.kit.path());
        platform::setUserRoot(f.user.path());
        line.dataRoot = f.kit.path();
        line.userRoot = f.user.path();
    }
    ~HeadlessGame() {
        runShutdown();
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installEventSource(platform::emptyEventSource());
        platform::installClock(platform::systemClock());
        support::resetGame();
    }
    // buildDefinitions and the start-up, as main does.
    void start() {
        buildDefinitions();
        runStartup(line);
    }
    void frame(uint32_t ms) {
        bool quit = false;
        for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
        }
        clock.ms += ms;
        runFrame();
    }
    void click(int32_t x, int32_t y) {
        for (platform::EventKind kind :
             {platform::EventKind::MouseMove, platform::EventKind::LeftDown, platform::EventKind::LeftUp}) {
            platform::Event e;
            e.kind = kind;
            e.x = gDisplay.originX + x;
            e.y = gDisplay.originY + y;
            windowProcedure(e);
            frame(20);
        }
    }
    // Clicks through the logo films (bounded) and draws the main screen's
    // first frame; false when it never shows.
    bool toMainScreen() {
        for (int n = 0; n < 16 && gGameMode.state != MAIN_SCREEN_STATE; ++n) click(400, 300);
        if (gGameMode.state != MAIN_SCREEN_STATE) return false;
        frame(20);
        return true;
    }
    // The sample mission's map on the game screen at 1280 x 1024.
    bool toSampleMap() {
        if (!startMapFromCommandLine("demo")) return false;
        for (int n = 0; n < 4; ++n) frame(20);
        if (gGameMode.state != GAME_SCREEN_STATE) return false;
        if (!gDisplay.start(0, DISPLAY_1280X1024)) return false;
        frame(20);
        return gGameMode.state == GAME_SCREEN_STATE && gDisplay.modeWidth == 1280;
    }

    platform::FakeClock clock;
    platform::RecordingDisplayBackend display;
    CommandLine line;
};

// The process's CPU time, all threads, in seconds.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 when unknown.
double statusMegabytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == std::string(key) + ":") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
    }
    return -1.0;
}

void BM_StartUpToTheMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<HeadlessGame>();
        const auto begin = std::chrono::steady_clock::now();
        game->start();
        const bool shown = game->toMainScreen();
        const auto end = std::chrono::steady_clock::now();
        if (!shown) {
            state.SkipWithError("the main screen never showed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        game.reset();
    }
}
BENCHMARK(BM_StartUpToTheMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The process's memory after the sample map has run MEMORY_TICKS ticks;
// "before" is the process with the kit written and nothing started.
void BM_ResidentMemoryWithTheSampleMap(benchmark::State& state) {
    folders();
    const double before = statusMegabytes("VmRSS");
    double rss = 0;
    double peak = 0;
    int32_t ticks = 0;
    for (auto _ : state) {
        HeadlessGame game;
        game.start();
        if (!game.toSampleMap()) {
            state.SkipWithError("the sample map did not start");
            break;
        }
        for (int i = 0; i < MEMORY_TICKS * 3 / 2 && gGameMode.gameTick < MEMORY_TICKS; ++i) game.frame(25);
        rss = statusMegabytes("VmRSS");
        peak = statusMegabytes("VmHWM");
        ticks = gGameMode.gameTick;
    }
    state.counters["rss_MB"] = rss;
    state.counters["peak_MB"] = peak;
    state.counters["before_MB"] = before;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_ResidentMemoryWithTheSampleMap)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the game screen: the ticks of the frame, the world's draw,
// the interface and its panels and the present into the recording display.
void BM_WholeGameFrame(benchmark::State& state) {
    HeadlessGame game;
    game.start();
    if (!game.toSampleMap()) {
        state.SkipWithError("the sample map did not start");
        return;
    }
    int32_t step = 0;
    const int32_t tickBefore = gGameMode.gameTick;
    for (auto _ : state) {
        // 16, 17, 17: a 60 Hz frame in whole milliseconds.
        const uint32_t ms = step == 0 ? FRAME_MS_TIMES_3 - 34 : 17;
        step = (step + 1) % 3;
        game.frame(ms);
    }
    state.counters["ticks_a_frame"] =
        static_cast<double>(gGameMode.gameTick - tickBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeGameFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The world tick alone on the same map, to set the frame's tick share by.
void BM_WorldTickOfTheSampleMap(benchmark::State& state) {
    HeadlessGame game;
    game.start();
    if (!game.toSampleMap()) {
        state.SkipWithError("the sample map did not start");
        return;
    }
    for (auto _ : state) sim::runOneTick();
}
BENCHMARK(BM_WorldTickOfTheSampleMap)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The share of one core the frame loop takes over IDLE_SPAN_S of real time
// on a screen that waits for the player.
void idleShare(benchmark::State& state, bool paused) {
    HeadlessGame game;
    game.start();
    const bool ready = paused ? game.toSampleMap() : game.toMainScreen();
    if (!ready) {
        state.SkipWithError("the screen did not show");
        return;
    }
    if (paused) gGameMode.paused = 1;
    // Real time from here: the frame cap sleeps as it would in play.
    platform::installClock(platform::systemClock());
    // The pointer of the dummy desktop rests in its corner, and the view
    // scrolls there until it meets the map's end: a paused game is measured
    // once its view holds still (bounded, the scroll's end or not).
    for (int32_t still = 0, n = 0; paused && still < SETTLED_FRAMES && n < SETTLE_FRAMES_MOST; ++n) {
        const uint32_t draws = gMapView.frameCounter;
        bool quit = false;
        for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
        }
        runFrame();
        still = gMapView.frameCounter == draws ? still + 1 : 0;
    }
    double share = 0;
    int64_t frames = 0;
    const uint32_t worldDrawsBefore = gMapView.frameCounter;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        const auto until = wall0 + std::chrono::duration<double>(IDLE_SPAN_S);
        // Bounded: a frame loop that never waits still stops at the span.
        while (std::chrono::steady_clock::now() < until) {
            bool quit = false;
            for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
            }
            runFrame();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        share = (processCpuSeconds() - cpu0) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["core_share_pct"] = share * 100.0;
    state.counters["frames_a_s"] = static_cast<double>(frames) / IDLE_SPAN_S;
    // A paused game keeps its world's picture while nothing moves it.
    state.counters["world_draws_a_s"] = static_cast<double>(gMapView.frameCounter - worldDrawsBefore) / IDLE_SPAN_S;
}
void BM_IdleMainScreen(benchmark::State& state) { idleShare(state, false); }
void BM_PausedGame(benchmark::State& state) { idleShare(state, true); }
BENCHMARK(BM_IdleMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PausedGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
