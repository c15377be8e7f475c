// The small floods of creatures, flies and computer players: what each one
// examines (as taken or as discovered), what it accepts, its limit and what
// it leaves in the result fields.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/definitions.h"
#include "app/random_table.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

// The centre of the 500-row diamond. Targets planted up to 40 tiles to its side still lie well
// inside their row, so a miss comes from the rule under test and not from the map's edge.
constexpr int32_t SX = 250;
constexpr int32_t SY = 250;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t PLAIN = 6;
// The placement helper is given a corner tile, while the searches work from a point inside the
// structure. The corner (SX - 20, SY - 20) puts this kind's centre 7 tiles further in, at (SX -
// 13, SY - 13); for TRACK_HOME the corner SX - 4 gives the seed SX.
constexpr int32_t BRIDGE = 35;
constexpr int32_t TRACK_HOME = 100;

// The searches work on globals (gPathFinder, gMapGrid, gPeepManager), so a test that needs
// untouched ground halfway through calls SetUp() again instead of undoing its changes.
class CreatureSearchTest : public ::testing::Test {
public:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        // On a repeated call the new world is built before the assignment destroys the previous
        // one.
        world_ = std::make_unique<SmallWorld>();
    }
    static int32_t slot(int32_t x, int32_t y) { return SmallWorld::slot(x, y); }
    static int32_t start() { return slot(SX, SY); }
    std::unique_ptr<SmallWorld> world_;
};

// Levels count from 1 at the start tile, so a tile four straight steps away has level 5. Because
// tiles are judged on discovery, a limit of 4 already reports it: expanding a level-4 tile
// discovers it.
TEST_F(CreatureSearchTest, TheNearestUnexploredTileIsExaminedWhenDiscovered) {
    PathFinder& f = gPathFinder;
    // The result fields are filled with 77 before each call, so a 0 read afterwards proves that
    // the search itself cleared them.
    auto ask = [&](int32_t level) {
        f.unexploredX = f.unexploredY = f.unexploredSlot = 77;
        return f.findNearestUnexploredTile(SX, SY, level);
    };
    // Started on an unseen tile, the seed is never examined: its first
    // neighbour (up) is reported.
    EXPECT_EQ(ask(100), 1);
    EXPECT_EQ(f.unexploredX, SX);
    EXPECT_EQ(f.unexploredY, SY - 1);
    EXPECT_EQ(f.unexploredSlot, slot(SX, SY - 1));

    // A seen diamond of radius 3: the nearest unseen tiles lie at level 5,
    // discovered while the level-4 tiles are expanded.
    for (int32_t dy = -3; dy <= 3; ++dy) {
        // Keeps |dx| + |dy| at 3 or less: row dy = -3 gets one tile, row 0 gets seven, 25 in all.
        const int32_t reach = 3 - (dy < 0 ? -dy : dy);
        for (int32_t dx = -reach; dx <= reach; ++dx) gMapGrid.fogOf(3)[slot(SX + dx, SY + dy)] = 220;
    }
    // With limit 3 the outer tiles of the seen diamond, at level 4, are discovered but not
    // expanded, so the unseen ring behind them stays undiscovered.
    EXPECT_EQ(ask(3), 0);
    EXPECT_EQ(f.unexploredSlot, 0) << "cleared first";
    EXPECT_EQ(f.unexploredX, 0);
    EXPECT_EQ(ask(4), 1) << "player 3's sight counts: the search has no player";
    // The straight-step distance of the reported tile, 4, which puts it just outside the seen
    // diamond of radius 3.
    EXPECT_EQ((f.unexploredX > SX ? f.unexploredX - SX : SX - f.unexploredX) +
                  (f.unexploredY > SY ? f.unexploredY - SY : SY - f.unexploredY),
              4);
    EXPECT_EQ(f.unexploredX, SX) << "straight up is discovered first";
    EXPECT_EQ(f.unexploredY, SY - 4);

    support::seeEverything();
    EXPECT_EQ(ask(100), 0) << "a fully seen region";
    EXPECT_EQ(f.unexploredSlot, 0);
    EXPECT_EQ(f.findNearestUnexploredTile(-5, 3, 100), 0) << "a start off the map";
}

TEST_F(CreatureSearchTest, OwnFloorTilesUpToTheFirstTileOfLevel26) {
    support::putTargetStructure(*world_, 40, PLAIN, 2, 100, 250);  // the floor's record, far away
    // A row plants one tile and asks for one player. Levels are steps + 1, so SY - 25 and SX + 25
    // both lie at level 26; the search still judges the first tile it takes there, which is the
    // one straight up, and then stops.
    struct Row {
        const char* what;
        int32_t x, y;
        uint32_t flags;
        int32_t player;
        bool found;
    } rows[] = {
        {"a floor tile of the player", SX + 3, SY, TILE_STRUCTURE_FLOOR, 2, true},
        {"another player's floor", SX + 3, SY, TILE_STRUCTURE_FLOOR, 1, false},
        {"a solid tile of it", SX + 3, SY, TILE_STRUCTURE_FLOOR | TILE_STRUCTURE_SOLID, 2, false},
        {"not a structure floor", SX + 3, SY, 0, 2, false},
        {"the first tile of level 26 is examined", SX, SY - 25, TILE_STRUCTURE_FLOOR, 2, true},
        {"a later tile of level 26 is not", SX + 25, SY, TILE_STRUCTURE_FLOOR, 2, false},
        {"level 27", SX, SY - 26, TILE_STRUCTURE_FLOOR, 2, false},
        {"the start itself", SX, SY, TILE_STRUCTURE_FLOOR, 2, true},
    };
    // Every row points its tile at structure 40 and takes the pointer and the flags away again at
    // the end, so the rows can share one world. Ownership comes from that record, not from where
    // the structure stands.
    for (const Row& r : rows) {
        gMapGrid.tileFlags[slot(r.x, r.y)] |= r.flags;
        support::putFloor(40, r.x, r.y, 1);
        // The expected slot is 0 on a hit as well as on a miss: this search reports through
        // chosenX and chosenY and leaves the slot cleared, so a caller must not read it.
        gPathFinder.chosenSlot = 77;
        EXPECT_EQ(gPathFinder.findOwnFloorTile(SX, SY, r.player), r.found ? 1 : 0) << r.what;
        EXPECT_EQ(gPathFinder.chosenX, r.found ? r.x : 0) << r.what;
        EXPECT_EQ(gPathFinder.chosenY, r.found ? r.y : 0) << r.what;
        EXPECT_EQ(gPathFinder.chosenSlot, 0) << r.what;
        gMapGrid.tileFlags[slot(r.x, r.y)] &= ~r.flags;
        support::putFloor(0, r.x, r.y, 1);
    }
}

TEST_F(CreatureSearchTest, AlienChickensAndKind51PeepsAlongTheOccupantChain) {
    // Makes a chicken that passes all three conditions (activity 5114, not taken, not walking), so
    // a row below can break exactly one of them and show that it alone causes the refusal.
    auto chicken = [](int32_t x, int32_t y) {
        const int32_t s = SmallWorld::placePeep(PEEP_KIND_ALIEN_CHICKEN, x, y, 0);
        PeepRecord& p = gPeepManager.peeps[s];
        p.activity = 5114;
        p.takenByCraft = 0;
        p.walking = 0;
        return s;
    };
    // The lambdas capture nothing and therefore convert to plain function pointers.
    struct Row {
        const char* what;
        void (*change)(PeepRecord&);
        bool found;
    } rows[] = {
        {"waiting to be picked up", [](PeepRecord&) {}, true},
        {"doing something else", [](PeepRecord& p) { p.activity = 5113; }, false},
        {"already taken by a craft", [](PeepRecord& p) { p.takenByCraft = 1; }, false},
        {"walking", [](PeepRecord& p) { p.walking = 1; }, false},
    };
    for (const Row& r : rows) {
        SetUp();
        const int32_t c = chicken(SX + 4, SY + 2);
        r.change(gPeepManager.peeps[c]);
        // Zeroed here so that a miss reads as 0. Peep slots in use start at 1, so 0 cannot be
        // mistaken for a found chicken.
        gPathFinder.foundPeep = 0;
        EXPECT_EQ(gPathFinder.findNearestAlienChicken(start(), 2), r.found ? 1 : 0) << r.what;
        EXPECT_EQ(gPathFinder.foundPeep, r.found ? c : 0) << r.what;
    }
    // Behind the head of the tile's list; and at level 18 but not 19.
    SetUp();
    // Another peep shares the tile with the chicken, so the search has to walk the tile's list and
    // compare each occupant instead of looking at one entry. The tile is 17 steps away, level 18.
    SmallWorld::placePeep(1, SX + 17, SY, 2);
    const int32_t second = chicken(SX + 17, SY);
    ASSERT_NE(gMapGrid.peepCellHead[slot(SX + 17, SY)], 0);
    EXPECT_EQ(gPathFinder.findNearestAlienChicken(start(), 2), 1);
    EXPECT_EQ(gPathFinder.foundPeep, second);
    SetUp();
    // 18 steps away is level 19, one past the last level searched.
    chicken(SX + 18, SY);
    EXPECT_EQ(gPathFinder.findNearestAlienChicken(start(), 2), 0);

    // Area marks around the start stop player 1's craft only.
    SetUp();
    const int32_t c = chicken(SX + 4, SY);
    // Draws a closed square of 16 marked tiles at distance 2 around the start; the corners are
    // written twice. The chicken at distance 4 lies outside, so reaching it means stepping across
    // the marks.
    for (int32_t d = -2; d <= 2; ++d) {
        gMapGrid.areaMark[slot(SX + d, SY - 2)] = gMapGrid.areaMark[slot(SX + d, SY + 2)] = 1;
        gMapGrid.areaMark[slot(SX - 2, SY + d)] = gMapGrid.areaMark[slot(SX + 2, SY + d)] = 1;
    }
    EXPECT_EQ(gPathFinder.findNearestAlienChicken(start(), 1), 0);
    EXPECT_EQ(gPathFinder.findNearestAlienChicken(start(), 2), 1);
    EXPECT_EQ(gPathFinder.foundPeep, c);

    // The kind-51 search reads the kind copy, clears the pick fields and stops past level 40.
    SetUp();
    // 39 steps to the left is level 40, the last one searched; the same creature at SX - 40
    // further down is at level 41 and is missed.
    const int32_t hidden = SmallWorld::placePeep(PEEP_KIND_HIDDEN_CREATURE, SX - 39, SY, 0);
    gPathFinder.pickX = gPathFinder.pickY = gPathFinder.pickSlot = 5;
    EXPECT_EQ(gPathFinder.findNearestKind51Peep(SX, SY), 1);
    EXPECT_EQ(gPathFinder.foundPeep, hidden);
    EXPECT_EQ(gPathFinder.pickX + gPathFinder.pickY + gPathFinder.pickSlot, 0);
    // Only the copy is changed and the peep keeps its real kind, so the miss that follows shows
    // which of the two fields decides.
    gPeepManager.peeps[hidden].kindCopy = 1;
    EXPECT_EQ(gPathFinder.findNearestKind51Peep(SX, SY), 0);
    SetUp();
    SmallWorld::placePeep(PEEP_KIND_HIDDEN_CREATURE, SX - 40, SY, 0);
    EXPECT_EQ(gPathFinder.findNearestKind51Peep(SX, SY), 0);
}

// The rating starts at 1 and one protoraptor within reach brings it to 0. Placed 3 tiles to the
// side it has level 4, so a limit of 10 counts it and a limit of 3 does not.
TEST_F(CreatureSearchTest, ProtoraptorsTakeRoom) {
    EXPECT_EQ(gPathFinder.rateProtoraptorRoom(start(), 10), 1) << "1 and nothing around";
    SmallWorld::placePeep(PEEP_KIND_PROTORAPTOR, SX + 3, SY, 0);
    EXPECT_EQ(gPathFinder.rateProtoraptorRoom(start(), 10), 0);
    EXPECT_EQ(gPathFinder.rateProtoraptorRoom(start(), 3), 1) << "beyond the level (four-way: level 4)";
}

TEST_F(CreatureSearchTest, ATileNearPlayer1sBaseTakesOneDraw) {
    // A fixed seed makes the table repeatable, and the tests below read the coming value before
    // each call to work out which tile it must choose.
    gRandomTable.fill(99);
    const uint32_t cursor = gRandomTable.mainCursor;
    // No bridge of player 1: at once, whatever the asker.
    support::putTargetStructure(*world_, 10, BRIDGE, 2, SX - 20, SY - 20);
    // Plants a tile that would qualify, so the refusal can only come from the missing bridge of
    // player 1; player 2's bridge does not count.
    gMapGrid.baseDistance[1][slot(SX + 1, SY)] = 10;
    EXPECT_EQ(gPathFinder.pickTileNearPlayerBase(SX, SY), 0);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);

    // Player 1's bridge, centred at (SX - 13, SY - 13).
    support::putTargetStructure(*world_, 11, BRIDGE, 1, SX - 20, SY - 20);
    // The first three entries must stay in flood order, because the drawn value is used as an
    // index into the candidates as collected. A diagonal step costs one level here, so (-3, -3) is
    // at level 4. The last three each break one rule; for example SX + 17 is 30 columns from the
    // bridge's centre at SX - 13.
    struct Tile {
        int32_t x, y, distance;
        uint32_t flags;
    } tiles[] = {
        {SX + 1, SY, 10, 0},             // level 2: a candidate
        {SX, SY + 2, 9, 0},              // level 3: a candidate
        {SX - 3, SY - 3, 11, 0},         // level 4: a candidate
        {SX + 5, SY, 12, 0},             // base distance 12
        {SX, SY - 5, 10, TILE_BLOCKING}, // not free
        {SX + 17, SY, 10, 0},            // 30 from the bridge's centre
    };
    for (const Tile& t : tiles) {
        gMapGrid.baseDistance[1][slot(t.x, t.y)] = static_cast<int16_t>(t.distance);
        gMapGrid.tileFlags[slot(t.x, t.y)] |= t.flags;
    }
    for (int32_t draw = 0; draw < 6; ++draw) {
        // mainValue is the value the next draw will use, so it has to be read before the call. A
        // value of 7, for instance, gives 7 % 3 = 1 and so the second tile.
        const int32_t expected = gRandomTable.mainValue % 3;
        const uint32_t before = gRandomTable.mainCursor;
        EXPECT_EQ(gPathFinder.pickTileNearPlayerBase(SX, SY), 1);
        // The cursor wraps at the end of the table, hence the modulo.
        EXPECT_EQ(gRandomTable.mainCursor, (before + 1) % RANDOM_TABLE_VALUES) << "one draw";
        EXPECT_EQ(gPathFinder.chosenX, tiles[expected].x);
        EXPECT_EQ(gPathFinder.chosenY, tiles[expected].y);
    }
    // No candidate: no draw.
    for (int32_t k = 0; k < 3; ++k) gMapGrid.baseDistance[1][slot(tiles[k].x, tiles[k].y)] = 0;
    const uint32_t before = gRandomTable.mainCursor;
    EXPECT_EQ(gPathFinder.pickTileNearPlayerBase(SX, SY), 0);
    EXPECT_EQ(gRandomTable.mainCursor, before);

    // At most 20: a ring of 24 candidates, the last four never drawn.
    std::vector<int32_t> ring;
    // The 5 x 5 square without its middle gives 24 candidates: 8 at distance 1 and 16 at distance
    // 2. The list is full after 20, so it holds the 8 near ones and the first 12 of the others.
    for (int32_t d = -2; d <= 2; ++d) {
        for (int32_t e = -2; e <= 2; ++e) {
            if (d == 0 && e == 0) continue;
            gMapGrid.baseDistance[1][slot(SX + d, SY + e)] = 10;
        }
    }
    for (int32_t draw = 0; draw < 40; ++draw) {
        const int32_t expected = gRandomTable.mainValue % 20;
        ASSERT_EQ(gPathFinder.pickTileNearPlayerBase(SX, SY), 1);
        // The 8 tiles of level 2 come first, then level 3 in flood order.
        const int32_t dx = gPathFinder.chosenX - SX;
        const int32_t dy = gPathFinder.chosenY - SY;
        // The larger of the two offsets, plus 1 for the start's own level: (2, -1) gives level 3.
        // Index 0 to 7 must therefore land on level 2 and index 8 to 19 on level 3.
        const int32_t level = 1 + (std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy));
        EXPECT_EQ(level, expected < 8 ? 2 : 3);
    }
}

// The flood numbers the marked tiles from the home's seed, so the tile k steps along has level k +
// 1. The fly then walks down those levels three tiles at a time: from offset 10 over 7 and 4 to 1,
// and from offset 11 over 8 and 5 to 2. One more step would leave the track, so the walk ends
// there.
TEST_F(CreatureSearchTest, TheMarkedTrackLeadsDownInStepsOfThree) {
    const int32_t home = support::putTargetStructure(*world_, 12, TRACK_HOME, 1, SX - 4, SY - 4);
    ASSERT_NE(home, 0);
    // The track: from the home's seed (SX, SY) eastwards 20 tiles.
    for (int32_t k = 0; k <= 20; ++k) SmallWorld::flags(SX + k, SY) |= 0x100;
    PathFinder& f = gPathFinder;
    EXPECT_EQ(f.findMarkedTileRoute(1, SX + 10, SY), 1);
    EXPECT_EQ(f.chosenX, SX + 1) << "three tiles at a time while the level falls";
    EXPECT_EQ(f.chosenY, SY);
    EXPECT_EQ(f.findMarkedTileRoute(1, SX + 11, SY), 1);
    EXPECT_EQ(f.chosenX, SX + 2);

    // Each row takes away one condition for a route: a lower level to go to, a marked tile under
    // the fly, or a home belonging to the player.
    struct Row {
        const char* what;
        int32_t player, x, y;
    } none[] = {
        {"every step goes up from the seed", 1, SX, SY},
        {"the fly off the track", 1, SX + 10, SY + 1},
        {"no home of the player", 2, SX + 10, SY},
    };
    for (const Row& r : none) {
        // Filled with 5 so that the zeros expected below prove that a failed search clears all
        // three fields.
        f.chosenX = f.chosenY = f.chosenSlot = 5;
        EXPECT_EQ(f.findMarkedTileRoute(r.player, r.x, r.y), 0) << r.what;
        EXPECT_EQ(f.chosenX, 0) << r.what;
        EXPECT_EQ(f.chosenY, 0) << r.what;
        EXPECT_EQ(f.chosenSlot, 0) << r.what;
    }
    // Seeded elsewhere, whatever the player; the limit past the fly's tile
    // is its level + 2, so the far end of the track stays unreached.
    EXPECT_EQ(f.findMarkedTileRouteNear(3, SX + 10, SY, SX + 20, SY), 1);
    // Seeded at offset 20 the levels fall eastwards, so the fly at offset 10 goes over 13 and 16
    // to 19; 22 would be off the track.
    EXPECT_EQ(f.chosenX, SX + 19);
    // Counted from the seed at offset 20 the fly has level 11, which makes the limit 13. The tile
    // at offset 7 has level 14: it was stamped when offset 8 was expanded, but it is not expanded
    // itself, so offset 6 stays unstamped.
    EXPECT_EQ(gMapGrid.generationStamps[slot(SX + 7, SY)], f.generation) << "level 14, discovered";
    EXPECT_NE(gMapGrid.generationStamps[slot(SX + 6, SY)], f.generation) << "level 14 is past the limit of 13";
    // A track off to the side: the best of the four walks wins.
    for (int32_t k = 1; k <= 9; ++k) SmallWorld::flags(SX + 10, SY + k) |= 0x100;
    // From 9 tiles below the seed the walk goes 9, 6, 3, 0 and ends exactly on the seed.
    EXPECT_EQ(f.findMarkedTileRouteNear(3, SX + 10, SY + 9, SX + 10, SY), 1);
    EXPECT_EQ(f.chosenX, SX + 10);
    EXPECT_EQ(f.chosenY, SY);
}

TEST_F(CreatureSearchTest, RodentsLandOnTheNearestStructureFloorTiles) {
    struct Floor {
        int32_t x, y;
    } floors[] = {{SX + 6, SY}, {SX + 2, SY}, {SX, SY + 4}, {SX - 8, SY}, {SX + 1, SY + 1}};
    // Every structure needs a number of its own, so the counter runs on through the later blocks.
    // The floors are listed out of distance order (6, 2, 4, 8 and 1 steps), so the result has to
    // get its order from the flood.
    int32_t s = 60;
    for (const Floor& fl : floors) {
        support::putTargetStructure(*world_, s++, CORRIDOR, 1, fl.x, fl.y);
        SmallWorld::flags(fl.x, fl.y) |= TILE_STRUCTURE_FLOOR;
    }
    // A structure tile without the floor bit takes none.
    support::putTargetStructure(*world_, s++, CORRIDOR, 1, SX - 1, SY);
    // Collects the tiles of all peeps in use; state 0 marks an unused slot, and pixels divide by 8
    // to give tiles. The list is in slot order, so comparing it with the taken order also relies
    // on new peeps getting rising slots.
    auto rodents = [] {
        std::vector<std::pair<int32_t, int32_t>> at;
        for (int32_t p = 1; p < PEEP_SLOTS; ++p) {
            const PeepRecord& r = gPeepManager.peeps[p];
            if (r.state == 0) continue;
            EXPECT_EQ(r.kind, PEEP_KIND_RODENT);
            EXPECT_EQ(r.owner, 0);
            EXPECT_EQ(r.height, 8);
            at.emplace_back(r.pixelX / 8, r.pixelY / 8);
        }
        return at;
    };
    gPathFinder.spawnRodentsInStructures(SX, SY, 3);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{SX + 1, SY + 1}, {SX + 2, SY}, {SX, SY + 4}};
    EXPECT_EQ(rodents(), expected) << "in taken order, one a tile";

    SetUp();
    for (const Floor& fl : floors) {
        support::putTargetStructure(*world_, s++, CORRIDOR, 1, fl.x, fl.y);
        SmallWorld::flags(fl.x, fl.y) |= TILE_STRUCTURE_FLOOR;
    }
    gPathFinder.spawnRodentsInStructures(SX, SY, 10);
    EXPECT_EQ(rodents().size(), 5u) << "fewer where fewer tiles are reachable";
    SetUp();
    // The start tile itself qualifies, so the count of 0 has to be checked before the first tile
    // is used, or one rodent would appear.
    support::putTargetStructure(*world_, 60, CORRIDOR, 1, SX, SY);
    SmallWorld::flags(SX, SY) |= TILE_STRUCTURE_FLOOR;
    gPathFinder.spawnRodentsInStructures(SX, SY, 0);
    EXPECT_TRUE(rodents().empty()) << "asked for none";
}

TEST_F(CreatureSearchTest, MembersTheRunningGameDoesNotCall) {
    PathFinder& f = gPathFinder;
    // The peep's own tile, or a free one.
    const int32_t other = SmallWorld::placePeep(1, SX, SY, 1);
    // The tile is occupied, yet it is accepted because the occupant is the peep asked for. With
    // other + 1 the same occupant makes it not free, and the search moves on.
    EXPECT_EQ(f.findTileOfPeepOrFreeTile(other, SX, SY), 1);
    EXPECT_EQ(f.chosenSlot, start());
    EXPECT_EQ(f.findTileOfPeepOrFreeTile(other + 1, SX, SY), 1);
    EXPECT_EQ(f.chosenX, SX);
    EXPECT_EQ(f.chosenY, SY - 1) << "the first free neighbour (up)";
    // The neighbours are tried in the order up, right, down. With a presence bit above and an item
    // to the right, the tile below is the first one left.
    gMapGrid.presenceBits[slot(SX, SY - 1)] = 1;
    SmallWorld::flags(SX + 1, SY) |= TILE_ITEM;
    EXPECT_EQ(f.findTileOfPeepOrFreeTile(other + 1, SX, SY), 1);
    EXPECT_EQ(f.chosenX, SX);
    EXPECT_EQ(f.chosenY, SY + 1) << "a unit's presence and an item tile are passed";

    // Inside a structure: the seed's structure only, within zones.
    SetUp();
    // The start is the structure's top left corner, so the tile above belongs to no part of it.
    // The walkable square laid around both leaves the structure's outline as the reason for
    // refusing that tile.
    support::putTargetStructure(*world_, 70, PLAIN, 1, SX, SY);
    const int32_t guest = SmallWorld::placePeep(1, SX, SY, 1);
    world_->walkableSquare(SX - 2, SY - 2, 8);
    EXPECT_EQ(f.findTileOfPeepOrFreeTileInStructure(guest + 1, SX, SY), 1);
    EXPECT_EQ(f.chosenX, SX + 1);
    EXPECT_EQ(f.chosenY, SY) << "up lies outside the structure";
    // Zone 0 shuts out the tile that was just accepted, so the next neighbour in order, the one
    // below, is chosen.
    gMapGrid.zoneMap[slot(SX + 1, SY)] = 0;
    EXPECT_EQ(f.findTileOfPeepOrFreeTileInStructure(guest + 1, SX, SY), 1);
    EXPECT_EQ(f.chosenX, SX);
    EXPECT_EQ(f.chosenY, SY + 1);

    // Room free of plants: the limit passed, or an enclosure.
    SetUp();
    EXPECT_EQ(f.hasRoomFreeOfPlants(5, SX, SY), 1);
    // A closed wall at distance 3 leaves a 5 x 5 room. Its farthest corners are four straight
    // steps away, level 5, so no tile inside passes the limit of 5 and the answer turns to 0.
    for (int32_t d = -3; d <= 3; ++d) {
        SmallWorld::flags(SX + d, SY - 3) |= TILE_BLOCKING;
        SmallWorld::flags(SX + d, SY + 3) |= TILE_BLOCKING;
        SmallWorld::flags(SX - 3, SY + d) |= TILE_BLOCKING;
        SmallWorld::flags(SX + 3, SY + d) |= TILE_BLOCKING;
    }
    EXPECT_EQ(f.hasRoomFreeOfPlants(5, SX, SY), 0) << "the queue empties inside the walls";
    EXPECT_EQ(f.hasRoomFreeOfPlantsAnyGround(5, SX, SY), 1) << "any ground is entered";

    // The last tile beside the map's edge, through the passability bits.
    SetUp();
    // The two end tiles of a row are marked off the map, so x = 2 is the first playable tile of
    // row 250. From x = 4 it is two steps away, level 3, just within the first limit.
    world_->walkableSquare(2, SY - 3, 6);
    f.pickX = f.pickY = f.pickSlot = 0;
    f.findLastTileBesideEdge(0, 3, 4, SY);
    EXPECT_EQ(f.pickX, 2) << "only (2, 250) is taken beside the row end";
    EXPECT_EQ(f.pickY, SY);
    f.findLastTileBesideEdge(0, 5, 4, SY);
    EXPECT_EQ(f.pickSlot, slot(f.pickX, f.pickY));
    EXPECT_NE(f.pickY, SY) << "the flood went on past the first";
    bool beside = false;
    // Directions with even numbers are the straight ones, so this asks whether one of the four
    // direct neighbours is off the map.
    for (int32_t d = 0; d < 8; d += 2) {
        beside = beside || (SmallWorld::flags(f.pickX + TILE_DIRECTION_DX[d], f.pickY + TILE_DIRECTION_DY[d]) & TILE_OFF_MAP) != 0;
    }
    EXPECT_TRUE(beside);
    world_->walkableSquare(2, SY - 3, 6);
    // Without bits on the start no step can leave it, and the start itself is not beside the edge,
    // so the pick fields keep the zeros set here.
    gMapGrid.passability[slot(4, SY)] = 0;
    f.pickX = f.pickY = f.pickSlot = 0;
    f.findLastTileBesideEdge(0, 5, 4, SY);
    EXPECT_EQ(f.pickSlot, 0) << "only through the passability bits";

    // This test places no flies, so the answer is 0 for none.
    EXPECT_EQ(f.findFlyNear(0, SX, SY, 10, 0), 0);
}

}  // namespace
