// The two reserves tick by tick, and the oxygen plant, corridor and airlock
// behaviours.
#include <algorithm>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "audio/speech_manager.h"
#include "gfx/animated_sprite.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_types.h"
#include "structure_test.h"
#include "support/gfx_fixtures.h"
#include "world/map_view.h"
#include "search/search_directions.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

class ReservesTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        gGameMode.state = 14;
        gMultiplayerManager.localPlayer = 1;
        gMissionManager.reserveSetting = 1;
        for (int32_t pl = 1; pl <= 4; ++pl) {
            // Enough of both that nobody else's reserve does anything.
            gGameSession.players[pl].powerReserve = 100000;
            gGameSession.players[pl].airReserve = 100000;
        }
    }
    // One reserve upkeep at each game tick from the next one to `until`;
    // the phrases each queued, in order.
    std::vector<int32_t> runUntil(int32_t until) {
        std::vector<int32_t> said;
        while (gGameMode.gameTick < until) {
            ++gGameMode.gameTick;
            gSpeechManager.queueCount = 0;
            m_.updateReserves();
            for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) said.push_back(gSpeechManager.queue[i].phrase[0]);
        }
        return said;
    }
    // A live bridge of the player, laid into the records.
    void bridge(int32_t slot, int32_t player) {
        StructureRecord& r = m_.records[slot];
        r.state = STRUCTURE_ACTIVE;
        r.type() = 35;
        r.typeCopy() = 35;
        r.owner = static_cast<int16_t>(player);
        r.serial = 77;
        r.slot = static_cast<int16_t>(slot);
        r.definition = structureTypeDef(35);
        if (m_.slotBound <= slot) m_.slotBound = slot + 1;
    }
    PlayerRecord& p1_ = gGameSession.players[1];
    PlayerRecord& p2_ = gGameSession.players[2];
};

TEST_F(ReservesTest, BreathingPeepsDrawTheAirReserve) {
    struct Case {
        uint32_t setting;
        int32_t consumers;
        int32_t perTick;
    };
    for (const Case& c : {Case{0, 100, 112}, Case{1, 100, 150}, Case{0, 1, 0}, Case{1, 3, 4}, Case{0, 0, 0}}) {
        gMissionManager.reserveSetting = c.setting;
        p1_.airConsumers = c.consumers;
        p1_.airReserve = 50000;
        runUntil(gGameMode.gameTick + 1);
        EXPECT_EQ(p1_.airReserve, 50000 - c.perTick) << c.setting << " " << c.consumers;
    }
    // The last of it goes to 0, not below, and the local advisor hears of it.
    gMissionManager.eventWords[EVENT_WORD_MARK_2] = 0;
    p2_.airConsumers = 100;
    p2_.airReserve = 100;
    runUntil(gGameMode.gameTick + 1);
    EXPECT_EQ(p2_.airReserve, 0);
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_MARK_2], 0) << "another player's air";
    p1_.airConsumers = 100;
    p1_.airReserve = 100;
    runUntil(gGameMode.gameTick + 1);
    EXPECT_EQ(p1_.airReserve, 0);
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_MARK_2], 1);
    // The tutorial never lets it run out.
    gGameMode.tutorialRunning = 1;
    p1_.airReserve = 100;
    runUntil(gGameMode.gameTick + 1);
    EXPECT_EQ(p1_.airReserve, 1);
}

TEST_F(ReservesTest, DomesLoseTheirAirOneByOneWhileTheReserveIsEmpty) {
    p1_.airReserve = 0;
    p1_.domeCount = 3;
    runUntil(2399);
    EXPECT_EQ(p1_.domesWithAir, 3);
    runUntil(2400);
    EXPECT_EQ(p1_.domesWithAir, 2);
    EXPECT_EQ(p1_.airAlarmCountdown, 0u);
    runUntil(7200);
    EXPECT_EQ(p1_.airEmptyCounter, 7200);
    EXPECT_EQ(p1_.domesWithAir, 0);
    EXPECT_EQ(p1_.airAlarmCountdown, 600u);
    p1_.airAlarmCountdown = 5;
    runUntil(7300);
    EXPECT_EQ(p1_.airEmptyCounter, 7200) << "the counter stops at its cap";
    EXPECT_EQ(p1_.airAlarmCountdown, 600u);
    // Refilled, the domes follow the counter until the bridge lowers it.
    p1_.airReserve = 1000;
    runUntil(7301);
    EXPECT_EQ(p1_.domesWithAir, 0);
    EXPECT_EQ(p1_.airEmptyCounter, 7200);
}

TEST_F(ReservesTest, TheAirWarningsFireOnceEachAsTheirThresholdsAreCrossed) {
    bridge(1, 1);
    bridge(2, 2);
    for (PlayerRecord* p : {&p1_, &p2_}) p->airConsumers = 2;  // a need of 3 a tick
    p1_.airReserve = 7202;
    p2_.airReserve = 7205;  // crosses a tick later: a second phrase would show
    const std::vector<int32_t> said = runUntil(2500);
    EXPECT_EQ(said, (std::vector<int32_t>{295, 292, 294}));
    // Refilled far above the need, the warnings may come again.
    p1_.airReserve = 3 * 4800 + 1;
    runUntil(gGameMode.gameTick + 1);
    p1_.airReserve = 7201;
    EXPECT_EQ(runUntil(gGameMode.gameTick + 2), (std::vector<int32_t>{295}));
    // Nothing is said while someone works the air station, or without a bridge.
    m_.records[1].state = STRUCTURE_DOOMED;
    p1_.airReserve = 3601;
    EXPECT_TRUE(runUntil(gGameMode.gameTick + 2).empty());
}

TEST_F(ReservesTest, ThePowerReserveDrainsEveryTenthTickAndTheDeficitGrowsWhenEmpty) {
    struct Case {
        uint32_t setting;
        int32_t handedOut;
        int32_t drain;
    };
    for (const Case& c : {Case{1, 20, 25}, Case{0, 20, 18}, Case{1, 0, 0}}) {
        gMissionManager.reserveSetting = c.setting;
        p1_.powerHandedOut = c.handedOut;
        p1_.powerReserve = 1000;
        runUntil(gGameMode.gameTick + 10);
        EXPECT_EQ(p1_.powerReserve, 1000 - c.drain) << c.setting << " " << c.handedOut;
    }
    // Running dry: 0, the mark and phrase 344 once.
    p1_.powerHandedOut = 20;
    p1_.powerReserve = 10;
    std::vector<int32_t> said = runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(p1_.powerReserve, 0);
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_MARK_1], 1);
    EXPECT_EQ(said, (std::vector<int32_t>{344}));
    // Empty: the deficit grows by 10 and asks for a balance; phrase 248
    // exactly at 400.
    p1_.lastPowerDemand = 100;
    p1_.powerDeficit = 380;
    m_.powerDirty[1] = 0;
    said = runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(p1_.powerDeficit, 390);
    EXPECT_EQ(m_.powerDirty[1], 1u);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(runUntil(gGameMode.gameTick + 10), (std::vector<int32_t>{248}));
    EXPECT_EQ(p1_.powerDeficit, 400);
    EXPECT_TRUE(runUntil(gGameMode.gameTick + 30).empty());
    // Once it passes what the last balance asked for, it falls back to 400
    // for each unit asked.
    p1_.lastPowerDemand = 1;
    p1_.powerDeficit = 780;
    runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(p1_.powerDeficit, 790);
    runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(p1_.powerDeficit, 400);
    // Another player's deficit reaching 400 says nothing here.
    p2_.powerReserve = 0;
    p2_.lastPowerDemand = 100;
    p2_.powerDeficit = 390;
    EXPECT_TRUE(runUntil(gGameMode.gameTick + 10).empty());
    EXPECT_EQ(p2_.powerDeficit, 400);
    // The tutorial leaves the power reserve alone.
    gGameMode.tutorialRunning = 1;
    p1_.powerReserve = 0;
    p1_.powerDeficit = 0;
    runUntil(gGameMode.gameTick + 20);
    EXPECT_EQ(p1_.powerDeficit, 0);
}

TEST_F(ReservesTest, TheRingsAdvanceEveryTenthTickAndWrapAtFifty) {
    SessionTail& t = gGameSession.tail;
    for (int32_t step = 1; step <= 51; ++step) {
        p1_.powerReserve = 1000 + step;
        p1_.airReserve = 200000 + step;
        p1_.airConsumers = 0;
        p1_.powerHandedOut = 0;
        runUntil(gGameMode.gameTick + 9);
        EXPECT_EQ(t.powerHistoryIndex, (step - 1) % 50) << step;
        runUntil(gGameMode.gameTick + 1);
        EXPECT_EQ(t.powerHistoryIndex, step % 50) << step;
        EXPECT_EQ(t.airHistoryIndex, step % 50) << step;
        EXPECT_EQ(t.powerHistory[1][step % 50], 1000 + step);
        EXPECT_EQ(t.airHistory[1][step % 50], 200000 + step);
    }
    // A cursor out of its range starts again at 0 rather than writing past.
    t.airHistoryIndex = 4000;
    runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(t.airHistoryIndex, 0);
    // The map editor keeps both reserves as they are.
    gGameMode.state = 12;
    p1_.airConsumers = 100;
    const int32_t air = p1_.airReserve;
    runUntil(gGameMode.gameTick + 10);
    EXPECT_EQ(p1_.airReserve, air);
    EXPECT_EQ(t.airHistoryIndex, 0);
}

TEST_F(ReservesTest, TheOxygenPlantShowsTheAirAndWorksWhenManned) {
    const int32_t plant = World::create(4, 1, 250, 250);
    StructureRecord& r = World::structure(plant);
    struct Gauge {
        int32_t air, frame;
    };
    for (const Gauge& g : {Gauge{0, 0}, Gauge{17999, 0}, Gauge{18000, 1}, Gauge{200000, 11}, Gauge{360000, 19},
                           Gauge{5000000, 19}, Gauge{-5, 0}}) {
        p1_.airReserve = g.air;
        r.updateOxygenPlant();
        EXPECT_EQ(World::part(plant, 1).sprite.getProperty(PROP_FRAME), g.frame) << g.air;
    }
    EXPECT_EQ(p1_.oxygenPlantTicks, 7);

    // Unmanned, the machine stops once its run is over.
    World::setPartAction(plant, 0, 0);
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 0) << "still running";
    World::setPartEnded(plant, 0);
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 1);
    // A colonist of the owner's roster at the air station starts it again.
    const int32_t colonist = World::placePeep(1, 240, 240, 1);
    ASSERT_NE(colonist, 0);
    gGameSession.addToRoster(1, colonist);
    gPeepManager.peeps[colonist].activity = 280;
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 1);
    gPeepManager.peeps[colonist].activity = 281;
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 0);
    // Another player's colonist does not man it; the tutorial's flag does.
    gPeepManager.peeps[colonist].activity = 0;
    World::setPartAction(plant, 0, 1);
    gGameMode.tutorialRunning = 1;
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 1);
    gTutorialController.oxygenFlag = 1;
    r.updateOxygenPlant();
    EXPECT_EQ(World::part(plant, 0).sprite.getProperty(PROP_ACTION), 0);
}

TEST_F(ReservesTest, ACorridorFollowsItsAirSource) {
    const int32_t corridor = World::create(93, 1, 250, 250);
    const int32_t room = World::create(123, 1, 260, 250);
    StructureRecord& c = World::structure(corridor);
    gMapGrid.structureIndex[c.cell] = static_cast<uint16_t>(corridor);
    p1_.airReserve = 100;
    c.airSource = static_cast<uint16_t>(room);
    c.airSourceSerial = World::structure(room).serial;
    World::structure(room).operating = 1;
    c.updateCorridor();
    EXPECT_EQ(c.operating, 1);
    World::structure(room).operating = 0;
    c.updateCorridor();
    EXPECT_EQ(c.operating, 0);
    // No air at all: it stops.
    World::structure(room).operating = 1;
    p1_.airReserve = 0;
    p1_.domesWithAir = 0;
    c.updateCorridor();
    EXPECT_EQ(c.operating, 0);
    p1_.domesWithAir = 1;
    c.updateCorridor();
    EXPECT_EQ(c.operating, 1) << "the domes still hold air";
    // A stale source gives nothing.
    c.airSourceSerial += 1;
    c.updateCorridor();
    EXPECT_EQ(c.operating, 0);
    // While the corridors look for their sources again, the search's answer is kept.
    m_.corridorRefreshCountdown = 1;
    c.updateCorridor();
    EXPECT_EQ(c.airSource, 0);
    EXPECT_EQ(c.airSourceSerial, 0u);
    // Built over: the record is zeroed.
    gMapGrid.structureIndex[c.cell] = static_cast<uint16_t>(room);
    c.updateCorridor();
    EXPECT_EQ(m_.records[corridor].state, STRUCTURE_FREE);
    EXPECT_EQ(m_.records[corridor].serial, 0u);
}

TEST_F(ReservesTest, TheAirlockStateReachesEveryLiveAirlock) {
    const int32_t a = World::create(98, 1, 240, 250);
    const int32_t b = World::create(106, 2, 250, 250);
    const int32_t doomed = World::create(98, 1, 260, 250);
    const int32_t other = World::create(93, 1, 270, 250);
    m_.records[doomed].state = STRUCTURE_DOOMED;
    m_.records[doomed].airlockState = 7;
    m_.records[other].airlockState = 7;
    m_.setAirlockState(0);
    EXPECT_EQ(m_.records[a].airlockState, 0);
    EXPECT_EQ(m_.records[b].airlockState, 0);
    EXPECT_EQ(m_.records[doomed].airlockState, 7);
    EXPECT_EQ(m_.records[other].airlockState, 7);
    m_.setAirlockState(1);
    EXPECT_EQ(m_.records[a].airlockState, 1);
    EXPECT_EQ(m_.records[b].airlockState, 1);

    // The way between the airlock's floor and the ground outside opens and
    // closes with it.
    const int32_t inside = World::slot(240, 250);
    const int32_t outside = World::slot(239, 250);
    gMapGrid.structureIndex[inside] = static_cast<uint16_t>(a);
    World::flags(240, 250) |= TILE_STRUCTURE_FLOOR;
    const uint8_t towardOutside = passabilityBit(DIRECTION_LEFT);
    m_.setAirlockState(0);
    EXPECT_EQ(gMapGrid.passability[inside] & towardOutside, 0);
    m_.setAirlockState(1);
    EXPECT_NE(gMapGrid.passability[inside] & towardOutside, 0);
    EXPECT_NE(gMapGrid.passability[outside] & passabilityBit(DIRECTION_RIGHT), 0) << "the ring outside too";
}

TEST_F(ReservesTest, TheRangeRingsAreTheLocalPlayersOxygenPlants) {
    support::usePixelFormat(PIXEL_FORMAT_565);
    static support::TestSurface display{800, 600, 800, 0, 0};
    static support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gDisplay.modeWidth = 800;
    gDisplay.modeHeight = 600;
    gMapView.setViewArea(0, 0, 800, 600);
    gMapView.centreOnTile(250, 250);
    const int32_t mine = World::create(4, 1, 247, 247);
    const int32_t theirs = World::create(4, 2, 260, 247);
    const int32_t x = gMapView.screenXOfStructureCentre(mine);
    const int32_t y = gMapView.screenYOfStructureCentre(mine);
    const int32_t tx = gMapView.screenXOfStructureCentre(theirs);
    const int32_t ty = gMapView.screenYOfStructureCentre(theirs);
    ASSERT_GT(x, 40);
    ASSERT_LT(x, 700);
    const auto clear = [] { std::fill(back.memory.begin(), back.memory.end(), 0); };
    struct Case {
        int32_t detail;
        bool centreFilled;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.detail);
        gDraw2D.detailLevel = c.detail;
        clear();
        m_.drawOxygenRanges(20, 0);
        EXPECT_EQ(back.at(x + 20, y), 0) << "the overlay is off";
        m_.drawOxygenRanges(20, 1);
        EXPECT_EQ(back.at(x + 20, y), gDraw2D.rangeColour) << "ring r";
        EXPECT_NE(back.at(x + 22, y), 0) << "ring r + 2";
        EXPECT_NE(back.at(x + 10, y), 0) << "inside the range";
        EXPECT_EQ(back.at(x, y) != 0, c.centreFilled);
        EXPECT_EQ(back.at(tx + 20, ty), 0) << "another player's plant";
    }
    gGfxManager.useDisplaySurfaces();
}

TEST_F(ReservesTest, TheAirNetworkReachesAlongTheCorridorsFromTheOxygenPlants) {
    World world;
    world.putStructure(2, 4, 1, 240, 240);  // an oxygen plant, 6 x 6
    StructureRecord& plant = World::structure(2);
    plant.centreX = 243;
    plant.centreY = 243;
    world.putStructure(3, 50, 1, 250, 240);  // a library beside the plant
    // A corridor from inside the plant's ground out to a far library.
    for (int32_t x = 260; x <= 280; ++x) world.putStructure(10 + x - 260, 93, 1, x, 243);
    world.putStructure(40, 50, 1, 281, 242);
    world.putStructure(41, 50, 1, 286, 242);  // two tiles past the corridor's end
    world.putStructure(42, 50, 2, 281, 246);  // beside the corridor, another player's
    World::structure(42).supplyReached = 7;
    // Another player's corridor does not carry player 1's air.
    for (int32_t y = 260; y <= 270; ++y) world.putStructure(43 + y - 260, 93, 2, 243, y);
    world.putStructure(60, 50, 1, 242, 271);  // under the end of that corridor
    World::structure(41).supplyReached = 1;  // a mark from an earlier flood

    m_.networkDirty[1] = 0;
    m_.rebuildAirNetwork(1);
    EXPECT_EQ(World::structure(41).supplyReached, 1) << "not asked: the marks stay";

    m_.networkDirty[1] = 1;
    m_.rebuildAirNetwork(1);
    EXPECT_EQ(m_.networkDirty[1], 0u);
    EXPECT_EQ(World::structure(2).supplyReached, 1) << "the plant itself";
    EXPECT_EQ(World::structure(3).supplyReached, 1) << "on the plant's ground";
    EXPECT_EQ(World::structure(30).supplyReached, 1) << "the corridor's last piece";
    EXPECT_EQ(World::structure(40).supplyReached, 1) << "at the corridor's end";
    EXPECT_EQ(World::structure(41).supplyReached, 0) << "not beside the network";
    EXPECT_EQ(World::structure(42).supplyReached, 7) << "other players' marks are theirs";
    EXPECT_EQ(World::structure(60).supplyReached, 0) << "past another player's corridor";

    // Without its plant the network is gone.
    World::structure(2).state = STRUCTURE_DOOMED;
    m_.networkDirty[1] = 1;
    m_.rebuildAirNetwork(1);
    EXPECT_EQ(World::structure(40).supplyReached, 0);
    m_.rebuildAirNetwork(7);  // no such player: nothing
}

}  // namespace
