#pragma once
// The world of the in-game interface tests: a started map seen by every
// player, a one-player game of player 1 at tick 100 in game state 14 with
// credits, a fake clock, and the chores the interface issued read back
// from the chore ring with their request words.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "support/small_world.h"

struct IssuedChore {
    int32_t type = 0;
    std::array<uint32_t, 6> words = {};
};

class ScreenWorld : public ::testing::Test {
public:
    static void SetUpTestSuite();
    void SetUp() override;

    // The chores waiting in the ring, in the order they were issued.
    static std::vector<IssuedChore> issued();
    static std::vector<IssuedChore> issuedOfType(int32_t type);
    // Runs the due chores, then moves the game on one tick.
    static void runTick();
    // Clears the mouse's edges and buttons for the next frame.
    static void quietMouse();
    // The mouse over map tile (x, y): the view's hover and anchor tile.
    static void pointAtTile(int32_t x, int32_t y);

    platform::FakeClock clock;
    std::optional<platform::ScopedClock> clockGuard;
    std::optional<support::SmallWorld> world;
};
