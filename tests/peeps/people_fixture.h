#pragma once
// A fresh game with the definitions built and a small world under it, for
// the people tests.
#include <gtest/gtest.h>

#include <memory>

#include "app/definitions.h"
#include "peeps/peep_manager.h"
#include "support/game_reset.h"
#include "support/scripted_random.h"
#include "support/small_world.h"

namespace support {

class PeopleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        resetGame();
        world_ = std::make_unique<SmallWorld>();
    }

    SmallWorld& world() { return *world_; }
    static PeepRecord& peep(int32_t slot) { return gPeepManager.peeps[slot]; }
    static RobotRecord& robot(int32_t slot) { return gPeepManager.robots[slot]; }
    // A live peep of the kind at the tile.
    static int32_t place(int32_t kind, int32_t x, int32_t y, int32_t owner = 0) {
        const int32_t s = SmallWorld::placePeep(kind, x, y, owner);
        EXPECT_NE(s, 0);
        peep(s).state = PEEP_LIVE;
        return s;
    }
    // The main cursor gives these values, in order.
    static void scriptRandom(std::initializer_list<int16_t> values) { scriptMainRandom(values); }

private:
    std::unique_ptr<SmallWorld> world_;
};

}  // namespace support
