// Tiles around a point: the discs, rings and filled discs written into the
// queue arrays.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gfx/gfx_manager.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using Tile = std::pair<int32_t, int32_t>;

class TilePickerTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    // The first `count` entries of the queue arrays, checking that each
    // slot is its tile's.
    static std::vector<Tile> queued(int32_t count) {
        std::vector<Tile> tiles;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = gPathFinder.queueColumn[i];
            const int32_t y = gPathFinder.queueRow[i];
            EXPECT_EQ(gPathFinder.queueSlot[i], static_cast<uint32_t>(MapView::tileToSlot(x, y))) << i;
            tiles.emplace_back(x, y);
        }
        return tiles;
    }
};

TEST_F(TilePickerTest, DiscCountsAndTheOrderOfTheSmallRadii) {
    support::SmallWorld world;
    EXPECT_EQ(gPathFinder.buildDiscOffsets(200, 200, 0), 0);
    EXPECT_EQ(gPathFinder.buildDiscOffsets(200, 200, -4), 0);
    ASSERT_EQ(gPathFinder.buildDiscOffsets(200, 200, 1), 1);
    EXPECT_EQ(queued(1), (std::vector<Tile>{{200, 200}}));
    // Radius 2 is the start and its edge neighbours, not the 13 tiles of the
    // disc rule.
    ASSERT_EQ(gPathFinder.buildDiscOffsets(200, 200, 2), 5);
    EXPECT_EQ(queued(5), (std::vector<Tile>{{200, 200}, {199, 200}, {201, 200}, {200, 199}, {200, 201}}));

    // From 3 on, dx outer and dy inner, every offset with dx² + dy² <= r².
    ASSERT_EQ(gPathFinder.buildDiscOffsets(200, 200, 3), 29);
    const std::vector<Tile> disc = queued(29);
    EXPECT_EQ(disc[0], Tile(197, 200));
    EXPECT_EQ(disc[1], Tile(198, 198));
    EXPECT_EQ(disc[5], Tile(198, 202));
    EXPECT_EQ(disc[28], Tile(203, 200));
    EXPECT_EQ(std::set<Tile>(disc.begin(), disc.end()).size(), 29u);
    for (const Tile& t : disc) {
        const int32_t dx = t.first - 200;
        const int32_t dy = t.second - 200;
        EXPECT_LE(dx * dx + dy * dy, 9);
    }
    // The air network's radius.
    EXPECT_EQ(gPathFinder.buildDiscOffsets(250, 250, 21), 1373);
}

TEST_F(TilePickerTest, DiscTilesOffTheMapAreDropped) {
    support::SmallWorld world;
    // Near the top corner rows 0 and 1 hold only row ends, row 2 two tiles on
    // the map (249, 250), row 3 four (248-251).
    ASSERT_EQ(gPathFinder.buildDiscOffsets(250, 3, 3), 17);
    for (const Tile& t : queued(17)) EXPECT_EQ(MapView::isOnMap(t.first, t.second), 1) << t.first << "," << t.second;
    EXPECT_EQ(gPathFinder.buildDiscOffsets(250, 1, 2), 1);  // only (250, 2)
    EXPECT_EQ(queued(1), (std::vector<Tile>{{250, 2}}));
    // A centre far off the map keeps nothing and takes no time.
    EXPECT_EQ(gPathFinder.buildDiscOffsets(-100000, 40, 99000), 0);
    EXPECT_EQ(gPathFinder.buildDiscOffsets(5000, 5000, 30), 0);
    // The whole map: every tile but the two row ends at each side of a row.
    EXPECT_EQ(gPathFinder.buildDiscOffsets(250, 250, 400), MAP_TILE_COUNT - 2 - 2 - 498 * 4);
}

TEST_F(TilePickerTest, RingsFollowTheMidpointCircleOfRadiusMinusOne) {
    support::SmallWorld world;
    ASSERT_EQ(gPathFinder.buildRingOffsets(200, 200, 1), 1);
    EXPECT_EQ(queued(1), (std::vector<Tile>{{200, 200}}));
    ASSERT_EQ(gPathFinder.buildRingOffsets(200, 200, 2), 4);
    EXPECT_EQ(queued(4), (std::vector<Tile>{{199, 200}, {201, 200}, {200, 199}, {200, 201}}));
    EXPECT_EQ(gPathFinder.buildRingOffsets(200, 200, 0), 0);

    struct Case {
        int32_t radius;
        std::set<Tile> ring;  // offsets
    };
    const Case cases[] = {
        {3, {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 1}, {-2, 1}, {2, -1}, {-2, -1},
             {1, 2}, {-1, 2}, {1, -2}, {-1, -2}}},
        {4, {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {3, 1}, {-3, 1}, {3, -1}, {-3, -1},
             {1, 3}, {-1, 3}, {1, -3}, {-1, -3}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}}},
    };
    for (const Case& c : cases) {
        const int32_t count = gPathFinder.buildRingOffsets(200, 200, c.radius);
        std::set<Tile> got;
        for (const Tile& t : queued(count)) got.emplace(t.first - 200, t.second - 200);
        EXPECT_EQ(count, static_cast<int32_t>(c.ring.size())) << c.radius;  // no point twice
        EXPECT_EQ(got, c.ring) << c.radius;
    }
    // Every point of a large ring lies on its circle.
    const int32_t count = gPathFinder.buildRingOffsets(250, 250, 41);
    for (const Tile& t : queued(count)) {
        const int32_t dx = t.first - 250;
        const int32_t dy = t.second - 250;
        EXPECT_NEAR(dx * dx + dy * dy, 1600, 80) << dx << "," << dy;
    }
}

TEST_F(TilePickerTest, FilledDiscsWriteSomeRowsTwiceAndStayInTheQueue) {
    support::SmallWorld world;
    ASSERT_EQ(gPathFinder.buildFilledDiscOffsets(200, 200, 2), 5);
    EXPECT_EQ(queued(5), (std::vector<Tile>{{200, 200}, {199, 200}, {201, 200}, {200, 199}, {200, 201}}));
    // Radius 3: the circle of radius 2 filled, the middle row written twice
    // and the top and bottom rows once per step of the rule.
    const int32_t count = gPathFinder.buildFilledDiscOffsets(200, 200, 3);
    EXPECT_EQ(count, 28);
    const std::vector<Tile> tiles = queued(count);
    const std::set<Tile> distinct(tiles.begin(), tiles.end());
    EXPECT_EQ(distinct.size(), 21u);
    for (const Tile& t : distinct) {
        const int32_t dx = t.first - 200;
        const int32_t dy = t.second - 200;
        EXPECT_LE(dx * dx + dy * dy, 5);
    }
    // A disc the size of the map writes more than 125,500 tiles with its
    // repeated rows; the queue arrays take no more than they hold.
    EXPECT_EQ(gPathFinder.buildFilledDiscOffsets(250, 250, 250), MAP_TILE_COUNT);
}

TEST_F(TilePickerTest, MarkingADiscPutsOneMarkerOnEachOfItsTiles) {
    support::SmallWorld world;
    gMapView.clearMarkers();
    gPathFinder.markDiscTiles(200, 200, 3);
    ASSERT_EQ(gMapView.markerCount, 1 + 29);
    std::set<int32_t> slots;
    for (int32_t m = 1; m < gMapView.markerCount; ++m) {
        const MapMarker& marker = gMapView.markers[m];
        EXPECT_EQ(marker.set, 304);
        EXPECT_EQ(marker.frame, 57);
        EXPECT_EQ(marker.extra, 0x100002);
        EXPECT_EQ(marker.offsetX, 16 - gGfxManager.getSetOriginX(304));
        EXPECT_EQ(marker.offsetY, 15 - gGfxManager.getSetOriginY(304));
        EXPECT_EQ(gMapGrid.markerHead[marker.slot], m);
        slots.insert(marker.slot);
    }
    EXPECT_EQ(slots.size(), 29u);
    EXPECT_EQ(slots.count(MapView::tileToSlot(197, 200)), 1u);
    // The same disc again adds nothing: a tile takes a set and frame once.
    gPathFinder.markDiscTiles(200, 200, 3);
    EXPECT_EQ(gMapView.markerCount, 1 + 29);
}

TEST_F(TilePickerTest, RefillGivesTheValueToTheConnectedLevelsUpToItsCount) {
    support::SmallWorld world;
    MapGrid& g = gMapGrid;
    // A block of levels 5 around (200, 200), cut by a column of zeros at x 203.
    for (int32_t y = 195; y <= 205; ++y) {
        for (int32_t x = 195; x <= 210; ++x) g.distanceField[MapView::tileToSlot(x, y)] = x == 203 ? 0 : 5;
    }
    gPathFinder.refillDistanceRegion(200, 200, 9, 5000);
    EXPECT_EQ(g.distanceField[MapView::tileToSlot(195, 195)], 9);
    EXPECT_EQ(g.distanceField[MapView::tileToSlot(202, 205)], 9);
    EXPECT_EQ(g.distanceField[MapView::tileToSlot(203, 200)], 0);
    EXPECT_EQ(g.distanceField[MapView::tileToSlot(204, 200)], 5);
    EXPECT_EQ(g.distanceField[MapView::tileToSlot(194, 200)], 0);

    // At most the count of tiles is queued.
    gPathFinder.refillDistanceRegion(207, 200, 3, 4);
    int32_t refilled = 0;
    for (int32_t y = 195; y <= 205; ++y) {
        for (int32_t x = 204; x <= 210; ++x) refilled += g.distanceField[MapView::tileToSlot(x, y)] == 3;
    }
    EXPECT_EQ(refilled, 4);
    // Never more than 999, whatever the count, and never off the diamond.
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) g.distanceField[slot] = 1;
    gPathFinder.refillDistanceRegion(249, 0, 2, 100000);
    int32_t total = 0;
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) total += g.distanceField[slot] == 2;
    EXPECT_EQ(total, 999);
}

TEST_F(TilePickerTest, ClearingAnAreaMarkLeavesTheOtherValues) {
    support::SmallWorld world;
    MapGrid& g = gMapGrid;
    const int32_t a = MapView::tileToSlot(200, 200);
    const int32_t b = MapView::tileToSlot(300, 100);
    const int32_t c = MapView::tileToSlot(250, 499);
    g.areaMark[a] = 3;
    g.areaMark[b] = 4;
    g.areaMark[c] = 3;
    gPathFinder.clearAreaMark(3);
    EXPECT_EQ(g.areaMark[a], 0);
    EXPECT_EQ(g.areaMark[b], 4);
    EXPECT_EQ(g.areaMark[c], 0);
    // A value no mark can hold matches nothing (259 is not 3 in a byte).
    gPathFinder.clearAreaMark(4 + 256);
    gPathFinder.clearAreaMark(-252);
    EXPECT_EQ(g.areaMark[b], 4);
}

}  // namespace
