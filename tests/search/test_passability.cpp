// Passability bits: the blocked-tile and neighbour rules as a table of small
// fixtures, the corner rule at the map edge, the walker's live step test,
// and two properties over random maps (no bit towards a 0x30 tile or off the
// diamond; after a repair no neighbour steps into a tile it cannot leave
// back the same way). The rows at the ends of the diamond run under the
// sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "search/path_finder.h"
#include "search/search_directions.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
uint8_t bitsOf(int32_t x, int32_t y) { return gMapGrid.passability[slotOf(x, y)]; }
bool steps(int32_t x, int32_t y, int32_t d) { return (bitsOf(x, y) & passabilityBit(d)) != 0; }

class PassabilityTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }
};

// What a tile (A) and its right-hand neighbour (B) carry, and whether each
// may step to the other.
struct PairCase {
    const char* what;
    uint32_t flagsA, flagsB;
    uint32_t flags2A, flags2B;
    uint16_t vegA, vegB;
    bool aToB, bToA;
};

TEST_F(PassabilityTest, NeighbourRulesBetweenTwoTiles) {
    const PairCase cases[] = {
        {"plain ground", 0, 0, 0, 0, 0, 0, true, true},
        {"floor to floor", TILE_STRUCTURE_FLOOR, TILE_STRUCTURE_FLOOR, 0, 0, 0, 0, true, true},
        {"floor to the outside, no airlock", TILE_STRUCTURE_FLOOR, 0, 0, 0, 0, 0, false, false},
        {"open structure part to the outside", TILE_STRUCTURE_OPEN, 0, 0, 0, 0, 0, true, true},
        {"blocking terrain", 0, TILE_BLOCKING, 0, 0, 0, 0, false, false},
        {"solid structure", 0, TILE_STRUCTURE_SOLID, 0, 0, 0, 0, false, false},
        {"special ground is neither entered nor left", 0, TILE_ITEM, 0, 0, 0, 0, false, false},
        {"surround shape", 0, 0, 0, 0x30000, 0, 0, false, false},
        {"blocking plant record", 0, TILE_PLANT, 0, 0, 0, 17, false, false},
        {"plant flag without a record", 0, TILE_PLANT, 0, 0, 0, 0, true, true},
        {"ground item under a plant flag", 0, TILE_PLANT, 0, 0, 0, 3004, true, true},
        // Rule 2 is skipped on a 0x1000 tile: its own walls do not block it.
        {"ground item over a wall", 0, TILE_PLANT | TILE_BLOCKING, 0, 0, 0, 3004, true, true},
        // Rule 2 comes first for the neighbour: a 0x1000 tile with 0x80 is
        // entered, but rule 3 keeps its own byte at 0.
        {"ground item over special ground", 0, TILE_PLANT | TILE_ITEM, 0, 0, 0, 3004, true, false},
    };
    for (const PairCase& c : cases) {
        support::SmallWorld world;
        const int32_t a = slotOf(250, 250), b = slotOf(251, 250);
        gMapGrid.tileFlags[a] |= c.flagsA;
        gMapGrid.tileFlags[b] |= c.flagsB;
        gMapGrid.tileFlags2[a] |= c.flags2A;
        gMapGrid.tileFlags2[b] |= c.flags2B;
        gMapGrid.vegIndex[a] = c.vegA;
        gMapGrid.vegIndex[b] = c.vegB;
        gPathFinder.rebuildAllPassability();
        EXPECT_EQ(steps(250, 250, DIRECTION_RIGHT), c.aToB) << c.what;
        EXPECT_EQ(steps(251, 250, DIRECTION_LEFT), c.bToA) << c.what;
    }
}

TEST_F(PassabilityTest, BlockedTilesKeepNoBits) {
    struct Case {
        const char* what;
        uint32_t flags, flags2;
        uint16_t veg;
        bool blocked;
    } const cases[] = {
        {"open ground", 0, 0, 0, false},
        {"wall", TILE_BLOCKING, 0, 0, true},
        {"solid part", TILE_STRUCTURE_SOLID, 0, 0, true},
        {"special ground", TILE_ITEM, 0, 0, true},
        {"surround", 0, 0x10000, 0, true},
        {"blocking plant", TILE_PLANT, 0, 5, true},
        {"rock under a plant flag", TILE_PLANT, 0, 3000, false},
        {"plant flag over surround", TILE_PLANT, 0xF0000, 0, false},
        {"plant flag over special ground", TILE_PLANT | TILE_ITEM, 0, 0, true},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        const int32_t s = slotOf(260, 240);
        gMapGrid.tileFlags[s] |= c.flags;
        gMapGrid.tileFlags2[s] |= c.flags2;
        gMapGrid.vegIndex[s] = c.veg;
        gPathFinder.rebuildAllPassability();
        EXPECT_EQ(gMapGrid.passability[s], c.blocked ? 0 : 0xFF) << c.what;
    }
}

// The four corners of a tile: the edge marks on the two sides of a diagonal
// cut it; walls there do not.
TEST_F(PassabilityTest, CornerRuleCutsDiagonalsOnlyAtTheMapEdge) {
    struct Corner {
        int32_t diagonal, sideA, sideB;
    } const corners[] = {
        {DIRECTION_UP_RIGHT, DIRECTION_UP, DIRECTION_RIGHT},
        {DIRECTION_UP_LEFT, DIRECTION_UP, DIRECTION_LEFT},
        {DIRECTION_DOWN_RIGHT, DIRECTION_DOWN, DIRECTION_RIGHT},
        {DIRECTION_DOWN_LEFT, DIRECTION_DOWN, DIRECTION_LEFT},
    };
    const int32_t x = 250, y = 250;
    for (const Corner& c : corners) {
        for (uint32_t mark : {TILE_EDGE_OUTER, TILE_EDGE_INNER, TILE_BLOCKING}) {
            support::SmallWorld world;
            for (int32_t d : {c.sideA, c.sideB}) {
                gMapGrid.tileFlags[slotOf(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d])] |= mark;
            }
            gPathFinder.rebuildAllPassability();
            const bool edge = mark != TILE_BLOCKING;
            EXPECT_EQ(steps(x, y, c.diagonal), !edge) << c.diagonal << " " << mark;
            EXPECT_FALSE(steps(x, y, c.sideA));
            EXPECT_FALSE(steps(x, y, c.sideB));
        }
        // The edge on one side alone keeps the diagonal.
        support::SmallWorld world;
        gMapGrid.tileFlags[slotOf(x + TILE_DIRECTION_DX[c.sideA], y + TILE_DIRECTION_DY[c.sideA])] |= TILE_EDGE_OUTER;
        gPathFinder.rebuildAllPassability();
        EXPECT_TRUE(steps(x, y, c.diagonal)) << c.diagonal;
    }
}

TEST_F(PassabilityTest, LiveStepTest) {
    struct Case {
        const char* what;
        uint32_t flagsAfter, flags2After;
        uint16_t vegAfter;
        int32_t expected;
    } const cases[] = {
        {"nothing changed", 0, 0, 0, 1},
        {"a wall went up", TILE_BLOCKING, 0, 0, 0},
        {"a solid part went up", TILE_STRUCTURE_SOLID, 0, 0, 0},
        {"a surround shape appeared", 0, 0x40000, 0, 0},
        // The stored bits carry these; the live test does not look again.
        {"special ground appeared", TILE_ITEM, 0, 0, 1},
        {"a floor appeared", TILE_STRUCTURE_FLOOR, 0, 0, 1},
        {"a plant grew", TILE_PLANT, 0, 9, 0},
        {"a rock under a plant flag", TILE_PLANT, 0, 3001, 0},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        gPathFinder.rebuildAllPassability();
        const int32_t n = slotOf(251, 250);
        gMapGrid.tileFlags[n] |= c.flagsAfter;
        gMapGrid.tileFlags2[n] |= c.flags2After;
        gMapGrid.vegIndex[n] = c.vegAfter;
        EXPECT_EQ(gPathFinder.canStepInDirection(slotOf(250, 250), 250, DIRECTION_RIGHT), c.expected) << c.what;
    }
    // No stored bit: no step. Arguments that name no tile or direction: none.
    support::SmallWorld world;
    gPathFinder.rebuildAllPassability();
    gMapGrid.passability[slotOf(250, 250)] &= static_cast<uint8_t>(~passabilityBit(DIRECTION_RIGHT));
    EXPECT_EQ(gPathFinder.canStepInDirection(slotOf(250, 250), 250, DIRECTION_RIGHT), 0);
    EXPECT_EQ(gPathFinder.canStepInDirection(slotOf(250, 250), 250, 8), 0);
    EXPECT_EQ(gPathFinder.canStepInDirection(slotOf(250, 250), 251, DIRECTION_UP), 0);
}

TEST_F(PassabilityTest, UpdateAroundRecomputesTheTileAndItsNeighbours) {
    support::SmallWorld world;
    gPathFinder.rebuildAllPassability();
    // A wall put down: it and its neighbours follow; a tile two away does not change.
    const int32_t wall = slotOf(300, 300);
    gMapGrid.tileFlags[wall] |= TILE_BLOCKING;
    gMapGrid.passability[slotOf(302, 300)] = 0x5A;  // not recomputed
    gPathFinder.updatePassabilityAround(300, wall);
    EXPECT_EQ(gMapGrid.passability[wall], 0);
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t x = 300 + TILE_DIRECTION_DX[d], y = 300 + TILE_DIRECTION_DY[d];
        EXPECT_FALSE(steps(x, y, reverseDirection(d))) << d;
    }
    EXPECT_EQ(gMapGrid.passability[slotOf(302, 300)], 0x5A);
    // A pair that is no slot of its row changes nothing.
    gPathFinder.updatePassabilityAround(299, wall);
    gPathFinder.updatePassabilityAround(-1, 0);
    gPathFinder.updatePassabilityAround(MAP_ROWS, MAP_TILE_COUNT - 1);
    EXPECT_EQ(gMapGrid.passability[slotOf(302, 300)], 0x5A);
}

// Rows 0, 1, 498 and 499 hold tiles whose neighbours lie beyond the
// diamond; with a ground item on a plant flag (which escapes the blocking
// rules) every end tile is computed, and no slot outside the map is formed.
TEST_F(PassabilityTest, EndRowsStayOnTheDiamond) {
    support::SmallWorld world;
    for (int32_t row : {0, 1, 2, 498, 499}) {
        const int32_t first = MapView::firstSlotOfRow(row);
        for (int32_t i = 0; i < gMapGrid.rowWidth[row]; ++i) {
            gMapGrid.tileFlags[first + i] |= TILE_PLANT;
            gMapGrid.vegIndex[first + i] = 3002;
        }
    }
    gPathFinder.rebuildAllPassability();
    for (int32_t row : {0, 1, 498, 499}) {
        const int32_t first = MapView::firstSlotOfRow(row);
        for (int32_t i = 0; i < gMapGrid.rowWidth[row]; ++i) {
            gPathFinder.updatePassabilityAround(row, first + i);
            gPathFinder.repairPassabilityAround(first + i, row);
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) gPathFinder.canStepInDirection(first + i, row, d);
        }
    }
    // The end tiles of row 0 see only their row-end neighbours: nothing to step to.
    EXPECT_EQ(gMapGrid.passability[0], 0);
    EXPECT_EQ(gMapGrid.passability[1], 0);
    // A row-1 inner tile steps down to the open tiles of row 2 only.
    const int32_t x = 249, y = 1;
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t nx = x + TILE_DIRECTION_DX[d], ny = y + TILE_DIRECTION_DY[d];
        const bool open = isDiamondTile(nx, ny) && (gMapGrid.tileFlags[slotOf(nx, ny)] & TILE_OFF_MAP) == 0;
        EXPECT_EQ(steps(x, y, d), open) << d;
    }
}

// A map of random terrain, plants and edges near the row ends as well.
void randomTerrain(std::mt19937& rng, bool plants) {
    std::uniform_int_distribution<int32_t> percent(0, 99);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        uint32_t& f = gMapGrid.tileFlags[s];
        const int32_t p = percent(rng);
        if (p < 8) f |= TILE_BLOCKING;
        else if (p < 12) f |= TILE_STRUCTURE_SOLID;
        else if (p < 30) f |= TILE_STRUCTURE_FLOOR;
        else if (p < 33) f |= TILE_ITEM;
        else if (p < 35) gMapGrid.tileFlags2[s] |= 0x20000;
        else if (p < 37) f |= TILE_EDGE_INNER;
        else if (plants && p < 45) {
            f |= TILE_PLANT;
            const int32_t k = percent(rng);
            gMapGrid.vegIndex[s] = static_cast<uint16_t>(k < 30 ? 0 : k < 60 ? 3000 + k : 1 + k);
        }
    }
}

TEST_F(PassabilityTest, NoBitPointsAtAnEdgeOrOffTheDiamond) {
    std::mt19937 rng(5);
    for (int32_t size : {500, 160}) {
        support::SmallWorld world(size);
        randomTerrain(rng, true);
        gPathFinder.rebuildAllPassability();
        for (int32_t y = 0; y < MAP_ROWS; ++y) {
            const int32_t first = MapView::firstXOfRow(y);
            for (int32_t x = first; x < first + gMapGrid.rowWidth[y]; ++x) {
                const uint8_t bits = bitsOf(x, y);
                for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                    if ((bits & passabilityBit(d)) == 0) continue;
                    const int32_t nx = x + TILE_DIRECTION_DX[d], ny = y + TILE_DIRECTION_DY[d];
                    ASSERT_TRUE(isDiamondTile(nx, ny)) << x << "," << y << " d" << d;
                    ASSERT_EQ(gMapGrid.tileFlags[slotOf(nx, ny)] & TILE_OFF_MAP, 0u) << x << "," << y << " d" << d;
                }
            }
        }
    }
}

// On maps without plant flags every neighbour that holds bits is one the
// repair updates.
TEST_F(PassabilityTest, RepairLeavesNoOneWayStepIntoTheTile) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    support::SmallWorld world(300);
    randomTerrain(rng, false);
    gPathFinder.rebuildAllPassability();
    const std::vector<uint8_t> rebuilt(gMapGrid.passability, gMapGrid.passability + MAP_TILE_COUNT);
    std::vector<int32_t> open;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) == 0) open.push_back(s);
    }
    auto blocked = [](int32_t n) { return (gMapGrid.tileFlags[n] & (TILE_BLOCKS_WALKING | TILE_ITEM)) != 0; };
    for (int32_t trial = 0; trial < 300; ++trial) {
        const int32_t s = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)];
        int32_t x = 0, y = 0;
        MapView::slotToTile(s, &x, &y);
        // Bits gone stale around the tile (blocked tiles keep their 0),
        // and on the tile itself.
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            const int32_t n = s + gMapGrid.neighbourDelta[y][d];
            if (!blocked(n) && percent(rng) < 50) gMapGrid.passability[n] ^= static_cast<uint8_t>(percent(rng));
        }
        gMapGrid.passability[s] = static_cast<uint8_t>(percent(rng) * 2);
        gPathFinder.repairPassabilityAround(s, y);
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            const int32_t n = s + gMapGrid.neighbourDelta[y][d];
            const bool into = (gMapGrid.passability[n] & passabilityBit(reverseDirection(d))) != 0;
            const bool back = (gMapGrid.passability[s] & passabilityBit(d)) != 0;
            if ((gMapGrid.tileFlags[n] & TILE_OFF_MAP) != 0) continue;
            ASSERT_TRUE(!into || back) << "trial " << trial << " d" << d;
        }
        std::memcpy(gMapGrid.passability, rebuilt.data(), rebuilt.size());
    }
}

}  // namespace
