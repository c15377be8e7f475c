/*
 * Runs the game in a window on a private X server, so that tests can drive it with events and
 * judge it by its picture. A test calls start, then startUp, and only then runs frames; stop
 * undoes both. The waiting helpers all go through runFrames, which feeds queued events to the
 * game, runs a frame and lets the mixer play. Pictures are read back from the server's screen
 * file, and tests measure them as shares of pixels within a box.
 */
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
#include "app/input.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"

namespace windowtest {

// Sample frames per second: a game frame that took 20 ms plays 20 * 22050 / 1000 = 441 of them.
constexpr size_t MIXER_RATE = 22050;
// Longer than a click on the map remembers the last peep under the pointer.
constexpr uint32_t PEEP_MEMORY_MS = 400;

WindowGame::~WindowGame() { stop(); }

// On failure the cause is left in *reason and sdlStarted_ stays false, so stop leaves the display
// and event source alone.
bool WindowGame::start(int width, int height, std::string* reason) {
    if (!server_.start(width, height, screenDir_.path(), reason)) return false;
    windowtest::useSoftwareDrawing(server_.display());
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

// Standard error is captured from here until stop. GoogleTest allows one such capture at a time,
// so a second startUp needs a stop before it.
void WindowGame::startUp(const CommandLine& line) {
    testing::internal::CaptureStderr();
    runStartup(line);
    startedUp_ = true;
}

// A test may call this before the destructor does: each flag is cleared once its part is undone,
// so the second call only installs the null input backend again. The game shuts down first, while
// the SDL display and events are still installed.
void WindowGame::stop() {
    platform::installInputBackend(platform::nullInputBackend());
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
    // The cap keeps a long pause, such as the gap between two tests, from being rendered in full:
    // at most 200 ms, or 4410 sample frames.
    const size_t frames = static_cast<size_t>(std::min<long long>(ms, 200)) * MIXER_RATE / 1000;
    if (frames == 0) return;
    std::vector<int16_t> stereo(2 * frames);
    gSoundSystem.mixer().render(stereo.data(), frames);
}

}  // namespace

void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        bool quit = false;
        // At most 64 events go into one frame, so a steady stream of them cannot keep the frame
        // from running.
        for (int e = 0; e < 64 && pumpOneEvent(&quit); ++e) {
        }
        runFrame();
        playTheMixer();
    }
}

// Each attempt runs framesFirst frames and gives the server 50 ms to show them. With framesFirst
// at 0 the game stands still while the screen is read again. When all attempts fail, the test is
// marked as failed too.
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

// The condition is looked at before each frame, so one that already holds runs none, and once more
// at the end for what the last frame brought.
bool until(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int f = 0; f < 200000 && std::chrono::steady_clock::now() < deadline; ++f) {
        if (done()) return true;
        runFrames(1);
    }
    return done();
}

bool reachState(int32_t state, int seconds) {
    // Both must match: a state that the game has already asked to leave does not count as reached.
    return until([state] { return gGameMode.state == state && gGameMode.requestedState == state; }, seconds);
}

// When the tries run out, *shot still holds the last picture, which the caller can measure for its
// failure message.
bool shootUntil(const std::string& screenFile, ScreenShot* shot, const std::function<bool(const ScreenShot&)>& drawn,
                int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!shoot(screenFile, shot)) return false;
        if (drawn(*shot)) return true;
    }
    return false;
}

void followPostedPointer() {
    platform::InputBackend input = platform::sdlInputBackend();
    // Only the position is replaced: the game is told the place its own mouse input last recorded,
    // not where the server's pointer stands.
    input.cursorPosition = [](void*, int* x, int* y) {
        *x = gMouseInput.rawX;
        *y = gMouseInput.rawY;
    };
    platform::installInputBackend(input);
}

// The event is only queued here; the game sees it when runFrames next pumps.
void post(platform::EventKind kind, int32_t x, int32_t y) {
    platform::Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    platform::postEvent(e);
}

// Tries points in square rings around (x, y), 8 pixels apart and up to 64 away, so the nearest
// rings come first. On success the pointer is left resting on the point found.
bool pointOnStructure(int32_t structure, int32_t x, int32_t y, int32_t* atX, int32_t* atY) {
    constexpr int32_t REACH = 64;
    constexpr int32_t STEP = 8;
    for (int32_t r = 0; r <= REACH; r += STEP)
        for (int32_t dy = -r; dy <= r; dy += STEP)
            for (int32_t dx = -r; dx <= r; dx += STEP) {
                // Only the ring's edge is new: at r = 16 the point (8, 0) was already tried at r =
                // 8.
                if (std::abs(dx) != r && std::abs(dy) != r) continue;
                post(platform::EventKind::MouseMove, x + dx, y + dy);
                runFrames(2);
                if (gMapView.pickedStructure != structure || gMapView.pickedPeep != 0) continue;
                // A peep passed over on the way would still take a click
                // for a moment: the pointer rests until it is forgotten.
                const uint32_t from = platform::nowMs();
                until([from] { return platform::nowMs() - from > PEEP_MEMORY_MS; }, 5);
                // Frames ran during the wait, so what lies under the pointer may have changed.
                if (gMapView.pickedStructure != structure) continue;
                *atX = x + dx;
                *atY = y + dy;
                return true;
            }
    return false;
}

// The move gets its own frames, so that the game has picked what is under the pointer before the
// press; press and release fall in separate frames.
void postClick(int32_t x, int32_t y) {
    post(platform::EventKind::MouseMove, x, y);
    runFrames(2);
    post(platform::EventKind::LeftDown, x, y);
    runFrames(1);
    post(platform::EventKind::LeftUp, x, y);
    runFrames(2);
}

// Searches row by row, with the end column and row left out. *x and *y are written only when a
// site is found.
bool firstFreeSite(int32_t item, int32_t footprint, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                   int32_t* x, int32_t* y) {
    for (int32_t ty = fromY; ty < toY; ++ty)
        for (int32_t tx = fromX; tx < toX; ++tx) {
            gMapGrid.testStructurePlacement(1, tx, ty, item, 0, footprint, 1, PLACEMENT_FOR_INTERFACE);
            if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
            *x = tx;
            *y = ty;
            return true;
        }
    return false;
}

// Spreads each 5-bit channel over 0 to 255, rounding down: 31 becomes 255 and 8 becomes 8 * 255 /
// 31 = 65.
uint32_t widened(uint16_t c) {
    const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
}

// Each channel must be within the tolerance by itself, the bound included: 65 against 96 differs
// by 31, which passes at 40 and fails at 24.
bool closeTo(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

// The box's right and bottom edges are left out. Pixels off the screen are not counted at all, so
// the share is of the visible part, and 0 when there is none.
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

// Any difference in a pixel counts, however slight, and only pixels that both shots have are
// compared.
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

// Copies the screen file as it stands now, not a ScreenShot the caller holds, so call it before
// running more frames. A failed copy is ignored and the path returned all the same.
std::string keepShot(const std::string& screenFile, const std::string& name) {
    const std::string saved = testing::TempDir() + "nembrel_" + name + ".xwd";
    std::error_code ignored;
    std::filesystem::copy_file(screenFile, saved, std::filesystem::copy_options::overwrite_existing, ignored);
    return saved;
}

}  // namespace windowtest
