// Hosts attacking colonists, their archangels, the strike-back and what
// missions ask of them.
#include "fly_test_support.h"

#include <cstring>
#include <vector>

#include "app/game_mode.h"
#include "flies/fly_aliens.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// Sets up hosts with archangel escorts, colonists and structures in a small world, then steps the
// fly pool or calls its mission entry points and checks who was chosen, hurt or removed. Records
// refer to each other by slot plus serial, and several tests break such a link to see the follower
// react. The host's subState steers most of the flow: 0 idle, 1 attacking a colonist, 2 going
// home, 3 heading for a transporter, 4 inside it. Peeps, structures, rosters and the random cursor
// are globals too, so comparisons between runs must start from the same reset state.
constexpr int32_t ESCORT_WORD = FLY_WORD_ESCORTS;

class FlyHosts : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        buildPeepKindDefinitions();
    }
    // A host pinned where it was made, with no escort due for a long while.
    static FlyRecord& host(int32_t k = 0) {
        FlyRecord& h = rec(fly(FLY_ALIEN_HOST, 0, k));
        h.holdCounter = 1;
        // An escort entry takes ESCORT_WORDS words: the slot at offset 0, the respawn countdown at
        // 1 and the serial from 2. A countdown of 30000 still fits in 16 bits and outlasts the
        // longest run here, so no unplanned archangel appears.
        for (int32_t e = 0; e < HOST_ESCORTS; ++e) h.typeI16(ESCORT_WORD + e * ESCORT_WORDS + 1) = 30000;
        return h;
    }
    // Links both ways: the archangel needs its host's slot and serial to stay alive, and the host
    // needs the archangel's to know the place is filled. In an archangel, subState 1 is escorting
    // and 2 is diving.
    static FlyRecord& escortOf(FlyRecord& h, int32_t e, int16_t subState) {
        FlyRecord& a = rec(fly(FLY_ALIEN_ARCHANGEL, 0, 2 + e));
        a.holdCounter = 1;
        a.subState() = subState;
        a.typeI16(FLY_WORD_PARENT_SLOT) = h.slot;
        a.setTypeU32(FLY_WORD_PARENT_SERIAL, h.serial);
        h.typeI16(ESCORT_WORD + e * ESCORT_WORDS) = a.slot;
        h.setTypeU32(ESCORT_WORD + e * ESCORT_WORDS + 2, a.serial);
        return a;
    }
    static int32_t colonist(int32_t player, int32_t x = 250, int32_t y = 250) {
        const int32_t c = support::SmallWorld::placePeep(1, x, y, player);
        gPeepManager.peepInSlot(c)->state = PEEP_LIVE;  // as its first pass leaves it
        // The colonist pick goes through the player's roster, so a peep that is only placed in the
        // world would not be found.
        gGameSession.addToRoster(player, c);
        return c;
    }
    // Sets only whom the host is after. The caller must also set subState and the attack timer to
    // start an attack.
    static void target(FlyRecord& h, int32_t peep) {
        h.targetKind = FLY_TARGET_PEEP;
        h.targetSlot = static_cast<int16_t>(peep);
        h.targetSerial = gPeepManager.peepInSlot(peep)->serial;
    }
};

TEST_F(FlyHosts, AnAttackedColonistLosesAHundredEveryOtherTickForAHundredTicks) {
    const int32_t c = colonist(1);
    PeepRecord& p = *gPeepManager.peepInSlot(c);
    p.health = 10000;  // a colonist's hurt comes off its health
    FlyRecord& h = host();
    // Puts the host right on the colonist, so the attack begins without a flight and the ticks can
    // be counted from the first pass.
    h.pixelX = p.pixelX;
    h.pixelY = p.pixelY;
    target(h, c);
    h.subState() = 1;
    h.typeI16(FLY_WORD_ATTACK_TIMER) = 100;
    for (int32_t t = 1; t <= 100; ++t) {
        gFlyPool.updateAll();
        // The whole-number division gives a hit on even ticks: nothing lost after tick 1, 100
        // after ticks 2 and 3, and 5000 after tick 100.
        ASSERT_EQ(p.health, 10000 - 100 * (t / 2)) << "tick " << t;
        if (t < 100) {
            ASSERT_EQ(h.subState(), 1) << "tick " << t;
        }
    }
    EXPECT_EQ(h.subState(), 2) << "fifty hits, then it goes home";
    // One pass beyond the timer shows that the hits stop with the change of state.
    gFlyPool.updateAll();
    EXPECT_EQ(p.health, 10000 - 5000);
}

TEST_F(FlyHosts, AnArchangelWhoseHostIsGoneIsRemovedOnItsNextTick) {
    FlyRecord& h = host();
    FlyRecord& a = escortOf(h, 0, 1);
    gFlyPool.updateAll();
    EXPECT_EQ(a.state, FLY_LIVE);
    EXPECT_EQ(fly_aliens::wordI32(a, FLY_WORD_GOAL_Z), h.height + 80) << "it escorts 80 above";
    // With the host's slot empty the archangel's link fails, and it is removed at once with no
    // fade between.
    gFlyPool.freeFly(h.slot);
    gFlyPool.updateAll();
    EXPECT_EQ(a.state, FLY_REMOVED);
}

TEST_F(FlyHosts, ADeadArchangelIsReplacedTwentyFourHundredTicksLater) {
    FlyRecord& h = host();
    FlyRecord& a = escortOf(h, 1, 1);
    h.typeI16(ESCORT_WORD + ESCORT_WORDS + 1) = ESCORT_RESPAWN_TICKS;
    const int32_t dead = a.slot;
    // This pass runs with the archangel alive and must not use up any of the countdown; otherwise
    // the replacement would come one tick early in the loop below.
    gFlyPool.updateAll();
    gFlyPool.freeFly(dead);
    for (int32_t t = 1; t < ESCORT_RESPAWN_TICKS; ++t) {
        gFlyPool.updateAll();
        ASSERT_EQ(gFlyPool.flyInSlot(h.typeI16(ESCORT_WORD + ESCORT_WORDS)), nullptr) << "tick " << t;
    }
    gFlyPool.updateAll();
    const FlyRecord* made = gFlyPool.flyInSlot(h.typeI16(ESCORT_WORD + ESCORT_WORDS));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeCopy(), FLY_ALIEN_ARCHANGEL);
    // The host's entry must take the new serial along with the slot, or the replacement would
    // count as missing on the next pass.
    EXPECT_EQ(made->serial, h.typeU32(ESCORT_WORD + ESCORT_WORDS + 2));
    EXPECT_EQ(made->typeI16(FLY_WORD_PARENT_SLOT), h.slot);
    EXPECT_EQ(made->startX, h.tileX * 8 + 8);
    EXPECT_EQ(made->startZ, 100);
    // The countdown is loaded again when the replacement is made, so the next loss waits just as
    // long.
    EXPECT_EQ(h.typeI16(ESCORT_WORD + ESCORT_WORDS + 1), ESCORT_RESPAWN_TICKS);
}

TEST_F(FlyHosts, TheStrikeBackSendsTheFirstIdleEscortThenWaitsTwoHundredTicks) {
    world().putStructure(5, 84, 1, 240, 244);
    FlyRecord& h = host();
    FlyRecord& busy = escortOf(h, 0, 2);
    // A marker value: if the strike picked this diving archangel, its destination would be
    // overwritten with the structure's.
    busy.destX = 7;
    FlyRecord& first = escortOf(h, 1, 1);
    FlyRecord& second = escortOf(h, 2, 1);
    const int32_t c = colonist(1);

    gFlyPool.sendStructureCraft(h.slot, 5);
    EXPECT_EQ(busy.destX, 7) << "already diving";
    EXPECT_EQ(first.subState(), 2);
    // The dive aims at the middle of the structure's tile: 240 * 8 + 4 = 1924 across and 244 * 8 +
    // 4 = 1956 down.
    EXPECT_EQ(first.destX, 240 * 8 + 4);
    EXPECT_EQ(first.destY, 244 * 8 + 4);
    EXPECT_EQ(first.destZ, 20);
    EXPECT_EQ(h.typeI16(FLY_WORD_STRIKE_COOLDOWN), 200);
    EXPECT_EQ(h.subState(), 1) << "the idle host goes for a colonist";
    EXPECT_EQ(h.targetSlot, c);
    EXPECT_EQ(h.typeI16(FLY_WORD_ATTACK_TIMER), 100);

    // Busy now: it keeps its colonist, and nothing is sent for 200 ticks.
    const int32_t other = colonist(1, 260, 250);
    // Moves the host to a different colonist by hand, so the later check can tell a kept target
    // from the one the first strike chose.
    h.targetSlot = static_cast<int16_t>(other);
    h.targetSerial = gPeepManager.peepInSlot(other)->serial;
    // After 199 passes the cooldown of 200 still has 1 left, so each call in the loop is refused.
    // The pass after it brings the cooldown to 0 and the second escort goes.
    for (int32_t t = 0; t < 199; ++t) {
        gFlyPool.updateAll();
        gFlyPool.sendStructureCraft(h.slot, 5);
        ASSERT_EQ(second.subState(), 1) << "tick " << t;
    }
    gFlyPool.updateAll();
    gFlyPool.sendStructureCraft(h.slot, 5);
    EXPECT_EQ(second.subState(), 2);
    EXPECT_EQ(h.targetSlot, other) << "a busy host keeps its own target";

    // Only a host answers.
    FlyRecord& wasp = rec(fly(FLY_ALIEN_WASP, 0, 9));
    gFlyPool.sendStructureCraft(wasp.slot, 5);
    // Slot 0 stands for no fly, and the call has to accept it quietly.
    gFlyPool.sendStructureCraft(0, 5);
    EXPECT_EQ(wasp.typeI16(FLY_WORD_STRIKE_COOLDOWN), 0);
}

TEST_F(FlyHosts, ADivingArchangelHitsTheLaserAndItsOperator) {
    world().putStructure(5, 84, 1, 250, 250);
    StructureRecord& laser = *gStructureManager.structureAt(5);
    // Set well above the 10000000 one dive takes, so the laser survives and the exact loss can be
    // read.
    laser.hitPoints = laser.maxHitPoints = 20000000;
    const int32_t op = colonist(1, 252, 252);
    PeepRecord& p = *gPeepManager.peepInSlot(op);
    // The operator is found through the worker slot and serial on the laser, so both must match
    // the peep.
    laser.workerIndex = static_cast<uint16_t>(op);
    laser.workerSerial = p.serial;
    FlyRecord& h = host(20);
    FlyRecord& a = escortOf(h, 0, 2);
    // Already at its destination, so the dive ends in the first pass. The cell is set as well,
    // because writing the pixel position does not move the fly to another tile.
    a.pixelX = 250 * 8 + 4;
    a.pixelY = 250 * 8 + 4;
    a.destX = a.pixelX;
    a.destY = a.pixelY;
    a.cell = MapView::tileToSlot(250, 250);
    gFlyPool.updateAll();
    EXPECT_EQ(a.state, FLY_FADING);
    EXPECT_EQ(laser.hitPoints, 20000000 - 10000000);
    EXPECT_NE(p.dead, 0) << "the operator takes 10000";
}

TEST_F(FlyHosts, TheViewCentresOnTheFirstTenHostsOnTheirWayToATransporter) {
    std::vector<FlyRecord*> hosts;
    for (int32_t k = 0; k < 12; ++k) {
        FlyRecord& h = host(k);
        // A newly made host is not live until its first pass, so the state is set by hand here and
        // no pass moves the hosts.
        h.state = FLY_LIVE;
        h.subState() = 3;
        hosts.push_back(&h);
    }
    // The two beyond the tenth lie far off: they would move the centre.
    hosts[10]->pixelX = 100 * 8;
    hosts[11]->pixelY = 150 * 8;
    // This option word switches the following on. It stays 1 while a host is on its way and is
    // cleared when none is.
    gGameSession.tail.gameOptionWords[11] = 1;
    gMapView.scrollX = gMapView.scrollY = 0;
    gFlyPool.centreViewOnHosts();
    const int32_t x = gMapView.scrollX;
    const int32_t y = gMapView.scrollY;
    // The expected scroll comes from centreOnTile itself, begun from the same zero scroll, so the
    // test does not depend on the view's size.
    gMapView.scrollX = gMapView.scrollY = 0;
    gMapView.centreOnTile((hosts[0]->pixelX + hosts[9]->pixelX) / 2 / 8, MID / 8);
    EXPECT_EQ(x, gMapView.scrollX);
    EXPECT_EQ(y, gMapView.scrollY);
    EXPECT_EQ(gGameSession.tail.gameOptionWords[11], 1u);

    for (FlyRecord* h : hosts) h->subState() = 0;
    gFlyPool.centreViewOnHosts();
    EXPECT_EQ(gGameSession.tail.gameOptionWords[11], 0u) << "none on the way: the following stops";
}

TEST_F(FlyHosts, NoHostAliveOnlyWithoutALiveHostBelowTheMark) {
    EXPECT_EQ(gFlyPool.noHostAlive(), 1);
    FlyRecord& h = host();
    EXPECT_EQ(gFlyPool.noHostAlive(), 1) << "a new host is not live yet";
    gFlyPool.updateAll();
    EXPECT_EQ(gFlyPool.noHostAlive(), 0);
    // The mark is exclusive: a host in the slot equal to the mark is not looked at, while one more
    // brings it back into range.
    gFlyPool.highWaterMark = h.slot;
    EXPECT_EQ(gFlyPool.noHostAlive(), 1) << "above the mark it is not looked at";
    gFlyPool.highWaterMark = h.slot + 1;
    // The mark covers the host again, so this answer depends on its state alone: a fading host
    // does not count as alive.
    h.state = FLY_FADING;
    EXPECT_EQ(gFlyPool.noHostAlive(), 1);
}

TEST_F(FlyHosts, TheColonistTheTransporterAndTheDrawAreTheSameWhicheverPlayerIsLocal) {
    struct Result {
        int32_t target;
        int32_t transporter;
        uint32_t cursor;
    };
    std::vector<Result> results;
    for (int32_t local : {1, 2}) {
        SCOPED_TRACE(local);
        gFlyPool.reset();
        gGameSession.reset();
        gPeepManager.reset();
        gStructureManager.reset();
        // Both runs start at the same cursor, so equal cursors at the end mean that the same
        // number of random draws was made, whoever is local.
        gRandomTable.mainCursor = 100;
        gMultiplayerManager.localPlayer = local;
        world().putStructure(3, 143, 2, 230, 230);  // player 2's, first in slot order
        world().putStructure(4, 143, 1, 240, 230);
        gStructureManager.structureAt(4)->approachTileX = 241;
        colonist(2, 250, 250);
        const int32_t mine = colonist(1, 251, 250);
        const int32_t dying = colonist(1, 252, 250);
        // One colonist is dead and the other is busy with activity 297. Both are ruled out, which
        // leaves a single candidate and makes the pick certain whatever is drawn.
        gPeepManager.peepInSlot(dying)->dead = 1;
        const int32_t away = colonist(1, 253, 250);
        gPeepManager.peepInSlot(away)->activity = 297;
        FlyRecord& idle = host();
        // Makes the new host live, so that it can be sent.
        gFlyPool.updateAll();
        gFlyPool.sendHostToColonist();
        EXPECT_EQ(idle.subState(), 1);
        EXPECT_EQ(idle.targetSlot, mine) << "the only one of player 1 that may be taken";
        const int32_t t = gFlyPool.sendHostsToTransporter(5);
        // Slot 3 comes first but belongs to player 2, so the search must pass over it and settle
        // on slot 4, even when player 2 is local.
        EXPECT_EQ(t, 4);
        EXPECT_EQ(idle.subState(), 3);
        EXPECT_EQ(idle.targetSlot, 4);
        results.push_back({idle.targetSlot, t, gRandomTable.mainCursor});
    }
    EXPECT_EQ(results[0].cursor, results[1].cursor);
    // The local player is a global that would carry over into later tests.
    gMultiplayerManager.localPlayer = 1;
}

TEST_F(FlyHosts, TheColonistPickDrawsOnlyWhenSomeoneQualifies) {
    for (int32_t k = 0; k < 3; ++k) colonist(1, 240 + k, 250);
    // Activity 26 rules out the first colonist, leaving two. The scripted draw of 7 gives 7 % 2 =
    // 1, the second of them, which is roster entry 2.
    gPeepManager.peepInSlot(gGameSession.players[1].roster[0])->activity = 26;
    script({7});
    uint32_t before = cursor();
    const int32_t picked = gPeepManager.pickRandomLocalColonist();
    EXPECT_EQ(stepsSince(before), 1);
    EXPECT_EQ(picked, gGameSession.players[1].roster[1 + 7 % 2]);

    for (int32_t k = 0; k < 3; ++k) gPeepManager.peepInSlot(gGameSession.players[1].roster[k])->dead = 1;
    before = cursor();
    EXPECT_EQ(gPeepManager.pickRandomLocalColonist(), 0);
    // With no candidate the pick returns 0 and leaves the cursor alone, so an empty pick does not
    // shift later random results.
    EXPECT_EQ(stepsSince(before), 0);
}

TEST_F(FlyHosts, AHostInsideTheTransporterFadesSendsItsEscortAwayAndLeavesWithIt) {
    world().putStructure(4, 143, 1, 240, 230);
    StructureRecord& tr = *gStructureManager.structureAt(4);
    FlyRecord& h = host();
    FlyRecord& a = escortOf(h, 0, 1);
    h.subState() = 4;
    h.targetKind = FLY_TARGET_STRUCTURE;
    h.targetSlot = 4;
    h.targetSerial = tr.serial;
    // Sixteen passes bring the fade to its full 32 with the escort still in place; it is sent away
    // only on the pass after that.
    for (int32_t t = 0; t < 16; ++t) gFlyPool.updateAll();
    EXPECT_EQ(h.fadeCounter, 32);
    EXPECT_EQ(a.state, FLY_LIVE);
    gFlyPool.updateAll();
    EXPECT_EQ(a.state, FLY_FADING_MOVING);
    EXPECT_EQ(h.state, FLY_LIVE) << "it stays, unseen, while the transporter stands";
    // Changing the serial makes the host's target stale, just as if the transporter had left and
    // its slot had been given to another structure.
    tr.serial += 1;
    gFlyPool.updateAll();
    EXPECT_EQ(h.state, FLY_REMOVED);
}

TEST_F(FlyHosts, AHiveMakesItsHostWithThreeArchangels) {
    // An empty structure slot gives 0, the value for no fly, so callers must test the result
    // before using it as a slot.
    EXPECT_EQ(gFlyPool.createHostWithEscort(7), 0) << "no hive in the slot";
    world().putStructure(7, 143, 2, 244, 246);
    const int32_t slot = gFlyPool.createHostWithEscort(7);
    ASSERT_NE(slot, 0);
    const FlyRecord& h = rec(slot);
    EXPECT_EQ(h.typeCopy(), FLY_ALIEN_HOST);
    // The owner comes from the hive, here player 2, and the start from its tile: 244 * 8 + 8 =
    // 1960.
    EXPECT_EQ(h.owner, 2);
    EXPECT_EQ(h.startX, 244 * 8 + 8);
    EXPECT_EQ(h.startZ, 100);
    EXPECT_EQ(h.homeSlot, 7);
    EXPECT_EQ(h.homeSerial, gStructureManager.structureAt(7)->serial);
    for (int32_t e = 0; e < HOST_ESCORTS; ++e) {
        const FlyRecord* a = gFlyPool.flyInSlot(h.typeI16(ESCORT_WORD + e * ESCORT_WORDS));
        ASSERT_NE(a, nullptr) << e;
        EXPECT_EQ(a->typeCopy(), FLY_ALIEN_ARCHANGEL);
        EXPECT_EQ(a->serial, h.typeU32(ESCORT_WORD + e * ESCORT_WORDS + 2));
        EXPECT_EQ(a->typeI16(FLY_WORD_PARENT_SLOT), slot);
        // A full countdown is loaded from the start, so an archangel lost early is not replaced at
        // once.
        EXPECT_EQ(h.typeI16(ESCORT_WORD + e * ESCORT_WORDS + 1), ESCORT_RESPAWN_TICKS);
    }
}

}  // namespace
