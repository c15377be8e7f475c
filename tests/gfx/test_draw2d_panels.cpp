// Bars, framed panels, list boxes and control toggles: the tiles they ask
// the image store for (through a recording double) and the pixels of the
// filled bars.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_recorder.h"
#include "ui/screen_layout.h"

namespace {

using support::SpriteCall;
using support::SpriteCallKind;

// A tile relative to the position asked for.
struct Tile {
    // An image number within its set; the set itself is checked apart from this, in
    // PanelTest::tiles.
    int32_t image;
    int32_t dx;
    int32_t dy;
    bool operator==(const Tile& o) const { return image == o.image && dx == o.dx && dy == o.dy; }
};

// Lets a failed comparison print tiles as text instead of raw bytes. GoogleTest finds the operator
// through the namespace of Tile, so the two must stay together.
std::ostream& operator<<(std::ostream& out, const Tile& t) {
    return out << "{" << t.image << " at " << t.dx << "," << t.dy << "}";
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        // The recorder is held in an optional so that it starts here, after resetGame; a plain
        // member would be constructed with the fixture, before SetUp runs.
        recording.emplace();
        support::usePixelFormat(PIXEL_FORMAT_565);
        buildInterfaceColoursFor(PIXEL_FORMAT_565);
    }

    // Turns the recorded calls into offsets from (x, y) in drawing order, checking on the way that
    // each was a masked draw from the expected sets with equal tile and mask numbers. A failed
    // EXPECT does not stop the loop, so the list stays complete. With no calls it checks nothing
    // and returns an empty list.
    std::vector<Tile> tiles(int32_t x, int32_t y, int32_t set, int32_t mask) const {
        std::vector<Tile> out;
        for (const SpriteCall& c : recording->calls) {
            EXPECT_EQ(c.kind, SpriteCallKind::Masked);
            EXPECT_EQ(c.set, set);
            EXPECT_EQ(c.maskSet, mask);
            EXPECT_EQ(c.maskImage, c.image);
            out.push_back(Tile{c.image, c.x - x, c.y - y});
        }
        return out;
    }

    std::optional<support::SpriteRecorder> recording;
};

TEST_F(PanelTest, FrameStylesDrawTheirTiles) {
    // Centred styles round the tile count up and split the overhang. Style 3 at width 30 takes two
    // 28-pixel tiles, 56 in all, so it starts at -(56 - 30) / 2 = -13 and goes on at 15. Style 8
    // takes three 12-pixel tiles, 36 in all, and starts at -3. Style 11 at 30x40 has no middle
    // row: 66 + 29 - 40 = 55, halved to 27, puts its rows at -27 and 39.
    const struct {
        int32_t style;
        int32_t width;
        int32_t height;
        int32_t set;
        int32_t mask;
        // Compared in order, which matters for the stepper styles: the cap has to come after the
        // tile it covers.
        std::vector<Tile> tiles;
    } cases[] = {
        // Button rows of 28-pixel tiles, centred on the width.
        {3, 30, 30, 489, 490, {{7, -13, 0}, {9, 15, 0}}},
        {1, 28, 20, 489, 490, {{1, 0, 0}}},
        {6, 84, 20, 489, 490, {{16, 0, 0}, {17, 28, 0}, {18, 56, 0}}},
        // 12-pixel tiles in rows and columns, centred both ways.
        {8, 30, 30, 487, 488,
         {{4, -3, -3}, {5, 9, -3}, {6, 21, -3},
          {16, -3, 9}, {17, 9, 9}, {18, 21, 9},
          {28, -3, 21}, {29, 9, 21}, {30, 21, 21}}},
        {10, 12, 12, 487, 488, {{10, 0, 0}}},
        // The dialog frame: a 66-high top row, one 33-high middle row and a
        // 29-high bottom row.
        {11, 66, 128, 303, 308, {{1, 0, 0}, {3, 33, 0}, {4, 0, 66}, {6, 33, 66}, {7, 0, 99}, {9, 33, 99}}},
        {11, 30, 40, 303, 308, {{1, -1, -27}, {7, -1, 39}}},
        {16, 80, 114, 299, 300, {{1, 0, 0}, {3, 40, 0}, {7, 0, 68}, {9, 40, 68}}},
        // Rows from x, not centred.
        {12, 60, 0, 489, 490, {{77, 0, 0}, {78, 24, 0}, {82, 48, 0}}},
        {13, 40, 0, 489, 490, {{79, 0, 4}, {80, 6, 4}, {80, 18, 4}, {80, 30, 4}, {81, 34, 4}}},
        {13, 5, 0, 489, 490, {{79, 0, 4}, {80, 6, 4}, {81, 18, 4}}},
        {14, 0, 48, 489, 490, {{89, 0, 0}, {94, 0, 24}}},
        {15, 0, 30, 489, 490, {{91, 4, 0}, {92, 4, 6}, {92, 4, 18}, {93, 4, 24}}},
        // The stepper pair: the cap over the last tile, 5 pixels higher.
        {18, 56, 0, 489, 490, {{24, 0, 0}, {25, 28, 0}, {20, 28, -5}}},
        {17, 20, 0, 489, 490, {{24, -4, 0}, {19, -4, -5}}},
        {21, 84, 0, 489, 490, {{24, 0, 0}, {25, 28, 0}, {25, 56, 0}, {23, 56, -5}}},
    };
    for (const auto& c : cases) {
        recording->clear();
        // Any value but 0 would do; it lets the check below show that the draw itself sets the
        // index back to 0.
        gDrawState.paletteIndex = 7;
        gDraw2D.drawPanelFrame(c.style, 100, 200, c.width, c.height, 12);
        EXPECT_EQ(tiles(100, 200, c.set, c.mask), c.tiles) << "style " << c.style << " " << c.width << "x" << c.height;
        for (const SpriteCall& call : recording->calls) EXPECT_EQ(call.level, 12);
        EXPECT_EQ(gDrawState.paletteIndex, 0) << "style " << c.style;
    }
    recording->clear();
    // The variant without a level argument has to pass level 0 on. At 28x20 one button tile is
    // enough, so a single call is expected.
    gDraw2D.drawPanelFrameDefault(2, 0, 0, 28, 20);
    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].image, 4);
    EXPECT_EQ(recording->calls[0].level, 0);
}

TEST_F(PanelTest, StylesOutsideTheTableAndEmptySizesDrawNothing) {
    // 0 and 22 lie just outside the styles drawn above, which run from 1 to 21.
    for (int32_t style : {0, 22, -1, 1000}) gDraw2D.drawPanelFrame(style, 0, 0, 100, 100, 0);
    // One style from each kind of layout: button row, 12-pixel grid, row from x, column and
    // stepper. A size of 0 in both directions is needed here, as style 12 does draw with height 0
    // and style 14 with width 0.
    for (int32_t style : {1, 8, 12, 14, 17}) gDraw2D.drawPanelFrame(style, 0, 0, 0, 0, 0);
    gDraw2D.drawPanelFrame(3, 0, 0, -50, 20, 0);
    EXPECT_TRUE(recording->calls.empty());
}

// A width of 24 is two tiles, so each tile row is a left and a right image. A list row is two tile
// rows high and the box adds a top and a bottom row: 3 rows give 2 * 3 + 2 = 8 entries. A row
// count of -1 gives the closed box when marked is 0, but the empty open box when marked is -1.
TEST_F(PanelTest, ListBoxesShowMarkedAndHighlightedRows) {
    const struct {
        int32_t rows;
        int32_t marked;
        int32_t highlighted;
        std::vector<int32_t> firstImages;  // the left image of each tile row, top down
    } cases[] = {
        {3, 1, 2, {1, 19, 19, 13, 13, 22, 22, 25}},
        {2, -1, -1, {1, 19, 19, 16, 16, 25}},
        {2, 0, 0, {1, 22, 22, 16, 16, 25}},  // the highlight wins
        {0, -1, -1, {1, 25}},
        {-1, 0, -1, {10, 34}},               // a closed list
        {-1, -1, -1, {1, 25}},
    };
    for (const auto& c : cases) {
        recording->clear();
        gDraw2D.drawListFrame(10, 20, 24, c.rows, c.marked, c.highlighted);
        const std::vector<Tile> t = tiles(10, 20, 487, 488);
        // Has to be an ASSERT, because the loop below indexes t by the expected count.
        ASSERT_EQ(t.size(), 2 * c.firstImages.size()) << c.rows;
        for (size_t r = 0; r < c.firstImages.size(); ++r) {
            EXPECT_EQ(t[2 * r], (Tile{c.firstImages[r], 0, static_cast<int32_t>(12 * r)})) << c.rows << " row " << r;
            // The right-hand image is the left one plus 2; the number between them is the middle
            // tile, used when the box is wider, as in the 40-pixel case below.
            EXPECT_EQ(t[2 * r + 1], (Tile{c.firstImages[r] + 2, 12, static_cast<int32_t>(12 * r)}))
                << c.rows << " row " << r;
        }
    }
    recording->clear();
    // 40 pixels round up to four 12-pixel tiles, 48 in all. The box is not centred: it starts at x
    // and the extra 8 pixels stick out on the right.
    gDraw2D.drawListFrame(0, 0, 40, 0, -1, -1);
    EXPECT_EQ(tiles(0, 0, 487, 488), (std::vector<Tile>{{1, 0, 0}, {2, 12, 0}, {2, 24, 0}, {3, 36, 0},
                                                          {25, 0, 12}, {26, 12, 12}, {26, 24, 12}, {27, 36, 12}}));
}

TEST_F(PanelTest, ControlTogglesFollowTheControlsState) {
    // Any state other than 0 selects the next image, so 1 and 2 both give 82. The mask comes from
    // the same set, two images on: 81 goes with 83, 86 with 88.
    const struct {
        int32_t on;
        int32_t state;
        int32_t image;
    } cases[] = {{1, 0, 81}, {1, 1, 82}, {1, 2, 82}, {0, 0, 85}, {0, 3, 86}};
    for (const auto& c : cases) {
        recording->clear();
        // Position and state are read from the global control, not passed in, so they must be set
        // before the draw.
        gCurrentControl.x = 40;
        gCurrentControl.y = 50;
        gCurrentControl.state = c.state;
        gDraw2D.drawControlToggleImage(c.on, 9);
        ASSERT_EQ(recording->calls.size(), 1u);
        const SpriteCall& call = recording->calls[0];
        EXPECT_EQ(call.set, 314);
        EXPECT_EQ(call.image, c.image);
        EXPECT_EQ(call.maskSet, 314);
        EXPECT_EQ(call.maskImage, c.image + 2);
        EXPECT_EQ(call.x, 40);
        EXPECT_EQ(call.y, 50);
        EXPECT_EQ(call.level, 9);
    }
}

TEST_F(PanelTest, SpriteBarsChooseTheirImagesByFraction) {
    // Nothing without a maximum, or at 0.
    gDraw2D.drawLevelBarSprite(0, 0, 100, 20, 50, 0, LEVEL_BAR_BY_FRACTION);
    gDraw2D.drawLevelBarSprite(0, 0, 100, 20, 50, -10, LEVEL_BAR_BY_FRACTION);
    gDraw2D.drawLevelBarSprite(0, 0, 100, 20, 0, 100, LEVEL_BAR_BY_FRACTION);
    EXPECT_TRUE(recording->calls.empty());

    // The end pieces take 4 pixels each, or 2 in a bar under 13 high, and the rest is scaled. For
    // 25 of 100 at width 100, 92 * 25 / 100 = 23, and middles at offsets 0, 2, ... 22 make 23 / 2
    // + 1 = 12. The fraction colours change just above 25 and just above 75, hence the pairs 25/26
    // and 75/76. Styles 1 and 0 keep a fixed base.
    const struct {
        int32_t value;
        int32_t height;
        int32_t style;
        int32_t base;
        int32_t middles;
        int32_t endX;
    } cases[] = {
        {25, 20, LEVEL_BAR_BY_FRACTION, 10, 12, 10 + 92 * 25 / 100 + 4},  // red
        {26, 20, LEVEL_BAR_BY_FRACTION, 4, 12, 10 + 92 * 26 / 100 + 4},   // yellow
        {75, 20, LEVEL_BAR_BY_FRACTION, 4, 35, 10 + 69 + 4},
        {76, 20, LEVEL_BAR_BY_FRACTION, 7, 35, 10 + 92 * 76 / 100 + 4},   // green
        {100, 12, LEVEL_BAR_BY_FRACTION, 22, 49, 10 + 96 + 2},            // the small bar
        {50, 20, 1, 4, 24, 10 + 46 + 4},
        {50, 20, 0, 1, 24, 10 + 46 + 4},
    };
    for (const auto& c : cases) {
        recording->clear();
        gDraw2D.drawLevelBarSprite(10, 30, 100, c.height, c.value, 100, c.style);
        const std::vector<SpriteCall> calls = recording->ofKind(SpriteCallKind::Sprite);
        // The two extra calls are the end pieces. With at least 12 middles expected, calls[1] and
        // calls[2] below exist.
        ASSERT_EQ(calls.size(), static_cast<size_t>(c.middles + 2)) << c.value;
        EXPECT_EQ(calls.front().set, 733);
        EXPECT_EQ(calls.front().image, c.base) << c.value;
        EXPECT_EQ(calls.front().x, 10);
        EXPECT_EQ(calls[1].image, c.base + 1);
        const int32_t half = c.height < 13 ? 2 : 4;
        EXPECT_EQ(calls[1].x, 10 + half);
        EXPECT_EQ(calls[2].x, 10 + half + 2);
        EXPECT_EQ(calls.back().image, c.base + 2);
        EXPECT_EQ(calls.back().x, c.endX) << c.value;
        EXPECT_EQ(calls.back().y, 30);
    }
}

// Reads pixels from memory surfaces, for the bars that are filled and not made of sprites.
class BarPixelsTest : public PanelTest {
protected:
    void SetUp() override {
        // The base goes first, so that the game reset is over before the surfaces and clip rows
        // are installed.
        PanelTest::SetUp();
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setScreenClipRows(0, 40);
    }
    // The surfaces are members and die with the fixture, while gGfxManager is global and lives on.
    void TearDown() override { gGfxManager.useDisplaySurfaces(); }

    // The colour and extent of row 12 inside the bar drawn at (10, 10).
    int32_t filledTo(uint16_t colour) {
        int32_t last = -1;
        for (int32_t x = 10; x < 80; ++x) {
            if (display.at(x, 12) == colour) last = x;
        }
        return last;
    }

    // 0x1111 marks pixels that nothing has drawn on.
    support::TestSurface display{100, 40, 100, 0, 0, 0x1111};
    support::TestSurface back{100, 40, 100, 0, 0, 0x1111};
};

TEST_F(BarPixelsTest, FramedBarsAreColouredByTheirFraction) {
    const struct {
        int32_t value;
        int32_t maximum;
        // A pointer, so the colour is read when it is compared.
        uint16_t* colour;
        // The fill covers 50 * value / maximum + 2 columns from 10: 25 of 100 gives 12, so the
        // last is 10 + 12 + 1 = 23. A value of 0 therefore still colours columns 10 and 11.
        int32_t lastColumn;
    } cases[] = {
        {25, 100, &COLOUR_RED, 10 + 50 * 25 / 100 + 1},
        {26, 100, &COLOUR_YELLOW, 10 + 50 * 26 / 100 + 1},
        {75, 100, &COLOUR_YELLOW, 10 + 50 * 75 / 100 + 1},
        {76, 100, &COLOUR_GREEN, 10 + 50 * 76 / 100 + 1},
        {100, 100, &COLOUR_GREEN, 61},
        {0, 100, &COLOUR_RED, 11},
    };
    for (const auto& c : cases) {
        // The surface keeps the previous bar, so it is wiped before each draw.
        std::fill(display.memory.begin(), display.memory.end(), 0x1111);
        gDraw2D.drawLevelBarGreenFrame(10, 10, 51, 5, c.value, c.maximum);
        EXPECT_EQ(filledTo(*c.colour), c.lastColumn) << c.value;
        // Beyond the fill comes the black background, or the frame at 62 when the bar is full.
        EXPECT_EQ(display.at(c.lastColumn + 1, 12), c.lastColumn < 61 ? COLOUR_BLACK : COLOUR_HALF_GREEN) << c.value;
        EXPECT_EQ(display.at(9, 9), COLOUR_HALF_GREEN);
        EXPECT_EQ(display.at(62, 16), COLOUR_HALF_GREEN);
        EXPECT_EQ(display.at(63, 16), 0x1111);
    }

    // Without a maximum only the frame and the background.
    std::fill(display.memory.begin(), display.memory.end(), 0x1111);
    // Even the two columns that a value of 0 would fill must stay black here.
    gDraw2D.drawLevelBarBlueFrame(10, 10, 51, 5, 40, 0);
    EXPECT_EQ(display.at(9, 9), COLOUR_PANEL_BLUE);
    for (int32_t x = 10; x <= 61; ++x) EXPECT_EQ(display.at(x, 12), COLOUR_BLACK) << x;

    std::fill(display.memory.begin(), display.memory.end(), 0x1111);
    // The first colour is the background and the second the fill.
    gDraw2D.drawBarWhiteFrame(10, 10, 51, 5, 1, 2, COLOUR_GOLD, COLOUR_SKY);
    EXPECT_EQ(display.at(9, 9), COLOUR_WHITE);
    EXPECT_EQ(filledTo(COLOUR_SKY), 10 + 50 / 2 + 1);
    EXPECT_EQ(display.at(10 + 50 / 2 + 2, 12), COLOUR_GOLD);

    std::fill(display.memory.begin(), display.memory.end(), 0x1111);
    // 50 * 2000000000 does not fit in 32 bits, so the scaling has to be done in a wider type to
    // reach column 61.
    gDraw2D.drawBarBlueFrame(10, 10, 51, 5, 2000000000, 2000000000, COLOUR_GOLD, COLOUR_SKY);
    EXPECT_EQ(display.at(9, 9), COLOUR_PANEL_BLUE);
    EXPECT_EQ(filledTo(COLOUR_SKY), 61);
}

}  // namespace
