// The bridge: colonists leaving the shuttle pad for the bridge, the three
// stations with their workers, and the bridge site turning into a bridge.
#include <vector>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structure_test.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Fixture with one working bridge of player 1. The station tests write a worker's slot and serial
// straight into the bridge record, run updateBridge() once per simulated tick and read the results
// from the player record, so no worker has to walk to a station.
class BridgeTest : public StructureTest {
protected:
    // The base SetUp comes first because the bridge is built in the world it prepares. The bridge
    // is marked operating by hand: with that flag at 0 updateBridge() sends station workers away,
    // and the station tests would fail for that reason alone.
    void SetUp() override {
        StructureTest::SetUp();
        bridge_ = World::build(35, 1, 300, 300);
        ASSERT_NE(bridge_, 0);
        World::structure(bridge_).operating = 1;
    }
    StructureRecord& bridge() { return World::structure(bridge_); }
    PlayerRecord& player() { return gGameSession.players[1]; }
    static int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.action; }
    // Takes just the first phrase of each queued speech, in queue order. Tests that compare the
    // whole list set queueCount to 0 beforehand, so that earlier announcements do not count.
    static std::vector<int32_t> said() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) out.push_back(gSpeechManager.queue[i].phrase[0]);
        return out;
    }
    // A colonist at a station, in the activity, trained to the level.
    PeepRecord& worker(int16_t& slot, uint32_t& serial, int32_t activity, int32_t code, int32_t level) {
        // Slot and serial are references into the bridge's own station fields, so filling them is
        // what assigns the peep to the station. The check is EXPECT, since ASSERT needs a function
        // that returns void; after a failure the helper therefore goes on with peep 0.
        const int32_t peep = World::placePeep(1, 305, 305);
        EXPECT_NE(peep, 0);
        PeepRecord& p = gPeepManager.peeps[peep];
        slot = static_cast<int16_t>(peep);
        serial = p.serial;
        p.activity = static_cast<uint16_t>(activity);
        // Training levels are stored from index 0, hence the subtraction. The callers pass 152 for
        // station A, 154 for station B and 153 for station C.
        p.training[code - FIRST_TRAINING_CODE] = level;
        return p;
    }
    PeepRecord& stationA(int32_t level) {
        // workerIndex is unsigned, unlike the slot fields of stations B and C, so it cannot bind
        // to the int16_t reference. The slot goes through a local and is cast afterwards.
        int16_t slot = 0;
        PeepRecord& p = worker(slot, bridge().workerSerial, 276, 152, level);
        bridge().workerIndex = static_cast<uint16_t>(slot);
        return p;
    }
    int32_t bridge_ = 0;
};

// ---- Colonist arrivals --------------------------------------------------------

class ArrivalTest : public BridgeTest {
protected:
    // Adds a shuttle pad to the bridge and sets the cycle to step 21, the first at which the doors
    // may open. A test that wants the earlier phase sets cycleStep back itself.
    void SetUp() override {
        BridgeTest::SetUp();
        pad_ = World::build(9, 1, 240, 240);
        ASSERT_NE(pad_, 0);
        gGameSession.cycleStep = 21;
    }
    int16_t* list() { return gGameSession.tail.arrivalListA[1]; }
    StructureRecord& pad() { return World::structure(pad_); }
    // Doors open and the ramp down: the next call lets one colonist out.
    void rampDown() {
        // Both halves are needed: part 1 in action 1 is the open door, and the finished flag on
        // part 2 says the ramp's animation has run out. The sprites do not advance between the
        // calls here, so the tests set the flag themselves.
        World::setPartAction(pad_, 1, 1);
        World::part(pad_, 2).sprite.finished = 1;
    }
    // Returns the highest taken slot, or 0 when slots 1 and up are all free. That is the newest
    // peep just as long as arrivals land above the peeps already there.
    int32_t newestPeep() const {
        for (int32_t s = PEEP_SLOTS - 1; s > 0; --s)
            if (gPeepManager.peeps[s].state != PEEP_FREE) return s;
        return 0;
    }
    int32_t pad_ = 0;
};

TEST_F(ArrivalTest, NothingLeavesInTheFirst21Ticks) {
    list()[0] = 3;
    World::setPartAction(pad_, 1, 1);
    // One step short of the limit. The door was set open beforehand, so the 0 expected below shows
    // that the call shuts it and does not merely leave it alone.
    gGameSession.cycleStep = 20;
    bridge().runColonistArrivals();
    EXPECT_EQ(action(pad_, 1), 0) << "the doors shut";
    EXPECT_EQ(list()[0], 3);
    gGameSession.cycleStep = 21;
    bridge().runColonistArrivals();
    EXPECT_EQ(action(pad_, 1), 1) << "then they open";
    EXPECT_EQ(action(pad_, 0), 1);
}

TEST_F(ArrivalTest, ColonistsLeaveOneByOneAndTheListMovesUp) {
    list()[0] = 3;
    list()[1] = 5;
    gGameSession.colonistsToArrive[1] = 2;
    rampDown();
    bridge().runColonistArrivals();
    const int32_t first = newestPeep();
    ASSERT_NE(first, 0);
    const PeepRecord& a = gPeepManager.peeps[first];
    // The exit tile is the pad's origin plus (12, 6): 240 + 12 = 252 and 240 + 6 = 246. The
    // fallback at the bridge, checked further down, is its origin plus (6, 6), so 306, 306.
    EXPECT_EQ(a.tileX, 252) << "beside the pad";
    EXPECT_EQ(a.tileY, 246);
    EXPECT_EQ(a.activity, 1);
    EXPECT_EQ(a.announceIndoor, 0) << "the first colonist of the settlement does not greet";
    EXPECT_EQ(gGameSession.findRosterSlot(first), 0);
    EXPECT_EQ(gGameSession.colonistsToArrive[1], 1);
    EXPECT_EQ(list()[0], 5);
    EXPECT_EQ(list()[1], 0);
    EXPECT_EQ(action(pad_, 1), 1) << "the doors stay open for the next";
    EXPECT_EQ(action(pad_, 2), 1) << "the ramp goes again";

    // The tile beside the pad built over: the next one comes out at the bridge.
    gMapGrid.structureIndex[MapView::tileToSlot(252, 246)] = static_cast<uint16_t>(bridge_);
    // Just the ramp has to be finished again; the doors were left open by the first exit because
    // an entry was still waiting.
    World::part(pad_, 2).sprite.finished = 1;
    bridge().runColonistArrivals();
    const int32_t second = newestPeep();
    ASSERT_NE(second, first);
    EXPECT_EQ(gPeepManager.peeps[second].tileX, 306);
    EXPECT_EQ(gPeepManager.peeps[second].tileY, 306);
    EXPECT_EQ(gPeepManager.peeps[second].announceIndoor, 1);
    EXPECT_EQ(list()[0], 0);
    EXPECT_EQ(action(pad_, 1), 2) << "nobody left: the doors close";
    EXPECT_EQ(action(pad_, 2), 0);
}

TEST_F(ArrivalTest, AnEntryThatNamesNoColonistIsDropped) {
    // The bad values are zero, one too large and one negative. Zero is no end mark here: the 6
    // behind it must still be found. One call has to drop the bad entry and let the 6 out, which
    // leaves the head at 0. Peeps pile up over the three rounds, so each round compares with the
    // peep seen before its call.
    for (int16_t bad : {int16_t{0}, int16_t{40}, int16_t{-3}}) {
        SCOPED_TRACE(bad);
        list()[0] = bad;
        list()[1] = 6;
        rampDown();
        const int32_t before = newestPeep();
        bridge().runColonistArrivals();
        EXPECT_NE(newestPeep(), before) << "the entry behind it arrives";
        EXPECT_EQ(list()[0], 0);
    }
}

TEST_F(ArrivalTest, NoPeepSlotKeepsTheHeadAndClosesTheDoors) {
    list()[0] = 3;
    // Takes each free slot without making a real peep. With none left the colonist cannot be
    // created, so the entry must stay at the head, or the colonist would be lost; the doors go to
    // action 2, closing.
    for (int32_t s = 1; s < PEEP_SLOTS; ++s)
        if (gPeepManager.peeps[s].state == PEEP_FREE) gPeepManager.peeps[s].state = PEEP_LIVE;
    rampDown();
    bridge().runColonistArrivals();
    EXPECT_EQ(list()[0], 3);
    EXPECT_EQ(action(pad_, 1), 2);
}

TEST_F(ArrivalTest, ABusyLandingPadHoldsTheArrivals) {
    list()[0] = 3;
    // The landing pad is reached through the third link of the shuttle pad. The cycle is already
    // at step 21, so nothing but its activity keeps the doors at 0.
    World::structure(pad().linkSlots[2]).activity = 2;
    bridge().runColonistArrivals();
    EXPECT_EQ(action(pad_, 1), 0);
}

// ---- Stations --------------------------------------------------------------------

TEST_F(BridgeTest, StationARefillsThePowerReserveByItsPeriodAndRate) {
    player().powerStationEnabled = 1;
    player().powerOutputTotal = 100;
    struct Case {
        int32_t reserve;
        int32_t level;
        int32_t tick;
        bool tutorial;
        int32_t after;
        bool sentAway;
    };
    // A refill happens when the tick is a multiple of the period P, which shrinks with the level.
    // The tutorial divides P by three in whole numbers: 20 / 3 = 6, so tick 6 counts. With an
    // output of 100 the full rate is 800 and the quarter 200, so 999900 + 200 would pass the cap
    // and is cut to 1000000.
    const Case cases[] = {
        {199999, 0, 40, false, 200799, false},      // full rate below 200,000
        {200000, 0, 40, false, 200200, false},      // a quarter from 200,000
        {200000, 0, 41, false, 200000, false},      // P = 20: not on tick 41
        {0, 1, 17, false, 800, false},              // P = 17
        {0, 2, 14, false, 800, false},              // P = 14
        {0, 3, 22, false, 800, false},              // P = 11
        {0, 4, 16, false, 800, false},              // P = 8
        {0, 5, 5, false, 800, false},               // P = 5
        {0, 5, 6, false, 0, false},                 //
        {0, 0, 6, true, 800, false},                // the tutorial's third: 6
        {999900, 0, 20, false, 1000000, true},      // held at the cap, sent away
        {1000000, 0, 20, true, 1000000, false},     // not in the tutorial
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reserve << " level " << c.level << " tick " << c.tick);
        // A fresh worker for each case, so that quitWork from an earlier one cannot leak in. The
        // end of the loop frees the peep again.
        PeepRecord& w = stationA(c.level);
        player().powerReserve = c.reserve;
        gGameMode.gameTick = c.tick;
        gGameMode.tutorialRunning = c.tutorial ? 1 : 0;
        bridge().updateBridge();
        EXPECT_EQ(player().powerReserve, c.after);
        EXPECT_EQ(w.quitWork, c.sentAway ? 1 : 0);
        EXPECT_EQ(action(bridge_, 9), 1);
        // Manned goes by the reserve before the refill: the case that starts at 999900 and reaches
        // the cap in this call still counts as manned, the one that starts at the cap does not.
        EXPECT_EQ(player().powerStationManned, c.reserve < 1000000 ? 1 : 0);
        gPeepManager.peeps[bridge().workerIndex].state = PEEP_FREE;
    }
    // The last case left the tutorial on. Its period of 6 does not divide tick 20, so without this
    // reset the boosted refill below would add nothing.
    gGameMode.tutorialRunning = 0;
    gMissionManager.powerBoost = 1;
    stationA(0);
    player().powerReserve = 0;
    gGameMode.gameTick = 20;
    bridge().updateBridge();
    EXPECT_EQ(player().powerReserve, 1600) << "the power boost adds it twice";
}

TEST_F(BridgeTest, StationALowersTheDeficitEveryTenthTickAndSendsAWorkerAwayWhenItMayNotWork) {
    player().powerStationEnabled = 1;
    PeepRecord& w = stationA(0);
    player().powerDeficit = 1000;
    player().powerReserve = 5;
    // The deficit has its own beat, apart from the refill period of 20 at level 0: tick 11 does
    // nothing, while tick 30, no refill tick, takes off 400.
    gGameMode.gameTick = 11;
    bridge().updateBridge();
    EXPECT_EQ(player().powerDeficit, 1000);
    gGameMode.gameTick = 30;
    // Cleared first, so that the 1 below proves this very call marked the player's power for a new
    // count.
    m_.powerDirty[1] = 0;
    bridge().updateBridge();
    EXPECT_EQ(player().powerDeficit, 600);
    EXPECT_EQ(m_.powerDirty[1], 1u);
    // Less than one step of 400 is left, so the deficit must stop at 0 and not go to -300.
    player().powerDeficit = 100;
    gGameMode.gameTick = 40;
    bridge().updateBridge();
    EXPECT_EQ(player().powerDeficit, 0);

    player().powerStationEnabled = 0;
    bridge().updateBridge();
    EXPECT_EQ(w.quitWork, 1);
    // The flag is taken back by hand, so that the second cause, a bridge not operating, is tested
    // apart from the first, a disabled power station.
    w.quitWork = 0;
    player().powerStationEnabled = 1;
    bridge().operating = 0;
    bridge().updateBridge();
    EXPECT_EQ(w.quitWork, 1) << "a bridge that may not be worked sends its workers away";

    // A worker who went on to other work is forgotten; the console shows
    // the empty reserve.
    w.activity = 12;
    player().powerReserve = 0;
    bridge().updateBridge();
    EXPECT_EQ(bridge().workerIndex, 0);
    EXPECT_EQ(action(bridge_, 9), 2);
}

TEST_F(BridgeTest, StationBChargesBaysByTheEffortTableAndAnnouncesThemUpTo20) {
    const int32_t bayA = World::build(52, 1, 260, 300);
    const int32_t bayB = World::build(52, 1, 260, 320);
    ASSERT_NE(bayA, 0);
    ASSERT_NE(bayB, 0);
    World::structure(bayA).operating = 1;
    World::structure(bayB).operating = 1;
    PeepRecord& w = worker(bridge().stationBPeep, bridge().stationBSerial, 286, 154, 0);
    // Twelve ticks at level 0 leave the charge at 0, yet a target is chosen all the same: picking
    // a bay does not depend on the worker's skill.
    for (int32_t t = 0; t < 12; ++t) {
        gGameMode.gameTick = t;
        bridge().updateBridge();
    }
    EXPECT_EQ(World::structure(bayA).charge, 0) << "level 0 never charges";
    EXPECT_EQ(bridge().chargeTarget, bayA);

    // The target is kept while it needs charge, even with an earlier bay.
    bridge().chargeTarget = static_cast<int16_t>(bayB);
    // A target is a slot together with the serial of the structure in it, so the two are set as a
    // pair.
    bridge().chargeTargetSerial = World::structure(bayB).serial;
    w.training[154 - FIRST_TRAINING_CODE] = 5;
    const int32_t floorSlot = World::build(123, 1, 150, 150);
    ASSERT_NE(floorSlot, 0);
    // The floor stands elsewhere, at 150, 150; the network map is pointed at it from bay B's cell.
    // That way the work done at the bay is credited to this floor, whose accumulator rises by 1.
    gMapGrid.networkStructureIndex[World::structure(bayB).cell] = static_cast<uint16_t>(floorSlot);
    for (int32_t t = 0; t < 6; ++t) {
        gGameMode.gameTick = t;
        bridge().updateBridge();
    }
    EXPECT_EQ(World::structure(bayB).charge, 8);
    EXPECT_EQ(World::structure(bayA).charge, 0);
    EXPECT_EQ(World::structure(bayB).chargeWorker, bridge().stationBPeep);
    EXPECT_EQ(World::structure(floorSlot).tickAccumulator, 1)
        << "cell " << World::structure(bayB).cell << " floor " << floorSlot;

    // The n-th charged bay is announced as n + 124 up to 20.
    World::structure(bayB).charge = 999;
    gSpeechManager.queueCount = 0;
    gGameMode.gameTick = 0;
    bridge().updateBridge();
    EXPECT_EQ(World::structure(bayB).charge, 1000);
    // Bay B goes from 999 to exactly 1000, not beyond, and is the first full bay: 1 + 124 = 125.
    EXPECT_EQ(said(), std::vector<int32_t>{125});
    std::vector<int32_t> charged;
    // These 19 bays are full from the start. With bay B that makes 20, so filling bay A makes 21,
    // past the last phrase.
    for (int32_t i = 0; i < 19; ++i) {
        const int32_t bay = World::create(52, 1, 20 + i * 4, 250);
        World::structure(bay).charge = 1000;
        charged.push_back(bay);
    }
    // 21 charged after this one: not announced; with 19 + 1 it is 20.
    for (int32_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // Emptying one leaves 18 of the 19, plus bay B and bay A: 20 full bays, and 20 + 124 =
        // 144.
        if (extra == 1) World::structure(charged.back()).charge = 0;
        World::structure(bayA).charge = 999;
        gSpeechManager.queueCount = 0;
        bridge().updateBridge();
        EXPECT_EQ(said(), extra == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{144});
    }

    // No bay needs charge: the worker goes.
    World::structure(bayA).charge = 1000;
    bridge().updateBridge();
    EXPECT_EQ(w.quitWork, 1);
}

TEST_F(BridgeTest, StationCRefillsTheAirReserveToItsCapAndDropsBackWithoutAWorker) {
    // The cap is five times the nominal level, 5000 here. The empty counter falls by 10 a call and
    // stops at 0: 15, 5, 0. At 4990 the quarter rate of 25 would overshoot, so the reserve is cut
    // to 5000, the phrase is queued and the worker is sent away.
    player().airNominal = 1000;
    player().airSupplyFactor = 10;
    player().airEmptyCounter = 15;
    PeepRecord& w = worker(bridge().stationCPeep, bridge().stationCSerial, 281, 153, 1);
    player().airReserve = 0;
    bridge().updateBridge();
    EXPECT_EQ(player().airReserve, 100) << "(8 + 2) x 10 below the nominal level";
    EXPECT_EQ(player().airEmptyCounter, 5);
    player().airReserve = 1000;
    bridge().updateBridge();
    EXPECT_EQ(player().airReserve, 1025) << "a quarter from the nominal level";
    EXPECT_EQ(player().airEmptyCounter, 0);
    player().airReserve = 4990;
    gSpeechManager.queueCount = 0;
    bridge().updateBridge();
    EXPECT_EQ(player().airReserve, 5000);
    EXPECT_EQ(w.quitWork, 1);
    EXPECT_EQ(said(), std::vector<int32_t>{296});

    // Any activity other than the station's own 281 makes the bridge forget the worker. The
    // surplus above the nominal level goes in the same call, from 5000 to 1000.
    w.activity = 40;  // gone to other work
    bridge().updateBridge();
    EXPECT_EQ(player().airReserve, 1000) << "back to once the nominal level";
    EXPECT_EQ(bridge().stationCPeep, 0);
}

TEST_F(BridgeTest, TheTrendCountersStopAtTheirMaximum) {
    player().powerStationEnabled = 1;
    stationA(0);
    player().powerReserve = 10;
    // One below the largest signed 16-bit value. Three counting calls would pass it, so the last
    // two must leave the counter where it is instead of wrapping to a negative number.
    gGameSession.advisorTrends.powerTrendTicks = 32766;
    for (int32_t i = 0; i < 3; ++i) bridge().updateBridge();
    EXPECT_EQ(gGameSession.advisorTrends.powerTrendTicks, 32767);
}

TEST_F(BridgeTest, TheFloatingNumberAndTheCache) {
    // The value is handed to a fly of type 73 and then zeroed, so that one amount floats up once
    // and not on each later tick.
    bridge().floatValue = 250;
    bridge().updateBridge();
    EXPECT_EQ(bridge().floatValue, 0);
    EXPECT_EQ(player().bridgeCacheSlot, bridge_);
    EXPECT_EQ(player().bridgeCacheSerial, bridge().serial);
    bool found = false;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state != FLY_FREE && f.type() == 73) {
            found = true;
            EXPECT_EQ(f.parameter, 250);
        }
    }
    EXPECT_TRUE(found);
    // The payday writes the wage into the bridges of every player it pays.
    notePaydayOnBridges(1, 40);
    EXPECT_EQ(bridge().floatValue, 40);
}

// ---- The bridge site ---------------------------------------------------------------

TEST_F(StructureTest, TheBridgeSiteTurnsIntoABridgeOnlyUnderItsConditions) {
    // For owner 1 the colonists at base decide; a roster of 5 with nobody at base is not enough.
    // For owner 3 a roster of 1 does suffice, and in the tutorial owner 2 needs neither.
    struct Case {
        int32_t owner;
        int32_t atBase;
        int32_t roster;
        bool tutorial;
        bool replaced;
    };
    for (const Case& c : {Case{1, 0, 0, false, false}, Case{1, 0, 5, false, false}, Case{1, 2, 0, false, true},
                          Case{3, 0, 1, false, true}, Case{2, 0, 0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << " at base " << c.atBase);
        World().seeAll();
        gGameSession.colonistsAtBase[c.owner] = static_cast<int16_t>(c.atBase);
        gGameSession.players[c.owner].rosterCount = static_cast<int16_t>(c.roster);
        // Set beforehand so that the 0 expected after a replacement shows that turning into a
        // bridge clears it.
        gGameSession.players[c.owner].alertMode = 1;
        gGameMode.tutorialRunning = c.tutorial ? 1 : 0;
        const int32_t site = World::build(108, c.owner, 200, 200);
        ASSERT_NE(site, 0);
        const int32_t result = World::structure(site).updateBridgeSite();
        EXPECT_EQ(result, c.replaced ? 1 : 0);
        const int32_t bridge = m_.findFirstOfType(c.owner, 35);
        EXPECT_EQ(bridge != 0, c.replaced);
        if (c.replaced) {
            EXPECT_EQ(m_.records[bridge].tileX, 200);
            EXPECT_EQ(gGameSession.players[c.owner].alertMode, 0);
            EXPECT_EQ(m_.findFirstOfType(c.owner, 108), 0);
        }
        // The new bridge has its own slot, so player 3's homeStructure must be moved to it, or it
        // would go on naming the removed site.
        if (c.owner == 3) {
            EXPECT_EQ(gGameSession.players[3].homeStructure, bridge);
        }
        // Each case builds on the same tiles and looks for the first bridge of its owner, so
        // structures, map and player counts are cleared before the next one.
        m_.reset();
        gMapGrid.reset();
        gGameMode.tutorialRunning = 0;
        gGameSession.colonistsAtBase[c.owner] = 0;
        gGameSession.players[c.owner].rosterCount = 0;
    }
}

TEST_F(StructureTest, ABridgeSiteWhereNoBridgeCanStandStaysASite) {
    gGameSession.colonistsAtBase[3] = 1;
    // A mere marker that matches neither site nor bridge, to show that a failed replacement leaves
    // the field untouched. The colonist at base is there so that the place is the one thing that
    // stops the bridge.
    gGameSession.players[3].homeStructure = 77;
    const int32_t site = World::build(108, 3, 200, 200);
    ASSERT_NE(site, 0);
    // The site's record moved to the map's edge, where a bridge's square
    // leaves the map.
    World::structure(site).tileX = 490;
    // Just the record's tile changes. The call must return 0 and keep the site live with its type
    // 108: a site given up before the bridge stood would leave the player with neither.
    World::structure(site).tileY = 249;
    EXPECT_EQ(World::structure(site).updateBridgeSite(), 0);
    EXPECT_EQ(m_.records[site].type(), 108);
    EXPECT_TRUE(isLiveState(m_.records[site].state));
    EXPECT_EQ(m_.findFirstOfType(3, 35), 0);
    EXPECT_EQ(gGameSession.players[3].homeStructure, 77) << "the base names no other structure";
}

}  // namespace
