/*
 * Follows the one global hover hint through its life on a fake clock. show() sets it or is refused
 * by priority, tick() ages it and ends it, and draw() paints it and can also end it. The later
 * tests check the hint table against the build menus and reach the hint through a screen layout
 * and the overlays, as the game screen does.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/build_menu_table.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"
#include "ui/hover_hint.h"
#include "ui/layout_manager.h"
#include "ui/overlay_draws.h"
#include "ui/overlays.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"
#include "world/map_view.h"

namespace {

class HoverHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        gGameMode.requestDelay = -1;
        clock.ms = 5000;
    }

    platform::FakeClock clock;
    // Must stay below clock: members are built in this order and destroyed in reverse, so the
    // clock outlives the scope that uses its source.
    platform::ScopedClock scoped{clock.source()};
    HoverHint& hint = gHoverHint;
};

TEST_F(HoverHintTest, AHintWithoutTimeOutLivesUntilTheSecondTick) {
    // Both values mean no time-out and must behave alike: the first tick spares the hint and the
    // second ends it. justEnded is set for that one tick only.
    for (int32_t timeout : {-1, 0}) {
        SCOPED_TRACE("time-out " + std::to_string(timeout));
        hint.reset();
        hint.show(HINT_TEXT, 49, 3, 0, 50, timeout);
        hint.tick();
        EXPECT_EQ(hint.kind, HINT_TEXT);
        EXPECT_EQ(hint.justEnded, 0);
        hint.tick();
        EXPECT_EQ(hint.kind, HINT_NONE);
        EXPECT_EQ(hint.justEnded, 1);
        hint.tick();
        EXPECT_EQ(hint.justEnded, 0);
    }
    // Shown again on every frame, it stays.
    hint.show(HINT_TEXT, 49, 3, 0, 50, -1);
    // Each show() after a tick renews the hint, so it is again spared by the one tick that follows
    // the loop.
    for (int frame = 0; frame < 5; ++frame) {
        hint.tick();
        hint.show(HINT_TEXT, 49, 3, 0, 50, -1);
    }
    hint.tick();
    EXPECT_EQ(hint.kind, HINT_TEXT);
}

TEST_F(HoverHintTest, AHintWithATimeOutEndsOnTheFirstTickAfterIt) {
    hint.show(HINT_TEXT, 49, 3, 0, 50, 500);
    // Shown at 5000 with a time-out of 500, the hint still lives when exactly 500 ms have passed
    // and ends at 501.
    clock.ms = 5500;
    hint.tick();
    EXPECT_EQ(hint.kind, HINT_TEXT);
    clock.ms = 5501;
    hint.tick();
    EXPECT_EQ(hint.kind, HINT_NONE);
    EXPECT_EQ(hint.justEnded, 1);
}

TEST_F(HoverHintTest, ALowerPriorityIsIgnoredWhileAHintShows) {
    hint.show(HINT_TEXT, 49, 1, 0, 50, 1000);
    // Priority 40 is below the 50 on show, so the call changes nothing and string 1 stays.
    hint.show(HINT_TEXT, 49, 2, 0, 40, 1000);
    EXPECT_EQ(hint.textString, 1);
    EXPECT_EQ(hint.priority, 50);
    hint.show(HINT_TEXT, 49, 3, 0, 50, 1000);
    EXPECT_EQ(hint.textString, 3) << "an equal priority replaces it";
    hint.show(HINT_WRAPPED_TEXT, 49, 4, 0, 90, 1000);
    EXPECT_EQ(hint.kind, HINT_WRAPPED_TEXT);
    EXPECT_EQ(hint.priority, 90);
    // Hiding takes no priority; once hidden, any priority shows.
    hint.show(HINT_NONE, 0, 0, 0, 0, 0);
    EXPECT_EQ(hint.kind, HINT_NONE);
    hint.show(HINT_TEXT, 49, 5, 0, 10, 1000);
    EXPECT_EQ(hint.kind, HINT_TEXT);
    EXPECT_EQ(hint.textString, 5);
}

TEST_F(HoverHintTest, ABuildingHintTakesItsNameFromTheHintTable) {
    // Type 6 is built as item 355.
    hint.show(HINT_BUILDING, -1, 0, 355, 50, -1);
    EXPECT_EQ(hint.textSection, 249);
    EXPECT_EQ(hint.textString, 6);
    EXPECT_EQ(hint.key, 355);
    EXPECT_EQ(hint.timeout, 0);
    // An item without a row keeps the words it had.
    hint.show(HINT_BUILDING, -1, 0, 999, 50, -1);
    EXPECT_EQ(hint.textSection, 249);
    EXPECT_EQ(hint.textString, 6);
    // The key changes even though the lookup failed, so the words and the key no longer belong
    // together.
    EXPECT_EQ(hint.key, 999);
    // Other kinds look among the rows of table kind 0: row 0 for key 0.
    hint.show(HINT_TEXT, -1, 0, 0, 50, -1);
    EXPECT_EQ(hint.textSection, 0);
    EXPECT_EQ(hint.textString, 0);
}

TEST_F(HoverHintTest, TheAgeCountsFromTheLastChangeOfTheHint) {
    hint.show(HINT_TEXT, 49, 1, 0, 50, 10000);
    hint.tick();
    clock.ms += 30;
    hint.tick();
    clock.ms += 20;
    hint.tick();
    // The age runs downwards. The first tick only sets the starting time, then 30 and 20 ms give
    // -50.
    EXPECT_EQ(hint.age, -50);
    hint.show(HINT_TEXT, 49, 1, 0, 50, 10000);
    EXPECT_EQ(hint.age, -50) << "the same hint again";
    hint.show(HINT_TEXT, 49, 2, 0, 50, 10000);
    // A different string counts as a new hint and restarts the age; the next tick then counts just
    // the 15 ms since the last one.
    EXPECT_EQ(hint.age, 0);
    clock.ms += 15;
    hint.tick();
    EXPECT_EQ(hint.age, -15);
}

TEST_F(HoverHintTest, TheHintTableNamesEachBuildingOfTheBuildMenus) {
    HintRow row;
    ASSERT_TRUE(findHintRow(0, &row));
    EXPECT_EQ(row.kind, 0);
    EXPECT_EQ(row.key, 0);
    // Valid row numbers run from 0 to HINT_TABLE_ROWS - 1; a number on either side is refused.
    EXPECT_FALSE(findHintRow(-1, &row));
    EXPECT_FALSE(findHintRow(HINT_TABLE_ROWS, &row));
    std::set<int32_t> keys;
    int32_t lastType = 0;
    for (int32_t n = 1; n < HINT_TABLE_ROWS; ++n) {
        ASSERT_TRUE(findHintRow(n, &row));
        if (row.kind == 0) continue;
        EXPECT_EQ(row.kind, HINT_ROW_BUILDING);
        EXPECT_EQ(row.section, 249);
        // Strictly rising numbers also rule out two rows for the same type.
        EXPECT_GT(row.string, lastType) << "rows follow the structure types";
        lastType = row.string;
        // The string number doubles as the structure type, which is what lets the two tables be
        // compared.
        const BuildMenuRow* build = findBuildMenuRow(row.string);
        ASSERT_NE(build, nullptr) << "row " << n;
        EXPECT_EQ(build->key, row.key);
        keys.insert(row.key);
    }
    size_t buildingRows = 0;
    // The menu table has no count and ends at a row whose section is -1. Rows without a positive
    // key are not buildings to be named.
    for (const BuildMenuRow* r = BUILD_MENU_ROWS; r->section != -1; ++r) {
        if (r->key > 0) {
            ++buildingRows;
            EXPECT_EQ(keys.count(r->key), 1u) << "item " << r->key;
        }
    }
    // Every menu key was found above, so equal counts mean that the hint table has no extra keys
    // and the menus list none twice.
    EXPECT_EQ(keys.size(), buildingRows);
}

TEST_F(HoverHintTest, TheGameScreensLayoutTicksTheHint) {
    gGameMode.state = 14;
    gLayoutManager.init(stateLayoutTable(), 0, "nembrel.uc");
    gLayoutManager.selectForState(14);
    ASSERT_EQ(gLayoutManager.current, stateLayout(14));
    hint.show(HINT_TEXT, 49, 3, 0, 50, -1);
    // The layout's input step is what ticks the hint: the first call spares it and the second ends
    // it, with no direct tick() here.
    gLayoutManager.current->processInput();
    EXPECT_EQ(hint.kind, HINT_TEXT);
    gLayoutManager.current->processInput();
    EXPECT_EQ(hint.kind, HINT_NONE);
}

TEST_F(HoverHintTest, TheHintIsAnchoredToOverlay101) {
    // With this view origin the expected place comes to 80 - 100 = -20 across and 100 - 20 = 80
    // down.
    gMapView.screenOriginX = 300;
    gMapView.screenOriginY = 200;
    gCurrentControl.width = 77;
    hint.show(HINT_TEXT, 49, 3, 0, 50, -1);
    drawScreenOverlays();
    // The anchor at (80, 100) of the centred area, less the view and (100, 20).
    EXPECT_EQ(gCurrentControl.x, -20);
    EXPECT_EQ(gCurrentControl.y, 80);
    EXPECT_EQ(gTextDrawer.textTarget, 0);
    EXPECT_EQ(gGfxManager.target, 1);
    EXPECT_EQ(hint.kind, HINT_TEXT);
}

TEST_F(HoverHintTest, AWrappedHintGivesWayToTheMainWindow) {
    hint.show(HINT_WRAPPED_TEXT, 49, 3, 0, 50, -1);
    hint.draw();
    EXPECT_EQ(hint.kind, HINT_WRAPPED_TEXT);
    gMainDialogWindow.open(29);
    // The hint is ended by draw() itself, without a tick, once the main window is open.
    hint.draw();
    EXPECT_EQ(hint.kind, HINT_NONE);
}

TEST_F(HoverHintTest, ABuildingHintWithoutATypeDefinitionIsDrawnSafely) {
    // No structure type stands behind the key: drawn as a name alone.
    gGfxManager.target = 0;
    hint.show(HINT_BUILDING, -1, 0, 12345, 50, -1);
    hint.draw();
    EXPECT_EQ(hint.kind, HINT_BUILDING);
    EXPECT_EQ(gGfxManager.target, 1);
    EXPECT_EQ(gTextDrawer.textTarget, 0);
}

}  // namespace
