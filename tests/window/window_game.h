#pragma once
// The game in a real window on a private X server, as the window tests
// start it: the server, SDL on it, the data kit in fresh folders, the
// definitions, the text table and the start-up; and the screen read back
// with the colour tests the screenshots need.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/events.h"
#include "support/game_folders.h"
#include "support/temp_dir.h"
#include "xvfb_screen.h"

namespace windowtest {

class WindowGame {
public:
    WindowGame() = default;
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // The server of width x height, SDL and the kit; false (with the
    // reason) when the server cannot start, for the test to skip. SDL stays
    // bound to the first server it opened: one game a process.
    bool start(int width, int height, std::string* reason);
    // The game's start-up with the command line, its messages kept off the
    // test's output until stop.
    void startUp(const CommandLine& line);
    // The game shut down and the doubles put back.
    void stop();

    const std::string& screenFile() const { return server_.screenFile(); }
    const support::GameFolders& folders() const { return *folders_; }

private:
    support::TempDir screenDir_;
    PrivateXvfb server_;
    std::unique_ptr<support::GameFolders> folders_;
    bool sdlStarted_ = false;
    bool startedUp_ = false;
};

// Frames of the game with the window's events handled, the mixer playing
// in their time.
void runFrames(int count);
// The screen as it is now, `framesFirst` frames on; false (and a failure)
// when the server wrote no screen this reader knows.
bool shoot(const std::string& screenFile, ScreenShot* shot, int framesFirst = 4);

// Frames until the condition holds, bounded in count and in time.
bool until(const std::function<bool()>& done, int seconds = 30);
// Frames until the game is in the state with nothing else requested.
bool reachState(int32_t state, int seconds = 30);
// Shots until the check of one holds (a busy machine may show a frame
// drawn before the change), at most `tries`; the last shot in `shot`.
bool shootUntil(const std::string& screenFile, ScreenShot* shot, const std::function<bool(const ScreenShot&)>& drawn,
                int tries = 20);

// The window's pointer taken from the events the test posts, not from the
// server's own pointer (which may rest on an edge and scroll the view).
void followPostedPointer();
// An event of the window at a point, posted for the frames to handle.
void post(platform::EventKind kind, int32_t x, int32_t y);
// A point near (x, y) where the pointer picks the structure (its drawn
// picture, not only its tiles), the posted pointer moved there; false when
// none within reach.
bool pointOnStructure(int32_t structure, int32_t x, int32_t y, int32_t* atX, int32_t* atY);
// A click at a point of the window, posted as the window's events and
// handled by the frames.
void postClick(int32_t x, int32_t y);
// The first site, row by row from (fromX, fromY) up to (toX, toY)
// excluded, where player 1 may place the build item's footprint as the
// interface tests a placement.
bool firstFreeSite(int32_t item, int32_t footprint, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                   int32_t* x, int32_t* y);

// A 5-bit-a-channel colour as the 8-bit screen shows it.
uint32_t widened(uint16_t colour555);
bool closeTo(uint32_t a, uint32_t b, int tolerance);

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};
// The share of the box's pixels within the tolerance of the colour.
double shareOfColour(const ScreenShot& s, const Box& b, uint32_t colour, int tolerance);
// The share of the box's pixels that differ between two screens.
double changedShare(const ScreenShot& a, const ScreenShot& b, const Box& box);
// The shot copied to the test's temporary folder under the name, for a
// failure to point at; the copy's path.
std::string keepShot(const std::string& screenFile, const std::string& name);

}  // namespace windowtest
