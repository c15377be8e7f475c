#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/display.h"
#include "app/interface_colours.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "xvfb_screen.h"

// The session bus and X libraries that SDL opens keep memory to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libX11.so\n"; }

namespace {

using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int BLOCKS_ACROSS = 8;
constexpr int BLOCKS_DOWN = 6;

// The colours of the pattern's blocks, row by row: the pure channels first
// so that a channel swap cannot pass.
uint32_t blockColour(int index) {
    static const uint32_t kFirst[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    if (index < 6) return kFirst[index];
    uint32_t r = static_cast<uint32_t>(index * 53) & 0xFF;
    uint32_t g = static_cast<uint32_t>(index * 97 + 40) & 0xFF;
    uint32_t b = static_cast<uint32_t>(index * 151 + 90) & 0xFF;
    return r << 16 | g << 8 | b;
}

// What the screen should show for a colour once it went through the game's
// 16-bit pixel: each channel cut to its bits and widened again.
uint32_t shownColour(uint32_t rgb, uint32_t format) {
    uint16_t pixel = packRgbInFormat(format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    uint32_t r, g, b;
    if (format == platform::PIXELS_555) {
        r = (pixel >> 10) & 31;
        g = (pixel >> 5) & 31;
        b = pixel & 31;
        return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
    }
    r = (pixel >> 11) & 31;
    g = (pixel >> 5) & 63;
    b = pixel & 31;
    return (r * 255 / 31) << 16 | (g * 255 / 63) << 8 | (b * 255 / 31);
}

bool close(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -8 || d > 8) return false;
    }
    return true;
}

void drawPattern() {
    int bw = gDisplay.modeWidth / BLOCKS_ACROSS;
    int bh = gDisplay.modeHeight / BLOCKS_DOWN;
    for (int y = 0; y < gDisplay.modeHeight; ++y) {
        for (int x = 0; x < gDisplay.modeWidth; ++x) {
            uint32_t rgb = blockColour((y / bh) * BLOCKS_ACROSS + x / bw);
            gDisplay.displayPixels[y * gDisplay.modeWidth + x] = gDisplay.packRgb(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
    }
}

// Where a pixel of the image lands on the screen.
struct Placement {
    double left = 0, top = 0;  // screen position of the image's top left
    double scale = 1;
};

// Compares the window's image on the screen with the pattern at points of
// every block: at 1:1 its corners and centre, scaled points well inside it
// (the scaling filter blends the edges). "" when it matches, else the first
// difference.
std::string compareWithPattern(const ScreenShot& shot, const Placement& at) {
    int bw = gDisplay.modeWidth / BLOCKS_ACROSS;
    int bh = gDisplay.modeHeight / BLOCKS_DOWN;
    bool exact = at.scale == 1;
    for (int by = 0; by < BLOCKS_DOWN; ++by) {
        for (int bx = 0; bx < BLOCKS_ACROSS; ++bx) {
            uint32_t want = shownColour(blockColour(by * BLOCKS_ACROSS + bx), gDisplay.pixelFormat);
            const int xs[] = {bx * bw + (exact ? 0 : bw / 4), bx * bw + bw / 2, bx * bw + (exact ? bw - 1 : 3 * bw / 4)};
            const int ys[] = {by * bh + (exact ? 0 : bh / 4), by * bh + bh / 2, by * bh + (exact ? bh - 1 : 3 * bh / 4)};
            for (int x : xs) {
                for (int y : ys) {
                    int sx = static_cast<int>(at.left + (x + 0.5) * at.scale);
                    int sy = static_cast<int>(at.top + (y + 0.5) * at.scale);
                    if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return "the window is off the screen";
                    uint32_t got = shot.at(sx, sy);
                    if (!close(got, want)) {
                        char text[160];
                        std::snprintf(text, sizeof text, "image pixel (%d, %d) at screen (%d, %d): 0x%06X, expected 0x%06X",
                                      x, y, sx, sy, got, want);
                        return text;
                    }
                }
            }
        }
    }
    return "";
}

void drainEvents() {
    platform::Event event;
    while (platform::pollEvent(&event)) {
    }
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screenDir = new support::TempDir();
        server = new windowtest::PrivateXvfb();
        if (!server->start(SCREEN_WIDTH, SCREEN_HEIGHT, screenDir->path(), &skipReason)) return;
        // SDL's own renderer: the same path through our backend, without the
        // GL drivers (whose unloading the leak checker cannot follow).
        windowtest::useSoftwareDrawing(server->display());
    }
    static void TearDownTestSuite() {
        gDisplay.shutdown();
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installEventSource(platform::emptyEventSource());
        // SDL is left running to the end: shutting it down unloads the X
        // libraries, and the leak checker could not name what they keep.
        delete server;
        delete screenDir;
        unsetenv("NEMBREL_PIXEL_FORMAT");
    }
    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << skipReason;
        support::resetGame();
        gDisplay.installBackend(platform::sdlDisplayBackend());
        platform::installEventSource(platform::sdlEventSource());
    }
    void TearDown() override {
        gDisplay.shutdown();
        drainEvents();
    }

    // Presents the pattern until the screen shows it (the server maps the
    // window a moment after it is made); the last difference when it never does.
    std::string presentUntilShown(int* left, int* top, int windowWidth = 0, int windowHeight = 0) {
        std::string difference = "nothing was read";
        for (int attempt = 0; attempt < 100; ++attempt) {
            drainEvents();
            gDisplay.refreshClientRect();
            gDisplay.presentSkipCount = 0;
            gDisplay.presentRequest = 1;
            gDisplay.present(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ScreenShot shot;
            if (!windowtest::readScreenShot(server->screenFile(), &shot, &difference)) continue;
            *left = gDisplay.clientRect.left;
            *top = gDisplay.clientRect.top;
            Placement at{static_cast<double>(*left), static_cast<double>(*top), 1};
            if (windowWidth != 0) {
                // Scaled to the window with the aspect ratio kept, centred.
                double sx = static_cast<double>(windowWidth) / gDisplay.modeWidth;
                double sy = static_cast<double>(windowHeight) / gDisplay.modeHeight;
                at.scale = sx < sy ? sx : sy;
                at.left += (windowWidth - gDisplay.modeWidth * at.scale) / 2;
                at.top += (windowHeight - gDisplay.modeHeight * at.scale) / 2;
            }
            difference = compareWithPattern(shot, at);
            if (difference.empty() && windowWidth != 0) {
                // The bars beside the image stay black.
                int midY = *top + windowHeight / 2;
                if (shot.at(*left + 20, midY) != 0 || shot.at(*left + windowWidth - 20, midY) != 0) {
                    difference = "the bars beside the scaled image are not black";
                }
            }
            if (difference.empty()) return "";
        }
        return difference;
    }

    static support::TempDir* screenDir;
    static windowtest::PrivateXvfb* server;
    static std::string skipReason;
};

support::TempDir* WindowTest::screenDir = nullptr;
windowtest::PrivateXvfb* WindowTest::server = nullptr;
std::string WindowTest::skipReason;

TEST_F(WindowTest, WindowShowsTheGamesImageInBothPixelFormats) {
    struct Case {
        const char* format;
        uint32_t pixelFormat;
        uint32_t size;
        int width, height;
    };
    const Case cases[] = {
        {"565", platform::PIXELS_565, 4, 640, 480},
        {"555", platform::PIXELS_555, 4, 640, 480},
        {"565", platform::PIXELS_565, 1, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " at size " + std::to_string(c.size));
        setenv("NEMBREL_PIXEL_FORMAT", c.format, 1);
        gDisplay.reset();
        gDisplay.displaySize = c.size;
        ASSERT_TRUE(platform::startSdl());
        ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
        ASSERT_EQ(gDisplay.started, 1u);
        EXPECT_EQ(gDisplay.fullScreen, 0u);
        EXPECT_EQ(gDisplay.pixelFormat, c.pixelFormat);
        EXPECT_EQ(gDisplay.desktopWidth, SCREEN_WIDTH);
        EXPECT_EQ(gDisplay.modeWidth, c.width);
        drawPattern();
        int left = 0, top = 0;
        std::string difference = presentUntilShown(&left, &top);
        EXPECT_EQ(difference, "");
        // The window stands centred, a little above the middle.
        EXPECT_EQ(left, (SCREEN_WIDTH - c.width) / 2);
        EXPECT_EQ(top, (SCREEN_HEIGHT - c.height) / 2 - 20);
        gDisplay.shutdown();
        drainEvents();
    }
}

}  // namespace

// The game's start: full screen on a bare X server (no window manager to
// act on the request), the image scaled to the whole screen with its
// aspect ratio kept; 1280 x 1024 is narrower than the screen's 4:3, so
// bars stand left and right.
TEST_F(WindowTest, FullScreenCoversTheScreenWithoutAWindowManager) {
    setenv("NEMBREL_PIXEL_FORMAT", "565", 1);
    gDisplay.reset();
    gDisplay.fullScreen = 1;
    gDisplay.displaySize = DISPLAY_1280X1024;
    ASSERT_TRUE(platform::startSdl());
    ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
    ASSERT_EQ(gDisplay.started, 1u);
    EXPECT_EQ(gDisplay.fullScreen, 1u);
    EXPECT_EQ(gDisplay.modeWidth, 1280);
    drawPattern();
    int left = 0, top = 0;
    EXPECT_EQ(presentUntilShown(&left, &top, SCREEN_WIDTH, SCREEN_HEIGHT), "");
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}

TEST_F(WindowTest, ResizedWindowScalesTheImageKeepingItsAspectRatio) {
    setenv("NEMBREL_PIXEL_FORMAT", "565", 1);
    gDisplay.reset();
    gDisplay.displaySize = 4;
    ASSERT_TRUE(platform::startSdl());
    ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
    ASSERT_EQ(gDisplay.fullScreen, 0u);
    drawPattern();
    // Wider than the image's 4:3: it fills the height, with bars each side.
    platform::sdlResizeWindow(900, 500);
    int left = 0, top = 0;
    EXPECT_EQ(presentUntilShown(&left, &top, 900, 500), "");
}
