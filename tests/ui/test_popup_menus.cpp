/*
 * Checks the pop-up menus from their entry lists to the click that picks a row. A source list
 * starts with a title and runs to an end entry; filterMenuEntries copies what the mission allows
 * into a working list. PopupMenu::open writes row positions into the entries, sets the menu's size
 * and shows the dialog of the chosen window. After that draw records where the menu stands, and
 * handleClick compares the mouse with the rows and calls back with the entry's value. Build
 * permissions and the game state are globals, so the fixture resets the game on both sides of a
 * test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "content/fly_animation_scripts.h"
#include "content/menu_category_lists.h"
#include "content/sprite_set_names.h"
#include "gfx/gfx_manager.h"
#include "screens/build_menu_table.h"
#include "session/mission_manager.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"
#include "ui/popup_menus.h"
#include "world/map_view.h"
#include "ui_test_support.h"

using uitest::MouseFrame;
using uitest::setMouse;

namespace {

PopupMenuEntry title() { return PopupMenuEntry{241, 1, 0}; }
// 249 and 7 are the section and string that a chosen row hands over as chosenSection and
// chosenString; the value is what the callback receives.
PopupMenuEntry item(int16_t value, uint16_t disabled = 0) { return PopupMenuEntry{249, 7, value, disabled}; }
PopupMenuEntry separator() { return PopupMenuEntry{MENU_SEPARATOR, 0, 0}; }
PopupMenuEntry end() { return PopupMenuEntry{}; }

// The end entry is added here, so the vector's size counts it and a working list of equal size can
// hold an unfiltered copy.
std::vector<PopupMenuEntry> list(std::initializer_list<PopupMenuEntry> entries) {
    std::vector<PopupMenuEntry> l(entries);
    l.push_back(end());
    return l;
}

// A list as text: "T" the title, "-" a separator, otherwise the value.
std::string describe(const PopupMenuEntry* entries) {
    std::string text;
    for (int i = 0; i < POPUP_MENU_MAX_ENTRIES && !entries[i].isEnd(); ++i) {
        if (!text.empty()) text += ' ';
        if (entries[i].isSeparator()) text += '-';
        else if (i == 0) text += 'T';
        else text += std::to_string(entries[i].value);
    }
    return text;
}

// The arguments are the items to forbid: every flag is first set to 1, then the listed ones to 0.
// That also undoes what an earlier case left behind.
void allowOnly(std::initializer_list<int32_t> forbidden) {
    for (uint16_t& flag : gMissionManager.buildAvailability) flag = 1;
    for (int32_t i : forbidden) gMissionManager.buildAvailability[i] = 0;
}

std::vector<int32_t> gChosen;
void recordChoice(int32_t value) { gChosen.push_back(value); }

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        // State 12 would let entries through unfiltered, so the tests run in state 14 unless they
        // are about the map editor.
        gGameMode.state = 14;
        gGameMode.requestDelay = -1;
        gChosen.clear();
    }
    void TearDown() override { support::resetGame(); }
};

TEST_F(PopupMenuTest, FilterKeepsWhatTheMissionAllowsAndNoStraySeparators) {
    struct Case {
        const char* what;
        std::vector<PopupMenuEntry> source;
        std::initializer_list<int32_t> forbidden;
        const char* expected;
        int32_t result;
    };
    // A separator is held back until a kept entry follows it. In 351 - 352 - 353 without 352 the
    // two separators become one before 353; straight after the title or at the end of the list
    // none is written. The result is 1 when at least one entry besides the title was kept. Values
    // such as 5000 depend on item 513, while -120 is dropped although nothing is forbidden.
    const Case cases[] = {
        {"all allowed", list({title(), item(351), separator(), item(352)}), {}, "T 351 - 352", 1},
        {"last entry forbidden", list({title(), item(351), separator(), item(352)}), {352}, "T 351", 1},
        {"first entry forbidden", list({title(), item(351), separator(), item(352)}), {351}, "T 352", 1},
        {"separators in a row", list({title(), item(351), separator(), separator(), item(352)}), {}, "T 351 - 352", 1},
        {"separators meet", list({title(), item(351), separator(), item(352), separator(), item(353)}), {352},
         "T 351 - 353", 1},
        {"separator first in the source", list({title(), separator(), item(351)}), {}, "T 351", 1},
        {"everything forbidden", list({title(), item(351), separator(), item(352)}), {351, 352}, "T", 0},
        {"only a title", list({title()}), {}, "T", 0},
        {"special entries follow item 513", list({title(), item(5000), item(5009)}), {}, "T 5000 5009", 1},
        {"special entries without 513", list({title(), item(5000), item(5009)}), {513}, "T", 0},
        {"features follow items 392, 423 and 513", list({title(), item(-200), item(-150), item(-109)}), {},
         "T -200 -150 -109", 1},
        {"feature -200 without 392", list({title(), item(-200), item(-150), item(-109)}), {392}, "T -150 -109", 1},
        {"feature -150 without 423", list({title(), item(-200), item(-150), item(-109)}), {423}, "T -200 -109", 1},
        {"feature -109 without 513", list({title(), item(-200), item(-150), item(-109)}), {513}, "T -200 -150", 1},
        {"other category values", list({title(), item(-120), item(-99), item(351)}), {}, "T -99 351", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        allowOnly(c.forbidden);
        std::vector<PopupMenuEntry> source = c.source;
        std::vector<PopupMenuEntry> working(source.size());
        EXPECT_EQ(filterMenuEntries(source.data(), working.data(), working.size()), c.result);
        EXPECT_EQ(describe(working.data()), c.expected);
    }
}

TEST_F(PopupMenuTest, ACategoryStaysWhileItsSubListOffersAnAllowedBuilding) {
    for (int32_t category = MENU_CATEGORY_FIRST; category >= MENU_CATEGORY_LAST; --category) {
        SCOPED_TRACE("category " + std::to_string(category));
        const PopupMenuEntry* sub = menuCategoryList(category);
        ASSERT_NE(sub, nullptr);
        std::vector<int32_t> items;
        // Index 0 is the sub-list's title. The positive values are the ones used directly as item
        // numbers, so the others are passed over.
        for (int i = 1; !sub[i].isEnd(); ++i) {
            if (!sub[i].isSeparator() && sub[i].value > 0) items.push_back(sub[i].value);
        }
        ASSERT_FALSE(items.empty());
        std::vector<PopupMenuEntry> source = list({title(), item(static_cast<int16_t>(category)), item(351)});
        std::vector<PopupMenuEntry> working(source.size());

        for (int32_t i : items) gMissionManager.buildAvailability[i] = 0;
        filterMenuEntries(source.data(), working.data(), working.size());
        EXPECT_EQ(describe(working.data()), "T 351");

        // One allowed building is enough, and taking the last one shows that the search goes
        // through the whole sub-list.
        gMissionManager.buildAvailability[items.back()] = 1;
        filterMenuEntries(source.data(), working.data(), working.size());
        EXPECT_EQ(describe(working.data()), "T " + std::to_string(category) + " 351");
        for (int32_t i : items) gMissionManager.buildAvailability[i] = 1;
    }
    EXPECT_EQ(menuCategoryList(-99), nullptr);
    EXPECT_EQ(menuCategoryList(-109), nullptr);
}

TEST_F(PopupMenuTest, KeptBuildingsAreEnabledInTheSourceTooAndOthersKeepTheirFlag) {
    // Entries start disabled here. The filter clears the flag of kept buildings in both lists, so
    // a disabled mark in the source does not outlast a filter call. A feature such as -200 is
    // copied with its flag as it is.
    std::vector<PopupMenuEntry> source = list({title(), item(351, 1), item(5001, 1), item(-200, 1)});
    std::vector<PopupMenuEntry> working(source.size());
    ASSERT_EQ(filterMenuEntries(source.data(), working.data(), working.size()), 1);
    EXPECT_EQ(working[1].disabled, 0);
    EXPECT_EQ(working[2].disabled, 0);
    EXPECT_EQ(working[3].disabled, 1) << "a feature entry keeps its flag";
    EXPECT_EQ(source[1].disabled, 0);
    EXPECT_EQ(source[2].disabled, 0);
    EXPECT_EQ(source[3].disabled, 1);
}

TEST_F(PopupMenuTest, InTheMapEditorEverythingSurvives) {
    // With the permissions at 0 an ordinary state would leave only the title; state 12 bypasses
    // them and keeps the separator too.
    for (uint16_t& flag : gMissionManager.buildAvailability) flag = 0;
    gGameMode.state = 12;
    std::vector<PopupMenuEntry> source =
        list({title(), item(351), separator(), item(5000), item(-200), item(-104), item(549)});
    std::vector<PopupMenuEntry> working(source.size());
    EXPECT_EQ(filterMenuEntries(source.data(), working.data(), working.size()), 1);
    EXPECT_EQ(describe(working.data()), "T 351 - 5000 -200 -104 549");
}

TEST_F(PopupMenuTest, TheWorkingListIsNeverWrittenPastItsSize) {
    std::vector<PopupMenuEntry> source =
        list({title(), item(351), separator(), item(352), item(353), item(354), item(355)});
    for (size_t capacity : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        // The two entries past the capacity are filled with 7s, so a write beyond the limit would
        // change their section.
        std::vector<PopupMenuEntry> working(capacity + 2, PopupMenuEntry{7, 7, 7});
        filterMenuEntries(source.data(), working.data(), capacity);
        size_t used = 0;
        while (!working[used].isEnd()) ++used;
        // The end entry needs a place of its own: capacity 3 leaves room for at most two entries
        // before it.
        EXPECT_LT(used, capacity);
        // A separator is only written with the entry that follows it.
        EXPECT_FALSE(used > 0 && working[used - 1].isSeparator());
        EXPECT_EQ(working[capacity].section, 7);
        EXPECT_EQ(working[capacity + 1].section, 7);
    }
    EXPECT_EQ(filterMenuEntries(source.data(), nullptr, 4), 0);
}

TEST_F(PopupMenuTest, CountingTheBuildingsABuildListOffers) {
    // Types 6, 5 and 4 are items 355, 354 and 353; type 43 stands for item
    // 392; type 3 has no build button.
    const int32_t buildList[] = {241, 1, 6, 5, 4, 43, 3, -1};
    struct Case {
        std::initializer_list<int32_t> forbidden;
        int32_t expected;
    };
    // The first two numbers of the list are not counted as types, and -1 ends it. Type 3 adds
    // nothing, so 4 of the 5 types count; without 355, 354 and 353 only type 43 is left.
    for (const Case& c : {Case{{}, 4}, Case{{355}, 3}, Case{{355, 354, 353}, 1}, Case{{392}, 3},
                          Case{{355, 354, 353, 392}, 0}}) {
        allowOnly(c.forbidden);
        EXPECT_EQ(countAvailableMenuEntries(buildList), c.expected);
    }
    const int32_t emptyList[] = {241, 1, -1};
    EXPECT_EQ(countAvailableMenuEntries(emptyList), 0);
}

TEST_F(PopupMenuTest, TheBuildMenuTableNamesEachTypeOnce) {
    int rows = 0;
    for (const BuildMenuRow* row = BUILD_MENU_ROWS; row->section != -1; ++row, ++rows) {
        EXPECT_EQ(row->section, 249);
        // With two rows of one type the lookup could lead back to only one of them, so comparing
        // addresses proves the types unique.
        EXPECT_EQ(findBuildMenuRow(row->type), row) << "type " << row->type;
        EXPECT_EQ(row->icon % 2, 1) << "type " << row->type;
        bool special = row->key < 0;
        EXPECT_TRUE(special || (row->key >= 350 && row->key <= 549)) << "type " << row->type;
    }
    EXPECT_EQ(rows, BUILD_MENU_ROW_COUNT);
    // Negative keys are no item numbers and borrow the flag of an item; a positive key is its own
    // item number.
    EXPECT_EQ(availabilityItemOfKey(-200), 392);
    EXPECT_EQ(availabilityItemOfKey(-150), 423);
    EXPECT_EQ(availabilityItemOfKey(-120), 519);
    EXPECT_EQ(availabilityItemOfKey(-109), 513);
    EXPECT_EQ(availabilityItemOfKey(400), 400);
}

TEST_F(PopupMenuTest, TextWidthGrowsInTilesOfForty) {
    // Widths run 50, 90, 130 and so on, and one pixel over a width takes the next tile: 211
    // exceeds 210 and so gets 250.
    const int32_t cases[][2] = {{0, 50}, {10, 50}, {50, 50}, {51, 90}, {90, 90}, {91, 130}, {211, 250}};
    for (const auto& c : cases) EXPECT_EQ(popupMenuTextWidth(c[0]), c[1]) << "widest " << c[0];
}

TEST_F(PopupMenuTest, OpeningLaysTheRowsOutAndShowsTheMenusDialog) {
    std::vector<PopupMenuEntry> entries = list({title(), item(351), separator(), item(352), item(353)});
    // A stale highlight and an old choice are planted so that the checks below show open clearing
    // them.
    entries[1].highlighted = 1;
    gPopupMenuA.chosenRow = 4;
    gPopupMenuA.open(entries.data(), recordChoice, 100, 120, 0);

    // Rows are 33 apart, but a separator takes only 4, so row 3 stands at 77 rather than 106.
    const int32_t rowY[] = {7, 40, 73, 77, 110};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(entries[i].rowY, rowY[i]);
        EXPECT_EQ(entries[i].rowX, 15);
        EXPECT_EQ(entries[i].highlighted, 0);
        bool sep = entries[i].isSeparator();
        EXPECT_EQ(entries[i].rowWidth, sep ? 0 : 50);
        EXPECT_EQ(entries[i].rowHeight, sep ? 0 : 23);
    }
    const PopupMenu& menu = gPopupMenuA;
    EXPECT_EQ(menu.count, 5);
    EXPECT_EQ(menu.separators, 1);
    // Labels narrower than 50 pixels: two tiles.
    EXPECT_EQ(menu.w, 80);
    EXPECT_EQ(menu.tiles, 2);
    // Five rows of 33, less 29 for the one separator, plus a fixed 15: 151.
    EXPECT_EQ(menu.h, 5 * 33 - 29 + 15);
    EXPECT_EQ(menu.chosenRow, -1);
    EXPECT_EQ(menu.callback, recordChoice);

    EXPECT_EQ(gMainDialogWindow.shownId, 402);
    EXPECT_EQ(gMainDialogWindow.shown.x, 100);
    EXPECT_EQ(gMainDialogWindow.shown.y, 120);
    EXPECT_EQ(gMainDialogWindow.shown.w, 80);
    EXPECT_EQ(gMainDialogWindow.shown.h, 151);
}

TEST_F(PopupMenuTest, EachWindowShowsItsMenusDialogAndANegativeYPlacesTheBottomEdge) {
    std::vector<PopupMenuEntry> entries = list({title(), item(351), item(352)});
    struct Case {
        int32_t window;
        PopupMenu* menu;
        DialogWindow* host;
        int32_t dialog;
    };
    for (const Case& c : {Case{0, &gPopupMenuA, &gMainDialogWindow, 402}, Case{1, &gPopupMenuD, &gSideDialogWindow, 410},
                          Case{2, &gPopupMenuC, &gPopupDialogWindow, 411}}) {
        SCOPED_TRACE("window " + std::to_string(c.window));
        EXPECT_EQ(popupMenuOfWindow(c.window), c.menu);
        // -500 asks for the bottom edge at 500. Three rows make the menu 3 x 33 + 15 = 114 high,
        // so its top lands at 386.
        c.menu->open(entries.data(), recordChoice, 30, -500, c.window);
        EXPECT_EQ(c.host->shownId, c.dialog);
        EXPECT_EQ(c.host->shown.y, 500 - c.menu->h);
        EXPECT_EQ(c.menu->h, 3 * 33 + 15);
    }
    EXPECT_EQ(popupMenuOfWindow(3), nullptr);
    gMainDialogWindow.open(-1);
    // Window 3 has no menu of its own. The entries are still laid out and counted, but the main
    // window stays closed.
    gPopupMenuB.open(entries.data(), recordChoice, 0, 0, 3);
    EXPECT_EQ(gPopupMenuB.count, 3);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
}

TEST_F(PopupMenuTest, DrawingRecordsTheScreenPosition) {
    std::vector<PopupMenuEntry> entries = list({title(), item(351)});
    gPopupMenuB.open(entries.data(), recordChoice, 0, 0, -1);
    gMapView.screenOriginX = 300;
    gMapView.screenOriginY = 200;
    gGfxManager.target = 1;
    // On target 1 the map's screen origin is taken off before the position is stored: 400 - 300 =
    // 100 and 260 - 200 = 60. On target 0 it is stored as given.
    gPopupMenuB.draw(400, 260, gPopupMenuB.w, gPopupMenuB.h);
    EXPECT_EQ(gPopupMenuB.x, 100);
    EXPECT_EQ(gPopupMenuB.y, 60);
    gGfxManager.target = 0;
    gPopupMenuB.draw(400, 260, gPopupMenuB.w, gPopupMenuB.h);
    EXPECT_EQ(gPopupMenuB.x, 400);
    EXPECT_EQ(gPopupMenuB.y, 260);
}

TEST_F(PopupMenuTest, AClickChoosesOnlyAnEnabledRowUnderTheMouse) {
    // Rows: title at 7, 351 at 40, separator at 73, disabled 352 at 77, 353 at 110.
    std::vector<PopupMenuEntry> entries = list({title(), item(351), separator(), item(352, 1), item(353)});
    PopupMenu& menu = gPopupMenuB;
    menu.open(entries.data(), recordChoice, 0, 0, -1);
    gGfxManager.target = 0;
    // The menu was opened at (0, 0), but clicks are compared with the position that draw records,
    // so the draw has to come first.
    menu.draw(100, 50, menu.w, menu.h);
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t chosen;       // -1 none
        int32_t highlighted;  // row, -1 none
    };
    // With the menu at (100, 50) the rows cover x 115 to 164, and row 1 covers y 90 to 112, which
    // is 50 + 40 and 23 pixels from there. The separator has height 0, so a mouse between rows 1
    // and 3 hits nothing.
    const Case cases[] = {
        {"the title", 120, 60, -1, -1},
        {"row 1", 120, 92, 351, 1},
        {"row 1, last pixel", 164, 112, 351, 1},
        {"right of row 1", 165, 92, -1, -1},
        {"left of row 1", 114, 92, -1, -1},
        {"the separator", 120, 124, -1, -1},
        {"a disabled row", 120, 130, -1, -1},
        {"row 4", 120, 160, 353, 4},
        {"below the rows", 120, 183, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hovering alone sets the highlight; the choice and the callback need the press.
        for (bool press : {false, true}) {
            gChosen.clear();
            menu.chosenRow = -1;
            setMouse(MouseFrame{c.x, c.y, press});
            menu.handleClick();
            // Highlights are rewritten for the whole menu on each call, so one left by the
            // preceding case must be gone.
            for (int i = 0; i < menu.count; ++i) EXPECT_EQ(entries[i].highlighted, i == c.highlighted ? 1 : 0) << i;
            if (press && c.chosen != -1) {
                EXPECT_EQ(gChosen, std::vector<int32_t>{c.chosen});
                EXPECT_EQ(menu.chosenRow, c.highlighted);
                EXPECT_EQ(menu.chosenSection, 249);
                EXPECT_EQ(menu.chosenString, 7);
            } else {
                EXPECT_TRUE(gChosen.empty());
                EXPECT_EQ(menu.chosenRow, -1);
            }
        }
    }
}

TEST_F(PopupMenuTest, AShownMenuTakesItsClicksThroughItsDialog) {
    std::vector<PopupMenuEntry> entries = list({title(), item(351), item(352)});
    gPopupMenuD.open(entries.data(), recordChoice, 200, 100, 1);
    ASSERT_EQ(gSideDialogWindow.shownId, 410);
    // Row 2 lies 73 pixels below the menu's top, from 15 pixels in.
    setMouse(MouseFrame{200 + 15, 100 + 73, true});
    gSideDialogWindow.handleInput();
    EXPECT_EQ(gChosen, std::vector<int32_t>{352});
    EXPECT_EQ(gPopupMenuD.chosenRow, 2);
    EXPECT_EQ(gPopupMenuA.chosenRow, 2) << "menu A keeps the last choice for the editor";
    EXPECT_EQ(entries[2].highlighted, 1);

    // A right press closes all three windows.
    gMainDialogWindow.open(29);
    gPopupDialogWindow.open(15);
    gChosen.clear();
    setMouse(MouseFrame{0, 0, false, false, true});
    gSideDialogWindow.handleInput();
    EXPECT_TRUE(gChosen.empty());
    EXPECT_FALSE(gSideDialogWindow.isShowing());
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_FALSE(gPopupDialogWindow.isShowing());
}

}  // namespace

// The pop-up menus draw their tiles from set 485 through mask set 486: a
// fly's set on either number would put its pictures (the target cursors'
// flags) behind a menu's words, as the map editor's tool menu showed.
TEST(PopupMenuSets, NoFlySetTakesTheMenusTilesOrTheirMask) {
    const char* const* names = spriteSetNames();
    for (int32_t set : {485, 486}) {
        for (int32_t k = 0; k < flySetLayoutCount(); ++k) {
            const FlySetLayout& f = flySetLayouts()[k];
            // The two checks cover both tables: the number a fly layout claims, and the name that
            // the sprite set list gives to the menu's number.
            EXPECT_NE(f.set, set) << f.name;
            EXPECT_STRNE(names[set], f.name) << "set " << set;
        }
    }
}
