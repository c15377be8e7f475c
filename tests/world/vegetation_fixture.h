#pragma once
// A small open world for the plants' behaviour and searches: every tile in
// one large movement zone, the kinds, animations, fly types and peep kinds
// built, a fixed random table, and plants put straight onto the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_types.h"
#include "gfx/animation_defs.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_kinds.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace vegtest {

class VegetationWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        world_.emplace(500);
        buildAnimationDefinitions();
        buildVegKindDefinitions();
        buildFlyTypeDefinitions();
        buildPeepKindDefinitions();
        gRandomTable.fill(1234);
        gGameMode.nextSerial = 100;
        gGameMode.state = 14;
        gGameSession.cycleStep = 0;
        // The plant settings of a new game.
        gGameSession.tail.gameOptionWords[GAME_OPTION_HYDROMORPHUS_MODE] = 1;
        gGameSession.tail.gameOptionWords[GAME_OPTION_LUPULUS_MODE] = 1;
        gGameSession.tail.gameOptionWords[GAME_OPTION_SPINEWEED_PACE] = 0;
        gGameSession.tail.gameOptionWord17 = 1;
        gPathFinder.tilesPerZone[1] = 100000;
        std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
    }

    static VegetationManager& m() { return gVegetationManager; }
    static int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    support::SmallWorld& world() { return *world_; }

    // A live record of the kind on (x, y) at a stage, named by its tile;
    // its creation's own update has run and is left behind.
    static VegRecord& plant(int32_t kind, int32_t x, int32_t y, int32_t stage = 0) {
        const int32_t size = VegetationManager::defOfKind(kind)->footprintSize;
        const int32_t n = m().createRecord(x, y, kind, size, 0, 0, stage);
        EXPECT_NE(n, 0);
        VegRecord& r = m().records[n];
        r.state = OBJECT_LIVE;
        r.growthStage = static_cast<int16_t>(stage);
        gMapGrid.vegIndex[r.cell] = static_cast<uint16_t>(n);
        return r;
    }
    // No peeps or robots, on the map either.
    static void clearPeeps() {
        gPeepManager.reset();
        std::fill_n(gMapGrid.peepCellHead, MAP_TILE_COUNT, static_cast<uint16_t>(0));
        std::fill_n(gMapGrid.robotCellHead, MAP_TILE_COUNT, static_cast<uint8_t>(0));
    }
    static int32_t indexOf(const VegRecord& r) { return static_cast<int32_t>(&r - m().records); }
    // The records of a kind in use, but the one given.
    static int32_t countKind(int32_t kind, const VegRecord* except = nullptr) {
        int32_t n = 0;
        for (const VegRecord& r : m().records)
            if (r.state != OBJECT_FREE && r.kind == kind && &r != except) ++n;
        return n;
    }

    std::optional<support::SmallWorld> world_;
};

}  // namespace vegtest
