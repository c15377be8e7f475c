/*
 * Keeps one process-wide SDL start and stop behind a flag, and can first point SDL at its dummy
 * drivers through the environment, which has to happen before startSdl().
 */
#include "platform/sdl_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
bool gSdlStarted = false;
}

bool chooseHeadlessDriversIfNeeded() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && driver[0] != '\0') return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0')) return false;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // An audio driver that is already named is kept. An empty SDL_VIDEODRIVER, by contrast, counts
    // as unset and is overwritten.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

bool startSdl() {
    if (gSdlStarted) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "nembrel: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    gSdlStarted = true;
    return true;
}

void stopSdl() {
    if (!gSdlStarted) return;
    SDL_Quit();
    gSdlStarted = false;
}

bool sdlStarted() { return gSdlStarted; }

}  // namespace platform
