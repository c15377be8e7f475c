// Energy beams: the pixels a beam between two points touches, its colours
// and blends by kind, the wide beam, a beam ended part way, the glow at its
// end, the view it is drawn in, and kinds that have no colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/display.h"
#include "content/sprite_set_names.h"
#include "gfx/blend_table.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"
#include "world/map_view.h"

namespace {

using support::CELL_CLEAR;
using support::rgb555;

constexpr uint16_t BG = 0x2104;
constexpr uint16_t MARK = 0xBEEF;
constexpr uint32_t FORMAT = PIXEL_FORMAT_565;
// As wide as its rows, like the real back buffer, so that a sprite drawn
// left of it wraps onto the row above as it does there.
constexpr int32_t PITCH = 200;
// The glow's images each light one pixel 65 right and one 65 left of the
// image's middle, image k on row 60 + k.
constexpr int32_t GLOW_SIZE = 150;

uint16_t rgb(uint32_t r, uint32_t g, uint32_t b) { return rgbToPixel(r | g << 8 | b << 16, FORMAT); }

class BeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(FORMAT);
        support::Gm2Set glow, mask;
        glow.kind = mask.kind = KIND_COLOUR_STREAM;
        for (int32_t k = 1; k <= 16; ++k) {
            std::vector<int32_t> g(GLOW_SIZE * GLOW_SIZE, CELL_CLEAR), m(GLOW_SIZE * GLOW_SIZE, CELL_CLEAR);
            for (int32_t x : {10, 140}) {
                g[static_cast<size_t>((60 + k) * GLOW_SIZE + x)] = rgb555(31, 31, 0);
                m[static_cast<size_t>((60 + k) * GLOW_SIZE + x)] = rgb555(0, 0, 31);
            }
            glow.images.push_back(support::gm2StreamImage(KIND_COLOUR_STREAM, GLOW_SIZE, GLOW_SIZE, g));
            mask.images.push_back(support::gm2StreamImage(KIND_COLOUR_STREAM, GLOW_SIZE, GLOW_SIZE, m));
        }
        ASSERT_TRUE(support::loadSets({{SET_BEAM_GLOW, glow}, {SET_BEAM_GLOW_MASK, mask}}));
        glowColour_ = convert555To565(rgb555(31, 31, 0));
        gControlGraphics.allocScratchImage();
        gGfxManager.useSurfaces(display_.view(), back_.view());
        gGfxManager.setBackBufferClipRows(0, back_.height);
        // A view of 160 x 96 pixels: points from (3, 3) to (156, 92) are in it.
        gMapView.visibleColumns = 5;
        gMapView.visibleRows = 12;
        gMapView.frameCounter = 7;  // glow image 3
        fresh();
    }
    void fresh() {
        std::fill(back_.memory.begin(), back_.memory.end(), MARK);
        for (int32_t y = 0; y < back_.height; ++y)
            for (int32_t x = 0; x < back_.width; ++x) back_.at(x, y) = BG;
    }
    // The pixels that differ from the background, as "x,y" strings.
    std::vector<std::string> touched() {
        std::vector<std::string> out;
        for (int32_t y = -2; y < back_.height + 2; ++y)
            for (int32_t x = 0; x < PITCH; ++x) {
                const bool open = y >= 0 && y < back_.height && x < back_.width;
                const uint16_t p = back_.origin()[static_cast<ptrdiff_t>(y) * PITCH + x];
                if (p != (open ? BG : MARK)) out.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        return out;
    }
    uint16_t at(int32_t x, int32_t y) { return back_.at(x, y); }
    uint16_t blend(int32_t level, uint16_t colour) { return static_cast<uint16_t>(gBlendTable.at(level, BG) + colour); }

    support::TestSurface display_{8, 8, 8, 0, 0, 0};
    support::TestSurface back_{200, 120, PITCH, 2, 2, MARK};
    uint16_t glowColour_ = 0;
};

TEST_F(BeamTest, ABeamTouchesItsLineAndTwoPixelsEachSideAcrossIt) {
    // Kind 6 blends at level 0: each ring is its colour exactly.
    gDraw2D.drawBeam(10, 40, 100, 40, 6, 0);
    const uint16_t core = rgb(50, 220, 50), inner = rgb(40, 180, 40), outer = rgb(20, 120, 20);
    std::vector<std::string> expected;
    for (int32_t y = 38; y <= 42; ++y)
        for (int32_t x = 10; x <= 100; ++x) {
            expected.push_back(std::to_string(x) + "," + std::to_string(y));
            const uint16_t want = y == 40 ? core : (y == 39 || y == 41) ? inner : outer;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(touched(), expected);

    // Steep: stepped down the rows, the rings lie across, left and right.
    fresh();
    gDraw2D.drawBeam(10, 10, 20, 80, 6, 0);
    int32_t lastX = 10;
    for (int32_t y = 10; y <= 80; ++y) {
        int32_t cores = 0;
        for (int32_t x = 0; x < back_.width; ++x) {
            if (at(x, y) != core) continue;
            ++cores;
            EXPECT_EQ(at(x - 1, y), inner);
            EXPECT_EQ(at(x + 2, y), outer);
            EXPECT_TRUE(x == lastX || x == lastX + 1) << "row " << y;
            lastX = x;
        }
        EXPECT_EQ(cores, 1) << "row " << y;
    }
    EXPECT_EQ(lastX, 20);
    EXPECT_EQ(at(10, 10), core);
    EXPECT_EQ(at(20, 80), core);
    EXPECT_EQ(touched().size(), 71u * 5);
}

TEST_F(BeamTest, EachKindBlendsItsRingsOverWhatIsThere) {
    struct Case {
        int32_t kind;
        uint16_t core, inner, outer;
        int32_t innerLevel, outerLevel;
    };
    const Case cases[] = {
        {0, rgb(220, 220, 220), rgb(0, 110, 0), rgb(0, 73, 0), 12, 24},
        {1, rgb(255, 220, 220), rgb(127, 60, 60), rgb(85, 0, 0), 12, 24},
        {4, rgb(255, 220, 220), rgb(127, 60, 60), rgb(85, 0, 0), 12, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fresh();
        gDraw2D.drawBeam(100, 30, 100, 60, c.kind, 0);
        EXPECT_EQ(at(100, 45), c.core);
        EXPECT_EQ(at(99, 45), blend(c.innerLevel, c.inner));
        EXPECT_EQ(at(101, 45), blend(c.innerLevel, c.inner));
        EXPECT_EQ(at(98, 45), blend(c.outerLevel, c.outer));
        EXPECT_EQ(at(102, 45), blend(c.outerLevel, c.outer));
        EXPECT_EQ(at(97, 45), BG);
    }

    // The wide beam: three rings a side at levels 16, 20 and 24.
    fresh();
    gDraw2D.drawWideBeam(20, 50, 120, 50, 5, 0);
    EXPECT_EQ(at(60, 50), rgb(120, 255, 255));
    EXPECT_EQ(at(60, 49), blend(16, rgb(0, 127, 127)));
    EXPECT_EQ(at(60, 52), blend(20, rgb(0, 85, 85)));
    EXPECT_EQ(at(60, 47), blend(24, rgb(0, 51, 51)));
    EXPECT_EQ(at(60, 53), blend(24, rgb(0, 51, 51)));
    EXPECT_EQ(at(60, 54), BG);
    // Any other kind of wide beam is a black line as wide.
    fresh();
    gDraw2D.drawWideBeam(20, 50, 120, 50, 2, 0);
    for (int32_t y = 47; y <= 53; ++y) EXPECT_EQ(at(60, y), 0) << y;
    EXPECT_EQ(at(60, 46), BG);
}

TEST_F(BeamTest, KindsWithoutColoursDrawNothing) {
    for (int32_t kind : {5, 7, 8, 100, -1, INT32_MIN}) {
        fresh();
        gDraw2D.drawBeam(10, 40, 100, 40, kind, 0);
        EXPECT_TRUE(touched().empty()) << kind;
    }
}

TEST_F(BeamTest, APercentEndsTheBeamPartWayAndTheGlowMarksTheEnd) {
    // Half of (10, 40) to (110, 40) ends at (60, 40); its glow image 3 lights
    // (60 - 65, 40 - 12) and (60 + 65, 40 - 12).
    gDraw2D.drawBeam(10, 40, 110, 40, 0, 50);
    EXPECT_NE(at(60, 40), BG);
    EXPECT_EQ(at(61, 40), BG);
    EXPECT_EQ(at(125, 28), glowColour_);

    // Kind 6 has no glow.
    fresh();
    gDraw2D.drawBeam(10, 40, 110, 40, 6, 50);
    EXPECT_EQ(at(125, 28), BG);

    // The glow follows the view's frame counter, a new image every 3.
    fresh();
    gMapView.frameCounter = 3 * 18 + 2;  // image 3 again: (18 mod 16) + 1
    gDraw2D.drawBeam(10, 40, 110, 40, 1, 50);
    EXPECT_EQ(at(125, 28), glowColour_);
    fresh();
    gMapView.frameCounter = 3 * 4;  // image 5
    gDraw2D.drawBeam(10, 40, 110, 40, 1, 50);
    EXPECT_EQ(at(125, 30), glowColour_);
}

TEST_F(BeamTest, TheGlowShowsForEndsWithin72PixelsOfTheView) {
    // The view's points run from 3 to 156 across; a glow drawn far left
    // spills into the rows above, as every sprite there does, so its
    // pixels are counted wherever they land.
    struct Case {
        int32_t endX;
        bool glow;
    };
    const Case cases[] = {{-60, true}, {-69, true}, {-70, false}, {228, true}, {229, false}};
    for (const Case& c : cases) {
        fresh();
        gDraw2D.drawBeam(100, 40, c.endX, 40, 3, 0);
        const auto lit = std::count(back_.memory.begin(), back_.memory.end(), glowColour_);
        EXPECT_EQ(lit > 0, c.glow) << c.endX;
    }
    fresh();
    gDraw2D.drawBeam(100, 40, -60, 40, 3, 0);
    EXPECT_EQ(at(5, 28), glowColour_);
    fresh();
    gDraw2D.drawBeam(100, 40, 228, 40, 3, 0);
    EXPECT_EQ(at(163, 28), glowColour_);
}

TEST_F(BeamTest, ABeamWithBothEndsBeyondOneEdgeOfTheViewIsNotDrawn) {
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1;
        bool drawn;
    };
    const Case cases[] = {
        {"both left", -50, 40, 2, 60, false},
        {"both above", 10, -20, 100, 2, false},
        {"both right", 157, 10, 400, 80, false},
        {"both below", 10, 93, 100, 200, false},
        {"left to right across the view", -50, 40, 400, 40, true},
        {"above to below across the view", 80, -50, 80, 300, true},
        {"one end inside", 2, 40, 50, 40, true},
        {"on the view's first row", 10, 3, 100, 3, true},
    };
    for (const Case& c : cases) {
        fresh();
        gDraw2D.drawBeam(c.x0, c.y0, c.x1, c.y1, 6, 0);
        EXPECT_EQ(!touched().empty(), c.drawn) << c.what;
    }
    // Only points inside the view are drawn, with their rings.
    fresh();
    gDraw2D.drawBeam(-50, 40, 400, 40, 6, 0);
    EXPECT_NE(at(3, 40), BG);
    EXPECT_EQ(at(2, 40), BG);
    EXPECT_NE(at(156, 40), BG);
    EXPECT_EQ(at(157, 40), BG);
    EXPECT_NE(at(3, 38), BG);
    // The wide beam keeps 4 pixels from the edges.
    fresh();
    gDraw2D.drawWideBeam(-50, 40, 400, 40, 5, 0);
    EXPECT_EQ(at(3, 40), BG);
    EXPECT_NE(at(4, 40), BG);
    EXPECT_NE(at(155, 40), BG);
    EXPECT_EQ(at(156, 40), BG);
}

TEST_F(BeamTest, AViewWiderThanTheBackBufferIsHeldToIt) {
    // A zoomed-out view has more columns than the buffer is wide.
    gMapView.visibleColumns = 100;
    gMapView.visibleRows = 300;
    gDraw2D.drawWideBeam(-500, 60, 9000, 60, 5, 0);
    gDraw2D.drawBeam(100, -500, 100, 9000, 6, 0);
    for (const std::string& p : touched()) {
        const int32_t x = std::stoi(p);
        const int32_t y = std::stoi(p.substr(p.find(',') + 1));
        ASSERT_TRUE(x >= 0 && x < back_.width && y >= 0 && y < back_.height) << p;
    }
    EXPECT_NE(at(195, 60), BG);
    EXPECT_EQ(at(196, 60), BG);
    EXPECT_NE(at(100, 116), BG);
    EXPECT_EQ(at(100, 117), BG);
}

}  // namespace
