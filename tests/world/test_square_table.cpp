// The square offset table's order values in every rotation, the border and
// far-edge tests, the spiral around a tile and the n-th nearby tile walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

class SquareTableTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    // The order values of an s x s square, row by row, under a rotation.
    static std::vector<int32_t> orders(int32_t s, MapRotation rotation) {
        gMapGrid.rotation = rotation;
        std::vector<int32_t> out;
        for (int32_t i = 0; i < s * s; ++i) {
            gMapGrid.loadSquareEntry(i, s);
            EXPECT_EQ(gMapGrid.squareCount, s * s);
            EXPECT_EQ(gMapGrid.squareDx, i % s);
            EXPECT_EQ(gMapGrid.squareDy, i / s);
            out.push_back(gMapGrid.squareOrder);
        }
        return out;
    }
};

TEST_F(SquareTableTest, OrdersOfSizesOneToFourInEveryRotation) {
    struct Case {
        int32_t size;
        MapRotation rotation;
        std::vector<int32_t> orders;
    };
    const Case cases[] = {
        {1, MAP_ROTATION_0, {0}},
        {1, MAP_ROTATION_6, {0}},
        {2, MAP_ROTATION_0, {3, 2, 1, 0}},
        {2, MAP_ROTATION_2, {1, 3, 0, 2}},
        {2, MAP_ROTATION_4, {0, 1, 2, 3}},
        {2, MAP_ROTATION_6, {2, 0, 3, 1}},
        {3, MAP_ROTATION_0, {8, 7, 5, 6, 4, 2, 3, 1, 0}},
        {3, MAP_ROTATION_2, {3, 6, 8, 1, 4, 7, 0, 2, 5}},
        {3, MAP_ROTATION_4, {0, 1, 3, 2, 4, 6, 5, 7, 8}},
        {3, MAP_ROTATION_6, {5, 2, 0, 7, 4, 1, 8, 6, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(orders(c.size, c.rotation), c.orders) << c.size << " " << c.rotation;
    EXPECT_EQ(orders(4, MAP_ROTATION_0)[3], 9);
    EXPECT_EQ(orders(4, MAP_ROTATION_6)[3], 0);
}

TEST_F(SquareTableTest, EverySizeAndRotationOrdersAPermutation) {
    for (int32_t s = 0; s <= SQUARE_MAX_SIZE; ++s) {
        for (MapRotation r : {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6}) {
            std::vector<int32_t> o = orders(s, r);
            std::sort(o.begin(), o.end());
            for (int32_t i = 0; i < s * s; ++i) ASSERT_EQ(o[i], i) << "size " << s << " rotation " << r;
        }
        // Past s² the entries are zero.
        for (int32_t i = s * s; i < SQUARE_ENTRIES; ++i) {
            const SquareEntry& e = gMapGrid.squareEntry(i, s);
            ASSERT_EQ(e.dx | e.dy | e.order[0] | e.order[1] | e.order[2] | e.order[3], 0);
        }
    }
}

TEST_F(SquareTableTest, BorderFarEdgeAndFindByOrder) {
    EXPECT_EQ(MapGrid::isSquareBorderEntry(4, 3), 0);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(3, 3), 1);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(5, 3), 1);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(0, 2), 1);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(3, 2), 1);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(7, 4), 1);
    EXPECT_EQ(MapGrid::isSquareBorderEntry(6, 4), 0);
    EXPECT_EQ(MapGrid::isSquareFarEdgeEntry(5, 3), 1);
    EXPECT_EQ(MapGrid::isSquareFarEdgeEntry(4, 3), 0);
    EXPECT_EQ(MapGrid::isSquareFarEdgeEntry(6, 3), 1);
    EXPECT_EQ(MapGrid::isSquareFarEdgeEntry(0, 0), 0);
    int32_t dx = -1, dy = -1;
    gMapGrid.findSquareEntryByOrder(0, 3, &dx, &dy);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(2, 2));
    gMapGrid.findSquareEntryByOrder(8, 3, &dx, &dy);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, 0));
    gMapGrid.findSquareEntryByOrder(9, 3, &dx, &dy);  // no such order
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, 0));
}

// A ring around a 2 x 2 footprint: the border of the 4 x 4 square, its top
// row left to right, then the left and right tiles of each middle row, then
// its bottom row.
TEST_F(SquareTableTest, RingIterationVisitsTheWiderSquaresBorderInRowOrder) {
    std::vector<std::pair<int32_t, int32_t>> ring;
    const int32_t t = 2 + 2;
    for (int32_t i = 0; i < t * t; ++i) {
        gMapGrid.loadSquareEntry(i, t);
        if (MapGrid::isSquareBorderEntry(i, t) == 0) continue;
        ring.emplace_back(10 - 1 + gMapGrid.squareDx, 20 - 1 + gMapGrid.squareDy);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{9, 19},  {10, 19}, {11, 19}, {12, 19},
                                                               {9, 20},  {12, 20}, {9, 21},  {12, 21},
                                                               {9, 22},  {10, 22}, {11, 22}, {12, 22}};
    EXPECT_EQ(ring, expected);
}

TEST_F(SquareTableTest, TheSpiralsFirstNineVisitsAreTheSquareAroundTheStart) {
    support::SmallWorld world;
    const int32_t startSlot = MapView::tileToSlot(200, 200);
    int32_t slot = startSlot, row = 200;
    std::vector<std::pair<int32_t, int32_t>> visits;
    std::set<int32_t> slots;
    for (int32_t n = 0; n < SPIRAL_STEPS; ++n) {
        gMapGrid.stepToNthTile(0, n, &slot, &row, startSlot, 200);
        visits.emplace_back(MapView::xOfSlot(slot, row), row);
        slots.insert(slot);
        int32_t x = -1, y = -1;
        MapView::slotToTile(slot, &x, &y);
        ASSERT_EQ(y, row);  // the row kept beside the slot stays right
    }
    const std::vector<std::pair<int32_t, int32_t>> nine = {{200, 200}, {200, 199}, {201, 200}, {200, 201}, {199, 200},
                                                           {199, 199},   {201, 199}, {201, 201}, {199, 201}};
    const std::vector<std::pair<int32_t, int32_t>> firstNine(visits.begin(), visits.begin() + 9);
    EXPECT_EQ(firstNine, nine);
    EXPECT_EQ(slots.size(), static_cast<size_t>(SPIRAL_STEPS));
    for (const auto& v : visits) {
        EXPECT_LE(std::abs(v.first - 200), 3);
        EXPECT_LE(std::abs(v.second - 200), 3);
    }
}

// The first AREA_COUNT[k] tiles of the walk are the diamond of radius k - 1
// (radius 6 for index 6, radius 8 for index 7).
TEST_F(SquareTableTest, TheWalksFirstAreaCountTilesFormItsDiamonds) {
    support::SmallWorld world;
    const int32_t radius[8] = {-1, 0, 1, 2, 3, 4, 6, 8};
    const int32_t startSlot = MapView::tileToSlot(250, 250);
    for (int32_t k = 1; k < 8; ++k) {
        std::set<std::pair<int32_t, int32_t>> tiles;
        for (int32_t n = 0; n < AREA_COUNT[k]; ++n) {
            int32_t slot = 0, row = 0;
            gMapGrid.stepToNthTile(1, n, &slot, &row, startSlot, 250);
            tiles.emplace(MapView::xOfSlot(slot, row), row);
        }
        ASSERT_EQ(static_cast<int32_t>(tiles.size()), AREA_COUNT[k]) << k;
        for (const auto& t : tiles) {
            EXPECT_LE(std::abs(t.first - 250) + std::abs(t.second - 250), radius[k]) << k;
        }
    }
}

TEST_F(SquareTableTest, NextToThePlayableEdgeAnOffMapTileIsCountedButNotExpanded) {
    support::SmallWorld world;
    // (200, 200) with the tile above it off the playable area.
    world.flagSquare(200, 199, 1, TILE_EDGE_OUTER);
    const int32_t startSlot = MapView::tileToSlot(200, 200);
    std::vector<std::pair<int32_t, int32_t>> tiles;
    for (int32_t n = 0; n < 6; ++n) {
        int32_t slot = 0, row = 0;
        gMapGrid.stepToNthTile(1, n, &slot, &row, startSlot, 200);
        tiles.emplace_back(MapView::xOfSlot(slot, row), row);
    }
    // The start, its four neighbours (the off-map one among them), then the
    // first new neighbour of the tile to the right: (200, 198) is never reached
    // through the unexpanded tile above.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{200, 200}, {200, 199}, {201, 200},
                                                               {200, 201}, {199, 200}, {201, 199}};
    EXPECT_EQ(tiles, expected);
}

TEST_F(SquareTableTest, NeighbourMaskAtTheCursor) {
    support::SmallWorld world;
    world.flagSquare(200, 199, 1, TILE_BLOCKING).flagSquare(201, 200, 1, TILE_BLOCKING);
    world.flagSquare(199, 201, 1, TILE_BLOCKING);
    gMapGrid.cursorRow = 200;
    gMapGrid.cursorSlot = MapView::tileToSlot(200, 200);
    EXPECT_EQ(gMapGrid.neighbourMask(GRID_TILE_FLAGS, TILE_BLOCKING), 0x80 | 0x20 | 0x04);
    EXPECT_EQ(gMapGrid.cursorMask, 0x80 | 0x20 | 0x04);
    // At a row end the neighbours off the diamond pass no test.
    gMapGrid.cursorRow = 0;
    gMapGrid.cursorSlot = 0;
    EXPECT_EQ(gMapGrid.neighbourMask(GRID_TILE_FLAGS, 0xFFFFFFFF), neighbourBit(DIRECTION_RIGHT) |
                                                                         neighbourBit(DIRECTION_DOWN) |
                                                                         neighbourBit(DIRECTION_DOWN_RIGHT) |
                                                                         neighbourBit(DIRECTION_DOWN_LEFT));
}

}  // namespace
