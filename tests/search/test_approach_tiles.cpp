// The tile searches: approach tiles around a footprint (the two rings, the
// inward neighbour, the tie order and the excluded list), the attackable
// structure for raiding protoraptors, clear tiles, ring tiles, the indoor
// plants search, the seed's tile along a route and the troopers' spread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/definitions.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"

namespace {

using support::SmallWorld;

constexpr int32_t FX = 250;  // the footprint's top-left tile
constexpr int32_t FY = 250;
constexpr int32_t STRUCTURE = 5;
constexpr int32_t PROTORAPTOR = 47;
constexpr int32_t TYPE_PLANTS = 129;
constexpr int32_t SEED_TAKING_ITEM = 5;

int32_t slot(int32_t x, int32_t y) { return SmallWorld::slot(x, y); }

struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Tile&) const = default;
};

Tile tileOf(int32_t s) {
    Tile t;
    MapView::slotToTile(s, &t.x, &t.y);
    return t;
}

// Draws the main cursor made since `before`.
int32_t drawsSince(uint32_t before) {
    return static_cast<int32_t>((gRandomTable.mainCursor + RANDOM_TABLE_VALUES - before) % RANDOM_TABLE_VALUES);
}

// The next draws of the main cursor give these values.
void scriptDraws(std::initializer_list<int32_t> values) {
    RandomTable& t = gRandomTable;
    uint32_t at = t.mainCursor;
    bool first = true;
    for (const int32_t v : values) {
        if (first) {
            t.mainValue = static_cast<int16_t>(v);
            first = false;
            continue;
        }
        t.values[at % RANDOM_TABLE_VALUES] = static_cast<int16_t>(v);
        ++at;
    }
}

class ApproachTileTest : public ::testing::Test {
public:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        world_ = std::make_unique<SmallWorld>();
        types_.add(support::TEST_TYPE_A, support::testStructureType(2));
    }
    static void rebuild() {
        gPathFinder.rebuildAllPassability();
        gPathFinder.relabelZones(1);
    }
    // A 2 x 2 structure at (FX, FY) on open ground.
    void putFootprint(int32_t owner = 1) {
        world_->putStructure(STRUCTURE, support::TEST_TYPE_A, owner, FX, FY);
        rebuild();
    }
    struct Approach {
        Tile tile;
        Tile inner;
    };
    static Approach approach(Tile from, std::vector<int32_t> excluded = {}) {
        int32_t out = -1;
        const int32_t s = gPathFinder.findApproachTile(slot(from.x, from.y), STRUCTURE, &out, excluded.data(),
                                                        static_cast<int32_t>(excluded.size()));
        if (s == 0) return {{0, 0}, out == 0 ? Tile{0, 0} : Tile{-1, -1}};
        return {tileOf(s), tileOf(out)};
    }
    std::unique_ptr<SmallWorld> world_;
    support::ScopedStructureTypes types_;
};

TEST_F(ApproachTileTest, RingTilesMoveInwardOnTheAxesWhereTheyLieOnTheBorder) {
    putFootprint();
    struct Case {
        const char* what;
        Tile from;
        Tile tile;
        Tile inner;
    };
    const Case cases[] = {
        {"a corner moves on both axes", {240, 240}, {249, 249}, {250, 250}},
        {"the far corner", {260, 262}, {252, 252}, {251, 251}},
        {"the top side moves down only", {251, 240}, {251, 249}, {251, 250}},
        {"the left side moves right only", {240, 251}, {249, 251}, {250, 251}},
        {"the right side moves left only", {262, 250}, {252, 250}, {251, 250}},
        {"the bottom side moves up only", {250, 262}, {250, 252}, {250, 251}},
    };
    for (const Case& c : cases) {
        const Approach a = approach(c.from);
        EXPECT_EQ(a.tile, c.tile) << c.what;
        EXPECT_EQ(a.inner, c.inner) << c.what;
    }
}

TEST_F(ApproachTileTest, EqualDistancesGoToTheEarlierEntryAndBlockedTilesAreLeftOut) {
    putFootprint();
    // From (240, 240) the corner is nearest; without it (250, 249), entry 1
    // of the square, and (249, 250), entry 4, lie at the same distance.
    SmallWorld::flags(249, 249) |= TILE_ITEM;
    Approach a = approach({240, 240});
    EXPECT_EQ(a.tile, (Tile{250, 249}));
    EXPECT_EQ(a.inner, (Tile{250, 250}));

    // A peep on it, or a zone not linked with the from tile, refuses a tile.
    SmallWorld::flags(249, 249) &= ~TILE_ITEM;
    gMapGrid.peepCellHead[slot(249, 249)] = 9;
    gMapGrid.zoneMap[slot(250, 249)] = 777;
    a = approach({240, 240});
    EXPECT_EQ(a.tile, (Tile{249, 250}));
}

TEST_F(ApproachTileTest, TheSecondRingServesOnlyWhenTheFirstHasNothing) {
    putFootprint();
    // Ring 1 (the 4 x 4 border) blocked by items, which do not stop walking
    // round it.
    for (int32_t i = 0; i < 4; ++i) {
        for (const Tile t : {Tile{249 + i, 249}, Tile{249 + i, 252}, Tile{249, 249 + i}, Tile{252, 249 + i}})
            SmallWorld::flags(t.x, t.y) |= TILE_ITEM;
    }
    rebuild();
    struct Case {
        const char* what;
        Tile from;
        Tile tile;
        Tile inner;
    };
    const Case cases[] = {
        {"a corner steps two inward on both axes", {240, 240}, {248, 248}, {250, 250}},
        {"the second column steps one inward", {249, 240}, {249, 248}, {250, 250}},
        {"a side steps two inward on one axis", {251, 240}, {251, 248}, {251, 250}},
        {"the second-to-last row steps one up", {262, 252}, {253, 252}, {251, 251}},
        {"the far corner", {262, 262}, {253, 253}, {251, 251}},
    };
    for (const Case& c : cases) {
        const Approach a = approach(c.from);
        EXPECT_EQ(a.tile, c.tile) << c.what;
        EXPECT_EQ(a.inner, c.inner) << c.what;
    }
    // One free tile of ring 1, even far from the from tile, wins over ring 2.
    SmallWorld::flags(252, 252) &= ~TILE_ITEM;
    rebuild();
    EXPECT_EQ(approach({240, 240}).tile, (Tile{252, 252}));
}

TEST_F(ApproachTileTest, AnExcludedApproachTileFallsBackToTheNextNearest) {
    putFootprint();
    Approach a = approach({251, 240}, {slot(251, 249)});
    EXPECT_EQ(a.tile, (Tile{250, 249})) << "the earlier of the two next nearest";
    EXPECT_EQ(a.inner, (Tile{250, 250})) << "out names the chosen tile's neighbour";
    // The neighbour inside the footprint is not what the list is compared with.
    a = approach({251, 240}, {slot(251, 250)});
    EXPECT_EQ(a.tile, (Tile{251, 249}));
    // Nothing left: 0, and the out slot 0.
    std::vector<int32_t> all;
    for (int32_t y = FY - 2; y <= FY + 3; ++y)
        for (int32_t x = FX - 2; x <= FX + 3; ++x) all.push_back(slot(x, y));
    a = approach({251, 240}, all);
    EXPECT_EQ(a.tile, (Tile{0, 0}));
    EXPECT_EQ(a.inner, (Tile{0, 0}));
}

TEST_F(ApproachTileTest, RaidersSentOneAfterTheOtherGetDifferentApproachTiles) {
    putFootprint();
    PathFinder& f = gPathFinder;
    const int32_t from = slot(251, 235);
    ASSERT_EQ(f.findNearestAttackableStructure(from, 30), 1);
    EXPECT_EQ(f.foundStructure, STRUCTURE);
    EXPECT_EQ(tileOf(f.chosenSlot), (Tile{251, 249}));
    EXPECT_EQ(tileOf(f.pickSlot), (Tile{251, 250}));

    // The first raider walks there; the second is sent elsewhere.
    const int32_t first = SmallWorld::placePeep(PROTORAPTOR, 230, 230, 0);
    ASSERT_NE(first, 0);
    PeepRecord& raider = gPeepManager.peeps[first];
    raider.state = PEEP_LIVE;
    raider.targetX = 251;
    raider.targetY = 249;
    ASSERT_EQ(f.findNearestAttackableStructure(from, 30), 1);
    EXPECT_EQ(tileOf(f.chosenSlot), (Tile{250, 249}));
    EXPECT_EQ(tileOf(f.pickSlot), (Tile{250, 250}));

    // Without a walk target the raider's own tile is what it holds.
    raider.targetX = 0;
    raider.targetY = 0;
    ASSERT_EQ(f.findNearestAttackableStructure(from, 30), 1);
    EXPECT_EQ(tileOf(f.chosenSlot), (Tile{251, 249}));
}

TEST_F(ApproachTileTest, TheAttackableStructureHasHitPointsAndIsNotPlayer2sWithinTheLevel) {
    PathFinder& f = gPathFinder;
    const int32_t from = slot(251, 240);
    putFootprint(2);
    f.foundStructure = 0;
    EXPECT_EQ(f.findNearestAttackableStructure(from, 30), 0) << "player 2's structures are left alone";
    gStructureManager.records[STRUCTURE].owner = 3;
    EXPECT_EQ(f.findNearestAttackableStructure(from, 9), 0) << "the footprint lies at level 11";
    EXPECT_EQ(f.findNearestAttackableStructure(from, 11), 1);
    gStructureManager.records[STRUCTURE].hitPoints = 0;
    EXPECT_EQ(f.findNearestAttackableStructure(from, 30), 0) << "nothing left to break";
}

// ---- Nearby tiles ---------------------------------------------------------------------

TEST_F(ApproachTileTest, AClearTileFromInsideACrowdHasItsWhole3x3Empty) {
    rebuild();
    // Peeps on the 5 x 5 square around the start, every other tile.
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; dx += 2) ASSERT_NE(SmallWorld::placePeep(1, 250 + dx, 250 + dy), 0);
    PathFinder& f = gPathFinder;
    for (const int32_t minLevel : {0, 1, 4, 6}) {
        const int32_t s = f.findClearTileBeyond(250, 250, minLevel);
        ASSERT_NE(s, 0);
        const Tile t = tileOf(s);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(gMapGrid.peepCellHead[slot(t.x + dx, t.y + dy)], 0) << minLevel;
        EXPECT_GT(gMapGrid.distanceField[s], minLevel);
        EXPECT_EQ(std::max(std::abs(t.x - 250), std::abs(t.y - 250)), std::max(4, minLevel))
            << "the first clear ring beyond the level";
    }
    // Walled in with no clear tile within reach: 0.
    for (int32_t d = -2; d <= 2; ++d) {
        for (const Tile t : {Tile{250 + d, 247}, Tile{250 + d, 253}, Tile{247, 250 + d}, Tile{253, 250 + d}})
            SmallWorld::flags(t.x, t.y) |= TILE_BLOCKING;
    }
    for (const Tile t : {Tile{247, 247}, Tile{253, 247}, Tile{247, 253}, Tile{253, 253}})
        SmallWorld::flags(t.x, t.y) |= TILE_BLOCKING;
    rebuild();
    EXPECT_EQ(f.findClearTileBeyond(250, 250, 0), 0);
}

TEST_F(ApproachTileTest, TheRingTileIsExactlyAtTheLevelInThePointsZone) {
    rebuild();
    PathFinder& f = gPathFinder;
    f.resultX = f.resultY = 77;
    // The point's zone is its own: no ring tile shares it.
    gMapGrid.zoneMap[slot(260, 250)] = 5;
    EXPECT_EQ(f.findRingTileNearestPoint(260, 250, 250, 250, 3), 0);
    EXPECT_EQ(f.resultX, 77) << "left as it was";
    // Two level-3 tiles (two steps out) in that zone and a nearer one at
    // level 4: the nearer of the two by the larger axis difference.
    gMapGrid.zoneMap[slot(248, 250)] = 5;  // 12 from the point
    gMapGrid.zoneMap[slot(252, 248)] = 5;  // 8
    gMapGrid.zoneMap[slot(253, 250)] = 5;  // 7, but at level 4
    ASSERT_EQ(f.findRingTileNearestPoint(260, 250, 250, 250, 3), 1);
    EXPECT_EQ(f.resultX, 252);
    EXPECT_EQ(f.resultY, 248);
    // Blocking terrain does not stop the flood; 0x30 tiles do.
    SmallWorld::flags(251, 249) |= TILE_BLOCKING;
    ASSERT_EQ(f.findRingTileNearestPoint(260, 250, 250, 250, 3), 1);
    EXPECT_EQ(f.resultX, 252);
    ASSERT_EQ(f.findRingTileNearestPoint(260, 250, 250, 250, 4), 1);
    EXPECT_EQ(f.resultX, 253);
}

TEST_F(ApproachTileTest, ThePlantsSearchStaysIndoors) {
    types_.add(TYPE_PLANTS, support::testStructureType(1));
    rebuild();
    // A floor under the square from (240, 248); walkable floor tiles on rows
    // 248-252 from x 240 to 259; the raider at their west end.
    support::putFloor(900, 240, 248, 20);
    for (int32_t y = 248; y <= 252; ++y)
        for (int32_t x = 240; x < 260; ++x) SmallWorld::flags(x, y) |= TILE_STRUCTURE_FLOOR;
    const int32_t raider = SmallWorld::placePeep(69, 241, 250, 0);
    ASSERT_NE(raider, 0);
    world_->putStructure(STRUCTURE, TYPE_PLANTS, 1, 244, 250);
    PathFinder& f = gPathFinder;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), STRUCTURE);
    EXPECT_EQ(x, 242) << "two steps from the plants towards the raider";
    EXPECT_EQ(y, 250);

    // The way blocked for the direction towards the raider: the next
    // direction in the preference order.
    SmallWorld::flags(242, 250) &= ~TILE_STRUCTURE_FLOOR;
    ASSERT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), STRUCTURE);
    EXPECT_EQ(x, 242);
    EXPECT_EQ(y, 248);
    SmallWorld::flags(242, 250) |= TILE_STRUCTURE_FLOOR;

    gStructureManager.records[STRUCTURE].plantsBusy = 1;
    EXPECT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), 0) << "held by another raider";
    gStructureManager.records[STRUCTURE].plantsBusy = 0;

    // A column of outdoor tiles between: reached but neither examined nor
    // expanded, so the plants beyond are out of reach.
    for (int32_t yy = 240; yy <= 260; ++yy) gMapGrid.networkStructureIndex[slot(243, yy)] = 0;
    EXPECT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), 0);
    // Plants on the outdoor tile itself are not examined either.
    world_->putStructure(STRUCTURE, TYPE_PLANTS, 1, 243, 250);
    EXPECT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), 0);
    // A corridor counts as indoors.
    world_->putStructure(6, 93, 1, 243, 249);
    world_->putStructure(STRUCTURE, TYPE_PLANTS, 1, 244, 250);
    EXPECT_EQ(f.findNearbyPlantsStructure(raider, &x, &y), STRUCTURE);
}

// ---- The seed's tile along a route -------------------------------------------------------

TEST_F(ApproachTileTest, TheRoutePickNeverReadsBeforeTheRouteAndDrawsOncePerTry) {
    rebuild();
    PathFinder& f = gPathFinder;
    // The route tiles recorded: the goal to the first step.
    for (const int32_t entries : {1, 3, 7, 20}) {
        // Straight east: the first step is (201, 300), the goal (200 + entries, 300).
        const int32_t gx = 200 + entries;
        // Field A on the whole line: no tile is taken, every try draws.
        for (int32_t x = 200; x <= gx; ++x) SmallWorld::flags(x, 300) |= TILE_FIELD_A;
        uint32_t before = gRandomTable.mainCursor;
        EXPECT_EQ(f.pickTileAlongRoute(200, 300, gx, 300), 0) << entries;
        EXPECT_EQ(drawsSince(before), 10) << entries;
        EXPECT_EQ(f.pathCodeCount, entries) << "left at the route's length";
        for (int32_t x = 200; x <= gx; ++x) SmallWorld::flags(x, 300) &= ~TILE_FIELD_A;

        // Open ground: a draw r names the tile 2 + r steps along from the
        // first step, and a try past the route's start is refused.
        for (int32_t r = 0; r < 6; ++r) {
            scriptDraws({r, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            before = gRandomTable.mainCursor;
            const int32_t s = f.pickTileAlongRoute(200, 300, gx, 300);
            if (entries - 3 - r >= 0) {
                EXPECT_EQ(tileOf(s), (Tile{201 + 2 + r, 300})) << entries << " r " << r;
                EXPECT_EQ(drawsSince(before), 1);
            } else if (entries >= 3) {
                // The refused try, then r = 0.
                EXPECT_EQ(tileOf(s), (Tile{203, 300})) << entries << " r " << r;
                EXPECT_EQ(drawsSince(before), 2);
            } else {
                EXPECT_EQ(s, 0) << entries;
                EXPECT_EQ(drawsSince(before), 10);
            }
        }
    }
}

TEST_F(ApproachTileTest, TheRoutePickTakesMoonGrassAndItemsOfKind5AndStartsTowardsTheGoal) {
    rebuild();
    PathFinder& f = gPathFinder;
    // The plants and the item stand elsewhere; the route's tiles name them,
    // so that their own marks on the map do not change the route.
    const int32_t bamboo = SmallWorld::placePlant(VEG_BAMBOO, 300, 150);
    const int32_t grass = SmallWorld::placePlant(VEG_MOON_GRASS, 310, 150);
    const int32_t item5 = SmallWorld::placeGroundItem(SEED_TAKING_ITEM, 320, 150);
    ASSERT_NE(bamboo, 0);
    ASSERT_NE(grass, 0);
    ASSERT_NE(item5, 0);
    gMapGrid.vegIndex[slot(203, 300)] = static_cast<uint16_t>(bamboo);
    gMapGrid.vegIndex[slot(205, 300)] = static_cast<uint16_t>(grass);
    gMapGrid.vegIndex[slot(206, 300)] = gMapGrid.vegIndex[slot(320, 150)];
    scriptDraws({0, 1});
    EXPECT_EQ(tileOf(f.pickTileAlongRoute(200, 300, 220, 300)), (Tile{204, 300})) << "another plant refuses";
    scriptDraws({2});
    EXPECT_EQ(tileOf(f.pickTileAlongRoute(200, 300, 220, 300)), (Tile{205, 300})) << "moon grass";
    scriptDraws({3});
    EXPECT_EQ(tileOf(f.pickTileAlongRoute(200, 300, 220, 300)), (Tile{206, 300})) << "an item of kind 5";

    // The first step towards the goal must reach the goal's zone: with the
    // tile east of the start in another zone, the next in the preference
    // order, south-east, starts the route search.
    gMapGrid.zoneMap[slot(201, 300)] = 900;
    scriptDraws({0});
    EXPECT_NE(f.pickTileAlongRoute(200, 300, 220, 300), 0);
    EXPECT_EQ(gMapGrid.generationStamps[slot(201, 301)], f.generation);
    EXPECT_EQ(gMapGrid.distanceField[slot(201, 301)], 1);
    // No neighbour linked with the goal: nothing, and no draw.
    gMapGrid.zoneMap[slot(220, 300)] = 902;
    const uint32_t before = gRandomTable.mainCursor;
    EXPECT_EQ(f.pickTileAlongRoute(200, 300, 220, 300), 0);
    EXPECT_EQ(drawsSince(before), 0);
}

// ---- Spread tiles ----------------------------------------------------------------------

TEST_F(ApproachTileTest, SpreadTilesSkipMarkedAndCutOffTilesInTableOrder) {
    rebuild();
    const int32_t trooper = SmallWorld::placePeep(1, 240, 240);
    ASSERT_NE(trooper, 0);
    PathFinder& f = gPathFinder;
    gMapGrid.areaMark[slot(258, 258)] = 1;  // offset 0 (-2, -2)
    gMapGrid.zoneMap[slot(258, 262)] = 40;  // offset 2 (-2, 2): cut off
    struct Case {
        int32_t k;
        Tile tile;
    };
    const Case cases[] = {
        {0, {262, 258}},  // offset 1
        {1, {262, 262}},  // offset 3
        {2, {256, 256}},  // offset 4
        {37, {268, 264}},  // the last offset, (8, 4)
        {38, {0, 0}},      // past the list
    };
    for (const Case& c : cases) {
        Tile t{-1, -1};
        f.pickSpreadTile(trooper, c.k, 260, 260, &t.x, &t.y);
        EXPECT_EQ(t, c.tile) << c.k;
    }
    // A trooper cut off from the target gets nothing at all.
    gMapGrid.zoneMap[gPeepManager.peeps[trooper].cell] = 41;
    Tile t{-1, -1};
    f.pickSpreadTile(trooper, 0, 260, 260, &t.x, &t.y);
    EXPECT_EQ(t, (Tile{0, 0}));
}

TEST_F(ApproachTileTest, SpreadTilesNearTheMapsEdgeStayOnTheMap) {
    rebuild();
    // The first on-map tile of the top rows, and a click two tiles below it.
    int32_t ex = -1;
    int32_t ey = -1;
    for (int32_t y = 0; y < MAP_SIZE && ex < 0; ++y)
        for (int32_t x = 0; x < MAP_SIZE && ex < 0; ++x)
            if (MapView::isOnMap(x, y) != 0) {
                ex = x;
                ey = y;
            }
    ASSERT_GE(ex, 0);
    const int32_t cx = ex;
    const int32_t cy = ey + 2;
    ASSERT_NE(MapView::isOnMap(cx, cy), 0);
    const int32_t trooper = SmallWorld::placePeep(1, cx, cy);
    ASSERT_NE(trooper, 0);
    int32_t given = 0;
    for (int32_t k = 0; k < SPREAD_OFFSET_COUNT; ++k) {
        Tile t{-1, -1};
        gPathFinder.pickSpreadTile(trooper, k, cx, cy, &t.x, &t.y);
        if (t == Tile{0, 0}) continue;
        ++given;
        EXPECT_NE(MapView::isOnMap(t.x, t.y), 0) << k;
    }
    EXPECT_GT(given, 0);
    EXPECT_LT(given, SPREAD_OFFSET_COUNT) << "tiles off the map do not count";
}

// ---- The searches the running game does not call --------------------------------------

TEST_F(ApproachTileTest, NeighbourAndZoneTilesOfTheUncalledSearches) {
    rebuild();
    PathFinder& f = gPathFinder;
    // The neighbour nearest the point in the point's zone with no peep on it.
    ASSERT_EQ(f.findNeighbourNearestPoint(260, 250, 250, 250), 1);
    EXPECT_EQ(f.resultX, 251);
    EXPECT_EQ(f.resultY, 249) << "the first of the three at distance 9";
    gMapGrid.peepCellHead[slot(251, 249)] = 3;
    ASSERT_EQ(f.findNeighbourNearestPoint(260, 250, 250, 250), 1);
    EXPECT_EQ(f.resultY, 250);

    // The first neighbour of the zone in orthogonal-first order.
    gMapGrid.zoneMap[slot(249, 249)] = 60;
    gMapGrid.zoneMap[slot(251, 250)] = 60;
    f.findNeighbourInZone(60, 250, 250);
    EXPECT_EQ(f.resultX, 251);
    EXPECT_EQ(f.resultY, 250);
    f.resultX = 5;
    f.findNeighbourInZone(61, 250, 250);
    EXPECT_EQ(f.resultX, 5) << "nothing written";

    // The nearest tile of a zone within level 6.
    const int32_t open = gMapGrid.zoneMap[slot(255, 250)];
    gMapGrid.zoneMap[slot(255, 250)] = 62;  // level 6
    EXPECT_EQ(f.findNearbyTileOfZone(62, 250, 250), 62);
    EXPECT_EQ(f.resultX, 255);
    gMapGrid.zoneMap[slot(255, 250)] = static_cast<uint16_t>(open);
    gMapGrid.zoneMap[slot(256, 250)] = 62;  // level 7, not the first taken there
    EXPECT_EQ(f.findNearbyTileOfZone(62, 250, 250), 0);
    EXPECT_EQ(f.resultX, 250) << "the start";
}

TEST_F(ApproachTileTest, TheChickenFarmerSpotIsDrawnNearAnOperatingFarmer) {
    types_.add(104, support::testStructureType(1));
    rebuild();
    world_->putStructure(STRUCTURE, 104, 1, 260, 250);
    StructureRecord& farmer = gStructureManager.records[STRUCTURE];
    farmer.centreX = 260;
    farmer.centreY = 250;
    PathFinder& f = gPathFinder;
    const int32_t from = slot(230, 250);
    uint32_t before = gRandomTable.mainCursor;
    EXPECT_EQ(f.findSpotNearChickenFarmer(from, 40), 0) << "not operating";
    EXPECT_EQ(drawsSince(before), 0);
    farmer.operating = 1;
    before = gRandomTable.mainCursor;
    EXPECT_EQ(f.findSpotNearChickenFarmer(from, 30), 0) << "the farmer lies at level 31";
    ASSERT_EQ(f.findSpotNearChickenFarmer(from, 40), 1);
    EXPECT_EQ(drawsSince(before), 1);
    EXPECT_EQ(f.foundStructure, STRUCTURE);
    const Tile t = tileOf(f.chosenSlot);
    EXPECT_LE(std::max(std::abs(t.x - 260), std::abs(t.y - 250)), 11);
    EXPECT_EQ(SmallWorld::flags(t.x, t.y) & 0x16f8u, 0u);
    // Tiles cut off from the from tile are drawn and refused, 20 times.
    for (int32_t dy = -12; dy <= 12; ++dy)
        for (int32_t dx = -12; dx <= 12; ++dx) gMapGrid.zoneMap[slot(260 + dx, 250 + dy)] = 70;
    before = gRandomTable.mainCursor;
    EXPECT_EQ(f.findSpotNearChickenFarmer(from, 40), 0);
    EXPECT_EQ(drawsSince(before), 20);
}

}  // namespace
