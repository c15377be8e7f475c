// Building at a tile: the build command's price, the ground it clears, the
// one structure a unique type allows, the corridor line across airlocks,
// and the commands that change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::ScopedStructureTypes;
using support::SmallWorld;
using support::testStructureType;

constexpr int32_t ITEM_CORRIDOR = 442;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_AIRLOCK = 98;
// A type with a build item of its own, its definition the test's.
constexpr int32_t TYPE_UNDER_TEST = 117;

int32_t structureAt(int32_t x, int32_t y) { return gMapGrid.structureIndex[MapView::tileToSlot(x, y)]; }
// A doomed structure still counts here, since its record is not free yet; liveOfType below leaves
// it out.
int32_t typeAt(int32_t x, int32_t y) {
    const StructureRecord* r = gStructureManager.structureAt(structureAt(x, y));
    return r != nullptr && r->state != STRUCTURE_FREE ? r->type() : 0;
}
int32_t liveOfType(int32_t owner, int32_t type) {
    int32_t n = 0;
    for (const StructureRecord& r : gStructureManager.records)
        n += isLiveState(r.state) && r.owner == owner && r.type() == type ? 1 : 0;
    return n;
}
// Counts doomed records as well, so a refused command that took a record and condemned it again
// would still show.
int32_t usedRecords() {
    int32_t n = 0;
    for (const StructureRecord& r : gStructureManager.records) n += r.state != STRUCTURE_FREE ? 1 : 0;
    return n;
}

// The world is made before the test's types are added and outlives them, as members go in reverse
// order. The definitions are built once for the suite; SetUp lays the test's corridor over the
// game's, so that its price is known.
struct BuildAtTile : testing::Test {
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        gGameMode.reset();
        types.add(TYPE_CORRIDOR, support::testCorridorType());
        // Corridors are laid only on ground their owner has seen.
        world.seeAll();
        gGameSession.players[1].credits = 100000;
    }
    void TearDown() override { gGameMode.reset(); }
    SmallWorld world{SmallWorld::StartedMap{}};
    ScopedStructureTypes types;
};

TEST_F(BuildAtTile, ACorridorLineBuildsUpToItsEndAndReplacesAnAirlockOnTheWay) {
    const int32_t airlock = SmallWorld::build(TYPE_AIRLOCK, 1, 206, 200);
    ASSERT_NE(airlock, 0);
    ASSERT_EQ(typeAt(206, 200), TYPE_AIRLOCK);
    gMapGrid.buildCorridorLine(1, 200, 200, 212, 200);
    // A piece covers 2 x 2 tiles, so the one placed at 211 also fills 212. A piece at 212 would
    // reach 213, which the next check finds empty.
    for (int32_t x = 200; x <= 212; ++x) EXPECT_EQ(typeAt(x, 200), TYPE_CORRIDOR) << x;
    EXPECT_EQ(typeAt(213, 200), 0) << "the end tile's piece is not built";
    EXPECT_EQ(liveOfType(1, TYPE_AIRLOCK), 0);
    // The freed slot may have been taken by a corridor piece, so neither the type nor the state
    // alone tells that the airlock is gone.
    EXPECT_EQ(gStructureManager.structureAt(airlock)->type() == TYPE_AIRLOCK &&
                  gStructureManager.structureAt(airlock)->state != STRUCTURE_FREE,
              false);
}

TEST_F(BuildAtTile, ACorridorLineStopsAtTheFirstPieceThePlayerCannotPay) {
    // The first placement lays its 2 x 2; each later one the two new tiles.
    const int32_t piece = support::testCorridorType().groupPrice;
    // Seven tiles' worth: the first placement takes four and leaves three, the second takes two
    // and leaves one, and the third needs two and is refused.
    gGameSession.players[1].credits = 4 * piece + 2 * piece + piece;
    gMapGrid.buildCorridorLine(1, 200, 200, 220, 200);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_UNPAID);
    EXPECT_EQ(typeAt(200, 200), TYPE_CORRIDOR);
    EXPECT_EQ(typeAt(201, 201), TYPE_CORRIDOR);
    EXPECT_EQ(typeAt(202, 200), TYPE_CORRIDOR) << "the second piece was paid";
    EXPECT_EQ(typeAt(203, 200), 0) << "the third was not";
    // The unpaid piece takes nothing: the odd tile's price is still there.
    EXPECT_EQ(gGameSession.players[1].credits, piece);
}

TEST_F(BuildAtTile, AUniqueTypeTakesThePlayersOlderOneOutFirst) {
    StructureTypeDef unique = testStructureType(3);
    unique.ownedPriceRule = 1;
    unique.price = 100;
    types.add(TYPE_UNDER_TEST, unique);
    const int32_t item = structureTypeToItemId(TYPE_UNDER_TEST);
    ASSERT_NE(item, 0);
    const int32_t first = gMapGrid.buildStructure(1, 200, 200, item, 3, 0, 0);
    // Built before player 1's second one, so that a removal that ignored the owner would take it
    // out too.
    const int32_t theirs = gMapGrid.buildStructure(2, 240, 240, item, 3, 0, -1);
    ASSERT_NE(first, 0);
    ASSERT_NE(theirs, 0);
    const int32_t second = gMapGrid.buildStructure(1, 220, 200, item, 3, 0, 0);
    ASSERT_NE(second, 0);
    // The older one is only condemned at this point: its record keeps its slot and can still be
    // read, but it has stopped operating. No world tick runs here to clear it away.
    EXPECT_EQ(gStructureManager.structureAt(first)->state, STRUCTURE_DOOMED);
    EXPECT_EQ(gStructureManager.structureAt(first)->operating, 0);
    EXPECT_TRUE(isLiveState(gStructureManager.structureAt(second)->state));
    EXPECT_TRUE(isLiveState(gStructureManager.structureAt(theirs)->state)) << "another player's stays";
    EXPECT_EQ(liveOfType(1, TYPE_UNDER_TEST), 1);
    // The record keeps the item it was ordered by, not only the type that the item led to.
    EXPECT_EQ(gStructureManager.structureAt(second)->buildItemId, item);
}

TEST_F(BuildAtTile, CommandsThatCannotBeBuiltChangeNothing) {
    StructureTypeDef plain = testStructureType(3);
    plain.price = 500;
    types.add(TYPE_UNDER_TEST, plain);
    const int32_t item = structureTypeToItemId(TYPE_UNDER_TEST);
    struct Case {
        const char* what;
        int32_t credits;
        int32_t x, y, item, size;
        int32_t blocked;
    };
    // The first row is one credit short of the price of 500 and is the only one refused as unpaid.
    // The others have credits to spare, so their refusal comes from the size, the item or the
    // place.
    const Case cases[] = {
        {"a build the player cannot pay", 499, 200, 200, item, 3, PLACEMENT_UNPAID},
        {"a size of 30", 100000, 200, 200, item, 30, PLACEMENT_BLOCKED},
        {"a size not the type's footprint", 100000, 200, 200, item, 2, PLACEMENT_BLOCKED},
        {"an item outside 350-549", 100000, 200, 200, 600, 3, PLACEMENT_BLOCKED},
        {"an item without a type", 100000, 200, 200, 349, 3, PLACEMENT_BLOCKED},
        {"a tile off the map", 100000, 2, 2, item, 3, PLACEMENT_BLOCKED},
        {"a footprint leaving the map", 100000, 498, 249, item, 3, PLACEMENT_BLOCKED},
        {"a tile far past the map", 100000, 70000, -5, item, 3, PLACEMENT_BLOCKED},
    };
    for (const Case& c : cases) {
        // Set again for each row, so that a charge made by one row cannot change the next one's
        // outcome.
        gGameSession.players[1].credits = c.credits;
        const int32_t before = usedRecords();
        EXPECT_EQ(gMapGrid.buildStructure(1, c.x, c.y, c.item, c.size, 0, 0), 0) << c.what;
        // The return value is 0 for each refusal; only this field tells an unpaid build from a
        // blocked one.
        EXPECT_EQ(gMapGrid.placementBlocked, c.blocked) << c.what;
        EXPECT_EQ(usedRecords(), before) << c.what;
        EXPECT_EQ(gGameSession.players[1].credits, c.credits) << c.what;
    }
    // The same build paid for stands and costs its price.
    gGameSession.players[1].credits = 500;
    // The first row's tile, item and size again, now with exactly the price: equal credits are
    // enough, and the refusals left the site free.
    EXPECT_NE(gMapGrid.buildStructure(1, 200, 200, item, 3, 0, 0), 0);
    EXPECT_EQ(gGameSession.players[1].credits, 0);
}

TEST_F(BuildAtTile, TheMapEditorBuildsWithoutAPrice) {
    StructureTypeDef plain = testStructureType(3);
    plain.price = 500;
    types.add(TYPE_UNDER_TEST, plain);
    // Set after SetUp's reset, and cleared by TearDown so that the editor's state does not reach
    // the next test.
    gGameMode.state = 12;
    gGameSession.players[1].credits = 0;
    EXPECT_NE(gMapGrid.buildStructure(1, 200, 200, structureTypeToItemId(TYPE_UNDER_TEST), 3, 0, 0), 0);
    // The price of 500 is neither asked for nor taken: the credits stay at 0 instead of going to
    // -500.
    EXPECT_EQ(gGameSession.players[1].credits, 0);
}

}  // namespace
