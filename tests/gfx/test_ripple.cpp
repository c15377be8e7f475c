// The water ripple: its 88 frames against a plain simulation of the wave
// and against their checksums, and the drawing: a level frame leaves the
// square as it was, frames repeat every 88, pixels move by the surface's
// slope, and the square is cut at all four edges of the back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

// The wave worked out the plain way: every frame of the 127 x 127
// grid kept, each cell from the eight around it a frame before, less
// itself two frames before, less a sixteenth of the result.
std::vector<uint8_t> simulatedFrames() {
    constexpr int G = 127;
    std::vector<std::vector<int16_t>> grid(RIPPLE_FRAMES, std::vector<int16_t>(G * G, 0));
    std::vector<uint8_t> out(static_cast<size_t>(RIPPLE_FRAMES) * RIPPLE_FRAME_BYTES, RIPPLE_LEVEL);
    grid[0][63 * G + 63] = grid[0][63 * G + 64] = grid[0][64 * G + 63] = grid[0][64 * G + 64] = 900;
    int built = 1;
    for (int k = 1; k < RIPPLE_FRAMES; ++k) {
        const auto& last = grid[static_cast<size_t>(k - 1)];
        if (std::all_of(last.begin(), last.end(), [](int16_t v) { return v == 0; })) break;
        for (int r = 1; r <= 125; ++r)
            for (int c = 1; c <= 125; ++c) {
                int sum = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (dr != 0 || dc != 0) sum += last[static_cast<size_t>((r + dr) * G + c + dc)];
                int v = (sum >> 2) - (k >= 2 ? grid[static_cast<size_t>(k - 2)][static_cast<size_t>(r * G + c)] : 0);
                v -= v >> 4;
                grid[static_cast<size_t>(k)][static_cast<size_t>(r * G + c)] = static_cast<int16_t>(v);
            }
        built = k + 1;
    }
    for (int k = 0; k < built; ++k)
        for (int r = 0; r < 63; ++r)
            for (int c = 0; c < 63; ++c) {
                const int v = (grid[static_cast<size_t>(k)][static_cast<size_t>(r * G + c)] + 130) / 5;
                out[static_cast<size_t>(k * RIPPLE_FRAME_BYTES + r * 64 + c)] = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
    return out;
}

uint32_t checksum(const uint8_t* bytes, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

class RippleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Draw2D::buildRippleFrames(); }
    void SetUp() override {
        support::resetGame();
        paint();
        gGfxManager.useSurfaces(display_.view(), back_.view());
    }
    // A picture in which every pixel differs from its neighbours; the
    // columns past the surface's width and the rows above and below it hold
    // a mark nothing may touch.
    void paint() {
        std::fill(back_.memory.begin(), back_.memory.end(), MARK);
        for (int32_t y = 0; y < back_.height; ++y)
            for (int32_t x = 0; x < back_.width; ++x) back_.at(x, y) = static_cast<uint16_t>(1 + x + 211 * y);
    }
    std::vector<uint16_t> after(int32_t x, int32_t y, int32_t frame) {
        paint();
        gDraw2D.drawRipple(x, y, frame);
        return back_.memory;
    }
    static int32_t height(int32_t frame, int32_t r, int32_t c) {
        auto m = [](int32_t i) { return i <= 62 ? i : 125 - i; };
        return Draw2D::rippleFrames[frame][m(r) * RIPPLE_QUARTER + m(c)];
    }

    static constexpr uint16_t MARK = 0xBEEF;
    support::TestSurface display_{8, 8, 8, 0, 0, 0};
    support::TestSurface back_{200, 160, 210, 2, 2, MARK};
};

TEST_F(RippleTest, TheFramesAreTheSimulatedWave) {
    const std::vector<uint8_t> expected = simulatedFrames();
    for (int32_t k = 0; k < RIPPLE_FRAMES; ++k) {
        const uint8_t* f = Draw2D::rippleFrames[k];
        ASSERT_TRUE(std::equal(f, f + RIPPLE_FRAME_BYTES, expected.begin() + k * RIPPLE_FRAME_BYTES)) << "frame " << k;
    }
    // And they stay what they were when these sums were taken; the last
    // frame has come to rest as level as the first.
    struct Sum {
        int32_t frame;
        uint32_t value;
    };
    const Sum sums[] = {{0, 377232837u}, {1, 4035191195u}, {10, 617584573u}, {40, 2125790683u}, {87, 377232837u}};
    for (const Sum& s : sums)
        EXPECT_EQ(checksum(Draw2D::rippleFrames[s.frame], RIPPLE_FRAME_BYTES), s.value) << "frame " << s.frame;
}

TEST_F(RippleTest, FramesAreLevelAtTheStartAndAtTheirLastRowAndColumnAndSymmetric) {
    // The drop starts at the grid's centre, outside the stored quarter.
    const uint8_t* first = Draw2D::rippleFrames[0];
    EXPECT_TRUE(std::all_of(first, first + RIPPLE_FRAME_BYTES, [](uint8_t v) { return v == RIPPLE_LEVEL; }));
    bool moved = false;
    for (int32_t k = 0; k < RIPPLE_FRAMES; ++k) {
        const uint8_t* f = Draw2D::rippleFrames[k];
        for (int32_t i = 0; i < RIPPLE_QUARTER; ++i) {
            EXPECT_EQ(f[63 * RIPPLE_QUARTER + i], RIPPLE_LEVEL) << k;
            EXPECT_EQ(f[i * RIPPLE_QUARTER + 63], RIPPLE_LEVEL) << k;
        }
        for (int32_t r = 0; r < 63; ++r)
            for (int32_t c = 0; c < r; ++c) ASSERT_EQ(f[r * RIPPLE_QUARTER + c], f[c * RIPPLE_QUARTER + r]) << k;
        moved = moved || std::any_of(f, f + RIPPLE_FRAME_BYTES, [](uint8_t v) { return v != RIPPLE_LEVEL; });
    }
    EXPECT_TRUE(moved);
}

TEST_F(RippleTest, ALevelFrameLeavesTheSquareAndFramesRepeatEvery88) {
    // Frame 0 is level: the drop lies outside the stored quarter.
    const std::vector<uint16_t> untouched = after(-1000, -1000, 0);
    EXPECT_EQ(after(20, 20, 0), untouched);
    EXPECT_EQ(after(20, 20, 88), untouched);
    // By its last frames the wave has died away.
    EXPECT_EQ(after(20, 20, 87), untouched);
    EXPECT_EQ(after(20, 20, 89), after(20, 20, 1));
    EXPECT_EQ(after(20, 20, -87), after(20, 20, 1));
    EXPECT_NE(after(20, 20, 30), untouched);
}

TEST_F(RippleTest, PixelsMoveByTheSurfacesSlopeInsideTheSquareOnly) {
    constexpr int32_t X = 30, Y = 20, FRAME = 30;
    paint();
    gDraw2D.drawRipple(X, Y, FRAME);
    // Outside the 125 x 125 square nothing changed.
    for (int32_t y = 0; y < back_.height; ++y)
        for (int32_t x = 0; x < back_.width; ++x) {
            if (x >= X && x < X + RIPPLE_AREA && y >= Y && y < Y + RIPPLE_AREA) continue;
            ASSERT_EQ(back_.at(x, y), static_cast<uint16_t>(1 + x + 211 * y)) << x << "," << y;
        }
    // Inside, a pixel shows the one the slopes point at; both halves of the
    // square read the same quarter, mirrored.
    for (auto [r, c] : {std::pair{40, 50}, {100, 90}, {62, 63}, {0, 124}}) {
        const int32_t sx = X + c + height(FRAME, r, c) - height(FRAME, r, c + 1);
        const int32_t sy = Y + r + height(FRAME, r, c) - height(FRAME, r + 1, c);
        EXPECT_EQ(back_.at(X + c, Y + r), static_cast<uint16_t>(1 + sx + 211 * sy)) << r << "," << c;
    }
}

TEST_F(RippleTest, TheSquareIsCutAtAllFourEdges) {
    const std::vector<uint16_t> untouched = after(-1000, -1000, 0);
    // Squares over each edge and corner, their middles (where the wave is)
    // still on the surface.
    for (auto [x, y] : {std::pair{-60, -60}, {-40, 90}, {120, -50}, {130, 90}, {-60, 20}, {40, -60}}) {
        for (int32_t frame : {10, 30, 60}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " frame " + std::to_string(frame));
            const std::vector<uint16_t> got = after(x, y, frame);
            for (size_t i = 0; i < got.size(); ++i) {
                const int32_t row = static_cast<int32_t>(i / 210) - 2;
                const int32_t col = static_cast<int32_t>(i % 210);
                // The marks, the last column and the last row are never touched.
                if (row < 0 || row >= back_.height - 1 || col >= back_.width - 1) {
                    ASSERT_EQ(got[i], untouched[i]) << row << "," << col;
                }
            }
            EXPECT_NE(got, untouched);
        }
    }
    // Squares wholly outside change nothing.
    for (auto [x, y] : {std::pair{-125, 0}, {0, -125}, {199, 0}, {0, 159}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}})
        EXPECT_EQ(after(x, y, 30), untouched) << x << "," << y;
}

}  // namespace
