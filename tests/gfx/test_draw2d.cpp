// The 2-D primitives on small surfaces: clipping, rectangles, lines,
// shading, rounded boxes, blended plots, ellipses and the screen pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

// Checks gDraw2D by painting small in-memory surfaces and comparing the changed pixels with
// expected sets, row widths or single values. The fixture hands its display and back surfaces to
// gGfxManager before a test and opens their rows. Boxes, lines and the screen pattern go to the
// display until toBackBuffer is set, while plots, spans and ellipses land in the back buffer
// without it. Drawing piles up on the surfaces, so tests repaint them wherever earlier pixels
// would disturb a check. Expected colours are 5-6-5 values, apart from one switch to 5-5-5 for
// half darkening.
constexpr uint16_t BACKGROUND = 0x0841;
// Must differ from BACKGROUND, because changed() and rowWidths() recognise a drawn pixel only by
// its value.
constexpr uint16_t INK = 0xF81F;
constexpr int32_t W = 64;
constexpr int32_t H = 48;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

class Draw2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gGfxManager.useSurfaces(display.view(), back.view());
        // The end row is exclusive, so 0 to H opens every visible row and leaves the spare rows
        // closed.
        gGfxManager.setScreenClipRows(0, H);
        gGfxManager.setBackBufferClipRows(0, H);
    }
    // The surfaces are members of the fixture and die with it, so the global manager has to let go
    // of their memory here.
    void TearDown() override { gGfxManager.useDisplaySurfaces(); }

    // The pixels of a surface, margins included, that differ from the
    // background.
    static Pixels changed(support::TestSurface& s) {
        Pixels out;
        // For the fixture's surfaces this scans rows -1 to 48 and columns 0 to 67, so a stray
        // write into a margin appears as an unexpected pair and fails the comparison.
        for (int32_t y = -s.rowsAbove; y < s.height + s.rowsBelow; ++y) {
            for (int32_t x = 0; x < s.pitch; ++x) {
                if (s.at(x, y) != BACKGROUND) out.insert({x, y});
            }
        }
        return out;
    }
    // Both corners are included, as with fillRect: box(5, 6, 20, 10) holds 16 x 5 = 80 pixels. The
    // corners must come in ascending order, otherwise the set is empty.
    static Pixels box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Pixels out;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) out.insert({x, y});
        }
        return out;
    }
    void clear() {
        // Fills the whole memory, margins too, so that a stray write from one case is not counted
        // against the next.
        std::fill(display.memory.begin(), display.memory.end(), BACKGROUND);
        std::fill(back.memory.begin(), back.memory.end(), BACKGROUND);
    }
    // The width of the drawn part of each row, top down.
    std::vector<int32_t> rowWidths(support::TestSurface& s) {
        std::vector<int32_t> widths;
        for (int32_t y = 0; y < s.height; ++y) {
            int32_t n = 0;
            // Counts drawn pixels and not the distance between the outermost ones, so a hole
            // inside a row would show as a smaller width.
            for (int32_t x = 0; x < s.width; ++x) n += s.at(x, y) != BACKGROUND;
            // Untouched rows are dropped, so an index into the result is a row number only when
            // the shape starts at row 0 and has no empty rows.
            if (n != 0) widths.push_back(n);
        }
        return widths;
    }

    // One spare row above and below, and four spare columns, catch writes
    // outside the open area.
    support::TestSurface display{W, H, W + 4, 1, 1, BACKGROUND};
    support::TestSurface back{W, H, W + 4, 1, 1, BACKGROUND};
};

// Expected corners are the sorted input limited to columns 0-63 and rows 0-47, both ends included.
// Thus columns 60 to 100 leave 60-63, while a box ending at column -1 or starting at column 64
// misses the target by a single pixel.
TEST_F(Draw2DTest, RectanglesAreClippedToTheTargetInEitherCornerOrder) {
    const struct {
        int32_t x0, y0, x1, y1;
        bool drawn;
        int32_t left, top, right, bottom;
    } cases[] = {
        {5, 6, 20, 10, true, 5, 6, 20, 10},
        {20, 10, 5, 6, true, 5, 6, 20, 10},
        {20, 6, 5, 10, true, 5, 6, 20, 10},
        {5, 10, 20, 6, true, 5, 6, 20, 10},
        {7, 7, 7, 7, true, 7, 7, 7, 7},
        {-30, 5, -1, 9, false, 0, 0, 0, 0},     // wholly left
        {-5, 5, 3, 9, true, 0, 5, 3, 9},        // crossing the left edge
        {60, 5, 100, 9, true, 60, 5, 63, 9},    // crossing the right edge
        {64, 5, 100, 9, false, 0, 0, 0, 0},     // wholly right
        {5, -10, 9, -1, false, 0, 0, 0, 0},     // wholly above
        {5, 40, 9, 80, true, 5, 40, 9, 47},     // crossing the bottom
        {-100, -100, 200, 200, true, 0, 0, 63, 47},
    };
    for (const auto& c : cases) {
        clear();
        gDraw2D.fillRect(c.x0, c.y0, c.x1, c.y1, INK);
        const Pixels want = c.drawn ? box(c.left, c.top, c.right, c.bottom) : Pixels{};
        EXPECT_EQ(changed(display), want) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_TRUE(changed(back).empty());
    }
}

TEST_F(Draw2DTest, RowRangesAndTheBackBufferTarget) {
    gGfxManager.setScreenClipRows(10, 20);
    gDraw2D.fillRect(0, 0, 3, 47, INK);
    EXPECT_EQ(changed(display), box(0, 10, 3, 19));
    // A range that starts after it ends opens no row at all.
    gGfxManager.setScreenClipRows(30, 20);
    clear();
    gDraw2D.fillRect(0, 0, 3, 47, INK);
    EXPECT_TRUE(changed(display).empty());

    clear();
    gDraw2D.toBackBuffer = 1;
    // Rows opened beyond the surface are limited to it: -5 to 100 acts as 0 to 48, so the box from
    // row -3 to 60 fills rows 0-47 and spares the margin rows.
    gGfxManager.setBackBufferClipRows(-5, 100);
    gDraw2D.fillRect(2, -3, 4, 60, INK);
    EXPECT_EQ(changed(back), box(2, 0, 4, 47));
    EXPECT_TRUE(changed(display).empty());
}

TEST_F(Draw2DTest, OutlinesAndShadedBoxesWithBorders) {
    // The corners are given bottom right first; the outline is one pixel thick and the same in
    // either order.
    gDraw2D.drawRectOutline(30, 20, 10, 5, INK);
    Pixels want = box(10, 5, 30, 5);
    for (const auto& p : box(10, 20, 30, 20)) want.insert(p);
    for (const auto& p : box(10, 5, 10, 20)) want.insert(p);
    for (const auto& p : box(30, 5, 30, 20)) want.insert(p);
    EXPECT_EQ(changed(display), want);

    clear();
    // White replaces the background here so that the shading is visible: with a last argument of 0
    // the inside turns black while the border keeps its own colour.
    std::fill(display.memory.begin(), display.memory.end(), 0xFFFF);
    gDraw2D.drawShadedBoxWithBorder(2, 2, 8, 8, INK, 0);
    EXPECT_EQ(display.at(2, 2), INK);
    EXPECT_EQ(display.at(8, 5), INK);
    EXPECT_EQ(display.at(5, 5), 0x0000);
    EXPECT_EQ(display.at(9, 5), 0xFFFF);
}

TEST_F(Draw2DTest, LinesStepTheLongAxisEveryPixel) {
    gDraw2D.drawLine(0, 0, 10, 3, INK);
    // The ideal height is 3x / 10, rounded to the nearest row: x = 2 gives 0.6 and row 1, x = 9
    // gives 2.7 and row 3. The exact half at x = 5, 1.5, stays on row 1.
    const Pixels shallow = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                            {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    EXPECT_EQ(changed(display), shallow);

    const struct {
        int32_t x0, y0, x1, y1;
        // The longer axis distance plus one, as both ends are drawn: rows 40 to 2 make 39 pixels.
        // The cut line keeps only columns 0 to 10, hence 11.
        size_t count;
    } cases[] = {
        {5, 40, 5, 2, 39},   // a column, drawn upward
        {40, 7, 3, 7, 38},   // a row, drawn leftward
        {10, 10, 20, 20, 11},
        {20, 30, 10, 0, 31},  // steep and reversed
        {-20, 5, 10, 5, 11},  // cut at the left edge
    };
    for (const auto& c : cases) {
        clear();
        gDraw2D.drawLine(c.x0, c.y0, c.x1, c.y1, INK);
        const Pixels p = changed(display);
        EXPECT_EQ(p.size(), c.count) << c.x0 << "," << c.y0;
        // Moving x alone to the edge finds the cut end because the one line that leaves the
        // surface is level.
        EXPECT_TRUE(p.count({std::clamp(c.x0, 0, W - 1), c.y0}) == 1) << c.x0 << "," << c.y0;
        EXPECT_TRUE(p.count({std::clamp(c.x1, 0, W - 1), c.y1}) == 1) << c.x1 << "," << c.y1;
    }
}

TEST_F(Draw2DTest, ShadingTintingAndHalfDarkening) {
    // White in 5-6-5: each channel scaled by level / 32.
    const struct {
        // Up to 32 the level is the share kept: 16 turns channels 31, 63, 31 into 15, 31, 15,
        // which is 0x7BEF. Above 32 the results match 64 - level, so 48 equals 16 and 64 equals 0.
        // Levels outside 0 to 64 give black.
        int32_t level;
        uint16_t result;
    } shades[] = {{32, 0xFFFF}, {16, 0x7BEF}, {48, 0x7BEF}, {0, 0x0000}, {65, 0x0000}, {-3, 0x0000}, {64, 0x0000}};
    for (const auto& s : shades) {
        std::fill(display.memory.begin(), display.memory.end(), 0xFFFF);
        gDraw2D.shadeBox(1, 1, 4, 4, s.level);
        EXPECT_EQ(display.at(2, 2), s.result) << s.level;
        EXPECT_EQ(display.at(5, 2), 0xFFFF) << s.level;
    }

    std::fill(display.memory.begin(), display.memory.end(), 0x1234);
    // With 32, 32 the tint replaces the pixel completely; with 0, 32 below, it leaves the pixel as
    // it was.
    gDraw2D.tintBox(0, 0, 3, 3, 0xF800, 32, 32);
    EXPECT_EQ(display.at(1, 1), 0xF800);
    gDraw2D.tintBox(0, 0, 3, 3, 0x07E0, 0, 32);
    EXPECT_EQ(display.at(1, 1), 0xF800);

    std::fill(display.memory.begin(), display.memory.end(), 0xFFFF);
    gDraw2D.halfDarkenBox(0, 0, 3, 3);
    EXPECT_EQ(display.at(3, 3), 0x7BEF);
    // The halving has to follow the channel layout in use. White 0x7FFF halves to 0x3DEF in 5-5-5,
    // whereas 5-6-5 fields would give 0x3BEF.
    support::usePixelFormat(PIXEL_FORMAT_555);
    std::fill(display.memory.begin(), display.memory.end(), 0x7FFF);
    gDraw2D.halfDarkenBox(0, 0, 3, 3);
    EXPECT_EQ(display.at(3, 3), 0x3DEF);
    EXPECT_EQ(display.at(4, 3), 0x7FFF);
}

TEST_F(Draw2DTest, RoundedBoxesPullTheirCornerRowsIn) {
    // Radius 5 over 20 columns: 11 rows are the fewest that draw.
    gDraw2D.fillRoundedBox(10, 0, 29, 10, INK, 5);
    // Each width is 20 less twice the row's inset; the insets run 5, 3, 2, 1, 1, then 0 for the
    // middle row, and back again. The first row therefore covers columns 15 to 24.
    EXPECT_EQ(rowWidths(display), (std::vector<int32_t>{10, 14, 16, 18, 18, 20, 18, 18, 16, 14, 10}));
    EXPECT_EQ(display.at(15, 0), INK);
    EXPECT_EQ(display.at(14, 0), BACKGROUND);
    EXPECT_EQ(display.at(24, 0), INK);
    EXPECT_EQ(display.at(25, 0), BACKGROUND);

    // A box needs 2 x radius + 1 rows, so 10 rows are too few for radius 5 and 44 too few for 22.
    // Radius 7 draws nothing even with 41 rows, so having enough rows does not make every radius
    // drawable.
    const struct {
        int32_t y1;
        int32_t radius;
    } nothing[] = {{9, 5}, {40, 7}, {40, 0}, {40, -5}, {43, 22}};
    for (const auto& c : nothing) {
        clear();
        gDraw2D.fillRoundedBox(0, 0, 60, c.y1, INK, c.radius);
        EXPECT_TRUE(changed(display).empty()) << c.y1 << " radius " << c.radius;
    }

    clear();
    gDraw2D.fillRoundedBox(0, 0, 59, 44, INK, 22);
    const std::vector<int32_t> widths = rowWidths(display);
    ASSERT_EQ(widths.size(), 45u);
    EXPECT_EQ(widths[0], 60 - 44);
    EXPECT_EQ(widths[21], 58);
    EXPECT_EQ(widths[22], 60);
    EXPECT_EQ(widths[44], 60 - 44);

    // The shape is the clipped box's: cut at the top, the corners stand at
    // the edge.
    clear();
    // Rounded before clipping, row 0 would lie in the straight part and be 20 wide. The 11 rows
    // left after the cut are just enough for radius 5.
    gDraw2D.fillRoundedBox(10, -20, 29, 10, INK, 5);
    EXPECT_EQ(rowWidths(display), (std::vector<int32_t>{10, 14, 16, 18, 18, 20, 18, 18, 16, 14, 10}));

    // A box narrower than its corners leaves those rows out.
    clear();
    gDraw2D.fillRoundedBox(0, 0, 5, 20, INK, 5);
    // Six columns less insets of 5 and 3 on both sides leave nothing, so the first row drawn is
    // the third, 6 - 2 x 2 = 2 wide.
    EXPECT_EQ(rowWidths(display).front(), 2);

    std::fill(display.memory.begin(), display.memory.end(), 0xFFFF);
    gDraw2D.shadeRoundedBox(10, 0, 29, 10, 5);
    EXPECT_EQ(display.at(15, 0), 0x7BEF);
    EXPECT_EQ(display.at(14, 0), 0xFFFF);
    gDraw2D.shadeRoundedBoxLevel(10, 0, 29, 10, 5, 0);
    EXPECT_EQ(display.at(10, 5), 0x0000);
    EXPECT_EQ(display.at(10, 0), 0xFFFF);
}

TEST_F(Draw2DTest, BlendedPlotsAndSpansStayInTheBackBuffer) {
    gDraw2D.plotColour = 0xFFFF;
    gDraw2D.plotLevel = 16;
    // This plot stores the colour unblended whatever plotLevel says. The four calls after it each
    // step just past one edge and must change nothing, margins included.
    gDraw2D.plotBackBuffer(3, 4);
    gDraw2D.plotBackBuffer(-1, 4);
    gDraw2D.plotBackBuffer(W, 4);
    gDraw2D.plotBackBuffer(3, H);
    gDraw2D.plotBackBuffer(3, -1);
    EXPECT_EQ(changed(back), (Pixels{{3, 4}}));
    EXPECT_EQ(back.at(3, 4), 0xFFFF);
    EXPECT_TRUE(changed(display).empty());

    // T[16][white] + T[16][black]: half white.
    std::fill(back.memory.begin(), back.memory.end(), 0x0000);
    gDraw2D.plotBlended(5, 5);
    EXPECT_EQ(back.at(5, 5), 0x7BEF);
    // The ends may come in either order and are cut to columns 0-63; the spare column at W stays
    // black.
    gDraw2D.spanBlended(W + 10, 6, -10);
    for (int32_t x = 0; x < W; ++x) EXPECT_EQ(back.at(x, 6), 0x7BEF) << x;
    EXPECT_EQ(back.at(W, 6), 0x0000);
    gDraw2D.spanBlended(0, H, 10);
    gDraw2D.spanBlended(0, -1, 10);
    EXPECT_EQ(back.at(0, -1), 0x0000);
}

TEST_F(Draw2DTest, EllipsesAreHalfAsTallAsWideAndBlendEachPixelOnce) {
    constexpr int32_t CX = 32;
    constexpr int32_t CY = 24;
    gDraw2D.drawEllipse(CX, CY, 1, INK);
    EXPECT_TRUE(changed(back).empty());

    gDraw2D.drawEllipse(CX, CY, 20, INK);
    const Pixels outline = changed(back);
    EXPECT_TRUE(outline.count({CX + 20, CY}) && outline.count({CX - 20, CY}));
    EXPECT_TRUE(outline.count({CX, CY + 10}) && outline.count({CX, CY - 10}));
    for (const auto& [x, y] : outline) {
        EXPECT_TRUE(x >= CX - 20 && x <= CX + 20 && y >= CY - 10 && y <= CY + 10) << x << "," << y;
        // Each outline point must have its mirror images across both centre lines, for instance
        // column 52 with 2 x 32 - 52 = 12.
        EXPECT_TRUE(outline.count({2 * CX - x, y}) && outline.count({x, 2 * CY - y})) << x << "," << y;
    }
    EXPECT_TRUE(changed(display).empty());

    // Over black at level 16 a pixel blended once is half the colour; one
    // blended twice would be three quarters.
    const uint16_t once = static_cast<uint16_t>(gBlendTable.at(16, 0xFFFF));
    std::fill(back.memory.begin(), back.memory.end(), 0x0000);
    gDraw2D.drawTranslucentEllipse(CX, CY, 20, 0xFFFF, 16);
    int32_t blended = 0;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            if (back.at(x, y) == 0) continue;
            EXPECT_EQ(back.at(x, y), once) << x << "," << y;
            ++blended;
        }
    }
    // An equal count shows that the translucent outline is as complete as the opaque one; the
    // colour check above rules out double blending.
    EXPECT_EQ(static_cast<size_t>(blended), outline.size());

    std::fill(back.memory.begin(), back.memory.end(), 0x0000);
    gDraw2D.fillTranslucentEllipse(CX, CY, 20, 0xFFFF, 16);
    std::vector<int32_t> widths;
    for (int32_t y = 0; y < H; ++y) {
        int32_t n = 0;
        for (int32_t x = 0; x < W; ++x) {
            if (back.at(x, y) == 0) continue;
            EXPECT_EQ(back.at(x, y), once) << x << "," << y;
            ++n;
        }
        if (n != 0) widths.push_back(n);
    }
    // Ten rows on each side of the centre row make 21, and the centre row, index 10, spans 2 x 20
    // + 1 = 41 pixels.
    ASSERT_EQ(widths.size(), 21u);
    EXPECT_EQ(widths[10], 41);
    EXPECT_LT(widths[0], widths[5]);
    EXPECT_EQ(widths.front(), widths.back());

    // Cut by every edge, and far outside: only the back buffer's pixels.
    gDraw2D.fillTranslucentEllipse(0, 0, 200, 0xFFFF, 16);
    gDraw2D.drawEllipse(-5000, 10, 40, INK);
    gDraw2D.drawTranslucentEllipse(W, H, 30, INK, 8);
    // The ellipses overlap what is already painted, so only the spare rows, still black, can tell
    // whether something was written outside.
    for (int32_t x = 0; x < back.pitch; ++x) {
        EXPECT_EQ(back.at(x, -1), 0x0000) << x;
        EXPECT_EQ(back.at(x, H), 0x0000) << x;
    }
}

TEST_F(Draw2DTest, TheScreenPatternCoversTheDisplayArea) {
    const uint16_t stamp[4][4] = {
        {0x7BCF, 0xFFFF, 0x0000, 0x39C7},
        {0x7BCF, 0x7BCF, 0x0000, 0x39C7},
        {0x39C7, 0x39C7, 0x0000, 0x39C7},
        {0x0000, 0x0000, 0x0000, 0x0000},
    };
    gDraw2D.stampScreenPattern();
    for (int32_t y = 0; y < H; ++y) {
        // The tile repeats from the top-left corner: pixel (5, 6) takes stamp[2][1], 0x39C7.
        for (int32_t x = 0; x < W; ++x) ASSERT_EQ(display.at(x, y), stamp[y % 4][x % 4]) << x << "," << y;
    }
    EXPECT_EQ(display.at(W, 0), BACKGROUND);
    EXPECT_EQ(display.at(0, -1), BACKGROUND);

    // Into a back buffer wider than the display: the display's area only.
    support::TestSurface small(16, 8, 16, 0, 0, BACKGROUND);
    gGfxManager.useSurfaces(small.view(), back.view());
    gDraw2D.toBackBuffer = 1;
    gDraw2D.stampScreenPattern();
    // An exact match is possible because none of the stamp's values equals BACKGROUND, so every
    // stamped pixel counts as changed.
    EXPECT_EQ(changed(back), box(0, 0, 15, 7));
    EXPECT_EQ(back.at(1, 0), 0xFFFF);
    EXPECT_EQ(back.at(16, 0), BACKGROUND);
    EXPECT_EQ(back.at(1, 8), BACKGROUND);
}

}  // namespace
