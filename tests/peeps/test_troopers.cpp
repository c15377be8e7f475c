// The troopers: walk orders (onto an enemy structure near or far, while
// walking, off the map), firing with each kind's damage and the beam that
// only the view draws, a target lost behind a sight blocker, the dog bot
// that never rolls or lifts a weapon, the short walks home, the list of
// twelve, and the end of a straight walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "people_fixture.h"
#include "structures/structure_manager.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

constexpr int32_t X = 250;
constexpr int32_t Y = 250;
constexpr int32_t COMMANDO = 55;
constexpr int32_t SOLDIER = 56;
constexpr int32_t DOG_BOT = 58;
constexpr int32_t CREATURE = 59;        // a slug: a target that stands still
constexpr int32_t PLAIN_TYPE = 6;       // 3 x 3, does not block sight
constexpr int32_t SIGHT_BLOCKER = 34;  // its structures block sight
constexpr int32_t MARKER = 74;

class TrooperTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 60, Y - 60, 121);
        support::seeEverything();
    }
    // A trooper on guard with its weapon up, its home where it stands, its
    // next target search far off.
    static int32_t trooper(int32_t kind, int32_t x = X, int32_t y = Y, int32_t owner = 1) {
        const int32_t s = SmallWorld::placePeep(kind, x, y, owner);
        EXPECT_NE(s, 0);
        PeepRecord& p = peep(s);
        p.activity = 1;
        p.weaponRaised = 1;
        p.autoReturn = 1;
        p.searchCountdown = 1000;
        p.homeTileX = static_cast<int16_t>(x);
        p.homeTileY = static_cast<int16_t>(y);
        return s;
    }
    static void tick() {
        gPeepManager.updatePeeps();
        ++gGameMode.gameTick;
    }
    // Ticks until the condition holds, at most n; true when it held.
    template <class Condition>
    static bool tickUntil(int32_t n, Condition done) {
        for (int32_t t = 0; t < n; ++t) {
            if (done()) return true;
            tick();
        }
        return done();
    }
    static void aimAt(PeepRecord& p, int32_t target) {
        p.attackTargetKind = 2;
        p.attackTargetIndex = static_cast<int16_t>(target);
        p.attackTargetSerial = peep(target).serial;
        p.activity = 5203;
    }
    static const FlyRecord* markerOf(const PeepRecord& p) {
        const FlyRecord* f = gFlyPool.flyInSlot(p.markerFly);
        return f != nullptr && f->serial == p.markerSerial && f->state != FLY_REMOVED ? f : nullptr;
    }
    static int32_t beamsOfKind(int32_t kind) {
        int32_t n = 0;
        for (const Beam& b : gMapView.beams) n += b.lifetime > 0 && b.kind == kind ? 1 : 0;
        return n;
    }
};

// An enemy structure's nearest ring tile at a distance: below 23 the
// trooper fires from where it stands; from 23 it walks there, its path cut
// by 18 steps, under a new marker, and fires once it has arrived.
TEST_F(TrooperTest, AnOrderOntoAnEnemyStructureFiresFromNearAndWalksFromFar) {
    struct Case {
        int32_t ringDistance;
        bool walks;
    };
    for (const Case c : {Case{10, false}, Case{22, false}, Case{23, true}, Case{30, true}}) {
        SCOPED_TRACE(c.ringDistance);
        SetUp();
        const int32_t t = trooper(COMMANDO);
        tick();
        // The 3 x 3 structure's left ring column is at X + ringDistance.
        const int32_t sx = X + c.ringDistance + 1;
        support::putTargetStructure(world(), 30, PLAIN_TYPE, 2, sx, Y - 1);
        const int32_t hitPoints = SmallWorld::structure(30).hitPoints;
        PeepRecord& p = peep(t);
        p.orderWalkToTile(sx + 1, Y);
        tick();
        EXPECT_EQ(p.pendingOrderCode, 0);
        EXPECT_EQ(p.autoReturn, 0);
        EXPECT_EQ(p.attackTargetKind, 4);
        EXPECT_EQ(p.attackTargetIndex, 30);
        if (!c.walks) {
            EXPECT_EQ(p.activity, 5203);
            EXPECT_EQ(p.walking, 0);
            EXPECT_EQ(markerOf(p), nullptr);
            tickUntil(20, [] { return false; });
            EXPECT_EQ(p.tileX, X);
            EXPECT_LT(SmallWorld::structure(30).hitPoints, hitPoints);
            continue;
        }
        EXPECT_EQ(p.activity, 5206);
        EXPECT_EQ(p.destX, sx - 1);
        EXPECT_EQ(p.destY, Y);
        const FlyRecord* marker = markerOf(p);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->typeCopy(), MARKER);
        EXPECT_EQ(marker->homeSlot, t);
        EXPECT_EQ(marker->homeSerial, p.serial);
        EXPECT_EQ(marker->pixelX / 8, sx - 1);
        // The full path the walk is cut from.
        const int32_t probe = SmallWorld::placePeep(SOLDIER, X, Y, 1);
        peep(probe).walkToForPlayer(sx - 1, Y, 1);
        const int32_t fullLength = peep(probe).pathLength;
        gPeepManager.deletePeep(probe);
        ASSERT_TRUE(tickUntil(60, [&] { return p.walking != 0; }));
        EXPECT_EQ(p.pathLength, fullLength - 18);
        ASSERT_TRUE(tickUntil(2000, [&] { return p.activity == 5203; }));
        EXPECT_EQ(markerOf(p), nullptr);
        tickUntil(20, [] { return false; });
        EXPECT_LT(SmallWorld::structure(30).hitPoints, hitPoints);
    }
}

TEST_F(TrooperTest, AWalkOrderToATileOffTheMapIsDropped) {
    struct Case {
        uint32_t x, y;
    };
    // Outside the diamond, and beyond the grid (what a command could carry).
    for (const Case c : {Case{2, 2}, Case{70000, 250}, Case{250, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.x);
        SetUp();
        PeepRecord& p = peep(trooper(SOLDIER));
        tick();
        p.destX = 7;
        p.pendingOrderCode = 48;
        p.walkOrderTileX() = c.x;
        p.walkOrderTileY() = c.y;
        tick();
        EXPECT_EQ(p.pendingOrderCode, 0);
        EXPECT_EQ(p.activity, 1);
        EXPECT_EQ(p.destX, 7);
        EXPECT_EQ(p.autoReturn, 1);
        EXPECT_EQ(p.markerFly, 0);
    }
}

// The order stops the walk on the tick it is seen, and the guard takes it
// once the trooper stands: a marker at the new tile and a walk there.
TEST_F(TrooperTest, AWalkOrderWhileWalkingStopsTheWalkAndIsCarriedOutFromGuard) {
    PeepRecord& p = peep(trooper(SOLDIER));
    tick();
    p.activity = 0;
    ASSERT_EQ(p.walkToForPlayer(X + 40, Y, 1), 1);
    tick();
    ASSERT_NE(p.walking, 0);
    p.orderWalkToTile(X - 20, Y + 10);
    tick();
    EXPECT_EQ(p.activity, 1);
    EXPECT_EQ(p.pathLength, -1);
    EXPECT_EQ(p.pendingOrderCode, 48);
    ASSERT_TRUE(tickUntil(40, [&] { return p.pendingOrderCode == 0; }));
    EXPECT_EQ(p.activity, 5201);
    EXPECT_EQ(p.destX, X - 20);
    EXPECT_EQ(p.destY, Y + 10);
    EXPECT_LT(p.tileX, X + 3);  // it went no further than the step it was on
    const FlyRecord* marker = markerOf(p);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pixelX / 8, X - 20);
    // Lowering the weapon first, then off to the tile.
    ASSERT_TRUE(tickUntil(60, [&] { return p.walking != 0; }));
    EXPECT_EQ(p.weaponRaised, 0);
    EXPECT_EQ(p.targetX, X - 20);
    EXPECT_EQ(p.targetY, Y + 10);
    ASSERT_TRUE(tickUntil(3000, [&] { return p.activity == 1; }));
    EXPECT_EQ(p.tileX, X - 20);
    EXPECT_EQ(p.tileY, Y + 10);
    EXPECT_EQ(p.weaponRaised, 1);
    EXPECT_EQ(markerOf(p), nullptr);
}

// Each kind's damage per firing tick; the beam (the kind's style, from
// its attach point measured from the kind's origin) is only the view's:
// without light effects there is none and the simulation runs the same.
TEST_F(TrooperTest, FiringHitsWithTheKindsDamageAndTheBeamIsOnlyTheViews) {
    struct Case {
        int32_t kind, damage, style, originX, originY;
    };
    for (const Case c : {Case{COMMANDO, 10, 2, 75, 101}, Case{SOLDIER, 5, 3, 77, 106}, Case{DOG_BOT, 3, 4, 78, 106}}) {
        SCOPED_TRACE(c.kind);
        uint32_t cursorAfter[2] = {};
        int32_t hitPointsAfter[2] = {};
        for (int32_t lights = 0; lights < 2; ++lights) {
            SetUp();
            gRandomTable.reset(5);
            gMapView.lightEffects = lights;
            const int32_t t = trooper(c.kind);
            const int32_t target = SmallWorld::placePeep(CREATURE, X + 6, Y + 3, 0);
            tick();
            for (Beam& b : gMapView.beams) b = Beam{};
            aimAt(peep(t), target);
            int32_t fired = 0;
            for (int32_t k = 0; k < 30; ++k) {
                const int32_t before = peep(target).hitPoints;
                tick();
                const int32_t taken = before - peep(target).hitPoints;
                if (taken != 0) {
                    EXPECT_EQ(taken, c.damage);
                }
                fired += taken != 0 ? 1 : 0;
            }
            EXPECT_GT(fired, 20);
            EXPECT_EQ(peep(t).activity, 5203);
            if (lights == 0) {
                EXPECT_EQ(beamsOfKind(c.style), 0);
            } else {
                EXPECT_GT(beamsOfKind(c.style), 0);
                for (const Beam& b : gMapView.beams) {
                    if (b.lifetime == 0) continue;
                    // The sample set has no attach points: the point is (0, 0).
                    EXPECT_EQ(b.dx1, -c.originX);
                    EXPECT_EQ(b.h1, c.originY);
                    EXPECT_EQ(b.px1, X * 8);
                    EXPECT_NEAR(b.px2, (X + 6) * 8, 3);
                }
            }
            cursorAfter[lights] = static_cast<uint32_t>(gRandomTable.next());
            hitPointsAfter[lights] = peep(target).hitPoints;
        }
        EXPECT_EQ(cursorAfter[0], cursorAfter[1]);
        EXPECT_EQ(hitPointsAfter[0], hitPointsAfter[1]);
    }
    gMapView.lightEffects = 1;
}

TEST_F(TrooperTest, ATargetBehindASightBlockerIsDroppedAtTheNextFiringTick) {
    PeepRecord& p = peep(trooper(SOLDIER));
    const int32_t target = SmallWorld::placePeep(CREATURE, X + 10, Y, 0);
    tick();
    aimAt(p, target);
    ASSERT_TRUE(tickUntil(10, [&] { return peep(target).hitPoints < peep(target).maxHitPoints; }));
    support::putTargetStructure(world(), 31, SIGHT_BLOCKER, 0, X + 5, Y);
    const int32_t hitPoints = peep(target).hitPoints;
    tick();
    EXPECT_EQ(p.attackTargetKind, 0);
    EXPECT_EQ(p.activity, 1);
    EXPECT_EQ(peep(target).hitPoints, hitPoints);
}

// From the post (activity 24) to guard and through a walk order: the
// commando rolls at the end of its straight step out and raises its
// weapon; the dog bot neither rolls nor plays a raise or lower action.
TEST_F(TrooperTest, TheDogBotNeverRollsOrRaisesItsWeapon) {
    for (const int32_t kind : {COMMANDO, DOG_BOT}) {
        SCOPED_TRACE(kind);
        SetUp();
        const int32_t t = trooper(kind);
        PeepRecord& p = peep(t);
        p.activity = 24;
        p.weaponRaised = 0;
        p.homeTileX = X + 4;
        p.homeTileY = Y + 12;
        std::set<int32_t> actions;
        const auto record = [&] {
            actions.insert(p.sprite.action);
            return p.activity == 1 && p.walking == 0;
        };
        ASSERT_TRUE(tickUntil(2000, record));
        EXPECT_EQ(p.tileX, X + 4);
        EXPECT_EQ(p.tileY, Y + 12);
        p.orderWalkToTile(X - 10, Y + 12);
        tick();
        ASSERT_TRUE(tickUntil(2000, [&] { return record() && p.tileX == X - 10; }));
        EXPECT_EQ(p.weaponRaised, 1);
        const bool rolled = actions.count(5) != 0;
        const bool raisedOrLowered = actions.count(8) != 0 || actions.count(9) != 0;
        EXPECT_EQ(rolled, kind == COMMANDO);
        EXPECT_EQ(raisedOrLowered, kind == COMMANDO);
        EXPECT_EQ(actions.count(2), 1u);  // both step out of the post
    }
}

// Nothing in range and auto return set: short walks towards the own base
// band, the returnSteps count 1-9, then a walk home that starts it over.
TEST_F(TrooperTest, WithNothingInRangeAtMostNineShortWalksThenHome) {
    for (int32_t dy = -60; dy <= 60; ++dy)
        for (int32_t dx = -60; dx <= 60; ++dx)
            gMapGrid.baseDistance[1][MapView::tileToSlot(X + dx, Y + dy)] =
                static_cast<int16_t>(1 + std::abs(dx) + std::abs(dy));
    PeepRecord& p = peep(trooper(DOG_BOT, X + 3, Y));
    p.homeTileX = X;
    p.searchCountdown = 0;
    std::vector<int32_t> steps;
    std::vector<bool> homeward;
    uint16_t last = p.activity;
    for (int32_t t = 0; t < 40000 && steps.size() < 12; ++t) {
        tick();
        if (last == 5204 && p.activity == 0) {
            steps.push_back(p.returnSteps);
            homeward.push_back(p.targetX == X && p.targetY == Y);
        }
        last = p.activity;
    }
    ASSERT_EQ(steps.size(), 12u);
    const std::vector<int32_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(homeward[9]);
    // The short walks head for the dog bot's level 12.
    EXPECT_FALSE(homeward[0]);
}

TEST_F(TrooperTest, AThirteenthTrooperIsNotListedAndTheListIsRefilledEachPass) {
    constexpr int32_t KINDS[] = {COMMANDO, SOLDIER, DOG_BOT};
    std::vector<int32_t> slots;
    for (int32_t n = 0; n < 13; ++n) slots.push_back(trooper(KINDS[n % 3], X + n, Y, 1 + n % 4));
    tick();
    ASSERT_EQ(gPeepManager.selectedTrooperCount, 12u);
    for (int32_t n = 0; n < 12; ++n) EXPECT_EQ(gPeepManager.trooperList[n], static_cast<uint32_t>(slots[n]));
    gPeepManager.deletePeep(slots[4]);
    tick();
    ASSERT_EQ(gPeepManager.selectedTrooperCount, 12u);
    EXPECT_EQ(gPeepManager.trooperList[11], static_cast<uint32_t>(slots[12]));
    for (uint32_t n = 0; n < 12; ++n) EXPECT_NE(gPeepManager.trooperList[n], static_cast<uint32_t>(slots[4]));
}

// The unit panel's mark is the interface's: the behaviour, which runs the
// same on every machine, neither sets nor clears it.
TEST_F(TrooperTest, TheBehaviourLeavesTheUnitPanelsMarkAlone) {
    PeepRecord& shown = peep(trooper(SOLDIER));
    PeepRecord& other = peep(trooper(COMMANDO, X + 3, Y));
    shown.selectedInPanel = 1;
    for (int32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(shown.selectedInPanel, 1);
    EXPECT_EQ(other.selectedInPanel, 0);
}

TEST_F(TrooperTest, ATrooperWhosePostIsGoneFadesOut) {
    world().putStructure(40, 77, 1, X - 8, Y - 8);
    PeepRecord& p = peep(trooper(COMMANDO));
    p.assignedStructure = 40;
    p.assignedStructureSerial = SmallWorld::structure(40).serial;
    tick();
    tick();
    EXPECT_EQ(p.state, PEEP_LIVE);
    SmallWorld::structure(40).serial += 1;  // the slot now holds another structure
    tick();
    EXPECT_EQ(p.state, PEEP_FADING_OUT);
}

// Exactly three codes left, all one even direction; never for a dog bot.
TEST_F(TrooperTest, AStraightFinishIsThreeEqualEvenCodesLeft) {
    struct Case {
        std::vector<int32_t> codes;
        int32_t index;
        int32_t kind;
        int32_t straight;
    };
    const Case cases[] = {
        {{3, 3, 2, 2, 2}, 2, COMMANDO, 1},
        {{4, 4, 4}, 0, SOLDIER, 1},
        {{2, 2, 2, 2}, 0, COMMANDO, 0},  // four left
        {{2, 2, 2, 2}, 2, COMMANDO, 0},  // two left
        {{1, 1, 1}, 0, COMMANDO, 0},     // odd direction
        {{6, 6, 0}, 0, COMMANDO, 0},     // not all equal
        {{0, 6, 6}, 0, COMMANDO, 0},
        {{6, 6, 6}, 0, DOG_BOT, 0},
    };
    for (const Case& c : cases) {
        const int32_t s = SmallWorld::placePeep(c.kind, X, Y, 1);
        PeepRecord& p = peep(s);
        std::fill(std::begin(p.pathCodes), std::end(p.pathCodes), 0);
        for (size_t i = 0; i < c.codes.size(); ++i) {
            uint8_t& b = p.pathCodes[i / 2];
            b = i % 2 == 0 ? static_cast<uint8_t>((b & 0xF0) | c.codes[i]) : static_cast<uint8_t>((b & 0x0F) | (c.codes[i] << 4));
        }
        p.pathLength = static_cast<int16_t>(c.codes.size());
        p.pathIndex = static_cast<int16_t>(c.index);
        EXPECT_EQ(p.isStraightFinish(), c.straight) << c.codes.size() << " codes from " << c.index;
        gPeepManager.deletePeep(s);
    }
}

}  // namespace
