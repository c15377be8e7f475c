#pragma once
// The simulation as a library, headless: what the developer runner
// (tools/sim_runner, `nembrel_sim`), the determinism tests and the
// benchmarks drive. It opens a map or a saved game through the world's own
// load path and map start, runs ticks exactly as the frame loop runs them,
// reports the blocks at every report tick and writes the final save.
//
//   sim::openMap("sample", &why);
//   sim::enterGame();
//   for (int i = 0; i < 1000; ++i) sim::runOneTick();
//   sim::saveGame("/tmp/end.sav", &why);
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "session/chore_script.h"

namespace sim {

// The runner's clock: the game tick times 25 ms, so that a run and a run
// continued from its save see the same time.
platform::ClockSource tickClock();

// One simulation tick as the frame loop runs it: the chores that have
// fallen due, then the world tick. The frame loop calls this very function,
// so the two cannot drift apart.
void runOneTick();

// The map "maps\NAME.map" (user root first, then the data root) loaded and
// started as the game's --map start does; false with the reason.
bool openMap(const std::string& name, std::string* why);
// A saved game of a host path loaded and started; false with the reason,
// the world as it was.
bool openSavedGame(const std::string& path, std::string* why);
// The loaded world becomes the running game (the map's game state).
void enterGame();
// The game as a save writes it, to a host path (through a temporary file
// renamed over the old one).
bool saveGame(const std::string& path, std::string* why);

// The report of the current tick: "tick N" and, for each block of the
// game-state list in its order, " ID:CRC" with the CRC-32 of the block as
// the save writes it (the view's blocks written as zeros).
std::string reportLine();

// Queues the chores of the script that fall due at the current game tick,
// from *next on; *next moves past them.
void queueDueChores(const std::vector<ScriptedChore>& chores, size_t* next);

struct RunSettings {
    std::string map;       // --map NAME
    std::string load;      // --load FILE
    int32_t ticks = 0;     // --ticks N
    std::string chores;    // --chores FILE
    std::string save;      // --save FILE
    // A network game: "+host PORT" or "+connect HOST[:PORT]" as the game
    // takes them (the session listens on 127.0.0.1 only, port 0 a free
    // one); the host writes the port it bound to portFile, a joining run
    // without a port reads it from there.
    std::string gameOptions;
    std::string portFile;     // --port-file FILE
    std::string playerName;   // --name NAME
    uint32_t seed = 1;        // --seed N, the host's new game
    int32_t limitSeconds = 120;  // --limit S: a network run gives up after this
    bool traceChores = false;    // --trace-chores: a line per queued chore run
    // The soak of a network run: --soak-seed N (0 none) for the stream of
    // game actions, --soak-report FILE for the checksum reports and phase
    // changes, --corrupt TICK:CATEGORY for one flipped byte on this side,
    // --clock-factor K for a clock K times faster than real time.
    uint32_t soakSeed = 0;
    std::string soakReport;
    int32_t corruptTick = -1;
    int32_t corruptCategory = -1;
    uint32_t clockFactor = 1;
};

// The run's chore script (none without --chores); false, with the file
// and line on standard error, when it cannot be read.
bool readChoreScript(const RunSettings& settings, std::vector<ScriptedChore>* chores);

// A network run: the session opened through the installed backend, the
// host's game started on the map once the other run has joined, the ticks
// run in real time as the regulator deals them out, the save at the last
// tick, and the run ends once the other run has reached it too.
int runNetworkSimulation(const RunSettings& settings, std::FILE* report);

// The whole run as nembrel_sim makes it: open, read the chore script (a
// bad line stops before the first tick), run with a report line at every
// report tick (each tick whose cycle step wrapped to 0) to `report`, save.
// The exit code: 0 done, 2 a bad argument, script or file, 1 a failed save.
int runSimulation(const RunSettings& settings, std::FILE* report);

}  // namespace sim
