// Hover mines around their attractor: the places they take from its
// counter, their orbit, the attack and its end, and what becomes of them
// when the attractor goes.
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/game_mode.h"
#include "fly_test_support.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

constexpr int32_t TILE = MID / 8;
constexpr int32_t ATTRACTOR = 78;
constexpr int32_t HOME = 9;
constexpr int32_t RAPTOR = 47;

class HoverMines : public FlyTest {
protected:
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }

    // An attractor of player 1 with its top-left tile at the middle, and n
    // mines waiting over its centre as it makes them.
    std::vector<int32_t> attractorWithMines(int32_t n) {
        world().putStructure(HOME, ATTRACTOR, 1, TILE, TILE);
        StructureRecord& home = gStructureManager.records[HOME];
        std::vector<int32_t> mines;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t fly = gFlyPool.createFlyAt(1, centreX(), centreY(), 178, 39, 0);
            units::setHoverMine(fly, home, k);
            mines.push_back(fly);
        }
        home.mineCount = static_cast<int16_t>(n);
        return mines;
    }
    static int32_t footprint() { return structureTypeDef(ATTRACTOR)->footprint; }
    static int32_t centreX() { return (TILE * 2 + footprint()) * 4; }
    static int32_t centreY() { return (TILE * 2 + footprint()) * 4; }

    // One world tick as far as the mines see it: the attractor keeps the
    // count of the last tick and starts counting again, then the flies run.
    static void tick() {
        StructureRecord& home = gStructureManager.records[HOME];
        home.mineCountShown = home.mineCount;
        home.mineCount = 0;
        gFlyPool.updateAll();
        ++gGameMode.gameTick;
    }
    static int32_t explosionsSince(uint32_t serial) {
        int32_t n = 0;
        for (const FlyRecord& r : gFlyPool.records)
            if (r.state != FLY_FREE && r.serial >= serial && r.typeCopy() >= 13 && r.typeCopy() <= 20) ++n;
        return n;
    }
};

TEST_F(HoverMines, ThreeMinesOrbit120DegreesApartOnARadiusOf12) {
    const std::vector<int32_t> mines = attractorWithMines(3);
    tick();
    std::set<std::pair<int32_t, int32_t>> offsets;
    std::set<int32_t> places;
    for (int32_t m : mines) {
        const FlyRecord& f = rec(m);
        offsets.insert({f.destX - centreX(), f.destY - centreY()});
        places.insert(f.typeI16(FLY_WORD_PLACE_NUMBER));
        EXPECT_EQ(f.destZ, 208);
    }
    // Due south, then 120 and 240 degrees on, each truncated toward zero
    // (the single-precision cosine of 240 degrees lies just above -0.5).
    EXPECT_EQ(offsets, (std::set<std::pair<int32_t, int32_t>>{{0, 12}, {-10, -6}, {10, -5}}));
    EXPECT_EQ(places, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(gStructureManager.records[HOME].mineCount, 3) << "each counted itself";

    // They stay about their places.
    for (int32_t t = 0; t < 300; ++t) tick();
    for (int32_t m : mines) {
        const FlyRecord& f = rec(m);
        ASSERT_EQ(f.typeCopy(), 39);
        EXPECT_EQ(f.subState(), 1);
        EXPECT_LE(std::abs(f.pixelX - f.destX), 6);
        EXPECT_LE(std::abs(f.pixelY - f.destY), 6);
        EXPECT_LE(f.headingSpeed, 1.01f);
    }
}

TEST_F(HoverMines, AMineAloneWaitsOverTheCentreAndTheCounterClampsItsPlace) {
    const std::vector<int32_t> mines = attractorWithMines(1);
    tick();
    EXPECT_EQ(rec(mines[0]).destX, centreX());
    EXPECT_EQ(rec(mines[0]).destY, centreY());
    // More mines than the attractor counted last tick: the later ones share
    // the last place.
    StructureRecord& home = gStructureManager.records[HOME];
    const int32_t second = gFlyPool.createFlyAt(1, centreX(), centreY(), 178, 39, 0);
    units::setHoverMine(second, home, 5);
    home.mineCountShown = 1;
    home.mineCount = 0;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(mines[0]).typeI16(FLY_WORD_PLACE_NUMBER), 0);
    EXPECT_EQ(rec(second).typeI16(FLY_WORD_PLACE_NUMBER), 0);
    EXPECT_EQ(home.mineCount, 2);
}

TEST_F(HoverMines, TheFadeCounterDropsOnEvenTicks) {
    const std::vector<int32_t> mines = attractorWithMines(1);
    rec(mines[0]).fadeCounter = 31;
    gGameMode.gameTick = 10;
    tick();  // 10
    tick();  // 11
    tick();  // 12
    EXPECT_EQ(rec(mines[0]).fadeCounter, 29);
}

TEST_F(HoverMines, AMineWhoseAttractorIsDemolishedExplodesUnlessItIsAttacking) {
    PeepRecord& raptor = gPeepManager.peeps[support::SmallWorld::placePeep(RAPTOR, TILE + 6, TILE + 6, 2)];
    raptor.state = OBJECT_LIVE;
    raptor.hitPoints = 100000;
    const std::vector<int32_t> mines = attractorWithMines(3);
    tick();
    rec(mines[0]).subState() = 0;
    FlyRecord& attacker = rec(mines[2]);
    attacker.subState() = 2;
    attacker.targetKind = FLY_TARGET_PEEP;
    attacker.targetSlot = raptor.slot;
    attacker.targetSerial = raptor.serial;
    gStructureManager.records[HOME].state = STRUCTURE_FREE;
    const uint32_t before = gGameMode.nextSerial;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(mines[0]).state, FLY_REMOVED) << "on its way to its place";
    EXPECT_EQ(rec(mines[1]).state, FLY_REMOVED) << "orbiting";
    EXPECT_GE(explosionsSince(before), 2);
    EXPECT_EQ(attacker.state, FLY_LIVE);
    EXPECT_EQ(attacker.subState(), 2);
    EXPECT_EQ(attacker.destX, raptor.tileX * 8) << "it keeps after its target";
}

TEST_F(HoverMines, AnAttackingMineWithoutATargetExplodes) {
    const std::vector<int32_t> mines = attractorWithMines(1);
    tick();
    rec(mines[0]).subState() = 2;
    const uint32_t before = gGameMode.nextSerial;
    tick();
    EXPECT_EQ(rec(mines[0]).state, FLY_REMOVED);
    EXPECT_GE(explosionsSince(before), 1);
}

TEST_F(HoverMines, AnAttackingMineThatLosesItsTargetLooksForTheBestOneItSees) {
    world().seeAll(1).walkableSquare(TILE - 20, TILE - 20, 40);
    PeepRecord& raptor = gPeepManager.peeps[support::SmallWorld::placePeep(RAPTOR, TILE + 8, TILE + 3, 2)];
    raptor.state = OBJECT_LIVE;
    const std::vector<int32_t> mines = attractorWithMines(1);
    tick();
    FlyRecord& f = rec(mines[0]);
    f.subState() = 2;
    f.targetKind = FLY_TARGET_PEEP;
    f.targetSlot = raptor.slot;
    f.targetSerial = raptor.serial + 1;  // gone
    tick();
    ASSERT_EQ(f.state, FLY_LIVE);
    EXPECT_EQ(f.targetKind, FLY_TARGET_PEEP);
    EXPECT_EQ(f.targetSlot, raptor.slot);
    EXPECT_EQ(f.targetSerial, raptor.serial);
    EXPECT_EQ(f.destX, raptor.tileX * 8);
    EXPECT_EQ(f.destY, raptor.tileY * 8);
}

TEST_F(HoverMines, TheHeadingSpeedGrowsByAHundredthToFourAndNoFurther) {
    const std::vector<int32_t> mines = attractorWithMines(1);
    FlyRecord& f = rec(mines[0]);
    // Far off on its way to its place.
    f.subState() = 0;
    f.unlinkFromTile();
    f.floatX = static_cast<float>(centreX() + 1500);
    f.pixelX = static_cast<int16_t>(centreX() + 1500);
    f.enterTile();
    f.heading = 270.0f;
    f.headingSpeed = 3.955f;
    float top = 0.0f;
    for (int32_t t = 0; t < 20; ++t) {
        tick();
        ASSERT_EQ(f.subState(), 0);
        EXPECT_LE(f.headingSpeed, 4.0f);
        top = f.headingSpeed;
    }
    EXPECT_EQ(top, 4.0f);
}

TEST_F(HoverMines, AMineFromTheRoboticsPlantWaitsItsTurnThenJoinsTheOrbit) {
    const std::vector<int32_t> mines = attractorWithMines(2);
    FlyRecord& f = rec(mines[1]);
    f.subState() = 10;
    f.parameter = 2;
    f.destX = static_cast<int16_t>(f.pixelX);
    f.destY = static_cast<int16_t>(f.pixelY + 40);
    tick();
    EXPECT_EQ(f.headingSpeed, 0.0f) << "it waits while its parameter counts down";
    EXPECT_EQ(f.parameter, 1);
    EXPECT_FLOAT_EQ(f.heading, 180.0f);
    const float z = f.floatZ;
    int32_t t = 0;
    while (f.subState() == 10 && t < 100) {
        tick();
        ++t;
        EXPECT_EQ(f.floatZ, z) << "it keeps its height";
    }
    EXPECT_EQ(f.parameter, 0);
    EXPECT_GE(t, 40) << "at one pixel a tick";
    ASSERT_EQ(f.subState(), 11);
    EXPECT_LE(std::abs(f.pixelY - f.destY), 1);
    EXPECT_FLOAT_EQ(f.verticalSpeed, static_cast<float>(f.typeI16(FLY_WORD_PLACE_NUMBER)) * 0.1f);
    const uint32_t before = cursor();
    tick();
    EXPECT_EQ(stepsSince(before), 1) << "its new heading is one main-cursor draw";
    // Back in sub-state 0 it still stands on the point it came to, so it
    // takes its place in the orbit at once and makes for it.
    EXPECT_EQ(f.subState(), 1);
    tick();
    EXPECT_EQ(f.destZ, 208);
    EXPECT_FLOAT_EQ(f.headingSpeed, 1.01f);
    // One made standing on its destination goes on at once.
    FlyRecord& g = rec(mines[0]);
    g.subState() = 10;
    g.parameter = 30;
    g.destX = static_cast<int16_t>(g.pixelX);
    g.destY = static_cast<int16_t>(g.pixelY);
    tick();
    EXPECT_EQ(g.subState(), 11);
}

}  // namespace
