// A network game on 127.0.0.1 with chores issued from both sides: two runs
// of the headless runner, host and client, play a seeded stream of game
// actions at rate 40 (the runs' clock five times faster than real time, so
// that every per-tick figure is the game's own), and each reports what it
// sent. Figures: the chore latency in ticks the regulator settled at, the
// least margin in ticks by which a chore came before its due tick, the
// bytes a second of game time each way, and the frames held for a chore.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data_kit.h"
#include "support/child_process.h"
#include "support/duel_map.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

namespace {

constexpr int32_t TICKS = 1200;
constexpr int32_t RATE = 40;
constexpr int32_t LIMIT_SECONDS = 120;

// A word's value in the runner's closing "soak" line; -1 when absent.
double valueAfter(const std::string& line, const std::string& word) {
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        if (w != word) continue;
        double v = -1;
        words >> v;
        return v;
    }
    return -1;
}

std::string soakLine(const support::TempDir& dir, const std::string& name) {
    if (!dir.exists(name)) return std::string();
    const std::vector<uint8_t> b = dir.read(name);
    std::istringstream in(std::string(b.begin(), b.end()));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("soak ", 0) == 0) return line;
    return std::string();
}

void BM_NetworkGameOnLoopback(benchmark::State& state) {
    const support::GameFolders folders;
    if (!datakit::writeDataKit(folders.data().path())) {
        state.SkipWithError("no data kit");
        return;
    }
    support::DuelSite sites[2] = {{1, 270, 250}, {2, 210, 250}};
    std::string why;
    if (!support::makeDuelMap(folders, "duel", 4, sites, 2, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    double latency = 0, margin = 0, hostToClient = 0, clientToHost = 0, held = 0, issued = 0;
    for (auto _ : state) {
        const support::TempDir files;
        files.write("host-user/.keep", std::string());
        files.write("client-user/.keep", std::string());
        const auto args = [&](const char* user, const char* seed) {
            return std::vector<std::string>{NEMBREL_SIM_PROGRAM, "--data", folders.data().path(), "--user",
                                            files.file(user), "--ticks", std::to_string(TICKS), "--limit",
                                            std::to_string(LIMIT_SECONDS), "--soak-seed", seed, "--clock-factor", "5",
                                            "--port-file", files.file("port.txt")};
        };
        std::vector<std::string> hostArgs = args("host-user", "11");
        for (const char* a : {"+host", "0", "--map", "duel", "--seed", "4242", "--name", "Ann"}) hostArgs.push_back(a);
        std::vector<std::string> clientArgs = args("client-user", "23");
        for (const char* a : {"+connect", "127.0.0.1", "--name", "Bo"}) clientArgs.push_back(a);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LIMIT_SECONDS + 30);
        int hostCode = -1, clientCode = -1;
        {
            support::ChildProcess host(hostArgs, files.file("host.out"));
            support::ChildProcess client(clientArgs, files.file("client.out"));
            clientCode = client.wait(deadline);
            hostCode = host.wait(deadline);
        }
        const std::string h = soakLine(files, "host.out"), c = soakLine(files, "client.out");
        if (hostCode != 0 || clientCode != 0 || h.empty() || c.empty()) {
            state.SkipWithError("the network game did not run to its end");
            return;
        }
        latency = (valueAfter(h, "latency") + valueAfter(c, "latency")) / 2;
        const double hostMargin = valueAfter(h, "least-margin"), clientMargin = valueAfter(c, "least-margin");
        margin = hostMargin < clientMargin ? hostMargin : clientMargin;
        hostToClient = valueAfter(h, "wire-bytes-per-tick") * RATE;
        clientToHost = valueAfter(c, "wire-bytes-per-tick") * RATE;
        held = valueAfter(h, "held-frames") + valueAfter(c, "held-frames");
        issued = valueAfter(h, "issued") + valueAfter(c, "issued");
    }
    state.counters["latency_ticks"] = latency;
    state.counters["least_margin_ticks"] = margin;
    state.counters["bytes_per_s_host_to_client"] = hostToClient;
    state.counters["bytes_per_s_client_to_host"] = clientToHost;
    state.counters["held_frames"] = held;
    state.counters["chores_issued"] = issued;
}

}  // namespace

BENCHMARK(BM_NetworkGameOnLoopback)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    support::resetGame();
    return 0;
}
