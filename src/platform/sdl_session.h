#pragma once
// Start and end of the SDL library for the whole process.
namespace platform {

// Chooses SDL's dummy video and audio drivers when no display is there to
// use (no driver asked for and neither DISPLAY nor WAYLAND_DISPLAY set).
// Returns true when the drivers were switched to the dummy ones.
bool chooseHeadlessDriversIfNeeded();

// SDL_Init for video, events and timers; false (with a message on standard
// error) when SDL cannot start.
bool startSdl();
void stopSdl();
bool sdlStarted();

}  // namespace platform
