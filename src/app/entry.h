#pragma once
// The whole life of the process: start-up, the frame loop and shutdown.
#include <string>

#include "app/command_line.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "platform/netsession.h"
#include "platform/url_opener.h"

struct GamePlatform {
    platform::EventSource events;
    platform::ClockSource clock;
    platform::DisplayBackend display;
    platform::InputBackend input = platform::nullInputBackend();
    platform::AudioDevice audio = platform::nullAudioDevice();
    platform::UrlOpener urlOpener = platform::noUrlOpener();
    platform::NetBackend net = platform::nullNetBackend();
};

// Runs the game and returns the process exit code: 0 after a normal end,
// -1 when the graphics engine could not be constructed, 2 when the data
// folder is missing.
int runGame(const GamePlatform& platform, const CommandLine& commandLine);

// The parts of runGame, for tests.
void runStartup(const CommandLine& commandLine);
void runMainLoop();
void runFrame();
void runIdle();
void runShutdown();
// The developer start of a map after start-up: the map loaded and started,
// game state 14 requested; false, with the path and the reason on standard
// error, when it is missing or refused.
bool startMapFromCommandLine(const std::string& name);
// --editor: the editors' map selection in open mode.
void startEditorFromCommandLine();
// The end-of-mission fade over the back buffer, from the fade counter.
void drawEndOfMissionFade();
// Darkening level of fade counter values 240-271.
int32_t fadeLevelForCounter(int32_t counter);
