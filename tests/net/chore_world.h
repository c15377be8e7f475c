#pragma once
// The world of the handler tests: a started map seen by every player, a
// one-player game at tick 100 with credits for players 1 and 2, and the
// ways a chore reaches its handler: queued for a player and run at its
// tick, issued on this machine of a session, or arrived from the peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "support/small_world.h"
#include "support/test_structure_types.h"

class ChoreWorld : public ::testing::Test {
public:
    static void SetUpTestSuite();
    void SetUp() override;

    // Runs a chore of the player at this tick as the queue runs it, with
    // the words given; the handler's result word.
    static int32_t run(int32_t type, std::initializer_list<uint32_t> words, int32_t player = 1);
    // The same chore issued on the player's own machine of a session and
    // run there.
    static int32_t issueHere(int32_t type, std::initializer_list<uint32_t> words, int32_t player);
    // The same chore as player 1's machine of a session receives it from
    // the player (id = slot).
    static int32_t fromPeer(int32_t type, std::initializer_list<uint32_t> words, int32_t player = 2);
    // Back to a one-player game of player 1.
    static void leaveSession();

    // The saved-data blocks as a save writes them, one CRC each.
    static std::string blocks();

    std::optional<support::SmallWorld> world;
    support::ScopedStructureTypes types;
};
