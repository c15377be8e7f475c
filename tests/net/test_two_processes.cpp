// Two runs of the headless runner on 127.0.0.1, one hosting and one
// joining, play a map made from the data kit's sample map: each side
// builds, sends a colonist walking and demolishes a structure of its own.
// The set-up completes, each side's chores run on both at the same ticks,
// and the two saved games are the same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "net/session_texts.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/child_process.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "world/map_files.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t TICKS = 600;
constexpr int32_t LIMIT_SECONDS = 90;
// A run that has not ended this long after the limit is stopped.
constexpr int32_t KILL_AFTER_SECONDS = LIMIT_SECONDS + 30;
constexpr int32_t STANDING_TYPE = 5;
constexpr int32_t BUILT_TYPE = 4;

struct Side {
    int32_t player;
    int32_t standX, standY;  // the structure the map gives the player
    int32_t buildX, buildY;  // where the player builds
    int32_t structure = 0;
    uint32_t structureSerial = 0;
    int32_t colonist = 0;
    uint32_t colonistSerial = 0;
};

using RunnerProcess = support::ChildProcess;

std::vector<std::string> linesOf(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    return lines;
}

std::vector<std::string> startingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

class TwoProcesses : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folders_ = std::make_unique<support::GameFolders>();
        ok_ = datakit::writeDataKit(folders_->data().path()) && makeDuelMap();
    }
    static void TearDownTestSuite() {
        support::resetGame();
        folders_.reset();
    }

    // The sample map with credits, a structure and a colonist for players
    // 1 and 2, as "maps\duel.map" in the data folder.
    static bool makeDuelMap() {
        support::resetGame();
        buildDefinitions();
        gTextTable.load();
        std::string why;
        if (!sim::openMap("sample", &why)) {
            std::fprintf(stderr, "no sample map: %s\n", why.c_str());
            return false;
        }
        for (Side& s : sides_) {
            gGameSession.players[s.player].credits = 50000;
            const StructureTypeDef* def = structureTypeDef(STANDING_TYPE);
            if (def == nullptr) return false;
            s.structure = gMapGrid.buildStructure(s.player, s.standX, s.standY, structureTypeToItemId(STANDING_TYPE),
                                                  def->footprint, 0, -1);
            if (s.structure == 0) {
                std::fprintf(stderr, "no structure for player %d\n", s.player);
                return false;
            }
            s.structureSerial = gStructureManager.structureAt(s.structure)->serial;
            s.colonist = gPeepManager.createPeep(s.player, (s.standX + 7) * 8, (s.standY + 7) * 8, 8, 1);
            if (s.colonist == 0) return false;
            s.colonistSerial = gPeepManager.peepInSlot(s.colonist)->serial;
        }
        // Written where the game writes, the user root: made the data root here.
        const std::string user = platform::userRoot();
        platform::setUserRoot(folders_->data().path());
        const bool saved = saveMapFile("duel", &why);
        platform::setUserRoot(user);
        support::resetGame();
        if (!saved) std::fprintf(stderr, "the map was not saved: %s\n", why.c_str());
        return saved;
    }

    static std::string script(const Side& s) {
        const int32_t item = structureTypeToItemId(BUILT_TYPE);
        const int32_t footprint = structureTypeDef(BUILT_TYPE)->footprint;
        const std::string p = std::to_string(s.player);
        std::string t = "# player " + p + "\n";
        t += "30 " + p + " CHORE_BUILD_STRUCTURE " + std::to_string(s.buildX) + " " + std::to_string(s.buildY) + " " +
             std::to_string(item) + " " + std::to_string(footprint) + " 0 0\n";
        t += "80 " + p + " CHORE_ORDER_PEEP 2 " + std::to_string(s.standX + 3) + " " + std::to_string(s.standY + 12) +
             " " + std::to_string(s.colonist) + " 0 " + std::to_string(s.colonistSerial) + "\n";
        t += "250 " + p + " CHORE_DEMOLISH_STRUCTURE " + std::to_string(s.structure) + " 50 " +
             std::to_string(s.structureSerial) + "\n";
        return t;
    }

    std::vector<std::string> common(const std::string& user) const {
        return {NEMBREL_SIM_PROGRAM, "--data", folders_->data().path(), "--user", files_.file(user), "--ticks",
                std::to_string(TICKS), "--limit", std::to_string(LIMIT_SECONDS), "--trace-chores"};
    }

    static inline std::unique_ptr<support::GameFolders> folders_;
    static inline bool ok_ = false;
    // On the sample map's playable diamond around (250, 250).
    static inline Side sides_[2] = {{1, 240, 230, 270, 250}, {2, 230, 270, 210, 250}};
    support::TempDir files_;
};

TEST_F(TwoProcesses, TheKitsTextTableHoldsTheSessionsLinesAndADefaultName) {
    ASSERT_TRUE(ok_);
    support::resetGame();
    gTextTable.load();
    for (const SessionText& t : SESSION_TEXTS)
        EXPECT_STREQ(gTextTable.getString(t.section, t.string), t.english) << t.section << "." << t.string;
    EXPECT_STREQ(gTextTable.getString(74, 48), "Player");
}

TEST_F(TwoProcesses, AHostAndAJoiningRunPlayTheSameGameToTheSameSavedBytes) {
    ASSERT_TRUE(ok_);
    ASSERT_TRUE(files_.write("host.txt", script(sides_[0])));
    ASSERT_TRUE(files_.write("client.txt", script(sides_[1])));
    files_.write("host-user/.keep", std::string());
    files_.write("client-user/.keep", std::string());
    const std::string portFile = files_.file("port.txt");

    std::vector<std::string> hostArgs = common("host-user");
    for (const char* a : {"+host", "0", "--map", "duel", "--seed", "4242", "--name", "Ann"}) hostArgs.push_back(a);
    hostArgs.insert(hostArgs.end(), {"--port-file", portFile, "--chores", files_.file("host.txt"), "--save",
                                     files_.file("host.sav")});
    std::vector<std::string> clientArgs = common("client-user");
    for (const char* a : {"+connect", "127.0.0.1", "--name", "Bo"}) clientArgs.push_back(a);
    clientArgs.insert(clientArgs.end(), {"--port-file", portFile, "--chores", files_.file("client.txt"), "--save",
                                         files_.file("client.sav")});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(KILL_AFTER_SECONDS);
    RunnerProcess host(hostArgs, files_.file("host.out"));
    RunnerProcess client(clientArgs, files_.file("client.out"));
    const int clientCode = client.wait(deadline);
    const int hostCode = host.wait(deadline);
    const auto err = [&](const char* name) {
        const std::vector<uint8_t> b = files_.read(std::string(name) + ".out.err");
        return std::string(b.begin(), b.end());
    };
    ASSERT_EQ(hostCode, 0) << err("host");
    ASSERT_EQ(clientCode, 0) << err("client");

    const std::vector<std::string> hostLines = linesOf(files_.read("host.out"));
    const std::vector<std::string> clientLines = linesOf(files_.read("client.out"));
    // The set-up: two players, both named and of a known version.
    EXPECT_EQ(startingWith(hostLines, "session "),
              std::vector<std::string>{"session local 1 host 1 players 2 named 2 versions 2"});
    EXPECT_EQ(startingWith(clientLines, "session "),
              std::vector<std::string>{"session local 2 host 0 players 2 named 2 versions 2"});
    // Both sides' chores, each at one tick on both machines.
    const std::vector<std::string> hostChores = startingWith(hostLines, "tick ");
    const std::vector<std::string> clientChores = startingWith(clientLines, "tick ");
    std::string shown;
    for (const std::string& l : hostLines) shown += l + "\n";
    shown += "--- the joining run\n";
    for (const std::string& l : clientLines) shown += l + "\n";
    EXPECT_EQ(hostChores.size(), 6u) << shown << err("host") << err("client");
    EXPECT_EQ(hostChores, clientChores);
    int32_t acted = 0;
    for (const std::string& l : hostChores) acted += l.find(", 0)") == std::string::npos ? 1 : 0;
    EXPECT_EQ(acted, 6) << "every chore acted";
    const std::vector<std::string> latency = startingWith(hostLines, "latency ");
    ASSERT_EQ(latency.size(), 1u);
    std::printf("the chore latency settled at: host %s, client %s\n", latency[0].c_str() + 8,
                startingWith(clientLines, "latency ").empty() ? "?" : startingWith(clientLines, "latency ")[0].c_str() + 8);

    const std::vector<uint8_t> hostSave = files_.read("host.sav");
    ASSERT_FALSE(hostSave.empty());
    EXPECT_TRUE(hostSave == files_.read("client.sav")) << "the two saved games differ";
}

// The soak: both runs play a seeded stream of game actions (some hostile)
// K times faster than real time; with no corruption every report tick is
// on both sides with equal sums and nothing splinters, and with one byte
// flipped on the joining side the split is found at the next report,
// repaired, and every later report agrees. The length comes from
// NEMBREL_SOAK_TICKS; without it the soak is left to its own CTest entry.
class Soak : public TwoProcesses {
protected:
    static int32_t soakTicks() {
        const char* v = std::getenv("NEMBREL_SOAK_TICKS");
        return v != nullptr ? std::atoi(v) : 0;
    }
    // How much faster than real time the runs go (NEMBREL_SOAK_CLOCK_FACTOR,
    // 5 when not given): a busy machine needs a margin of real time, or
    // chores arrive late.
    static std::string clockFactor() {
        const char* v = std::getenv("NEMBREL_SOAK_CLOCK_FACTOR");
        return v != nullptr && std::atoi(v) >= 1 && std::atoi(v) <= 50 ? v : "5";
    }

    struct Outcome {
        int hostCode = -1;
        int clientCode = -1;
        std::vector<std::string> hostReport, clientReport, hostOut, clientOut;
        std::string errors;
    };

    Outcome play(int32_t ticks, const std::string& corrupt) {
        files_.write("host-user/.keep", std::string());
        files_.write("client-user/.keep", std::string());
        const std::string portFile = files_.file("port.txt");
        // A port file of an earlier run would send the joining run there.
        std::remove(portFile.c_str());
        const int32_t limit = 60 + ticks / 50;
        const auto args = [&](const char* user, const char* report, const char* seed) {
            return std::vector<std::string>{NEMBREL_SIM_PROGRAM, "--data", folders_->data().path(), "--user",
                                            files_.file(user), "--ticks", std::to_string(ticks), "--limit",
                                            std::to_string(limit), "--soak-seed", seed, "--soak-report",
                                            files_.file(report), "--clock-factor", clockFactor(), "--port-file", portFile};
        };
        std::vector<std::string> hostArgs = args("host-user", "host.report", "11");
        for (const char* a : {"+host", "0", "--map", "duel", "--seed", "4242", "--name", "Ann"}) hostArgs.push_back(a);
        hostArgs.insert(hostArgs.end(), {"--save", files_.file("host.sav")});
        std::vector<std::string> clientArgs = args("client-user", "client.report", "23");
        for (const char* a : {"+connect", "127.0.0.1", "--name", "Bo"}) clientArgs.push_back(a);
        clientArgs.insert(clientArgs.end(), {"--save", files_.file("client.sav")});
        if (!corrupt.empty()) clientArgs.insert(clientArgs.end(), {"--corrupt", corrupt});

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit + 30);
        Outcome o;
        {
            RunnerProcess host(hostArgs, files_.file("host.out"));
            RunnerProcess client(clientArgs, files_.file("client.out"));
            o.clientCode = client.wait(deadline);
            o.hostCode = host.wait(deadline);
        }
        for (const char* name : {"host.out.err", "client.out.err"}) {
            const std::vector<uint8_t> b = files_.read(name);
            o.errors += std::string(name) + ":\n" + std::string(b.begin(), b.end());
        }
        o.hostReport = linesOf(files_.read("host.report"));
        o.clientReport = linesOf(files_.read("client.report"));
        o.hostOut = linesOf(files_.read("host.out"));
        o.clientOut = linesOf(files_.read("client.out"));
        return o;
    }

    // The report lines by their tick.
    static std::map<int32_t, std::string> reportsOf(const std::vector<std::string>& lines) {
        std::map<int32_t, std::string> out;
        for (const std::string& l : startingWith(lines, "report ")) out[std::atoi(l.c_str() + 7)] = l;
        return out;
    }
};

TEST_F(Soak, TheCleanRunStaysInStepToTheSameSavedBytes) {
    const int32_t ticks = soakTicks();
    if (ticks <= 0) GTEST_SKIP() << "NEMBREL_SOAK_TICKS is not set";
    ASSERT_TRUE(ok_);
    const Outcome o = play(ticks, "");
    ASSERT_EQ(o.hostCode, 0) << o.errors;
    ASSERT_EQ(o.clientCode, 0) << o.errors;
    const auto host = reportsOf(o.hostReport);
    const auto client = reportsOf(o.clientReport);
    EXPECT_GE(static_cast<int32_t>(host.size()), ticks / 200 - 1);
    EXPECT_EQ(host, client) << "every report tick on both sides with equal sums";
    EXPECT_TRUE(startingWith(o.hostReport, "phase ").empty()) << "nothing splintered";
    for (const auto* out : {&o.hostOut, &o.clientOut}) {
        const std::vector<std::string> summary = startingWith(*out, "soak ");
        ASSERT_EQ(summary.size(), 1u) << o.errors;
        std::printf("%s\n", summary[0].c_str());
        // A chore that reaches a process loaded by other work after its due
        // tick is counted late; the equal sums and saves above and below
        // are what say the two stayed in step.
        EXPECT_NE(summary[0].find(" refused 0 splinters 0 "), std::string::npos) << summary[0];
    }
    const std::vector<uint8_t> hostSave = files_.read("host.sav");
    ASSERT_FALSE(hostSave.empty());
    EXPECT_TRUE(hostSave == files_.read("client.sav")) << "the two saved games differ";
}

TEST_F(Soak, AByteFlippedInEachCategoryIsFoundRepairedAndStaysRepaired) {
    if (soakTicks() <= 0) GTEST_SKIP() << "NEMBREL_SOAK_TICKS is not set";
    ASSERT_TRUE(ok_);
    // One tick before a report tick, so that the simulation has no time to
    // carry the byte elsewhere.
    constexpr int32_t REPORT_TICK = 800;
    constexpr int32_t TICKS = 2000;
    // NEMBREL_SOAK_CATEGORY names one category (ctest runs each as an entry
    // of its own, side by side); without it every category runs in turn.
    const char* only = std::getenv("NEMBREL_SOAK_CATEGORY");
    int32_t runs = 0;
    for (const char* category : {"CHI", "STR", "VEG", "FLY", "PLA", "GAM", "LAY", "TELE"}) {
        if (only != nullptr && std::strcmp(only, category) != 0) continue;
        ++runs;
        SCOPED_TRACE(category);
        const Outcome o = play(TICKS, std::to_string(REPORT_TICK - 1) + ":" + category);
        ASSERT_EQ(o.hostCode, 0) << o.errors;
        ASSERT_EQ(o.clientCode, 0) << o.errors;
        if (startingWith(o.clientReport, "corrupt ").empty()) {
            ADD_FAILURE() << "nothing of the category to flip";
            continue;
        }
        const std::vector<std::string> phases = startingWith(o.hostReport, "phase ");
        const auto host = reportsOf(o.hostReport);
        const auto client = reportsOf(o.clientReport);
        if (phases.empty()) {
            // A report travels unguaranteed. When the one carrying the flip is
            // lost on a busy machine and the simulation writes over the byte
            // before the next, there is nothing left to find: the flip must
            // still show in that tick's sums, and every later report and the
            // saves agree.
            const auto h = host.find(REPORT_TICK);
            const auto c = client.find(REPORT_TICK);
            ASSERT_TRUE(h != host.end() && c != client.end() && h->second != c->second) << "the split was found";
            for (const auto& [tick, line] : host) {
                const auto later = client.find(tick);
                if (tick > REPORT_TICK && later != client.end()) {
                    EXPECT_EQ(line, later->second) << "tick " << tick;
                }
            }
            EXPECT_TRUE(files_.read("host.sav") == files_.read("client.sav")) << "the two saved games differ";
            std::printf("%s: the flipped report was lost and the byte written over before the next\n", category);
            continue;
        }
        // One lost report puts the finding off by a round. Every report
        // after the repair agrees.
        const int32_t repaired = std::atoi(phases.back().c_str() + 6);
        EXPECT_LE(repaired, REPORT_TICK + 3 * 200) << phases.back();
        int32_t later = 0;
        for (const auto& [tick, line] : host) {
            if (tick <= repaired) continue;
            const auto c = client.find(tick);
            if (c == client.end()) continue;
            ++later;
            EXPECT_EQ(line, c->second) << "tick " << tick;
        }
        EXPECT_GT(later, 0) << "reports after the repair";
        if (HasFailure()) {
            std::string shown;
            for (const auto* lines : {&o.hostReport, &o.clientReport}) {
                for (const std::string& l : *lines) shown += l + "\n";
                shown += "---\n";
            }
            ADD_FAILURE() << shown << o.errors;
            return;
        }
        EXPECT_TRUE(files_.read("host.sav") == files_.read("client.sav")) << "the two saved games differ";
    }
    EXPECT_GT(runs, 0) << "NEMBREL_SOAK_CATEGORY names no category";
}

}  // namespace
