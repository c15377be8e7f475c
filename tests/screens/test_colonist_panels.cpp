// The selected colonist's panels, the squad panel, the order panel and the
// assignment dialog's buttons: their selection checks, the chores their
// controls issue read back from the ring, and their effects after the tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/colonist_panels.h"
#include "screens/in_game_interface.h"
#include "screens/squad_panel.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "content/status_blink_levels.h"
#include "gfx/text_table.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "support/sprite_recorder.h"
#include "support/test_structure_types.h"
#include "support/text_table_writer.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

constexpr int32_t COLONIST = 1;

// The reference leads into the manager's own record, so a test that writes through it changes the
// peep that the panels and the tick read.
PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }

// Shared fixture for the panel tests. A test places peeps of player 1 with member(), makes one of
// them the selection with select(), then calls a panel's button handler or draw function directly
// and reads the result from the chore ring, the window's shownId or the record itself.
class Panels : public ScreenWorld {
protected:
    // The base builds the world first, then the chore ring is emptied and the mouse quieted, so
    // that what a test later reads from the ring comes from its own calls. One test calls this
    // again in mid-body to start over, so it has to stay repeatable.
    void SetUp() override {
        ScreenWorld::SetUp();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gGameMode.requestDelay = -1;
    }
    // Places a peep of the given kind at (x, 250) for player 1, sets it live by hand and enters it
    // in the roster. Returns its slot, where 0 means that the placing failed.
    static int32_t member(int32_t kind, int32_t x) {
        const int32_t s = SmallWorld::placePeep(kind, x, 250, 1);
        EXPECT_NE(s, 0);
        peep(s).state = PEEP_LIVE;
        gGameSession.addToRoster(1, s);
        return s;
    }
    // A selection is a slot together with the serial of the peep in it. Both have to be set,
    // because a panel treats a selection whose serial does not match as gone.
    static void select(int32_t slot) {
        gPeepManager.selectedPeep = slot;
        gPeepManager.selectedPeepSerial = peep(slot).serial;
    }
    // Runs the draw function of the dialog that is shown, with the dialog's own rectangle. A panel
    // closes itself from inside this call, so the tests read shownId afterwards; a window already
    // closed at -1 is skipped.
    static void draw(DialogWindow& window) {
        if (window.shownId == -1) return;
        window.shown.draw(window.shown.x, window.shown.y, window.shown.w, window.shown.h);
    }
    support::ScopedStructureTypes types;
};

// Runs three ways of losing the selection against four panels, twelve rounds in all. Each round
// first proves that the panel survives a draw with a valid selection, so that the later close can
// only come from the spoiling.
TEST_F(Panels, AGoneSelectionClosesEveryPanelAtItsNextDrawAndItsHandlersDoNothing) {
    struct Case {
        const char* what;
        std::function<void(int32_t)> spoil;
    };
    const Case cases[] = {
        {"dead", [](int32_t s) { peep(s).dead = 1; }},
        {"freed", [](int32_t s) { gPeepManager.deletePeep(s); }},
        {"another serial", [](int32_t) { ++gPeepManager.selectedPeepSerial; }},
    };
    struct Panel {
        bool onSide;
        int32_t dialog;
        bool soldier;
    };
    // Dialogs 451 and 454 open in the side window, 450 and 452 in the main one. Only 454 is tested
    // with the soldier as the selection; the others take the colonist.
    const Panel panels[] = {{true, 451, false}, {false, 450, false}, {false, 452, false}, {true, 454, true}};
    for (const Case& c : cases) {
        for (const Panel& p : panels) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(p.dialog));
            // Starts every combination afresh, since the round before has left a dead or deleted
            // peep or a changed selection serial behind.
            SetUp();
            const int32_t colonist = member(COLONIST, 250);
            const int32_t soldier = member(PEEP_KIND_SOLDIER, 252);
            // Puts the soldier in the first entry of the trooper list, so that the squad panel's
            // round has a unit in its list.
            gPeepManager.trooperList[0] = static_cast<uint32_t>(soldier);
            const int32_t selected = p.soldier ? soldier : colonist;
            DialogWindow& window = p.onSide ? gSideDialogWindow : gMainDialogWindow;
            select(selected);
            ASSERT_TRUE(window.open(p.dialog));
            draw(window);
            EXPECT_EQ(window.shownId, p.dialog) << "a valid selection keeps it";
            c.spoil(selected);
            draw(window);
            EXPECT_EQ(window.shownId, -1);
            // The handlers of a gone selection do nothing.
            window.open(p.dialog);
            // The draw has closed the window, so it was opened again to give the handlers
            // something to change. Both handlers are run whichever panel is open: a button that
            // still worked would close or replace the dialog, or leave a chore in the ring.
            for (int32_t id : {0, 3, 20, 22, 50, 51}) handleColonistPanelButton(id);
            for (int32_t id : {1, 2, 10, 51}) handleSquadPanelButton(id);
            EXPECT_EQ(window.shownId, p.dialog);
            EXPECT_TRUE(issued().empty());
        }
    }
}

TEST_F(Panels, TheJobStackControlGoesThroughItsChore) {
    int32_t own = 0;
    int32_t second = 0;
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    world->placeStructure(230, 230, support::TEST_TYPE_A, 1, &own);
    world->placeStructure(236, 230, support::TEST_TYPE_A, 1, &second);
    // The product is zero as soon as either slot is zero, so one check covers both placements.
    ASSERT_NE(own * second, 0);
    struct Case {
        const char* what;
        int16_t entry1;
        int32_t activity;
        bool issues;
        int16_t entry0After;
        int16_t entry1After;
    };
    // Both issuing cases end with the two entries exchanged, but from different starts: with
    // activity 85 the stack goes from 5, 7 to 7, 5, and with activity 0 from 7, 5 to 5, 7. The
    // first case issues nothing and leaves the loop early, so its last two numbers are not
    // compared.
    const Case cases[] = {
        {"entry 1 empty", 0, 0, false, 7, 0},
        {"entry 1 the current job: the entries swap", 7, 85, true, 7, 5},
        {"otherwise entry 1's job is taken up", 5, 0, true, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The chores of the round before would otherwise still be in the ring and be counted in
        // this one.
        gMultiplayerManager.resetChoreRing();
        const int32_t s = member(COLONIST, 250);
        PeepRecord& p = peep(s);
        // Entry 0 is chosen to differ from entry 1 in each case, because an exchange of two equal
        // jobs could not be seen.
        p.jobStack[0] = c.activity == 85 ? 5 : 7;
        p.jobStructures[0] = static_cast<uint16_t>(own);
        p.jobStack[1] = c.entry1;
        p.jobStructures[1] = static_cast<uint16_t>(second);
        p.activity = static_cast<int16_t>(c.activity);
        select(s);
        handleColonistPanelButton(PANEL_JOB_STACK);
        const std::vector<IssuedChore> chores = issuedOfType(CHORE_PEEP_SETTING);
        ASSERT_EQ(chores.size(), c.issues ? 1u : 0u);
        if (!c.issues) continue;
        // The first word of a peep setting chore tells which setting it changes: 3 here for the
        // job stack, and other numbers in the tests below, such as 4 for a talk and 13 for the
        // stance.
        EXPECT_EQ(chores[0].words[0], 3u);
        EXPECT_EQ(p.jobStack[1], c.entry1) << "nothing changes before the tick";
        // The handler has only queued the chore and the record is still as it was. The new stack
        // is looked for after two ticks.
        runTick();
        runTick();
        EXPECT_EQ(p.jobStack[0], c.entry0After);
        EXPECT_EQ(p.jobStack[1], c.entry1After);
    }
}

// The steps build on each other: each check starts from the window state that the click before it
// left. Training and relationships share the main window, so opening 452 replaces 450, and a
// second click on relationships closes it.
TEST_F(Panels, ThePanelsButtonsOpenTheirPagesUnlessTheTutorialHoldsThem) {
    const int32_t s = member(COLONIST, 250);
    select(s);
    gSideDialogWindow.open(451);
    handleColonistPanelButton(PANEL_TRAINING);
    EXPECT_EQ(gMainDialogWindow.shownId, 450);
    handleColonistPanelButton(PANEL_RELATIONSHIPS);
    EXPECT_EQ(gMainDialogWindow.shownId, 452);
    handleColonistPanelButton(PANEL_RELATIONSHIPS);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "it toggles";
    // The main window is closed at this point, so a shownId that stays at -1 shows that the click
    // was refused.
    gGameMode.tutorialRunning = 1;
    handleColonistPanelButton(PANEL_TRAINING);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    gGameMode.tutorialRunning = 2;
    // A tutorialRunning of 2 is tested together with flag 4 set, and the training page stays
    // closed here as well.
    gTutorialController.enableFlags[4] = 1;
    handleColonistPanelButton(PANEL_TRAINING);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the panel lock";
    gGameMode.tutorialRunning = 0;
    handleColonistPanelButton(PANEL_CLOSE);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);

    // A robot-like unit has no relationships page, and keeps the click.
    const int32_t soldier = member(PEEP_KIND_SOLDIER, 252);
    select(soldier);
    // Set by hand so that the check after the call can tell whether the handler consumed the
    // release. For a soldier it has to be still 1.
    gMouseInput.leftReleased = 1;
    handleColonistPanelButton(PANEL_RELATIONSHIPS);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(gMouseInput.leftReleased, 1u);
}

TEST_F(Panels, TheRelationshipsListsAndATalkFromAPortrait) {
    // Each of another character, so that the partner is found by its cast.
    const char* const names[] = {"ardis", "bexley", "corwin", "dalia", "emrys", "fenna", "galen", "hollis"};
    const int32_t me = member(gPeepManager.registerColonistName(names[0]), 250);
    std::vector<int32_t> others;
    for (int32_t k = 0; k < 7; ++k) others.push_back(member(gPeepManager.registerColonistName(names[k + 1]), 252 + 2 * k));
    PeepRecord& p = peep(me);
    // Scores are stored in thousandths, so -20 becomes -20000. The array is indexed by the other
    // peep's roster index, not by its slot.
    auto setScore = [&](int32_t other, int32_t score) { p.relationships[p.rosterIndexOf(other)] = score * 1000; };
    // Positive scores make friends and negative ones enemies, with the strongest feeling first.
    // The friends are therefore 60 then 10, and the enemies -80 then -20. The scores 90, 70 and
    // -90 would each head a list, but they belong to the partner, the one who is away and the dead
    // one, who are left out.
    setScore(others[0], -20);
    setScore(others[1], -80);
    setScore(others[2], 10);
    setScore(others[3], 60);
    setScore(others[4], 90);  // the partner
    setScore(others[5], 70);  // away
    setScore(others[6], -90); // dead
    // The partner is recognised by this cast id and not by having the highest score, so it has to
    // be set for others[4] to be taken out of the friends.
    p.affectionCastId = static_cast<int16_t>(peep(others[4]).castId());
    peep(others[5]).activity = 297;
    peep(others[6]).dead = 1;
    RelationshipLists lists;
    buildRelationshipLists(p, &lists);
    EXPECT_EQ(lists.partner, others[4]);
    ASSERT_EQ(lists.friendCount, 2);
    EXPECT_EQ(lists.friends[0], others[3]);
    EXPECT_EQ(lists.friends[1], others[2]);
    ASSERT_EQ(lists.enemyCount, 2);
    EXPECT_EQ(lists.enemies[0], others[1]);
    EXPECT_EQ(lists.enemies[1], others[0]);

    // A stale roster serial leaves the member out.
    const int32_t j = gGameSession.findRosterSlot(others[2]);
    // The roster keeps a serial beside each member's slot. With the serial of others[2] raised by
    // one the pair no longer matches, and only others[3] remains a friend. The serial is put back
    // afterwards because the drawing below reads the same roster.
    ASSERT_GE(j, 0);
    ++gGameSession.players[1].rosterSerials[j];
    buildRelationshipLists(p, &lists);
    EXPECT_EQ(lists.friendCount, 1);
    --gGameSession.players[1].rosterSerials[j];

    // A left release on the partner's portrait asks for the talk.
    select(me);
    ASSERT_TRUE(gMainDialogWindow.open(452));
    const DialogDef& d = gMainDialogWindow.shown;
    // The portrait's corner lies at (56, 42) inside the window. Ten more each way puts the pointer
    // at (66, 52), well within the picture and off its edge.
    gMouseInput.x = d.x + 56 + 10;
    gMouseInput.y = d.y + 42 + 10;
    gMouseInput.leftReleased = 1;
    // In the game the window draws into the back buffer, at its place plus
    // the view's screen origin; the pointer stays in screen places.
    d.draw(d.x + gMapView.screenOriginX, d.y + gMapView.screenOriginY, d.w, d.h);
    const std::vector<IssuedChore> chores = issuedOfType(CHORE_PEEP_SETTING);
    ASSERT_EQ(chores.size(), 1u);
    // Setting 4 is the talk. Word 1 holds the colonist who asks, and words 3 and 4 the slot and
    // serial of the partner. The same draw that issues the chore also closes the window.
    EXPECT_EQ(chores[0].words[0], 4u);
    EXPECT_EQ(chores[0].words[1], static_cast<uint32_t>(me));
    EXPECT_EQ(chores[0].words[3], static_cast<uint32_t>(others[4]));
    EXPECT_EQ(chores[0].words[4], peep(others[4]).serial);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

// Checks the plain functions that turn a record's values into bar lengths and image numbers. They
// need no peep and no window.
TEST_F(Panels, DrawingRules) {
    struct Need {
        int32_t row, value, shown;
    };
    // Rows 0 and 6 show the value as it is. Row 2 is turned round against 10000, so 3000 shows as
    // 7000. A result of 0 is raised to 1, as in row 1 with 0 and row 5 with 10000.
    for (const Need& n : {Need{0, 3000, 3000}, Need{1, 0, 1}, Need{2, 3000, 7000}, Need{5, 10000, 1}, Need{6, 42, 42}}) {
        SCOPED_TRACE(n.row);
        EXPECT_EQ(needBarValue(n.row, n.value), n.shown);
    }
    struct Status {
        int32_t value, image;
    };
    // The image number falls as the value rises, from 24 at 0 through 13 at 200 to 1 at 400.
    // Values outside that range stay at the nearest end, so -50 gives 24 and 65535 gives 1.
    for (const Status& s : {Status{0, 24}, Status{400, 1}, Status{200, 13}, Status{-50, 24}, Status{65535, 1}})
        EXPECT_EQ(statusIconImage(s.value), s.image) << s.value;
    struct Training {
        int32_t index, level, image;
    };
    // Each training has five images, one for each level, so index 2 at level 5 gives 2 * 5 + 5 =
    // 15. Levels are held between 1 and 5: level 9 also gives 15, and index 3 at level 0 gives 3 *
    // 5 + 1 = 16.
    for (const Training& t : {Training{0, 1, 1}, Training{2, 5, 15}, Training{2, 9, 15}, Training{3, 0, 16}})
        EXPECT_EQ(trainingIconImage(t.index, t.level), t.image) << t.index << " " << t.level;
    struct Activity {
        int32_t code, position;
    };
    for (const Activity& a : {Activity{60, 2}, Activity{381, 2}, Activity{77, 4}, Activity{91, 5}, Activity{345, 7},
                              Activity{320, 6}, Activity{326, 1}, Activity{10001, 3}, Activity{63, 0}})
        EXPECT_EQ(activityMarkerPosition(a.code), a.position) << a.code;
}

// The animated buttons: an image every 75 ms since the panel was first
// drawn, picked by the colonist's experience and whether it is in love.
TEST_F(Panels, TheAnimatedButtonsStepThroughTheirCycles) {
    struct Case {
        int32_t id, experience;
        bool inLove;
        uint32_t ms;
        int32_t image;
    };
    // The step is the elapsed time divided by 75 and rounded down, taken round the length of the
    // cycle. At experience 400 the cycle is images 26 to 32, so 74 ms still gives 26, 75 ms gives
    // 27, and 525 ms is step 7 and gives 26 again. The love cycle has 12 images from 56, so step
    // 11 gives 67. The idle cycle repeats after 186 steps, and its blink at step 61 appears only
    // below experience 400 and out of love.
    const Case cases[] = {
        {PANEL_TRAINING, 399, false, 900, 25},   // a newcomer's button stands still
        {PANEL_TRAINING, 400, false, 0, 26},
        {PANEL_TRAINING, 400, false, 74, 26},
        {PANEL_TRAINING, 400, false, 75, 27},
        {PANEL_TRAINING, 799, false, 7 * 75, 26},  // the 7-image cycle starts again
        {PANEL_TRAINING, 800, false, 0, 33},
        {PANEL_TRAINING, 1200, false, 0, 40},
        {PANEL_TRAINING, 1999, false, 6 * 75 + 75, 48},
        {PANEL_TRAINING, 2000, false, 0, 51},
        {PANEL_RELATIONSHIPS, 0, false, 300, 55},
        {PANEL_RELATIONSHIPS, 0, true, 12 * 75, 56},
        {PANEL_RELATIONSHIPS, 0, true, 11 * 75, 67},
        {PANEL_CENTRE_VIEW, 399, false, 0, 1},
        {PANEL_CENTRE_VIEW, 399, false, 61 * 75, 3},  // the long idle cycle's blink
        {PANEL_CENTRE_VIEW, 399, false, (186 + 61) * 75, 3},
        {PANEL_CENTRE_VIEW, 400, false, 61 * 75, 1},
        {PANEL_CENTRE_VIEW, 0, true, 61 * 75, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " exp " << c.experience << " at " << c.ms);
        EXPECT_EQ(colonistButtonImage(c.id, c.experience, c.inLove, c.ms), c.image);
    }

    // Drawn at the control's place from set 734, or 767 while hovered; the
    // relationships button only for a colonist.
    const int32_t colonist = member(COLONIST, 250);
    select(colonist);
    peep(colonist).experience = 450;
    // The clock stands still at 5000, so both draws below see the same elapsed time.
    platform::FakeClock clock;
    clock.ms = 5000;
    platform::ScopedClock scoped(clock.source());
    gColonistPanelWords = ColonistPanelWords{};
    // The panel was first drawn 150 ms before the clock's time, which is two steps. With
    // experience 450 the cycle starts at 26, so image 28 is expected.
    gColonistPanelWords.firstDrawn = 5000 - 2 * 75;
    support::SpriteRecorder recorder;
    gCurrentControl.reset();
    gCurrentControl.x = 700;
    gCurrentControl.y = 83;
    drawColonistPanelControl(PANEL_TRAINING);
    // State 1 marks the control as hovered, which changes only the image set, from 734 to 767.
    gCurrentControl.state = 1;
    drawColonistPanelControl(PANEL_TRAINING);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].set, 734);
    EXPECT_EQ(recorder.calls[0].image, 28);
    EXPECT_EQ(recorder.calls[0].x, 700);
    EXPECT_EQ(recorder.calls[0].y, 83);
    EXPECT_EQ(recorder.calls[1].set, 767);
    EXPECT_EQ(gColonistPanelWords.caption, 10);
    const int32_t robot = member(PEEP_KIND_SOLDIER, 252);
    select(robot);
    recorder.clear();
    drawColonistPanelControl(PANEL_RELATIONSHIPS);
    EXPECT_TRUE(recorder.calls.empty()) << "no relationships button for a soldier";
    // The current control is a global, so the place and state set here must not remain for the
    // next test.
    gCurrentControl.reset();
}

// What the panel draws where: the double-weight markers of the template,
// the activity marker, the blinking status icon, the job icon with its
// level ring and the job-stack entry's icon.
TEST_F(Panels, ThePanelDrawsItsMarkersAndJobIcons) {
    // An origin for the panel. Every expected position below is counted from it, so a part drawn
    // at a fixed screen place would be noticed.
    constexpr int32_t X = 624;
    constexpr int32_t Y = 30;
    const int32_t colonist = member(COLONIST, 250);
    select(colonist);
    PeepRecord& p = peep(colonist);
    // Templates are indexed from 0 while kindCopy counts from 1. The template belongs to the kind
    // and not to this one colonist.
    CharacterTemplate& t = gPeepManager.characterTemplates[p.kindCopy - 1];
    t.words[86] = 1;  // row 0
    t.words[83] = 1;  // row 4
    // Picks the recorded sprites of one image set and keeps their drawing order, so that a check
    // can count them and look at the first.
    auto of = [](const support::SpriteRecorder& r, int32_t set) {
        std::vector<support::SpriteCall> out;
        for (const support::SpriteCall& c : r.calls)
            if (c.set == set) out.push_back(c);
        return out;
    };
    struct Case {
        const char* what;
        int32_t activity;
        int32_t level;     // in the training of the activity's job
        int16_t previous;  // job-stack entry 1
        int32_t iconSet, icon, ringSet, maskSet, maskImage;
        int32_t stackSet, stackIcon;
        int32_t marker;  // activity marker image, 0 none
    };
    const int32_t job = 1;  // activity 175's category
    // A job-stack entry equal to the current job moves the job icon from set 660 to 890 and the
    // ring's mask from 661 to 897. Level 3 uses ring set 350 and level 5 uses 351. At level 0
    // there is no ring, and an empty stack entry draws image 23 of set 829 instead of an icon from
    // 910.
    const Case cases[] = {
        {"a job at level 3 after another", 175, 3, 7, 660, trainingIndexForWork(job), 350, 661, 3, 910,
         trainingIndexForWork(7), 0},
        {"back at its previous job", 175, 5, job, 890, trainingIndexForWork(job), 351, 897, 1, 910,
         trainingIndexForWork(job), 0},
        {"an untrained job", 175, 0, 0, 660, trainingIndexForWork(job), 0, 0, 0, 829, 23, 0},
        {"eating, no job", 90, 0, 0, 660, 23, 0, 0, 0, 829, 23, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.activity = c.activity;
        // Work maps to a training code, and the code less 138 is the index into the training
        // array.
        p.training[trainingCodeForWork(job) - 138] = c.level;
        p.jobStack[1] = c.previous;
        gSideDialogWindow.open(451);
        support::SpriteRecorder recorder;
        drawColonistPanel(X, Y, 176, 355);
        const auto weights = of(recorder, 742);
        ASSERT_EQ(weights.size(), 2u);
        // The need rows are 22 apart and start at Y + 194, with the marker 7 higher. For Y = 30
        // the marker of row 0 is at 217 and that of row 4 at 305.
        EXPECT_EQ(weights[0].y, Y + 194 - 7);
        EXPECT_EQ(weights[1].y, Y + 194 + 4 * 22 - 7);
        EXPECT_EQ(weights[0].x, X + 19);
        const auto icon = of(recorder, c.iconSet);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].image, c.icon);
        EXPECT_EQ(icon[0].x, X + 89);
        EXPECT_EQ(icon[0].y, Y + 167);
        int32_t rings = 0;
        // Counts over all four ring sets, so that a case without a ring fails whichever level's
        // ring is drawn by mistake.
        for (int32_t set = 348; set <= 351; ++set) rings += static_cast<int32_t>(of(recorder, set).size());
        if (c.ringSet == 0) {
            EXPECT_EQ(rings, 0);
        } else {
            const auto ring = of(recorder, c.ringSet);
            ASSERT_EQ(ring.size(), 1u);
            EXPECT_EQ(ring[0].kind, support::SpriteCallKind::Masked);
            EXPECT_EQ(ring[0].maskSet, c.maskSet);
            EXPECT_EQ(ring[0].maskImage, c.maskImage);
            EXPECT_EQ(ring[0].y, Y + 167);
        }
        const auto stack = of(recorder, c.stackSet);
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack[0].image, c.stackIcon);
        EXPECT_EQ(stack[0].y, Y + 223);
        const auto marker = of(recorder, 900);
        if (c.marker == 0) {
            EXPECT_TRUE(marker.empty());
        } else {
            ASSERT_EQ(marker.size(), 1u);
            EXPECT_EQ(marker[0].image, c.marker);
            EXPECT_EQ(marker[0].maskSet, 901);
            EXPECT_EQ(marker[0].maskImage, c.marker);
            // The fifth row starts at Y + 194 + 4 * 22 = Y + 282, and the marker is drawn 4 above
            // that. Its image number, 6, is one more than its position.
            EXPECT_EQ(marker[0].y, Y + 278) << "position 5, beside the fifth need row";
        }
    }

    // The status icon blinks by the game tick: drawn at its level while the
    // table's level is below 32, not at all above.
    p.statusWords[0] = 1;
    int32_t shown = 0, hidden = 0;
    // Goes through one whole period, so every entry of the blink table is compared with what is
    // drawn.
    for (int32_t tick = 0; tick < STATUS_BLINK_PERIOD; ++tick) {
        // The tick is a large multiple of the period plus the offset, so the panel has to reduce
        // it to the period to reach the same entry that the check reads with the offset alone.
        gGameMode.gameTick = 1000 * STATUS_BLINK_PERIOD + tick;
        support::SpriteRecorder recorder;
        drawColonistPanel(X, Y, 176, 355);
        const auto blink = of(recorder, 314);
        const int32_t level = statusBlinkLevel(static_cast<uint32_t>(tick));
        if (level >= STATUS_BLINK_HIDDEN) {
            EXPECT_TRUE(blink.empty()) << tick;
            ++hidden;
            continue;
        }
        ++shown;
        ASSERT_EQ(blink.size(), 1u) << tick;
        EXPECT_EQ(blink[0].kind, support::SpriteCallKind::Translucent);
        EXPECT_EQ(blink[0].image, 141);
        EXPECT_EQ(blink[0].level, level);
        EXPECT_EQ(blink[0].x, X + 4);
        EXPECT_EQ(blink[0].y, Y + 323);
    }
    // Without these two counts the loop would also pass with a table that never hides the icon or
    // never shows it.
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0) << "the icon blinks";
}

// The job line and the job-stack entry's caption, in words.
TEST_F(Panels, TheJobCaptionsNameTheJobs) {
    support::TextSections sections;
    // The captions are read at indexes 44 to 47, so the section needs 48 entries even though the
    // others stay empty.
    sections[49].resize(48);
    sections[49][44] = "Job: ";
    sections[49][45] = "None";
    sections[49][46] = "Next job: ";
    sections[49][47] = "Previous job: ";
    // Each name carries its own index, so a caption shows directly which job number was looked up.
    for (int32_t n = 0; n < 26; ++n) sections[244].push_back("job" + std::to_string(n));
    const std::vector<uint8_t> table = support::buildTextTable(sections);
    ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
    const int32_t colonist = member(COLONIST, 250);
    PeepRecord& p = peep(colonist);
    p.activity = 175;  // job 1
    p.jobStack[1] = 7;
    EXPECT_EQ(jobLineCaption(p), "Job: job1");
    EXPECT_EQ(jobStackCaption(p), "Previous job: job7");
    // The caption depends on the activity as well as on the entry. Activity 175 is job 1, so an
    // entry of 1 reads as the next job, while 7 reads as the previous one and 0 as none.
    p.jobStack[1] = 1;
    EXPECT_EQ(jobStackCaption(p), "Next job: job1");
    p.jobStack[1] = 0;
    EXPECT_EQ(jobStackCaption(p), "None");
    p.activity = 181;
    EXPECT_EQ(jobLineCaption(p), "Job: job10") << "resting";
    p.activity = 90;
    EXPECT_EQ(jobLineCaption(p), "Job: None");
    // The text table is global, so the test's texts are taken out again before other tests run.
    gTextTable.reset();
}

// Adds a squad of three units of different kinds to the panel fixture. They fill the first three
// trooper list entries in the order of units, the first one is the selection, and the squad panel
// is open when a test begins. No unit is made a squad member here; each test sets the flags it
// needs.
class Squad : public Panels {
protected:
    void SetUp() override {
        Panels::SetUp();
        units = {member(PEEP_KIND_SOLDIER, 250), member(PEEP_KIND_COMMANDO, 252), member(PEEP_KIND_DOG_BOT, 254)};
        for (size_t k = 0; k < units.size(); ++k) gPeepManager.trooperList[k] = static_cast<uint32_t>(units[k]);
        select(units[0]);
        gSideDialogWindow.open(454);
    }
    std::vector<int32_t> units;
};

// Units 0 and 2 are members and unit 1 is not. One chore is issued for each member, with the new
// stance in word 3, and unit 1 keeps stance 0 although it stands in the list between them.
TEST_F(Squad, TheStanceReachesOnlyTheMembers) {
    peep(units[0]).squadMember = 1;
    peep(units[2]).squadMember = 1;
    handleSquadPanelButton(SQUAD_STANCE_1);
    const std::vector<IssuedChore> chores = issuedOfType(CHORE_PEEP_SETTING);
    ASSERT_EQ(chores.size(), 2u);
    for (const IssuedChore& c : chores) {
        EXPECT_EQ(c.words[0], 13u);
        EXPECT_EQ(c.words[3], 1u);
    }
    runTick();
    runTick();
    EXPECT_EQ(peep(units[0]).stance, 1);
    EXPECT_EQ(peep(units[1]).stance, 0);
    EXPECT_EQ(peep(units[2]).stance, 1);
}

TEST_F(Squad, TheSlotsFlipMembersAndTheSelectedUnitsSlotMovesTheSelection) {
    // Another unit's slot flips its member flag.
    handleSquadPanelButton(SQUAD_SLOT_FIRST + 1);
    std::vector<IssuedChore> chores = issuedOfType(CHORE_PEEP_SETTING);
    ASSERT_EQ(chores.size(), 1u);
    EXPECT_EQ(chores[0].words[0], 17u);
    EXPECT_EQ(chores[0].words[1], static_cast<uint32_t>(units[1]));
    // Word 3 is the new value of the member flag, 1 to join and 0 to leave. The ring is emptied
    // below before any tick runs, so units[1] never becomes a member and the selected unit can be
    // the only one.
    EXPECT_EQ(chores[0].words[3], 1u);
    // A slot past the count does nothing.
    gMultiplayerManager.resetChoreRing();
    // The three units take slots 0 to 2, so this is the first slot without a unit.
    handleSquadPanelButton(SQUAD_SLOT_FIRST + 3);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(gSideDialogWindow.shownId, 454);

    // The only member: the panel closes and the unit stays a member.
    peep(units[0]).squadMember = 1;
    handleSquadPanelButton(SQUAD_SLOT_FIRST);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
    EXPECT_EQ(peep(units[0]).squadMember, 1);

    // With another member the selection moves to it.
    gSideDialogWindow.open(454);
    peep(units[2]).squadMember = 1;
    handleSquadPanelButton(SQUAD_SLOT_FIRST);
    chores = issuedOfType(CHORE_PEEP_SETTING);
    ASSERT_EQ(chores.size(), 1u);
    EXPECT_EQ(chores[0].words[1], static_cast<uint32_t>(units[0]));
    EXPECT_EQ(chores[0].words[3], 0u);
    // The selection passes over units[1], which is not a member, and takes slot and serial of
    // units[2] together. It moves at the click, while the member flag of units[0] changes only
    // once the ticks have run the chore.
    EXPECT_EQ(gPeepManager.selectedPeep, units[2]);
    EXPECT_EQ(gPeepManager.selectedPeepSerial, peep(units[2]).serial);
    EXPECT_EQ(gSideDialogWindow.shownId, 454);
    runTick();
    runTick();
    EXPECT_EQ(peep(units[0]).squadMember, 0);
    handleSquadPanelButton(SQUAD_CLOSE);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
}

TEST_F(Panels, TheOrderPanelWaitsForATargetAndClearsIt) {
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    int32_t s = 0;
    world->placeStructure(230, 230, support::TEST_TYPE_A, 1, &s);
    ASSERT_NE(s, 0);
    StructureRecord& r = *gStructureManager.structureAt(s);
    InGameInterface& ui = gInGameInterface;
    // The panel remembers its structure by slot and serial, in the same way as the peep selection.
    // Both are set before the panel opens.
    ui.orderPanelStructure = s;
    ui.orderPanelSerial = r.serial;
    gSideDialogWindow.open(212);
    handleOrderPanelButton(ORDER_CHOOSE_TARGET);
    // Choosing a target only raises a flag in the interface; no chore goes out yet. Clearing
    // lowers the flag and issues structure setting 6 with the slot and serial.
    EXPECT_EQ(ui.orderPanelWaiting, 1);
    EXPECT_TRUE(issued().empty());
    // The work point starts away from zero, so that the zeros read after the ticks prove the
    // clearing.
    r.workPointX = 240;
    r.workPointY = 241;
    handleOrderPanelButton(ORDER_CLEAR_TARGET);
    EXPECT_EQ(ui.orderPanelWaiting, 0);
    const std::vector<IssuedChore> chores = issuedOfType(CHORE_STRUCTURE_SETTING);
    ASSERT_EQ(chores.size(), 1u);
    EXPECT_EQ(chores[0].words[0], 6u);
    EXPECT_EQ(chores[0].words[1], static_cast<uint32_t>(s));
    EXPECT_EQ(chores[0].words[2], r.serial);
    runTick();
    runTick();
    EXPECT_EQ(r.workPointX, 0);
    EXPECT_EQ(r.workPointY, 0);

    // Type 118 has caption 14 and type 11 has caption 12. Types 2 and 30 stand for the general
    // case, which gives 15.
    for (int32_t type : {2, 30, 118, 11}) EXPECT_EQ(orderTargetCaption(type), type == 118 ? 14 : (type == 11 ? 12 : 15));

    // A freed structure closes the panel at its draw; the buttons do nothing.
    gStructureManager.structureAt(s)->serial += 1;
    gMultiplayerManager.resetChoreRing();
    // Only the structure's serial was raised, which is enough to make the remembered pair stale.
    // The waiting flag is already 0 here, so either button would show itself, by a chore or by a
    // flag of 1.
    handleOrderPanelButton(ORDER_CLEAR_TARGET);
    handleOrderPanelButton(ORDER_CHOOSE_TARGET);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(ui.orderPanelWaiting, 0);
    const DialogDef& d = gSideDialogWindow.shown;
    d.draw(d.x, d.y, d.w, d.h);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
}

// Button 97 sends the colonist to its assigned structure and 98 to the one named in the dialog's
// words. Each issues two chores, the setting first and the order second.
TEST_F(Panels, TheAssignmentDialogsButtonsIssueTheirSettingBeforeTheOrder) {
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    int32_t home = 0;
    int32_t other = 0;
    world->placeStructure(230, 230, support::TEST_TYPE_A, 1, &home);
    world->placeStructure(236, 230, support::TEST_TYPE_A, 1, &other);
    ASSERT_NE(home * other, 0);
    const int32_t s = member(COLONIST, 250);
    PeepRecord& p = peep(s);
    p.assignedStructure = static_cast<int16_t>(home);
    p.assignedStructureSerial = gStructureManager.structureAt(home)->serial;
    // Starts away from zero so that the reset is visible after the ticks.
    p.conversationPartner = 3;
    select(s);

    gMainDialogWindow.open(DIALOG_ASSIGNMENT);
    handleAssignmentDialogButton(97);
    // Reads the ring without picking a type, because the order between the two kinds of chore is
    // part of what is checked.
    std::vector<IssuedChore> chores = issued();
    ASSERT_EQ(chores.size(), 2u);
    EXPECT_EQ(chores[0].type, CHORE_PEEP_SETTING);
    EXPECT_EQ(chores[0].words[0], 5u);
    EXPECT_EQ(chores[1].type, CHORE_ORDER_PEEP);
    EXPECT_EQ(chores[1].words[0], 1u);
    EXPECT_EQ(chores[1].words[1], 35u);
    EXPECT_EQ(chores[1].words[2], static_cast<uint32_t>(home));
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    runTick();
    runTick();
    EXPECT_EQ(p.conversationPartner, 0);

    gMultiplayerManager.resetChoreRing();
    // The target of button 98 is again a slot with its serial. The dialog is not opened for this
    // step, since the handler works from these words.
    gAssignmentDialog = AssignmentDialogWords{other, gStructureManager.structureAt(other)->serial};
    handleAssignmentDialogButton(98);
    chores = issued();
    ASSERT_EQ(chores.size(), 2u);
    EXPECT_EQ(chores[0].words[0], 6u);
    EXPECT_EQ(chores[0].words[3], static_cast<uint32_t>(other));
    EXPECT_EQ(chores[1].words[2], static_cast<uint32_t>(other));
    runTick();
    runTick();
    EXPECT_EQ(p.assignedStructure, other);

    // Without a valid selection nothing is issued; 23 closes.
    gMultiplayerManager.resetChoreRing();
    // The slot stays selected while its serial no longer matches, so both buttons have to check
    // the serial and not just the slot.
    gPeepManager.selectedPeepSerial = 0;
    handleAssignmentDialogButton(97);
    handleAssignmentDialogButton(98);
    EXPECT_TRUE(issued().empty());
    gMainDialogWindow.open(DIALOG_ASSIGNMENT);
    // The selection is still invalid here, so this also shows that closing does not depend on it.
    handleAssignmentDialogButton(23);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

}  // namespace
