// Where walkers stand to reach a structure: the rings around a footprint on
// a small map of a few movement zones, the repairs of an unreachable tile,
// the gardens' places and the free amenity place.
#include <functional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t TYPE = support::TEST_TYPE_A;
constexpr int32_t SX = 200;  // the structure's corner
constexpr int32_t SY = 200;

struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Tile&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tile& t) { return os << "(" << t.x << ", " << t.y << ")"; }

// The fixture's world: building on it changes the grid without starting
// a fresh one (constructing a SmallWorld resets the game).
support::SmallWorld* gWorld = nullptr;

class StructureRingTest : public StructureTest {
protected:
    StructureRingTest() { gWorld = &world_; }
    support::SmallWorld world_;

    void useFootprint(int32_t n) {
        StructureTypeDef def = support::testStructureType(n);
        def.interest = 95;
        def.userPartFirst = 1;
        def.userPartCount = 2;
        types_.add(TYPE, def);
        gWorld->putStructure(1, TYPE, 1, SX, SY);
    }
    // Zone z over the square, the zone counted with `tiles` tiles.
    static void zone(int32_t x, int32_t y, int32_t size, uint16_t z, uint32_t tiles) {
        gWorld->walkableSquare(x, y, size, z);
        gPathFinder.tilesPerZone[z] = tiles;
    }
    static StructureRecord& s() { return gStructureManager.records[1]; }
    static int32_t peepAt(int32_t x, int32_t y) { return World::placePeep(1, x, y, 1); }

    support::ScopedStructureTypes types_;
};

using Search = std::function<Tile(const StructureRecord&, int32_t peep)>;

Tile nearPeep(const StructureRecord& r, int32_t peep, int32_t ring) {
    Tile t;
    r.findRingTileNearPeep(peep, ring, &t.x, &t.y);
    return t;
}
Tile markedNearPeep(const StructureRecord& r, int32_t peep, int32_t ring) {
    Tile t;
    r.findMarkedRingTileNearPeep(peep, ring, &t.x, &t.y);
    return t;
}
Tile freeNearPeep(const StructureRecord& r, int32_t peep) {
    Tile t;
    r.findFreeRingTileNearPeep(peep, &t.x, &t.y);
    return t;
}
Tile connected(const StructureRecord& r) {
    Tile t;
    r.findConnectedRingTile(&t.x, &t.y);
    return t;
}
Tile nearBridge(const StructureRecord& r, int32_t ring) {
    Tile t;
    r.findRingTileNearBridge(ring, &t.x, &t.y);
    return t;
}
Tile nearTile(const StructureRecord& r, Tile from) {
    r.findRingTileNearTile(&from.x, &from.y);
    return from;
}
Tile fixTowardsPeep(const StructureRecord& r, int32_t peep, Tile given) {
    r.fixTileTowardsPeep(peep, &given.x, &given.y);
    return given;
}
Tile fixTowardsBridge(const StructureRecord& r, Tile given) {
    r.fixTileTowardsBridge(&given.x, &given.y);
    return given;
}

TEST_F(StructureRingTest, RingSearchesOverAFewZones) {
    struct Case {
        std::string name;
        int32_t footprint;
        Tile asker;
        std::function<void()> arrange;  // zones, flags, peeps; the asking peep is the first placed
        std::function<void(const StructureRecord&, int32_t)> check;
    };
    const std::vector<Case> cases = {
        {"a footprint of 1 searched with offset 1 looks at its own tile only", 1, {SX - 2, SY},
         [] { zone(SX - 3, SY - 3, 7, 1, 49); },
         [](const StructureRecord& r, int32_t p) {
             EXPECT_EQ(nearPeep(r, p, 1), (Tile{SX, SY}));
             // Offset 0 is the ring of eight around it; from the west the
             // nearest is the middle of the west side.
             EXPECT_EQ(nearPeep(r, p, 0), (Tile{SX - 1, SY}));
         }},
        {"the nearest linked tile wins, the first of equal distances in the table's order", 3, {SX - 4, SY + 1},
         [] { zone(SX - 5, SY - 5, 13, 1, 169); },
         [](const StructureRecord& r, int32_t p) {
             // The peep stands at (SX - 4, SY + 1): (SX - 1, SY + 1) is the nearest ring tile.
             EXPECT_EQ(nearPeep(r, p, 0), (Tile{SX - 1, SY + 1}));
             // From the centre the middles of the four sides tie; the top
             // row comes first in the table.
             EXPECT_EQ(nearTile(r, Tile{SX + 1, SY + 1}), (Tile{SX + 1, SY - 1}));
             EXPECT_EQ(connected(r), (Tile{SX + 3, SY + 3})) << "the last tile of the ring";
         }},
        {"a ring with every tile blocked gives (0, 0); the fixes keep a reachable tile", 3, {SX - 4, SY + 1},
         [] {
             zone(SX - 5, SY - 5, 13, 1, 169);
             gWorld->flag2Square(SX - 1, SY - 1, 5, 0x10000);
             gWorld->putStructure(2, 35, 1, SX + 40, SY);  // the bridge
         },
         [](const StructureRecord& r, int32_t p) {
             EXPECT_EQ(nearPeep(r, p, 0), Tile{});
             EXPECT_EQ(markedNearPeep(r, p, 0), Tile{});
             EXPECT_EQ(freeNearPeep(r, p), Tile{});
             EXPECT_EQ(connected(r), Tile{});
             EXPECT_EQ(nearBridge(r, 0), Tile{});
             EXPECT_EQ(nearTile(r, Tile{SX - 3, SY}), Tile{});
             EXPECT_EQ(fixTowardsPeep(r, p, Tile{SX - 3, SY - 3}), (Tile{SX - 3, SY - 3})) << "already reachable";
             EXPECT_EQ(fixTowardsPeep(r, p, Tile{SX + 30, SY + 30}), Tile{}) << "zone 0, nothing to replace it";
             EXPECT_EQ(fixTowardsBridge(r, Tile{SX + 30, SY + 30}), Tile{});
         }},
        {"with no linked tile the fallback takes the largest unlinked zone, its first tile", 3, {SX - 4, SY + 1},
         [] {
             zone(SX - 6, SY - 1, 5, 1, 25);      // the peep's zone, touching no ring tile
             zone(SX - 1, SY - 1, 5, 2, 10);      // the ring in zone 2 ...
             zone(SX + 3, SY - 1, 1, 3, 50);      // ... but for the last column, zone 3
             zone(SX + 3, SY, 1, 3, 50);
             gWorld->flagSquare(SX - 1, SY - 1, 5, TILE_STRUCTURE_FLOOR);
         },
         [](const StructureRecord& r, int32_t p) {
             EXPECT_EQ(nearPeep(r, p, 0), Tile{}) << "no fallback";
             EXPECT_EQ(markedNearPeep(r, p, 0), (Tile{SX + 3, SY - 1}));
             EXPECT_EQ(freeNearPeep(r, p), (Tile{SX + 3, SY})) << "walked backwards from the last entry";
             EXPECT_EQ(fixTowardsPeep(r, p, Tile{SX + 9, SY + 9}), Tile{}) << "the fix has no fallback";
         }},
        {"only floor tiles count for the marked search", 3, {SX - 4, SY + 1},
         [] {
             zone(SX - 5, SY - 5, 13, 1, 169);
             gWorld->flagSquare(SX + 3, SY + 3, 1, TILE_STRUCTURE_FLOOR);
         },
         [](const StructureRecord& r, int32_t p) {
             EXPECT_EQ(markedNearPeep(r, p, 0), (Tile{SX + 3, SY + 3}));
             // Offset -1 is the ring two tiles out.
             gWorld->flagSquare(SX - 2, SY - 2, 1, TILE_STRUCTURE_FLOOR);
             EXPECT_EQ(markedNearPeep(r, p, -1), (Tile{SX - 2, SY - 2}));
         }},
        {"another peep on the only reachable tile is refused; the asker's own tile is not", 3, {SX + 4, SY + 3},
         [] {
             zone(SX - 1, SY - 1, 5, 2, 25);
             zone(SX + 3, SY + 3, 1, 1, 9);
             zone(SX + 4, SY + 3, 3, 1, 9);
         },
         [](const StructureRecord& r, int32_t p) {
             // The asker stands on (SX + 4, SY + 3), the other on the only
             // reachable ring tile; the fallback gives a zone-2 tile.
             const int32_t other = peepAt(SX + 3, SY + 3);
             ASSERT_NE(other, 0);
             const Tile t = freeNearPeep(r, p);
             EXPECT_FALSE(t == (Tile{SX + 3, SY + 3}));
             EXPECT_EQ(gMapGrid.zoneMap[World::slot(t.x, t.y)], 2);
             EXPECT_EQ(nearPeep(r, p, 0), (Tile{SX + 3, SY + 3})) << "the plain search ignores peeps";
             // The asker on that tile itself may have it.
             const int32_t asker = other;
             EXPECT_EQ(freeNearPeep(r, asker), (Tile{SX + 3, SY + 3}));
         }},
        {"the bridge searches aim 8 right and 8 down of the bridge's corner", 3, {SX - 4, SY + 1},
         [] {
             zone(SX - 5, SY - 5, 13, 1, 169);
             gWorld->putStructure(2, 108, 1, SX + 2, SY - 30);  // a bridge site, reference (SX + 10, SY - 22)
             zone(SX + 10, SY - 22, 1, 1, 169);
         },
         [](const StructureRecord& r, int32_t) {
             EXPECT_EQ(nearBridge(r, 0), (Tile{SX + 3, SY - 1}));
             EXPECT_EQ(nearBridge(r, 1), (Tile{SX + 2, SY})) << "the footprint's own outer tiles";
             EXPECT_EQ(fixTowardsBridge(r, Tile{SX - 4, SY}), (Tile{SX - 4, SY})) << "linked: kept";
             EXPECT_EQ(fixTowardsBridge(r, Tile{SX + 30, SY + 30}), (Tile{SX + 3, SY - 1}));
             gStructureManager.records[2].state = STRUCTURE_FREE;
             EXPECT_EQ(nearBridge(r, 0), Tile{}) << "no bridge";
             EXPECT_EQ(fixTowardsBridge(r, Tile{SX - 4, SY}), Tile{});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useFootprint(c.footprint);
        c.arrange();
        const int32_t peep = peepAt(c.asker.x, c.asker.y);
        ASSERT_NE(peep, 0);
        c.check(s(), peep);
    }
}

TEST_F(StructureRingTest, GardenPlacesLieInTwoRowsThenColumnsWithAGap) {
    useFootprint(3);
    const int32_t peep = peepAt(SX - 4, SY);
    struct Place {
        int32_t spot;
        Tile tile;
    };
    const Place places[] = {
        {0, {SX, SY + 6}},         {13, {SX + 13, SY + 6}},   {14, {SX, SY + 7}},
        {27, {SX + 13, SY + 7}},   {28, {SX + 6, SY}},        {33, {SX + 6, SY + 5}},
        {34, {SX + 6, SY + 8}},    {51, {SX + 7, SY + 13}},   {52, {0, 0}},
        {-1, {0, 0}},              {400, {0, 0}},
    };
    for (const Place& p : places) {
        gPeepManager.peeps[peep].gardenSpot = static_cast<int16_t>(p.spot);
        Tile t;
        s().getSlotTileForPeep(peep, &t.x, &t.y);
        EXPECT_EQ(t, p.tile) << "place " << p.spot;
    }
}

TEST_F(StructureRingTest, AFreeAmenityPlaceNeedsALivePartWithNobodyInIt) {
    useFootprint(3);
    s().state = STRUCTURE_ACTIVE;
    // Part 1 is taken, part 2 never made.
    AnimObject& taken = gStructureManager.animObjects[7];
    taken.serial = 0x700;
    taken.userSlot = 4;
    s().partIndex[1] = 7;
    s().partSerial[1] = 0x700;
    EXPECT_EQ(m_.hasFreeAmenityPlace(1), 0);
    EXPECT_EQ(m_.hasFreeAmenityPlace(-1), 0);
    taken.userSlot = 0;
    taken.secondUserSlot = 2;
    EXPECT_EQ(m_.hasFreeAmenityPlace(1), 0) << "the second user word holds it too";
    taken.secondUserSlot = 0;
    EXPECT_EQ(m_.hasFreeAmenityPlace(1), 1);
    EXPECT_EQ(m_.hasFreeAmenityPlace(-1), 1);
    EXPECT_EQ(m_.hasFreeAmenityPlace(2), 0) << "another owner's";
    s().state = STRUCTURE_NEW;
    EXPECT_EQ(m_.hasFreeAmenityPlace(1), 0) << "only active structures";
    s().state = STRUCTURE_ACTIVE;
    taken.serial = 0x701;
    EXPECT_EQ(m_.hasFreeAmenityPlace(1), 0) << "a stale part is no place";
}

}  // namespace
