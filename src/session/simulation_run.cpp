/*
 * Runs the game without a screen: it opens a map or a saved game, steps it tick by tick, prints
 * checksum lines of its state and can save the result. Time comes from the game's own tick counter
 * through a replaced clock, so the pace of the machine does not enter into it. Before each tick
 * the loop queues the scripted chores that are due, then runs the chores and the world tick.
 * Everything works on the global game objects, so a map or save has to be opened before enterGame
 * and the first tick. Settings with game options go to the network runner instead.
 */
#include "session/simulation_run.h"

#include <cinttypes>
#include <cstring>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "app/save_format.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/dcl.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "world/map_files.h"
#include "world/map_grid.h"

namespace sim {

namespace {

constexpr int32_t GAME_STATE = 14;
// A script is a developer's text: far below this.
constexpr size_t CHORE_SCRIPT_LIMIT = 16u << 20;

// The blocks only the view writes: its scroll words, the light map and its
// own data. They are reported as zeros, as they are left out of every
// comparison of two machines.
bool isViewBlock(int16_t id) { return id == 3044 || id == 3045 || id == 3101 || id == 4032; }

// The runner's time: the game tick times the tick at rate 40, so that a
// run, and a run continued from its save, sees the same clock whatever the
// machine does meanwhile.
constexpr uint32_t TICK_MS = 25;
// The cast comes before the product, so a long run wraps round as unsigned arithmetic does: tick
// 40 gives 1000 ms, and tick 171,798,692 gives 4.
uint32_t tickMilliseconds(void*) { return static_cast<uint32_t>(gGameMode.gameTick) * TICK_MS; }
// Widened to 64 bits before the product, so this one does not wrap where the millisecond clock
// does.
uint64_t tickCounter(void*) { return static_cast<uint64_t>(static_cast<uint32_t>(gGameMode.gameTick)) * TICK_MS; }
uint64_t tickCounterFrequency(void*) { return 1000; }
int noonHour(void*) { return 12; }

// Feeds the zeros through in pieces of up to 4096 bytes, carrying the running value along: 10,000
// bytes go as 4096, 4096 and 1808. The inversion comes once, after the last piece; a size of 0
// gives 0.
uint32_t crcOfZeros(size_t size) {
    static const uint8_t zeros[4096] = {};
    uint32_t running = 0xFFFFFFFFu;
    while (size > 0) {
        const size_t n = size < sizeof zeros ? size : sizeof zeros;
        running = platform::dcl::crc32(zeros, n, running);
        size -= n;
    }
    return ~running;
}

}  // namespace

platform::ClockSource tickClock() {
    platform::ClockSource clock;
    clock.milliseconds = tickMilliseconds;
    clock.counter = tickCounter;
    clock.counterFrequency = tickCounterFrequency;
    clock.localHour = noonHour;
    return clock;
}

// Chores run ahead of the world tick, so one queued for the current tick can act before the world
// moves on.
void runOneTick() {
    app::traceStep("MultiplayerManager::runDueChores");
    gMultiplayerManager.runDueChores();
    app::traceStep("GameSession::worldTick");
    gGameSession.worldTick();
}

bool openMap(const std::string& name, std::string* why) {
    if (!loadMapFile(name, why)) return false;
    // A map runs without a mission's events.
    gMissionManager.playWithoutEvents();
    return true;
}

bool openSavedGame(const std::string& path, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!platform::readHostFile(path, &bytes, SAVE_FILE_LIMIT)) {
        *why = "cannot read the file";
        return false;
    }
    SaveBlockList list;
    buildGameStateBlockList(list);
    if (!gSaveDataFile.readFromBytes(list.entries(), bytes.data(), bytes.size(), false)) {
        *why = gSaveDataFile.lastErrorText;
        return false;
    }
    // Reached only once the blocks have been read, since play starts on the map they carry.
    gMapGrid.startMapPlay();
    return true;
}

void enterGame() {
    gGameMode.state = GAME_STATE;
    gGameMode.gameRunning = 1;
}

bool saveGame(const std::string& path, std::string* why) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    if (!gSaveDataFile.writeToBytes(list.entries(), bytes)) {
        *why = gSaveDataFile.lastErrorText;
        return false;
    }
    if (!platform::writeHostFile(path, bytes.data(), bytes.size())) {
        *why = "cannot write the file";
        return false;
    }
    return true;
}

std::string reportLine() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    // The blocks as a save writes them: their before-save hooks first.
    for (int i = 0; i < list.count(); ++i) {
        // The hooks have a loop of their own, so that a hook which changes another block's data is
        // done before any checksum is taken.
        const SaveBlockEntry& e = list.entries()[i];
        if (e.skip == 0 && e.beforeSave != nullptr) e.beforeSave();
    }
    std::string line = "tick " + std::to_string(gGameMode.gameTick);
    char field[32];
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        if (e.skip != 0) continue;
        const uint32_t crc = isViewBlock(e.blockId) ? crcOfZeros(e.size) : platform::dcl::crc32Of(e.data, e.size);
        std::snprintf(field, sizeof field, " %d:%08" PRIx32, static_cast<int>(e.blockId), crc);
        line += field;
    }
    return line;
}

// `next` is the caller's place in the script and only moves forward. With chores due at 5, 5 and
// 9, tick 5 takes two and leaves it at 2. The loop stops at the first chore still to come, so the
// list has to be in order of due tick.
void queueDueChores(const std::vector<ScriptedChore>& chores, size_t* next) {
    MultiplayerManager& m = gMultiplayerManager;
    const int32_t tick = gGameMode.gameTick;
    while (*next < chores.size() && chores[*next].dueTick <= tick) {
        const ScriptedChore& c = chores[*next];
        // Stepped before the late check, so a chore left out is not met again.
        ++*next;
        if (c.dueTick < tick) {
            std::fprintf(stderr, "nembrel_sim: line %d was due at tick %d, before the game's tick %d: left out\n",
                         static_cast<int>(c.line), static_cast<int>(c.dueTick), static_cast<int>(tick));
            continue;
        }
        // The words travel in the manager's shared argument array, so they must be in place before
        // either call below.
        for (int32_t w = 0; w < CHORE_SCRIPT_WORDS; ++w) m.choreArgs[w] = c.words[w];
        // In a network session the local player's chores go out as that
        // player's own; outside one the queue takes them for any player.
        if (m.sessionOpen != 0 && c.player == m.localPlayer) m.issueChore(c.type);
        else m.queueScriptedChore(c.dueTick, c.player, c.type);
    }
}

bool readChoreScript(const RunSettings& settings, std::vector<ScriptedChore>* chores) {
    if (settings.chores.empty()) return true;
    std::vector<uint8_t> text;
    // A text that fills the limit is refused like one that cannot be read.
    if (!platform::readHostFile(settings.chores, &text, CHORE_SCRIPT_LIMIT) || text.size() >= CHORE_SCRIPT_LIMIT) {
        std::fprintf(stderr, "nembrel_sim: cannot read the chore script %s\n", settings.chores.c_str());
        return false;
    }
    ChoreScriptError error;
    if (!parseChoreScript(text.data(), text.size(), chores, &error)) {
        std::fprintf(stderr, "nembrel_sim: %s:%d: %s\n", settings.chores.c_str(), static_cast<int>(error.line),
                     error.why.c_str());
        return false;
    }
    return true;
}

// Returns 0 when done, 1 when only the save failed, and 2 when the run could not start.
int runSimulation(const RunSettings& settings, std::FILE* report) {
    if (!settings.gameOptions.empty()) return runNetworkSimulation(settings, report);
    // Equal means both are given or neither is.
    if (settings.map.empty() == settings.load.empty()) {
        std::fprintf(stderr, "nembrel_sim: give one of --map NAME and --load FILE\n");
        return 2;
    }
    if (settings.ticks < 0) {
        std::fprintf(stderr, "nembrel_sim: --ticks takes a count of 0 or more\n");
        return 2;
    }
    // Set before the map or save is opened, so that loading already reads the tick clock; it stays
    // in force until the function returns.
    platform::ScopedClock clock(tickClock());
    std::vector<ScriptedChore> chores;
    if (!readChoreScript(settings, &chores)) return 2;
    std::string why;
    const bool opened = settings.map.empty() ? openSavedGame(settings.load, &why) : openMap(settings.map, &why);
    if (!opened) {
        std::fprintf(stderr, "nembrel_sim: cannot open %s: %s\n",
                     settings.map.empty() ? settings.load.c_str() : settings.map.c_str(), why.c_str());
        return 2;
    }
    enterGame();
    size_t next = 0;
    // Counts ticks to run, not a tick to reach: a save at tick 500 with 100 ticks asked for goes
    // on from 500.
    for (int32_t i = 0; i < settings.ticks; ++i) {
        queueDueChores(chores, &next);
        const int32_t tickBefore = gGameMode.gameTick;
        runOneTick();
        // A line is printed only when the tick number moved and the session's cycle stands at step
        // 0.
        if (gGameMode.gameTick != tickBefore && gGameSession.cycleStep == 0)
            std::fprintf(report, "%s\n", reportLine().c_str());
    }
    if (!settings.save.empty() && !saveGame(settings.save, &why)) {
        std::fprintf(stderr, "nembrel_sim: cannot save %s: %s\n", settings.save.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sim
