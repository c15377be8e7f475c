// The program: reads its command line and runs the game on the real platform.
#include <cstdio>

#include "app/command_line.h"
#include "app/entry.h"
#include "platform/sdl_session.h"

// Returns 0 after printing help, 2 for a command line error, 1 if SDL does not start, and
// otherwise the game's own code.
int main(int argc, char** argv) {
    CommandLine commandLine = parseProgramArguments(argc, argv);
    // Help is tested before the error, so a command line with both prints the usage to stdout and
    // succeeds.
    if (commandLine.help) {
        std::fputs(commandLineUsage(), stdout);
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "nembrel: %s\n%s", commandLine.error.c_str(), commandLineUsage());
        return 2;
    }
    platform::chooseHeadlessDriversIfNeeded();
    GamePlatform gamePlatform{platform::sdlEventSource(), platform::systemClock(), platform::sdlDisplayBackend(),
                              platform::sdlInputBackend(), platform::sdlAudioDevice(),
                              platform::xdgUrlOpener(), platform::enetNetBackend()};
    // A failed start returns here, so stopSdl is reached only after a successful one.
    if (!platform::startSdl()) return 1;
    int code = runGame(gamePlatform, commandLine);
    platform::stopSdl();
    return code;
}
