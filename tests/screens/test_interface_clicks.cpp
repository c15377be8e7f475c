// Left clicks on peeps and structures: what is picked, which panel or
// dialog opens, and which chores go out. The selection and the dialogs
// change at once; every change of a record waits for its chore.
#include <gtest/gtest.h>

#include "session/mission_manager.h"

#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "screen_world.h"
#include "screens/bridge_screen.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/test_structure_types.h"
#include "ui/dialog_window.h"

namespace {

using support::SmallWorld;

constexpr int32_t COLONIST = 1;

PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }
StructureRecord& structure(int32_t slot) { return *gStructureManager.structureAt(slot); }

class Clicks : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gSideDialogWindow.shownId = -1;
        gMainDialogWindow.shownId = -1;
        first = SmallWorld::placePeep(COLONIST, 250, 250);
        second = SmallWorld::placePeep(COLONIST, 252, 250);
        third = SmallWorld::placePeep(COLONIST, 254, 250);
        ASSERT_NE(third, 0);
    }
    void pick(int32_t slot) {
        gPeepManager.selectedPeep = slot;
        gPeepManager.selectedPeepSerial = peep(slot).serial;
        gPeepManager.selectionPanelOpen = 1;
        gSideDialogWindow.shownId = DIALOG_COLONIST_PANEL;
    }
    int32_t click(int32_t slot) {
        gMouseInput.leftReleased = 1;
        return gInterfaceClicks.handlePeepClick(slot);
    }
    int32_t clickStructure(int32_t slot) {
        gMouseInput.leftReleased = 1;
        return gInterfaceClicks.handleStructureClick(slot);
    }
    // A structure of player 1 of a type of the test's, with its words.
    int32_t make(int32_t type, int32_t job, int32_t use = 0, int32_t name = 0) {
        StructureTypeDef def = support::testStructureType(2);
        def.workerJob = static_cast<int16_t>(job);
        def.useKind = static_cast<int16_t>(use);
        def.nameTextId = static_cast<int16_t>(name);
        types.add(type, def);
        int32_t slot = 0;
        world->placeStructure(230 + 4 * made, 230, type, 1, &slot);
        ++made;
        EXPECT_NE(slot, 0);
        return slot;
    }
    // The chores issued so far, as (type, first word) pairs.
    static std::vector<std::pair<int32_t, uint32_t>> kinds() {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (const IssuedChore& c : issued()) out.emplace_back(c.type, c.words[0]);
        return out;
    }
    support::ScopedStructureTypes types;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t made = 0;
};

using Pairs = std::vector<std::pair<int32_t, uint32_t>>;

TEST_F(Clicks, TheFirstColonistIsPickedWithItsPanel) {
    EXPECT_EQ(click(first), 1);
    EXPECT_EQ(gPeepManager.selectedPeep, first);
    EXPECT_EQ(gPeepManager.selectedPeepSerial, peep(first).serial);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    EXPECT_EQ(gMouseInput.leftReleased, 0u) << "consumed";
    EXPECT_TRUE(issued().empty());
}

// While the selection is active the hover step looks for no colonist under
// the pointer and a structure there takes the click; once the panel was
// closed it stayed active for good, and a colonist standing in a structure
// could no longer be clicked.
TEST_F(Clicks, ClosingTheColonistsPanelEndsTheSelectionsHoldOnTheMap) {
    EXPECT_EQ(click(first), 1);
    EXPECT_EQ(gPeepManager.peepSelectionActive, 1);
    gInterfaceClicks.watchSelection();
    EXPECT_EQ(gPeepManager.peepSelectionActive, 1) << "the panel is open";
    gSideDialogWindow.open(-1);
    gInterfaceClicks.watchSelection();
    EXPECT_EQ(gPeepManager.peepSelectionActive, 0);
    EXPECT_EQ(gPeepManager.selectionPanelOpen, 0);
    EXPECT_EQ(gPeepManager.selectedPeep, first) << "the colonist stays the one last picked";
}

TEST_F(Clicks, ASecondColonistIsAskedToPairAndReleasedWhenThePickMovesOn) {
    pick(first);
    EXPECT_EQ(click(second), 1);
    EXPECT_EQ(gPeepManager.selectedPeep, first) << "the pick stays";
    const std::vector<IssuedChore> asked = issued();
    ASSERT_EQ(asked.size(), 2u);
    for (const IssuedChore& c : asked) {
        EXPECT_EQ(c.type, CHORE_PEEP_SETTING);
        EXPECT_EQ(c.words[1], static_cast<uint32_t>(second));
        EXPECT_EQ(c.words[2], peep(second).serial);
        EXPECT_EQ(c.words[3], static_cast<uint32_t>(first));
        EXPECT_EQ(c.words[4], peep(first).serial);
    }
    EXPECT_EQ(asked[0].words[0], 8u);
    EXPECT_EQ(asked[1].words[0], 1u);
    gInterfaceClicks.watchSelection();
    EXPECT_EQ(issued().size(), 2u) << "nothing while the pick stays";

    // The roster picks another colonist: the hold ends once.
    gPeepManager.selectedPeep = third;
    gPeepManager.selectedPeepSerial = peep(third).serial;
    gInterfaceClicks.watchSelection();
    gInterfaceClicks.watchSelection();
    const Pairs want = {{CHORE_PEEP_SETTING, 8}, {CHORE_PEEP_SETTING, 1}, {CHORE_PEEP_SETTING, 2}};
    EXPECT_EQ(kinds(), want);
    EXPECT_EQ(issued()[2].words[1], static_cast<uint32_t>(second));
}

TEST_F(Clicks, ThePickedColonistItselfIsRefused) {
    pick(first);
    EXPECT_EQ(click(first), 0);
    EXPECT_TRUE(issued().empty());
}

TEST_F(Clicks, UnitsRobotsAndTheIgnoredClicks) {
    const int32_t unit = SmallWorld::placePeep(PEEP_KIND_SOLDIER, 260, 250);
    EXPECT_EQ(click(unit), 1);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_SQUAD_PANEL);
    EXPECT_EQ(gPeepManager.selectedPeep, unit);
    Pairs want = {{CHORE_PEEP_SETTING, 17}};
    ASSERT_EQ(kinds(), want);
    EXPECT_EQ(issued()[0].words[3], 1u);
    // Clicked again as the only member of the squad: the panel closes.
    peep(unit).squadMember = 1;
    gPeepManager.trooperList[0] = static_cast<uint32_t>(unit);
    EXPECT_EQ(click(unit), 1);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
    EXPECT_EQ(kinds(), want);

    EXPECT_EQ(gInterfaceClicks.handleRobotClick(5), 0);

    const int32_t scavenger = SmallWorld::placePeep(PEEP_KIND_SCAVENGER_ROBOT, 262, 250);
    gPeepManager.selectionPanelOpen = 0;
    EXPECT_EQ(click(scavenger), 1);
    EXPECT_EQ(gGameMode.requestedState, 16);
    EXPECT_EQ(gGameMode.rememberedSubState16, 27);

    gMultiplayerManager.resetChoreRing();
    *gGameSession.gameOption(GAME_OPTION_CLICKS_IGNORED) = 1;
    gPeepManager.selectedPeep = 0;
    EXPECT_EQ(click(first), 1);
    EXPECT_EQ(gPeepManager.selectedPeep, 0) << "consumed, nothing else";
    EXPECT_EQ(clickStructure(make(support::TEST_TYPE_A, 0)), 1);
    EXPECT_TRUE(issued().empty());
}

TEST_F(Clicks, WithNothingPickedAStructureOpensItsDialog) {
    const int32_t workshop = make(support::TEST_TYPE_A, 4);
    EXPECT_EQ(clickStructure(workshop), 1);
    EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_STRUCTURE_JOB);
    EXPECT_EQ(gInterfaceClicks.structureDialog.structure, workshop);
    EXPECT_EQ(gInterfaceClicks.structureDialog.structureSerial, structure(workshop).serial);
    EXPECT_EQ(gInterfaceClicks.structureDialog.job, 4);

    gMainDialogWindow.shownId = -1;
    const int32_t named = make(support::TEST_TYPE_B, 0, 0, 12);
    EXPECT_EQ(clickStructure(named), 1);
    EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_STRUCTURE_INFO);

    gMainDialogWindow.shownId = -1;
    const int32_t nameless = make(support::TEST_TYPE_C, 0);
    EXPECT_EQ(clickStructure(nameless), 0);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    // A store opens the bridge's trade page and leaves the click to the view.
    const int32_t store = make(10, 0);
    EXPECT_EQ(clickStructure(store), 0);
    EXPECT_EQ(gBridgeScreen.page, BRIDGE_PAGE_TRADE);
    EXPECT_TRUE(issued().empty());
}

TEST_F(Clicks, InTheSwitchingPanelAClickFlipsTheStructure) {
    const int32_t plant = make(support::TEST_TYPE_A, 4);
    gGameMode.state = 16;
    gGameMode.subState = 6;
    const uint32_t on = structure(plant).switchedOn;
    EXPECT_EQ(clickStructure(plant), 1);
    const std::vector<IssuedChore> switched = issuedOfType(CHORE_SWITCH_STRUCTURE);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].words[0], static_cast<uint32_t>(plant));
    EXPECT_EQ(switched[0].words[1], on ^ 1u);
    EXPECT_EQ(switched[0].words[2], structure(plant).serial);
}

TEST_F(Clicks, APickedColonistIsSentToRepairToTrainOrToWork) {
    pick(first);
    const int32_t broken = make(support::TEST_TYPE_A, 4);
    structure(broken).damage = 100;
    EXPECT_EQ(clickStructure(broken), 1);
    Pairs want = {{CHORE_PEEP_SETTING, 7}};
    ASSERT_EQ(kinds(), want);
    EXPECT_EQ(issued()[0].words[3], static_cast<uint32_t>(broken));
    EXPECT_EQ(issued()[0].words[4], structure(broken).serial);

    // A job the colonist is not trained for: it wants the work instead.
    int32_t untrainedJob = 0;
    for (int32_t job = 1; job < 30 && untrainedJob == 0; ++job)
        if (job != 10 && job != 22 && trainingCodeForWork(job) != 0 &&
            peep(first).getTrainingLevel(trainingCodeForWork(job)) == 0)
            untrainedJob = job;
    ASSERT_NE(untrainedJob, 0);
    gMultiplayerManager.resetChoreRing();
    const int32_t post = make(support::TEST_TYPE_B, untrainedJob);
    EXPECT_EQ(clickStructure(post), 1);
    want = {{CHORE_PEEP_SETTING, 16}};
    ASSERT_EQ(kinds(), want);
    EXPECT_EQ(issued()[0].words[3], static_cast<uint32_t>(untrainedJob));
}

}  // namespace

namespace {

// The peep settings the clicks send (16 the wanted work, 17 the squad
// member, 18 the path forgotten), with the words a hostile or stale sender
// could put in them: only the good ones change the record at the tick.
TEST_F(Clicks, TheClicksPeepSettingsChangeOnlyTheirOwnLivePeeps) {
    const int32_t unit = SmallWorld::placePeep(PEEP_KIND_SOLDIER, 260, 250);
    const int32_t theirs = SmallWorld::placePeep(COLONIST, 262, 250, 2);
    ASSERT_NE(theirs, 0);
    struct Case {
        const char* name;
        uint32_t operation;
        int32_t slot;
        uint32_t serialDelta;
        uint32_t a;
        bool changes;
    };
    const Case cases[] = {
        {"wanted work", 16, first, 0, 5, true},
        {"wanted work out of range", 16, first, 0, 5000, false},
        {"wanted work of slot 0", 16, 0, 0, 5, false},
        {"wanted work of slot 500", 16, 500, 0, 5, false},
        {"wanted work with a stale serial", 16, first, 1, 5, false},
        {"wanted work of another player's", 16, theirs, 0, 5, false},
        {"squad member", 17, unit, 0, 1, true},
        {"squad member word 2", 17, unit, 0, 2, false},
        {"a colonist as squad member", 17, first, 0, 1, false},
        {"forgotten path", 18, first, 0, 0, true},
        {"forgotten path with a stale serial", 18, first, 1, 0, false},
        {"forgotten path of another player's", 18, theirs, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t s : {first, unit, theirs}) {
            peep(s).wantedWorkCategory = 0;
            peep(s).squadMember = 0;
            peep(s).pendingOrderCode = 7;
        }
        const PeepRecord* target = gPeepManager.peepInSlot(c.slot);
        const uint32_t serial = (target != nullptr ? target->serial : 1) + c.serialDelta;
        uint32_t* args = gMultiplayerManager.choreArgs;
        args[0] = c.operation;
        args[1] = static_cast<uint32_t>(c.slot);
        args[2] = serial;
        args[3] = c.a;
        args[4] = 0;
        args[5] = 0;
        gMultiplayerManager.issueChore(CHORE_PEEP_SETTING);
        runTick();
        int32_t changed = 0;
        for (int32_t s : {first, unit, theirs}) {
            const PeepRecord& p = peep(s);
            changed += p.wantedWorkCategory != 0 || p.squadMember != 0 || p.pendingOrderCode != 7 ? 1 : 0;
        }
        EXPECT_EQ(changed, c.changes ? 1 : 0);
        if (!c.changes) continue;
        const PeepRecord& p = peep(c.slot);
        const int32_t want[3] = {5, 1, 0};
        const int32_t got[3] = {p.wantedWorkCategory, p.squadMember, p.pendingOrderCode};
        EXPECT_EQ(got[c.operation - 16], want[c.operation - 16]);
    }
}

}  // namespace

namespace {

// A picked colonist sent to quarters: the move goes through the peep
// setting of the lodging (9), and only a colonist that had a home or found
// the quarters taken goes on to use them. At the tick the previous
// resident takes the colonist's old home; a stale home counts as none.
TEST_F(Clicks, QuartersMoveTheColonistInAndThePreviousResidentIntoItsOldHome) {
    constexpr int32_t USE_QUARTERS = 35;
    const int32_t oldHome = make(support::TEST_TYPE_A, 0, USE_QUARTERS);
    const int32_t quarters = make(support::TEST_TYPE_A, 0, USE_QUARTERS);
    const auto moveIn = [](int32_t peepSlot, int32_t home) {
        PeepRecord& p = peep(peepSlot);
        StructureRecord& h = structure(home);
        p.assignedStructure = static_cast<int16_t>(home);
        p.assignedStructureSerial = h.serial;
        h.unitIndex = static_cast<int16_t>(peepSlot);
        h.unitSerial = p.serial;
    };

    // Nobody lives there and the colonist has no home: the move alone.
    pick(first);
    EXPECT_EQ(clickStructure(quarters), 1);
    Pairs want = {{CHORE_PEEP_SETTING, 9}};
    ASSERT_EQ(kinds(), want);
    runTick();
    EXPECT_EQ(peep(first).assignedStructure, quarters);
    EXPECT_EQ(structure(quarters).unitIndex, first);

    // The second colonist, at home in the old quarters, moves into the
    // first's: the first goes to the second's old home, and the second is
    // sent to use its new quarters.
    moveIn(second, oldHome);
    gMultiplayerManager.resetChoreRing();
    pick(second);
    EXPECT_EQ(clickStructure(quarters), 1);
    ASSERT_FALSE(kinds().empty());
    EXPECT_EQ(kinds().front(), std::make_pair(static_cast<int32_t>(CHORE_PEEP_SETTING), 9u));
    bool useOrder = false;
    for (const IssuedChore& c : issued()) useOrder = useOrder || c.type == CHORE_ORDER_PEEP;
    EXPECT_TRUE(useOrder) << "the colonist is not sent to use its new quarters";
    runTick();
    EXPECT_EQ(peep(second).assignedStructure, quarters);
    EXPECT_EQ(structure(quarters).unitIndex, second);
    EXPECT_EQ(peep(first).assignedStructure, oldHome) << "the previous resident was not moved into the old home";
    EXPECT_EQ(structure(oldHome).unitIndex, first);

    // A home whose serial is stale is no home: the third colonist's move
    // leaves the structure now in that slot to whoever it has.
    peep(third).assignedStructure = static_cast<int16_t>(oldHome);
    peep(third).assignedStructureSerial = structure(oldHome).serial + 1;
    gMultiplayerManager.resetChoreRing();
    pick(third);
    EXPECT_EQ(clickStructure(quarters), 1);
    runTick();
    EXPECT_EQ(peep(third).assignedStructure, quarters);
    EXPECT_EQ(structure(oldHome).unitIndex, first) << "a stale home re-housed a stranger";
}

}  // namespace

namespace {

// The tutorial's gates on the clicks, one table: the click counter, the
// designated colonists by step, and the lock on structure clicks. A gated
// click is not consumed and does nothing; an allowed one picks as usual.
TEST_F(Clicks, TheTutorialsGatesDecideWhichClicksCount) {
    gGameSession.addToRoster(1, first);
    gGameSession.addToRoster(1, second);
    const int32_t workshop = make(support::TEST_TYPE_A, 4);
    struct Case {
        const char* name;
        int32_t counter;
        int32_t step;
        int32_t structureLock;
        int32_t pickedBefore;  // 0: no one
        int32_t panelBefore;   // the side window before the click
        int32_t clickPeep;     // 0: the workshop is clicked
        int32_t consumed;
        int32_t selectedAfter;
        uint32_t peepSetting = 0;  // the one chore issued, if any
    };
    const Case cases[] = {
        {"the counter holds every peep click", 3, 0, 0, 0, -1, first, 0, 0},
        {"only the first designated colonist", 0, 0, 0, 0, -1, second, 0, 0},
        {"the first designated colonist is picked", 0, 0, 0, 0, -1, first, 1, first},
        {"a negative counter names the second", -1, 0, 0, 0, -1, second, 1, second},
        {"but not in the step of the first only", -1, 43, 0, 0, -1, second, 0, 0},
        {"any colonist while its panel shows in step 40", 0, 40, 0, 0, DIALOG_COLONIST_PANEL, third, 1, third},
        {"a second colonist pairs through the tutorial's setting", 0, 40, 0, first, DIALOG_COLONIST_PANEL, third, 1,
         first, 15},
        {"locked structures with no one picked", 0, 0, 1, 0, -1, 0, 0, 0},
        {"locked structures while the counter runs", 3, 0, 1, first, DIALOG_COLONIST_PANEL, 0, 0, first},
        {"locked structures of another type", 0, 0, 1, first, DIALOG_COLONIST_PANEL, 0, 0, first},
        {"a structure with no one picked opens nothing", 0, 0, 0, 0, -1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameMode.tutorialRunning = 1;
        gTutorialController.enableFlags[3] = c.counter;
        gTutorialController.enableFlags[1] = c.structureLock;
        gTutorialController.step = c.step;
        gPeepManager.selectedPeep = 0;
        gPeepManager.selectedPeepSerial = 0;
        gPeepManager.selectionPanelOpen = 0;
        gSideDialogWindow.shownId = -1;
        gMainDialogWindow.shownId = -1;
        if (c.pickedBefore != 0) pick(c.pickedBefore);
        gSideDialogWindow.shownId = c.panelBefore;
        gMultiplayerManager.resetChoreRing();
        const int32_t got = c.clickPeep != 0 ? click(c.clickPeep) : clickStructure(workshop);
        EXPECT_EQ(got, c.consumed);
        EXPECT_EQ(gPeepManager.selectedPeep, c.selectedAfter);
        EXPECT_EQ(gMainDialogWindow.shownId, -1) << "a dialog opened under the tutorial";
        if (c.peepSetting == 0) {
            EXPECT_TRUE(issued().empty()) << "a gated or plain pick issued a chore";
        } else {
            EXPECT_EQ(kinds(), (Pairs{{CHORE_PEEP_SETTING, c.peepSetting}}));
        }
        if (c.consumed != 0 && c.clickPeep != 0) {
            EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
        }
    }
    gGameMode.tutorialRunning = 0;
}

}  // namespace
