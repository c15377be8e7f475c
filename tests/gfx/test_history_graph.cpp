// The statistics graph: samples gathered into the graph's columns oldest
// first with their means rounded up, bars and the line graph, the scale to
// the highest column or a fixed maximum, and rings whose counts and
// positions come from a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

constexpr uint16_t INK = 0x001F;
constexpr int32_t GX = 10;  // the graph's corner
constexpr int32_t GY = 20;
constexpr int32_t GH = 60;

class HistoryGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gGfxManager.useSurfaces(display_.view(), back_.view());
        gGfxManager.setScreenClipRows(0, display_.height);
        gDraw2D.toBackBuffer = 0;
    }
    SessionTail& rings() { return gGameSession.tail; }
    // Puts samples into statistic 2's ring of player 1, oldest first, so
    // that the last goes just before the write position.
    void record(const std::vector<int16_t>& samples, int32_t writePosition) {
        const int32_t n = static_cast<int32_t>(samples.size());
        for (int32_t i = 0; i < n; ++i)
            rings().moodHistory[1][(writePosition - n + i + 2 * HISTORY_RING_SAMPLES) % HISTORY_RING_SAMPLES] =
                samples[static_cast<size_t>(i)];
        rings().historyCount = n;
        rings().historyIndex = writePosition;
    }
    // The rows of column x of the surface in the ink: {top, bottom}, or
    // {-1, -1} when it has none; the ink must be one unbroken run.
    std::pair<int32_t, int32_t> inked(int32_t x) {
        int32_t top = -1, bottom = -1;
        for (int32_t y = 0; y < display_.height; ++y) {
            if (display_.at(x, y) != INK) continue;
            if (top == -1) top = y;
            EXPECT_TRUE(bottom == -1 || bottom == y - 1) << "column " << x << " is broken at row " << y;
            bottom = y;
        }
        return {top, bottom};
    }
    void draw(int32_t statistic, int32_t width, int32_t fixedMaximum = 0, int32_t height = GH, int32_t player = 1) {
        std::fill(display_.memory.begin(), display_.memory.end(), 0);
        gDraw2D.drawHistoryGraph(player, statistic, GX, GY, width, height, fixedMaximum, INK);
    }
    bool blank() {
        return std::all_of(display_.memory.begin(), display_.memory.end(), [](uint16_t p) { return p == 0; });
    }

    support::TestSurface display_{760, 100, 760, 0, 0, 0};
    support::TestSurface back_{8, 8, 8, 1, 1, 0};
};

TEST_F(HistoryGraphTest, AtWidth180EachColumnShowsTheMeanOfFourSamplesRoundedUp) {
    // Column j gets j, j, j, j + 1: a mean of j + 1/4, shown as j + 1.
    std::vector<int16_t> samples;
    for (int16_t j = 0; j < 180; ++j)
        for (int16_t k = 0; k < 4; ++k) samples.push_back(static_cast<int16_t>(j + (k == 3 ? 1 : 0)));
    record(samples, 300);
    draw(2, 180);
    for (int32_t j = 0; j < 180; ++j) {
        const int32_t value = j + 1;
        EXPECT_EQ(inked(GX + j), std::make_pair(GY + GH - value * GH / 180, GY + GH)) << "column " << j;
    }
    EXPECT_EQ(inked(GX + 180).first, -1);
    EXPECT_EQ(inked(GX - 1).first, -1);

    // With half the ring recorded, only the first 90 columns get data.
    samples.resize(360);
    record(samples, 5);
    draw(2, 180);
    for (int32_t j = 0; j < 180; ++j) EXPECT_EQ(inked(GX + j).first != -1, j < 90) << "column " << j;
    // The tallest of them now sets the scale.
    EXPECT_EQ(inked(GX + 89).first, GY);
}

TEST_F(HistoryGraphTest, WideGraphsShowOneSampleAColumnAndZeroesShowNothing) {
    std::vector<int16_t> samples(720);
    for (int32_t i = 0; i < 720; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(i % 7);
    record(samples, 720);
    draw(2, 740);
    for (int32_t i = 0; i < 720; ++i) {
        const auto [top, bottom] = inked(GX + i);
        if (i % 7 == 0) {
            EXPECT_EQ(top, -1) << i;
        } else {
            EXPECT_EQ(top, GY + GH - (i % 7) * GH / 6) << i;
            EXPECT_EQ(bottom, GY + GH) << i;
        }
    }
    EXPECT_EQ(inked(GX + 720).first, -1);
}

TEST_F(HistoryGraphTest, TheLineGraphJoinsItsColumnsAndSmallOnesGetAxes) {
    const std::vector<int16_t> kills = {0, 30, 60, 30, 45, 45, 15};
    rings().historyCount = static_cast<int32_t>(kills.size());
    rings().historyIndex = 7;
    for (size_t i = 0; i < kills.size(); ++i) rings().killsHistory[2][i] = kills[i];
    draw(3, 720, 0, GH, 2);
    auto row = [](int32_t v) { return GY + GH - v * GH / 60; };
    EXPECT_EQ(inked(GX), std::make_pair(row(0), row(0))) << "the first point";
    for (size_t c = 1; c < kills.size(); ++c) {
        const int32_t a = row(kills[c - 1]), b = row(kills[c]);
        EXPECT_EQ(inked(GX + static_cast<int32_t>(c)), std::make_pair(std::min(a, b), std::max(a, b))) << c;
    }
    EXPECT_EQ(inked(GX + 7).first, -1) << "the line stops at the first column without data";
    EXPECT_EQ(inked(GX - 1).first, -1) << "no axes at this height";

    // Below 20 pixels high: an axis up the left and along the bottom.
    draw(3, 100, 0, 15, 2);
    EXPECT_EQ(inked(GX - 1), std::make_pair(GY, GY + 15));
    for (int32_t x = GX; x <= GX + 100; ++x) EXPECT_EQ(display_.at(x, GY + 15), INK) << x;
    // Bars never get axes.
    rings().moodHistory[2][0] = 5;
    draw(2, 100, 0, 15, 2);
    EXPECT_EQ(inked(GX - 1).first, -1);
}

TEST_F(HistoryGraphTest, LargeCreditsAreSummedWithoutOverflowAndAFixedMaximumScales) {
    rings().historyCount = 8;
    rings().historyIndex = 8;
    for (int32_t i = 0; i < 8; ++i) rings().creditsHistory[1][i] = i < 4 ? 2000000000 : 1000000000;
    // At width 180 samples 0-3 go to column 0, 4-7 to column 1; four
    // samples of two thousand million sum beyond 32 bits.
    draw(1, 180);
    EXPECT_EQ(inked(GX), std::make_pair(GY, GY + GH));
    EXPECT_EQ(inked(GX + 1), std::make_pair(GY + GH / 2, GY + GH));
    draw(1, 180, 1000000000);
    EXPECT_EQ(inked(GX + 1), std::make_pair(GY, GY + GH)) << "a value at the maximum fills the height";
    EXPECT_EQ(inked(GX).second, GY + GH);
    EXPECT_EQ(inked(GX).first, 0) << "above the maximum the bar runs up off the graph, cut at the surface";
}

TEST_F(HistoryGraphTest, AMaximumOfNothingDrawsNothing) {
    record({-5, -3, 0, -1}, 10);
    draw(2, 100);
    EXPECT_TRUE(blank());
    draw(2, 100, -10);
    EXPECT_TRUE(blank());
    record({4, 8, 2}, 10);
    draw(2, 100, -10);
    EXPECT_TRUE(blank()) << "a fixed maximum below 1";
    draw(2, 0);
    EXPECT_TRUE(blank()) << "no width";
    for (int32_t statistic : {0, 5, -1}) {
        draw(statistic, 100);
        EXPECT_TRUE(blank()) << statistic;
    }
    for (int32_t player : {-1, PLAYER_RECORDS}) {
        draw(2, 100, 0, GH, player);
        EXPECT_TRUE(blank()) << player;
    }
}

TEST_F(HistoryGraphTest, SavedCountsAndPositionsAreHeldToTheRings) {
    for (int32_t i = 0; i < HISTORY_RING_SAMPLES; ++i) rings().moodHistory[1][i] = static_cast<int16_t>(1 + i % 5);
    struct Case {
        int32_t count, position;
        int32_t columns;  // columns with data at width 720
    };
    const Case cases[] = {{5000, 9999, 720}, {INT32_MAX, INT32_MIN, 720}, {-5, 3, 0}, {30, -3, 30}, {720, 720, 720}};
    for (const Case& c : cases) {
        rings().historyCount = c.count;
        rings().historyIndex = c.position;
        draw(2, 720);
        int32_t columns = 0;
        for (int32_t x = 0; x < 720; ++x) columns += inked(GX + x).first != -1 ? 1 : 0;
        EXPECT_EQ(columns, c.columns) << c.count << " at " << c.position;
    }
    // Statistic 4 keeps its own count and position.
    rings().historyCount = 0;
    rings().producedHistoryCount = 3;
    rings().producedHistoryIndex = 2;
    rings().producedHistory[1][HISTORY_RING_SAMPLES - 1] = 9;
    rings().producedHistory[1][0] = 3;
    rings().producedHistory[1][1] = 6;
    draw(4, 720);
    EXPECT_EQ(inked(GX), std::make_pair(GY, GY + GH)) << "the oldest, 9, wrapped round from the ring's end";
    EXPECT_EQ(inked(GX + 1).first, GY + GH - 3 * GH / 9);
    EXPECT_EQ(inked(GX + 2).first, GY + GH - 6 * GH / 9);
    EXPECT_EQ(inked(GX + 3).first, -1);
}

}  // namespace
