/*
 * Runs the game inside a test: start installs a test clock, display and input backend, points the
 * roots at the caller's folders and runs startup, and stop undoes this. Between the two, the input
 * helpers only post events; nothing acts on them until frames pumps the queue, moves the clock and
 * runs a game frame. The point finders turn buttons and map tiles into screen positions for the
 * click helpers. All of it works on the game's globals, so only one game can run at a time.
 */
#include "support/headless_game.h"

#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "screens/main_bar.h"
#include "support/game_reset.h"
#include "gfx/control_graphics.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace support {

namespace {

constexpr int32_t MIX_RATE = 22050;
// Events taken in one frame at most, so that a source that never runs dry
// cannot hold a frame.
constexpr int MAX_EVENTS_A_FRAME = 64;

}  // namespace

HeadlessGame::~HeadlessGame() { stop(); }

// resetGame must come first, as it would replace the event source and input backend installed
// below. Stop a running game before starting again, or its roots are saved as the ones to give
// back.
void HeadlessGame::start(const std::string& dataRoot, const std::string& userRoot, CommandLine line,
                         const HeadlessSettings& settings) {
    resetGame();
    frameMs_ = settings.frameMs;
    clock.ms = settings.startMs;
    clock.msStepPerRead = settings.msStepPerRead;
    platform::installClock(clock.source());
    platform::installEventSource(platform::emptyEventSource());
    platform::clearPostedEvents();
    gDisplay.installBackend(display.backend());
    platform::InputBackend input = platform::nullInputBackend();
    if (settings.desktopPointerStill) {
        input.cursorPosition = [](void*, int* x, int* y) {
            *x = 400;
            *y = 300;
        };
    } else {
        // Answers with the position the game already holds, so asking for the cursor does not move
        // the pointer away from where posted events put it.
        input.cursorPosition = [](void*, int* x, int* y) {
            *x = gMouseInput.rawX;
            *y = gMouseInput.rawY;
        };
    }
    platform::installInputBackend(input);
    // The pointer starts in the middle of the image, away from the edges
    // that scroll the view.
    gMouseInput.rawX = 400;
    gMouseInput.rawY = 300;
    savedData_ = platform::dataRoot();
    savedUser_ = platform::userRoot();
    platform::setDataRoot(dataRoot);
    platform::setUserRoot(userRoot);
    line.dataRoot = dataRoot;
    line.userRoot = userRoot;
    // Set before the game is brought up, so that stop also cleans up after a startup that did not
    // finish.
    started_ = true;
    buildDefinitions();
    gTextTable.load();
    runStartup(line);
}

// Clearing the flag first makes a second call, such as the destructor's, do nothing. Shutdown runs
// while the test's backends and roots are still in place. The system clock must return before this
// object and its clock go.
void HeadlessGame::stop() {
    if (!started_) return;
    started_ = false;
    runShutdown();
    gDisplay.reset();
    gDisplay.installBackend(platform::nullDisplayBackend());
    platform::clearPostedEvents();
    platform::installEventSource(platform::emptyEventSource());
    platform::installClock(platform::systemClock());
    platform::installInputBackend(platform::nullInputBackend());
    platform::setDataRoot(savedData_);
    platform::setUserRoot(savedUser_);
    resetGame();
}

void HeadlessGame::frames(int count, uint32_t stepMs) {
    const uint32_t ms = stepMs != 0 ? stepMs : frameMs_;
    // Stereo sample pairs for one frame, rounded down: 40 ms gives 882 pairs, 16 ms gives 352.
    const size_t audioFrames = static_cast<size_t>(MIX_RATE) * ms / 1000;
    std::vector<int16_t> stereo(2 * audioFrames);
    for (int i = 0; i < count; ++i) {
        bool quit = false;
        // Events beyond the limit stay queued for the next frame. The quit answer is not read, so
        // a quit event does not end the loop.
        for (int e = 0; e < MAX_EVENTS_A_FRAME && pumpOneEvent(&quit); ++e) {
        }
        clock.ms += ms;
        runFrame();
        // The samples are thrown away; rendering them keeps the mixer in step with the clock.
        gSoundSystem.mixer().render(stereo.data(), audioFrames);
    }
}

// Tests the condition before each frame and once after the last, so a limit of 0 still tests it
// once.
bool HeadlessGame::framesUntil(const std::function<bool()>& done, int limit) {
    for (int n = 0; n < limit; ++n) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// Both words must match, so a state with a change already requested does not count as reached.
bool HeadlessGame::reach(int32_t state, int limit) {
    return framesUntil([state] { return gGameMode.state == state && gGameMode.requestedState == state; }, limit);
}

void HeadlessGame::post(platform::EventKind kind, int32_t x, int32_t y, uint16_t virtualKey, uint8_t character) {
    platform::Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.virtualKey = virtualKey;
    e.character = character;
    platform::postEvent(e);
}

// Press and release fall in separate frames, so the game sees the button held for one. The settle
// frames let it handle the move before the press.
void HeadlessGame::click(int32_t sx, int32_t sy, int settle) {
    post(platform::EventKind::MouseMove, sx, sy);
    frames(settle);
    post(platform::EventKind::LeftDown, sx, sy);
    frames(1);
    post(platform::EventKind::LeftUp, sx, sy);
    frames(1);
}

void HeadlessGame::clickArea(int32_t x, int32_t y, int settle) {
    click(gDisplay.originX + x, gDisplay.originY + y, settle);
}

// The first search centres the view and the frame lets the game act on that; the point is then
// looked up again, as it may have shifted.
bool HeadlessGame::clickTile(int32_t x, int32_t y, int32_t fromX) {
    int32_t sx = 0, sy = 0;
    if (!screenPointOfTile(x, y, &sx, &sy, fromX)) return false;
    frames(1);
    if (!screenPointOfTile(x, y, &sx, &sy, fromX)) return false;
    click(sx, sy);
    return true;
}

void HeadlessGame::rightClick(int32_t sx, int32_t sy) {
    post(platform::EventKind::RightDown, sx, sy);
    frames(1);
    post(platform::EventKind::RightUp, sx, sy);
    frames(1);
}

void HeadlessGame::key(uint16_t virtualKey) {
    post(platform::EventKind::KeyDown, 0, 0, virtualKey);
    post(platform::EventKind::KeyUp, 0, 0, virtualKey);
    frames(2);
}

// A frame takes at most 64 events, so the rest of a longer text waits for later frames.
void HeadlessGame::type(const std::string& text) {
    for (char c : text) post(platform::EventKind::Char, 0, 0, 0, static_cast<uint8_t>(c));
    frames(1);
}

// The colour comes back as 5-5-5 in either format. From 5-6-5, green loses its lowest bit: 0x07E0
// becomes 0x03E0.
int32_t areaColour(int32_t x, int32_t y) {
    const uint16_t p = gDisplay.displayPixels[(gDisplay.originY + y) * gDisplay.modeWidth + gDisplay.originX + x];
    if (gDisplay.pixelFormat == platform::PIXELS_555) return p & 0x7FFF;
    return ((p >> 11) & 31) << 10 | (((p >> 5) & 63) >> 1) << 5 | (p & 31);
}

// Gives the middle of the button's image: layout x 100, control x 20 and width 31 give 135.
bool mainBarButtonPoint(int32_t id, int32_t* sx, int32_t* sy) {
    ScreenLayout* layout = stateLayout(14);
    if (layout == nullptr) return false;
    for (int32_t i = 0; i < layout->recordCount(); ++i) {
        const LayoutControl& c = layout->controls[i];
        if (c.handler != onMainBarButton || c.id != id || (c.op & CONTROL_KIND_MASK) != KIND_BUTTON) continue;
        int32_t w = 0, h = 0;
        if (!gControlGraphics.itemImageSize(c.code & CODE_ITEM_MASK, &w, &h)) return false;
        *sx = layout->x + c.relativeX() + w / 2;
        *sy = layout->y + c.relativeY() + h / 2;
        return true;
    }
    return false;
}

// Tries every second pixel from fromX on. The cheaper slot test filters first, then a real pick
// must agree, which leaves gMapView's hover fields changed.
bool pointInView(int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t fromX) {
    const int32_t slot = MapView::tileToSlot(x, y);
    for (int32_t py = 4; py < gDisplay.modeHeight - 4; py += 2) {
        for (int32_t px = fromX; px < gDisplay.modeWidth - 4; px += 2) {
            if (gMapView.slotAtScreen(px, py) != slot) continue;
            gMapView.pickAtScreen(px, py);
            if (gMapView.overMap == 0 || gMapView.hoverSlot != slot) continue;
            *sx = px;
            *sy = py;
            return true;
        }
    }
    return false;
}

bool screenPointOfTile(int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t fromX) {
    gMapView.centreOnTile(x, y);
    return pointInView(x, y, sx, sy, fromX);
}

// Searches growing squares around the start, up to 29 tiles away, so nearer sites win. x and y
// change only on success.
bool freeSite(int32_t item, int32_t footprint, int32_t* x, int32_t* y, int32_t player) {
    for (int32_t r = 0; r < 30; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                const int32_t tx = *x + dx, ty = *y + dy;
                gMapGrid.testStructurePlacement(player, tx, ty, item, 0, footprint, 1, PLACEMENT_FOR_INTERFACE);
                if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
                *x = tx;
                *y = ty;
                return true;
            }
        }
    }
    return false;
}

std::map<int16_t, std::vector<uint8_t>> gameBlockImages() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    const SaveBlockEntry* entries = list.entries();
    // All hooks run before any block is copied, in case one changes data that belongs to another
    // block. Skipped entries miss the hook but are still copied.
    for (int i = 0; i < list.count(); ++i)
        if (entries[i].skip == 0 && entries[i].beforeSave != nullptr) entries[i].beforeSave();
    std::map<int16_t, std::vector<uint8_t>> out;
    for (int i = 0; i < list.count(); ++i) {
        const auto* p = static_cast<const uint8_t*>(entries[i].data);
        out[entries[i].blockId] = std::vector<uint8_t>(p, p + entries[i].size);
    }
    return out;
}

}  // namespace support
