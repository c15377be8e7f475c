// The leisure structures following their occupants: the machines' next
// actions by table, the rowing strokes, the zero-g float, the disco's
// patterns, the casino's and the code console's draws from the random
// table, and the social areas' opinion icons.
#include <cmath>
#include <memory>
#include <string>

#include "content/cast_affinity.h"
#include "content/code_console_code.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "service_test.h"
#include "support/call_log.h"

namespace {

// Each test puts one structure down, sets part actions, ends and occupants by hand, calls an
// update once per tick and reads the resulting actions back. Nothing plays by itself between
// calls, so a part counts as ended only where a test says so.
class LeisureTest : public ServiceTest {
protected:
    // The table draws the values in order from the main cursor.
    static void script(std::initializer_list<int32_t> values) {
        // The list must not be empty, since its first value is taken unchecked. That value goes to
        // mainValue, the one handed out next, and the rest fill the table from index 0. With {3,
        // 14, 8, 1}, three draws give 3, 14 and 8, leave the cursor at 3 and never hand out the 1.
        auto it = values.begin();
        gRandomTable.mainValue = static_cast<int16_t>(*it++);
        gRandomTable.mainCursor = 0;
        for (int32_t i = 0; it != values.end(); ++it, ++i) gRandomTable.values[i] = static_cast<int16_t>(*it);
    }
    // Setting the restart property also takes back an earlier end of the part, which the disco
    // test relies on to make its tiles play again.
    static void playOn(int32_t slot, int32_t k, int32_t a) { World::part(slot, k).sprite.setProperty(PROP_RESTART_ACTION, a); }
};

TEST_F(LeisureTest, MachinesTakeTheirNextActionFromWhoOccupiesThem) {
    struct Case {
        int32_t type;
        int32_t seat;  // the occupied part, -1 none
        // The part whose action is set before the update and read after it; it need not be the
        // occupied one, as with the jacuzzi's seat 3 and pool part 0.
        int32_t watched, start;
        // Whether the starting action has played out. Some steps wait for this and others change
        // at once.
        bool ended;
        int32_t next;
    };
    // Read a row as type, seat, watched part, start, ended, next. {54, 0, 1, 7, true, 2} has the
    // telescope finish action 7 with its seat taken and loop back to 2. With the seat empty, it
    // leaves 2 and 7 for 8, 3 and 4 for 10, and 5 and 6 for 9; the rows for 2, 4 and 6 leave
    // without waiting for an end, while those for 1, 3, 5 and 7 have ended.
    const Case cases[] = {
        // virtuality chair: the headset by its action and the chair
        {65, 0, 1, 0, false, 1}, {65, -1, 1, 0, false, 0}, {65, 0, 1, 1, false, 1}, {65, 0, 1, 1, true, 2},
        {65, -1, 1, 1, true, 3}, {65, 0, 1, 2, true, 2}, {65, -1, 1, 2, false, 3}, {65, 0, 1, 3, true, 1},
        {65, -1, 1, 3, true, 0}, {65, -1, 1, 3, false, 3},
        // observatory: the telescope by its action and the seat
        {54, 0, 1, 0, false, 1}, {54, -1, 1, 0, false, 0}, {54, 0, 1, 1, false, 1}, {54, 0, 1, 1, true, 2},
        {54, -1, 1, 1, true, 8}, {54, 0, 1, 2, true, 3}, {54, -1, 1, 2, false, 8}, {54, 0, 1, 3, true, 4},
        {54, -1, 1, 3, true, 10}, {54, 0, 1, 4, true, 5}, {54, -1, 1, 4, false, 10}, {54, 0, 1, 5, true, 6},
        {54, -1, 1, 5, true, 9}, {54, 0, 1, 6, true, 7}, {54, -1, 1, 6, false, 9}, {54, 0, 1, 7, true, 2},
        {54, -1, 1, 7, true, 8}, {54, 0, 1, 8, true, 1}, {54, -1, 1, 9, true, 0}, {54, -1, 1, 10, false, 10},
        // jacuzzi: any of its seats 1-4 bubbles the pool
        {61, 3, 0, 0, false, 1}, {61, 4, 0, 0, false, 1}, {61, -1, 0, 1, false, 0},
        // running machine: the belt follows its own place, not the rail
        {145, 1, 1, 0, false, 1}, {145, 0, 1, 1, false, 0},
        {151, 0, 3, 0, false, 1}, {151, -1, 3, 1, false, 0},
        // zero-g playroom: the light while anyone floats
        {64, 2, 5, 0, false, 1}, {64, -1, 5, 1, false, 0},
        // counselling pod: starts with its client, settles once played
        {53, 1, 0, 0, false, 1}, {53, -1, 0, 1, false, 1}, {53, -1, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the occupant and part states of the previous row out of
        // this one.
        fresh();
        const int32_t slot = place(c.type);
        // The action has to be set before the end is marked, because restarting it afterwards
        // would clear the end again.
        playOn(slot, c.watched, c.start);
        if (c.ended) World::setPartEnded(slot, c.watched);
        // The second user word alone occupies a place as well.
        if (c.seat >= 0) World::setPartOccupants(slot, c.seat, 0, colonist().slot);
        // Enters through the general behaviour call instead of a machine's own update, so choosing
        // the right behaviour for the type is covered as well.
        World::structure(slot).runBehaviour();
        EXPECT_EQ(action(slot, c.watched), c.next)
            << "type " << c.type << " seat " << c.seat << " from " << c.start << (c.ended ? " ended" : "");
    }
}

TEST_F(LeisureTest, TheGymRowerHidesItsBarWhileUsedAndTheStepperIsStampedEveryTick) {
    const int32_t rower = place(105);
    World::structure(rower).updateGymRower();
    EXPECT_EQ(World::part(rower, 1).visible, 1);
    // Only the occupant changes between the two updates, so the bar's visibility must follow the
    // seat and not the number of ticks.
    seat(rower, 0);
    World::structure(rower).updateGymRower();
    EXPECT_EQ(World::part(rower, 1).visible, 0);

    fresh();
    const int32_t stepper = place(148);
    support::CallLog log;
    StructureRecord& r = World::structure(stepper);
    for (int32_t t = 0; t < 3; ++t) r.updateExerciseMachine();
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 0);
    seat(stepper, 0);
    r.updateExerciseMachine();
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 1);
    // Three ticks unused and one in use make four stamps: stamping does not depend on the occupant
    // or on a change of action.
    EXPECT_EQ(log.count("MapGrid::stampStructure(" + std::to_string(stepper) + ")"), 4);
}

TEST_F(LeisureTest, TheCounsellingPodAnnouncesItsClientOnceForTheLocalPlayer) {
    const int32_t pod = place(53);
    seat(pod, 1);
    // The first tick moves the pod from action 0 to 1 and speaks. The next two find it already
    // started, so phrase 37 must be queued once and not three times.
    for (int32_t t = 0; t < 3; ++t) World::structure(pod).updateCounsellingPod();
    EXPECT_EQ(phrases(), std::vector<int32_t>{37});
    // Empties the queue, so that the later check sees only what the second start adds.
    gSpeechManager.queueCount = 0;
    gMultiplayerManager.localPlayer = 2;
    // Puts the pod back at rest with its client still seated, so the next update is a real start.
    // Without this the silence would prove nothing, as a running pod does not speak for the local
    // player either.
    playOn(pod, 0, 0);
    World::structure(pod).updateCounsellingPod();
    EXPECT_EQ(action(pod, 0), 1);
    EXPECT_TRUE(phrases().empty()) << "another player's pod says nothing here";
}

TEST_F(LeisureTest, ARowerPullsThreeStrokesPerRoundOfTheOars) {
    const int32_t machine = place(149);
    StructureRecord& r = World::structure(machine);
    PeepRecord& rower = seat(machine, 0);
    // The rower's sprite in its rowing action, on or off its marked frame.
    auto pull = [&](bool onMarker) {
        // Action, sprite set and frame are the same in both modes; only tickCount tells a stroke
        // from no stroke. It is 0 on the tick the frame is reached, so a frame held for several
        // ticks counts once.
        rower.sprite.action = 36;
        rower.sprite.spriteSet = 1024;
        rower.sprite.frame = 0;
        rower.sprite.finished = 1;
        rower.sprite.tickCount = onMarker ? 0 : 1;
    };
    // Sitting down alone brings the oars to action 1, the ready position between strokes.
    pull(false);
    r.updateRowingMachine();
    EXPECT_EQ(action(machine, 1), 1);
    std::vector<int32_t> oars;
    // Each pass checks that nothing happens off the marker, takes one stroke, then ends the
    // stroke's animation and updates again so the oars return to action 1. The third stroke plays
    // action 3 instead of 2 and closes the round.
    for (int32_t stroke = 0; stroke < 3; ++stroke) {
        pull(false);
        r.updateRowingMachine();
        EXPECT_EQ(action(machine, 1), 1) << "no stroke off the marked frame";
        pull(true);
        r.updateRowingMachine();
        oars.push_back(action(machine, 1));
        // Without this end the oars would stay in their stroke, and the next pass would not find
        // them at action 1.
        World::setPartEnded(machine, 1);
        pull(false);
        r.updateRowingMachine();
    }
    EXPECT_EQ(oars, (std::vector<int32_t>{2, 2, 3}));
    EXPECT_EQ(r.strokeCount, 0) << "the round starts again";
    EXPECT_EQ(action(machine, 1), 1);
    // Getting up rests the oars and forgets the strokes.
    r.strokeCount = 2;
    // Clears the seat in the middle of a round, with two strokes counted, so that a leftover count
    // cannot make the next rower's first stroke the closing one.
    World::setPartOccupants(machine, 0, 0);
    r.updateRowingMachine();
    EXPECT_EQ(action(machine, 1), 0);
    EXPECT_EQ(r.strokeCount, 0);
}

TEST_F(LeisureTest, AZeroGBodyRisesToEightyAndOscillatesAboutIt) {
    const int32_t room = place(64);
    seat(room, 0);
    AnimObject& body = World::part(room, 0);
    AnimObject& idle = World::part(room, 1);
    float lastSpeed = 0.0f;
    bool rising = true;
    int32_t crossings = 0;
    float lowestAfterTop = 1000.0f;
    float highest = 0.0f;
    for (int32_t t = 0; t < 600; ++t) {
        // Taken before the update and compared with the height after it, so a change of side
        // within this tick counts as a crossing.
        const bool below = body.floatHeight < 80.0f;
        World::structure(room).updateZeroGPlayroom();
        // The body is drawn above its place, hence the minus sign. The cast drops the fraction: a
        // height of 80.7 gives an offset of -80.
        EXPECT_EQ(body.drawOffsetY, static_cast<int16_t>(-body.floatHeight));
        EXPECT_EQ(body.drawOffsetX, 0);
        // The tick that carries the body over 80 still began below it, so it too must gain speed.
        // Going from 79 to 81, rising is cleared only on the following tick.
        if (rising && below) {
            EXPECT_GT(body.floatSpeed, lastSpeed) << "speeds up on the way to 80, tick " << t;
        }
        if (below != (body.floatHeight < 80.0f)) ++crossings;
        if (!below) rising = false;
        // Starts from 1000, above any height allowed here, so the first height taken after the
        // climb replaces it. The low heights of the climb itself are left out.
        if (!rising) lowestAfterTop = std::fmin(lowestAfterTop, body.floatHeight);
        highest = std::fmax(highest, body.floatHeight);
        lastSpeed = body.floatSpeed;
    }
    EXPECT_FALSE(rising) << "80 is reached";
    // Crossings in both directions count, the first climb included, so four mean up, down, up and
    // down again.
    EXPECT_GE(crossings, 4) << "it goes back and forth past 80";
    EXPECT_LT(lowestAfterTop, 80.0f);
    EXPECT_GT(highest, 80.0f);
    EXPECT_LT(highest, 120.0f);
    EXPECT_GT(lowestAfterTop, -1.0f) << "it never sinks below the floor it rose from";
    EXPECT_EQ(idle.floatHeight, 0.0f) << "a free place does not float";
}

TEST_F(LeisureTest, TheDiscoMovesToTheNextPatternOnlyWhenAllTwentyFiveTilesEndTogether) {
    const int32_t disco = place(62);
    StructureRecord& r = World::structure(disco);
    // Part 26 is a dancer's place; the floor tiles are parts 0 to 24. The pattern runs only while
    // someone dances.
    seat(disco, 26);
    r.updateDisco();  // pattern 0 starts every tile at step 0
    for (int32_t t = 0; t < 25; ++t) ASSERT_EQ(action(disco, t), 1) << t;
    // cycle is the step within the pattern and moves on by one with each update, so step 0 has now
    // been used.
    EXPECT_EQ(r.cycle, 1);
    // Ends 24 of the 25 tiles, the nearest miss to a full floor.
    for (int32_t t = 0; t < 24; ++t) World::setPartEnded(disco, t);
    r.updateDisco();
    EXPECT_EQ(r.pattern, 0) << "one tile still plays";
    // The 24 start again; now only the last one has ended.
    for (int32_t t = 0; t < 24; ++t) playOn(disco, t, 1);
    World::setPartEnded(disco, 24);
    r.updateDisco();
    EXPECT_EQ(r.pattern, 0) << "the ends were not on the same tick";
    for (int32_t t = 0; t < 25; ++t) World::setPartEnded(disco, t);
    r.updateDisco();
    EXPECT_EQ(r.pattern, 1);
    // The new pattern must begin at its own step 0; keeping the old count would skip the tiles
    // that start early.
    EXPECT_EQ(r.cycle, 0);
    // Pattern 1 starts its tiles at their own steps: tile 9 at step 5 with 3.
    for (int32_t step = 0; step <= 5; ++step) r.updateDisco();
    EXPECT_EQ(action(disco, 9), 3);
    EXPECT_NE(action(disco, 10), 4) << "its step 10 is still to come";

    // Patterns run from 0 to 9, so moving on from 9 has to wrap to 0.
    r.pattern = 9;
    r.cycle = 5;
    for (int32_t t = 0; t < 25; ++t) World::setPartEnded(disco, t);
    r.updateDisco();
    EXPECT_EQ(r.pattern, 0) << "after the last pattern the first";

    // A pattern from a damaged file never reads outside the table.
    r.pattern = 57;
    r.updateDisco();
    EXPECT_EQ(r.pattern, 0);
    // A negative number needs its own check, since a test against the upper end alone would let it
    // through.
    r.pattern = -3;
    r.updateDisco();
    EXPECT_EQ(r.pattern, 0);

    // Without dancers the floor rests and the pattern waits.
    r.pattern = 4;
    r.cycle = 7;
    // Leaving resets the step and rests all tiles but keeps pattern 4, so the next dancer gets
    // that pattern from its start.
    World::setPartOccupants(disco, 26, 0);
    r.updateDisco();
    EXPECT_EQ(r.pattern, 4);
    EXPECT_EQ(r.cycle, 0);
    for (int32_t t = 0; t < 25; ++t) EXPECT_EQ(action(disco, t), 0) << t;
}

TEST_F(LeisureTest, TheCasinoDrawsOneValuePerOutcome) {
    struct Case {
        int32_t value;
        // The step the casino moves to: 20 and 30 each come with a sound, while 40 is silent
        // because the outcome is still open.
        uint16_t step;
        // The action expected on part 0, the window that shows the outcome.
        int32_t window;
        int32_t sound;  // 0 none
    };
    const Case cases[] = {{0, 20, 2, 55}, {12, 20, 2, 55}, {3, 40, 1, 0},  {24, 40, 1, 0},
                          {5, 30, 3, 53}, {9, 30, 3, 53},  {32767, 30, 3, 53}};
    for (const Case& c : cases) {
        fresh();
        quiet();
        const int32_t casino = place(66);
        StructureRecord& r = World::structure(casino);
        // Step 12 is the third reel spinning. The end of part 3, that reel, is what triggers the
        // draw.
        r.activity = 12;
        World::setPartEnded(casino, 3);
        script({c.value, 7});
        r.updateCasino();
        // The 7 that follows in the script is loaded but not drawn. Draws must be counted exactly,
        // because each one shifts the values every later user of the main cursor gets.
        EXPECT_EQ(gRandomTable.mainCursor, 1u) << "one draw, value " << c.value;
        EXPECT_EQ(r.activity, c.step) << c.value;
        EXPECT_EQ(action(casino, 0), c.window);
        EXPECT_EQ(r.cycle, 1);
        if (c.sound != 0) {
            EXPECT_EQ(heard(c.sound), 1) << c.value;
        }
        // Adding up both sounds also catches the wrong one being played, or any sound in the
        // silent case.
        EXPECT_EQ(heard(55) + heard(53), c.sound != 0 ? 1 : 0);
    }
}

TEST_F(LeisureTest, TheCasinoSpinsOnWithADrawEveryTickThenPaysOutAndRests) {
    const int32_t casino = place(66);
    StructureRecord& r = World::structure(casino);
    r.activity = 40;
    script({3, 14, 8, 1});
    r.updateCasino();
    // The draws 3 and 14 both keep step 40, at one draw per tick; the third, 8, leads to step 30.
    r.updateCasino();
    EXPECT_EQ(r.activity, 40);
    EXPECT_EQ(gRandomTable.mainCursor, 2u);
    r.updateCasino();
    EXPECT_EQ(r.activity, 30) << "8 loses";
    EXPECT_EQ(gRandomTable.mainCursor, 3u);
    r.updateCasino();
    EXPECT_EQ(gRandomTable.mainCursor, 3u) << "nothing more is drawn";
    EXPECT_EQ(r.activity, 30) << "the window still plays";
    // Part 0 is the window. Its end is what takes the casino from the outcome step to the resting
    // step 100 and puts the window and reels back to action 0.
    World::setPartEnded(casino, 0);
    r.updateCasino();
    EXPECT_EQ(r.activity, 100);
    for (int32_t k = 0; k <= 3; ++k) EXPECT_EQ(action(casino, k), 0);
    r.updateCasino();
    EXPECT_EQ(r.activity, 100) << "waits for a player at the lever";
    seat(casino, 5);
    // A player in place 5 with the lever in action 2 is what step 100 waits for. The update then
    // goes to step 0, rests the lever and plays sound 52.
    playOn(casino, 5, 2);
    quiet();
    r.updateCasino();
    EXPECT_EQ(r.activity, 0);
    EXPECT_EQ(action(casino, 5), 0);
    EXPECT_EQ(heard(52), 1);
}

TEST_F(LeisureTest, PullingTheLeverRestartsTheReelsFromAnyStep) {
    // Covers spinning, outcome and resting steps alike, as the pull is looked at before whatever
    // the current step would do.
    for (uint16_t from : {0, 11, 20, 30, 40, 100}) {
        fresh();
        const int32_t casino = place(66);
        StructureRecord& r = World::structure(casino);
        r.activity = from;
        // Leaves the old countdown one tick from running out, so a restart that failed to reload
        // it would show at once.
        r.cycle = 1;
        World::setPartFrame(casino, 5, 10);
        // Frame 10 of the lever with tickCount 0 is the moment of the pull; the same frame with
        // tickCount 1 is only being held.
        World::part(casino, 5).sprite.tickCount = 0;
        const uint32_t cursor = gRandomTable.mainCursor;
        r.updateCasino();
        EXPECT_EQ(r.activity, 10) << from;
        // The countdown is loaded with 10 and the same tick already takes one off, leaving 9.
        EXPECT_EQ(r.cycle, 9) << "counting from 10";
        EXPECT_EQ(action(casino, 1), 1);
        EXPECT_EQ(gRandomTable.mainCursor, cursor) << from;
        // The lever's frame holds on: no second pull while it stays.
        World::part(casino, 5).sprite.tickCount = 1;
        // Nine more ticks use up the remaining 9. With the tick of the pull that makes ten, and
        // the next reel again takes ten.
        for (int32_t t = 0; t < 9; ++t) r.updateCasino();
        EXPECT_EQ(r.activity, 11) << "the second reel after ten ticks";
        EXPECT_EQ(action(casino, 2), 1);
        for (int32_t t = 0; t < 10; ++t) r.updateCasino();
        EXPECT_EQ(r.activity, 12);
        EXPECT_EQ(action(casino, 3), 1);
    }
}

TEST_F(LeisureTest, TheCodeConsoleFixesOneDigitPer115TicksOfUseAndDrawsTheRest) {
    const int32_t console = place(155);
    StructureRecord& r = World::structure(console);
    gRandomTable.fill(5);
    quiet();
    // Free, it draws nothing.
    uint32_t cursor = gRandomTable.mainCursor;
    r.updateCodeConsole();
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
    seat(console, 0);
    // Holds a copy of the random table, from which the test repeats the console's draws and works
    // out the digits it should show.
    auto copy = std::make_unique<RandomTable>(1);
    struct Case {
        int16_t progressBefore;
        int32_t draws, fixed;
        bool sound;
    };
    // One update adds 1 to the progress, and each full 115 fixes a digit of the seven. From 114 it
    // reaches 115: one digit fixed, six drawn, and the sound. From 400 it reaches 401, which is 3
    // times 115 and a rest: three fixed, four drawn, no sound. 805 is 7 times 115, the whole code,
    // and stays there silently.
    const Case cases[] = {{0, 7, 0, false},   {113, 7, 0, false}, {114, 6, 1, true}, {400, 4, 3, false},
                          {459, 3, 4, true}, {804, 0, 7, true},  {805, 0, 7, false}};
    for (const Case& c : cases) {
        r.decodeProgress = c.progressBefore;
        cursor = gRandomTable.mainCursor;
        RandomTable& expected = *copy;
        // Must be copied before the update, while both tables still stand at the same draw.
        expected = gRandomTable;
        quiet();
        r.updateCodeConsole();
        EXPECT_EQ(gRandomTable.mainCursor - cursor, static_cast<uint32_t>(c.draws)) << c.progressBefore;
        EXPECT_EQ(heard(141), c.sound ? 1 : 0) << c.progressBefore;
        // Parts 3 to 9 show the seven digits. A digit d is action d + 1, since action 0 is the
        // blank; a 4 is shown by action 5.
        for (int32_t i = 0; i < c.fixed; ++i) EXPECT_EQ(action(console, 3 + i), CODE_CONSOLE_CODE[i] + 1);
        // The random digits in part order, one draw each (the sample digit
        // animations have no action for a 9: such a part keeps its last).
        for (int32_t p = 3 + c.fixed; p <= 9; ++p) {
            // Drawn for every part, even when the digit turns out to be 9 and is not checked;
            // skipping it would put all later digits out of step.
            const int32_t digit = expected.next() % 10;
            if (digit != 9) {
                EXPECT_EQ(action(console, p), digit + 1) << p;
            }
        }
    }
    EXPECT_EQ(r.decodeProgress, 805) << "never past the whole code";
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 1);
    EXPECT_EQ(action(console, 1), 1);
    // Getting up blanks the digits; the progress is kept.
    World::setPartOccupants(console, 0, 0);
    // Blanking must not draw either, so an unused console leaves the random sequence alone.
    cursor = gRandomTable.mainCursor;
    r.updateCodeConsole();
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
    EXPECT_EQ(r.sprite.getProperty(PROP_ACTION), 0);
    for (int32_t p = 1; p <= 9; ++p) EXPECT_EQ(action(console, p), 0);
    EXPECT_EQ(r.decodeProgress, 805);
    // A count from a file past the code is held to it.
    seat(console, 0);
    // Far past 805: used unchecked, it would give 260 fixed digits where the code has seven.
    r.decodeProgress = 30000;
    r.updateCodeConsole();
    EXPECT_EQ(r.decodeProgress, 805);
}

class SocialAreaTest : public LeisureTest {
protected:
    // Two talking colonists of cast ids a and b: the first on the seat.
    void talk(int32_t area, int32_t castA, int32_t castB) {
        gPeepManager.characterTemplates[0].words[TEMPLATE_PARAM_CAST_INDEX] = castA;
        gPeepManager.characterTemplates[1].words[TEMPLATE_PARAM_CAST_INDEX] = castB;
        a_ = &colonist(1);
        b_ = &colonist(2);
        // The area has no talkers of its own; its seats are a separate structure, reached through
        // the area's link slots.
        const int32_t seats = World::structure(area).linkSlots[World::structure(area).def()->userPartFirst];
        // The sample seats have one part; the talker sits on the second.
        StructureRecord& s = World::structure(seats);
        // Makes part 1 refer to the same sprite as part 0, serial included, so that the second
        // place can be occupied.
        s.partIndex[1] = s.partIndex[0];
        s.partSerial[1] = s.partSerial[0];
        World::setPartOccupants(seats, 1, a_->slot);
        // The two partners refer to each other by slot with opposite signs: positive on the seated
        // talker, negative on the other.
        a_->conversationPartner = static_cast<int16_t>(b_->slot);
        b_->conversationPartner = static_cast<int16_t>(-a_->slot);
    }
    static std::vector<const FlyRecord*> icons() {
        std::vector<const FlyRecord*> found;
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != 0 && f.kindCopy == 66) found.push_back(&f);
        return found;
    }
    // Set by talk() and good only for the world it was called in, so a test calls talk() again
    // after each fresh().
    PeepRecord* a_ = nullptr;
    PeepRecord* b_ = nullptr;
};

TEST_F(SocialAreaTest, TalkersGetAnOpinionIconEveryHundredTicks) {
    int32_t friends = 0, foes = 0;
    // Looks for the first pair of cast ids with a negative affinity. Ids start at 1, which leaves
    // 0 free to mean not found and to stop both loops once a pair is there.
    for (int32_t x = 1; x < CAST_AFFINITY_IDS && foes == 0; ++x)
        for (int32_t y = 1; y < CAST_AFFINITY_IDS && foes == 0; ++y)
            if (castAffinity(x, y) < 0) {
                friends = x;
                foes = y;
            }
    ASSERT_NE(foes, 0);
    struct Case {
        int32_t type, castA, castB, icon, dx, dy;
    };
    // A pair of equal ids gives icon 13 and the disliking pair icon 14. The type sets the place: 8
    // pixels right of the area's corner for 133, 24 for 134.
    const Case cases[] = {{133, friends, friends, 13, 8, 8}, {133, friends, foes, 14, 8, 8},
                          {134, friends, friends, 13, 24, 8}};
    for (const Case& c : cases) {
        fresh();
        const int32_t area = place(c.type);
        StructureRecord& r = World::structure(area);
        talk(area, c.castA, c.castB);
        gGameMode.gameTick = 124;
        r.updateSocialArea();
        EXPECT_TRUE(icons().empty()) << "only on tick 25 of each hundred";
        // 125 leaves 25 when divided by 100, the one tick in each hundred on which icons appear.
        gGameMode.gameTick = 125;
        r.updateSocialArea();
        // Stops here unless there is exactly one icon, since the next line reads the first entry.
        ASSERT_EQ(icons().size(), 1u) << c.type;
        const FlyRecord& icon = *icons()[0];
        EXPECT_EQ(icon.parameter, c.icon);
        // A tile is 8 pixels wide: an area at tileX 10 with dx 24 has its icon at 104.
        EXPECT_EQ(icon.pixelX, r.tileX * 8 + c.dx);
        EXPECT_EQ(icon.pixelY, r.tileY * 8 + c.dy);
        EXPECT_EQ(icon.typeI16(FLY_WORD_PARENT_SLOT), -1);
        EXPECT_EQ(icon.typeI16(FLY_WORD_ICON_OFFSET_X), 0);
    }
}

TEST_F(SocialAreaTest, NoIconForWalkersGoneOrForeignPartnersAndTheCountdownRunsDown) {
    struct Case {
        const char* what;
        // Changes one thing about a pair that would otherwise get an icon. It has to run after
        // talk(), which sets both colonists up.
        void (*spoil)(PeepRecord& a, PeepRecord& b);
    };
    const Case cases[] = {
        {"partner walking", [](PeepRecord&, PeepRecord& b) { b.walking = 1; }},
        {"talker walking", [](PeepRecord& a, PeepRecord&) { a.walking = 1; }},
        {"partner gone", [](PeepRecord&, PeepRecord& b) { b.state = PEEP_FREE; }},
        {"partner past the peeps", [](PeepRecord& a, PeepRecord&) { a.conversationPartner = 30000; }},
        {"partner below them", [](PeepRecord& a, PeepRecord&) { a.conversationPartner = -30000; }},
        {"no partner", [](PeepRecord& a, PeepRecord&) { a.conversationPartner = 0; }},
    };
    for (const Case& c : cases) {
        fresh();
        const int32_t area = place(133);
        StructureRecord& r = World::structure(area);
        talk(area, 1, 1);
        c.spoil(*a_, *b_);
        r.pairCountdown = 2;
        // Tick 25 is an icon tick, so a missing icon is due to the spoiled pair and not to the
        // time.
        gGameMode.gameTick = 25;
        r.updateSocialArea();
        EXPECT_TRUE(icons().empty()) << c.what;
        // The countdown goes from 2 to 1 although no icon came, so it does not depend on a valid
        // pair.
        EXPECT_EQ(r.pairCountdown, 1);
    }
    // A seat held by the second user word alone is not a talker's.
    fresh();
    const int32_t area = place(133);
    talk(area, 1, 1);
    const int32_t seats = World::structure(area).linkSlots[1];
    World::setPartOccupants(seats, 1, 0, a_->slot);
    World::structure(area).updateSocialArea();
    EXPECT_TRUE(icons().empty());
    // A member of the group that is not its main structure shows nothing.
    World::setPartOccupants(seats, 1, a_->slot);
    // An area's first link slot names the main structure of its group. Pointing it at the seats
    // makes this area an ordinary member, although its talker is back in the first user word.
    World::structure(area).linkSlots[0] = static_cast<uint16_t>(seats);
    World::structure(area).updateSocialArea();
    EXPECT_TRUE(icons().empty());
    World::structure(area).pairCountdown = 0;
    World::structure(area).updateSocialArea();
    // At 0 the countdown stays put and does not go below zero.
    EXPECT_EQ(World::structure(area).pairCountdown, 0);
}

}  // namespace
