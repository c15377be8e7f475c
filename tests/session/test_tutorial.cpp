// The tutorial: its box's timing under the fake clock, its start and stop,
// the script's steps, and the world changes it makes only through its
// chore.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "screens/game_menus.h"
#include "screens/interface_clicks.h"
#include "screens/menu_history.h"
#include "screens/question_dialog.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/sprite_recorder.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t BRIDGE = 35;
// The record slot of the bridge, whose structure type is the 35 above. The highlighted tiles are
// worked out from its position below, so moving the bridge moves them as well.
constexpr int32_t BRIDGE_SLOT = 10;
constexpr int32_t BRIDGE_X = 240;
constexpr int32_t BRIDGE_Y = 240;
constexpr int32_t COLONIST_KIND = 1;

TutorialController& tc() { return gTutorialController; }
PlayerRecord& player1() { return gGameSession.players[MISSION_PLAYER]; }

// One chore as it ran, with its tick, script step and phase. These three are all that the replay
// at the end needs to run it again.
struct ChoreSeen {
    int64_t tick;
    int32_t step;
    int32_t phase;
};
// Kept outside the fixture because the observer is a plain function without access to a test
// object. SetUp() empties it for each test.
std::vector<ChoreSeen> gSeen;
void observe(int32_t step, int32_t phase) { gSeen.push_back({static_cast<int64_t>(gGameMode.gameTick), step, phase}); }

// What the tutorial's chores may change: the mission player's record, the
// arrival lists, the grant, the availability flags, the peeps and the
// tutorial's simulation words.
std::vector<uint8_t> worldBytes() {
    // Appends the raw bytes of each part in a fixed order, without lengths or names. Two results
    // can be compared only because the sizes and the order never change.
    std::vector<uint8_t> out;
    auto add = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    add(&gGameSession.players[MISSION_PLAYER], sizeof(PlayerRecord));
    add(gGameSession.tail.arrivalListA, sizeof gGameSession.tail.arrivalListA);
    add(&gMissionManager.periodicGrant, sizeof gMissionManager.periodicGrant);
    add(gMissionManager.buildAvailability, sizeof gMissionManager.buildAvailability);
    add(gPeepManager.peeps, sizeof gPeepManager.peeps);
    add(&gTutorialController.step, sizeof gTutorialController.step);
    add(&gTutorialController.oxygenFlag, sizeof gTutorialController.oxygenFlag);
    add(&gTutorialController.forcedStation, sizeof gTutorialController.forcedStation);
    return out;
}
// Reads the parts back in exactly the order in which worldBytes() wrote them, so a part added to
// one function has to be added to the other at the same place. The input must be a result of
// worldBytes().
void restoreWorldBytes(const std::vector<uint8_t>& in) {
    size_t at = 0;
    auto take = [&](void* p, size_t n) {
        std::memcpy(p, in.data() + at, n);
        at += n;
    };
    take(&gGameSession.players[MISSION_PLAYER], sizeof(PlayerRecord));
    take(gGameSession.tail.arrivalListA, sizeof gGameSession.tail.arrivalListA);
    take(&gMissionManager.periodicGrant, sizeof gMissionManager.periodicGrant);
    take(gMissionManager.buildAvailability, sizeof gMissionManager.buildAvailability);
    take(gPeepManager.peeps, sizeof gPeepManager.peeps);
    take(&gTutorialController.step, sizeof gTutorialController.step);
    take(&gTutorialController.oxygenFlag, sizeof gTutorialController.oxygenFlag);
    take(&gTutorialController.forcedStation, sizeof gTutorialController.forcedStation);
}

// Fixture for the tutorial: a small world with the bridge and a clock that moves only when a test
// moves it. Time, the game tick and the controller's update go forward together in tick(), so a
// delay in the script can be checked to within one step of 10 ms.
class TutorialTest : public ::testing::Test {
protected:
    // Runs once for the whole group of tests, while the dialogs are built anew in SetUp() after
    // each reset of the game.
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        // The reset has to come before everything else here, as the dialogs, the world and the
        // game mode are then set on top of it.
        support::resetGame();
        buildDialogDefinitions();
        world.emplace(500);
        world->seeAll();
        world->putStructure(BRIDGE_SLOT, BRIDGE, MISSION_PLAYER, BRIDGE_X, BRIDGE_Y);
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
        gGameMode.gameTick = 100;
        // Speech off: every line is spoken in 2,000 ms.
        gSoundSystem.soundOn = 0;
        clock.ms = 1000;
        gSeen.clear();
    }
    void TearDown() override {
        // The observer and the display size are put back by hand, so that a test which changed
        // them cannot affect the next.
        tc().choreObserver = nullptr;
        gDisplay.displaySize = DISPLAY_800X600;
        support::resetGame();
    }

    // One world tick's share of the tutorial, ms after the last.
    void tick(uint32_t ms = 10) {
        clock.ms += ms;
        ++gGameMode.gameTick;
        const WorldTickScope inTick;
        tc().update();
    }
    // A length that is no multiple of the step is rounded up to the next whole tick. With the
    // default step, 2000 ms are 200 ticks.
    void ticksFor(uint32_t ms, uint32_t step = 10) {
        for (uint32_t t = 0; t < ms; t += step) tick(step);
    }
    // Started, with step 0's chore run.
    void startTutorial() {
        ASSERT_TRUE(tc().start());
        // A tick of 0 ms runs the first chore without using up any of the time that step 0 then
        // waits.
        tick(0);
    }
    // The script at a step, entered as the tick enters it.
    void enter(int32_t step) {
        // Jumps straight to the step, without the leave of the step before or its fade-out. The
        // controller's half is done by enterStep(); the world's half is the chore, which takes the
        // step and the phase as its arguments.
        tc().scriptStep = step;
        const WorldTickScope inTick;
        tc().enterStep();
        gMultiplayerManager.choreArgs[0] = static_cast<uint32_t>(step);
        gMultiplayerManager.choreArgs[1] = TUTORIAL_ENTER;
        gMultiplayerManager.runTickChore(CHORE_TUTORIAL_STEP, MISSION_PLAYER);
    }
    // Waits for the line and the box, then presses OK.
    void pressOk() {
        // The 400 ticks give 4000 ms, more than the 320 ms of fading and the 2000 ms of a line
        // together need. A step that never offers OK fails at the check below instead of looping
        // for ever.
        for (int32_t i = 0; i < 400 && tc().buttonMode != 1; ++i) tick(10);
        ASSERT_EQ(tc().buttonMode, 1);
        // The press is only noted here. The step is left in the next tick, which is why callers
        // tick once before they look at the result.
        tc().onButton(1);
    }
    static int32_t colonist(int32_t x, int32_t y) {
        const int32_t slot = support::SmallWorld::placePeep(COLONIST_KIND, x, y, MISSION_PLAYER);
        gPeepManager.peeps[slot].state = PEEP_LIVE;
        // The script finds its colonists through the roster, so a peep that was merely placed
        // would not be found. The order of these calls decides which is the first colonist and
        // which the second.
        gGameSession.addToRoster(MISSION_PLAYER, slot);
        return slot;
    }
    static bool marked(int32_t slot) { return (gMapGrid.tileFlags2[slot] & TILE2_TUTORIAL_MARK) != 0; }

    // The clock must be declared before scopedClock, whose initializer takes its source, since
    // members are built in the order of their declaration. The world is optional because it may be
    // built only after the reset in SetUp().
    platform::FakeClock clock;
    platform::ScopedClock scopedClock{clock.source()};
    std::optional<support::SmallWorld> world;
};

TEST_F(TutorialTest, StartSetsTheMoneyAndReservesThroughStepZerosChoreInTheFirstTick) {
    player1().credits = 77;
    player1().airReserve = 5;
    // The item is made available first, so that the check further down shows the chore of step 0
    // taking it away.
    gMissionManager.makeItemAvailable(391);
    tc().choreObserver = observe;
    ASSERT_TRUE(tc().start());
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    EXPECT_EQ(gPopupDialogWindow.shownId, 113);
    // Nothing of the world changes outside the tick.
    EXPECT_EQ(player1().credits, 77);
    // start() itself only opens the box and sets the flag. The money waits for the chore, so that
    // each change to the world belongs to a tick and can be replayed.
    EXPECT_TRUE(gSeen.empty());
    tick(0);
    EXPECT_EQ(player1().credits, 10000);
    EXPECT_EQ(player1().airReserve, 300000);
    EXPECT_EQ(gMissionManager.periodicGrant, 1000);
    EXPECT_EQ(gMissionManager.buildAvailability[391], 0);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].step, 0);
    EXPECT_EQ(gSeen[0].phase, TUTORIAL_ENTER);
    for (int32_t f : tc().enableFlags) EXPECT_EQ(f, 1);
}

TEST_F(TutorialTest, AStartInANetworkSessionIsRefused) {
    gMultiplayerManager.sessionOpen = 1;
    EXPECT_FALSE(tc().start());
    EXPECT_EQ(gGameMode.tutorialRunning, 0);
    EXPECT_NE(gPopupDialogWindow.shownId, 113);
    gMultiplayerManager.sessionOpen = 0;
}

// A step that shows a box goes through fading in, speaking, waiting for OK and fading out. The
// checks lie just before and just after each change, so a shift of a few ticks makes them fail.
TEST_F(TutorialTest, TheBoxFadesAndTheNextStepWaitsForTheFadeOut) {
    startTutorial();
    // Step 0 shows no box: its leave enters step 1 in the same tick.
    ticksFor(2000);
    EXPECT_EQ(tc().scriptStep, 0);
    tick(10);
    EXPECT_EQ(tc().scriptStep, 1);
    EXPECT_EQ(tc().body[1], 2);
    EXPECT_EQ(tc().fadeDirection, 0);
    // 320 ms of fading in, then the line, then OK when the line ends.
    ticksFor(310);
    EXPECT_GT(tc().fade, 0);
    EXPECT_EQ(tc().speaking, 0);
    ticksFor(20);
    EXPECT_EQ(tc().fade, 0);
    EXPECT_EQ(tc().speaking, 1);
    EXPECT_EQ(tc().buttonMode, 0);
    EXPECT_EQ(tc().pendingButtonMode, 1);
    // The line lasts 2000 ms from its start at the end of the fade. After 1960 it is still
    // running, and 40 more bring it to its end whichever of the two ticks above began it.
    ticksFor(1960);
    EXPECT_EQ(tc().buttonMode, 0);
    ticksFor(40);
    EXPECT_EQ(tc().lineFinished, 1);
    EXPECT_EQ(tc().buttonMode, 1);
    tc().onButton(1);
    tick(10);
    // The leave faded the box out: step 2 is entered once it has faded.
    EXPECT_EQ(tc().scriptStep, 2);
    EXPECT_EQ(tc().fadeDirection, 2);
    EXPECT_NE(tc().body[1], 3);
    ticksFor(310);
    EXPECT_EQ(tc().fadeDirection, 2);
    ticksFor(20);
    EXPECT_EQ(tc().fadeDirection, 0);
    EXPECT_EQ(tc().body[1], 3);
    EXPECT_EQ(tc().heading[1], 49);
}

TEST_F(TutorialTest, WithSpeechOffALineStartedNowEndsAfter2000Ms) {
    startTutorial();
    enter(10);  // line 9 at once
    EXPECT_EQ(tc().speaking, 1);
    // There is no fade to wait for here, since the line starts on entering the step. It still runs
    // after 1990 ms and has ended by 2010.
    ticksFor(1990);
    EXPECT_EQ(tc().lineFinished, 0);
    EXPECT_EQ(tc().scriptStep, 10);
    ticksFor(20);
    // The step waited for the line: done, and step 11 entered.
    EXPECT_EQ(tc().scriptStep, 11);
}

TEST_F(TutorialTest, StopClosesTheBoxAtOnceAndTheNextTickEndsTheTutorial) {
    startTutorial();
    // Step 0 takes just over 2000 ms, so this reaches step 1, which has an arrow, while its box is
    // still fading in.
    ticksFor(2100);
    ASSERT_EQ(tc().scriptStep, 1);
    ASSERT_NE(tc().arrowX, 0);
    support::SpriteRecorder sprites;
    // Draws the arrow once and counts the sprites of set 865. The recorder is emptied first, so
    // each call reports its own drawing only.
    auto arrows = [&sprites] {
        sprites.calls.clear();
        tc().drawPointerArrow();
        int32_t n = 0;
        for (const support::SpriteCall& c : sprites.calls) n += c.set == 865 ? 1 : 0;
        return n;
    };
    // Step 1's arrow points right at the top right corner.
    ASSERT_EQ(arrows(), 1);
    // The arrow runs through ten images, 41 to 50, with the last digit of the map view's counter.
    EXPECT_EQ(sprites.calls[0].image, gMapView.tenthCounter % 10 + 41);
    EXPECT_EQ(sprites.calls[0].x, 800 - 50 - 20 + gMapView.screenOriginX);
    // Set by hand to show that the tick which ends the tutorial also clears this flag.
    tc().oxygenFlag = 1;
    tc().stop();
    EXPECT_NE(gPopupDialogWindow.shownId, 113);
    EXPECT_EQ(tc().arrowX, 0);
    // stop() takes away what is seen at once, but the running flag and the simulation words change
    // only in the next tick.
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    tick(10);
    EXPECT_EQ(gGameMode.tutorialRunning, 0);
    EXPECT_EQ(tc().oxygenFlag, 0);
    // Even a newly set arrow is not drawn, since the drawing depends on the running tutorial and
    // not only on a position.
    tc().setPointer(100, 100, 0);
    EXPECT_EQ(arrows(), 0) << "no arrow once the tutorial is off";
    // Nothing runs any more.
    const int32_t step = tc().scriptStep;
    ticksFor(5000);
    EXPECT_EQ(tc().scriptStep, step);
    EXPECT_EQ(tc().speaking, 0);
}

TEST_F(TutorialTest, TheLeaveTutorialQuestionStopsItOnYesAndNotOnNo) {
    constexpr int32_t YES = 22;
    constexpr int32_t NO = 23;
    startTutorial();
    ticksFor(2100);
    ASSERT_EQ(tc().scriptStep, 1);
    // The question is set directly and the dialog itself is not opened, because the handler
    // chooses what an answer means by this value.
    gMenuHistory.pendingQuestion = ASK_LEAVE_TUTORIAL;
    handleQuestionDialogButton(NO);
    EXPECT_EQ(tc().stopPending, 0);
    EXPECT_EQ(gPopupDialogWindow.shownId, 113);
    gMenuHistory.pendingQuestion = ASK_LEAVE_TUTORIAL;
    handleQuestionDialogButton(YES);
    EXPECT_EQ(tc().stopPending, 1);
    EXPECT_NE(gPopupDialogWindow.shownId, 113);
    EXPECT_EQ(tc().arrowX, 0);
    // Leaving for the main screen, no tick follows: the flag stays for the
    // main screen's buttons to clear.
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    EXPECT_EQ(gGameMode.requestedState, 106);
}

// The game menu's leave button asks first: a No goes back to the running
// tutorial, a Yes stops it and leaves for the main screen.
TEST_F(TutorialTest, TheGameMenusLeaveStopsTheTutorialOnlyOnYes) {
    constexpr int32_t LEAVE = 7;
    constexpr int32_t YES = 22;
    constexpr int32_t NO = 23;
    startTutorial();
    ticksFor(2100);
    ASSERT_EQ(tc().scriptStep, 1);
    // The button only asks. The tutorial must run on until the answer, so the stop is still not
    // pending here.
    handleGameMenuButton(LEAVE);
    EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_LEAVE_GAME);
    EXPECT_EQ(tc().stopPending, 0);
    handleQuestionDialogButton(NO);
    EXPECT_EQ(tc().stopPending, 0);
    EXPECT_EQ(gPopupDialogWindow.shownId, 113);
    // These ticks would carry out a pending stop, so they show that No has left none behind.
    ticksFor(100);
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    EXPECT_EQ(tc().scriptStep, 1);
    EXPECT_NE(tc().arrowX, 0);

    handleGameMenuButton(LEAVE);
    ASSERT_EQ(gMenuHistory.pendingQuestion, ASK_LEAVE_GAME);
    handleQuestionDialogButton(YES);
    EXPECT_EQ(tc().stopPending, 1);
    EXPECT_NE(gPopupDialogWindow.shownId, 113);
    EXPECT_EQ(tc().arrowX, 0);
    EXPECT_EQ(gGameMode.requestedState, 106);
}

TEST_F(TutorialTest, TheLastStepFinishesTheTutorialAndStep70DoesNothing) {
    startTutorial();
    enter(69);
    pressOk();
    tick(10);
    // The value 2 means played to the end, apart from 0 for stopped and 1 for running. The step
    // number goes one past the last step, 69.
    EXPECT_EQ(gGameMode.tutorialRunning, 2);
    EXPECT_EQ(tc().scriptStep, 70);
    EXPECT_EQ(tc().step, 70);
    for (int32_t item : {391, 411, 446, 351, 393, 355, 353}) EXPECT_EQ(gMissionManager.buildAvailability[item], 1);
    for (int32_t f : tc().enableFlags) EXPECT_EQ(f, 0);
    // A value that no chore would set: if step 70 still ran anything that gives money, the 5 would
    // be gone.
    player1().credits = 5;
    ticksFor(3000);
    EXPECT_EQ(tc().scriptStep, 70);
    EXPECT_EQ(gGameMode.tutorialRunning, 2);
    EXPECT_EQ(player1().credits, 5);
}

TEST_F(TutorialTest, StepsShowTheirTextsLinesArrowsAndItems) {
    struct Case {
        int32_t step;
        uint32_t displaySize;
        int32_t heading, text, pendingLine, speaking;
        int32_t arrowX, arrowY, arrowDirection;
        int32_t item;  // made available by the enter chore, 0 none
    };
    // A line either starts on entering, with speaking at 1 and nothing pending, or waits for the
    // box, with its number pending and speaking at 0. Arrows that point into the box move with it:
    // on 1280 x 1024 by 1280 - 800 = 480 to the right and (1024 - 600) / 2 = 212 up, on 1024 x 768
    // by 224 and 84. The arrow of step 14 keeps its place on the large display.
    const Case cases[] = {
        {18, DISPLAY_800X600, 0, 13, 0, 1, 77, 77, 1, 391},
        {27, DISPLAY_800X600, 0, 19, 20, 0, 77, 218, 1, 411},
        {31, DISPLAY_800X600, 45, 60, 44, 0, 577, 228, 3, 0},
        // +box places: 480 right and 212 up on the largest display.
        {31, DISPLAY_1280X1024, 45, 60, 44, 0, 577 + 480, 228 - 212, 3, 0},
        {23, DISPLAY_1280X1024, 0, 63, 0, 1, 577 + 480, 316 - 212, 3, 0},
        {23, DISPLAY_1024X768, 0, 63, 0, 1, 577 + 224, 316 - 84, 3, 0},
        {14, DISPLAY_1280X1024, 0, 10, 11, 0, 501, 122, 1, 0},
        {62, DISPLAY_800X600, 0, 74, 0, 1, 77, 77, 1, 392},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " display " << c.displaySize);
        gDisplay.displaySize = c.displaySize;
        // With the flag at 0 each case can start the tutorial afresh.
        gGameMode.tutorialRunning = 0;
        startTutorial();
        enter(c.step);
        EXPECT_EQ(tc().heading[1], c.heading);
        EXPECT_EQ(tc().body[1], c.text);
        EXPECT_EQ(tc().pendingLine, c.pendingLine);
        EXPECT_EQ(tc().speaking, c.speaking);
        EXPECT_EQ(tc().arrowX, c.arrowX);
        EXPECT_EQ(tc().arrowY, c.arrowY);
        EXPECT_EQ(tc().arrowDirection, c.arrowDirection);
        if (c.item != 0) {
            EXPECT_EQ(gMissionManager.buildAvailability[c.item], 1);
        }
        // Ends the line of this case, which would otherwise still be speaking when the next case
        // checks its own.
        tc().stopLine();
    }
}

TEST_F(TutorialTest, StepTwoHighlightsThreeBridgeTilesAndItsLeaveClearsTwo) {
    startTutorial();
    enter(2);
    // The offsets are counted from the bridge's position, and tutorialTileSlot() turns the
    // resulting point into the map slot whose flag is read.
    const int32_t a = tutorialTileSlot(BRIDGE_X + 2, BRIDGE_Y + 2);
    const int32_t b = tutorialTileSlot(BRIDGE_X + 9, BRIDGE_Y + 4);
    const int32_t c = tutorialTileSlot(BRIDGE_X + 4, BRIDGE_Y + 10);
    EXPECT_TRUE(marked(a));
    EXPECT_TRUE(marked(b));
    EXPECT_TRUE(marked(c));
    pressOk();
    tick(10);
    EXPECT_FALSE(marked(a));
    EXPECT_TRUE(marked(b));
    EXPECT_FALSE(marked(c));
}

TEST_F(TutorialTest, TheTileFlagsFollowStepsThreeToFive) {
    startTutorial();
    enter(3);
    EXPECT_EQ(tc().oxygenFlag, 1);
    pressOk();
    tick(10);
    EXPECT_EQ(tc().oxygenFlag, 0);
    // Longer than the 320 ms fade-out, after which step 4 is entered and its chore sets
    // forcedStation.
    ticksFor(400);  // the fade-out, then step 4
    EXPECT_EQ(tc().scriptStep, 4);
    EXPECT_EQ(tc().forcedStation, 1u);
    ticksFor(2600);
    EXPECT_EQ(tc().scriptStep, 5);
    // The flag spans two steps: step 4 sets it and only the leave of step 5 clears it, so it must
    // survive the change between them.
    EXPECT_EQ(tc().forcedStation, 1u);
    pressOk();
    tick(10);
    EXPECT_EQ(tc().forcedStation, 0u);
    // The word step is written by the chores and names the step last entered, so it still reads 5
    // while the box fades out and the enter chore of step 6 has yet to run.
    EXPECT_EQ(tc().step, 5);
}

TEST_F(TutorialTest, StepThirteenHoldsReserveBAtZeroUntilTheBridgeOpens) {
    startTutorial();
    enter(13);
    for (int32_t i = 0; i < 20; ++i) {
        // A new value before each tick stands for power made in between. Each time the tick has to
        // bring it back to 0, also while the box is still fading in.
        player1().powerReserve = 5000 + i;
        tick(50);
        EXPECT_EQ(player1().powerReserve, 0) << "tick " << i;
        EXPECT_EQ(tc().scriptStep, 13);
    }
    // Cleared first, so that the 1 found below can only come from the tick in which the step ends.
    gStructureManager.statsDirty[MISSION_PLAYER] = 0;
    // Opening this window is what the step waits for. The next tick both holds the reserve a last
    // time and leaves the step, so the 900 goes as well.
    gMainDialogWindow.open(403);
    player1().powerReserve = 900;
    tick(10);
    EXPECT_EQ(tc().scriptStep, 14);
    EXPECT_EQ(player1().powerReserve, 0);
    EXPECT_EQ(gStructureManager.statsDirty[MISSION_PLAYER], 1u);
    // Step 14 holds nothing.
    ticksFor(400);
    player1().powerReserve = 900;
    tick(10);
    EXPECT_EQ(player1().powerReserve, 900);
}

TEST_F(TutorialTest, StepFiftyNineMakesItsEightCreaturesInTheTickItIsEntered) {
    startTutorial();
    tc().scriptStep = 58;
    {
        // The scope has its own block so that it closes before pressOk(), whose ticks each open
        // one. Step 58 is entered without its chore, since only the controller's side is needed to
        // go on to 59.
        const WorldTickScope inTick;
        tc().enterStep();
    }
    pressOk();
    tick(10);
    ticksFor(400);
    ASSERT_EQ(tc().scriptStep, 59);
    // The places are gathered in slot order, so the comparison checks the order in which the
    // creatures were made as well as where they stand.
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state != 0 && p.kind == 62) {
            EXPECT_EQ(p.owner, 0);
            EXPECT_EQ(p.height, 8);
            // Placed as every creation places: 4 in from the given pixel.
            at.emplace_back(p.pixelX - 4, p.pixelY - 4);
        }
    }
    const std::vector<std::pair<int32_t, int32_t>> want = {{2256, 2096}, {2264, 2096}, {2248, 2096}, {2248, 2088},
                                                           {2256, 2088}, {2264, 2088}, {2272, 2104}, {2240, 2104}};
    EXPECT_EQ(at, want);
}

TEST_F(TutorialTest, TheChoreChangesNothingOutsideTheRunningTutorialsTick) {
    struct Case {
        const char* what;
        int32_t step;
        int32_t running;
        int32_t session;
        bool queued;
    };
    // Each case breaks one condition and leaves the others as they should be, so a change in the
    // credits points to the condition that was not checked.
    const Case cases[] = {
        {"a step past the script", 70, 1, 0, false},
        {"a step below 0", -1, 1, 0, false},
        {"the tutorial is not running", 0, 0, 0, false},
        {"a network session is open", 0, 1, 1, false},
        {"queued as a player's chore", 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player1().credits = 123;
        gGameMode.tutorialRunning = c.running;
        MultiplayerManager& m = gMultiplayerManager;
        m.sessionOpen = c.session;
        std::memset(m.choreArgs, 0, sizeof m.choreArgs);
        m.choreArgs[0] = static_cast<uint32_t>(c.step);
        m.choreArgs[1] = TUTORIAL_ENTER;
        if (c.queued) {
            // A queued chore runs through the players' way and not as the tick's own, so it must
            // do nothing even though its step and phase are valid.
            m.queueScriptedChore(static_cast<int32_t>(gGameMode.gameTick), MISSION_PLAYER, CHORE_TUTORIAL_STEP);
            m.runDueChores();
        } else {
            const WorldTickScope inTick;
            m.runTickChore(CHORE_TUTORIAL_STEP, MISSION_PLAYER);
        }
        EXPECT_EQ(player1().credits, 123);
        m.sessionOpen = 0;
    }
    // The probe itself works.
    gGameMode.tutorialRunning = 1;
    std::memset(gMultiplayerManager.choreArgs, 0, sizeof gMultiplayerManager.choreArgs);
    const WorldTickScope inTick;
    gMultiplayerManager.runTickChore(CHORE_TUTORIAL_STEP, MISSION_PLAYER);
    EXPECT_EQ(player1().credits, 10000);
}

TEST_F(TutorialTest, AReusedRosterSlotIsNoColonistOfTheScript) {
    const int32_t first = colonist(250, 250);
    startTutorial();
    // The colonist's slot now holds another peep with a new serial.
    gPeepManager.deletePeep(first);
    const int32_t other = support::SmallWorld::placePeep(COLONIST_KIND, 251, 251, MISSION_PLAYER);
    // The case depends on the new peep getting the very slot of the old one. The roster still
    // names that slot, and only the serial tells the two apart.
    ASSERT_EQ(other, first);
    gPeepManager.peeps[other].state = PEEP_LIVE;
    EXPECT_EQ(tc().designatedColonist(1), 0);
    enter(12);
    // Time enough for the box to fade in and the step to begin looking for its colonist. It finds
    // none, so it goes on waiting and highlights nothing.
    ticksFor(500);
    EXPECT_EQ(tc().scriptStep, 12);
    for (int32_t s : tc().highlightSlots) EXPECT_EQ(s, 0);
    EXPECT_FALSE(marked(tutorialTileSlot(251, 251)));
}

TEST_F(TutorialTest, StepTwelveWaitsOnTheColonistsPanelHighlightingItsTile) {
    const int32_t first = colonist(250, 250);
    startTutorial();
    enter(12);
    ticksFor(400);  // the box fades in before the test runs
    EXPECT_TRUE(marked(tutorialTileSlot(250, 250)));
    EXPECT_EQ(tc().enableFlags[3], 0);
    // The player's click on the colonist opens its panel.
    gGameMode.tutorialRunning = 1;
    EXPECT_EQ(gInterfaceClicks.handlePeepClick(first), 1);
    // The step looks at the open panel once a tick, so the highlight moves from the colonist to
    // the bridge only now and not at the click.
    tick(10);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    EXPECT_TRUE(marked(tutorialTileSlot(BRIDGE_X + 2, BRIDGE_Y + 2)));
    EXPECT_EQ(tc().scriptStep, 12);  // the bridge is not staffed yet
}

TEST_F(TutorialTest, NeedsAreSetAndHeldByTheirSteps) {
    const int32_t first = colonist(250, 250);
    PeepRecord& p = gPeepManager.peeps[first];
    startTutorial();
    enter(25);
    // Step 25 sets these needs once, on entering, so no time has to pass before they are read.
    EXPECT_EQ(p.hunger, 8000);
    EXPECT_EQ(p.fun, 7500);
    EXPECT_EQ(p.cash, 2000);
    tc().stopLine();
    enter(20);
    ticksFor(400);
    // Step 20 on the other hand holds its needs. Values raised during the step are brought back to
    // 4500 by the very next tick, once the box has faded in.
    p.tiredness = 9000;
    p.stress = 9000;
    tick(10);
    EXPECT_EQ(p.tiredness, 4500);
    EXPECT_EQ(p.stress, 4500);
}

TEST_F(TutorialTest, StepSixtySixRaisesTheRelationshipWhileItIsBelowTwenty) {
    const int32_t first = colonist(250, 250);
    const int32_t second = colonist(252, 252);
    startTutorial();
    enter(66);
    // Long enough for the score to go beyond 20 if the step did not stop there. Both directions
    // are checked, since each peep keeps its own score for the other.
    ticksFor(1000);
    const PeepRecord& b = gPeepManager.peeps[second];
    EXPECT_EQ(b.getRelationshipScore(first), 20);
    EXPECT_EQ(gPeepManager.peeps[first].getRelationshipScore(second), 20);
    EXPECT_EQ(tc().enableFlags[4], 0);
}

TEST_F(TutorialTest, ButtonFlagsFollowTheItemsTheMissionAllows) {
    gMissionManager.clearAvailability();
    tc().updateButtonFlags();
    // With nothing available the buttons that depend on items go off, while 0, 5, 7, 8 and 11 stay
    // on. The flags are worked out anew only by the call, so it has to follow each change in
    // availability.
    for (int32_t b : {1, 2, 3, 4, 6, 9, 10, 12}) EXPECT_EQ(tc().buttonFlags[b], 0) << b;
    for (int32_t b : {0, 5, 7, 8, 11}) EXPECT_EQ(tc().buttonFlags[b], 1) << b;
    gMissionManager.makeItemAvailable(391);  // beds: category 12
    tc().updateButtonFlags();
    EXPECT_EQ(tc().buttonFlags[12], 1);
    EXPECT_EQ(tc().buttonFlags[1], 0);
}

// The chores a driven run makes, run again at the same ticks from the same
// start with the controller out of the way, leave the same world.
TEST_F(TutorialTest, TheRecordedChoresReplayToTheSameWorld) {
    const int32_t first = colonist(250, 250);
    (void)first;
    // Taken after the colonist is made and before the tutorial starts, so the replay begins with
    // the same peep and without any of the tutorial's changes.
    const std::vector<uint8_t> start = worldBytes();
    const int64_t startTick = static_cast<int64_t>(gGameMode.gameTick);
    tc().choreObserver = observe;
    startTutorial();
    // At most 3000 ticks, or 30,000 ms, so a script that hangs ends at the check below. OK is
    // pressed only when no press is waiting, so each box gets one.
    for (int32_t i = 0; i < 3000 && tc().scriptStep < 9; ++i) {
        tick(10);
        if (tc().buttonMode == 1 && tc().buttonPressed == 0) tc().onButton(1);
    }
    ASSERT_GE(tc().scriptStep, 9);
    const std::vector<uint8_t> driven = worldBytes();
    // A copy, so the loop below goes through a fixed list that the replayed chores cannot
    // lengthen.
    const std::vector<ChoreSeen> seen = gSeen;
    ASSERT_GT(seen.size(), 10u);

    restoreWorldBytes(start);
    gGameMode.gameTick = static_cast<uint32_t>(startTick);
    // A fresh controller has no script position, timer or box, so whatever changes from here on
    // comes from the chores alone. The running flag is still needed, as a chore does nothing
    // without it.
    tc() = TutorialController{};
    gGameMode.tutorialRunning = 1;
    for (const ChoreSeen& c : seen) {
        // Each chore runs at its recorded tick, since a result that depends on the tick would
        // otherwise come out differently.
        gGameMode.gameTick = static_cast<uint32_t>(c.tick);
        MultiplayerManager& m = gMultiplayerManager;
        std::memset(m.choreArgs, 0, sizeof m.choreArgs);
        m.choreArgs[0] = static_cast<uint32_t>(c.step);
        m.choreArgs[1] = static_cast<uint32_t>(c.phase);
        const WorldTickScope inTick;
        m.runTickChore(CHORE_TUTORIAL_STEP, MISSION_PLAYER);
    }
    // Compared as a single truth value, so a failure does not print the contents of the two byte
    // lists.
    EXPECT_TRUE(worldBytes() == driven);
}

}  // namespace
