#pragma once
// The fixture of the structure tests: a reset game with its definitions
// built and a fresh small world of the full map, seen by every player.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"

class StructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        // The grid, the view and the structures fresh; the players see the
        // whole map, since corridors are laid only on seen ground.
        support::SmallWorld().seeAll();
    }

    using World = support::SmallWorld;
    StructureManager& m_ = gStructureManager;

    // A live, operating structure placed in the world, its centre worked out
    // and its job the type's worker job.
    static StructureRecord& putOperating(support::SmallWorld& world, int32_t slot, int32_t type, int32_t owner,
                                         int32_t x, int32_t y) {
        world.putStructure(slot, type, owner, x, y);
        StructureRecord& r = gStructureManager.records[slot];
        r.centreX = static_cast<uint16_t>(x + r.def()->footprint / 2);
        r.centreY = static_cast<uint16_t>(y + r.def()->footprint / 2);
        r.operating = 1;
        r.jobCode = static_cast<uint16_t>(r.def()->workerJob);
        return r;
    }
    // A colonist of player 1 working the structure in the activity, standing
    // at part k.
    static PeepRecord& placeWorker(int32_t slot, int32_t activity, int32_t k) {
        const int32_t peep = World::placePeep(1, 245, 245, 1);
        EXPECT_NE(peep, 0);
        PeepRecord& p = gPeepManager.peeps[peep];
        StructureRecord& r = World::structure(slot);
        r.workerIndex = static_cast<uint16_t>(peep);
        r.workerSerial = p.serial;
        p.activity = static_cast<uint16_t>(activity);
        p.walking = 0;
        p.partObject = static_cast<int16_t>(r.partIndex[k]);
        p.partObjectSerial = World::part(slot, k).serial;
        World::setPartOccupants(slot, k, peep);
        return p;
    }
};
