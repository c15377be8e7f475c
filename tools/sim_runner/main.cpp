// nembrel_sim: the simulation without a window or sound.
//
//   nembrel_sim [--data DIR] [--user DIR] (--map NAME | --load FILE)
//               [--ticks N] [--chores FILE] [--save FILE]
//               [+host PORT | +connect HOST[:PORT]] [--port-file FILE]
//               [--name NAME] [--seed N] [--limit SECONDS] [--trace-chores]
//               [--soak-seed N] [--soak-report FILE] [--corrupt TICK:CATEGORY]
//               [--clock-factor K]
//
// Report lines go to standard output, diagnostics to standard error. Exit
// code 0 done, 2 a bad argument, script or file, 1 a failed save.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/definitions.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "platform/netsession.h"
#include "session/simulation_run.h"
#include "session/simulation_soak.h"

namespace {

// Turns the command line into one sim::RunSettings, prepares the state the whole process shares
// and hands over to sim::runSimulation, whose result becomes the exit code. main reads the
// arguments from left to right, so a repeated option overwrites its earlier value, and the first
// bad one ends the program with 2 before the definitions or texts are set up. Numeric values pass
// through parseCount. The two folders wait in local strings until the whole line has parsed; only
// then are they set, the data folder tested, and the definitions, text table and network backend
// put in place for the run.
const char USAGE[] =
    "usage: nembrel_sim [--data DIR] [--user DIR] (--map NAME | --load FILE)\n"
    "                   [--ticks N] [--chores FILE] [--save FILE]\n"
    "  --map NAME     start the map maps\\NAME.map\n"
    "  --load FILE    start the saved game FILE\n"
    "  --ticks N      run N world ticks (0)\n"
    "  --chores FILE  replay the chore script FILE (due tick, player, type, words)\n"
    "  --save FILE    write the game as it ends to FILE\n"
    "                   [+host PORT | +connect HOST[:PORT]] [--port-file FILE]\n"
    "                   [--name NAME] [--seed N] [--limit SECONDS] [--trace-chores]\n"
    "  +host PORT     host a network game on 127.0.0.1 (0: a free port) and start\n"
    "                 --map on it once another run has joined\n"
    "  +connect HOST[:PORT]  join it; without a port, the one in --port-file\n"
    "  --port-file FILE  the host writes the port it bound there\n"
    "  --name NAME    the player's name in the network game\n"
    "  --seed N       the host's seed for the new game's random table (1)\n"
    "  --limit S      a network run gives up after S seconds (120)\n"
    "  --trace-chores a line for every queued chore run, with its tick\n"
    "  --soak-seed N  every few ticks a game action of the local player drawn\n"
    "                 from seed N, some of them hostile on purpose (0: none)\n"
    "  --soak-report FILE  every checksum report and phase change\n"
    "  --corrupt TICK:CATEGORY  flip one byte of the category (CHI, STR, VEG,\n"
    "                 PLA, GAM, LAY, FLY, TELE) on this side at the tick\n"
    "  --clock-factor K  the run's clock K (1-50) times faster than real time\n";

// Accepts a whole decimal number from 0 to 100000000 and leaves *out untouched on failure. strtol
// stops at the first character it cannot use: for "12x" end points at the x, and for an empty
// value end still equals text, so both are refused. A number too big for long comes back clamped
// to the limit of long, which the range test refuses too, so the cast to int loses nothing.
bool parseCount(const char* text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 100000000L) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    sim::RunSettings settings;
    std::string dataRoot;
    std::string userRoot;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--trace-chores") == 0) {
            settings.traceChores = true;
            continue;
        }
        // From here on an option needs a value, so a flag without one has to be handled above this
        // test. The next argument is taken whatever it looks like: in "--name --help" the second
        // word becomes the player's name.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "nembrel_sim: %s needs a value\n%s", arg, USAGE);
            return 2;
        }
        const char* value = argv[++i];
        if (std::strcmp(arg, "--data") == 0) {
            dataRoot = value;
        } else if (std::strcmp(arg, "--user") == 0) {
            userRoot = value;
        } else if (std::strcmp(arg, "--map") == 0) {
            settings.map = value;
        } else if (std::strcmp(arg, "--load") == 0) {
            settings.load = value;
        } else if (std::strcmp(arg, "--chores") == 0) {
            settings.chores = value;
        } else if (std::strcmp(arg, "--save") == 0) {
            settings.save = value;
        } else if (std::strcmp(arg, "+host") == 0 || std::strcmp(arg, "+connect") == 0) {
            // Option and value are joined again into one string, such as "+host 0", so the run can
            // still tell hosting from joining.
            settings.gameOptions = std::string(arg) + " " + value;
        } else if (std::strcmp(arg, "--port-file") == 0) {
            settings.portFile = value;
        } else if (std::strcmp(arg, "--name") == 0) {
            settings.playerName = value;
        } else if (std::strcmp(arg, "--seed") == 0 || std::strcmp(arg, "--limit") == 0) {
            int n = 0;
            if (!parseCount(value, &n)) {
                std::fprintf(stderr, "nembrel_sim: %s takes a count, not %s\n", arg, value);
                return 2;
            }
            // The third character tells the two options of this branch apart: 's' in "--seed", 'l'
            // in "--limit". Another option added to the branch needs a test of its own.
            if (arg[2] == 's') settings.seed = static_cast<uint32_t>(n);
            else settings.limitSeconds = n;
        } else if (std::strcmp(arg, "--soak-seed") == 0 || std::strcmp(arg, "--clock-factor") == 0) {
            int n = 0;
            // Only "--clock-factor" has a 'c' at index 2, so the range 1 to 50 binds it alone and
            // "--soak-seed 0" still passes.
            if (!parseCount(value, &n) || (arg[2] == 'c' && (n < 1 || n > 50))) {
                std::fprintf(stderr, "nembrel_sim: %s takes a count, not %s\n", arg, value);
                return 2;
            }
            if (arg[2] == 's') settings.soakSeed = static_cast<uint32_t>(n);
            else settings.clockFactor = static_cast<uint32_t>(n);
        } else if (std::strcmp(arg, "--soak-report") == 0) {
            settings.soakReport = value;
        } else if (std::strcmp(arg, "--corrupt") == 0) {
            const char* colon = std::strchr(value, ':');
            int tick = 0;
            // "500:CHI" splits into the count "500" and the name "CHI". The null test must stay
            // first, since both other operands use colon.
            if (colon == nullptr || !parseCount(std::string(value, colon).c_str(), &tick) ||
                !sim::soakCategoryFromName(colon + 1, &settings.corruptCategory)) {
                std::fprintf(stderr, "nembrel_sim: --corrupt takes TICK:CATEGORY, not %s\n", value);
                return 2;
            }
            settings.corruptTick = tick;
        } else if (std::strcmp(arg, "--ticks") == 0) {
            if (!parseCount(value, &settings.ticks)) {
                std::fprintf(stderr, "nembrel_sim: --ticks takes a count, not %s\n", value);
                return 2;
            }
        } else {
            std::fprintf(stderr, "nembrel_sim: unknown option %s\n%s", arg, USAGE);
            return 2;
        }
    }
    // An empty string means the option was not given and keeps the platform's own root. Both roots
    // have to be set before the folder test below, which asks for the data root in force.
    if (!dataRoot.empty()) platform::setDataRoot(dataRoot);
    if (!userRoot.empty()) platform::setUserRoot(userRoot);
    if (!platform::isDirectory(platform::dataRoot())) {
        std::fprintf(stderr, "nembrel_sim: the data folder %s does not exist (give it with --data DIR)\n",
                     platform::dataRoot().c_str());
        return 2;
    }
    buildDefinitions();
    gTextTable.load();
    platform::installNetBackend(platform::enetNetBackend());
    return sim::runSimulation(settings, stdout);
}
