/*
 * Checks the table that scales a 16-bit pixel by a level from 0 to 32, then the shading and
 * tinting that draw with it. The parameterised tests run once per pixel format and compare each
 * looked-up pixel, channel by channel, with plain integer arithmetic. The build test swaps formats
 * on the one shared table and then clears it. The shading tests draw on a tiny surface chosen
 * through gDraw2D and take their expected pixels from the table itself, so they rely on the
 * earlier tests for its values.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

struct Channels {
    uint32_t r, g, b;
};

// The 5-6-5 red needs no mask, since a 16-bit value shifted by 11 leaves five bits. In 5-5-5 the
// mask drops bit 15, so 0xFFFF reads as 31, 31, 31 there and as 31, 63, 31 in 5-6-5.
Channels channelsOf(uint16_t p, uint32_t format) {
    if (format == PIXEL_FORMAT_565) return {static_cast<uint32_t>(p >> 11), (p >> 5) & 63u, p & 31u};
    return {(p >> 10) & 31u, (p >> 5) & 31u, p & 31u};
}

class BlendTableTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(GetParam());
    }
};

TEST_P(BlendTableTest, EndLevelsAreThePixelAndBlack) {
    const uint32_t format = GetParam();
    // 5-5-5 uses only 15 bits, so even the full level loses the top one: 0xFFFF comes back as
    // 0x7FFF.
    const uint16_t keep = format == PIXEL_FORMAT_565 ? 0xFFFF : 0x7FFF;
    // The counter is wider than a pixel because a 16-bit one would wrap before 65536 and the loop
    // would never end.
    for (uint32_t c = 0; c < 65536; ++c) {
        const uint16_t p = static_cast<uint16_t>(c);
        ASSERT_EQ(gBlendTable.at(32, p), p & keep) << c;
        ASSERT_EQ(gBlendTable.at(0, p), 0) << c;
    }
}

TEST_P(BlendTableTest, EveryChannelScalesByItsLevelTruncated) {
    const uint32_t format = GetParam();
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const uint16_t p = static_cast<uint16_t>(rng());
        const int32_t L = static_cast<int32_t>(rng() % 33);
        const Channels in = channelsOf(p, format);
        const Channels out = channelsOf(gBlendTable.at(L, p), format);
        // The division truncates: a red of 31 at level 16 is 496 / 32, which gives 15.
        ASSERT_EQ(out.r, in.r * L / 32) << p << " L" << L;
        ASSERT_EQ(out.g, in.g * L / 32) << p << " L" << L;
        ASSERT_EQ(out.b, in.b * L / 32) << p << " L" << L;
    }
}

TEST_P(BlendTableTest, TwoTermsWithinThirtyTwoLevelsNeverCarryBetweenChannels) {
    const uint32_t format = GetParam();
    std::mt19937 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const uint16_t p = static_cast<uint16_t>(rng());
        const uint16_t q = static_cast<uint16_t>(rng());
        const int32_t a = static_cast<int32_t>(rng() % 33);
        // Keeps a + b at 32 or less; at a = 32 the remainder by 1 leaves b = 0. Two full channels
        // of 31 at levels 20 and 12 become 19 and 11, and their sum of 30 still fits five bits.
        const int32_t b = static_cast<int32_t>(rng() % (33 - a));
        const uint16_t tp = gBlendTable.at(a, p);
        const uint16_t tq = gBlendTable.at(b, q);
        // Summed in 32 bits so that a carry out of the top channel shows instead of wrapping away.
        const uint32_t sum = static_cast<uint32_t>(tp) + tq;
        ASSERT_LT(sum, 65536u);
        const Channels cs = channelsOf(static_cast<uint16_t>(sum), format);
        const Channels cp = channelsOf(tp, format);
        const Channels cq = channelsOf(tq, format);
        ASSERT_EQ(cs.r, cp.r + cq.r) << p << " " << q << " " << a << " " << b;
        ASSERT_EQ(cs.g, cp.g + cq.g) << p << " " << q << " " << a << " " << b;
        ASSERT_EQ(cs.b, cp.b + cq.b) << p << " " << q << " " << a << " " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, BlendTableTest, ::testing::Values(PIXEL_FORMAT_565, PIXEL_FORMAT_555),
                         [](const auto& info) { return info.param == PIXEL_FORMAT_565 ? "rgb565" : "rgb555"; });

TEST(BlendTableBuild, FollowsAFormatChangeAndResetClearsIt) {
    support::resetGame();
    gGfxManager.buildBlendTable(PIXEL_FORMAT_565);
    EXPECT_EQ(gGfxManager.blendTableBuilt, 1);
    EXPECT_EQ(gBlendTable.at(32, 0xFFFF), 0xFFFF);
    // A display restarted in the other format gets a table for it.
    gGfxManager.buildBlendTable(PIXEL_FORMAT_555);
    EXPECT_EQ(gBlendTable.format(), PIXEL_FORMAT_555);
    EXPECT_EQ(gBlendTable.at(32, 0xFFFF), 0x7FFF);
    // 0x7C00 is full red in 5-5-5; half of 31 truncates to 15 and stays in red's own bits.
    EXPECT_EQ(gBlendTable.at(16, 0x7C00), 15 << 10);
    gGfxManager.resetBlitTables();
    EXPECT_EQ(gGfxManager.blendTableBuilt, 0);
    EXPECT_FALSE(gBlendTable.built());
    EXPECT_EQ(gBlendTable.at(32, 0x7FFF), 0);
}

// Shading works on the Draw2D target; a tiny display surface shows the fold
// of the level argument and the tint formula.
class ShadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gGfxManager.useSurfaces(display.view(), back.view());
        // Set before selectTarget, which picks the surface by this flag.
        gDraw2D.toBackBuffer = 0;
        gDraw2D.selectTarget();
        // The factor 7 exceeds the width of 6, and the largest value is 0x1234 + 977 * 26 = 30062,
        // so no two visible pixels start out equal.
        for (int32_t y = 0; y < display.height; ++y)
            for (int32_t x = 0; x < display.width; ++x) display.at(x, y) = static_cast<uint16_t>(0x1234 + 977 * (x + 7 * y));
        original = display.memory;
    }
    // Indexes from the start of memory, which holds only while the display has no spill rows above
    // it.
    uint16_t before(int32_t x, int32_t y) const { return original[static_cast<size_t>(y) * display.pitch + x]; }

    support::TestSurface display{6, 4, 8, 0, 0};
    support::TestSurface back{4, 2, 4, 1, 1};
    std::vector<uint16_t> original;
};

TEST_F(ShadingTest, ShadeLevelFolds) {
    struct Case {
        int32_t level;
        int32_t effective;
    };
    // Levels from 33 to 64 count back down as 64 - level, so 48 acts as 16; those beyond 64 or
    // below 0 give black.
    const Case cases[] = {{32, 32}, {16, 16}, {0, 0}, {48, 16}, {33, 31}, {64, 0}, {65, 0}, {1000, 0}, {-5, 0}};
    for (const Case& c : cases) {
        // Shading works in place, so without this each case would darken the result of the one
        // before.
        display.memory = original;
        gGfxManager.shadeRect(1, 1, 3, 2, c.level);
        for (int32_t y = 0; y < display.height; ++y)
            for (int32_t x = 0; x < display.width; ++x) {
                const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
                const uint16_t expect = inside ? gBlendTable.at(c.effective, before(x, y)) : before(x, y);
                ASSERT_EQ(display.at(x, y), expect) << "level " << c.level << " at " << x << "," << y;
            }
    }
}

TEST_F(ShadingTest, ShadeRowTouchesOneRowAndDraw2DPicksTheBackBuffer) {
    // The end column is included: columns 0 to 5 of row 3 at level 8.
    gGfxManager.shadeRow(0, 3, 5, 8);
    for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(display.at(x, 3), gBlendTable.at(8, before(x, 3)));
        EXPECT_EQ(display.at(x, 2), before(x, 2));
    }
    gDraw2D.toBackBuffer = 1;
    gDraw2D.selectTarget();
    EXPECT_EQ(gDraw2D.buffer, back.origin());
    // The pitch is in bytes: four pixels of two bytes each.
    EXPECT_EQ(gDraw2D.pitch, 8u);
    back.at(1, 1) = 0xFFFF;
    gGfxManager.shadeRow(1, 1, 1, 65);
    EXPECT_EQ(back.at(1, 1), 0);
}

TEST_F(ShadingTest, TintBlendsTheColourOverThePixels) {
    const uint16_t colour = 0xF81F;
    struct Case {
        int32_t colourLevel;
        int32_t opacity;
        int32_t pixelLevel;  // ((32 - colourLevel) * opacity') / 32
        int32_t tintLevel;
    };
    // For {8, 16} the pixel level is 24 * 16 / 32 = 12 and the tint level stays 8: opacity dims
    // only the pixels beneath. The two levels never add up to more than 32, so the terms can be
    // summed without a carry between channels.
    const Case cases[] = {
        {0, 32, 32, 0},     // unchanged
        {32, 32, 0, 32},    // the colour through T[32]
        {16, 32, 16, 16},
        {8, 16, 12, 8},
        {8, 48, 12, 8},     // opacity folds like a shade level
        {10, 70, 0, 10},
        {-4, 32, 32, 0},    // colour level clamped to 0..32
        {40, 32, 0, 32},
    };
    for (const Case& c : cases) {
        display.memory = original;
        // The last column and row are included, so 5 and 3 cover the whole 6 x 4 surface.
        gGfxManager.tintRect(0, 0, 5, 3, colour, c.colourLevel, c.opacity);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                const uint16_t expect = static_cast<uint16_t>(gBlendTable.at(c.pixelLevel, before(x, y)) +
                                                              gBlendTable.at(c.tintLevel, colour));
                ASSERT_EQ(display.at(x, y), expect) << c.colourLevel << "/" << c.opacity;
            }
    }
}

}  // namespace
