// Video frames move between the display surface (staged at column 200, row
// 100) and the back buffer (staged at 0, 0). Only pixels with bit 15 set
// are copied, and a block is cut wherever it would leave either surface.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

using support::TestSurface;

// x and y place the block on the destination and may be negative; the source corner is fixed by
// the direction of the copy.
struct CopyCase {
    const char* what;
    bool toBackBuffer;
    int32_t x, y, w, h;
    int32_t level;  // -1: the keyed copy
};

class VideoCopy : public ::testing::TestWithParam<std::tuple<CopyCase, uint32_t>> {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(std::get<1>(GetParam()));
        // The fixed seed gives the same pixels on each run, with bit 15 set in some and clear in
        // others.
        std::mt19937 rng(5);
        for (auto& p : display.memory) p = static_cast<uint16_t>(rng());
        for (auto& p : back.memory) p = static_cast<uint16_t>(rng());
        gGfxManager.useSurfaces(display.view(), back.view());
    }
    // With 230 by 112 pixels, the display has just 30 columns and 12 rows from the staging corner
    // on, so larger blocks run out of source.
    TestSurface display{230, 112, 236, 0, 0};
    TestSurface back{40, 20, 40, 1, 1};
};

TEST_P(VideoCopy, CopiesTheMarkedPixelsOfTheBlockInsideBothSurfaces) {
    const CopyCase& c = std::get<0>(GetParam());
    const uint32_t format = std::get<1>(GetParam());
    TestSurface src = c.toBackBuffer ? display : back;
    // The expectation starts as the destination before the copy, so pixels that are skipped must
    // keep their old value.
    TestSurface expect = c.toBackBuffer ? back : display;
    const int32_t sx0 = c.toBackBuffer ? 200 : 0, sy0 = c.toBackBuffer ? 100 : 0;
    int copied = 0;
    for (int32_t dy = 0; dy < expect.height; ++dy)
        for (int32_t dx = 0; dx < expect.width; ++dx) {
            // Walking the destination cuts the block to it without further tests. With x = -6,
            // column 0 gives i = 6, so the first six source columns are skipped, not shifted.
            const int32_t i = dx - c.x, j = dy - c.y;
            if (i < 0 || j < 0 || i >= c.w || j >= c.h) continue;
            if (sx0 + i >= src.width || sy0 + j >= src.height) continue;
            const uint16_t s = src.at(sx0 + i, sy0 + j);
            if ((s & 0x8000) == 0) continue;
            const uint16_t p = format == PIXEL_FORMAT_565 ? convert555To565(s) : static_cast<uint16_t>(s & 0x7FFF);
            uint16_t& d = expect.at(dx, dy);
            // The level is the weight of the ground out of 32: level 12 adds 20 parts of the video
            // pixel to 12 parts of what was there.
            d = c.level < 0 ? p
                            : static_cast<uint16_t>(gBlendTable.at(32 - c.level, p) + gBlendTable.at(c.level, d));
            ++copied;
        }
    if (c.level < 0)
        gGfxManager.copyVideoFrameKeyed(c.w, c.h, c.x, c.y, c.toBackBuffer ? 1 : 0);
    else
        gGfxManager.copyVideoFrameBlended(c.w, c.h, c.x, c.y, c.level, c.toBackBuffer ? 1 : 0);
    // Comparing the whole memory also catches writes outside the visible rows and columns.
    EXPECT_EQ((c.toBackBuffer ? back : display).memory, expect.memory) << c.what;
    // The word "nothing" in a case's text is part of the test: it demands zero copied pixels, and
    // a case without it must copy at least one.
    const bool nothing = std::string(c.what).find("nothing") != std::string::npos;
    EXPECT_EQ(copied == 0, nothing) << c.what << ": " << copied << " pixels";
}

const CopyCase kCases[] = {
    {"into the back buffer", true, 3, 2, 20, 8, -1},
    {"onto the display surface", false, 50, 40, 30, 12, -1},
    {"blended at 12", true, 3, 2, 20, 8, 12},
    {"blended at 0 is a copy", false, 5, 5, 10, 10, 0},
    {"blended at 32 keeps the ground", true, 0, 0, 10, 10, 32},
    {"cut at the bottom row", true, 4, 15, 10, 9, -1},
    {"above row 0 skips its first rows", true, 4, -3, 10, 6, 20},
    {"left of column 0 skips its first columns", true, -6, 4, 12, 5, -1},
    {"past the right edge is cut", true, 33, 4, 12, 5, 8},
    {"wider than what was staged is cut to it", true, 0, 0, 80, 30, -1},
    {"the whole back buffer onto the display", false, 190, 100, 40, 20, -1},
    {"wholly outside copies nothing", true, 60, 4, 12, 5, -1},
    {"an empty block copies nothing", true, 2, 2, 0, 5, -1},
};

// Each case runs in both pixel formats, as the marked pixels are converted for 565 but only lose
// bit 15 for 555.
INSTANTIATE_TEST_SUITE_P(Cases, VideoCopy,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(PIXEL_FORMAT_565, PIXEL_FORMAT_555)));

TEST(VideoCopyAtDisplaySize, ABlockPastRow1075OfTheBackBufferStopsThere) {
    support::resetGame();
    gDisplay.installBackend(platform::nullDisplayBackend());
    ASSERT_TRUE(gDisplay.start(0, 1));
    support::usePixelFormat(PIXEL_FORMAT_565);
    // 0xFC00 is the mark bit plus full red in 555, which becomes 0xF800 in 565.
    for (int32_t y = 100; y < 120; ++y)
        for (int32_t x = 200; x < 204; ++x) gDisplay.displayPixels[y * 800 + x] = 0xFC00;
    // Rows 1070 to 1089 are asked for, but only 1070 to 1075 may be written, six rows of four
    // pixels.
    gGfxManager.copyVideoFrameKeyed(4, 20, 10, 1070, 1);
    uint16_t* back = gDisplay.backBufferPixels;
    EXPECT_EQ(back[1075 * BACK_BUFFER_WIDTH + 10], 0xF800);
    EXPECT_EQ(back[1076 * BACK_BUFFER_WIDTH + 10], 0) << "the spill row is not part of the frame";
    int n = 0;
    // The count starts one row before the pixel pointer, so a stray write above row 0 would show
    // too.
    for (int32_t i = -BACK_BUFFER_WIDTH; i < BACK_BUFFER_WIDTH * (BACK_BUFFER_HEIGHT - 1); ++i) n += back[i] != 0;
    EXPECT_EQ(n, 6 * 4);
    gDisplay.shutdown();
}

}  // namespace
