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
#include "support/test_structure_types.h"
#include "ui/dialog_window.h"

namespace {

using support::SmallWorld;

constexpr int32_t COLONIST = 1;

PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }

class Panels : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gGameMode.requestDelay = -1;
    }
    static int32_t member(int32_t kind, int32_t x) {
        const int32_t s = SmallWorld::placePeep(kind, x, 250, 1);
        EXPECT_NE(s, 0);
        peep(s).state = PEEP_LIVE;
        gGameSession.addToRoster(1, s);
        return s;
    }
    static void select(int32_t slot) {
        gPeepManager.selectedPeep = slot;
        gPeepManager.selectedPeepSerial = peep(slot).serial;
    }
    static void draw(DialogWindow& window) {
        if (window.shownId == -1) return;
        window.shown.draw(window.shown.x, window.shown.y, window.shown.w, window.shown.h);
    }
    support::ScopedStructureTypes types;
};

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
    const Panel panels[] = {{true, 451, false}, {false, 450, false}, {false, 452, false}, {true, 454, true}};
    for (const Case& c : cases) {
        for (const Panel& p : panels) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(p.dialog));
            SetUp();
            const int32_t colonist = member(COLONIST, 250);
            const int32_t soldier = member(PEEP_KIND_SOLDIER, 252);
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
    ASSERT_NE(own * second, 0);
    struct Case {
        const char* what;
        int16_t entry1;
        int32_t activity;
        bool issues;
        int16_t entry0After;
        int16_t entry1After;
    };
    const Case cases[] = {
        {"entry 1 empty", 0, 0, false, 7, 0},
        {"entry 1 the current job: the entries swap", 7, 85, true, 7, 5},
        {"otherwise entry 1's job is taken up", 5, 0, true, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMultiplayerManager.resetChoreRing();
        const int32_t s = member(COLONIST, 250);
        PeepRecord& p = peep(s);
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
        EXPECT_EQ(chores[0].words[0], 3u);
        EXPECT_EQ(p.jobStack[1], c.entry1) << "nothing changes before the tick";
        runTick();
        runTick();
        EXPECT_EQ(p.jobStack[0], c.entry0After);
        EXPECT_EQ(p.jobStack[1], c.entry1After);
    }
}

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
    gGameMode.tutorialRunning = 1;
    handleColonistPanelButton(PANEL_TRAINING);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    gGameMode.tutorialRunning = 2;
    gTutorialController.enableFlags[4] = 1;
    handleColonistPanelButton(PANEL_TRAINING);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the panel lock";
    gGameMode.tutorialRunning = 0;
    handleColonistPanelButton(PANEL_CLOSE);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);

    // A robot-like unit has no relationships page, and keeps the click.
    const int32_t soldier = member(PEEP_KIND_SOLDIER, 252);
    select(soldier);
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
    auto setScore = [&](int32_t other, int32_t score) { p.relationships[p.rosterIndexOf(other)] = score * 1000; };
    setScore(others[0], -20);
    setScore(others[1], -80);
    setScore(others[2], 10);
    setScore(others[3], 60);
    setScore(others[4], 90);  // the partner
    setScore(others[5], 70);  // away
    setScore(others[6], -90); // dead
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
    ASSERT_GE(j, 0);
    ++gGameSession.players[1].rosterSerials[j];
    buildRelationshipLists(p, &lists);
    EXPECT_EQ(lists.friendCount, 1);
    --gGameSession.players[1].rosterSerials[j];

    // A left release on the partner's portrait asks for the talk.
    select(me);
    ASSERT_TRUE(gMainDialogWindow.open(452));
    const DialogDef& d = gMainDialogWindow.shown;
    gMouseInput.x = d.x + 56 + 10;
    gMouseInput.y = d.y + 42 + 10;
    gMouseInput.leftReleased = 1;
    d.draw(d.x, d.y, d.w, d.h);
    const std::vector<IssuedChore> chores = issuedOfType(CHORE_PEEP_SETTING);
    ASSERT_EQ(chores.size(), 1u);
    EXPECT_EQ(chores[0].words[0], 4u);
    EXPECT_EQ(chores[0].words[1], static_cast<uint32_t>(me));
    EXPECT_EQ(chores[0].words[3], static_cast<uint32_t>(others[4]));
    EXPECT_EQ(chores[0].words[4], peep(others[4]).serial);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(Panels, DrawingRules) {
    struct Need {
        int32_t row, value, shown;
    };
    for (const Need& n : {Need{0, 3000, 3000}, Need{1, 0, 1}, Need{2, 3000, 7000}, Need{5, 10000, 1}, Need{6, 42, 42}}) {
        SCOPED_TRACE(n.row);
        EXPECT_EQ(needBarValue(n.row, n.value), n.shown);
    }
    struct Status {
        int32_t value, image;
    };
    for (const Status& s : {Status{0, 24}, Status{400, 1}, Status{200, 13}, Status{-50, 24}, Status{65535, 1}})
        EXPECT_EQ(statusIconImage(s.value), s.image) << s.value;
    struct Training {
        int32_t index, level, image;
    };
    for (const Training& t : {Training{0, 1, 1}, Training{2, 5, 15}, Training{2, 9, 15}, Training{3, 0, 16}})
        EXPECT_EQ(trainingIconImage(t.index, t.level), t.image) << t.index << " " << t.level;
    struct Activity {
        int32_t code, position;
    };
    for (const Activity& a : {Activity{60, 2}, Activity{381, 2}, Activity{77, 4}, Activity{91, 5}, Activity{345, 7},
                              Activity{320, 6}, Activity{326, 1}, Activity{10001, 3}, Activity{63, 0}})
        EXPECT_EQ(activityMarkerPosition(a.code), a.position) << a.code;
}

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
    EXPECT_EQ(chores[0].words[3], 1u);
    // A slot past the count does nothing.
    gMultiplayerManager.resetChoreRing();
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
    ui.orderPanelStructure = s;
    ui.orderPanelSerial = r.serial;
    gSideDialogWindow.open(212);
    handleOrderPanelButton(ORDER_CHOOSE_TARGET);
    EXPECT_EQ(ui.orderPanelWaiting, 1);
    EXPECT_TRUE(issued().empty());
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

    for (int32_t type : {2, 30, 118, 11}) EXPECT_EQ(orderTargetCaption(type), type == 118 ? 14 : (type == 11 ? 12 : 15));

    // A freed structure closes the panel at its draw; the buttons do nothing.
    gStructureManager.structureAt(s)->serial += 1;
    gMultiplayerManager.resetChoreRing();
    handleOrderPanelButton(ORDER_CLEAR_TARGET);
    handleOrderPanelButton(ORDER_CHOOSE_TARGET);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(ui.orderPanelWaiting, 0);
    const DialogDef& d = gSideDialogWindow.shown;
    d.draw(d.x, d.y, d.w, d.h);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
}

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
    p.conversationPartner = 3;
    select(s);

    gMainDialogWindow.open(DIALOG_ASSIGNMENT);
    handleAssignmentDialogButton(97);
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
    gPeepManager.selectedPeepSerial = 0;
    handleAssignmentDialogButton(97);
    handleAssignmentDialogButton(98);
    EXPECT_TRUE(issued().empty());
    gMainDialogWindow.open(DIALOG_ASSIGNMENT);
    handleAssignmentDialogButton(23);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

}  // namespace
