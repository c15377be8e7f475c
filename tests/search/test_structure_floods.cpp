// Floods over structures and the mission area: border posts around the
// bridge's area, the bridge distance map, the golf flag and the golf hole
// choice, the corridor floods and damage shown on the walls of a complex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t GOLF_HOLE = 115;
constexpr int32_t BORDER_POST = 76;

int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

// A live record of a type for an owner at a tile, entered into the
// structure index on the listed tiles only (the tests lay out the map
// themselves). Its own group's main structure.
StructureRecord& record(int32_t s, int32_t type, int32_t owner, int32_t x, int32_t y,
                        std::initializer_list<std::pair<int32_t, int32_t>> tiles = {}) {
    if (structureTypeDef(1) == nullptr) buildDefinitions();
    StructureRecord& r = gStructureManager.records[s];
    r = StructureRecord{};
    r.definition = structureTypeDef(type);
    r.kind = static_cast<int16_t>(type);
    r.kindCopy = static_cast<int16_t>(type);
    r.state = OBJECT_LIVE;
    r.owner = static_cast<int16_t>(owner);
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(s);
    r.hitPoints = 1000;
    r.maxHitPoints = 1000;
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    r.centreX = static_cast<uint16_t>(x);
    r.centreY = static_cast<uint16_t>(y);
    r.cell = slot(x, y);
    r.linkSlots[0] = static_cast<uint16_t>(s);
    r.linkSerials[0] = r.serial;
    for (const auto& t : tiles) gMapGrid.structureIndex[slot(t.first, t.second)] = static_cast<uint16_t>(s);
    return r;
}

// The first type with this footprint.
int32_t typeWithFootprint(int32_t footprint) {
    if (structureTypeDef(1) == nullptr) buildDefinitions();
    for (int32_t t = 1; t < 160; ++t) {
        const StructureTypeDef* def = structureTypeDef(t);
        if (def != nullptr && def->footprint == footprint) return t;
    }
    return 0;
}

// Live border posts (not about to be freed), by tile.
std::vector<std::pair<int32_t, int32_t>> posts() {
    std::vector<std::pair<int32_t, int32_t>> tiles;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state != FLY_FREE && f.state != FLY_REMOVED && f.typeCopy() == BORDER_POST)
            tiles.emplace_back(f.pixelX / 8, f.pixelY / 8);
    }
    return tiles;
}

class StructureFloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        if (flyTypeDef(1) == nullptr) buildFlyTypeDefinitions();
    }
};

// ---- Border posts ------------------------------------------------------------------

TEST_F(StructureFloodTest, BorderPostsGoOnTheInnerEdgeOfAMarkedBandAndNeverSideBySide) {
    support::SmallWorld world;
    world.walkableSquare(220, 220, 61);
    // The bridge's area: a band two tiles wide at 10 and 11 steps around it.
    for (int32_t dy = -11; dy <= 11; ++dy) {
        for (int32_t dx = -11; dx <= 11; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) >= 10) gMapGrid.areaMark[slot(250 + dx, 250 + dy)] = 4;
        }
    }
    record(3, BRIDGE, 1, 250, 250, {{250, 250}});
    gPathFinder.placeAreaBorderPosts(1);

    const auto placed = posts();
    ASSERT_FALSE(placed.empty());
    auto ring = [](const std::pair<int32_t, int32_t>& t) {
        return std::max(std::abs(t.first - 250), std::abs(t.second - 250));
    };
    auto hasPostWithin1 = [&](int32_t x, int32_t y) {
        for (const auto& p : placed) {
            if (std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1) return true;
        }
        return false;
    };
    for (const auto& p : placed) {
        EXPECT_EQ(ring(p), 10) << p.first << "," << p.second;
        // Not at a corner: six or more marked neighbours.
        EXPECT_LT(std::min(std::abs(p.first - 250), std::abs(p.second - 250)), 10) << p.first << "," << p.second;
        for (const auto& q : placed) {
            if (&p == &q) continue;
            EXPECT_FALSE(std::abs(p.first - q.first) <= 1 && std::abs(p.second - q.second) <= 1)
                << p.first << "," << p.second << " and " << q.first << "," << q.second;
        }
    }
    // Along the straight edges every tile has a post or stands next to one:
    // only a neighbouring post keeps a post off.
    for (int32_t k = -9; k <= 9; ++k) {
        EXPECT_TRUE(hasPostWithin1(250 + k, 240)) << k;
        EXPECT_TRUE(hasPostWithin1(250 + k, 260)) << k;
        EXPECT_TRUE(hasPostWithin1(240, 250 + k)) << k;
        EXPECT_TRUE(hasPostWithin1(260, 250 + k)) << k;
    }
    // Each post stands at its tile's centre at height 8 and belongs to the player.
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state == FLY_FREE || f.typeCopy() != BORDER_POST) continue;
        EXPECT_EQ(f.pixelX % 8, 4);
        EXPECT_EQ(f.pixelY % 8, 4);
        EXPECT_EQ(f.height, 8);
        EXPECT_EQ(f.owner, 1);
    }
}

TEST_F(StructureFloodTest, BorderPostsStayOffUnzonedAndUnreachedMarks) {
    support::SmallWorld world;
    world.walkableSquare(230, 230, 41);
    // A marked line the flood reaches, one beyond a wall of unzoned tiles.
    for (int32_t y = 245; y <= 255; ++y) {
        gMapGrid.areaMark[slot(256, y)] = 1;
        gMapGrid.zoneMap[slot(240, y)] = 0;
        gMapGrid.areaMark[slot(238, y)] = 1;
    }
    for (int32_t x = 239; x <= 241; ++x) {
        for (int32_t y = 230; y <= 270; ++y) gMapGrid.zoneMap[slot(x, y)] = 0;
    }
    record(3, BRIDGE_SITE, 1, 250, 250, {{250, 250}});
    gPathFinder.placeAreaBorderPosts(1);
    const auto placed = posts();
    ASSERT_FALSE(placed.empty());
    for (const auto& p : placed) EXPECT_EQ(p.first, 256) << p.second;
}

TEST_F(StructureFloodTest, WithoutABridgeEveryPostGoesAndNoneIsPlaced) {
    support::SmallWorld world;
    world.walkableSquare(230, 230, 41);
    for (int32_t y = 245; y <= 255; ++y) gMapGrid.areaMark[slot(256, y)] = 1;
    record(3, BRIDGE, 1, 250, 250, {{250, 250}});
    gPathFinder.placeAreaBorderPosts(1);
    ASSERT_FALSE(posts().empty());
    // Another player's posts go as well.
    world.flyLine(BORDER_POST, 2, 300, 300, 8, 2);
    gFlyPool.updateAll();
    gStructureManager.records[3].state = 3;
    gPathFinder.placeAreaBorderPosts(1);
    EXPECT_TRUE(posts().empty());
}

// ---- Bridge distance ------------------------------------------------------------------

TEST_F(StructureFloodTest, BridgeDistanceCountsLevelsAndStopsAtRefusedTiles) {
    support::SmallWorld world;
    record(3, BRIDGE, 1, 250, 250, {{250, 250}});
    // A ring of blocking terrain at 5 steps, an area mark ring at 3 steps on
    // the left half only.
    for (int32_t d = -5; d <= 5; ++d) {
        for (const auto& t : {std::pair{250 + d, 245}, std::pair{250 + d, 255}, std::pair{245, 250 + d},
                              std::pair{255, 250 + d}})
            gMapGrid.tileFlags[slot(t.first, t.second)] |= TILE_BLOCKING;
    }
    gMapGrid.bridgeDistance[slot(100, 250)] = 77;
    gPathFinder.buildBridgeDistanceMap();
    const MapGrid& g = gMapGrid;
    EXPECT_EQ(g.bridgeDistance[slot(250, 250)], 1);
    EXPECT_EQ(g.bridgeDistance[slot(252, 247)], 4);
    EXPECT_EQ(g.bridgeDistance[slot(254, 254)], 5);
    EXPECT_EQ(g.bridgeDistance[slot(255, 250)], 0);  // refused
    EXPECT_EQ(g.bridgeDistance[slot(256, 250)], 0);  // behind
    EXPECT_EQ(g.bridgeDistance[slot(100, 250)], 0);  // cleared

    // Each refused bit, and an area mark, closes a gap in the ring.
    for (uint32_t refused : {0x10u, 0x20u, 0x80u, 0x200u, 0x1000u, 0u}) {
        gMapGrid.tileFlags[slot(255, 250)] = refused;
        gMapGrid.areaMark[slot(255, 250)] = refused == 0 ? 2 : 0;
        gPathFinder.buildBridgeDistanceMap();
        EXPECT_EQ(g.bridgeDistance[slot(256, 250)], 0) << refused;
    }
    // An open gap lets the flood through; a structure bit is no obstacle.
    gMapGrid.tileFlags[slot(255, 250)] = TILE_STRUCTURE_SOLID;
    gMapGrid.areaMark[slot(255, 250)] = 0;
    gPathFinder.buildBridgeDistanceMap();
    EXPECT_EQ(g.bridgeDistance[slot(255, 250)], 6);
    EXPECT_EQ(g.bridgeDistance[slot(256, 250)], 7);

    // Another player's bridge does not count; without player 1's the map
    // keeps what it had.
    gStructureManager.records[3].owner = 2;
    gMapGrid.bridgeDistance[slot(100, 250)] = 77;
    gPathFinder.buildBridgeDistanceMap();
    EXPECT_EQ(g.bridgeDistance[slot(100, 250)], 77);
    EXPECT_EQ(g.bridgeDistance[slot(250, 250)], 1);
}

// The bridge distance as the flood template gives it.
struct TemplateBridgeDistance : FloodSearchBase {
    static FloodVerdict take(const FloodTile& t) {
        gMapGrid.bridgeDistance[t.slot] = static_cast<uint16_t>(t.level);
        return FloodVerdict::Expand;
    }
    static bool admit(const FloodTile&, int32_t, int32_t n) {
        return (gMapGrid.tileFlags[n] & BRIDGE_FLOOD_REFUSED) == 0 && gMapGrid.areaMark[n] == 0;
    }
};

// What a flood leaves for whoever reads the search state after it.
struct FloodState {
    std::vector<uint16_t> bridge;
    std::vector<int16_t> distance, stamps;
    std::vector<uint32_t> slots;
    std::vector<uint16_t> rows, columns;
    int32_t head = 0, tail = 0, level = 0, generation = 0;
    bool operator==(const FloodState&) const = default;
};

FloodState floodState() {
    const MapGrid& g = gMapGrid;
    const PathFinder& f = gPathFinder;
    FloodState s;
    s.bridge.assign(g.bridgeDistance, g.bridgeDistance + MAP_TILE_COUNT);
    s.distance.assign(g.distanceField, g.distanceField + MAP_TILE_COUNT);
    s.stamps.assign(g.generationStamps, g.generationStamps + MAP_TILE_COUNT);
    s.slots.assign(f.queueSlot, f.queueSlot + MAP_TILE_COUNT);
    s.rows.assign(f.queueRow, f.queueRow + MAP_TILE_COUNT);
    s.columns.assign(f.queueColumn, f.queueColumn + MAP_TILE_COUNT);
    s.head = f.queueHead;
    s.tail = f.queueTail;
    s.level = f.currentLevel;
    s.generation = f.generation;
    return s;
}

TEST_F(StructureFloodTest, BridgeDistanceLeavesWhatTheFloodTemplateLeaves) {
    support::SmallWorld world;
    // Refused bits and area marks scattered over the map, stale levels and
    // stamps from earlier floods; the bridge in the middle, then on a row's
    // end tile, whose neighbours off the diamond do not exist.
    uint32_t random = 99;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 16;
    };
    constexpr uint32_t BITS[] = {0x10u, 0x20u, 0x80u, 0x200u, 0x1000u, TILE_STRUCTURE_SOLID};
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        const uint32_t r = next() % 64;
        if (r < 6) gMapGrid.tileFlags[s] |= BITS[r];
        if (r == 7) gMapGrid.areaMark[s] = static_cast<uint8_t>(1 + next() % 9);
        gMapGrid.distanceField[s] = static_cast<int16_t>(next() % 500);
        gMapGrid.generationStamps[s] = static_cast<int16_t>(next() % 38);  // earlier generations
    }
    const int32_t rowEndY = 100;
    const int32_t rowEndX = MapView::firstXOfRow(rowEndY);
    ASSERT_NE(gMapGrid.tileFlags[slot(rowEndX, rowEndY)] & TILE_OFF_MAP, 0u);
    int32_t generation = 37;
    for (const auto& [x, y] : {std::pair{250, 250}, std::pair{rowEndX, rowEndY}}) {
        SCOPED_TRACE(x);
        record(3, BRIDGE, 1, x, y, {{x, y}});
        // Every stamp on the map is of an earlier generation.
        generation += 20;
        gPathFinder.generation = generation;
        const std::vector<uint16_t> bridgeBefore(gMapGrid.bridgeDistance, gMapGrid.bridgeDistance + MAP_TILE_COUNT);
        const FloodState before = floodState();

        TemplateBridgeDistance search;
        gPathFinder.flood(slot(x, y), y, x, search);
        // The template's run clears nothing: cleared here before it, as the
        // map is.
        FloodState expected = floodState();
        std::fill(expected.bridge.begin(), expected.bridge.end(), 0);
        for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
            if (expected.stamps[s] == generation + 1) expected.bridge[s] = static_cast<uint16_t>(expected.distance[s]);
        }

        std::copy(before.distance.begin(), before.distance.end(), gMapGrid.distanceField);
        std::copy(before.stamps.begin(), before.stamps.end(), gMapGrid.generationStamps);
        std::copy(bridgeBefore.begin(), bridgeBefore.end(), gMapGrid.bridgeDistance);
        gPathFinder.generation = generation;
        gPathFinder.buildBridgeDistanceMap();
        const FloodState built = floodState();
        EXPECT_GT(built.tail, 1000);
        EXPECT_TRUE(built == expected);
        EXPECT_EQ(built.bridge, expected.bridge);
        EXPECT_EQ(built.slots, expected.slots);
    }
}

// ---- Golf -------------------------------------------------------------------------------

TEST_F(StructureFloodTest, GolfFlagCoversSixStepsAroundTheCentre) {
    support::SmallWorld world;
    gMapGrid.tileFlags[slot(250, 250)] |= TILE_STRUCTURE_SOLID;
    gPathFinder.setGolfFlagNear(250, 250, 1);
    for (int32_t dy = -8; dy <= 8; ++dy) {
        for (int32_t dx = -8; dx <= 8; ++dx) {
            const bool inside = std::max(std::abs(dx), std::abs(dy)) <= 6;
            EXPECT_EQ((gMapGrid.tileFlags[slot(250 + dx, 250 + dy)] & TILE_GOLF) != 0, inside) << dx << "," << dy;
        }
    }
    gPathFinder.setGolfFlagNear(252, 250, 0);
    EXPECT_EQ(gMapGrid.tileFlags[slot(250, 250)] & TILE_GOLF, 0u);
    EXPECT_EQ(gMapGrid.tileFlags[slot(250, 250)] & TILE_STRUCTURE_SOLID, TILE_STRUCTURE_SOLID);
    EXPECT_NE(gMapGrid.tileFlags[slot(244, 250)] & TILE_GOLF, 0u);
}

// Turf of a level (1-4) on a tile; 0 leaves it bare.
void turf(int32_t x, int32_t y, int32_t level) {
    if (level == 0) return;
    ASSERT_NE(support::SmallWorld::placeGroundItem(GROUND_ITEM_TURF, x, y, (4 - level) * 16), 0) << x << "," << y;
}

// The green around a hole at (250, 250): the four tiles beside it, and the
// 56 tiles two to five edge steps away.
TEST_F(StructureFloodTest, GolfGreenRatings) {
    struct Case {
        const char* what;
        int32_t inner;         // level of the four tiles beside the hole
        int32_t innerOddOne;   // and of the one to its right
        int32_t outer;         // level of the outer tiles that have turf
        int32_t outerCovered;  // how many of the 56, nearest first
        int32_t good;
    };
    const Case cases[] = {
        {"inner at 4, outer all at 3", 4, 4, 3, 56, 1},
        {"outer three quarters at 3, the rest bare", 4, 4, 3, 42, 1},
        {"fewer than three quarters at 3", 4, 4, 3, 41, 0},
        {"outer at 4, but one inner tile at 3", 4, 3, 4, 56, 0},
        {"inner at 4, outer half at 4", 4, 4, 4, 28, 1},
        {"outer all at 2", 4, 4, 2, 56, 0},
        {"no turf", 0, 0, 0, 56, 0},
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        gVegetationManager.clear();
        turf(250, 249, c.inner);
        turf(251, 250, c.innerOddOne);
        turf(250, 251, c.inner);
        turf(249, 250, c.inner);
        int32_t covered = 0;
        for (int32_t steps = 2; steps <= 5; ++steps) {
            for (int32_t dy = -steps; dy <= steps; ++dy) {
                for (int32_t dx : {-(steps - std::abs(dy)), steps - std::abs(dy)}) {
                    if (covered < c.outerCovered) turf(250 + dx, 250 + dy, c.outer);
                    ++covered;
                    if (dx == 0) break;
                }
            }
        }
        ASSERT_EQ(covered, 56);
        EXPECT_EQ(gPathFinder.rateGolfGreen(1, slot(250, 250)), c.good) << c.what;
    }
    // A slot off the map's arrays rates nothing.
    EXPECT_EQ(gPathFinder.rateGolfGreen(1, -1), 0);
    EXPECT_EQ(gPathFinder.rateGolfGreen(1, MAP_TILE_COUNT), 0);
}

TEST_F(StructureFloodTest, TheHoleChosenIsTheNearestWhoseGreenIsNotGood) {
    support::SmallWorld world;
    gVegetationManager.clear();
    record(3, GOLF_HOLE, 1, 240, 250);
    record(4, GOLF_HOLE, 1, 280, 250);
    for (int32_t steps = 1; steps <= 5; ++steps) {
        for (int32_t dy = -steps; dy <= steps; ++dy) {
            for (int32_t dx : {-(steps - std::abs(dy)), steps - std::abs(dy)}) {
                turf(240 + dx, 250 + dy, 4);
                if (dx == 0) break;
            }
        }
    }
    ASSERT_EQ(gPathFinder.rateGolfGreen(1, slot(240, 250)), 1);
    ASSERT_EQ(gPathFinder.chooseGolfHole(245, 250, 1), 1);
    // The free tile by the farther hole: its own tile (no structure bit here).
    EXPECT_EQ(gPathFinder.chosenX, 280);
    EXPECT_EQ(gPathFinder.chosenY, 250);
}

TEST_F(StructureFloodTest, GolfHolesAtEqualDistanceAreTriedInSlotOrder) {
    support::SmallWorld world;
    // Both greens still need work; the first tried gives the free tile.
    for (int32_t order = 0; order < 2; ++order) {
        const int32_t left = order == 0 ? 7 : 3;
        const int32_t right = order == 0 ? 3 : 7;
        record(left, GOLF_HOLE, 1, 240, 250);
        record(right, GOLF_HOLE, 1, 260, 250);
        gMapGrid.tileFlags[slot(240, 250)] |= TILE_STRUCTURE_SOLID;
        gMapGrid.tileFlags[slot(260, 250)] |= TILE_STRUCTURE_SOLID;
        ASSERT_EQ(gPathFinder.chooseGolfHole(250, 250, 1), 1);
        EXPECT_EQ(gPathFinder.chosenX, order == 0 ? 260 : 240) << order;
        EXPECT_EQ(gPathFinder.chosenY, 249) << order;  // the first free tile: above
    }
    // Another player's holes, or dying ones, are none of the player's.
    EXPECT_EQ(gPathFinder.chooseGolfHole(250, 250, 2), 0);
    gStructureManager.records[3].state = 3;
    gStructureManager.records[7].state = 3;
    EXPECT_EQ(gPathFinder.chooseGolfHole(250, 250, 1), 0);
}

TEST_F(StructureFloodTest, SixtyGolfHolesKeepTheNearestOnTheList) {
    support::SmallWorld world;
    // Sixty holes far away in the low slots, the nearest one in the last.
    for (int32_t k = 0; k < 60; ++k) record(1 + k, GOLF_HOLE, 1, 150 + k, 150);
    record(61, GOLF_HOLE, 1, 300, 300);
    gMapGrid.tileFlags[slot(300, 300)] |= TILE_STRUCTURE_SOLID;
    ASSERT_EQ(gPathFinder.chooseGolfHole(310, 310, 1), 1);
    EXPECT_EQ(gPathFinder.chosenX, 300);
    EXPECT_EQ(gPathFinder.chosenY, 299);
    // The free tile lies within 100 levels, or there is none.
    for (int32_t y = 200; y <= 400; ++y) {
        for (int32_t x = 200; x <= 400; ++x) gMapGrid.tileFlags[slot(x, y)] |= TILE_ITEM;
    }
    EXPECT_EQ(gPathFinder.chooseGolfHole(310, 310, 1), 0);
}

// ---- Corridors ---------------------------------------------------------------------------

TEST_F(StructureFloodTest, ACorridorLeadsToTheDomeNotTheStructureStandingInIt) {
    support::SmallWorld world;
    const int32_t dome = typeWithFootprint(10);
    ASSERT_NE(dome, 0);
    record(10, CORRIDOR, 1, 200, 200, {{200, 200}, {201, 200}, {202, 201}});
    record(11, CORRIDOR, 1, 203, 201, {{203, 201}});
    record(20, dome, 1, 204, 200);
    record(21, 1, 1, 204, 201, {{204, 201}});
    gMapGrid.networkStructureIndex[slot(204, 201)] = 20;
    gPathFinder.findRoomViaCorridors(10);
    EXPECT_EQ(gPathFinder.foundStructure, 20);

    // Another player's floor, or a dying one, is no room.
    gStructureManager.records[21].owner = 2;
    gPathFinder.findRoomViaCorridors(10);
    EXPECT_EQ(gPathFinder.foundStructure, 0);
    gStructureManager.records[21].owner = 1;
    gStructureManager.records[21].state = 3;
    gPathFinder.findRoomViaCorridors(10);
    EXPECT_EQ(gPathFinder.foundStructure, 0);

    // A bridge or a bridge site at the end of the corridors.
    for (int32_t type : {BRIDGE, BRIDGE_SITE}) {
        record(30, type, 1, 199, 199, {{199, 199}});
        gPathFinder.findRoomViaCorridors(11);
        EXPECT_EQ(gPathFinder.foundStructure, 30) << type;
    }
    // A structure of another type ends nothing and carries nothing on.
    record(30, 1, 1, 199, 199, {{199, 199}});
    gPathFinder.findRoomViaCorridors(11);
    EXPECT_EQ(gPathFinder.foundStructure, 0);
}

TEST_F(StructureFloodTest, TheCorridorSpreadReachesThePlayersLiveConnectedCorridors) {
    support::SmallWorld world;
    // Seeds: two tiles of a structure; its own corridors run off both.
    record(1, CORRIDOR, 1, 200, 200, {{201, 200}, {202, 200}, {203, 200}});
    record(2, CORRIDOR, 1, 200, 205, {{200, 206}, {200, 207}});
    record(3, CORRIDOR, 2, 204, 200, {{204, 200}});   // another player's
    record(4, CORRIDOR, 1, 205, 200, {{205, 200}});   // behind it
    record(5, CORRIDOR, 1, 204, 201, {{204, 201}});   // only diagonal to 203,200
    record(6, CORRIDOR, 1, 200, 208, {{200, 208}});
    record(7, CORRIDOR, 1, 200, 209, {{200, 209}});
    gStructureManager.records[6].state = 3;           // dying: cuts the line
    record(8, 1, 1, 201, 201, {{201, 201}});          // not a corridor
    PathFinder& f = gPathFinder;
    f.queueSlot[0] = static_cast<uint32_t>(slot(200, 200));
    f.queueRow[0] = 200;
    f.queueColumn[0] = 200;
    f.queueSlot[1] = static_cast<uint32_t>(slot(200, 205));
    f.queueRow[1] = 205;
    f.queueColumn[1] = 200;
    f.queueTail = 2;
    f.spreadThroughCorridors(1);
    auto reached = [&](int32_t x, int32_t y) { return gMapGrid.generationStamps[slot(x, y)] == f.generation; };
    for (const auto& t : {std::pair{200, 200}, std::pair{201, 200}, std::pair{202, 200}, std::pair{203, 200},
                          std::pair{200, 205}, std::pair{200, 206}, std::pair{200, 207}})
        EXPECT_TRUE(reached(t.first, t.second)) << t.first << "," << t.second;
    for (const auto& t : {std::pair{204, 200}, std::pair{205, 200}, std::pair{204, 201}, std::pair{200, 208},
                          std::pair{200, 209}, std::pair{201, 201}, std::pair{199, 200}})
        EXPECT_FALSE(reached(t.first, t.second)) << t.first << "," << t.second;
}

// ---- Damage marks --------------------------------------------------------------------------

// A complex of two linked structures of footprint 4, apart from each
// other, whose squares' borders (20 tiles each) are walls.
class DamageMarkTest : public StructureFloodTest {
protected:
    static constexpr int32_t MAIN = 5;
    static constexpr int32_t OTHER = 6;
    int32_t type = 0;

    void SetUp() override {
        StructureFloodTest::SetUp();
        type = typeWithFootprint(4);
        ASSERT_NE(type, 0);
    }

    // The ring around a footprint at (x, y) carries surround codes.
    static void wallRing(int32_t x, int32_t y, uint32_t code = 5) {
        for (int32_t dy = -1; dy <= 4; ++dy) {
            for (int32_t dx = -1; dx <= 4; ++dx) {
                if (dx >= 0 && dx < 4 && dy >= 0 && dy < 4) continue;
                gMapGrid.tileFlags2[slot(x + dx, y + dy)] |= code << TILE2_SURROUND_SHIFT;
            }
        }
    }

    StructureRecord& complex(bool walls = true) {
        StructureRecord& a = record(MAIN, type, 1, 200, 200);
        const StructureRecord& b = record(OTHER, type, 1, 210, 200);
        a.linkSlots[1] = OTHER;
        a.linkSerials[1] = b.serial;
        if (walls) {
            wallRing(200, 200);
            wallRing(210, 200);
        }
        return a;
    }

    static std::vector<int32_t> marks() {
        std::vector<int32_t> tiles;
        for (int32_t y = 190; y <= 215; ++y) {
            for (int32_t x = 190; x <= 225; ++x) {
                if (gMapGrid.damageMark[slot(x, y)] != 0) tiles.push_back(slot(x, y));
            }
        }
        return tiles;
    }
};

TEST_F(DamageMarkTest, TheShareOfMarkedWallsFollowsTheHitPointsLost) {
    struct Case {
        int32_t hitPoints, maxHitPoints, marks;
    };
    const Case cases[] = {
        {1000, 1000, 0},  // undamaged
        {750, 1000, 10},  // 40 walls at 75 %
        {99, 100, 1},     // 40 - 39: the kept part rounds down
        {500, 0, 0},      // no maximum
        {0, 1000, 20},    // everything lost, but only the hit structure's walls are reached
    };
    for (const Case& c : cases) {
        support::SmallWorld world;
        StructureRecord& a = complex();
        a.hitPoints = c.hitPoints;
        a.maxHitPoints = c.maxHitPoints;
        gPathFinder.spreadDamageMarks(MAIN, slot(201, 201));
        EXPECT_EQ(static_cast<int32_t>(marks().size()), c.marks) << c.hitPoints << "/" << c.maxHitPoints;
    }
}

TEST_F(DamageMarkTest, MarksGoNearestTheHitFirstAndASecondHitAddsTheDifference) {
    support::SmallWorld world;
    StructureRecord& a = complex();
    a.hitPoints = 750;
    const int32_t hitX = 200;
    const int32_t hitY = 203;
    gPathFinder.spreadDamageMarks(MAIN, slot(hitX, hitY));
    const std::vector<int32_t> first = marks();
    ASSERT_EQ(first.size(), 10u);
    // Inside the square every tile is reached, so the flood's distance is
    // the four-way one: no unmarked wall is nearer than a marked one.
    auto steps = [&](int32_t s) {
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(s, &x, &y);
        return std::abs(x - hitX) + std::abs(y - hitY);
    };
    int32_t farthestMarked = 0;
    for (int32_t s : first) farthestMarked = std::max(farthestMarked, steps(s));
    for (int32_t dy = -1; dy <= 4; ++dy) {
        for (int32_t dx = -1; dx <= 4; ++dx) {
            const int32_t s = slot(200 + dx, 200 + dy);
            if ((gMapGrid.tileFlags2[s] & TILE2_SURROUND) == 0 || gMapGrid.damageMark[s] != 0) continue;
            EXPECT_GE(steps(s), farthestMarked) << dx << "," << dy;
        }
    }
    // The same hit points again: nothing more.
    gPathFinder.spreadDamageMarks(MAIN, slot(hitX, hitY));
    EXPECT_EQ(marks(), first);
    // Down to 60 %: 16 marks in all, the first ten kept.
    a.hitPoints = 600;
    gPathFinder.spreadDamageMarks(MAIN, slot(203, 200));
    const std::vector<int32_t> second = marks();
    EXPECT_EQ(second.size(), 16u);
    for (int32_t s : first) EXPECT_NE(std::find(second.begin(), second.end(), s), second.end());
}

TEST_F(DamageMarkTest, AComplexWithoutWallsGetsNoMark) {
    support::SmallWorld world;
    StructureRecord& a = complex(false);
    a.hitPoints = 10;
    gPathFinder.spreadDamageMarks(MAIN, slot(201, 201));
    EXPECT_TRUE(marks().empty());
    // A stale link is not part of the complex: its walls are not counted
    // (quota 1 of the main's 20 walls at 95 %, not 2 of 40).
    support::SmallWorld again;
    StructureRecord& b = complex();
    b.linkSerials[1] += 1;
    b.hitPoints = 950;
    gPathFinder.spreadDamageMarks(MAIN, slot(201, 201));
    EXPECT_EQ(marks().size(), 1u);
}

TEST_F(DamageMarkTest, DamagedWallFramesFollowTheSurroundCode) {
    support::SmallWorld world;
    StructureRecord& a = complex(false);
    a.hitPoints = 0;
    // Codes 1-15 around the main structure's ring, in row order.
    std::vector<std::pair<int32_t, uint32_t>> walls;
    uint32_t code = 1;
    for (int32_t dy = -1; dy <= 4; ++dy) {
        for (int32_t dx = -1; dx <= 4; ++dx) {
            if (dx >= 0 && dx < 4 && dy >= 0 && dy < 4) continue;
            const int32_t s = slot(200 + dx, 200 + dy);
            gMapGrid.tileFlags2[s] |= code << TILE2_SURROUND_SHIFT;
            walls.emplace_back(s, code);
            code = code % 15 + 1;
        }
    }
    gPathFinder.spreadDamageMarks(MAIN, slot(201, 201));
    for (const auto& [s, c] : walls) {
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(s, &x, &y);
        const int32_t xm = x % 16;
        const int32_t ym = y % 16;
        const int32_t expected[16] = {105,     9 + xm, 40 - ym, 41 + xm, 72 - ym, 5, 6,        3,
                                      4,       1,      2,       7,       8,       73 + xm, 104 - ym, 105};
        EXPECT_EQ(gMapGrid.damageMark[s], 1) << x << "," << y;
        EXPECT_EQ(gMapGrid.spriteLayers[0].set[s], 58) << x << "," << y;
        EXPECT_EQ(gMapGrid.spriteLayers[0].frame[s], expected[c]) << "code " << c;
        EXPECT_EQ(gMapGrid.spriteLayers[1].set[s], 20);
        EXPECT_EQ(gMapGrid.spriteLayers[1].frame[s], 1);
    }
}

// Phase 2 runs one generation past the first without the wrap; the search
// after it wraps and no stale stamp counts.
TEST_F(DamageMarkTest, TheSecondPhaseAtTheGenerationLimitIsFollowedByAWrap) {
    support::SmallWorld world;
    StructureRecord& a = complex();
    a.hitPoints = 500;
    gPathFinder.generation = SEARCH_GENERATION_LIMIT - 1;
    gPathFinder.spreadDamageMarks(MAIN, slot(201, 201));
    EXPECT_EQ(gPathFinder.generation, SEARCH_GENERATION_LIMIT + 1);
    EXPECT_EQ(marks().size(), 20u);
    gPathFinder.setGolfFlagNear(300, 300, 1);
    EXPECT_EQ(gPathFinder.generation, 1);
    EXPECT_EQ(gMapGrid.generationStamps[slot(200, 200)], 0);
}

}  // namespace
