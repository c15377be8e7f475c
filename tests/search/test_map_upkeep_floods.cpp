// The path finder's services of the map grid: the search start and its
// generation wrap, the rebuild-mark flood and its pending rows, the outside
// flood of a playable boundary, and the n-th nearby tile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

class MapUpkeepFloodTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    static int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    static void clearMarks() { std::memset(gMapGrid.rebuildMark, 0, sizeof gMapGrid.rebuildMark); }
};

TEST_F(MapUpkeepFloodTest, NthNearbyTileCountsTheEdgeNeighboursFirst) {
    support::SmallWorld world;
    struct Case {
        int32_t n, x, y;
    };
    // Up, right, down, left, then the first new neighbour of the tile above.
    const Case cases[] = {{0, 300, 300}, {1, 300, 299}, {2, 301, 300}, {3, 300, 301}, {4, 299, 300}, {5, 300, 298}};
    for (const Case& c : cases) {
        gPathFinder.findNthNearbyTile(c.n, 300, 300);
        EXPECT_EQ(gPathFinder.pickX, c.x) << c.n;
        EXPECT_EQ(gPathFinder.pickY, c.y) << c.n;
        EXPECT_EQ(gPathFinder.pickSlot, slot(c.x, c.y)) << c.n;
    }
    // The tile above counts even when it is off the playable area.
    world.flagSquare(300, 299, 1, TILE_EDGE_INNER);
    gPathFinder.findNthNearbyTile(1, 300, 300);
    EXPECT_EQ(gPathFinder.pickSlot, slot(300, 299));
}

// The brushes' and the area walk's radii: the first 1, 5, 13, 25 and 41
// tiles counted are the diamonds of one to five rings.
TEST_F(MapUpkeepFloodTest, NthNearbyTilesFillDiamondsRingByRing) {
    support::SmallWorld world;
    for (int32_t radius = 0; radius <= 4; ++radius) {
        const int32_t count = AREA_COUNT[radius + 1];
        std::set<int32_t> inside;
        for (int32_t n = 0; n < count; ++n) {
            gPathFinder.findNthNearbyTile(n, 300, 200);
            if (std::abs(gPathFinder.pickX - 300) + std::abs(gPathFinder.pickY - 200) <= radius)
                inside.insert(gPathFinder.pickSlot);
        }
        EXPECT_EQ(static_cast<int32_t>(inside.size()), count) << radius;
        gPathFinder.findNthNearbyTile(count, 300, 200);
        EXPECT_EQ(std::abs(gPathFinder.pickX - 300) + std::abs(gPathFinder.pickY - 200), radius + 1) << radius;
    }
}

TEST_F(MapUpkeepFloodTest, NthNearbyTileRunsDryToSlotZero) {
    support::SmallWorld world;
    // A start walled in on its four edge sides: they count, nothing beyond.
    world.flagSquare(300, 299, 1, TILE_EDGE_OUTER).flagSquare(301, 300, 1, TILE_EDGE_OUTER);
    world.flagSquare(300, 301, 1, TILE_EDGE_OUTER).flagSquare(299, 300, 1, TILE_EDGE_OUTER);
    gPathFinder.findNthNearbyTile(4, 300, 300);
    EXPECT_EQ(gPathFinder.pickSlot, slot(299, 300));
    for (int32_t n : {5, 100, 999, 1000, 5000}) {
        gPathFinder.pickX = gPathFinder.pickY = gPathFinder.pickSlot = 77;
        gPathFinder.findNthNearbyTile(n, 300, 300);
        EXPECT_EQ(gPathFinder.pickSlot, 0) << n;
        EXPECT_EQ(gPathFinder.pickX, 0) << n;
        EXPECT_EQ(gPathFinder.pickY, 0) << n;
    }
    // A start off the diamond gives the same.
    gPathFinder.findNthNearbyTile(1, 0, 0);
    EXPECT_EQ(gPathFinder.pickSlot, 0);
}

// From a row-end start the walk takes only neighbours that exist: rows 0 and
// 499 have no tile above or below them.
TEST_F(MapUpkeepFloodTest, NthNearbyTileFromTheMapsCornersStaysOnTheDiamond) {
    support::SmallWorld world;
    for (const auto& start : {std::pair{249, 0}, std::pair{250, 499}, std::pair{0, 249}, std::pair{499, 250}}) {
        for (int32_t n = 0; n < 10; ++n) {
            gPathFinder.findNthNearbyTile(n, start.first, start.second);
            if (gPathFinder.pickSlot == 0 && n > 0) continue;
            EXPECT_TRUE(isDiamondTile(gPathFinder.pickX, gPathFinder.pickY));
            EXPECT_EQ(gPathFinder.pickSlot, slot(gPathFinder.pickX, gPathFinder.pickY));
        }
    }
}

TEST_F(MapUpkeepFloodTest, RebuildAreaMarksWithinItsLimitAndWidensThePendingRows) {
    support::SmallWorld world;
    clearMarks();
    gPathFinder.resetRebuildRows(0);
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 0);
    gMapGrid.restampPending = gMapGrid.terrainPending = 0;

    gPathFinder.markRebuildArea(3, 200, 200);
    int32_t marked = 0;
    for (int32_t y = 190; y <= 210; ++y) {
        for (int32_t x = 190; x <= 210; ++x) {
            const bool within = std::abs(x - 200) <= 2 && std::abs(y - 200) <= 2;
            EXPECT_EQ(gMapGrid.rebuildMark[slot(x, y)], within ? 2 : 0) << x << "," << y;
            marked += within;
        }
    }
    EXPECT_EQ(marked, 25);
    // The first tile past the limit (level 4, from row 197) widens the range too.
    EXPECT_EQ(gPathFinder.rebuildRowFirst, 197);
    EXPECT_EQ(gPathFinder.rebuildRowLast, 202);
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 1);
    EXPECT_EQ(gMapGrid.restampPending, 1);
    EXPECT_EQ(gMapGrid.terrainPending, 1);

    // The range only grows.
    gPathFinder.markRebuildArea(1, 200, 300);
    EXPECT_EQ(gPathFinder.rebuildRowFirst, 197);
    EXPECT_EQ(gPathFinder.rebuildRowLast, 300);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(200, 300)], 2);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(200, 299)], 0);

    gPathFinder.resetRebuildRows(1);
    EXPECT_EQ(gPathFinder.rebuildRowFirst, 0);
    EXPECT_EQ(gPathFinder.rebuildRowLast, 499);
    gPathFinder.resetRebuildRows(0);
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 0);
}

// The rows each call leaves, from an empty range or from the one before.
TEST_F(MapUpkeepFloodTest, RebuildRowsAsATable) {
    struct Case {
        const char* what;
        bool resetFirst;
        int32_t limit, x, y;
        int32_t first, last, marked, has;
    };
    const Case cases[] = {
        // Limit 1: only the start is marked; the row above (where the first
        // neighbour taken, the one that ends the flood, lies) widens the range.
        {"limit 1", true, 1, 200, 200, 199, 200, 1, 1},
        {"limit 2", true, 2, 200, 200, 198, 201, 9, 1},
        {"a second call below keeps the first rows", false, 1, 300, 350, 198, 350, 1, 1},
        {"and one above lowers the first", false, 1, 250, 20, 19, 350, 1, 1},
        // The start itself ends the flood: one row, which is an empty range.
        {"reset, then limit 0", true, 0, 250, 250, 250, 250, 0, 0},
    };
    support::SmallWorld world;
    for (const Case& c : cases) {
        clearMarks();
        if (c.resetFirst) gPathFinder.resetRebuildRows(0);
        gPathFinder.markRebuildArea(c.limit, c.x, c.y);
        EXPECT_EQ(gPathFinder.rebuildRowFirst, c.first) << c.what;
        EXPECT_EQ(gPathFinder.rebuildRowLast, c.last) << c.what;
        EXPECT_EQ(gPathFinder.hasRebuildRows(), c.has) << c.what;
        int32_t marked = 0;
        for (uint8_t m : gMapGrid.rebuildMark) marked += m == 2 ? 1 : 0;
        EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(gMapGrid.rebuildMark[slot(c.x, c.y)], c.limit >= 1 ? 2 : 0) << c.what;
    }
    gPathFinder.resetRebuildRows(0);
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 0);
    gPathFinder.resetRebuildRows(1);
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 1);
}

TEST_F(MapUpkeepFloodTest, RebuildAreaNeverPassesAnOffMapTile) {
    support::SmallWorld world;
    // A wall of 0x20 across column 205, rows 150-250.
    for (int32_t y = 150; y <= 250; ++y) world.flagSquare(205, y, 1, TILE_EDGE_INNER);
    clearMarks();
    gPathFinder.markRebuildArea(9, 200, 200);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(204, 200)], 2);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(205, 200)], 0);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(206, 200)], 0);
    // At the map's corner the flood stays on the diamond (and in the arrays).
    clearMarks();
    gPathFinder.markRebuildArea(9, 249, 0);
    EXPECT_EQ(gMapGrid.rebuildMark[0], 2);
    EXPECT_EQ(gMapGrid.rebuildMark[slot(249, 2)], 0);
    gPathFinder.markRebuildArea(9, -1, 600);  // off the map: nothing
}

TEST_F(MapUpkeepFloodTest, TheGenerationWrapsPast32000WithTheStampsCleared) {
    support::SmallWorld world;
    gPathFinder.generation = SEARCH_GENERATION_LIMIT - 1;
    gPathFinder.markRebuildArea(2, 200, 200);
    EXPECT_EQ(gPathFinder.generation, SEARCH_GENERATION_LIMIT);
    EXPECT_EQ(gMapGrid.generationStamps[slot(201, 201)], SEARCH_GENERATION_LIMIT);
    // A stale stamp of generation 1 elsewhere must not survive the wrap.
    gMapGrid.generationStamps[slot(300, 300)] = 1;
    gPathFinder.markRebuildArea(1, 400, 250);
    EXPECT_EQ(gPathFinder.generation, 1);
    EXPECT_EQ(gMapGrid.generationStamps[slot(201, 201)], 0);
    EXPECT_EQ(gMapGrid.generationStamps[slot(300, 300)], 0);
    EXPECT_EQ(gMapGrid.generationStamps[slot(400, 250)], 1);
}

}  // namespace
