// The headless runner in a network game: two runs on one machine, one the
// host and one joining it, play the same map through the session as two
// games would, each running the ticks the regulator deals out in real
// time, and each saving its game at the same last tick.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "session/simulation_run.h"
#include "session/simulation_soak.h"
#include "ui/text_entry.h"

namespace sim {

namespace {

constexpr uint32_t FRAME_SLEEP_MS = 2;
constexpr uint32_t PORT_FILE_WAIT_MS = 30000;
constexpr size_t PORT_FILE_LIMIT = 16;
constexpr char LOOPBACK_ADDRESS[] = "127.0.0.1";
constexpr int32_t PLAYER_NAME_FIELD = 0;

uint64_t realMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Waits for the host's run to write the port it bound.
bool readPortFile(const std::string& path, uint16_t* port) {
    const uint64_t start = realMs();
    while (realMs() - start < PORT_FILE_WAIT_MS) {
        std::vector<uint8_t> bytes;
        if (platform::readHostFile(path, &bytes, PORT_FILE_LIMIT) && !bytes.empty()) {
            bytes.push_back(0);
            *port = portFromText(reinterpret_cast<const char*>(bytes.data()));
            return *port != 0;
        }
        platform::sleepMs(10);
    }
    return false;
}

// Each chore of the ring that ran, with the tick it ran at: the two runs
// print the same lines when they ran the same chores at the same ticks.
void traceRingChore(void* context, const char* step) {
    static constexpr char DONE[] = "MultiplayerManager::choreDone(";
    if (std::strncmp(step, DONE, sizeof DONE - 1) != 0) return;
    if (gMultiplayerManager.currentSlot >= CHORE_RING_SLOTS) return;
    std::fprintf(static_cast<std::FILE*>(context), "tick %d %s\n", static_cast<int>(gGameMode.gameTick), step);
}

// Every other player present has reported a tick of the end or later.
bool othersReached(int32_t tick) {
    const MultiplayerManager& m = gMultiplayerManager;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        // A player gone (its departure issued) has nothing more to wait for.
        if (s == m.localPlayer || !m.isPlayerPresent(s) || m.droppedFlags[s] != 0) continue;
        if (m.reportedTick[s] - m.pingRecords[s].averageHalfTickDifference < tick) return false;
    }
    return true;
}

void reportSession(std::FILE* report) {
    const MultiplayerManager& m = gMultiplayerManager;
    int32_t present = 0;
    int32_t named = 0;
    int32_t versions = 0;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        present += m.isPlayerPresent(s) ? 1 : 0;
        named += m.isPlayerPresent(s) && m.nameKnown[s] != 0 ? 1 : 0;
        versions += m.isPlayerPresent(s) && m.versionWords[s] != 0 ? 1 : 0;
    }
    std::fprintf(report, "session local %d host %d players %d named %d versions %d\n", static_cast<int>(m.localPlayer),
                 static_cast<int>(m.isHost), static_cast<int>(present), static_cast<int>(named),
                 static_cast<int>(versions));
}

}  // namespace

int runNetworkSimulation(const RunSettings& settings, std::FILE* report) {
    const bool hosting = startsWith(settings.gameOptions, "+host");
    if (!hosting && !startsWith(settings.gameOptions, "+connect")) {
        std::fprintf(stderr, "nembrel_sim: a network run takes \"+host PORT\" or \"+connect HOST[:PORT]\"\n");
        return 2;
    }
    if (hosting && settings.map.empty()) {
        std::fprintf(stderr, "nembrel_sim: the host's run needs --map NAME\n");
        return 2;
    }
    if (!settings.load.empty() || settings.ticks < 0 || settings.limitSeconds <= 0) {
        std::fprintf(stderr, "nembrel_sim: a network run starts a map, for a count of ticks and a time limit\n");
        return 2;
    }
    std::vector<ScriptedChore> chores;
    if (!readChoreScript(settings, &chores)) return 2;

    SoakRun soak(settings);
    if (!soak.ready()) {
        std::fprintf(stderr, "nembrel_sim: cannot write %s\n", settings.soakReport.c_str());
        return 2;
    }
    platform::ScopedClock clock(soak.clock());
    MultiplayerManager& m = gMultiplayerManager;
    platform::copyBounded(m.bindAddress, sizeof m.bindAddress, LOOPBACK_ADDRESS);
    m.anyFreePort = 1;
    if (!settings.playerName.empty())
        gTextEntryManager.setFieldText(PLAYER_NAME_FIELD, settings.playerName.c_str());
    std::string options = settings.gameOptions;
    if (!hosting && !settings.portFile.empty() && options.find(':') == std::string::npos) {
        uint16_t port = 0;
        if (!readPortFile(settings.portFile, &port)) {
            std::fprintf(stderr, "nembrel_sim: no port in %s\n", settings.portFile.c_str());
            return 2;
        }
        options += ":" + std::to_string(port);
    }
    m.parseCommandLine(options.c_str());
    if (m.sessionOpen == 0) {
        std::fprintf(stderr, "nembrel_sim: no network session (%s)\n", options.c_str());
        return 2;
    }
    if (hosting) {
        const std::string port = std::to_string(m.boundPort);
        if (!settings.portFile.empty() && !platform::writeHostFile(settings.portFile, port.data(), port.size())) {
            std::fprintf(stderr, "nembrel_sim: cannot write %s\n", settings.portFile.c_str());
            m.shutdownNetwork();
            return 2;
        }
        platform::copyBounded(m.pendingMapName, sizeof m.pendingMapName, settings.map);
        m.pendingMapSeed = settings.seed;
    }
    if (settings.traceChores) app::setTraceObserver(traceRingChore, report);

    int code = 2;
    bool entered = false;
    bool saved = false;
    size_t next = 0;
    const uint64_t start = realMs();
    uint64_t frameStart = start;
    while (realMs() - start < static_cast<uint64_t>(settings.limitSeconds) * 1000) {
        const uint64_t now = realMs();
        gFrameTimer.elapsedMs = static_cast<uint32_t>(now - frameStart) * settings.clockFactor;
        frameStart = now;
        m.receivePackets();
        m.serviceSessionStart();
        if (m.sessionOpen == 0) {
            std::fprintf(stderr, "nembrel_sim: the session has ended\n");
            break;
        }
        if (!entered && m.networkGamesStarted > 0) {
            enterGame();
            entered = true;
            reportSession(report);
        }
        if (entered && !saved) {
            const int32_t ticks = m.computeTicksThisFrame(m.localPlayer);
            const uint64_t ticksStart = realMs();
            int32_t ran = 0;
            for (; ran < ticks && gGameMode.gameTick < settings.ticks && m.sessionOpen != 0; ++ran) {
                queueDueChores(chores, &next);
                soak.beforeTick();
                runOneTick();
                soak.afterTick();
                m.receivePackets();
            }
            if (ran > 0) {
                gGameMode.averageTickMs = static_cast<uint32_t>((realMs() - ticksStart) / static_cast<uint64_t>(ran));
                m.serviceConnection();
            }
            if (gGameMode.gameTick >= settings.ticks) {
                std::string why;
                saved = true;
                code = settings.save.empty() || saveGame(settings.save, &why) ? 0 : 1;
                if (code != 0) std::fprintf(stderr, "nembrel_sim: cannot save %s: %s\n", settings.save.c_str(), why.c_str());
                // The others hear of the end at once.
                m.sendStatusAndDecay();
            }
        } else if (saved) {
            // Done: this run keeps telling its tick until the other has
            // reached the end too, so that neither leaves the other short.
            m.serviceConnection();
            if (othersReached(settings.ticks)) break;
        }
        platform::sleepMs(FRAME_SLEEP_MS);
    }
    if (!saved) std::fprintf(stderr, "nembrel_sim: the network game did not reach tick %d\n", settings.ticks);
    std::fprintf(report, "latency %d\n", static_cast<int>(m.choreLatency));
    soak.finish(report, realMs() - start);
    app::setTraceObserver(nullptr, nullptr);
    m.shutdownNetwork();
    return saved ? code : 2;
}

}  // namespace sim
