// The diamond's slots, rows and neighbour steps, the view's on-map and
// screen-order tables, the row-end marks and the playable boundary.
#include <gtest/gtest.h>

#include <vector>

#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Resetting the whole game before each test gives the shared gMapGrid and gMapView the same
// starting state, so marks or sizes set by one test do not reach the next.
class MapGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }
};

TEST_F(MapGeometryTest, SlotsOfTheRowEndsAndTheMiddleRows) {
    struct Case {
        int32_t x, y, slot;
    };
    // Row y of the upper half holds 2 * (y + 1) tiles, so row 249 starts at 2 + 4 + ... + 498 =
    // 62250. Rows 249 and 250 are both 500 wide, which is why row 250 starts at 62750 and row 251,
    // now one tile in at x = 1, at 63250.
    const Case cases[] = {{249, 0, 0},         {250, 0, 1},         {248, 1, 2},          {0, 249, 62250},
                          {499, 249, 62749},   {0, 250, 62750},     {499, 250, 63249},    {1, 251, 63250},
                          {249, 499, 125498},  {250, 499, 125499}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapView::tileToSlot(c.x, c.y), c.slot) << c.x << "," << c.y;
        int32_t x = -1, y = -1;
        MapView::slotToTile(c.slot, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // The row table has one entry past the last row. Its first slot is the tile count, so a row's
    // end can be read as the next row's start even for row 499.
    EXPECT_EQ(gMapView.rows[MAP_ROWS].firstSlot, MAP_TILE_COUNT);
    EXPECT_EQ(gMapView.rows[MAP_ROWS].firstX, 249);
}

TEST_F(MapGeometryTest, EverySlotRoundTripsThroughItsTile) {
    // Slots are numbered row by row and left to right without gaps, so a plain counter predicts
    // the slot of the next diamond tile.
    int32_t expected = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        int32_t width = 0;
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            if (!isDiamondTile(x, y)) continue;
            ++width;
            ASSERT_EQ(MapView::tileToSlot(x, y), expected) << x << "," << y;
            int32_t tx = -1, ty = -1;
            MapView::slotToTile(expected, &tx, &ty);
            ASSERT_EQ(tx, x);
            ASSERT_EQ(ty, y);
            ASSERT_EQ(MapView::rowOfSlot(expected), y);
            ASSERT_EQ(MapView::xOfSlot(expected, y), x);
            ++expected;
        }
        ASSERT_EQ(gMapGrid.rowWidth[y], width) << y;
    }
    EXPECT_EQ(expected, MAP_TILE_COUNT);
}

TEST_F(MapGeometryTest, TheMiddleRowsStepAsTheirCasesSay) {
    // This tile is slot 63000. The tile above is 62500, and the one below is 63499 because row 251
    // starts one tile further right: a step down gains 499 here, while the step from row 249 to
    // 250 gains 500.
    const int32_t middle = MapView::tileToSlot(250, 250);
    EXPECT_EQ(MapView::tileToSlot(250, 249) - middle, -500);
    EXPECT_EQ(MapView::tileToSlot(250, 251) - middle, 499);
    EXPECT_EQ(MapView::tileToSlot(250, 250) - MapView::tileToSlot(250, 249), 500);
}

TEST_F(MapGeometryTest, EveryStepFromATileWithoutEdgeBitsLandsOnItsNeighbour) {
    support::SmallWorld world;
    int32_t tested = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            // Tiles with an edge mark are skipped because their neighbours may lie outside the
            // diamond, where a delta has no tile to land on. The unmarked ones must be able to
            // step in any direction without a bounds check.
            if (!isDiamondTile(x, y) || (support::SmallWorld::flags(x, y) & TILE_OFF_MAP) != 0) continue;
            const int32_t slot = MapView::tileToSlot(x, y);
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                const int32_t nx = x + TILE_DIRECTION_DX[d];
                const int32_t ny = y + TILE_DIRECTION_DY[d];
                ASSERT_TRUE(isDiamondTile(nx, ny)) << x << "," << y << " d" << d;
                // The delta is looked up by row as well as direction, since the row widths change
                // and the same step covers a different number of slots from row to row.
                ASSERT_EQ(slot + gMapGrid.neighbourDelta[y][d], MapView::tileToSlot(nx, ny))
                    << x << "," << y << " d" << d;
            }
            // With 125500 tiles the final count is 125500 - 2000 + 4 = 123504. The 4 comes back
            // because rows 0 and 499 are two tiles wide and lose two tiles instead of four.
            ++tested;
        }
    }
    // Every tile but the 2 + 2 row-end tiles of each row (1 + 1 on rows 0, 499).
    EXPECT_EQ(tested, MAP_TILE_COUNT - 4 * MAP_ROWS + 4);
}

TEST_F(MapGeometryTest, OnMapLeavesOutSlotZeroAndOnceFlaggedTheRowEnds) {
    // Tables built before the row-end marks (as the world reset does).
    gMapView.buildTables();
    // Slot 0 also serves as the answer for no tile, so the real tile (249, 0) that owns it counts
    // as off the map even before any marks are set.
    EXPECT_EQ(MapView::isOnMap(249, 0), 0);
    EXPECT_EQ(MapView::isOnMap(250, 0), 1);
    EXPECT_EQ(MapView::isOnMap(-1, 5), 0);
    EXPECT_EQ(MapView::isOnMap(500, 5), 0);
    EXPECT_EQ(MapView::isOnMap(5, 500), 0);
    EXPECT_EQ(MapView::isOnMap(0, 0), 0);  // off the diamond
    // After the marks and the slot-row table, the row ends are off the map.
    support::SmallWorld world;
    EXPECT_EQ(MapView::isOnMap(250, 0), 0);
    EXPECT_EQ(MapView::isOnMap(249, 1), 0);
    EXPECT_EQ(MapView::isOnMap(247, 2), 0);
    EXPECT_EQ(MapView::isOnMap(249, 2), 1);
}

// Entry c of screen row s shows the unrotated tile (k + c, 249 + k - c, +1
// on odd rows), turned by the rotation.
TEST_F(MapGeometryTest, EachScreenTableHoldsEveryOnMapSlotOnceByTheEntryFormula) {
    // The two functions turn an unrotated tile into the one shown in its place. For example (0,
    // 249), the first entry of screen row 0, becomes (249, 499) at rotation 6, (499, 250) at
    // rotation 4 and (250, 0) at rotation 2.
    struct Turn {
        MapRotation rotation;
        int32_t (*tx)(int32_t, int32_t);
        int32_t (*ty)(int32_t, int32_t);
    };
    const Turn turns[] = {
        {MAP_ROTATION_0, [](int32_t x, int32_t) { return x; }, [](int32_t, int32_t y) { return y; }},
        {MAP_ROTATION_6, [](int32_t, int32_t y) { return y; }, [](int32_t x, int32_t) { return 499 - x; }},
        {MAP_ROTATION_4, [](int32_t x, int32_t) { return 499 - x; }, [](int32_t, int32_t y) { return 499 - y; }},
        {MAP_ROTATION_2, [](int32_t, int32_t y) { return 499 - y; }, [](int32_t x, int32_t) { return x; }},
    };
    for (const Turn& t : turns) {
        const int32_t* table = gMapView.screenSlots(t.rotation);
        std::vector<int32_t> seen(MAP_TILE_COUNT, 0);
        int32_t index = 0;
        for (int32_t s = 0; s < SCREEN_ROWS; ++s) {
            const int32_t k = s / 2;
            // Even screen rows run from (k, 249 + k) and hold 250 tiles, odd ones start a tile
            // lower and hold 251. Over the table that is 251 * 250 + 250 * 251 = 125500, the tile
            // count.
            for (int32_t c = 0; c < (s % 2 == 0 ? 250 : 251); ++c, ++index) {
                const int32_t x = k + c;
                const int32_t y = 249 + k - c + s % 2;
                const int32_t slot = MapView::tileToSlot(t.tx(x, y), t.ty(x, y));
                ASSERT_EQ(table[index], slot == 0 ? 0 : slot) << "rotation " << t.rotation << " row " << s;
                ++seen[slot];
            }
        }
        ASSERT_EQ(index, MAP_TILE_COUNT);
        // Together with the index check this proves the table is a permutation: no slot is missing
        // and none is drawn twice.
        for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) ASSERT_EQ(seen[slot], 1) << slot;
        // Zero entries pad both ends of the table, so an index slightly before or after it reads
        // slot 0, which isOnMap treats as no tile.
        for (int32_t i = -SCREEN_TABLE_LEAD; i < 0; ++i) EXPECT_EQ(table[i], 0);
        for (int32_t i = 0; i < SCREEN_TABLE_TAIL; ++i) ASSERT_EQ(table[MAP_TILE_COUNT + i], 0);
        EXPECT_EQ(gMapView.screenSlotAt(t.rotation, -100000), 0);
        // The index has to stay 64 bits wide until it is range checked. Cut to 32 bits, 2^40 would
        // become 0 and fetch the first real entry, slot 62250 at rotation 0.
        EXPECT_EQ(gMapView.screenSlotAt(t.rotation, int64_t{1} << 40), 0);
    }
}

TEST_F(MapGeometryTest, RowEndsOfAFreshMap) {
    gMapGrid.markRowEnds();
    EXPECT_EQ(support::SmallWorld::flags(249, 0), TILE_EDGE_OUTER);
    EXPECT_EQ(support::SmallWorld::flags(250, 0), TILE_EDGE_OUTER);
    // Raw bits, outer 0x10 and inner 0x20. Row 1 has exactly four tiles, so its two end pairs meet
    // in the middle and no unmarked tile is left.
    const uint32_t row1[] = {0x10, 0x20, 0x20, 0x10};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(support::SmallWorld::flags(248 + i, 1), row1[i]);
    EXPECT_EQ(support::SmallWorld::flags(0, 249), TILE_EDGE_OUTER);
    EXPECT_EQ(support::SmallWorld::flags(1, 250), TILE_EDGE_INNER);
    EXPECT_EQ(support::SmallWorld::flags(2, 250), 0u);
}

TEST_F(MapGeometryTest, PlayableSize400MarksItsBoundaryAndFloodsTheOutside) {
    // Size 400 leaves a margin of (500 - 400) / 2 = 50 rows, so the inset diamond has its two-tile
    // top at row 50 and its four-tile row at 51.
    support::SmallWorld world(400);
    EXPECT_EQ(gMapGrid.playableSize, 400);
    EXPECT_NE(support::SmallWorld::flags(249, 50) & TILE_OFF_MAP, 0u);
    EXPECT_NE(support::SmallWorld::flags(250, 50) & TILE_OFF_MAP, 0u);
    EXPECT_EQ(support::SmallWorld::flags(249, 49), TILE_EDGE_OUTER);  // flooded
    const uint32_t row51[] = {0x10, 0x20, 0x20, 0x10};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(support::SmallWorld::flags(248 + i, 51), row51[i]);
    EXPECT_EQ(support::SmallWorld::flags(249, 52) & TILE_OFF_MAP, 0u);
}

// Distance of a tile outside the centred diamond of size S, in tiles: 0 on
// the inset boundary, negative inside.
int32_t outsideBy(int32_t x, int32_t y, int32_t m) {
    // Coordinates are doubled because the centre lies between tiles, at 249.5. Both differences
    // are therefore odd, their sum is even, and the division by 2 below is exact.
    const int32_t dx = 2 * x - 499;
    const int32_t dy = 2 * y - 499;
    // With m = 50, tile (249, 49) gives (1 + 401 - 500 + 100) / 2 = 1, (249, 50) gives 0 and (249,
    // 52) gives -2.
    return ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) - 500 + 2 * m) / 2;
}

// Outside the inset diamond every tile carries 0x10, except the second tile
// of each row end, which keeps its 0x20 (the flood never enters it); the
// inset's own boundary is 0x10 then 0x20; nothing further in carries 0x30.
TEST_F(MapGeometryTest, EveryPlayableSizeKeepsItsInsetDiamondAndMarksTheRest) {
    for (int32_t size : PLAYABLE_SIZES) {
        SCOPED_TRACE(size);
        support::SmallWorld world(size);
        const int32_t m = (MAP_SIZE - size) / 2;
        int32_t outside = 0, inside = 0;
        for (int32_t y = 0; y < MAP_ROWS; ++y) {
            const int32_t first = MapView::firstXOfRow(y);
            const int32_t last = first + gMapGrid.rowWidth[y] - 1;
            for (int32_t x = first; x <= last; ++x) {
                const uint32_t f = support::SmallWorld::flags(x, y);
                // Rows 0 and 499 hold two tiles, where the tile next to one end is the other end.
                // The width test keeps those from being taken for second tiles.
                const bool rowSecond = gMapGrid.rowWidth[y] > 2 && (x == first + 1 || x == last - 1);
                const int32_t out = outsideBy(x, y, m);
                if (out > 0) {
                    ASSERT_EQ(f & TILE_OFF_MAP, rowSecond ? TILE_EDGE_INNER : TILE_EDGE_OUTER) << x << "," << y;
                    ++outside;
                } else if (out == 0) {
                    ASSERT_EQ(f & TILE_OFF_MAP, TILE_EDGE_OUTER) << x << "," << y;
                } else if (out == -1) {
                    ASSERT_EQ(f & TILE_OFF_MAP, TILE_EDGE_INNER) << x << "," << y;
                } else {
                    ASSERT_EQ(f & TILE_OFF_MAP, 0u) << x << "," << y;
                    ++inside;
                }
            }
        }
        // At the full size the margin is 0 and the boundary is the row ends themselves, so no tile
        // may fall outside.
        EXPECT_EQ(outside > 0, size < MAP_SIZE);
        EXPECT_GT(inside, 0);
    }
}

TEST_F(MapGeometryTest, PlayableSizeRefusesSizesOffItsList) {
    support::SmallWorld world(300);
    // With size 300 the margin is 100 rows, so this tile lies in the flooded part. Had a refused
    // size such as 450 been applied, its margin of 25 would put the tile inside and change these
    // flags.
    const uint32_t before = support::SmallWorld::flags(249, 60);
    for (int32_t size : {0, 600, 450, -100, 99}) {
        EXPECT_FALSE(gMapGrid.setPlayableSize(size)) << size;
        EXPECT_EQ(gMapGrid.playableSize, 300);
    }
    EXPECT_EQ(support::SmallWorld::flags(249, 60), before);
}

TEST_F(MapGeometryTest, PlayableSizeStepsDownThenWrapsToTheWholeMap) {
    const int32_t cases[][2] = {{500, 400}, {400, 300}, {300, 200}, {200, 160}, {160, 100},
                                {100, 500}, {50, 500},  {0, 500},   {450, 400}};
    for (const auto& c : cases) {
        // The field is written directly because setPlayableSize refuses values such as 450. An odd
        // value steps to the next listed size below it, and one with nothing below it wraps to
        // 500.
        gMapGrid.playableSize = c[0];
        gMapGrid.stepPlayableSizeDown();
        EXPECT_EQ(gMapGrid.playableSize, c[1]) << c[0];
    }
    gMapGrid.playableSize = 0;
    // The default replaces only an unset 0; a size already chosen survives.
    gMapGrid.fillPlayableSizeDefault();
    EXPECT_EQ(gMapGrid.playableSize, 500);
    gMapGrid.playableSize = 160;
    gMapGrid.fillPlayableSizeDefault();
    EXPECT_EQ(gMapGrid.playableSize, 160);
}

TEST_F(MapGeometryTest, TileCursorModeChangesOnlyOnANewValue) {
    gMapGrid.setTileCursorMode(1);
    EXPECT_EQ(gMapGrid.tileCursorMode, 1);
    EXPECT_EQ(gMapGrid.tileCursorModeCopy, 1);
    gMapGrid.tileCursorModeCopy = 5;  // the interface clears or changes the copy on its own
    // Setting the mode it already has must leave the copy alone. The 5 written above stands in for
    // a change by the interface and would be lost if the setter wrote both fields each time.
    gMapGrid.setTileCursorMode(1);
    EXPECT_EQ(gMapGrid.tileCursorModeCopy, 5);
    gMapGrid.setTileCursorMode(0);
    EXPECT_EQ(gMapGrid.tileCursorMode, 0);
    EXPECT_EQ(gMapGrid.tileCursorModeCopy, 0);
}

TEST_F(MapGeometryTest, ConstructionStartValues) {
    EXPECT_EQ(gMapGrid.editorBrushRadius, 7);
    EXPECT_EQ(gMapGrid.pendingRotation, NO_PENDING_ROTATION);
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_0);
    EXPECT_EQ(gMapGrid.animationPhase, 80);
    EXPECT_EQ(gMapGrid.restampPending, 1);
    EXPECT_EQ(gMapGrid.terrainPending, 1);
    EXPECT_EQ(gMapGrid.rebuildMark[0], 3);
    EXPECT_EQ(gMapGrid.rebuildMark[MAP_TILE_COUNT - 1], 3);
    EXPECT_EQ(gMapGrid.light[12345], 255);
    EXPECT_EQ(gMapView.scrollX, 32);
    EXPECT_EQ(gMapView.scrollY, 8);
    EXPECT_EQ(gMapView.lastActionSlot, -1);
    gMapGrid.setTileSprites(7, 255, 3, 20, 1);
    EXPECT_EQ(gMapGrid.getGroundFrame(7), 3);
    EXPECT_EQ(gMapGrid.spriteLayers[1].set[7], 20);
    // Frames are stored as unsigned 16-bit values but handed out signed, so a caller has to expect
    // a negative number here and not 65535.
    gMapGrid.spriteLayers[0].frame[8] = 0xFFFF;
    EXPECT_EQ(gMapGrid.getGroundFrame(8), -1);
}

}  // namespace
