#include "window_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <thread>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "support/game_reset.h"

namespace windowtest {

constexpr size_t MIXER_RATE = 22050;

WindowGame::~WindowGame() { stop(); }

bool WindowGame::start(int width, int height, std::string* reason) {
    if (!server_.start(width, height, screenDir_.path(), reason)) return false;
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");
    support::resetGame();
    folders_ = std::make_unique<support::GameFolders>();
    if (!datakit::writeDataKit(folders_->data().path())) {
        *reason = "the data kit could not be written";
        return false;
    }
    support::resetGame();
    if (!platform::startSdl()) {
        *reason = "SDL does not start on the server";
        return false;
    }
    sdlStarted_ = true;
    gDisplay.installBackend(platform::sdlDisplayBackend());
    platform::installEventSource(platform::sdlEventSource());
    buildDefinitions();
    gTextTable.load();
    return true;
}

void WindowGame::startUp(const CommandLine& line) {
    testing::internal::CaptureStderr();
    runStartup(line);
    startedUp_ = true;
}

void WindowGame::stop() {
    if (startedUp_) {
        testing::internal::GetCapturedStderr();
        runShutdown();
        startedUp_ = false;
    }
    if (sdlStarted_) {
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installEventSource(platform::emptyEventSource());
        sdlStarted_ = false;
    }
}

namespace {

// The tests open no sound device: after each frame the mixer plays the
// time the frame took, as a device would, so that voices end.
void playTheMixer() {
    static auto last = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    last = now;
    const size_t frames = static_cast<size_t>(std::min<long long>(ms, 200)) * MIXER_RATE / 1000;
    if (frames == 0) return;
    std::vector<int16_t> stereo(2 * frames);
    gSoundSystem.mixer().render(stereo.data(), frames);
}

}  // namespace

void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        bool quit = false;
        for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
        }
        runFrame();
        playTheMixer();
    }
}

bool shoot(const std::string& screenFile, ScreenShot* shot, int framesFirst) {
    std::string reason;
    for (int attempt = 0; attempt < 20; ++attempt) {
        runFrames(framesFirst);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (readScreenShot(screenFile, shot, &reason)) return true;
    }
    ADD_FAILURE() << "no screen shot: " << reason;
    return false;
}

bool until(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int f = 0; f < 200000 && std::chrono::steady_clock::now() < deadline; ++f) {
        if (done()) return true;
        runFrames(1);
    }
    return done();
}

bool reachState(int32_t state, int seconds) {
    return until([state] { return gGameMode.state == state && gGameMode.requestedState == state; }, seconds);
}

bool shootUntil(const std::string& screenFile, ScreenShot* shot, const std::function<bool(const ScreenShot&)>& drawn,
                int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!shoot(screenFile, shot)) return false;
        if (drawn(*shot)) return true;
    }
    return false;
}

uint32_t widened(uint16_t c) {
    const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
}

bool closeTo(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

double shareOfColour(const ScreenShot& s, const Box& b, uint32_t colour, int tolerance) {
    int hits = 0, total = 0;
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x) {
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            ++total;
            if (closeTo(s.at(x, y), colour, tolerance)) ++hits;
        }
    }
    return total == 0 ? 0 : static_cast<double>(hits) / total;
}

double changedShare(const ScreenShot& a, const ScreenShot& b, const Box& box) {
    int changed = 0, total = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height || x >= b.width || y >= b.height) continue;
            ++total;
            if (a.at(x, y) != b.at(x, y)) ++changed;
        }
    }
    return total == 0 ? 0 : static_cast<double>(changed) / total;
}

std::string keepShot(const std::string& screenFile, const std::string& name) {
    const std::string saved = testing::TempDir() + "nembrel_" + name + ".xwd";
    std::error_code ignored;
    std::filesystem::copy_file(screenFile, saved, std::filesystem::copy_options::overwrite_existing, ignored);
    return saved;
}

}  // namespace windowtest
