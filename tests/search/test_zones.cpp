// Movement zones and link groups: the labelling of small fixtures, the
// 999-zone limit, the relabel throttle, the zonesLinked truth table, and the
// link groups joined through airlock rings, past the 255 numbers a byte holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "search/path_finder.h"
#include "search/search_records.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"
#include "world/tile_direction.h"

namespace {

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
int32_t zoneAt(int32_t x, int32_t y) { return gMapGrid.zoneMap[slotOf(x, y)]; }

class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    static void relabel() {
        gPathFinder.rebuildAllPassability();
        ASSERT_EQ(gPathFinder.relabelZones(1), 1);
    }
};

TEST_F(ZoneTest, FloorsAndTheOutsideAreSeparateZones) {
    support::SmallWorld world;
    // A 10 x 10 dome, and a wall ring that cuts out a pocket of ground.
    world.flagSquare(240, 240, 10, TILE_STRUCTURE_FLOOR);
    world.flagSquare(300, 300, 5, TILE_BLOCKING);
    for (int32_t y = 301; y <= 303; ++y) {
        for (int32_t x = 301; x <= 303; ++x) gMapGrid.tileFlags[slotOf(x, y)] &= ~TILE_BLOCKING;
    }
    relabel();
    const int32_t outside = zoneAt(250, 250);
    const int32_t dome = zoneAt(245, 245);
    const int32_t pocket = zoneAt(302, 302);
    EXPECT_EQ(outside, 1);  // the first tile scanned is the outside's
    EXPECT_NE(dome, 0);
    EXPECT_NE(pocket, 0);
    EXPECT_EQ(std::set<int32_t>({outside, dome, pocket}).size(), 3u);
    EXPECT_EQ(gPathFinder.tilesPerZone[dome], 100u);
    EXPECT_EQ(gPathFinder.tilesPerZone[pocket], 9u);
    EXPECT_EQ(gPathFinder.tilesPerZone[outside], 123504u - 100 - 25);
    EXPECT_EQ(zoneAt(300, 300), 0);  // a wall
    EXPECT_EQ(gPathFinder.tilesPerZone[0], 0u);
    // No airlock: nothing links them.
    EXPECT_EQ(gPathFinder.zonesLinked(outside, dome), 0);
    EXPECT_EQ(gPathFinder.zonesDirty, 0);
}

TEST_F(ZoneTest, TileWithoutBitsIsAZoneOfItsOwn) {
    support::SmallWorld world;
    // Walled in on all eight sides; and a surround tile in the open, which
    // can start a zone but cannot be entered or left.
    world.flagSquare(200, 200, 3, TILE_BLOCKING);
    gMapGrid.tileFlags[slotOf(201, 201)] &= ~TILE_BLOCKING;
    world.flag2Square(260, 260, 1, 0x50000);
    relabel();
    for (const auto& tile : {std::pair{201, 201}, std::pair{260, 260}}) {
        const int32_t z = zoneAt(tile.first, tile.second);
        ASSERT_NE(z, 0);
        EXPECT_EQ(gPathFinder.tilesPerZone[z], 1u);
        EXPECT_EQ(gMapGrid.passability[slotOf(tile.first, tile.second)], 0);
    }
    EXPECT_NE(zoneAt(260, 260), zoneAt(261, 260));
}

TEST_F(ZoneTest, RegionsAfterThe999thKeepZoneZero) {
    support::SmallWorld world;
    // Walls everywhere but single tiles two apart in both directions.
    std::vector<int32_t> singles;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) == 0) gMapGrid.tileFlags[s] |= TILE_BLOCKING;
    }
    for (int32_t y = 0; y < MAP_ROWS; y += 2) {
        for (int32_t x = 0; x < MAP_SIZE; x += 2) {
            if (!isDiamondTile(x, y) || (gMapGrid.tileFlags[slotOf(x, y)] & TILE_OFF_MAP) != 0) continue;
            gMapGrid.tileFlags[slotOf(x, y)] &= ~TILE_BLOCKING;
            singles.push_back(slotOf(x, y));
        }
    }
    std::sort(singles.begin(), singles.end());
    ASSERT_GT(singles.size(), 1000u);
    relabel();
    for (size_t k = 0; k < singles.size(); ++k) {
        ASSERT_EQ(gMapGrid.zoneMap[singles[k]], k < 999 ? k + 1 : 0) << k;
    }
    EXPECT_EQ(gPathFinder.tilesPerZone[999], 1u);
    // A tile without a zone is connected to nothing, not even its own kind.
    EXPECT_EQ(gPathFinder.zonesLinked(gMapGrid.zoneMap[singles[1000]], gMapGrid.zoneMap[singles[1001]]), 0);
}

// The labelling of a textbook flood: a breadth-first queue of tiles named
// by their coordinates, seeds taken in slot order by the rules a seed obeys.
std::vector<uint16_t> textbookZones() {
    const MapGrid& g = gMapGrid;
    std::vector<uint16_t> zones(MAP_TILE_COUNT, 0);
    auto seeds = [&](int32_t s) {
        const uint32_t f = g.tileFlags[s];
        if (zones[s] != 0 || (f & TILE_ITEM) != 0) return false;
        if ((f & TILE_PLANT) != 0) return isPlantRecordEntry(g.vegIndex[s]) && plantLetsWalkersThrough(g.vegIndex[s]);
        return (f & TILE_BLOCKS_WALKING) == 0;
    };
    uint16_t zone = 1;
    for (int32_t s = 0; s < MAP_TILE_COUNT && zone < ZONE_LIMIT; ++s) {
        if (!seeds(s)) continue;
        std::deque<int32_t> queue{s};
        zones[s] = zone;
        while (!queue.empty()) {
            const int32_t t = queue.front();
            queue.pop_front();
            int32_t x = 0, y = 0;
            MapView::slotToTile(t, &x, &y);
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                if ((g.passability[t] & (1u << d)) == 0) continue;
                const int32_t n = MapView::tileToSlot(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d]);
                if (zones[n] != 0) continue;
                zones[n] = zone;
                queue.push_back(n);
            }
        }
        ++zone;
    }
    return zones;
}

TEST_F(ZoneTest, RelabelGivesTheTextbookFloodsZones) {
    support::SmallWorld world;
    // Walls, items, plants that block and plants walkers cross, and bits
    // that go one way only: open sides in every pattern.
    uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 16;
    };
    const int32_t bamboo = world.placePlant(VEG_BAMBOO, 230, 230);
    const int32_t crossed = world.placePlant(VEG_MOON_GRASS, 260, 260);
    ASSERT_NE(bamboo, 0);
    ASSERT_NE(crossed, 0);
    ASSERT_FALSE(plantLetsWalkersThrough(bamboo));
    ASSERT_TRUE(plantLetsWalkersThrough(crossed));
    ASSERT_NE(gMapGrid.tileFlags[slotOf(260, 260)] & TILE_PLANT, 0u);
    // The western half near the point where the ground falls apart into
    // pockets, its tiles losing sides at random; the eastern half open
    // ground with a few walls.
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) != 0) continue;
        int32_t x = 0, y = 0;
        MapView::slotToTile(s, &x, &y);
        const uint32_t r = next() % 100;
        if (r < (x < 250 ? 52u : 4u)) gMapGrid.tileFlags[s] |= TILE_BLOCKING;
        else if (r < (x < 250 ? 55u : 5u)) gMapGrid.tileFlags[s] |= TILE_ITEM;
    }
    gPathFinder.rebuildAllPassability();
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        int32_t x = 0, y = 0;
        MapView::slotToTile(s, &x, &y);
        if (x < 250 && s % 4 == 0) gMapGrid.passability[s] &= static_cast<uint8_t>(next());
    }
    ASSERT_EQ(gPathFinder.relabelZones(1), 1);
    const std::vector<uint16_t> expected = textbookZones();
    int32_t differing = 0;
    uint32_t counted[ZONE_LIMIT] = {};
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        differing += gMapGrid.zoneMap[s] != expected[s] ? 1 : 0;
        ++counted[expected[s]];
    }
    EXPECT_EQ(differing, 0);
    // Many regions, the one-way pockets among them.
    EXPECT_GT(std::count_if(std::begin(counted) + 1, std::end(counted), [](uint32_t n) { return n != 0; }), 100);
    for (int32_t z = 1; z < ZONE_LIMIT; ++z) ASSERT_EQ(gPathFinder.tilesPerZone[z], counted[z]) << z;
}

TEST_F(ZoneTest, ZonesLinkedTruthTable) {
    gPathFinder.zoneLinkGroup[3] = 7;
    gPathFinder.zoneLinkGroup[4] = 7;
    gPathFinder.zoneLinkGroup[5] = 9;
    struct Case {
        int32_t a, b, expected;
    } const cases[] = {
        {3, 3, 3}, {6, 6, 6}, {0, 3, 0}, {3, 0, 0}, {0, 0, 0}, {3, 4, 4}, {4, 3, 3},
        {3, 5, 0}, {6, 8, 0},  // two zones without groups
        {3, 6, 0},             // one of them without
        {3, 70000, 0}, {-1, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gPathFinder.zonesLinked(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST_F(ZoneTest, RelabelIsServedOncePer200Calls) {
    support::SmallWorld world;
    gPathFinder.rebuildAllPassability();
    EXPECT_EQ(gPathFinder.relabelZones(1), 1);
    EXPECT_EQ(gGameSession.tail.zoneRelabelCountdown, ZONE_RELABEL_PERIOD);
    // Dirty at once, but the next 199 calls are throttled.
    gPathFinder.zonesDirty = 1;
    for (int32_t k = 1; k < 200; ++k) ASSERT_EQ(gPathFinder.relabelZones(0), 0) << k;
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
    EXPECT_EQ(gPathFinder.relabelZones(0), 1);
    EXPECT_EQ(gPathFinder.zonesDirty, 0);
    // A period that ends clean relabels nothing and starts the next one.
    for (int32_t k = 1; k <= 200; ++k) ASSERT_EQ(gPathFinder.relabelZones(0), 0) << k;
    gPathFinder.zonesDirty = 1;
    for (int32_t k = 1; k < 200; ++k) ASSERT_EQ(gPathFinder.relabelZones(0), 0) << k;
    EXPECT_EQ(gPathFinder.relabelZones(0), 1);
    // A forced call restarts the period.
    for (int32_t k = 0; k < 50; ++k) gPathFinder.relabelZones(0);
    EXPECT_EQ(gPathFinder.relabelZones(1), 1);
    gPathFinder.zonesDirty = 1;
    for (int32_t k = 1; k < 200; ++k) ASSERT_EQ(gPathFinder.relabelZones(0), 0) << k;
    EXPECT_EQ(gPathFinder.relabelZones(0), 1);
}

TEST_F(ZoneTest, ServedRelabelFollowsTheMap) {
    support::SmallWorld world;
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    EXPECT_EQ(zoneAt(100, 250), zoneAt(400, 250));
    // A wall across the whole of row 250 parts north and south.
    for (int32_t x = 0; x < MAP_SIZE; ++x) {
        gMapGrid.tileFlags[slotOf(x, 250)] |= TILE_BLOCKING;
        gPathFinder.updatePassabilityAround(250, slotOf(x, 250));
    }
    gPathFinder.zonesDirty = 1;
    int32_t calls = 1;
    while (gPathFinder.relabelZones(0) == 0) ++calls;
    EXPECT_EQ(calls, ZONE_RELABEL_PERIOD);
    EXPECT_NE(zoneAt(250, 249), zoneAt(250, 251));
    EXPECT_EQ(zoneAt(250, 250), 0);
}

// ---- Link groups ------------------------------------------------------------------

// A 2 x 2 airlock whose origin is the given tile.
AirlockOrigin airlockAt(int32_t x, int32_t y) { return {x, y, slotOf(x, y)}; }

TEST_F(ZoneTest, DomeWithOneAirlockIsLinkedToTheOutside) {
    support::SmallWorld world;
    world.flagSquare(240, 240, 10, TILE_STRUCTURE_FLOOR);
    relabel();
    // The airlock on the dome's left side: its ring reaches the ground outside.
    const AirlockOrigin airlock = airlockAt(240, 244);
    gPathFinder.linkAirlockRings(&airlock, 1);
    const int32_t dome = zoneAt(245, 245), outside = zoneAt(200, 200);
    EXPECT_NE(dome, outside);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[dome], 1);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[outside], 1);
    EXPECT_EQ(gPathFinder.zonesLinked(outside, dome), dome);
    EXPECT_EQ(gPathFinder.zonesLinked(dome, outside), outside);
    // An airlock deep inside the dome reaches no other zone.
    const AirlockOrigin inner = airlockAt(244, 244);
    gPathFinder.linkAirlockRings(&inner, 1);
    EXPECT_EQ(gPathFinder.zonesLinked(outside, dome), 0);
}

TEST_F(ZoneTest, DomeBetweenTwoRegionsJoinsThemAll) {
    support::SmallWorld world;
    // A wall along column 250 parts west and east, and the dome stands in
    // its gap: its floor seals the gap too.
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        if (isDiamondTile(250, y) && (y < 245 || y > 255)) gMapGrid.tileFlags[slotOf(250, y)] |= TILE_BLOCKING;
    }
    world.flagSquare(245, 245, 11, TILE_STRUCTURE_FLOOR);
    relabel();
    const int32_t west = zoneAt(200, 250), east = zoneAt(300, 250), dome = zoneAt(248, 248);
    ASSERT_EQ(std::set<int32_t>({west, east, dome}).size(), 3u);
    const AirlockOrigin airlocks[] = {airlockAt(245, 250), airlockAt(254, 250)};
    gPathFinder.linkAirlockRings(airlocks, 2);
    EXPECT_NE(gPathFinder.zonesLinked(west, east), 0);
    EXPECT_NE(gPathFinder.zonesLinked(east, dome), 0);
    EXPECT_NE(gPathFinder.zonesLinked(west, dome), 0);
    // The second airlock's dome already carries the first one's group, and
    // the east side joins it.
    EXPECT_EQ(gPathFinder.zoneLinkGroup[west], 1);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[east], 1);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[dome], 1);
}

// 300 small domes, each with its own airlock onto the northern ground, and
// a few onto the southern ground behind a wall: the northern ones take more
// new group numbers than a byte holds.
TEST_F(ZoneTest, ManyDomesKeepTheirLinksPast255Groups) {
    support::SmallWorld world;
    for (int32_t x = 0; x < MAP_SIZE; ++x) {
        if (isDiamondTile(x, 250)) gMapGrid.tileFlags[slotOf(x, 250)] |= TILE_BLOCKING;
    }
    std::vector<AirlockOrigin> north, south;
    for (int32_t k = 0; k < 300; ++k) {
        const int32_t x = 190 + 4 * (k % 30), y = 150 + 4 * (k / 30);
        world.flagSquare(x, y, 2, TILE_STRUCTURE_FLOOR);
        north.push_back(airlockAt(x, y));
    }
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t x = 220 + 6 * k, y = 300;
        world.flagSquare(x, y, 2, TILE_STRUCTURE_FLOOR);
        south.push_back(airlockAt(x, y));
    }
    relabel();
    // In slot order the southern airlocks come between and after the northern ones.
    std::vector<AirlockOrigin> airlocks(north.begin(), north.begin() + 150);
    airlocks.insert(airlocks.end(), south.begin(), south.begin() + 3);
    airlocks.insert(airlocks.end(), north.begin() + 150, north.end());
    airlocks.insert(airlocks.end(), south.begin() + 3, south.end());
    gPathFinder.linkAirlockRings(airlocks.data(), static_cast<int32_t>(airlocks.size()));

    const int32_t northGround = zoneAt(250, 100), southGround = zoneAt(250, 400);
    const uint8_t northGroup = gPathFinder.zoneLinkGroup[northGround];
    const uint8_t southGroup = gPathFinder.zoneLinkGroup[southGround];
    EXPECT_NE(northGroup, 0);
    EXPECT_NE(southGroup, 0);
    EXPECT_NE(northGroup, southGroup);
    for (const AirlockOrigin& a : north) {
        const int32_t dome = gMapGrid.zoneMap[a.cell];
        ASSERT_NE(dome, northGround);
        ASSERT_NE(gPathFinder.zonesLinked(dome, northGround), 0) << a.tileX << "," << a.tileY;
        ASSERT_EQ(gPathFinder.zonesLinked(dome, southGround), 0);
    }
    for (const AirlockOrigin& a : south) {
        ASSERT_NE(gPathFinder.zonesLinked(gMapGrid.zoneMap[a.cell], southGround), 0);
        ASSERT_EQ(gPathFinder.zonesLinked(gMapGrid.zoneMap[a.cell], northGround), 0);
    }
    EXPECT_EQ(gPathFinder.zonesLinked(northGround, southGround), 0);
}

// Zones painted straight into the map: airlock k joins zones 2k + 1 (its
// origin) and 2k + 2 (its ring), and no two airlocks share a zone, so every
// group stays in use. The 256th finds no number left.
TEST_F(ZoneTest, AirlocksPastTheLastFreeGroupLinkNothing) {
    support::SmallWorld world;
    std::vector<AirlockOrigin> airlocks;
    for (int32_t k = 0; k < 260; ++k) {
        const int32_t x = 150 + 5 * (k % 40), y = 150 + 5 * (k / 40);
        for (int32_t dy = -1; dy <= 2; ++dy) {
            for (int32_t dx = -1; dx <= 2; ++dx) {
                gMapGrid.zoneMap[slotOf(x + dx, y + dy)] = static_cast<uint16_t>(2 * k + 2);
            }
        }
        gMapGrid.zoneMap[slotOf(x, y)] = static_cast<uint16_t>(2 * k + 1);
        airlocks.push_back(airlockAt(x, y));
    }
    ::testing::internal::CaptureStderr();
    gPathFinder.linkAirlockRings(airlocks.data(), static_cast<int32_t>(airlocks.size()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (int32_t k = 0; k < 260; ++k) {
        const int32_t origin = 2 * k + 1, ring = 2 * k + 2;
        EXPECT_EQ(gPathFinder.zonesLinked(origin, ring) != 0, k < 255) << k;
        // Never a link to another airlock's zones.
        const int32_t other = k == 0 ? 4 : 2;
        EXPECT_EQ(gPathFinder.zonesLinked(origin, other), 0) << k;
    }
    EXPECT_EQ(gPathFinder.zoneLinkGroup[2 * 255 + 1], 0);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[2 * 255 + 2], 0);
    // Said once, however many airlocks were left out.
    EXPECT_NE(said.find("link groups"), std::string::npos);
    EXPECT_EQ(said.find("link groups"), said.rfind("link groups"));
}

// Once groups have merged, their numbers are free again for new groups.
TEST_F(ZoneTest, FreedGroupNumbersAreTakenAgainLowestFirst) {
    support::SmallWorld world;
    // 256 airlocks, each of a zone of its own, all onto one ring zone, then
    // one airlock between two zones of their own.
    std::vector<AirlockOrigin> airlocks;
    for (int32_t k = 0; k < 257; ++k) {
        const int32_t x = 150 + 5 * (k % 40), y = 150 + 5 * (k / 40);
        const uint16_t ring = k < 256 ? 900 : 950;
        for (int32_t dy = -1; dy <= 2; ++dy) {
            for (int32_t dx = -1; dx <= 2; ++dx) gMapGrid.zoneMap[slotOf(x + dx, y + dy)] = ring;
        }
        gMapGrid.zoneMap[slotOf(x, y)] = static_cast<uint16_t>(k + 1);
        airlocks.push_back(airlockAt(x, y));
    }
    gPathFinder.linkAirlockRings(airlocks.data(), static_cast<int32_t>(airlocks.size()));
    // The first 255 took new numbers and merged into the last of them; the
    // 256th took 1, the lowest free, and merged the 255 zones into it; the
    // 257th takes 2.
    for (int32_t k = 0; k < 256; ++k) ASSERT_NE(gPathFinder.zonesLinked(k + 1, 900), 0) << k;
    EXPECT_EQ(gPathFinder.zoneLinkGroup[900], 1);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[257], 2);
    EXPECT_EQ(gPathFinder.zoneLinkGroup[950], 2);
    EXPECT_EQ(gPathFinder.zonesLinked(257, 900), 0);
}

}  // namespace
