// Tiles around a point: the discs, rings and filled discs written into the
// queue arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "app/definitions.h"
#include "app/random_table.h"
#include "gfx/gfx_manager.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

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

// ---- Random tiles in a band ----------------------------------------------------

// The candidate list of the last band pick.
std::vector<uint32_t> candidates() {
    return {gPathFinder.candidateSlots, gPathFinder.candidateSlots + gPathFinder.candidateCount};
}

// Walls every neighbour of (x, y) off with 0x10 but the one in direction d,
// so that the start discovers exactly one neighbour.
void leaveOneNeighbour(support::SmallWorld& world, int32_t x, int32_t y, int32_t open) {
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        if (d != open) world.flagSquare(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d], 1, TILE_EDGE_OUTER);
    }
}

TEST_F(TilePickerTest, BandStartCountsOncePerNewNeighbourAndOneValueIsDrawn) {
    support::SmallWorld world;
    const int32_t start = support::SmallWorld::slot(250, 250);
    const uint32_t cursor = gRandomTable.mainCursor;
    EXPECT_EQ(gPathFinder.pickRandomTileInBand(250, 250, 1, 1, 0), start);
    EXPECT_EQ(candidates(), std::vector<uint32_t>(8, static_cast<uint32_t>(start)));
    EXPECT_EQ(gRandomTable.mainCursor, cursor + 1);

    // Level 2: each ring tile once per neighbour it discovers first, in
    // queue order: the tile above finds three, the next corner three, the
    // tile to the right one.
    gPathFinder.pickRandomTileInBand(250, 250, 2, 2, 0);
    EXPECT_EQ(gPathFinder.candidateCount, 16);
    auto s = [](int32_t x, int32_t y) { return static_cast<uint32_t>(support::SmallWorld::slot(x, y)); };
    const std::vector<uint32_t> ring = candidates();
    EXPECT_EQ(std::vector<uint32_t>(ring.begin(), ring.begin() + 8),
              (std::vector<uint32_t>{s(250, 249), s(250, 249), s(250, 249), s(251, 249), s(251, 249), s(251, 249),
                                     s(251, 250), s(251, 251)}));
}

TEST_F(TilePickerTest, BandPicksStayInsideTheirLevels) {
    support::SmallWorld world;
    for (int32_t draw = 0; draw < 200; ++draw) {
        const int32_t slot = gPathFinder.pickRandomTileInBand(300, 200, 3, 5, 0);
        ASSERT_NE(slot, 0);
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(slot, &x, &y);
        const int32_t steps = std::max(std::abs(x - 300), std::abs(y - 200));
        EXPECT_GE(steps, 2) << draw;
        EXPECT_LE(steps, 4) << draw;
    }
}

// One neighbour left to the start: is the start still a candidate?
TEST_F(TilePickerTest, BandTakeBacksOnTheNeighbour) {
    struct Case {
        const char* what;
        uint32_t neighbourFlags;
        int32_t mode;
        int32_t setUp;  // 1 a peep, 2 a robot, 3 a structure of 0 hit points, 4 one of full points, 5 a plant here
        bool kept;
    };
    const Case cases[] = {
        {"open ground", 0, 0, 0, true},
        {"a flat item (0x1) is no obstacle", TILE_FLAT_ITEM, 0, 0, true},
        {"a plant there (0x1000)", TILE_PLANT, 0, 0, false},
        {"a plant's area (0x2000)", TILE_PLANT_AREA, 0, 0, false},
        {"item ground (0x80)", TILE_ITEM, 0, 0, false},
        {"a peep heads its list", 0, 0, 1, false},
        {"a robot heads its list", 0, 0, 2, false},
        {"a structure of no hit points", 0, 0, 3, false},
        {"a structure with hit points", 0, 0, 4, true},
        {"mode 1 keeps off structure bits (0x40)", TILE_STRUCTURE_OPEN, 1, 0, false},
        {"mode 1 keeps off structure bits (0x8)", TILE_STRUCTURE_FLOOR, 1, 0, false},
        {"mode 0 does not (0x400)", TILE_STRUCTURE_SOLID, 0, 0, true},
        {"vegetation of no known kind on the start", 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        leaveOneNeighbour(world, 250, 250, 2);
        const int32_t n = support::SmallWorld::slot(251, 250);
        gMapGrid.tileFlags[n] |= c.neighbourFlags;
        if (c.setUp == 1) gMapGrid.peepCellHead[n] = 1;
        if (c.setUp == 2) gMapGrid.robotCellHead[n] = 1;
        if (c.setUp == 3 || c.setUp == 4) {
            world.putStructure(5, 1, 1, 251, 250);
            gMapGrid.structureIndex[n] = 5;
            gStructureManager.records[5].hitPoints = c.setUp == 3 ? 0 : 100;
        }
        if (c.setUp == 5) gMapGrid.vegIndex[support::SmallWorld::slot(250, 250)] = 9;
        const uint32_t cursor = gRandomTable.mainCursor;
        const int32_t picked = gPathFinder.pickRandomTileInBand(250, 250, 1, 1, c.mode);
        EXPECT_EQ(gPathFinder.candidateCount, c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(picked, c.kept ? support::SmallWorld::slot(250, 250) : 0) << c.what;
        // No candidate, no draw.
        EXPECT_EQ(gRandomTable.mainCursor, cursor + (c.kept ? 1 : 0)) << c.what;
        EXPECT_EQ(gPathFinder.nearbyPlantCount, 0) << c.what;
    }
}

// What the start holds: a seed may share a tile with moon grass or a ground
// item of kind 5 only; the plants it looks at are counted, once for each
// neighbour.
TEST_F(TilePickerTest, BandTakeBacksOnTheStartsVegetation) {
    struct Case {
        const char* what;
        int32_t plantKind;  // a record of this kind on the start, 0 none
        int32_t itemKind;   // else a ground item of this kind
        int32_t open;       // neighbours left open
        bool kept;
        int32_t counted;
    };
    const Case cases[] = {
        {"moon grass", VEG_MOON_GRASS, 0, 1, true, 0},
        {"bamboo, counted", VEG_BAMBOO, 0, 1, false, 1},
        {"bamboo with three neighbours, counted three times", VEG_BAMBOO, 0, 3, false, 3},
        {"iron, not counted", VEG_IRON, 0, 1, false, 0},
        {"a ground item of kind 5", 0, 5, 1, true, 0},
        {"turf", 0, GROUND_ITEM_TURF, 1, false, 0},
    };
    buildDefinitions();
    for (const Case& c : cases) {
        support::SmallWorld world;
        gVegetationManager.clear();
        // Directions 2, 3 and 4 open as the case asks.
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if (d < 2 || d >= 2 + c.open)
                world.flagSquare(250 + TILE_DIRECTION_DX[d], 250 + TILE_DIRECTION_DY[d], 1, TILE_EDGE_OUTER);
        }
        const int32_t start = support::SmallWorld::slot(250, 250);
        if (c.plantKind != 0) {
            const int32_t r = gVegetationManager.createRecord(250, 250, c.plantKind, 1, 0, 0, 0);
            ASSERT_NE(r, 0) << c.what;
            gMapGrid.vegIndex[start] = static_cast<uint16_t>(r);
        } else {
            const int32_t item = gVegetationManager.addGroundItem(250, 250, c.itemKind, 0);
            ASSERT_NE(item, 0) << c.what;
            gMapGrid.vegIndex[start] = static_cast<uint16_t>(GROUND_ITEM_INDEX_BASE + item);
        }
        gPathFinder.pickRandomTileInBand(250, 250, 1, 1, 0);
        EXPECT_EQ(gPathFinder.candidateCount, c.kept ? c.open : 0) << c.what;
        EXPECT_EQ(gPathFinder.nearbyPlantCount, c.counted) << c.what;
    }
    // A plant on the neighbour (0x1000) is no obstacle to a start of moon
    // grass; below the minimum level nothing is looked at or counted.
    support::SmallWorld world;
    gVegetationManager.clear();
    leaveOneNeighbour(world, 250, 250, 2);
    gMapGrid.tileFlags[support::SmallWorld::slot(251, 250)] |= TILE_PLANT;
    const int32_t start = support::SmallWorld::slot(250, 250);
    gMapGrid.vegIndex[start] = static_cast<uint16_t>(gVegetationManager.createRecord(250, 250, VEG_MOON_GRASS, 1, 0, 0, 0));
    gPathFinder.pickRandomTileInBand(250, 250, 1, 1, 0);
    EXPECT_EQ(gPathFinder.candidateCount, 1);
    gMapGrid.vegIndex[start] = static_cast<uint16_t>(gVegetationManager.createRecord(250, 250, VEG_BAMBOO, 1, 0, 0, 0));
    gPathFinder.pickRandomTileInBand(250, 250, 2, 2, 0);
    EXPECT_EQ(gPathFinder.nearbyPlantCount, 0);
}

TEST_F(TilePickerTest, ModeOneNeverWalksOntoStructures) {
    for (int32_t mode : {0, 1}) {
        support::SmallWorld world;
        leaveOneNeighbour(world, 250, 250, 2);
        world.flagSquare(251, 250, 1, TILE_STRUCTURE_SOLID);
        // Level 2 is only the structure tile: mode 0 takes it, mode 1 never
        // reaches it.
        const int32_t picked = gPathFinder.pickRandomTileInBand(250, 250, 2, 2, mode);
        EXPECT_EQ(picked, mode == 0 ? support::SmallWorld::slot(251, 250) : 0) << mode;
    }
}

TEST_F(TilePickerTest, BandTowardsATargetSearchesItsCone) {
    support::SmallWorld world;
    auto s = [](int32_t x, int32_t y) { return static_cast<uint32_t>(support::SmallWorld::slot(x, y)); };
    // The target on the start: the cone of direction 0 (up, up-left, up-right).
    EXPECT_EQ(gPathFinder.pickRandomTileInBandTowards(250, 250, 1, 1, 0, 250, 250), s(250, 250));
    EXPECT_EQ(gPathFinder.candidateCount, 3);
    gPathFinder.pickRandomTileInBandTowards(250, 250, 2, 2, 0, 250, 250);
    // Queued up, up-left, up-right; the first finds three new tiles, the
    // others one each.
    EXPECT_EQ(candidates(), (std::vector<uint32_t>{s(250, 249), s(250, 249), s(250, 249), s(249, 249), s(251, 249)}));
    // A target far to the right: right, up-right, down-right.
    gPathFinder.pickRandomTileInBandTowards(250, 250, 2, 2, 0, 400, 251);
    EXPECT_EQ(candidates(), (std::vector<uint32_t>{s(251, 250), s(251, 250), s(251, 250), s(251, 249), s(251, 251)}));
    for (int32_t draw = 0; draw < 50; ++draw) {
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(gPathFinder.pickRandomTileInBandTowards(250, 250, 3, 6, 0, 250, 100), &x, &y);
        EXPECT_LT(y, 249) << draw;
        EXPECT_LE(std::abs(x - 250), 250 - y) << draw;
    }
}

TEST_F(TilePickerTest, BandStartOffTheMapGivesNothingAndDrawsNothing) {
    support::SmallWorld world;
    const uint32_t cursor = gRandomTable.mainCursor;
    for (const Tile& t : {Tile{-1, 250}, Tile{250, 500}, Tile{0, 0}, Tile{249, 0}}) {
        EXPECT_EQ(gPathFinder.pickRandomTileInBand(t.first, t.second, 1, 5, 0), 0);
        EXPECT_EQ(gPathFinder.pickRandomTileInBandTowards(t.first, t.second, 1, 5, 0, 250, 250), 0);
    }
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
}

// A band that would give far more candidates than the list holds fills it
// and draws over what it holds.
TEST_F(TilePickerTest, AWideBandFillsTheCandidateListAndNoMore) {
    support::SmallWorld world;
    const int32_t picked = gPathFinder.pickRandomTileInBand(250, 250, 1, 200, 0);
    EXPECT_EQ(gPathFinder.candidateCount, BAND_CANDIDATE_SLOTS);
    EXPECT_NE(picked, 0);
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(picked, &x, &y);
    // The list fills within about 90 levels of the start.
    EXPECT_LE(std::max(std::abs(x - 250), std::abs(y - 250)), 100);
}

}  // namespace
