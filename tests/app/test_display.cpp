/*
 * Exercises the display: starting and restarting modes, colour tables, presents to the window,
 * blits and screen captures. The global gDisplay runs against a recording backend that keeps the
 * last image and can be told to fail, and against a fake clock that moves only when a test moves
 * it. Pixels travel from the back buffer or the display surface into a primary image and from
 * there to the window, and the tests check which rows arrive. DisplayTest swaps the outside world
 * in and out; PresentTest adds a created and started display. The last image a present handed over
 * can only be judged if the time limit, the skip count and the search for changes let it through,
 * so many tests move the clock or alter a pixel first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/interface_colours.h"
#include "app/screen_capture.h"
#include "app/window_proc.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/files.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/game_states.h"
#include "world/map_view.h"

namespace {

using platform::RecordingDisplayBackend;

// gDisplay is global and outlives each test, so the fixture lends it the backend, clock and user
// folder as members and must take them back before those members are destroyed.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game is reset first, so that what follows is installed on a clean state and the call
        // log starts with the test's own calls.
        support::resetGame();
        log = std::make_unique<support::CallLog>();
        clock.ms = 1000;
        platform::installClock(clock.source());
        gDisplay.installBackend(backend.backend());
        // Remembered because the user folder is a process-wide setting that TearDown has to put
        // back.
        previousUserRoot = platform::userRoot();
        platform::setUserRoot(user.path());
    }
    void TearDown() override {
        log.reset();
        // The display is reset while the recording backend is still installed. The null backend
        // then takes its place, so that gDisplay keeps no tie to a member about to be destroyed.
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installClock(platform::systemClock());
        platform::setUserRoot(previousUserRoot);
    }

    // Every pixel of the back buffer's surface gets a value from its
    // back-buffer position (the surface's row 1 is back-buffer row 0).
    static uint16_t backBufferValue(int32_t x, int32_t y) { return static_cast<uint16_t>((x * 7 + y * 131) & 0xFFFF); }
    void fillBackBuffer() {
        // Rows run from -1 because backBufferPixels points at the surface's second row. With a
        // height of 1078 that covers -1 to 1076. The value at (0, -1) is -131 & 0xFFFF = 65405.
        for (int32_t y = -1; y < BACK_BUFFER_HEIGHT - 1; ++y) {
            for (int32_t x = 0; x < BACK_BUFFER_WIDTH; ++x) {
                gDisplay.backBufferPixels[y * BACK_BUFFER_WIDTH + x] = backBufferValue(x, y);
            }
        }
    }
    // Uses the current mode's size, so it needs a started display and must be called again after a
    // change of mode.
    void fillDisplay(uint16_t value) {
        for (int32_t i = 0; i < gDisplay.modeWidth * gDisplay.modeHeight; ++i) gDisplay.displayPixels[i] = value;
    }
    void later(uint32_t ms) { clock.ms += ms; }
    // A pixel of both sources of a present changes, so that the present has
    // something to show.
    void changeImage() {
        // Flipping the lowest bit gives a different value whatever was there. Two calls without a
        // present between them would cancel out.
        gDisplay.displayPixels[0] ^= 1;
        gDisplay.backBufferPixels[gMapView.screenOriginY * BACK_BUFFER_WIDTH + gMapView.screenOriginX] ^= 1;
    }
    // Every pixel of the window's image is the primary image's.
    void expectWindowShowsThePrimaryImage() {
        const Surface16 primary = gDisplay.primarySurface();
        ASSERT_EQ(backend.lastImageWidth, primary.width);
        ASSERT_EQ(backend.lastImageHeight, primary.height);
        // Mismatches are counted and checked once, because a wrong image could otherwise print one
        // failure for each of its 480,000 pixels at 800 x 600.
        int32_t wrong = 0;
        for (int32_t y = 0; y < primary.height; ++y)
            for (int32_t x = 0; x < primary.width; ++x) wrong += backend.pixel(x, y) != primary.pixels[y * primary.pitchPixels + x];
        EXPECT_EQ(wrong, 0);
    }

    platform::FakeClock clock;
    RecordingDisplayBackend backend;
    support::TempDir user;
    std::string previousUserRoot;
    std::unique_ptr<support::CallLog> log;
};

// The origin centres an 800 x 600 area in the mode: (1024 - 800) / 2 = 112 and (768 - 600) / 2 =
// 84. It is negative for 640 x 480, where that area is larger than the screen. Sizes outside 1 to
// 4 act like size 1.
TEST_F(DisplayTest, EachDisplaySizeGivesItsModeAndOrigin) {
    struct Case {
        uint32_t size;
        int32_t width, height, originX, originY;
    };
    const Case cases[] = {
        {1, 800, 600, 0, 0},   {2, 1024, 768, 112, 84}, {3, 1280, 1024, 240, 212},
        {4, 640, 480, -80, -60}, {0, 800, 600, 0, 0},   {5, 800, 600, 0, 0}, {99, 800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(gDisplay.start(1, c.size));
        EXPECT_EQ(gDisplay.modeWidth, c.width);
        EXPECT_EQ(gDisplay.modeHeight, c.height);
        EXPECT_EQ(gDisplay.originX, c.originX);
        EXPECT_EQ(gDisplay.originY, c.originY);
        // The pitch is in bytes at 2 bytes a pixel, and a capture takes 3. For 800 x 600 that is
        // 1,600 bytes a row, 960,000 for the display and 1,440,000 for the capture.
        EXPECT_EQ(gDisplay.pitch, c.width * 2);
        EXPECT_EQ(gDisplay.displayBytes, c.width * 2 * c.height);
        EXPECT_EQ(gDisplay.captureBytes, c.width * c.height * 3);
        EXPECT_EQ(backend.width, c.width);
        EXPECT_EQ(backend.height, c.height);
        EXPECT_TRUE(backend.fullScreen);
        EXPECT_EQ(gDisplay.clientRect, (DisplayRect{0, 0, c.width, c.height}));
    }
}

// A window is asked for each time, and the display goes full screen on its own when the mode is
// wider than the desktop or the desktop uses a palette. Equal width still fits: 800 on 800 keeps
// the window, 1280 on 1024 does not.
TEST_F(DisplayTest, DesktopDecidesWhetherAWindowIsPossible) {
    struct Case {
        const char* name;
        platform::DesktopInfo desktop;
        uint32_t size;
        uint32_t fullScreen;
        int32_t bits;
    };
    const Case cases[] = {
        {"true-colour desktop keeps the window", {1920, 1080, 32, false}, 1, 0, 16},
        {"size wider than the desktop", {1024, 768, 32, false}, 3, 1, 16},
        {"size as wide as the desktop", {800, 600, 32, false}, 1, 0, 16},
        {"palette desktop", {1920, 1080, 8, true}, 1, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.desktopInfo = c.desktop;
        ASSERT_TRUE(gDisplay.start(0, c.size));
        EXPECT_EQ(gDisplay.fullScreen, c.fullScreen);
        // This is not simply the desktop's own depth: the 32-bit desktops are expected to give 16,
        // and the palette desktop gives 8.
        EXPECT_EQ(gDisplay.desktopBitsPerPixel, c.bits);
        EXPECT_EQ(backend.fullScreen, c.fullScreen != 0);
    }
}

TEST_F(DisplayTest, WindowIsCentredWithItsFrame) {
    backend.desktopInfo = {1920, 1080, 32, false};
    // The recording backend reports this point as the corner of the client area, and the display
    // takes its client rectangle from it.
    backend.clientX = 560;
    backend.clientY = 220;
    ASSERT_TRUE(gDisplay.start(0, 1));
    EXPECT_EQ(gDisplay.windowX, 560);
    EXPECT_EQ(gDisplay.windowY, 220);
    EXPECT_EQ(gDisplay.frameExtraWidth, 8);
    EXPECT_EQ(gDisplay.frameExtraHeight, 30);
    ASSERT_FALSE(backend.placements.empty());
    const platform::WindowPlacement& placed = backend.placements.back();
    EXPECT_FALSE(placed.fullScreen);
    EXPECT_EQ(placed.x, 560);
    EXPECT_EQ(placed.y, 220);
    // The placement carries the bare mode size; the extra 8 and 30 pixels of the frame are kept
    // apart in gDisplay.
    EXPECT_EQ(placed.width, 800);
    EXPECT_EQ(placed.height, 600);
    // Right and bottom are corner plus mode size: 560 + 800 = 1360 and 220 + 600 = 820.
    EXPECT_EQ(gDisplay.clientRect, (DisplayRect{560, 220, 1360, 820}));
}

TEST_F(DisplayTest, BackBufferIsAddressedFromItsSecondRow) {
    ASSERT_TRUE(gDisplay.start(1, 3));
    Surface16 surface = gDisplay.backBufferSurface();
    // The difference is counted in pixels, so one row is 1656. In bytes that is the pitch of 3312.
    EXPECT_EQ(gDisplay.backBufferPixels - surface.pixels, BACK_BUFFER_WIDTH);
    EXPECT_EQ(BACK_BUFFER_PITCH, 3312);
    EXPECT_EQ(surface.width, 1656);
    EXPECT_EQ(surface.height, 1078);
    // From the pointer: one row above for the left spill, and rows up to 1076.
    gDisplay.backBufferPixels[-BACK_BUFFER_WIDTH] = 1;
    gDisplay.backBufferPixels[1076 * BACK_BUFFER_WIDTH + 1655] = 2;
    EXPECT_EQ(surface.pixels[0], 1);
    // Row 1076 from the pointer is row 1077 of the surface, the last of its 1078 rows.
    EXPECT_EQ(surface.pixels[1077 * 1656 + 1655], 2);
    // The display surface is the mode's size.
    gDisplay.displayPixels[1280 * 1024 - 1] = 3;
    EXPECT_EQ(gDisplay.displaySurface().pixels[1280 * 1024 - 1], 3);
}

TEST_F(DisplayTest, FailedSetUpFallsBackToSizeOneAndThenAsksToQuit) {
    // Size 3 is 1280 wide, so its set-up fails and size 1 at 800 is tried next. That counts as a
    // success: start returns true, and displaySize holds the size really in use.
    backend.failWidths = {1280};
    ASSERT_TRUE(gDisplay.start(0, 3));
    EXPECT_EQ(backend.setUpWidths, (std::vector<int>{1280, 800}));
    EXPECT_EQ(gDisplay.displaySize, 1u);
    EXPECT_EQ(gDisplay.modeWidth, 800);
    EXPECT_EQ(gDisplay.started, 1u);
    EXPECT_EQ(gDisplay.quitRequest, 0u);

    backend.failAll = true;
    // Emptied so that the list below shows the two tries of this start alone.
    backend.setUpWidths.clear();
    EXPECT_FALSE(gDisplay.start(0, 2));
    EXPECT_EQ(backend.setUpWidths, (std::vector<int>{1024, 800}));
    // Size 1 has failed too, and there is nothing smaller to fall back to, so the display asks the
    // program to quit.
    EXPECT_EQ(gDisplay.quitRequest, 1u);
    EXPECT_EQ(gDisplay.started, 0u);
    // Both surfaces are gone, not left dangling.
    EXPECT_EQ(gDisplay.displayPixels, nullptr);
    EXPECT_EQ(gDisplay.backBufferPixels, nullptr);
    EXPECT_EQ(gDisplay.displaySurface().pixels, nullptr);

    // Whatever is asked of a display without surfaces does nothing.
    int presents = backend.presents;
    gFullRedrawRequested = 0;
    gDisplay.present(1);
    // The redraw is asked for even though nothing could be shown.
    EXPECT_EQ(gFullRedrawRequested, 1);
    gDisplay.presentRect(0, 0, 100, 100);
    gDisplay.presentBackBufferRect(0, 0, 100, 100);
    gDisplay.copyViewToDisplaySurface();
    gDisplay.blitBackBufferToDisplay(0, 0, 10, 10, 0, 0, 10, 10);
    EXPECT_FALSE(gDisplay.captureScreen());
    EXPECT_FALSE(gDisplay.restoreSurfaces());
    EXPECT_EQ(backend.presents, presents);
}

TEST_F(DisplayTest, CreateMakesTheWindowClearsAndPresents) {
    backend.failCreateWindow = true;
    EXPECT_FALSE(gDisplay.create("Nembrel Demo", 101));
    // Without a window the display set-up is not even tried.
    EXPECT_EQ(backend.setUps, 0);
    EXPECT_EQ(gDisplay.window, 0u);

    backend.failCreateWindow = false;
    ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
    EXPECT_EQ(backend.title, "Nembrel Demo");
    EXPECT_EQ(gDisplay.window, 1u);
    EXPECT_EQ(backend.setUps, 1);
    EXPECT_EQ(backend.presents, 1);
    EXPECT_EQ(backend.lastImageWidth, 800);
    EXPECT_EQ(backend.pixel(799, 599), 0);
    // The present made by create counts for the 5 ms limit, so a test that presents right
    // afterwards has to move the clock first.
    EXPECT_EQ(gDisplay.lastPresentTime, clock.ms);
}

// Holds a pointer to the colour and not its value, because the colours are filled in at set-up and
// change with the pixel format.
struct ColourCase {
    const char* name;
    const uint16_t* colour;
    uint16_t in555;
    uint16_t in565;
};

// Both columns are written out and cannot be recomputed with packRgb: COLOUR_GREEN is 0x07C0 in
// 5-6-5, while packRgb(0, 255, 0) gives 0x07E0.
const ColourCase kColours[] = {
    {"COLOUR_BLACK", &COLOUR_BLACK, 0x0000, 0x0000},
    {"COLOUR_BLUE", &COLOUR_BLUE, 0x001F, 0x001F},
    {"COLOUR_RED", &COLOUR_RED, 0xFC00, 0xF800},
    {"COLOUR_GREEN", &COLOUR_GREEN, 0x03E0, 0x07C0},
    {"COLOUR_HALF_GREEN", &COLOUR_HALF_GREEN, 0x01E0, 0x03C0},
    {"COLOUR_WHITE", &COLOUR_WHITE, 0x7FFF, 0xFFFF},
    {"COLOUR_GOLD", &COLOUR_GOLD, 0x7307, 0xC607},
    {"COLOUR_OLIVE", &COLOUR_OLIVE, 0x4607, 0x8C07},
    {"COLOUR_GREY", &COLOUR_GREY, 0x35EF, 0x7BCF},
    {"COLOUR_DARK_GREY", &COLOUR_DARK_GREY, 0x1CE7, 0x39C7},
    {"COLOUR_MAGENTA", &COLOUR_MAGENTA, 0x7C1F, 0xF81F},
    {"COLOUR_SKY", &COLOUR_SKY, 0x125F, 0x24BF},
    {"COLOUR_CREAM", &COLOUR_CREAM, 0x77B7, 0xEF77},
    {"COLOUR_LIGHT_GREY", &COLOUR_LIGHT_GREY, 0x6318, 0xC618},
    {"COLOUR_LIGHT_GREEN", &COLOUR_LIGHT_GREEN, 0x378D, 0x6F2D},
    {"COLOUR_FOREST_GREEN", &COLOUR_FOREST_GREEN, 0x15C4, 0x2BA4},
    {"COLOUR_SAGE", &COLOUR_SAGE, 0x35CB, 0x6BAB},
    {"COLOUR_PALE_GREEN", &COLOUR_PALE_GREEN, 0x43F0, 0x87F0},
    {"COLOUR_YELLOW", &COLOUR_YELLOW, 0x7FE0, 0xFFE0},
    {"COLOUR_DARK_RED", &COLOUR_DARK_RED, 0x5800, 0xB000},
    {"COLOUR_MID_GREEN", &COLOUR_MID_GREEN, 0x02C0, 0x05A0},
    {"COLOUR_MAROON", &COLOUR_MAROON, 0x2000, 0x4000},
    {"COLOUR_DARK_OLIVE", &COLOUR_DARK_OLIVE, 0x2100, 0x4200},
    {"COLOUR_PANEL_DARK", &COLOUR_PANEL_DARK, 0x0464, 0x08C4},
    {"COLOUR_PANEL", &COLOUR_PANEL, 0x0C85, 0x1925},
    {"COLOUR_PANEL_BLUE", &COLOUR_PANEL_BLUE, 0x21D6, 0x4396},
    {"COLOUR_PANEL_LIGHT_BLUE", &COLOUR_PANEL_LIGHT_BLUE, 0x2E7B, 0x5CFB},
};

void expectColours(bool in555) {
    // EXPECT goes on after a mismatch, so one run names each colour that is off.
    for (const ColourCase& c : kColours) {
        EXPECT_EQ(*c.colour, in555 ? c.in555 : c.in565) << c.name << (in555 ? " in 5-5-5" : " in 5-6-5");
    }
}

TEST_F(DisplayTest, ColoursAndBlendTableFollowThePixelFormat) {
    ASSERT_EQ(sizeof kColours / sizeof kColours[0], 27u);
    EXPECT_EQ(COLOUR_WHITE, 0);  // nothing is built before the first set-up

    ASSERT_TRUE(gDisplay.start(1, 1));
    EXPECT_EQ(gDisplay.pixelFormat, platform::PIXELS_565);
    expectColours(false);
    // 1381 is 0x565 written in decimal, and the 1365 further down is 0x555.
    EXPECT_EQ(log->count("GfxManager::buildBlendTable(1381)"), 1);

    // A restart in the same format builds nothing again.
    ASSERT_TRUE(gDisplay.restart());
    // Counts calls with any argument, so a needless rebuild for another format would show up as
    // well.
    EXPECT_EQ(log->startingWith("GfxManager::buildBlendTable").size(), 1u);

    // A restart that brings the other format rebuilds both tables.
    backend.greenMask = platform::GREEN_MASK_555;
    ASSERT_TRUE(gDisplay.restart());
    EXPECT_EQ(gDisplay.pixelFormat, platform::PIXELS_555);
    expectColours(true);
    EXPECT_EQ(log->count("GfxManager::buildBlendTable(1365)"), 1);
}

TEST_F(DisplayTest, TablesAreBuiltWhenOnlyTheSecondSetUpSucceeds) {
    // The window's own set-up fails, the start that follows works: the
    // colours must not stay 0.
    backend.failAll = true;
    // create still returns true, as the window itself was made; the failed set-up shows in
    // started, which stays 0.
    ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
    EXPECT_EQ(gDisplay.started, 0u);
    backend.failAll = false;
    // Clears a quit request the failed set-up may have left, so that the next start begins without
    // it.
    gDisplay.quitRequest = 0;
    ASSERT_TRUE(gDisplay.start(1, 1));
    expectColours(false);
    EXPECT_EQ(log->count("GfxManager::buildBlendTable(1381)"), 1);
}

// Channels are cut down, not rounded. (8, 4, 8) gives 0x0401 in 5-5-5, where green 4 >> 3 is 0,
// but 0x0821 in 5-6-5, where 4 >> 2 is 1 and lands in bit 5. (7, 3, 7) is black in both.
TEST_F(DisplayTest, PackRgbReadsTheFormatAtEachCall) {
    struct Case {
        uint32_t r, g, b;
        uint16_t in555, in565;
    };
    const Case cases[] = {
        {255, 255, 255, 0x7FFF, 0xFFFF}, {255, 0, 0, 0x7C00, 0xF800}, {0, 255, 0, 0x03E0, 0x07E0},
        {0, 0, 255, 0x001F, 0x001F},     {7, 3, 7, 0x0000, 0x0000},   {8, 4, 8, 0x0401, 0x0821}, {8, 8, 8, 0x0421, 0x0841},
    };
    for (const Case& c : cases) {
        // The field is switched directly, without a start, so a packRgb that remembered an earlier
        // format would be caught.
        gDisplay.pixelFormat = platform::PIXELS_555;
        EXPECT_EQ(gDisplay.packRgb(c.r, c.g, c.b), c.in555);
        gDisplay.pixelFormat = platform::PIXELS_565;
        EXPECT_EQ(gDisplay.packRgb(c.r, c.g, c.b), c.in565);
    }
}

// Starts each test from a full-screen 800 x 600 display that has a window and no present request
// waiting.
class PresentTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
        ASSERT_TRUE(gDisplay.start(1, 1));
        // A start leaves a request behind that would turn the test's first present(0) into
        // something other than a plain one.
        gDisplay.presentRequest = 0;
        // Moves past the 5 ms limit, so that the first present is not dropped.
        later(100);
    }
};

TEST_F(PresentTest, AMoveSkipsTheNextTenPresentsEachAskingForARedraw) {
    // Started as a window, since Move is an event about the window's position.
    ASSERT_TRUE(gDisplay.start(0, 1));
    gDisplay.presentRequest = 0;
    platform::Event move;
    move.kind = platform::EventKind::Move;
    windowProcedure(move);
    EXPECT_EQ(gDisplay.presentSkipCount, 10);
    int presents = backend.presents;
    for (int i = 0; i < 10; ++i) {
        // Keeps the 5 ms limit out of the way, so that the skip count alone decides.
        later(10);
        gFullRedrawRequested = 0;
        gDisplay.present(0);
        EXPECT_EQ(gFullRedrawRequested, 1) << "present " << i;
    }
    EXPECT_EQ(backend.presents, presents);
    later(10);
    gFullRedrawRequested = 0;
    gDisplay.present(0);
    // The eleventh present gets through without any changed pixel, because the start above made
    // the window's image unknown and the whole of it is due.
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(gFullRedrawRequested, 0);
}

TEST_F(PresentTest, AnyModeButZeroEndsTheSkipping) {
    const int32_t modes[] = {1, 2, 101};
    for (int32_t mode : modes) {
        SCOPED_TRACE(mode);
        gDisplay.presentSkipCount = 4;
        later(10);
        // Without a changed pixel the present would find nothing to hand over, and the count of
        // presents would not rise.
        changeImage();
        int presents = backend.presents;
        gDisplay.present(mode);
        EXPECT_EQ(gDisplay.presentSkipCount, 0);
        EXPECT_EQ(backend.presents, presents + 1);
    }
    // Mode 100 counts as 0: the skipping goes on.
    gDisplay.presentSkipCount = 4;
    gDisplay.present(100);
    // The clock has not moved since the last present, and the count still drops from 4 to 3: a
    // skip is counted even inside the 5 ms.
    EXPECT_EQ(gDisplay.presentSkipCount, 3);
}

TEST_F(PresentTest, PresentsCloserThanFiveMillisecondsAreDroppedUnlessAFullOneIsAsked) {
    int presents = backend.presents;
    changeImage();
    gDisplay.present(0);
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(gDisplay.lastPresentTime, clock.ms);

    // One millisecond short of the limit; the step of exactly 5 further down is enough.
    later(4);
    changeImage();
    gFullRedrawRequested = 0;
    gDisplay.present(0);
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(gFullRedrawRequested, 0);  // dropped without asking for a redraw

    // A waiting request of 1 gets past the time limit although the clock stands still. It also
    // brings out the change dropped just before, and is then used up.
    gDisplay.presentRequest = 1;
    gDisplay.partialPresentMode = 2;
    gDisplay.present(0);
    EXPECT_EQ(backend.presents, presents + 2);
    EXPECT_EQ(gDisplay.presentRequest, 0u);

    later(5);
    changeImage();
    gDisplay.present(0);
    EXPECT_EQ(backend.presents, presents + 3);
    expectWindowShowsThePrimaryImage();
}

// An idle screen composes the same image every frame: the window is handed
// only what changed, and nothing at all when nothing did, unless it lost
// what it showed.
TEST_F(PresentTest, TheWindowGetsOnlyTheRowsThatChanged) {
    fillDisplay(0x1234);
    // Brings the window and the primary image level, so that each later present can be measured by
    // what changed since.
    gDisplay.present(1);
    ASSERT_EQ(backend.lastFirstRow, 0);
    ASSERT_EQ(backend.lastRowCount, 600);
    const int presents = backend.presents;
    const uint32_t shown = gDisplay.imagesShown;

    // The same image again, as full and as partial presents: nothing goes.
    later(10);
    gDisplay.present(1);
    later(10);
    gDisplay.presentRect(100, 100, 300, 200);
    EXPECT_EQ(backend.presents, presents);
    EXPECT_EQ(gDisplay.imagesShown, shown);

    // Two changed rows far apart: the rows from the first to the last.
    struct Case {
        const char* name;
        int32_t rows[2];
        int32_t first, count;
    };
    const Case cases[] = {
        {"one row", {250, 250}, 250, 1},
        {"rows apart", {37, 412}, 37, 376},
        {"the first and the last", {0, 599}, 0, 600},
    };
    // Raised for each case, so the pixels written always differ from those an earlier case left in
    // the same rows.
    uint16_t value = 0x4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++value;
        for (int32_t row : c.rows) gDisplay.displayPixels[row * 800 + 399] = value;
        later(10);
        // The span includes both ends: rows 37 and 412 give 412 - 37 + 1 = 376 rows, with the
        // unchanged ones between them sent along.
        gDisplay.present(0);
        EXPECT_EQ(backend.lastFirstRow, c.first);
        EXPECT_EQ(backend.lastRowCount, c.count);
        expectWindowShowsThePrimaryImage();
    }

    // A rectangle present hands over the changed rows inside its grown area.
    gDisplay.displayPixels[150 * 800 + 120] = 0x7777;
    gDisplay.displayPixels[400 * 800 + 120] = 0x7777;  // outside it: stays back
    // The area grows by 8 rows above and below, to rows 132 to 167. Row 150 is inside and row 400
    // is not.
    gDisplay.presentRect(100, 140, 200, 160);
    EXPECT_EQ(backend.lastFirstRow, 150);
    EXPECT_EQ(backend.lastRowCount, 1);
    EXPECT_NE(backend.pixel(120, 400), 0x7777);

    // The window lost its image (uncovered, resized, the game back in
    // front): the whole image goes, unchanged as it is.
    const struct {
        const char* name;
        platform::EventKind kind;
    } losses[] = {{"uncovered", platform::EventKind::Paint}, {"resized", platform::EventKind::Size}};
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.name);
        later(10);
        gDisplay.present(0);  // the row left behind above
        const int before = backend.presents;
        platform::Event event;
        event.kind = loss.kind;
        // The event tells the display that the window's content can no longer be relied on. No
        // pixel has changed since the last present, so the 600 rows below can only come from that.
        windowProcedure(event);
        later(10);
        gDisplay.present(0);
        EXPECT_EQ(backend.presents, before + 1);
        EXPECT_EQ(backend.lastFirstRow, 0);
        EXPECT_EQ(backend.lastRowCount, 600);
        expectWindowShowsThePrimaryImage();
    }
}

// A new display image starts unknown: the first present after a start
// shows all of it, even where the new primary image equals the old.
TEST_F(PresentTest, TheFirstPresentAfterAStartShowsTheWholeImage) {
    // The screen is black before the start and the new one begins black too, so comparing pixels
    // alone would find nothing to send.
    fillDisplay(0);
    later(10);
    gDisplay.present(1);
    ASSERT_TRUE(gDisplay.start(1, 4));
    later(10);
    gDisplay.present(1);
    EXPECT_EQ(backend.lastFirstRow, 0);
    // Size 4 is 640 x 480, so 480 rows are the whole image.
    EXPECT_EQ(backend.lastRowCount, 480);
    expectWindowShowsThePrimaryImage();
    EXPECT_EQ(backend.pixel(639, 479), 0);
}

TEST_F(PresentTest, NoPresentWhileAnotherWindowIsInFront) {
    backend.foreground = false;
    gFullRedrawRequested = 0;
    int presents = backend.presents;
    gDisplay.present(1);
    gDisplay.presentRect(0, 0, 10, 10);
    EXPECT_EQ(backend.presents, presents);
    // A present that is refused because the game is not in front asks for a redraw instead.
    EXPECT_EQ(gFullRedrawRequested, 1);
}

TEST_F(PresentTest, PartialPresentsTakeTheViewFromTheBackBuffer) {
    // With this origin the window's pixel (x, y) shows the back buffer's (300 + x, 200 + y). That
    // is the sum behind each expected value below.
    gMapView.screenOriginX = 300;
    gMapView.screenOriginY = 200;
    fillBackBuffer();
    fillDisplay(0x2222);
    gDisplay.present(1);  // the primary image now shows 0x2222
    // The display surface now differs from what was shown, which makes it visible whether the
    // panel was copied or left alone.
    fillDisplay(0x1111);

    // Mode 1 without the panel request: the panel keeps what it showed.
    later(10);
    gDisplay.partialPresentMode = 1;
    gDisplay.present(0);
    EXPECT_EQ(backend.pixel(199, 10), 0x2222);
    // The view is not shifted to make room for the panel: column 200 shows back-buffer column 500,
    // just as it would without a panel.
    EXPECT_EQ(backend.pixel(200, 0), backBufferValue(500, 200));
    EXPECT_EQ(backend.pixel(799, 599), backBufferValue(1099, 799));
    EXPECT_EQ(gDisplay.panelPresentCount, 0u);
    // The partial mode holds for one present and has to be set again before the next.
    EXPECT_EQ(gDisplay.partialPresentMode, 0u);

    // With it the 200-pixel panel comes from the display surface.
    later(10);
    gDisplay.partialPresentMode = 1;
    gDisplay.presentRequest = 2;
    gDisplay.present(0);
    EXPECT_EQ(backend.pixel(0, 0), 0x1111);
    EXPECT_EQ(backend.pixel(199, 599), 0x1111);
    EXPECT_EQ(backend.pixel(200, 599), backBufferValue(500, 799));
    EXPECT_EQ(gDisplay.panelPresentCount, 1u);
    EXPECT_EQ(gDisplay.presentRequest, 0u);

    // Mode 2: the whole screen is the view.
    later(10);
    gDisplay.partialPresentMode = 2;
    gDisplay.presentRequest = 2;
    gDisplay.present(0);
    EXPECT_EQ(backend.pixel(0, 0), backBufferValue(300, 200));
    EXPECT_EQ(backend.pixel(123, 456), backBufferValue(423, 656));
    // Mode 2 covers the panel's area with the view, so the request for the panel is used up
    // without a panel copy being counted.
    EXPECT_EQ(gDisplay.panelPresentCount, 1u);
    EXPECT_EQ(gDisplay.partialPresentMode, 0u);
    EXPECT_EQ(gDisplay.presentRequest, 0u);
}

TEST_F(PresentTest, ViewAtTheBackBufferEdgeIsCutNotOverrun) {
    // From this origin only 1656 - 1500 = 156 columns and 1077 - 900 = 177 rows are left, fewer
    // than the 800 x 600 the view asks for.
    gMapView.screenOriginX = 1500;
    gMapView.screenOriginY = 900;
    fillBackBuffer();
    fillDisplay(0x3333);
    gDisplay.present(1);
    later(10);
    gDisplay.partialPresentMode = 2;
    gDisplay.present(0);
    // The last pixel that exists: 1500 + 155 = 1655 and 900 + 176 = 1076.
    EXPECT_EQ(backend.pixel(155, 176), backBufferValue(1655, 1076));
    EXPECT_EQ(backend.pixel(156, 0), 0x3333);  // past the right edge: left as it was
    EXPECT_EQ(backend.pixel(0, 177), 0x3333);  // past the bottom
}

TEST_F(PresentTest, WindowedPresentsAreCutToTheDesktop) {
    backend.desktopInfo = {1920, 1080, 32, false};
    // Puts 100 columns of the window beyond the desktop's left edge.
    backend.clientX = -100;
    backend.clientY = 50;
    ASSERT_TRUE(gDisplay.start(0, 1));
    for (int32_t y = 0; y < 600; ++y) {
        // Each column holds its number plus one. No column is 0, so a 0 in the window means it was
        // not drawn, and 101 in column 100 proves that the rest was not shifted.
        for (int32_t x = 0; x < 800; ++x) gDisplay.displayPixels[y * 800 + x] = static_cast<uint16_t>(x + 1);
    }
    gDisplay.presentRequest = 1;
    gDisplay.present(0);
    // The 100 columns left of the desktop are not drawn; the rest line up.
    EXPECT_EQ(backend.pixel(99, 10), 0);
    EXPECT_EQ(backend.pixel(100, 10), 101);
    EXPECT_EQ(backend.pixel(799, 599), 800);
}

// A rectangle grows by 32 columns at each side and 8 rows above and below, with right and bottom
// exclusive. 100 to 110 becomes 68 to 141 across and 92 to 117 down; the pixels just outside must
// keep the old value.
TEST_F(PresentTest, RectanglePresentsAreGrownAndPlaced) {
    fillDisplay(0x4444);
    gDisplay.present(1);
    fillDisplay(0x5555);
    later(1);  // no 5 ms rule for rectangles
    gDisplay.presentRect(100, 100, 110, 110);
    EXPECT_EQ(backend.pixel(68, 92), 0x5555);
    EXPECT_EQ(backend.pixel(141, 117), 0x5555);
    EXPECT_EQ(backend.pixel(67, 100), 0x4444);
    EXPECT_EQ(backend.pixel(142, 100), 0x4444);
    EXPECT_EQ(backend.pixel(100, 91), 0x4444);
    EXPECT_EQ(backend.pixel(100, 118), 0x4444);

    // Grown past the screen's corner it is cut there.
    gDisplay.presentRect(0, 0, 5, 5);
    EXPECT_EQ(backend.pixel(0, 0), 0x5555);

    gMapView.screenOriginX = 400;
    gMapView.screenOriginY = 300;
    fillBackBuffer();
    // Given in back-buffer coordinates: the view's origin is taken off to find the place in the
    // window, so (500, 400) lands at (100, 100) before the rectangle grows.
    gDisplay.presentBackBufferRect(500, 400, 510, 410);
    EXPECT_EQ(backend.pixel(100 - 32, 100 - 8), backBufferValue(468, 392));
    EXPECT_EQ(backend.pixel(100 + 41, 100 + 17), backBufferValue(541, 417));
}

TEST_F(PresentTest, BackBufferBlitsScaleAndTheViewCopyAddsTheRow) {
    fillBackBuffer();
    // Surface positions: row 0 of the surface is back-buffer row -1.
    gDisplay.blitBackBufferToDisplay(10, 20, 20, 30, 0, 0, 20, 20);
    EXPECT_EQ(gDisplay.displayPixels[0], backBufferValue(10, 19));
    // Ten source pixels fill twenty, so each is used twice: destination columns 0 and 1 both come
    // from column 10, and column 2 from column 11.
    EXPECT_EQ(gDisplay.displayPixels[1], backBufferValue(10, 19));
    EXPECT_EQ(gDisplay.displayPixels[2], backBufferValue(11, 19));
    // The last row comes from surface row 20 + 19 / 2 = 29, which is back-buffer row 28.
    EXPECT_EQ(gDisplay.displayPixels[19 * 800 + 19], backBufferValue(19, 28));

    gMapView.screenOriginX = 40;
    gMapView.screenOriginY = 50;
    // Takes the origin in back-buffer coordinates and adds the extra row itself, unlike the blit
    // above, which expects surface rows.
    gDisplay.copyViewToDisplaySurface();
    EXPECT_EQ(gDisplay.displayPixels[0], backBufferValue(40, 50));
    EXPECT_EQ(gDisplay.displayPixels[599 * 800 + 799], backBufferValue(839, 649));
}

// A copy notes the destination rows it altered, 1:1 and scaled alike; a
// row that already held the copied pixels is no change.
TEST(SurfaceBlit, CopiesNoteTheRowsTheyChanged) {
    struct Case {
        const char* name;
        DisplayRect destination;
        DisplayRect source;
        // The top is included and the bottom is not, so rows 2 to 5 are noted as 2 and 6. Doubled,
        // they become rows 4 to 11. Halved, destination row 1 reads source row 2 while source row
        // 5 is passed over, which leaves the single row 1.
        RowSpan changed;
    };
    // The source is 8 x 8 of 1s, with rows 2 and 5 of 2s; the destination
    // holds 1s already.
    const Case cases[] = {
        {"1:1", {0, 0, 8, 8}, {0, 0, 8, 8}, {2, 6}},
        {"1:1 of the plain rows only", {0, 0, 8, 2}, {0, 0, 8, 2}, {}},
        {"1:1 moved down and cut at the bottom", {0, 10, 8, 18}, {0, 0, 8, 8}, {12, 16}},
        {"doubled", {0, 0, 16, 16}, {0, 0, 8, 8}, {4, 12}},
        {"halved", {0, 0, 4, 4}, {0, 0, 8, 8}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> in(64, 1), out(16 * 16, 1);
        // The two marked rows are written over their full width, so a scaled copy meets a 2
        // whichever columns it picks.
        for (int32_t x = 0; x < 8; ++x) in[2 * 8 + x] = in[5 * 8 + x] = 2;
        const Surface16 from{in.data(), 8, 8, 8};
        const Surface16 to{out.data(), 16, 16, 16};
        RowSpan changed;
        blitRect(to, c.destination, from, c.source, &changed);
        EXPECT_EQ(changed.top, c.changed.top);
        EXPECT_EQ(changed.bottom, c.changed.bottom);
        EXPECT_EQ(changed.empty(), c.changed.empty());
        // The copy itself is made whatever is noted.
        const int32_t shownRow = c.changed.empty() ? 0 : c.changed.top;
        EXPECT_EQ(out[static_cast<size_t>(shownRow) * 16 + 1], c.changed.empty() ? 1 : 2);
    }
}

TEST(ScreenCapture, BytesOfAKnown565Image) {
    // Top row: red, green; bottom row: blue, white.
    const uint16_t pixels[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> file = buildScreenCapture(pixels, 2, 2, 2, platform::PIXELS_565);
    // 14 bytes of file header and 40 of bitmap header, then four pixels of 3 bytes.
    ASSERT_EQ(file.size(), 54u + 12u);
    // Bitmap fields are stored low byte first, so the bytes are put together by hand and the
    // result does not depend on the machine's byte order.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(file[at] | file[at + 1] << 8); };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(2), 66u);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 2u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 12u);
    for (size_t i = 38; i < 54; ++i) EXPECT_EQ(file[i], 0) << i;
    // Bottom row first; blue, green, red; channels shifted up, low bits clear.
    const std::vector<uint8_t> expected = {248, 0, 0, 248, 252, 248, 0, 0, 248, 0, 252, 0};
    // Five bits shift up by 3 and six bits by 2, so full red or blue is 31 << 3 = 248 and full
    // green is 63 << 2 = 252.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), expected);
}

TEST(ScreenCapture, FiveFiveFivePixelsWidenTheirOwnChannels) {
    const uint16_t pixels[] = {0x7C00, 0x03E0, 0x8421};  // red, green, and bit 15 with one step of each
    std::vector<uint8_t> file = buildScreenCapture(pixels, 3, 1, 3, platform::PIXELS_555);
    // Green has five bits here and ends at 248, not 252. In 0x8421 each channel is 1 and becomes
    // 8, and bit 15 has no influence.
    const std::vector<uint8_t> expected = {0, 0, 248, 0, 248, 0, 8, 8, 8};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), expected);
}

TEST_F(PresentTest, CaptureWritesTheViewIntoTheUserFolder) {
    ASSERT_TRUE(gDisplay.start(1, 4));
    gMapView.screenOriginX = 10;
    gMapView.screenOriginY = 20;
    gDisplay.backBufferPixels[20 * BACK_BUFFER_WIDTH + 10] = 0xF800;  // the view's top left pixel
    ASSERT_TRUE(gDisplay.captureScreen());
    std::vector<uint8_t> file = user.read("screen_capture.bmp");
    // At 640 x 480 this is 921,600 bytes of pixels plus the 54 of the headers.
    ASSERT_EQ(file.size(), static_cast<size_t>(gDisplay.captureBytes) + 54);
    // The marked pixel was written to the back buffer alone, yet the file matches the display
    // surface: the capture copies the view there first and writes it out from there.
    EXPECT_EQ(file, buildScreenCapture(gDisplay.displayPixels, 640, 480, 640, platform::PIXELS_565));
    // The top left pixel is the first of the last row in the file.
    size_t topLeft = 54 + static_cast<size_t>(479) * 640 * 3;
    EXPECT_EQ(file[topLeft], 0);
    EXPECT_EQ(file[topLeft + 1], 0);
    EXPECT_EQ(file[topLeft + 2], 248);
    // The capture is written under a temporary name first, and that name must be gone once it has
    // succeeded.
    EXPECT_FALSE(user.exists("screen_capture.bmp.tmp"));
}

TEST_F(PresentTest, CaptureMakesTheUserFolderWhenItIsNotThereYet) {
    // Neither of the two folder levels exists, so the capture has to create both.
    platform::setUserRoot(user.path() + "/new/user");
    ASSERT_TRUE(gDisplay.captureScreen());
    EXPECT_TRUE(user.exists("new/user/screen_capture.bmp"));
}

TEST_F(PresentTest, ACaptureThatCannotBeWrittenLeavesTheOldOne) {
    ASSERT_TRUE(user.write("screen_capture.bmp", std::string("old capture")));
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directories(user.file("screen_capture.bmp.tmp"));
    // The failure comes before the finished file's name is touched, which is why the old capture
    // survives.
    EXPECT_FALSE(gDisplay.captureScreen());
    std::vector<uint8_t> kept = user.read("screen_capture.bmp");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old capture");
}

TEST_F(PresentTest, RestoringNeedsTheSurfacesAndTheForeground) {
    EXPECT_TRUE(gDisplay.restoreSurfaces());
    backend.failRestore = true;
    EXPECT_FALSE(gDisplay.restoreSurfaces());

    // Not in front: nothing is restored and the restore stays pending.
    gDisplay.restorePending = 1;
    backend.foreground = false;
    int setUps = backend.setUps;
    gDisplay.restoreAfterFocus();
    EXPECT_EQ(gDisplay.restorePending, 1u);
    EXPECT_EQ(backend.setUps, setUps);

    // In front and full screen: the display starts again.
    backend.foreground = true;
    // Cleared so that the 1 checked below can only come from this restore.
    gDisplay.displayRestarted = 0;
    gDisplay.restoreAfterFocus();
    EXPECT_EQ(gDisplay.restorePending, 0u);
    EXPECT_EQ(backend.setUps, setUps + 1);
    EXPECT_EQ(gDisplay.presentRequest, 2u);
    EXPECT_EQ(gDisplay.displayRestarted, 1u);

    // Windowed: only the client rectangle is taken again.
    ASSERT_TRUE(gDisplay.start(0, 1));
    // Read again because the start just made has added a set-up of its own; the restore must add
    // none.
    setUps = backend.setUps;
    backend.clientX = 33;
    backend.clientY = 44;
    gDisplay.restorePending = 1;
    gDisplay.restoreAfterFocus();
    EXPECT_EQ(gDisplay.restorePending, 0u);
    EXPECT_EQ(backend.setUps, setUps);
    // The new corner plus the mode's size: 33 + 800 = 833 and 44 + 600 = 644.
    EXPECT_EQ(gDisplay.clientRect, (DisplayRect{33, 44, 833, 644}));
}

TEST_F(PresentTest, StartingAgainClearsTheScreenFirstAndKeepsThePartialMode) {
    // The screen must not be black already, or clearing it would change nothing and no present
    // would be counted.
    fillDisplay(0x7777);
    gDisplay.partialPresentMode = 2;
    later(10);
    int presents = backend.presents;
    ASSERT_TRUE(gDisplay.start(1, 2));
    // One present, which shows the old mode cleared. The new mode's image has not been presented
    // yet; start leaves a request of 2 for it.
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(backend.lastImageWidth, 800);  // the old mode, cleared
    EXPECT_EQ(backend.pixel(400, 300), 0);
    EXPECT_EQ(gDisplay.partialPresentMode, 2u);
    EXPECT_EQ(gDisplay.modeWidth, 1024);
    EXPECT_EQ(gDisplay.presentRequest, 2u);
    EXPECT_EQ(gDisplay.displayRestarted, 1u);
}

}  // namespace
