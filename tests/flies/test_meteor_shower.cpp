// Meteor showers: the interval, the start and the centre, the phases and
// the values each meteor draws.
#include <cstring>
#include <vector>

#include "fly_test_support.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

using flytest::FlyTest;

class MeteorShowers : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        // This option word is the interval between showers; 0 turns them off. At 1, the first
        // shower comes after 4800 updates.
        gGameSession.tail.gameOptionWords[5] = 1;
    }
    static MeteorShower& shower() { return gFlyPool.meteorShower; }
    // Returns the slots of type 7 flies that are not free, in ascending order. Slot 0 and the
    // slots from FLY_FIRST_EFFECT_SLOT up are not searched.
    static std::vector<int32_t> meteors() {
        std::vector<int32_t> out;
        for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s)
            if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].typeCopy() == 7) out.push_back(s);
        return out;
    }
    // A shower under way in a phase, its next meteor due now.
    static void underWay(int32_t phase) {
        // The countdown of 100 keeps a new shower from starting during a short test, and
        // meteorsLeft of 1 allows a single meteor. With driftToggle at 1 the next tick holds the
        // centre and the one after moves it.
        MeteorShower& m = shower();
        m.countdown = 100;
        m.phase = phase;
        m.phaseTicks = 50;
        m.nextMeteor = 0;
        m.meteorsLeft = 1;
        m.centreX = 2000;
        m.centreY = 2100;
        m.driftToggle = 1;
    }
};

TEST_F(MeteorShowers, NothingFallsWhileTheIntervalIsZero) {
    gGameSession.tail.gameOptionWords[5] = 0;
    // A meteor is due at once here, so the zero interval is all that can hold it back. The
    // countdown must freeze too, and no random value may be drawn.
    underWay(5);
    const uint32_t before = cursor();
    for (int32_t k = 0; k < 100; ++k) shower().update();
    EXPECT_EQ(shower().countdown, 100);
    EXPECT_TRUE(meteors().empty());
    EXPECT_EQ(stepsSince(before), 0);
}

TEST_F(MeteorShowers, TheFirstShowerStartsAfterTheIntervalAndDropsAMeteorAtOnce) {
    // Stops one update short of the start, which pins the wait to the exact tick: nothing after
    // 4800 updates, phase and first meteor together on the 4801st.
    for (int32_t k = 0; k < 4800; ++k) shower().update();
    EXPECT_EQ(shower().countdown, 1);
    EXPECT_EQ(shower().phase, 0);
    EXPECT_TRUE(meteors().empty());
    shower().update();
    EXPECT_EQ(shower().phase, 1) << "4801 ticks after the setting was seen";
    EXPECT_EQ(meteors().size(), 1u) << "its first meteor falls on its first tick";
}

TEST_F(MeteorShowers, AShowerDropsAtMost24MeteorsAndThenRests) {
    // At 1 the next update starts the shower, without the long wait.
    shower().countdown = 1;
    int32_t ticks = 0;
    // Phase 11 is the rest after the last meteor. The tick limit ends the loop if the phases never
    // get there.
    while (shower().phase != 11 && ticks < 3000) {
        shower().update();
        ++ticks;
    }
    ASSERT_EQ(shower().phase, 11);
    const size_t fallen = meteors().size();
    const int32_t countdown = shower().countdown;
    // The number of meteors depends on the random draws, so a range is checked instead of one
    // value.
    EXPECT_GE(fallen, 10u);
    EXPECT_LE(fallen, 24u);
    const uint32_t before = cursor();
    for (int32_t k = 0; k < 1000; ++k) shower().update();
    EXPECT_EQ(shower().phase, 11);
    EXPECT_EQ(meteors().size(), fallen);
    EXPECT_EQ(stepsSince(before), 0) << "a resting shower draws nothing";
    EXPECT_EQ(shower().countdown, countdown - 1000) << "the next countdown runs";
}

TEST_F(MeteorShowers, EachMeteorDrawsItsGapItsPointADiscardedValueAndItsParameter) {
    // ra is the discarded draw: 0 and 999 with the same rb both give parameter 1. rb decides
    // together with the phase: in phase 5, 4 and 3 give 1 but 2 gives 0.
    const struct {
        int32_t phase, ra, rb, parameter;
    } cases[] = {
        {1, 0, 32767, 0}, {5, 0, 4, 1}, {5, 999, 4, 1}, {5, 0, 3, 1}, {5, 0, 2, 0}, {4, 0, 3, 1},
    };
    for (const auto& c : cases) {
        gFlyPool.reset();
        underWay(c.phase);
        // Gap 7, point (+10, -40); then the meteor's frame and own value.
        script({6, 250, 200, c.ra, c.rb, 0, 0});
        const uint32_t before = cursor();
        shower().update();
        EXPECT_EQ(stepsSince(before), 5 + 2) << c.phase;
        const std::vector<int32_t> made = meteors();
        ASSERT_EQ(made.size(), 1u);
        const FlyRecord& m = rec(made[0]);
        EXPECT_EQ(m.parameter, c.parameter) << c.phase << " " << c.rb;
        EXPECT_EQ(m.startX, 2000 + 10);
        EXPECT_EQ(m.startY, 2100 - 40);
        EXPECT_EQ(m.startZ, 1000);
        // It comes down 500 pixels to the right of where it starts, 2510 here, on the same row,
        // while its height goes from 1000 to 0.
        EXPECT_EQ(m.destX, 2010 + 500);
        EXPECT_EQ(m.destY, 2060);
        EXPECT_EQ(m.destZ, 0);
        EXPECT_EQ(m.owner, 0);
        EXPECT_EQ(shower().nextMeteor, 7);
        EXPECT_EQ(shower().meteorsLeft, 0);
        EXPECT_EQ(shower().centreX, 2000) << "the first tick of the toggle holds the centre";
    }
}

TEST_F(MeteorShowers, TheCentreDriftsEverySecondTickAndAPhaseEndsOnItsOwnDraw) {
    underWay(2);
    // With no meteor left to drop, the new phase's length is the one thing that can draw a value,
    // so the step count below is exactly 1.
    shower().meteorsLeft = 0;
    // Two updates use up two of the three ticks and drift the centre once, by +1 and -1. The third
    // ends phase 2 and draws the next length, 41 + 1 = 42.
    shower().phaseTicks = 3;
    shower().update();
    shower().update();
    EXPECT_EQ(shower().centreX, 2001);
    EXPECT_EQ(shower().centreY, 2099);
    script({41});
    const uint32_t before = cursor();
    shower().update();
    EXPECT_EQ(stepsSince(before), 1);
    EXPECT_EQ(shower().phase, 3);
    EXPECT_EQ(shower().phaseTicks, 42);
    EXPECT_EQ(shower().meteorsLeft, 2);
}

TEST_F(MeteorShowers, TheCentreIsOneOfTheMissionPlayersStructuresOrAPointOfThePlayableArea) {
    world().putStructure(7, 11, 1, 300, 210);
    world().putStructure(8, 11, 2, 100, 100);
    shower().countdown = 1;
    // Playing as player 2, who also has a structure, shows that the choice does not follow the
    // local player.
    gMultiplayerManager.localPlayer = 2;
    // The pick, the phase ticks, then the meteor's five and its two.
    script({0, 10});
    uint32_t before = cursor();
    shower().update();
    EXPECT_EQ(stepsSince(before), 1 + 1 + 7);
    EXPECT_EQ(shower().centreX, 300 * 8 - 460) << "player 1's, whoever plays here";
    EXPECT_EQ(shower().centreY, 210 * 8 + 200);
    // The draw of 10 gives 11 ticks, and the starting update already spends one of them.
    EXPECT_EQ(shower().phaseTicks, 11 - 1);

    // No structures: a point inside the playable area.
    const int32_t sizes[] = {500, 200, 100};
    for (int32_t p : sizes) {
        gStructureManager.records[7].state = 0;
        gStructureManager.records[8].state = 0;
        // The playable area is a centred square of the 500-tile map. At 200 it starts at tile (500
        // - 200) / 2 = 150, so lo is 1200 and hi is 1200 + 199 * 8 = 2792.
        gMapGrid.playableSize = p;
        for (int32_t r : {0, 32767, 12345}) {
            shower() = MeteorShower{};
            shower().countdown = 1;
            script({r, 32767 - r, 50});
            before = cursor();
            shower().update();
            EXPECT_EQ(stepsSince(before), 2 + 1 + 7);
            const int32_t lo = (500 - p) / 2 * 8;
            const int32_t hi = lo + (p - 1) * 8;
            // With r = 12345 and p = 200: 12345 % 200 = 145, plus the border of 150 is tile 295,
            // which is pixel 2360.
            EXPECT_EQ(shower().centreX, (r % p + (500 - p) / 2) * 8);
            EXPECT_GE(shower().centreX, lo);
            EXPECT_LE(shower().centreX, hi);
            EXPECT_GE(shower().centreY, lo);
            EXPECT_LE(shower().centreY, hi);
        }
    }
}

TEST_F(MeteorShowers, TheSameShowerFallsWhoeverIsTheLocalPlayer) {
    std::vector<uint8_t> runs[2];
    MeteorShower states[2];
    const auto firstSerial = gGameMode.nextSerial;
    for (int32_t run = 0; run < 2; ++run) {
        const support::SmallWorld fresh(500);
        gGameMode.nextSerial = firstSerial;
        world().putStructure(7, 11, 1, 240, 240);
        world().putStructure(8, 11, 2, 260, 250);
        gFlyPool.reset();
        gRandomTable.reset(77);
        // The one input that differs between the runs; world, serials, random seed and interval
        // are set alike.
        gMultiplayerManager.localPlayer = run + 1;
        gGameSession.tail.gameOptionWords[5] = 1;
        shower().countdown = 1;
        for (int32_t k = 0; k < 300; ++k) {
            shower().update();
            gFlyPool.updateAll();
        }
        runs[run] = poolBytes();
        states[run] = shower();
    }
    // Reports the first differing byte as a slot and an offset in its record, which points to the
    // field; comparing whole vectors would just say they differ.
    for (size_t b = 0; b < runs[0].size(); ++b) {
        if (runs[0][b] == runs[1][b]) continue;
        ADD_FAILURE() << "slot " << b / sizeof(FlyRecord) << " byte " << b % sizeof(FlyRecord);
        break;
    }
    EXPECT_EQ(std::memcmp(&states[0], &states[1], sizeof(MeteorShower)), 0);
    // Makes sure a shower really ran, since two idle showers would also be equal.
    EXPECT_NE(states[0].phase, 0);
}

}  // namespace
