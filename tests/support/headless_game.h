#pragma once
// The whole game started headless, as the play-through tests run it: a fake
// clock, events posted as the window would send them, the recording
// display, the pointer standing where the last mouse event put it, the data
// and user roots of the test, the definitions, the text table and the
// program's own start-up; then frames of the main loop, the posted events
// through the window procedure first and the mixer played in step with the
// fake clock, as a sound device would, so that voices end.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"

namespace support {

struct HeadlessSettings {
    uint32_t frameMs = 20;
    uint32_t startMs = 0;
    // Every read moves time on, so that busy waits end.
    uint32_t msStepPerRead = 1;
    // The desktop pointer stays in the middle of the image whatever the
    // game's pointer does, so that a walk over controls near the edges
    // never scrolls the view.
    bool desktopPointerStill = false;
};

class HeadlessGame {
public:
    HeadlessGame() = default;
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Every global put back to its start, the doubles installed, the roots
    // set (the command line's as well), then the program's start-up. What
    // start-up prints is the caller's to capture.
    void start(const std::string& dataRoot, const std::string& userRoot, CommandLine line,
               const HeadlessSettings& settings = {});
    // Shutdown, the real clock, events and display back, the roots given
    // back and every global put back to its start. Safe to call twice.
    void stop();

    // Frames of the settings' length, or of `stepMs` where it is given.
    void frames(int count = 1, uint32_t stepMs = 0);
    // Frames until the condition holds, at most `limit`; whether it held.
    bool framesUntil(const std::function<bool()>& done, int limit);
    // Frames until the game stands in the state with no other asked for.
    bool reach(int32_t state, int limit = 400);

    static void post(platform::EventKind kind, int32_t x = 0, int32_t y = 0, uint16_t virtualKey = 0,
                     uint8_t character = 0);
    // A left click at a screen point: the pointer rests there `settle`
    // frames first so that what it is over is picked, then a frame for the
    // press and one for the release.
    void click(int32_t sx, int32_t sy, int settle = 2);
    // The same at a place of the 800 x 600 work area.
    void clickArea(int32_t x, int32_t y, int settle = 2);
    // A left click on the tile: the view brought over it, a frame for the
    // scroll that may take, the point looked for again, then the click.
    // False, with no click, when the tile has no point in the view.
    bool clickTile(int32_t x, int32_t y, int32_t fromX = 4);
    void rightClick(int32_t sx, int32_t sy);
    void key(uint16_t virtualKey);
    void type(const std::string& text);

    platform::FakeClock clock;
    platform::RecordingDisplayBackend display;

private:
    bool started_ = false;
    uint32_t frameMs_ = 20;
    std::string savedData_;
    std::string savedUser_;
};

// The colour of the display's pixel at a place of the work area, in 5 bits
// a channel (0RRRRRGGGGGBBBBB) whatever the surface's format.
int32_t areaColour(int32_t x, int32_t y);

// The middle of a main bar button as the game screen's layout places it.
bool mainBarButtonPoint(int32_t id, int32_t* sx, int32_t* sy);
// A screen point where the view's pick takes the tile, on the map and clear
// of the interface's frame, in the view as it stands.
// Points left of `fromX` are not tried (the editor's tool panel stands there).
bool pointInView(int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t fromX = 4);
// The same with the view brought over the tile first.
bool screenPointOfTile(int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t fromX = 4);
// A free site for the build item's footprint near (x, y) for the player, as
// the interface tests a placement; (x, y) becomes the site.
bool freeSite(int32_t item, int32_t footprint, int32_t* x, int32_t* y, int32_t player = 1);

// Every block as a save would write it, its before-save hooks run.
std::map<int16_t, std::vector<uint8_t>> gameBlockImages();

}  // namespace support
