// The main bar's buttons, its availability flags and speeds, the build
// menus and the option dialogs, driven through their handlers and the game
// screen's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/bridge_screen.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"

namespace {

// Shared start for the bar tests: no chores issued, a quiet mouse and bar flags worked out from
// the mission's table. The allow helpers write only that table. The bar's buttons follow it after
// refreshMainBarAvailability, or at the next hour through updateMainBarAvailability, while
// openBuildMenu goes by the table as it stands. A test of the bar therefore needs a refresh after
// changing the table, and a test of a menu does not.
class MainBarTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        // Several tests ask requestPending() after a click, so no request may be left over from
        // before.
        gGameMode.requestDelay = -1;
        refreshMainBarAvailability();
    }
    // Every item of the mission's availability table off but those given.
    static void allowOnly(std::initializer_list<int32_t> items) {
        // The table is indexed by item number, not by structure type, and the index is not checked
        // here, so callers must pass items that lie inside it.
        std::fill(std::begin(gMissionManager.buildAvailability), std::end(gMissionManager.buildAvailability), 0);
        for (int32_t item : items) gMissionManager.buildAvailability[item] = 1;
    }
    static void allowEverything() {
        std::fill(std::begin(gMissionManager.buildAvailability), std::end(gMissionManager.buildAvailability), 1);
    }
    // The item of a build menu entry's row.
    static int32_t keyOfEntry(int32_t index) { return BUILD_MENU_ROWS[gBuildMenu.rows[index]].key; }
    // Gives the position of a key among the entries of the menu last opened, or -1 when the key is
    // not in it. The position depends on which types the mission allows, so tests look it up after
    // openBuildMenu instead of assuming it.
    static int32_t entryOfKey(int32_t key) {
        for (int32_t i = 0; i < gBuildMenu.count; ++i)
            if (keyOfEntry(i) == key) return i;
        return -1;
    }
};

TEST_F(MainBarTest, ABarCategoryShowsOnlyWhileTheMissionAllowsOneOfItsTypes) {
    // Category 4 (food): types 44, 46, 47, 48 with items 393, 395-397.
    allowOnly({355});
    // Item 355 belongs to category 1, so category 4 has nothing left to build and goes dark. The
    // bridge button depends on no item and stays available.
    refreshMainBarAvailability();
    EXPECT_EQ(gMainBar.available[4], 0);
    EXPECT_EQ(gMainBar.available[1], 1) << "the solar plant keeps category 1";
    EXPECT_EQ(gMainBar.available[BAR_BRIDGE], 1);
    onMainBarButton(4);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "its click does nothing";
    EXPECT_EQ(gMainBar.openCategory, -1);

    // The flags come back, and are worked out again, at the next game hour.
    allowOnly({396});
    // Unlike the refresh, the update does nothing while the hour is the one it last worked with,
    // so the new table is not seen yet.
    updateMainBarAvailability();
    EXPECT_EQ(gMainBar.available[4], 0) << "the same hour";
    // The remainder keeps the hour within the day, so 23 is followed by 0; the update has to
    // notice a different hour, not a greater one.
    gGameSession.tail.hour = (gGameSession.tail.hour + 1) % 24;
    updateMainBarAvailability();
    EXPECT_EQ(gMainBar.available[4], 1);
    EXPECT_EQ(gMainBar.available[1], 0);
    onMainBarButton(4);
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_MENU_SMALL);
    EXPECT_EQ(gMainBar.openCategory, 4);
    EXPECT_EQ(gBuildMenu.count, 1);
    EXPECT_EQ(keyOfEntry(0), 396);
}

TEST_F(MainBarTest, TheInterfaceLockLeavesOnlyTheMenuButton) {
    allowEverything();
    refreshMainBarAvailability();
    gMainBar.interfaceLocked = 1;
    // These are the ids the layout test below expects, less 7. Nothing is reset between the
    // clicks, so whatever a button let through would still show at the ids after it.
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 20, 21, 22}) {
        SCOPED_TRACE(id);
        onMainBarButton(id);
        EXPECT_EQ(gMainDialogWindow.shownId, -1);
        EXPECT_EQ(gGameMode.paused, 0);
        EXPECT_EQ(gInGameInterface.commandMode, 0);
        EXPECT_EQ(gGameMode.gameSpeedFactor, 1);
        EXPECT_FALSE(gGameMode.requestPending());
    }
    onMainBarButton(BAR_MENU);
    EXPECT_EQ(gMenuHistory.openMenuId, 5);
}

TEST_F(MainBarTest, EachButtonByTheTutorialsValue) {
    struct Case {
        int32_t button;
        int32_t tutorial;
        int32_t mainDialog;  // shown on the main window after the click
        int32_t requestedState;
        int32_t commandMode;
        int32_t menu;
        int32_t paused;
        int32_t factor;
    };
    // In the dialog and request columns -1 means that nothing is open or asked for. The tutorial's
    // value is no plain on and off: delete is held at 1 but works at 2, pause is held at 2, and
    // the menu button opens menu 11 instead of 5 at 1.
    const Case cases[] = {
        {BAR_BRIDGE, 0, BRIDGE_DIALOG, -1, 0, 0, 0, 1},
        {BAR_BRIDGE, 2, BRIDGE_DIALOG, -1, 0, 0, 0, 1},
        {BAR_CLOCK, 0, OBJECTIVES_DIALOG, -1, 0, 0, 0, 1},
        {BAR_CLOCK, 1, -1, -1, 0, 0, 0, 1},
        {BAR_MENU, 0, 5, 14, 0, 5, 0, 1},  // the interface hides under the menu
        {BAR_MENU, 1, 11, -1, 0, 11, 0, 1},
        {BAR_BRIEFING, 0, -1, 125, 0, 0, 0, 1},
        {BAR_BRIEFING, 2, -1, -1, 0, 0, 0, 1},
        {BAR_DELETE, 0, -1, -1, MODE_DELETE, 0, 0, 1},
        {BAR_DELETE, 1, -1, -1, 0, 0, 0, 1},
        {BAR_DELETE, 2, -1, -1, MODE_DELETE, 0, 0, 1},
        {BAR_PAUSE, 0, -1, -1, 0, 0, 1, 1},
        {BAR_PAUSE, 2, -1, -1, 0, 0, 0, 1},
        {BAR_FAST_SPEED, 0, -1, -1, 0, 0, 0, FAST_SPEED_FACTOR},
        {BAR_FAST_SPEED, 1, -1, -1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " tutorial " + std::to_string(c.tutorial));
        // SetUp is run again by hand so that no row sees the row before it. The bridge button
        // toggles, for example, so the second bridge row would close the dialog the first had
        // opened. The tutorial's value is set afterwards, on the fresh state.
        SetUp();
        gGameMode.tutorialRunning = c.tutorial;
        onMainBarButton(c.button);
        EXPECT_EQ(gMainDialogWindow.shownId, c.mainDialog);
        // The requested state has a meaning only while a request is pending, so without one it is
        // read as -1 and an old number cannot be mistaken for a new request.
        EXPECT_EQ(gGameMode.requestPending() ? gGameMode.requestedState : -1, c.requestedState);
        EXPECT_EQ(gInGameInterface.commandMode, c.commandMode);
        EXPECT_EQ(gMenuHistory.openMenuId, c.menu);
        EXPECT_EQ(gGameMode.paused, c.paused);
        EXPECT_EQ(gGameMode.gameSpeedFactor, c.factor);
    }
}

TEST_F(MainBarTest, TheBridgeButtonClosesTheBridgeAndTheSideWindow) {
    // Some side dialog has to be open first, or its closing by the bridge button could not be
    // seen.
    gSideDialogWindow.open(451);
    onMainBarButton(BAR_BRIDGE);
    EXPECT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
    onMainBarButton(BAR_BRIDGE);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    // The tutorial's lock of the bar's buttons holds the bridge.
    gGameMode.tutorialRunning = 2;
    // At tutorial value 2 the bridge opens in the table above, so it is this flag, and not the
    // value, that holds the button here.
    gTutorialController.enableFlags[2] = 1;
    onMainBarButton(BAR_BRIDGE);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(MainBarTest, TheClockWithAnotherTutorialValueOpensItsHelpPage) {
    gGameMode.tutorialRunning = 2;
    onMainBarButton(BAR_CLOCK);
    EXPECT_NE(gMainDialogWindow.shownId, OBJECTIVES_DIALOG);
    EXPECT_EQ(gHelpViewer.findHelpFile("clock.hlp") >= 0, true);
    gGameMode.tutorialRunning = 0;
    onMainBarButton(BAR_CLOCK);
    EXPECT_EQ(gMainDialogWindow.shownId, OBJECTIVES_DIALOG);
    onMainBarButton(BAR_CLOCK);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "it toggles";
}

TEST_F(MainBarTest, PauseNormalAndFastSetTheSpeedWords) {
    onMainBarButton(BAR_PAUSE);
    EXPECT_EQ(gGameMode.paused, 1);
    // Choosing a speed also ends the pause, so the pause button need not be pressed again. The
    // flag and the factor change together, and normal speed puts both back.
    onMainBarButton(BAR_FAST_SPEED);
    EXPECT_EQ(gGameMode.paused, 0);
    EXPECT_EQ(gInGameInterface.fastFlag, 1);
    EXPECT_EQ(gGameMode.gameSpeedFactor, 10);
    onMainBarButton(BAR_NORMAL_SPEED);
    EXPECT_EQ(gInGameInterface.fastFlag, 0);
    EXPECT_EQ(gGameMode.gameSpeedFactor, 1);
}

TEST_F(MainBarTest, FastRunsTenTimesTheTicksAloneAndNoneFasterInASession) {
    MultiplayerManager& m = gMultiplayerManager;
    // A fixed frame time makes the tick counts depend on the speed factor alone.
    gFrameTimer.elapsedMs = 20;
    auto ticksOver = [&](int frames) {
        // Milliseconds left over from one run would count towards the next, so the carry is
        // emptied before each measurement.
        m.regulatorCarryMs = 0;
        int32_t n = 0;
        for (int i = 0; i < frames; ++i) n += m.computeTicksThisFrame(1);
        return n;
    };
    onMainBarButton(BAR_FAST_SPEED);
    const int32_t fast = ticksOver(50);
    onMainBarButton(BAR_NORMAL_SPEED);
    const int32_t normal = ticksOver(50);
    EXPECT_GT(normal, 0);
    // The ratio is bounded instead of being exactly ten, since only whole ticks are counted. If
    // normal speed gave 20 ticks, fast speed could give from 180 to 260.
    EXPECT_GE(fast, 9 * normal);
    EXPECT_LE(fast, 13 * normal);

    // In a network session the factor stays 1 and the pause changes nothing.
    m.sessionOpen = 1;
    onMainBarButton(BAR_FAST_SPEED);
    // A frame's ticks are computed between the click and the check, so the factor is tested as it
    // stands once a frame has used it.
    m.computeTicksThisFrame(1);
    EXPECT_EQ(gGameMode.gameSpeedFactor, 1);
    onMainBarButton(BAR_PAUSE);
    EXPECT_EQ(gGameMode.paused, 0);
    m.sessionOpen = 0;
}

TEST_F(MainBarTest, TheBarStandsInTheGameScreensLayoutAfterTheHiddenStop) {
    ScreenLayout* layout = stateLayout(14);
    ASSERT_NE(layout, nullptr);
    std::set<int32_t> ids;
    // The records are walked in layout order, and from the stop record on this stays true. Each
    // bar button must come after that record, so moving one ahead of it in the layout fails here.
    bool afterStop = false;
    for (int32_t i = 0; i < layout->recordCount(); ++i) {
        const LayoutControl& c = layout->controls[i];
        if (c.op == OP_SUBSTATE_STOP) afterStop = true;
        // The op word holds more than the control's kind, so it is masked before it is compared.
        // The handler picks out the bar's buttons from the other controls of the screen.
        if (c.handler == onMainBarButton && (c.op & CONTROL_KIND_MASK) == KIND_BUTTON) {
            EXPECT_TRUE(afterStop) << c.id;
            ids.insert(c.id);
            // The anchors are flag bits inside x and y. Menu, pause and the two speeds hang from
            // the right edge and the top of the screen, while every other bar button must have
            // neither flag.
            const bool right = c.id == BAR_MENU || c.id == BAR_PAUSE || c.id == BAR_NORMAL_SPEED || c.id == BAR_FAST_SPEED;
            EXPECT_EQ((c.x & X_RIGHT_ANCHORED) != 0, right) << c.id;
            EXPECT_EQ((c.y & Y_FROM_SCREEN_TOP) != 0, right) << c.id;
        }
    }
    // The ids must match exactly, so a button that is lost and a button with a new id both fail.
    EXPECT_EQ(ids, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 22}));
}

TEST_F(MainBarTest, TheBuildMenuIsSizedByTheAllowedTypes) {
    // Category 1's first types: 97, 123, 124, 125, 93, 98, 6, 5, 7, 4, 11 by items.
    const int32_t items[] = {446, 480, 481, 482, 456, 447, 355, 354, 356, 353, 360};
    struct Case {
        int32_t allowed;
        int32_t dialog;
    };
    // The four counts sit on the edges of the sizes: 5 is the last small menu, 6 and 10 are the
    // first and last medium ones, and 11 is already large.
    for (const Case& c : {Case{5, BUILD_MENU_SMALL}, Case{6, BUILD_MENU_MEDIUM}, Case{10, BUILD_MENU_MEDIUM},
                          Case{11, BUILD_MENU_LARGE}}) {
        SCOPED_TRACE(c.allowed);
        std::fill(std::begin(gMissionManager.buildAvailability), std::end(gMissionManager.buildAvailability), 0);
        // The first so many items of the category are switched on, so 6 allows 446 up to 447 and
        // the menu must hold six entries.
        for (int32_t i = 0; i < c.allowed; ++i) gMissionManager.buildAvailability[items[i]] = 1;
        gMainDialogWindow.close();
        openBuildMenu(buildCategoryList(1));
        EXPECT_EQ(gBuildMenu.count, c.allowed);
        EXPECT_EQ(gMainDialogWindow.shownId, c.dialog);
        EXPECT_EQ(gMainDialogWindow.shown.x, 70);
    }
}

TEST_F(MainBarTest, EveryTypeOfTheListsHasABuildMenuRow) {
    for (int32_t id : {1, 2, 3, 4, 6, 9, 10, 12}) {
        const int32_t* list = buildCategoryList(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list[0], 241);
        // The types start at the third word and run up to -1. Each needs a row, because a menu
        // entry is nothing but an index into the rows.
        for (const int32_t* type = list + 2; *type != -1; ++type)
            EXPECT_NE(findBuildMenuRow(*type), nullptr) << "category " << id << " type " << *type;
    }
    // An id without a build category gives null and not an empty list, so the result has to be
    // checked before it is read.
    for (int32_t id : {0, 5, 7, 8, 11, 13, 20}) EXPECT_EQ(buildCategoryList(id), nullptr);
}

TEST_F(MainBarTest, TheSpecialKeysStandForTheirItemsAndOpenTheirDialogs) {
    struct Case {
        int32_t category;
        int32_t item;
        int32_t key;
        int32_t dialog;
    };
    const Case cases[] = {{12, 392, BUILD_KEY_DIALOG_430, BUILD_OPTIONS_CORRIDOR},
                          {10, 423, BUILD_KEY_DIALOG_432, BUILD_OPTIONS_ZOO},
                          {10, 519, BUILD_KEY_DIALOG_433, BUILD_OPTIONS_STATUES},
                          {12, 513, BUILD_KEY_DIALOG_431, BUILD_OPTIONS_PLANTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The mission allows the item, but the entry carries a special key in its place: with 392
        // allowed, the only entry has BUILD_KEY_DIALOG_430, which opens a dialog instead of
        // starting a mode.
        allowOnly({c.item});
        gMainDialogWindow.close();
        openBuildMenu(buildCategoryList(c.category));
        ASSERT_EQ(gBuildMenu.count, 1);
        EXPECT_EQ(keyOfEntry(0), c.key);
        // A leftover choice is planted so that its return to 0 on opening can be seen.
        gOptionChoices.variant = 9;
        onBuildMenuEntry(0);
        EXPECT_EQ(gMainDialogWindow.shownId, c.dialog);
        EXPECT_EQ(gOptionChoices.variant, 0) << "the choice starts again";
    }
}

TEST_F(MainBarTest, AnEntryStartsItsModeUnlessItCannotBeBuilt) {
    allowEverything();
    openBuildMenu(buildCategoryList(1));
    const int32_t solar = entryOfKey(355);
    ASSERT_GE(solar, 0);
    onBuildMenuEntry(solar);
    EXPECT_EQ(gInGameInterface.commandMode, 355);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    // 445 and 533 set their mode without the gates.
    for (int32_t type : {96, 56}) {
        SCOPED_TRACE(type);
        gInGameInterface.commandMode = 0;
        // The menu is built by hand with a single entry. Entries hold row indexes, so the row's
        // address less the start of the table gives the number to store.
        gBuildMenu.rows[0] = static_cast<int32_t>(findBuildMenuRow(type) - BUILD_MENU_ROWS);
        gBuildMenu.count = 1;
        gMainDialogWindow.open(BUILD_MENU_SMALL);
        onBuildMenuEntry(0);
        EXPECT_EQ(gInGameInterface.commandMode, findBuildMenuRow(type)->key);
        EXPECT_EQ(gMainDialogWindow.shownId, -1);
    }
    // An index past the count does nothing; the close control closes.
    gInGameInterface.commandMode = 0;
    gMainDialogWindow.open(BUILD_MENU_SMALL);
    onBuildMenuEntry(5);
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_MENU_SMALL);
    // The close control arrives through the same handler as the entries, so it has to be told
    // apart from an index past the count, which leaves the menu open.
    onBuildMenuEntry(BUILD_MENU_CLOSE);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(MainBarTest, TheSquadUnitsEntriesDoNothingWithTwelveInTheSquad) {
    allowEverything();
    openBuildMenu(buildCategoryList(6));
    const int32_t soldiers = entryOfKey(424);
    ASSERT_GE(soldiers, 0);
    // The squad's list is filled directly with twelve live soldiers of player 1, one for each of
    // its places.
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t s = support::SmallWorld::placePeep(PEEP_KIND_SOLDIER, 250 + k, 250, 1);
        ASSERT_NE(s, 0);
        gPeepManager.trooperList[k] = static_cast<uint32_t>(s);
    }
    onBuildMenuEntry(soldiers);
    EXPECT_EQ(gInGameInterface.commandMode, 0);
    // A refused entry leaves the menu open, while an entry that starts its mode closes it.
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_MENU_LARGE);
    // With one place free again the same entry works, so it was the full squad that stopped it and
    // not the mission's table.
    gPeepManager.trooperList[11] = 0;
    onBuildMenuEntry(soldiers);
    EXPECT_EQ(gInGameInterface.commandMode, 424);
}

TEST_F(MainBarTest, TheOptionDialogsCycleTheirChoices) {
    struct Case {
        int32_t dialog;
        int32_t control;
        // A pointer to member lets each row name the choice its control changes, so one loop
        // serves all the dialogs.
        int32_t OptionDialogChoices::*word;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {BUILD_OPTIONS_CORRIDOR, OPTION_NEXT, &OptionDialogChoices::layout, 2, 7},
        {BUILD_OPTIONS_CORRIDOR, OPTION_STYLE_A, &OptionDialogChoices::styleA, 0, 5},
        {BUILD_OPTIONS_CORRIDOR, OPTION_STYLE_B, &OptionDialogChoices::styleB, 0, 3},
        {BUILD_OPTIONS_PLANTS, OPTION_NEXT, &OptionDialogChoices::variant, 0, 15},
        {BUILD_OPTIONS_STATUES, OPTION_NEXT, &OptionDialogChoices::variant, 0, 15},
        {BUILD_OPTIONS_ZOO, OPTION_NEXT, &OptionDialogChoices::variant, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " control " + std::to_string(c.control));
        gOptionChoices = OptionDialogChoices{};
        gMainDialogWindow.open(c.dialog);
        EXPECT_EQ(gOptionChoices.*c.word, c.first);
        // The control is pressed up to the last value and once more to wrap. The corridor layout
        // goes from 2 to 7 and then back to 2, not to 0; stepping back from 2 gives 7.
        for (int32_t v = c.first + 1; v <= c.last; ++v) {
            handleOptionDialogButton(c.control);
            EXPECT_EQ(gOptionChoices.*c.word, v);
        }
        handleOptionDialogButton(c.control);
        EXPECT_EQ(gOptionChoices.*c.word, c.first) << "round again";
        if (c.control == OPTION_NEXT) {
            handleOptionDialogButton(OPTION_PREVIOUS);
            EXPECT_EQ(gOptionChoices.*c.word, c.last) << "and back";
        }
        // Going through the choices must not start placing anything; that is left to the build
        // button and the direct choices.
        EXPECT_EQ(gInGameInterface.commandMode, 0);
    }
}

TEST_F(MainBarTest, TheOptionDialogsBuildTheirChoice) {
    // The corridor layout with its style words.
    gMainDialogWindow.open(BUILD_OPTIONS_CORRIDOR);
    // The values are layout 4, style A 3, style B 2 and variant 0. The layout is added to 525,
    // giving mode 529, and the styles are handed to the placement unchanged.
    gOptionChoices = OptionDialogChoices{4, 3, 2, 0};
    handleOptionDialogButton(OPTION_BUILD);
    EXPECT_EQ(gInGameInterface.commandMode, 525 + 4);
    EXPECT_EQ(gInGameInterface.placementStyleA, 3);
    EXPECT_EQ(gInGameInterface.placementStyleB, 2);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    // A direct choice builds at once.
    gMainDialogWindow.open(BUILD_OPTIONS_PLANTS);
    // The control's number holds the choice: 1012 less 1000 is variant 12. It starts the mode and
    // closes the dialog without a press of the build button.
    handleOptionDialogButton(1012);
    EXPECT_EQ(gInGameInterface.commandMode, ITEM_PLANTS);
    EXPECT_EQ(gInGameInterface.wheelVariant, 12);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    gMainDialogWindow.open(BUILD_OPTIONS_STATUES);
    gOptionChoices.variant = 15;
    handleOptionDialogButton(OPTION_BUILD);
    EXPECT_EQ(gInGameInterface.commandMode, ITEM_STATUES);
    EXPECT_EQ(gInGameInterface.wheelVariant, 15);

    gMainDialogWindow.open(BUILD_OPTIONS_ZOO);
    gOptionChoices.variant = 2;
    handleOptionDialogButton(OPTION_BUILD);
    EXPECT_EQ(gInGameInterface.commandMode, ITEM_ZOO);

    // The corridor dialog stays while the tutorial runs with value 1.
    gGameMode.tutorialRunning = 1;
    gMainDialogWindow.open(BUILD_OPTIONS_CORRIDOR);
    handleOptionDialogButton(OPTION_CLOSE);
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_OPTIONS_CORRIDOR);
    gGameMode.tutorialRunning = 0;
    handleOptionDialogButton(OPTION_CLOSE);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(MainBarTest, TheRangeRingsFollowThePlacingModes) {
    struct Case {
        int32_t mode;
        int32_t oxygen;
        int32_t shield;
    };
    // Nothing is reset between the rows, so the order matters: the shield row must also switch the
    // oxygen rings off, and the last two rows, an ordinary structure and no mode at all, must find
    // both kinds gone.
    for (const Case& c : {Case{ITEM_OXYGEN_PLANT, 1, 0}, Case{ITEM_DEFENCE_SHIELD, 0, 1}, Case{355, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        gInGameInterface.commandMode = c.mode;
        updatePlacementRangeRings();
        EXPECT_EQ(gInGameInterface.oxygenRangesShown, c.oxygen);
        EXPECT_EQ(gInGameInterface.shieldRangesShown, c.shield);
        // The radius is above zero exactly while its rings are shown, so it has to be cleared
        // along with the flag when the mode changes.
        EXPECT_EQ(gInGameInterface.oxygenRangeRadius > 0, c.oxygen == 1);
        EXPECT_EQ(gInGameInterface.shieldRangeRadius > 0, c.shield == 1);
    }
}

}  // namespace
