#pragma once
// What the fly tests share: a fresh game with the fly types built on a small
// world, scripted values of the random table and the cursor's steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace flytest {

// Tile (250, 250) lies in the middle of the map.
constexpr int32_t MID = 250 * 8 + 4;

class FlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildFlyTypeDefinitions();
        world_ = std::make_unique<support::SmallWorld>(500);
        // Not a step of ten: the pass keeps the hint where the test puts it.
        gGameSession.cycleStep = 1;
    }
    void TearDown() override { world_.reset(); }

    support::SmallWorld& world() { return *world_; }

    // A fly standing on the middle tile, k tiles further east.
    static int32_t fly(int32_t type, int32_t owner = 1, int32_t k = 0) {
        return gFlyPool.createFlyAt(owner, MID + 8 * k, MID, 20, type, 0);
    }
    static FlyRecord& rec(int32_t slot) { return gFlyPool.records[slot]; }

    // The values the next draws of the main cursor return, in order.
    static void script(std::initializer_list<int32_t> values) {
        RandomTable& t = gRandomTable;
        int32_t k = 0;
        for (int32_t v : values) {
            if (k == 0) {
                t.mainValue = static_cast<int16_t>(v);
            } else {
                t.values[(t.mainCursor + static_cast<uint32_t>(k) - 1) % RANDOM_TABLE_VALUES] = static_cast<int16_t>(v);
            }
            ++k;
        }
    }
    static uint32_t cursor() { return gRandomTable.mainCursor; }
    static int32_t stepsSince(uint32_t before) {
        return static_cast<int32_t>((cursor() + RANDOM_TABLE_VALUES - before) % RANDOM_TABLE_VALUES);
    }

    // The pool's records as bytes, to tell that nothing changed.
    static std::vector<uint8_t> poolBytes() {
        const auto* p = reinterpret_cast<const uint8_t*>(gFlyPool.records);
        return std::vector<uint8_t>(p, p + sizeof gFlyPool.records);
    }

private:
    std::unique_ptr<support::SmallWorld> world_;
};

}  // namespace flytest
