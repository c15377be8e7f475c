#pragma once
// The fixture of the structure tests: a reset game with its definitions
// built and a fresh small world of the full map, seen by every player.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "structures/structure_manager.h"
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
};
