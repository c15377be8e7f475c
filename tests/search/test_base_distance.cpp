// Base-distance maps and the searches over them: the update around built
// and removed structures against the step distance it stands for, the
// types that never make a base, the clamp of the radius on a huge base; the
// base-avoiding route pass by pass; fly route waypoints and the routes too
// long for their buffer; the greedy walk; the three tile searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "flies/fly_pool.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
int16_t& valueAt(int32_t player, int32_t x, int32_t y) { return gMapGrid.baseDistance[player][slotOf(x, y)]; }

// The first type of the catalogue that makes a base, and one whose
// tag1003Value of 2 keeps it from counting.
int32_t typeWhere(bool tagTwo) {
    for (int32_t t = 1; t < 156; ++t) {
        const StructureTypeDef* def = structureTypeDef(t);
        if (def == nullptr || def->footprint < 1 || def->footprint > 3) continue;
        if (t == 9 || t == 10 || t == 12 || t == 100 || t == 109) continue;
        if ((def->tag1003Value == 2) == tagTwo) return t;
    }
    return 0;
}

class BaseDistanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        baseType = typeWhere(false);
        ASSERT_NE(baseType, 0);
        footprint = structureTypeDef(baseType)->footprint;
    }
    // The pool's reset keeps its route buffers.
    void TearDown() override { gFlyPool.clearRoutes(); }

    int32_t baseType = 0;
    int32_t footprint = 1;
    uint8_t buffer[PATH_BUFFER_BYTES] = {};

    static void rebuild() {
        gPathFinder.rebuildAllPassability();
        gPathFinder.relabelZones(1);
    }

    // A structure put down and the map updated as its placement does.
    void build(support::SmallWorld& world, int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
        world.putStructure(slot, type, owner, x, y);
        gPathFinder.updateBaseDistance(x, y, 80, owner);
    }

    void remove(int32_t slot) {
        StructureRecord& r = gStructureManager.records[slot];
        const int32_t side = structureTypeDef(r.kind)->footprint;
        for (int32_t dy = 0; dy < side; ++dy) {
            for (int32_t dx = 0; dx < side; ++dx) gMapGrid.structureIndex[slotOf(r.tileX + dx, r.tileY + dy)] = 0;
        }
        const int32_t x = r.tileX, y = r.tileY, owner = r.owner;
        r = StructureRecord{};
        gPathFinder.updateBaseDistance(x, y, 80, owner);
    }

    // What the map should hold within the cleared diamond of an update at
    // (cx, cy): 1 + the four-way steps to the nearest structure tile listed
    // while that is at most 81, else 0.
    static void expectDistances(int32_t player, int32_t cx, int32_t cy, const std::vector<std::pair<int32_t, int32_t>>& tiles,
                                const char* what) {
        int32_t checked = 0;
        for (int32_t y = cy - 79; y <= cy + 79; ++y) {
            for (int32_t x = cx - 79; x <= cx + 79; ++x) {
                if (std::abs(x - cx) + std::abs(y - cy) > 79) continue;
                int32_t nearest = 1 << 20;
                for (const auto& [sx, sy] : tiles) nearest = std::min(nearest, std::abs(x - sx) + std::abs(y - sy));
                const int32_t expected = nearest + 1 <= 81 ? nearest + 1 : 0;
                ASSERT_EQ(valueAt(player, x, y), expected) << what << " at (" << x << ", " << y << ")";
                ++checked;
            }
        }
        EXPECT_GT(checked, 12000);
    }

    std::vector<std::pair<int32_t, int32_t>> footprintTiles(int32_t x, int32_t y) const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t dy = 0; dy < footprint; ++dy) {
            for (int32_t dx = 0; dx < footprint; ++dx) out.push_back({x + dx, y + dy});
        }
        return out;
    }

    void prepareRequest(int32_t x, int32_t y) {
        std::memset(buffer, 0, sizeof buffer);
        gPathFinder.setPathBuffer(buffer);
        gPathFinder.startX = x;
        gPathFinder.startY = y;
    }
};

// ---- The update ----------------------------------------------------------------------

TEST_F(BaseDistanceTest, BuildingAndRemovingAStructureUpdatesTheDistances) {
    support::SmallWorld world;
    build(world, 2, baseType, 1, 300, 250);
    // A stale value on the rim of the next update's diamond, which its
    // clear does not reach: the spread lowers it.
    valueAt(1, 250, 330) = 95;
    build(world, 1, baseType, 1, 250, 250);
    std::vector<std::pair<int32_t, int32_t>> both = footprintTiles(250, 250);
    const auto other = footprintTiles(300, 250);
    both.insert(both.end(), other.begin(), other.end());
    expectDistances(1, 250, 250, both, "after building");
    EXPECT_EQ(valueAt(1, 250, 330), 1 + 80 - (footprint - 1));
    EXPECT_EQ(valueAt(1, 250, 250), 1);
    EXPECT_EQ(valueAt(1, 250 - 10, 250), 11);
    // Beyond the radius an update leaves the values alone.
    valueAt(1, 160, 250) = 55;
    remove(1);
    expectDistances(1, 250, 250, other, "after removing");
    EXPECT_EQ(valueAt(1, 250, 250), 51) << "refilled from the structure that stays";
    EXPECT_EQ(valueAt(1, 160, 250), 55);
    // Other players' maps are not touched.
    for (int32_t p : {0, 2, 3, 4}) EXPECT_EQ(valueAt(p, 250, 250), 0) << p;
}

// Tiles within the radius whose nearest structure is outside it end with
// 0: the update is local.
TEST_F(BaseDistanceTest, StructuresOutsideTheRadiusDoNotRefillIt) {
    support::SmallWorld world;
    build(world, 2, baseType, 1, 350, 250);
    EXPECT_EQ(valueAt(1, 300, 250), 51);
    build(world, 1, baseType, 1, 250, 250);
    remove(1);
    EXPECT_EQ(valueAt(1, 300, 250), 0) << "cleared, and (350, 250) is beyond the radius";
    EXPECT_EQ(valueAt(1, 250, 250), 0);
}

TEST_F(BaseDistanceTest, ShuttlePadsAndSomeTypesNeverMakeABase) {
    const int32_t tagTwo = typeWhere(true);
    ASSERT_NE(tagTwo, 0);
    struct Case {
        const char* what;
        int32_t type, owner;
        int32_t expected;  // at the structure's tile in player 1's map
    } cases[] = {
        {"a structure of the player", baseType, 1, 1},
        {"a shuttle pad", 9, 1, 0},
        {"a type whose tag1003Value is 2", tagTwo, 1, 0},
        {"another player's structure", baseType, 2, 0},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        ASSERT_NE(structureTypeDef(c.type), nullptr) << c.what;
        world.putStructure(1, c.type, c.owner, 250, 250);
        gPathFinder.updateBaseDistance(250, 250, 80, 1);
        EXPECT_EQ(valueAt(1, 250, 250), c.expected) << c.what;
        EXPECT_EQ(valueAt(1, 240, 250), c.expected == 0 ? 0 : 11) << c.what;
    }
}

// One structure index over a 161 x 161 block: every tile of the cleared
// diamond is a seed. A radius above 80 is held to 80.
TEST_F(BaseDistanceTest, HugeBaseRunsCleanAndTheRadiusIsHeldTo80) {
    support::SmallWorld world;
    world.putStructure(1, baseType, 1, 250, 250);
    for (int32_t y = 170; y <= 330; ++y) {
        for (int32_t x = 170; x <= 330; ++x) gMapGrid.structureIndex[slotOf(x, y)] = 1;
    }
    valueAt(1, 420, 250) = 55;
    gPathFinder.updateBaseDistance(250, 250, 200, 1);
    EXPECT_EQ(valueAt(1, 250, 250), 1);
    EXPECT_EQ(valueAt(1, 250 + 79, 250), 1);
    // The seeds are the block's tiles the clear wrote: (329, 250) is the
    // last of them on this row, so the spread leaves the block at 3.
    EXPECT_EQ(valueAt(1, 331, 250), 3);
    EXPECT_EQ(valueAt(1, 340, 250), 12);
    EXPECT_EQ(valueAt(1, 420, 250), 55) << "beyond radius 80";
    EXPECT_LE(gPathFinder.seedQueueTail, SEED_QUEUE_ENTRIES);
}

// The tiles with a 0x30 bit (row ends and the border outside the playable
// area) are written but never expanded, so nothing is formed off the map
// (the sanitizers watch the rows at the top and the bottom).
TEST_F(BaseDistanceTest, UpdatesAtTheMapEdgeWriteTheBorderAndStopThere) {
    support::SmallWorld world;
    // From the centre outwards along an axis: the first tile with a 0x30 bit.
    struct Edge {
        int32_t dx, dy;
    } edges[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // One tile of a structure at a time.
    world.putStructure(1, baseType, 1, 100, 300);
    for (int32_t dy = 0; dy < footprint; ++dy) {
        for (int32_t dx = 0; dx < footprint; ++dx) gMapGrid.structureIndex[slotOf(100 + dx, 300 + dy)] = 0;
    }
    for (const Edge& e : edges) {
        int32_t x = 250, y = 250;
        while ((support::SmallWorld::flags(x + e.dx, y + e.dy) & TILE_OFF_MAP) == 0) {
            x += e.dx;
            y += e.dy;
        }
        const int32_t borderX = x + e.dx, borderY = y + e.dy;
        // The structure two tiles inside.
        x -= e.dx;
        y -= e.dy;
        valueAt(1, borderX, borderY) = 9;
        gMapGrid.structureIndex[slotOf(x, y)] = 1;
        gPathFinder.updateBaseDistance(x, y, 80, 1);
        EXPECT_EQ(valueAt(1, x, y), 1);
        EXPECT_EQ(valueAt(1, borderX, borderY), 3) << "written by the clear, then reached by the spread";
        // Past the border tile nothing was taken.
        EXPECT_LT(gPathFinder.queueTail, 13100);
    }
    // A structure standing on a row end at the top corner is written but
    // spreads nowhere.
    valueAt(1, 249, 1) = 0;
    gMapGrid.structureIndex[slotOf(249, 0)] = 1;
    gPathFinder.updateBaseDistance(249, 0, 80, 1);
    EXPECT_EQ(valueAt(1, 249, 0), 1);
    EXPECT_EQ(valueAt(1, 249, 1), 0);
}

// ---- The base-avoiding route -------------------------------------------------------

// A wall down column 250 with one gap at (250, 250); the player's structure
// stands two tiles east of the gap, so the gap is at level 3.
TEST_F(BaseDistanceTest, BaseAvoidingRouteTakesThePassThatReachesTheGoal) {
    struct Case {
        const char* what;
        bool base, gap;
        int32_t allow;
        int32_t result, passes;
    } cases[] = {
        {"no base: the first pass", false, true, 0, 1, 1},
        {"the only way runs by the base: the second pass", true, true, 0, 1, 2},
        {"a closed wall", true, false, 0, 0, 2},
        {"a closed wall, passability ignored: the third pass", true, false, 1, 1, 3},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        for (int32_t y = 0; y < MAP_ROWS; ++y) {
            if (isDiamondTile(250, y) && (y != 250 || !c.gap)) support::SmallWorld::flags(250, y) |= TILE_BLOCKING;
        }
        if (c.base) build(world, 1, baseType, 1, 252, 250);
        rebuild();
        ASSERT_EQ(valueAt(1, 250, 250), c.base ? 3 : 0) << c.what;
        prepareRequest(240, 250);
        const int32_t generation = gPathFinder.generation;
        EXPECT_EQ(gPathFinder.searchAvoidingBase(260, 240, 1, c.allow), c.result) << c.what;
        EXPECT_EQ(gPathFinder.generation - generation, c.passes) << c.what;
        if (c.result == 1 && c.allow == 0) {
            gPathFinder.tracePath(240, 250, 260, 240, 1, 0);
            const int32_t n = gPathFinder.pathCodeCount;
            ASSERT_GT(n, 0) << c.what;
            int32_t x = 240, y = 250;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t d = readPathCode(buffer, i);
                ASSERT_NE(gPathFinder.canStepInDirection(slotOf(x, y), y, d), 0) << c.what;
                x += TILE_DIRECTION_DX[d];
                y += TILE_DIRECTION_DY[d];
            }
            EXPECT_EQ(x, 260) << c.what;
            EXPECT_EQ(y, 240) << c.what;
        }
    }
}

TEST_F(BaseDistanceTest, FirstPassGivesUpAfter9999Tiles) {
    support::SmallWorld world;
    rebuild();
    // On open ground a goal 40 tiles off lies within the first 9,999 tiles
    // (81 x 81 = 6,561), one 60 off does not (121 x 121).
    for (const auto& [goalX, passes] : {std::pair{290, 1}, std::pair{310, 2}}) {
        prepareRequest(250, 250);
        const int32_t generation = gPathFinder.generation;
        EXPECT_EQ(gPathFinder.searchAvoidingBase(goalX, 250, 1, 0), 1);
        EXPECT_EQ(gPathFinder.generation - generation, passes) << goalX;
    }
    // Either end without a zone: nothing runs.
    gMapGrid.zoneMap[slotOf(260, 250)] = 0;
    const int32_t generation = gPathFinder.generation;
    prepareRequest(250, 250);
    EXPECT_EQ(gPathFinder.searchAvoidingBase(260, 250, 1, 1), 0);
    prepareRequest(260, 250);
    EXPECT_EQ(gPathFinder.searchAvoidingBase(250, 250, 1, 1), 0);
    EXPECT_EQ(gPathFinder.generation, generation);
}

// ---- Fly routes ------------------------------------------------------------------------

// A corridor along row 249, the longest row: the route is the row itself.
struct RowCorridor {
    static constexpr int32_t ROW = 249;
    static void lay(support::SmallWorld& world) {
        world.flagSquare(0, 0, MAP_SIZE, TILE_BLOCKING);
        for (int32_t x = 0; x < MAP_SIZE; ++x) support::SmallWorld::flags(x, ROW) &= ~TILE_BLOCKING;
    }
};

TEST_F(BaseDistanceTest, FlyRouteHasAWaypointEverySecondTileFromTheGoal) {
    support::SmallWorld world;
    RowCorridor::lay(world);
    rebuild();
    const int32_t route = 5;
    for (const int32_t steps : {1, 2, 3, 7, 10, 399, 400}) {
        gFlyPool.routes[route] = FlyRoute{};
        const int32_t fromX = 40, toX = 40 + steps;
        prepareRequest(fromX, RowCorridor::ROW);
        ASSERT_EQ(gPathFinder.searchAvoidingBase(toX, RowCorridor::ROW, 1, 0), 1) << steps;
        gPathFinder.traceRouteToFlyBuffer(fromX, RowCorridor::ROW, toX, RowCorridor::ROW, route);
        ASSERT_EQ(gPathFinder.pathCodeCount, (steps + 1) / 2) << steps;
        for (int32_t k = 0; k < gPathFinder.pathCodeCount; ++k) {
            const FlyWaypoint& w = gFlyPool.routes[route].waypoints[k];
            ASSERT_EQ(w.tileX, toX - 2 * k) << steps << " waypoint " << k;
            ASSERT_EQ(w.tileY, RowCorridor::ROW) << steps << " waypoint " << k;
        }
    }
}

TEST_F(BaseDistanceTest, FlyRoutesPastTheBufferAndBadNumbersWriteNothing) {
    support::SmallWorld world;
    RowCorridor::lay(world);
    rebuild();
    const int32_t route = 5;
    // Marks in the buffer after it, where the 201st waypoint would go.
    for (FlyWaypoint& w : gFlyPool.routes[route + 1].waypoints) w = {0xABCD, 0xABCD};
    const int32_t fromX = 40, toX = 441;  // 401 steps: 201 waypoints
    prepareRequest(fromX, RowCorridor::ROW);
    ASSERT_EQ(gPathFinder.searchAvoidingBase(toX, RowCorridor::ROW, 1, 0), 1);
    gPathFinder.traceRouteToFlyBuffer(fromX, RowCorridor::ROW, toX, RowCorridor::ROW, route);
    EXPECT_EQ(gPathFinder.pathCodeCount, 0);
    for (const FlyWaypoint& w : gFlyPool.routes[route + 1].waypoints) {
        ASSERT_EQ(w.tileX, 0xABCD);
        ASSERT_EQ(w.tileY, 0xABCD);
    }
    // Numbers the pool does not have: nothing written, no waypoints.
    prepareRequest(fromX, RowCorridor::ROW);
    ASSERT_EQ(gPathFinder.searchAvoidingBase(50, RowCorridor::ROW, 1, 0), 1);
    const FlyRoute before = gFlyPool.routes[0];
    for (const int32_t bad : {0, -1, FLY_ROUTES}) {
        gPathFinder.pathCodeCount = 9;
        gPathFinder.traceRouteToFlyBuffer(fromX, RowCorridor::ROW, 50, RowCorridor::ROW, bad);
        EXPECT_EQ(gPathFinder.pathCodeCount, 0) << bad;
    }
    EXPECT_EQ(std::memcmp(&before, &gFlyPool.routes[0], sizeof before), 0);
    // A route the bits do not allow back: a dead end, 0 waypoints.
    gMapGrid.passability[slotOf(45, RowCorridor::ROW)] &= static_cast<uint8_t>(~passabilityBit(DIRECTION_LEFT));
    gPathFinder.traceRouteToFlyBuffer(fromX, RowCorridor::ROW, 50, RowCorridor::ROW, route);
    EXPECT_EQ(gPathFinder.pathCodeCount, 0);
}

// ---- The greedy walk -------------------------------------------------------------------

TEST_F(BaseDistanceTest, GreedyWalkStepsTowardsTheLevelAndAroundTrails) {
    support::SmallWorld world;
    rebuild();
    // Values rising eastward from column 250.
    for (int32_t y = 200; y <= 300; ++y) {
        for (int32_t x = 250; x <= 300; ++x) valueAt(1, x, y) = static_cast<int16_t>(1 + x - 250);
    }
    std::vector<int32_t> codes;
    auto walk = [&](int32_t maxSteps, int32_t level) {
        prepareRequest(270, 250);
        const int32_t n = gPathFinder.traceTowardsBaseDistance(maxSteps, level, 1);
        EXPECT_EQ(n, gPathFinder.pathCodeCount);
        codes.clear();
        for (int32_t i = 0; i < n; ++i) codes.push_back(readPathCode(buffer, i));
        return n;
    };
    // From value 21 to level 5: down-left is the first of the three
    // cheapest steps, and the walk stops on arrival.
    EXPECT_EQ(walk(-1, 5), 16);
    EXPECT_EQ(codes, std::vector<int32_t>(16, DIRECTION_DOWN_LEFT));
    // Already at the level: no step.
    EXPECT_EQ(walk(-1, 21), 0);
    // A step count walks that many, past the level if need be.
    EXPECT_EQ(walk(3, 5), 3);
    EXPECT_EQ(walk(0, 5), 0);
    // A trail of 6 (cost 24) on the down-left tile: the left one is taken.
    gMapGrid.trailMap[slotOf(269, 251)] = 6;
    EXPECT_EQ(walk(1, 5), 1);
    EXPECT_EQ(codes, std::vector<int32_t>{DIRECTION_LEFT});
    // A start without a zone or without a value: nothing.
    valueAt(1, 270, 250) = 0;
    EXPECT_EQ(walk(-1, 5), 0);
}

// ---- The tile searches ------------------------------------------------------------------

TEST_F(BaseDistanceTest, TileSearchesAtABaseDistance) {
    support::SmallWorld world;
    rebuild();
    const int32_t player = 2;
    auto reset = [&] {
        std::memset(gMapGrid.baseDistance[player], 0, sizeof gMapGrid.baseDistance[player]);
        std::memset(gMapGrid.peepCellHead, 0, sizeof gMapGrid.peepCellHead);
    };
    struct Case {
        const char* what;
        int32_t search;  // 0 at the level, 1 open and at least the level, 2 free of peeps
        int32_t level;
        void (*lay)();
        int32_t foundX, foundY;  // -1: nothing
    } cases[] = {
        {"equal level, the nearest", 0, 7,
         [] {
             valueAt(2, 260, 250) = 7;
             valueAt(2, 255, 250) = 7;
             valueAt(2, 252, 250) = 8;
         },
         255, 250},
        {"level 100 is the last taken", 0, 7, [] { valueAt(2, 349, 250) = 7; }, 349, 250},
        {"nothing past level 100", 0, 7, [] { valueAt(2, 350, 250) = 7; }, -1, -1},
        {"at least the level", 1, 7,
         [] {
             valueAt(2, 253, 250) = 6;
             valueAt(2, 256, 250) = 30;
         },
         256, 250},
        {"at least the level, a refused flag skipped", 1, 7,
         [] {
             valueAt(2, 253, 250) = 9;
             support::SmallWorld::flags(253, 250) |= 0x8;
             valueAt(2, 256, 250) = 9;
         },
         256, 250},
        {"free: a peep beside the nearer tile", 2, 5,
         [] {
             valueAt(2, 253, 250) = 5;
             gMapGrid.peepCellHead[slotOf(254, 251)] = 3;
             valueAt(2, 258, 250) = 5;
         },
         258, 250},
        {"free: a peep on the nearer tile", 2, 5,
         [] {
             valueAt(2, 253, 250) = 5;
             gMapGrid.peepCellHead[slotOf(253, 250)] = 3;
             valueAt(2, 258, 250) = 5;
         },
         258, 250},
        {"free: the nearer tile in an unlinked zone", 2, 5,
         [] {
             valueAt(2, 253, 250) = 5;
             gMapGrid.zoneMap[slotOf(253, 250)] = 444;
             valueAt(2, 258, 250) = 5;
         },
         258, 250},
        {"free: level 2 is refused", 2, 2, [] { valueAt(2, 253, 250) = 2; }, -1, -1},
    };
    for (const Case& c : cases) {
        reset();
        c.lay();
        gPathFinder.chosenX = -7;
        gPathFinder.chosenY = -7;
        int32_t x = -1, y = -1;
        switch (c.search) {
        case 0: {
            const int32_t slot = gPathFinder.findTileAtBaseDistance(250, 250, c.level, player);
            if (slot != 0) MapView::slotToTile(slot, &x, &y);
            break;
        }
        case 1:
            if (gPathFinder.findOpenTileAwayFromBase(250, 250, c.level, player) == 1) {
                x = gPathFinder.chosenX;
                y = gPathFinder.chosenY;
            } else {
                EXPECT_EQ(gPathFinder.chosenX, -7) << c.what;
            }
            break;
        default: {
            const int32_t slot = gPathFinder.findFreeTileAtBaseDistance(250, 250, c.level, player);
            if (slot != 0) MapView::slotToTile(slot, &x, &y);
            break;
        }
        }
        EXPECT_EQ(x, c.foundX) << c.what;
        EXPECT_EQ(y, c.foundY) << c.what;
        support::SmallWorld::flags(253, 250) &= ~0x8u;
        gMapGrid.zoneMap[slotOf(253, 250)] = gMapGrid.zoneMap[slotOf(250, 250)];
    }
    // From a start without a zone the zone test is left out.
    reset();
    valueAt(2, 253, 250) = 5;
    gMapGrid.zoneMap[slotOf(253, 250)] = 444;
    gMapGrid.zoneMap[slotOf(250, 250)] = 0;
    EXPECT_EQ(gPathFinder.findFreeTileAtBaseDistance(250, 250, 5, player), slotOf(253, 250));
}

}  // namespace
