// The structures built in a dome are reached from the bridge: a colonist
// sent to any indoor structure walks from the bridge's floor, along the
// corridor and over the dome's floor to the tile it stands on to use or
// work it, also where that tile lies inside the structure's own footprint.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "peeps/peep_manager.h"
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
constexpr int32_t COLONIST = 1;
constexpr int32_t BRIDGE = 35;
constexpr int32_t LARGE_DOME = 125;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t GAME_STATE = 14;
// The eateries' use code; a colonist sent to eat starts on the walk code.
constexpr int32_t EAT_USE = 78;
constexpr int32_t EAT_WALK = 75;

// The base: the bridge, a large dome east of it and a corridor from the
// bridge's east ring into the dome, with the indoor structure in the dome.
constexpr int32_t BRIDGE_X = 220, BRIDGE_Y = 220;
constexpr int32_t DOME_X = 250, DOME_Y = 217;
constexpr int32_t CORRIDOR_ROW = 226;
constexpr int32_t INDOOR_X = 253, INDOOR_Y = 220;

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

using Tile = support::WalkTile;

// Where a colonist on the bridge's floor starts from.
constexpr Tile ON_THE_BRIDGE{226, 226};

class IndoorFloors : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void TearDown() override { gGameMode.reset(); }

    // A fresh world with the base built and `type` placed in the dome; the
    // type's main slot, 0 when any of it was refused.
    int32_t buildBaseWith(int32_t type) {
        world = std::make_unique<SmallWorld>(SmallWorld::StartedMap{});
        gGameMode.reset();
        gGameMode.state = GAME_STATE;
        world->seeAll();
        gGameSession.players[PLAYER].credits = 10000000;
        if (SmallWorld::build(BRIDGE, PLAYER, BRIDGE_X, BRIDGE_Y) == 0) return 0;
        if (SmallWorld::build(LARGE_DOME, PLAYER, DOME_X, DOME_Y) == 0) return 0;
        gMapGrid.buildCorridorLine(PLAYER, BRIDGE_X + 14, CORRIDOR_ROW, DOME_X, CORRIDOR_ROW);
        return SmallWorld::build(type, PLAYER, INDOOR_X, INDOOR_Y);
    }

    // The walker's path request from one tile to another, then the walk
    // along it with the live step test; true when it ends on the goal.
    bool walks(Tile from, Tile to) { return support::walksAlongPath(PLAYER, from, to); }

    // The tile a colonist on the bridge is sent to for an activity at the
    // structure, as the colonist's own approach chooses it.
    bool standTile(int32_t structure, int32_t activity, Tile* out) {
        PeepRecord* p = gPeepManager.peepRecord(SmallWorld::placePeep(COLONIST, ON_THE_BRIDGE.x, ON_THE_BRIDGE.y));
        if (p == nullptr) return false;
        p->targetIndex = static_cast<int16_t>(structure);
        p->targetSerial = gStructureManager.serialOf(structure);
        p->activity = static_cast<uint16_t>(activity);
        int32_t line = 0;
        int32_t chance = 0;
        return p->findStandTile(&out->x, &out->y, &line, &chance) == 1;
    }

    std::unique_ptr<SmallWorld> world;
};

// Every indoor type a colonist works or uses: the tile its approach
// chooses is walked to from the bridge. Where that tile lies inside the
// structure's own footprint (the beds, the eateries and bars, the library,
// the medical and counselling pods, the gyms and the leisure rooms, the
// control console, the lone social seat 140) only a floor footprint lets
// the walk in.
TEST_F(IndoorFloors, EveryIndoorStandTileIsWalkedToFromTheBridge) {
    std::vector<int32_t> reachedInside;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* d = structureTypeDef(type);
        if (d == nullptr || d->isInterior == 0) continue;
        std::vector<int32_t> activities;
        if (d->workerActivity != 0) activities.push_back(d->workerActivity);
        if (d->userActivity != 0) activities.push_back(d->userActivity == EAT_USE ? EAT_WALK : d->userActivity);
        if (activities.empty()) continue;
        SCOPED_TRACE(testing::Message() << "type " << type);
        const int32_t slot = buildBaseWith(type);
        ASSERT_NE(slot, 0) << "not built in the dome";
        for (const int32_t activity : activities) {
            SCOPED_TRACE(testing::Message() << "activity " << activity);
            Tile to;
            ASSERT_TRUE(standTile(slot, activity, &to)) << "no tile to stand on";
            EXPECT_TRUE(walks(ON_THE_BRIDGE, to)) << "no walk from the bridge to " << to.x - INDOOR_X << ", "
                                                  << to.y - INDOOR_Y << " of the footprint";
            const bool inside = to.x >= INDOOR_X && to.x < INDOOR_X + d->footprint && to.y >= INDOOR_Y &&
                                to.y < INDOOR_Y + d->footprint;
            if (inside) {
                reachedInside.push_back(type);
                EXPECT_NE(gMapGrid.tileFlags[slotOf(to.x, to.y)] & TILE_STRUCTURE_FLOOR, 0u);
            }
        }
    }
    // The walk inside a footprint was tried, not only the walks to tiles
    // around one.
    const std::vector<int32_t> expected = {36, 42, 46, 47, 48, 50, 52, 53, 55, 61, 62,
                                           63, 64, 65, 66, 105, 140, 145, 147, 148, 151};
    EXPECT_EQ(reachedInside, expected);
}

// The mess hall's diners walk to a tile beside it, but each is seated on a
// tile of the hall and walks off that seat, back to the bridge, after the
// meal.
TEST_F(IndoorFloors, AMessHallDinerWalksFromTheSeatBackToTheBridge) {
    const int32_t hall = buildBaseWith(MESS_HALL);
    ASSERT_NE(hall, 0);
    const Tile seat{INDOOR_X + 2, INDOOR_Y + 3};
    EXPECT_NE(gMapGrid.tileFlags[slotOf(seat.x, seat.y)] & TILE_STRUCTURE_FLOOR, 0u);
    EXPECT_TRUE(walks(seat, ON_THE_BRIDGE));
}

}  // namespace
