#pragma once
// The chore queue's test set-ups. One process has one queue, so a test of
// two machines plays them one after the other: the chores one machine
// issued are captured as they would go out and stored on the other.
#include <cstdint>
#include <vector>

namespace chore_test {

// A fresh process state: a one-player game in progress (game state 14,
// game running) at the tick.
void freshGame(int32_t tick = 100);

// The session of a network game between the players 1 and 2 (ids 1 and 2)
// with this machine as the player `local`, without a network: nothing is
// sent. Latency 0 unless given.
void sessionOf(int32_t local, int32_t latency = 0);

// Everything a chore would put on the wire.
struct SentChore {
    int32_t type = 0;
    int32_t dueTick = 0;
    uint32_t senderId = 0;
    std::vector<uint8_t> parameters;
};

// Issues a chore of the type from the request words given and captures what
// went out: the parameters of the ring slot it took, or of the direct
// buffer for an immediate chore, `size` bytes of them.
SentChore issueAndCapture(int32_t type, const std::vector<uint32_t>& words, int32_t size);

// Stores a captured chore on this machine as if it arrived from its sender.
int32_t deliver(const SentChore& chore);

// Runs the due chores, then one world tick's worth of the game tick.
void runTick();

}  // namespace chore_test
