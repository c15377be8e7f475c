// The floors of a base built with the game's own structure types: the
// bridge, the corridor, the domes and the airlock lay walkable floor, the
// zones take a new floor in as it stands, and a dome joined to the bridge
// by a corridor line is walked from the bridge's floor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/path_walk.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

using support::SmallWorld;

constexpr int32_t PLAYER = 1;
constexpr int32_t BRIDGE = 35;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t AIRLOCK = 98;
constexpr int32_t SMALL_DOME = 123;
constexpr int32_t MEDIUM_DOME = 124;
constexpr int32_t LARGE_DOME = 125;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t GAME_STATE = 14;

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
int32_t zoneAt(int32_t x, int32_t y) { return gMapGrid.zoneMap[slotOf(x, y)]; }
bool floorAt(int32_t x, int32_t y) { return (gMapGrid.tileFlags[slotOf(x, y)] & TILE_STRUCTURE_FLOOR) != 0; }
int32_t typeAt(int32_t x, int32_t y) {
    const StructureRecord* r = gStructureManager.structureAt(gMapGrid.structureIndex[slotOf(x, y)]);
    return r != nullptr && isLiveState(r->state) ? r->type() : 0;
}

using Tile = support::WalkTile;

class BaseFloors : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        gGameMode.reset();
        gGameMode.state = GAME_STATE;
        world.seeAll();
        gGameSession.players[PLAYER].credits = 1000000;
    }
    void TearDown() override { gGameMode.reset(); }

    // The walker's path request from one tile to another, then the walk
    // along it with the live step test; true when it ends on the goal.
    // Every tile passed is kept in `passed`.
    bool walks(Tile from, Tile to) { return support::walksAlongPath(PLAYER, from, to, &passed); }

    SmallWorld world{SmallWorld::StartedMap{}};
    std::vector<Tile> passed;
};

// The types a base is walked through lay floor over their whole footprint.
TEST_F(BaseFloors, TheBridgeCorridorDomesAndAirlockAreFloor) {
    for (const int32_t type : {BRIDGE, CORRIDOR, AIRLOCK, SMALL_DOME, MEDIUM_DOME, LARGE_DOME}) {
        SCOPED_TRACE(type);
        const StructureTypeDef* d = structureTypeDef(type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->tag1003Value, 1);
    }
    const int32_t dome = SmallWorld::build(MEDIUM_DOME, PLAYER, 230, 230);
    ASSERT_NE(dome, 0);
    for (int32_t dy = 0; dy < 15; ++dy)
        for (int32_t dx = 0; dx < 15; ++dx) EXPECT_TRUE(floorAt(230 + dx, 230 + dy)) << dx << ", " << dy;
}

// Each new floor is in its zones the moment it stands: no wait for the
// periodic relabel. A solid structure keeps the periodic relabel, and the
// editor relabels on its own.
TEST_F(BaseFloors, ANewFloorIsInTheZonesAsItStands) {
    struct Case {
        int32_t type;
        int32_t state;
        bool relabelled;
    };
    const Case cases[] = {
        {BRIDGE, GAME_STATE, true},     {SMALL_DOME, GAME_STATE, true}, {AIRLOCK, GAME_STATE, true},
        {WAREHOUSE, GAME_STATE, false}, {BRIDGE, EDITOR_STATE, false},
    };
    int32_t x = 205;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " in state " << c.state);
        gGameMode.state = c.state;
        // The zones start clean, the periodic relabel far off.
        ASSERT_EQ(gPathFinder.relabelZones(1), 1);
        const StructureTypeDef* d = structureTypeDef(c.type);
        ASSERT_NE(d, nullptr);
        const int32_t slot = SmallWorld::build(c.type, PLAYER, x, 260);
        ASSERT_NE(slot, 0);
        const int32_t inside = d->footprint / 2;
        EXPECT_EQ(gPathFinder.zonesDirty == 0, c.relabelled);
        if (c.relabelled) {
            EXPECT_NE(zoneAt(x + inside, 260 + inside), 0) << "the new floor has no zone";
            EXPECT_EQ(gGameSession.tail.zoneRelabelCountdown, 200) << "the relabel restarts the period";
        }
        x += d->footprint + 4;
    }
    gGameMode.state = GAME_STATE;

    // A corridor line relabels once, after its last piece.
    ASSERT_EQ(gPathFinder.relabelZones(1), 1);
    gMapGrid.buildCorridorLine(PLAYER, 205, 290, 215, 290);
    EXPECT_EQ(typeAt(210, 290), CORRIDOR);
    EXPECT_EQ(gPathFinder.zonesDirty, 0);
    EXPECT_NE(zoneAt(210, 290), 0);
}

// A base joined by corridors is walked: from the bridge's floor along the
// corridor into the dome, on floor all the way. Without the corridor the
// two floors are not joined.
TEST_F(BaseFloors, ADomeJoinedToTheBridgeByACorridorIsWalkedFromTheBridge) {
    const int32_t bridge = SmallWorld::build(BRIDGE, PLAYER, 220, 220);
    const int32_t dome = SmallWorld::build(SMALL_DOME, PLAYER, 250, 222);
    ASSERT_NE(bridge, 0);
    ASSERT_NE(dome, 0);
    const Tile inBridge{226, 226};
    const Tile inDome{255, 227};
    ASSERT_TRUE(floorAt(inBridge.x, inBridge.y));
    ASSERT_TRUE(floorAt(inDome.x, inDome.y));
    EXPECT_FALSE(walks(inBridge, inDome)) << "two floors with no corridor between them are joined";

    // From the bridge's ring to the dome's, along one row.
    gMapGrid.buildCorridorLine(PLAYER, 234, 226, 250, 226);
    for (int32_t x = 234; x <= 249; ++x) EXPECT_EQ(typeAt(x, 226), CORRIDOR) << x;
    ASSERT_TRUE(walks(inBridge, inDome)) << "no walk from the bridge into the dome";
    for (const Tile& t : passed) EXPECT_TRUE(floorAt(t.x, t.y)) << "off the floor at " << t.x << ", " << t.y;
    EXPECT_TRUE(walks(inDome, inBridge)) << "no walk back";
}

}  // namespace
