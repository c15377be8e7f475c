// The view's area per display size, its scroll limits, centring, picking
// under the mouse with the anchor tile, the frame clocks and the per-frame
// light reset.
#include <gtest/gtest.h>

#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "gfx/frame_layouts.h"
#include "gfx/gfx_manager.h"
#include "gfx/tile_cache.h"
#include "platform/clock.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "ui/layout_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Drives the global view through useDisplay and the calls of gMapView, then reads the results back
// from its fields. Everything under test is shared global state, so each test starts from
// resetGame and then sets what it depends on, such as the rotation, the game state or the display.
// Tests that need tiles also build a SmallWorld, and they do so before useDisplay; the others work
// on the reset state alone.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    // The view of a display size, normal or half size, over the whole screen.
    static void useDisplay(uint32_t size, int32_t half) {
        gDisplay.displaySize = size;
        displaySizeDimensions(size, &gDisplay.modeWidth, &gDisplay.modeHeight);
        // halfSize goes in before setViewArea, whose results depend on it: size 1 gives 30 columns
        // at normal size and 60 at half size. setHalfSize would not do here, since it also moves
        // the scroll to keep the view centre.
        gMapView.halfSize = half;
        gMapView.setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);
    }
};

TEST_F(MapViewTest, ViewAreaPerDisplaySize) {
    struct Case {
        uint32_t size;
        int32_t half;
        int32_t columns, rows, centreColumn, centreRow, refX, refY, startSpeed, msPerStep, speedBasis;
    };
    // Half size doubles the columns and rows, 30 by 79 becoming 60 by 158 at size 1. The centre is
    // not the plain middle of the area: 30 columns have centre column 12, and 25 columns have 10.
    const Case cases[] = {
        {1, 0, 30, 79, 12, 40, 32, 7, 1, 20, 40},   {2, 0, 37, 100, 15, 50, 41, 9, 1, 17, 52},
        {3, 0, 45, 132, 19, 70, 52, 12, 1, 15, 60}, {4, 0, 25, 64, 10, 30, 30, 7, 1, 40, 20},
        {1, 1, 60, 158, 31, 68, 65, 6, 2, 10, 80},  {4, 1, 50, 128, 25, 50, 30, 7, 1, 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " half " << c.half);
        useDisplay(c.size, c.half);
        EXPECT_EQ(gMapView.visibleColumns, c.columns);
        EXPECT_EQ(gMapView.visibleRows, c.rows);
        EXPECT_EQ(gMapView.centreColumn, c.centreColumn);
        EXPECT_EQ(gMapView.centreRow, c.centreRow);
        EXPECT_EQ(gMapView.referenceOffsetX, c.refX);
        EXPECT_EQ(gMapView.referenceOffsetY, c.refY);
        EXPECT_EQ(gEdgeScroll.startSpeed, c.startSpeed);
        EXPECT_EQ(gEdgeScroll.msPerStep, c.msPerStep);
        EXPECT_EQ(gEdgeScroll.speedBasis, c.speedBasis);
        // The tile cache is sized along with the view and holds a margin: size 1 needs 31 columns
        // and 79 + 42 = 121 rows.
        EXPECT_EQ(gTileCache.columns, c.columns + 1);
        EXPECT_EQ(gTileCache.rows, c.rows + 42);
        EXPECT_EQ(gMapView.viewWidth, gDisplay.modeWidth);
    }
    // The half-size views of sizes 2 and 3 keep the reference offset they had.
    useDisplay(1, 1);
    // The order of these calls matters. The loop ended on size 4 with the offset 30, 7, so it is
    // the call for size 1 that puts 65, 6 there, and sizes 3 and 2 must then leave it alone.
    useDisplay(3, 1);
    EXPECT_EQ(gMapView.visibleColumns, 90);
    EXPECT_EQ(gMapView.visibleRows, 264);
    EXPECT_EQ(gMapView.referenceOffsetX, 65);
    EXPECT_EQ(gMapView.referenceOffsetY, 6);
    useDisplay(2, 1);
    EXPECT_EQ(gMapView.visibleColumns, 74);
    EXPECT_EQ(gMapView.centreRow, 84);
    EXPECT_EQ(gEdgeScroll.speedBasis, 100);
    EXPECT_EQ(gMapView.referenceOffsetX, 65);
}

// Feeds in scrolls far outside the map and checks where clampScroll stops them. The rotation alone
// changes the limits: at size 500 the left limit is -38 in rotation 0 and -22 in rotation 2. The
// editor, the hidden interface and the tutorial each have a left limit of their own.
TEST_F(MapViewTest, ClampScrollByPlayableSizeDisplayModeAndRotation) {
    struct Case {
        const char* what;
        int32_t playable;
        uint32_t display;
        int32_t half;
        int32_t state, subState, tutorial;
        MapRotation rotation;
        int32_t inX, inY;
        int32_t scrollX, scrollY, originX, originY;
    };
    // The origin is a base plus the part of the scroll within one tile. At normal size the bases
    // are 150 and 16, plus the remainders by 32 and 16 wrapped to positive: -38 leaves 26, so
    // originX is 176. At half size the bases are 154 and 4 and the remainders are halved: 3000
    // leaves 24, giving 154 + 12 = 166.
    const Case cases[] = {
        {"inside the limits", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, 1000, 1001, 1000, 1001, 158, 25},
        {"low limits", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, -5000, 0, -38, 16, 176, 16},
        {"high limits", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, 99999, 99999, 7168, 3376, 150, 16},
        {"editor", 500, 1, 0, 12, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, -5000, 0, -168, 16, 174, 16},
        {"interface hidden", 500, 1, 0, 14, SUBSTATE_HIDDEN, 0, MAP_ROTATION_0, -5000, 0, 32, 16, 150, 16},
        {"tutorial", 500, 1, 0, 14, SUBSTATE_NORMAL, 1, MAP_ROTATION_0, 0, 0, 3227, 16, 177, 16},
        {"half size beats the tutorial", 500, 1, 1, 14, SUBSTATE_NORMAL, 1, MAP_ROTATION_0, -1000, 5000, -128,
         2744, 154, 8},
        {"rotation 6", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_6, 99999, 0, 7136, 16, 150, 16},
        {"rotation 4 low", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_4, 0, 0, 0, 24, 150, 24},
        {"rotation 4 high", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_4, 0, 99999, 0, 3368, 150, 24},
        {"rotation 2", 500, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_2, -5000, 99999, -22, 3368, 160, 24},
        {"size 400", 400, 1, 0, 0, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, -5000, -5000, 762, 416, 176, 16},
        {"map narrower than the view", 100, 3, 1, 14, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, 0, 0, 2560, 956, 154,
         10},
        {"size 160 at display 2 half size", 160, 2, 1, 14, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, 3000, 0, 3000,
         1202, 166, 5},
        {"size 160 at display 2 normal", 160, 2, 0, 14, SUBSTATE_NORMAL, 0, MAP_ROTATION_0, 0, 0, 2682, 1376,
         176, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMapGrid.playableSize = c.playable;
        gGameMode.state = c.state;
        gGameMode.subState = c.subState;
        gGameMode.tutorialRunning = c.tutorial;
        gMapGrid.rotation = c.rotation;
        useDisplay(c.display, c.half);
        // The scroll goes in after useDisplay, so clampScroll gets the case's raw numbers together
        // with the case's view area.
        gMapView.scrollX = c.inX;
        gMapView.scrollY = c.inY;
        gMapView.clampScroll();
        EXPECT_EQ(gMapView.scrollX, c.scrollX);
        EXPECT_EQ(gMapView.scrollY, c.scrollY);
        EXPECT_EQ(gMapView.screenOriginX, c.originX);
        EXPECT_EQ(gMapView.screenOriginY, c.originY);
    }
}

TEST_F(MapViewTest, HalfSizeKeepsTheViewCentre) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.scrollX = 4000;
    gMapView.scrollY = 2000;
    gMapView.clampScroll();
    // The centre is taken after the clamp, from the scroll in force. A column counts 32 and a row
    // 8 at either size: a scroll of 4000, 2000 has its centre at 4000 + 32 * 12 = 4384 and 2000 +
    // 8 * 40 = 2320. The half-size centre is column 31, row 68, so the scroll then has to become
    // 3392, 1776.
    const int32_t centreX = gMapView.scrollX + 32 * gMapView.centreColumn;
    const int32_t centreY = gMapView.scrollY + 8 * gMapView.centreRow;
    gMapView.setHalfSize(1);
    EXPECT_EQ(gMapView.halfSize, 1);
    EXPECT_EQ(gMapView.scrollX + 32 * gMapView.centreColumn, centreX);
    EXPECT_EQ(gMapView.scrollY + 8 * gMapView.centreRow, centreY);
    // Applying the same half size again must not double the area a second time.
    gMapView.reapplyHalfSize();
    EXPECT_EQ(gMapView.visibleColumns, 60);
}

TEST_F(MapViewTest, CentringOnATileBringsItUnderTheViewCentre) {
    support::SmallWorld world;
    useDisplay(1, 0);
    // The way from scroll to tile depends on the rotation, so the round trip runs in all four:
    // centreOnTile turns the tile into a scroll, pickViewCentre finds the slot there, and
    // slotToTile leads back to a tile.
    for (MapRotation r : {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6}) {
        gMapGrid.rotation = r;
        gMapView.centreOnTile(260, 240);
        gMapView.pickViewCentre();
        int32_t x = 0, y = 0;
        MapView::slotToTile(gMapView.centreSlot, &x, &y);
        // The tolerance is the sum of both differences: (262, 238) passes with 2 + 2, while (263,
        // 238) would fail with 5.
        EXPECT_LE(std::abs(x - 260) + std::abs(y - 240), 4) << "rotation " << r;
        // Pushes the view away sideways. recentre takes no argument, so the tile it returns to has
        // to come from what the view kept from the earlier calls.
        gMapView.scrollX = 32;
        gMapView.recentre();
        gMapView.pickViewCentre();
        MapView::slotToTile(gMapView.centreSlot, &x, &y);
        EXPECT_LE(std::abs(x - 260) + std::abs(y - 240), 4) << "rotation " << r;
    }
}

TEST_F(MapViewTest, TilesAndPointsFromOffTheMapLeaveTheScroll) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.centreOnTile(250, 250);
    const int32_t x = gMapView.scrollX, y = gMapView.scrollY;
    // (0, 0) and (499, 499) lie inside the 0 to 499 range and are refused like the rest, so a
    // range check on x and y alone is not enough.
    for (const auto& t : {std::pair{-1, 250}, std::pair{500, 250}, std::pair{250, 70000}, std::pair{0, 0},
                          std::pair{499, 499}}) {
        gMapView.centreOnTile(t.first, t.second);
        EXPECT_EQ(gMapView.scrollX, x);
        EXPECT_EQ(gMapView.scrollY, y);
    }
    // Map points count 8 to a tile: x = -8 is tile -1, and x = 4000 is tile 500, the first one
    // past the edge.
    for (const auto& p : {std::pair{-8, 2000}, std::pair{2000, -1}, std::pair{4000, 2000}, std::pair{0, 0},
                          std::pair{2000000000, 5}}) {
        gMapView.centreOnMapPoint(p.first, p.second);
        EXPECT_EQ(gMapView.scrollX, x);
        EXPECT_EQ(gMapView.scrollY, y);
    }
    gMapView.centreOnMapPoint(250 * 8 + 4, 250 * 8 + 4);
    gMapView.pickViewCentre();
    int32_t tx = 0, ty = 0;
    MapView::slotToTile(gMapView.centreSlot, &tx, &ty);
    EXPECT_LE(std::abs(tx - 250) + std::abs(ty - 250), 4);
}

// With the fine scroll at zero, (mx, my) = (2 cu, cv + 8) is cell (cu, cv)
// of the tile box at the top-left of the view.
TEST_F(MapViewTest, TheSubTileCellChoosesTheTileOrTheRowBelow) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.scrollX = 3200;
    gMapView.scrollY = 1600;
    gMapView.clampScroll();
    // 3200 is 100 * 32 and 1600 is 100 * 16, and the asserts make sure the clamp kept it so. A
    // remainder would shift the cells and spoil the expectations below.
    ASSERT_EQ(gMapView.scrollX % 32, 0);
    ASSERT_EQ(gMapView.scrollY % 16, 0);
    // 320 is a multiple of both 32 and 16, so the start moves by whole tile boxes and cell (0, 0)
    // stays at a box corner. A cell is two pixels wide and one high, so a box of 32 by 16 pixels
    // has 16 by 16 cells.
    auto tileAtCell = [](int32_t cu, int32_t cv) {
        int32_t x = 0, y = 0;
        MapView::slotToTile(gMapView.slotAtScreen(320 + 2 * cu, 320 + cv + 8), &x, &y);
        return std::pair{x, y};
    };
    // Cell (7, 7) gives the reference tile for the checks below. One cell can change the result:
    // (7, 8) is x + 1, y + 1, and its right neighbour (8, 8) is x + 1, y.
    const auto [x, y] = tileAtCell(7, 7);
    EXPECT_EQ(tileAtCell(0, 0), std::pair(x, y));
    EXPECT_EQ(tileAtCell(0, 1), std::pair(x, y + 1));      // the odd row below, left
    EXPECT_EQ(tileAtCell(8, 8), std::pair(x + 1, y));      // the odd row below, right
    EXPECT_EQ(tileAtCell(7, 8), std::pair(x + 1, y + 1));  // the next even row
    EXPECT_EQ(tileAtCell(15, 15), std::pair(x + 1, y));
    EXPECT_EQ(tileAtCell(0, 15), std::pair(x + 1, y + 1));
}

TEST_F(MapViewTest, PickSetsTheHoveredTileAndItsStructure) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.centreOnTile(250, 250);
    const int32_t slot = gMapView.slotAtScreen(400, 300);
    // A bare index is enough: the pick takes it from the grid, and no structure record has to
    // exist for it here.
    gMapGrid.structureIndex[slot] = 17;
    gMapView.pickedPeep = 9;
    // The fake clock is declared before the ScopedClock that takes its source, so it also outlives
    // it. The pick must stamp this time when it moves pickedPeep into lastPickedPeep.
    platform::FakeClock clock;
    clock.ms = 4242;
    platform::ScopedClock scoped(clock.source());
    gMapView.pickAtScreen(400, 300);
    EXPECT_EQ(gMapView.overMap, 1);
    EXPECT_EQ(gMapView.hoverSlot, slot);
    EXPECT_EQ(gMapView.hoverStructure, 17);
    EXPECT_EQ(gMapView.lastPickedPeep, 9);
    EXPECT_EQ(gMapView.lastPickedPeepTime, 4242u);
    int32_t x = 0, y = 0;
    MapView::slotToTile(slot, &x, &y);
    EXPECT_EQ(gMapView.tileX, x);
    EXPECT_EQ(gMapView.tileY, y);
    // Outside the view rectangle nothing is picked.
    gMapView.pickAtScreen(-1, 300);
    EXPECT_EQ(gMapView.overMap, 0);
    gMapView.pickAtScreen(400, 600);
    EXPECT_EQ(gMapView.overMap, 0);
    // A miss clears overMap but leaves hoverSlot at the last tile hit, so code that reads
    // hoverSlot has to look at overMap first.
    EXPECT_EQ(gMapView.hoverSlot, slot);
}

TEST_F(MapViewTest, AnInterfaceFrameRectangleCoversTheMapWithInclusiveBounds) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.centreOnTile(250, 250);
    gGfxManager.setFrameLayout(0);
    gLayoutManager.originX = 0;
    gLayoutManager.originY = 0;
    const FrameLayoutRect& bar = FRAME_LAYOUTS[0][0];  // the left bar
    struct Case {
        int32_t x, y, overMap;
    };
    // The far edges count as covered, so the bar blocks width + 1 columns: bar.x + bar.width is
    // still off the map, and the pixel after it is on the map.
    const Case cases[] = {{bar.x, 300, 0}, {bar.x + bar.width, 300, 0}, {bar.x + bar.width + 1, 300, 1},
                          {30, bar.y + bar.height, 0}, {400, 300, 1}};
    for (const Case& c : cases) {
        gMapView.pickAtScreen(c.x, c.y);
        EXPECT_EQ(gMapView.overMap, c.overMap) << c.x << "," << c.y;
    }
    // The layout's rectangles move with the 800 x 600 area's origin.
    gMapView.pickAtScreen(150, 300);
    EXPECT_EQ(gMapView.overMap, 1);
    // With the origin at 100, screen x 150 is x 50 of the layout, which the left bar covers.
    gLayoutManager.originX = 100;
    gMapView.pickAtScreen(150, 300);
    EXPECT_EQ(gMapView.overMap, 0);
}

TEST_F(MapViewTest, TheAnchorIsTheLastProbeBeforeAnOffMapTile) {
    support::SmallWorld world;
    useDisplay(1, 0);
    gMapView.centreOnTile(250, 250);
    // On open ground the last probe, at the point itself, gives the anchor.
    gMapView.pickAtScreen(400, 300);
    EXPECT_EQ(gMapView.anchorSlot, gMapView.slotAtScreen(400, 300));
    EXPECT_EQ(gMapView.anchorSlotCopy, gMapView.anchorSlot);
    int32_t x = 0, y = 0;
    MapView::slotToTile(gMapView.anchorSlot, &x, &y);
    EXPECT_EQ(gMapView.anchorX, x);
    EXPECT_EQ(gMapView.anchorY, y);

    // An off-map tile under the point stops the probes above it.
    const int32_t below = gMapView.slotAtScreen(400, 300);
    // The first probe sits 8 pixels above the mouse, at y 292. The two points must lie on
    // different tiles, or flagging one would flag the other too.
    const int32_t above = gMapView.slotAtScreen(400, 292);
    ASSERT_NE(below, above);
    gMapGrid.tileFlags[below] |= TILE_EDGE_INNER;
    gMapView.pickAtScreen(400, 300);
    EXPECT_NE(gMapView.anchorSlot, below);
    EXPECT_NE(gMapView.anchorSlot, 0);
    // Off-map at the first probe: no anchor at all.
    gMapGrid.tileFlags[above] |= TILE_EDGE_INNER;
    gMapView.pickAtScreen(400, 300);
    EXPECT_EQ(gMapView.anchorSlot, 0);
    EXPECT_EQ(gMapView.anchorX, 0);
    EXPECT_EQ(gMapView.anchorY, 0);

    // The tile-cursor mode takes the first probe whatever it holds.
    gMapGrid.setTileCursorMode(1);
    // Both tiles are still flagged, so a non-zero anchor shows that this mode skips the off-map
    // test. The anchor is the tile at y 292, not the one under the mouse.
    gMapView.pickAtScreen(400, 300);
    EXPECT_EQ(gMapView.anchorSlot, above);
}

TEST_F(MapViewTest, PicksAtTheScreenCornersStayInsideTheTables) {
    support::SmallWorld world;
    // Four sizes, two densities, four rotations and two game states give 64 views. Each is picked
    // at both scroll extremes and at four corners, 512 picks in all.
    for (uint32_t size : {1u, 2u, 3u, 4u}) {
        for (int32_t half : {0, 1}) {
            for (MapRotation r : {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6}) {
                for (int32_t state : {0, 12}) {
                    gMapGrid.rotation = r;
                    gGameMode.state = state;
                    useDisplay(size, half);
                    const int32_t w = gDisplay.modeWidth, h = gDisplay.modeHeight;
                    // A million is far past the scroll limits, so clampScroll brings the view to
                    // its lowest and then its highest position on both axes.
                    for (int32_t far : {-1000000, 1000000}) {
                        gMapView.scrollX = far;
                        gMapView.scrollY = far;
                        gMapView.clampScroll();
                        for (const auto& p : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1},
                                              std::pair{w - 1, h - 1}}) {
                            gMapView.pickAtScreen(p.first, p.second);
                            // Slots index the per-tile tables, so the range is half open. An
                            // anchor of 0 passes, since that is the value for no anchor.
                            ASSERT_GE(gMapView.hoverSlot, 0);
                            ASSERT_LT(gMapView.hoverSlot, MAP_TILE_COUNT);
                            ASSERT_GE(gMapView.anchorSlot, 0);
                            ASSERT_LT(gMapView.anchorSlot, MAP_TILE_COUNT);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(MapViewTest, BoxesAreKeptOnScreen) {
    useDisplay(1, 0);
    gMapView.screenOriginX = 150;
    gMapView.screenOriginY = 16;
    struct Case {
        int32_t x, y, w, h, outX, outY;
    };
    // The limits move with the origin. A box 100 wide at x 900 goes back to 844 and ends at 944;
    // one at x 160 is pushed right to 220. A box 40 high at y 606 goes up to 556 and ends at 596.
    const Case cases[] = {
        {150 + 300, 16 + 200, 100, 40, 450, 216},          // fits
        {150 + 750, 16 + 200, 100, 40, 150 + 694, 216},    // past the right edge
        {150 + 10, 16 + 590, 100, 40, 150 + 70, 16 + 540},  // left of the bar, past the bottom
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        gMapView.clampBoxToScreen(&x, &y, c.w, c.h);
        EXPECT_EQ(x, c.outX);
        EXPECT_EQ(y, c.outY);
    }
}

TEST_F(MapViewTest, ClocksStepOnTheMillisecondClock) {
    platform::FakeClock clock;
    clock.ms = 1000;
    platform::ScopedClock scoped(clock.source());
    gMapView.reset();  // stamps both clocks now
    int32_t phases = 0;
    // Time moves one millisecond per call, so no step is skipped and each clock is seen on the
    // exact call where it turns. 28 * 160 = 4480 ms is one full round of the icon phases.
    for (int32_t t = 1; t <= 28 * 160; ++t) {
        clock.ms = 1000 + static_cast<uint32_t>(t);
        const int32_t before = gMapView.iconPhase;
        gMapView.advanceClocks();
        // The changes are counted because the phase wraps from 27 to 0 and ends where it began, so
        // its last value alone could not tell a full round from a clock that stood still.
        if (gMapView.iconPhase != before) ++phases;
        ASSERT_GE(gMapView.iconPhase, 0);
        ASSERT_LT(gMapView.iconPhase, 28);
        if (t == 99) {
            EXPECT_EQ(gMapView.tenthCounter, 0);
        }
        if (t == 100) {
            EXPECT_EQ(gMapView.tenthCounter, 1);
        }
        if (t == 159) {
            EXPECT_EQ(gMapView.iconPhase, 0);
        }
        if (t == 160) {
            EXPECT_EQ(gMapView.iconPhase, 1);
        }
    }
    EXPECT_EQ(phases, 28);
    EXPECT_EQ(gMapView.iconPhase, 0);  // wrapped
    // The division drops the rest: 4480 / 100 is 44 full tenths.
    EXPECT_EQ(gMapView.tenthCounter, 28 * 160 / 100);
    EXPECT_EQ(gMapView.frameCounter, 28u * 160u);
}

TEST_F(MapViewTest, WithoutADrawTheLightResetCoversTheWholeMap) {
    std::memset(gMapGrid.light, 100, sizeof gMapGrid.light);
    // The first and the last slot are marked, so a reset that stops one short shows.
    // TILE2_ENTRANCE sits beside the mark in slot 0 to prove that the other bits survive.
    gMapGrid.tileFlags2[0] = TILE2_SEE_THROUGH_NOW | TILE2_ENTRANCE;
    gMapGrid.tileFlags2[MAP_TILE_COUNT - 1] = TILE2_SEE_THROUGH_NOW;
    gMapView.resetVisibleLightAndMarks();
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) ASSERT_EQ(gMapGrid.light[s], 255);
    EXPECT_EQ(gMapGrid.tileFlags2[0], TILE2_ENTRANCE);
    EXPECT_EQ(gMapGrid.tileFlags2[MAP_TILE_COUNT - 1], 0u);
}

}  // namespace
