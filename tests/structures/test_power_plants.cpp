// The power plants tick by tick: the iridium plant's fuel, the staggered
// explosions a mission sets off, and the solar panel following the sun.
#include <vector>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structure_test.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Runs the update methods of the iridium, lava and solar plants one tick at a time and checks
// fuel, countdowns, sprite actions, sounds and spoken phrases. The plants report to their owner's
// PlayerRecord, which counts plant ticks and running plants and tells them whether the power
// station is manned. Changes that affect supply show up in powerDirty. Sounds are read as request
// counts and phrases from the speech queue, so a test clears these before the calls it wants to
// observe. Animations move on only when a test sets a part's frame or marks it as ended.
class PowerPlantTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        gGameMode.state = 14;
        // Player 1 is the local player, whose plants may speak; the tests rely on player 2's
        // staying silent.
        gMultiplayerManager.localPlayer = 1;
    }
    // Every sound type from 1 to 200 gets a slot of its own, and the view
    // listens at the tile, so that each request can be counted.
    void listenAt(int32_t x, int32_t y) {
        // Type t is mapped to slot t, which lets heard use the type as a slot index.
        for (int32_t t = 1; t < 200; ++t) gSoundEffectManager.typeLists[t] = EffectTypeList{t, 1, 0};
        gMapView.referenceX = x;
        gMapView.referenceY = y;
    }
    int32_t heard(int32_t type) const { return gSoundEffectManager.slots[type].requestCount; }
    void quiet() {
        for (EffectSlot& s : gSoundEffectManager.slots) s.requestCount = 0;
    }
    std::vector<int32_t> phrases() const {
        std::vector<int32_t> said;
        // The first entry of each queued phrase is enough to tell which one was said.
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) said.push_back(gSpeechManager.queue[i].phrase[0]);
        return said;
    }
    PlayerRecord& p1_ = gGameSession.players[1];
};

// One held unit is worth 500000 fuel. The refill comes before the burning, so an empty plant with
// a load of 10 ends the same tick at 499990. A plant that burns its last fuel while holding a unit
// stays quiet, because the next tick refills it.
TEST_F(PowerPlantTest, TheIridiumPlantBurnsItsLoadAndRefillsFromAHeldUnit) {
    struct Case {
        int32_t fuel, units, load;
        int32_t fuelAfter;
        bool running, dirty, phrase;
    };
    const Case cases[] = {
        {0, 0, 10, 0, false, false, false},            // never fuelled: nothing runs
        {0, 1, 10, 499990, true, false, false},         // refilled and burning at once
        {0, 1, 0, 500000, true, true, false},           // refilled without load: the balance must notice
        {1000, 0, 10, 990, true, false, false},
        {100, 0, 100, 0, true, true, true},             // runs dry with nothing left
        {50, 0, 100, 0, true, true, true},              // overdrawn: held at 0
        {100, 1, 100, 0, true, false, false},           // runs dry, refills on the next tick
        {500000, 2, 0, 500000, true, false, false},
    };
    for (const Case& c : cases) {
        support::SmallWorld().seeAll();
        // A new record sets the plant counters back to 0, so each case can expect exactly one
        // tick.
        gGameSession.players[1] = PlayerRecord{};
        gSpeechManager.queueCount = 0;
        const int32_t slot = World::create(7, 1, 250, 250);
        ASSERT_NE(slot, 0);
        StructureRecord& r = World::structure(slot);
        r.plantFuel = c.fuel;
        r.goods[8] = static_cast<uint16_t>(c.units);
        r.plantLoad = static_cast<uint16_t>(c.load);
        // Cleared after the plant is created, so that a raised flag must come from the update
        // itself.
        m_.powerDirty[1] = 0;
        r.updateIridiumPlant();
        EXPECT_EQ(r.plantFuel, c.fuelAfter) << c.fuel << " " << c.units << " " << c.load;
        EXPECT_EQ(p1_.runningPlantCount, c.running ? 1 : 0) << c.fuel << " " << c.units << " " << c.load;
        // The tick is counted even for a plant without fuel, whereas runningPlantCount needs fuel
        // at the start of the burn.
        EXPECT_EQ(p1_.powerPlantTicks, 1);
        EXPECT_EQ(m_.powerDirty[1], c.dirty ? 1u : 0u) << c.fuel << " " << c.units << " " << c.load;
        EXPECT_EQ(phrases(), c.phrase ? std::vector<int32_t>{340} : std::vector<int32_t>{})
            << c.fuel << " " << c.units << " " << c.load;
        EXPECT_EQ(r.goods[8], c.units) << "the refill keeps its unit";
    }
}

// With 30 fuel and a load of 10 a plant is empty after three ticks. The other three ticks find it
// dry and must not repeat the phrase. Player 2's plant raises its owner's power flag too, but says
// nothing.
TEST_F(PowerPlantTest, AnExhaustedPlantWarnsOnceAndOnlyItsOwnPlayer) {
    const int32_t mine = World::create(7, 1, 250, 250);
    const int32_t theirs = World::create(7, 2, 270, 270);
    for (int32_t s : {mine, theirs}) {
        World::structure(s).plantFuel = 30;
        World::structure(s).plantLoad = 10;
    }
    gSpeechManager.queueCount = 0;
    for (int32_t tick = 0; tick < 6; ++tick) {
        World::structure(mine).updateIridiumPlant();
        World::structure(theirs).updateIridiumPlant();
    }
    EXPECT_EQ(phrases(), std::vector<int32_t>{340});
    EXPECT_EQ(m_.powerDirty[2], 1u);
    EXPECT_EQ(gGameSession.players[2].runningPlantCount, 3) << "three ticks with fuel";
    // A new unit brings it back; the next exhaustion warns again.
    World::structure(mine).goods[8] = 1;
    World::structure(mine).updateIridiumPlant();
    EXPECT_EQ(World::structure(mine).plantFuel, 500000 - 10);
}

// The three countdowns are 25, -45 and 65, twenty apart in size. A positive one falls to 0 and
// dooms its plant; a negative one rises to 0 and merely puts the alarm light out. The plants
// therefore reach their end at ticks 25, 45 and 65.
TEST_F(PowerPlantTest, StaggeredPlantsExplodeOneAfterAnotherAndTheOddOnesOnlyDimTheirLight) {
    const int32_t plants[3] = {World::create(5, 1, 200, 200), World::create(5, 1, 220, 200),
                               World::create(5, 1, 240, 200)};
    listenAt(220, 200);
    gMissionManager.dayHookMode = 1;
    // This round of updates with the mode set is what lights the alarm. It has to come before the
    // staggering, so that there is a light to go out.
    for (int32_t s : plants) World::structure(s).updateLavaPlant();
    for (int32_t s : plants) EXPECT_EQ(World::part(s, 1).sprite.getProperty(PROP_ACTION), 1) << "alarm light";
    gMissionManager.dayHookMode = 0;
    m_.staggerPowerPlants();
    EXPECT_EQ(World::structure(plants[1]).destructionCountdown, -45);

    int32_t doomedAt[3] = {};
    int32_t twentyAt[3] = {};
    int32_t lightOffAt = 0;
    // 70 ticks reach just past the last countdown, which ends at 65.
    for (int32_t tick = 1; tick <= 70; ++tick) {
        for (int32_t i = 0; i < 3; ++i) {
            StructureRecord& r = World::structure(plants[i]);
            // A doomed plant is not updated again, so doomedAt keeps the tick on which it was
            // doomed.
            if (r.state == STRUCTURE_DOOMED) continue;
            r.updateLavaPlant();
            if (r.destructionCountdown == 20 && twentyAt[i] == 0) twentyAt[i] = tick;
            if (r.state == STRUCTURE_DOOMED) doomedAt[i] = tick;
            if (i == 1 && lightOffAt == 0 && World::part(plants[1], 1).sprite.getProperty(PROP_ACTION) == 0)
                lightOffAt = tick;
        }
    }
    EXPECT_EQ(twentyAt[0], 5);
    EXPECT_EQ(twentyAt[2], 45);
    EXPECT_EQ(doomedAt[0], 25);
    EXPECT_EQ(doomedAt[2], 65);
    EXPECT_EQ(doomedAt[1], 0) << "an odd plant is spared";
    EXPECT_EQ(lightOffAt, 45);
    // Two requests, as many as there are plants that explode.
    EXPECT_EQ(heard(146), 2);
}

// The turbine goes through still 0, starting 1, running 2 and stopping 3. Manning decides when it
// leaves 0 and 2, while 1 and 3 last until their animation has ended.
TEST_F(PowerPlantTest, TheLavaTurbineRunsWhileThePowerStationIsManned) {
    const int32_t slot = World::create(5, 1, 250, 250);
    StructureRecord& r = World::structure(slot);
    AnimObject& turbine = World::part(slot, 0);
    auto act = [&] { return turbine.sprite.getProperty(PROP_ACTION); };
    World::setPartAction(slot, 0, 0);
    p1_.powerStationManned = 1;
    r.updateLavaPlant();
    EXPECT_EQ(act(), 1);
    World::setPartEnded(slot, 0);
    r.updateLavaPlant();
    EXPECT_EQ(act(), 2);
    r.updateLavaPlant();
    EXPECT_EQ(act(), 2) << "keeps running while manned";
    p1_.powerStationManned = 0;
    r.updateLavaPlant();
    EXPECT_EQ(act(), 3);
    World::setPartEnded(slot, 0);
    r.updateLavaPlant();
    EXPECT_EQ(act(), 0);
    // All five updates count as running, even those in which the turbine was stopping or at rest.
    EXPECT_EQ(p1_.runningPlantCount, 5);
    EXPECT_EQ(p1_.powerPlantTicks, 5);
}

// In action 4 the frame is the angle; in action 5 the panel plays backwards and the angle is 13
// minus the frame. Turning round keeps the angle, so frame 12 becomes frame 1. The sound goes by
// the distance to the sun: in these cases 10 or more gives 40, 7 and 9 give 41, 3 and 6 give 42,
// and 1 gives 43.
TEST_F(PowerPlantTest, TheSolarPanelTurnsToTheSunWithOneSoundByTheDistance) {
    struct Case {
        int32_t action, frame, sun;
        int32_t newAction, newFrame, sound;
    };
    const Case cases[] = {
        {4, 0, 10, 4, 0, 40},   // forward 10
        {4, 0, 13, 4, 0, 40},
        {4, 2, 9, 4, 2, 41},    // forward 7
        {4, 5, 8, 4, 5, 42},    // forward 3
        {4, 5, 6, 4, 5, 43},    // forward 1
        {4, 12, 2, 5, 1, 40},   // turns back 10 from angle 12
        {4, 6, 3, 5, 7, 42},    // turns back 3
        {5, 3, 1, 5, 3, 41},    // backward from angle 10 to 1
        {5, 10, 9, 4, 3, 42},   // backward at angle 3, the sun 6 ahead: forward
    };
    for (const Case& c : cases) {
        support::SmallWorld().seeAll();
        gGameSession.players[1] = PlayerRecord{};
        const int32_t slot = World::build(6, 1, 250, 250);
        ASSERT_NE(slot, 0);
        StructureRecord& r = World::structure(slot);
        listenAt(r.centreX, r.centreY);
        // Cleared after building, so that the counts below hold only what the turn asks for.
        quiet();
        p1_.powerStationManned = 1;
        p1_.sunAngle = static_cast<int16_t>(c.sun);
        // None of the cases has the sun at 0, so the sun is a new target each time and starts a
        // turn.
        r.solarTarget = 0;
        World::setPartAction(slot, 0, c.action);
        World::setPartFrame(slot, 0, c.frame);
        // A frame that was not taken over would make the expected angles meaningless, so the test
        // stops here.
        ASSERT_EQ(World::part(slot, 0).sprite.getProperty(PROP_FRAME), c.frame) << "the panel has 14 frames";
        r.updateSolarPlant();
        EXPECT_EQ(r.solarTarget, c.sun);
        EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_ACTION), c.newAction) << c.frame << " " << c.sun;
        EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_FRAME), c.newFrame) << c.frame << " " << c.sun;
        int32_t sounds = 0;
        for (int32_t t = 40; t <= 43; ++t) sounds += heard(t);
        // The sum shows that no second sound of the group was asked for; the next check shows that
        // it was the right one.
        EXPECT_EQ(sounds, 1) << c.frame << " " << c.sun;
        EXPECT_EQ(heard(c.sound), 1) << c.frame << " " << c.sun;
    }
}

// One plant goes through the whole sequence, so each step starts from the target, angle and action
// the step before left behind.
TEST_F(PowerPlantTest, TheSolarPanelStopsAtItsTargetAndABuiltOverPlantGoes) {
    const int32_t slot = World::build(6, 1, 250, 250);
    ASSERT_NE(slot, 0);
    StructureRecord& r = World::structure(slot);
    listenAt(r.centreX, r.centreY);
    p1_.powerStationManned = 1;
    p1_.sunAngle = 6;
    World::setPartAction(slot, 0, 4);
    World::setPartFrame(slot, 0, 2);
    r.updateSolarPlant();
    ASSERT_EQ(r.solarTarget, 6);
    quiet();
    // The same target: no new turn and no sound, until the panel reaches it.
    World::setPartFrame(slot, 0, 4);
    r.updateSolarPlant();
    EXPECT_EQ(r.solarAngle, 4);
    EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_FINISHED), 0);
    World::setPartFrame(slot, 0, 6);
    r.updateSolarPlant();
    EXPECT_EQ(r.solarAngle, 6);
    EXPECT_NE(World::part(slot, 0).sprite.getProperty(PROP_FINISHED), 0) << "stopped at the target";
    for (int32_t t = 40; t <= 43; ++t) EXPECT_EQ(heard(t), 0) << t;
    // Unmanned, the turning panel returns and forgets its target.
    p1_.powerStationManned = 0;
    r.updateSolarPlant();
    EXPECT_EQ(r.solarTarget, 0);
    EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_ACTION), 6);
    // Manned again, it turns back from where it stood.
    p1_.powerStationManned = 1;
    r.updateSolarPlant();
    EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_ACTION), 5);
    // It stood at angle 6, which is frame 13 - 6 = 7 when playing backwards.
    EXPECT_EQ(World::part(slot, 0).sprite.getProperty(PROP_FRAME), 7);

    // Another structure's index on the plant's cell: gone on its next tick.
    EXPECT_NE(r.state, STRUCTURE_DOOMED);
    // A plant holds its ground only while the grid cell carries its own slot number. The check
    // before this line makes sure that it was not doomed already.
    gMapGrid.structureIndex[r.cell] = static_cast<uint16_t>(slot + 1);
    r.updateSolarPlant();
    EXPECT_EQ(r.state, STRUCTURE_DOOMED);
}

}  // namespace
