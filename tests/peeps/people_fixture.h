#pragma once
// A fresh game with the definitions built and a small world under it, for
// the people tests.
#include <gtest/gtest.h>

#include <memory>

#include "app/definitions.h"
#include "peeps/peep_manager.h"
#include "support/game_reset.h"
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

private:
    std::unique_ptr<SmallWorld> world_;
};

}  // namespace support
