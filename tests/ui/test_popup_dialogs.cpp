/*
 * Checks the pop-up slider and the pop-up list, from the arithmetic that links slider positions
 * with values to mouse input in the dialog windows. A pop-up is opened with a target to write and
 * a callback: the slider writes its target as it moves, the list when a row is chosen. The
 * callback hears only of the end, as the chosen row or as -1 for a cancel. The slider keeps its
 * state in the side window, while the list sizes a shared dialog definition before the main window
 * opens it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "support/game_reset.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/popup_dialogs.h"
#include "ui/screen_layout.h"
#include "ui_test_support.h"

using uitest::MouseFrame;
using uitest::setMouse;

namespace {

std::vector<int32_t> gCalls;
void recordCall(int32_t choice) { gCalls.push_back(choice); }

class PopupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        gGameMode.requestDelay = -1;
        gCalls.clear();
    }
    void TearDown() override {
        // openListPopup sizes the shared definition of dialog 24.
        buildDefinitions();
    }
};

TEST_F(PopupDialogTest, AWideSliderHasAFineFirstHalf) {
    // 0-1000: 1600 slider steps; the first 800 cover 0-200 in quarters.
    EXPECT_EQ(sliderMaximum(0, 1000), 1600);
    // A fifth of the range, 200 values, gets 4 positions each, and the other 800 get one each: 800
    // + 800 = 1600. Above 800 the value is the position less 600, so 801 gives 201.
    for (int32_t p = 0; p <= 800; ++p) ASSERT_EQ(sliderValueForPosition(0, 1000, p), p / 4) << p;
    for (int32_t p = 801; p < 1600; ++p) ASSERT_EQ(sliderValueForPosition(0, 1000, p), p - 600) << p;
    EXPECT_EQ(sliderValueForPosition(0, 1000, 1600), 1000);
    // Every value sits where it maps back to itself, with or without a low end.
    for (int32_t low : {0, -300, 2500}) {
        // Only the way from value to position and back is exact. In the fine half four positions
        // share a value: 203 gives 50, and 50 goes back to 200.
        for (int32_t v = low; v <= low + 1000; ++v) {
            ASSERT_EQ(sliderValueForPosition(low, low + 1000, sliderPositionForValue(low, low + 1000, v)), v)
                << "low " << low << " value " << v;
        }
    }
    const int32_t positions[][2] = {{0, 0}, {1, 4}, {200, 800}, {201, 801}, {999, 1599}, {1000, 1600}};
    for (const auto& p : positions) EXPECT_EQ(sliderPositionForValue(0, 1000, p[0]), p[1]) << p[0];
    // Ranges that do not divide by 5 reach every value and end on the top one.
    for (int32_t range : {201, 1003, 1004, 777}) {
        for (int32_t v = 10; v <= 10 + range; ++v) {
            ASSERT_EQ(sliderValueForPosition(10, 10 + range, sliderPositionForValue(10, 10 + range, v)), v)
                << "range " << range << " value " << v;
        }
        EXPECT_EQ(sliderValueForPosition(10, 10 + range, sliderMaximum(10, 10 + range)), 10 + range);
    }
}

TEST_F(PopupDialogTest, ANarrowSliderMapsStraightToTheValue) {
    // A narrow slider's positions are the values themselves and need not start at 0: for -20 to 20
    // the maximum is 20, not 40.
    for (auto range : {std::pair{0, 200}, std::pair{50, 150}, std::pair{-20, 20}}) {
        auto [low, high] = range;
        EXPECT_EQ(sliderMaximum(low, high), high);
        for (int32_t v = low; v <= high; ++v) {
            ASSERT_EQ(sliderPositionForValue(low, high, v), v);
            ASSERT_EQ(sliderValueForPosition(low, high, v), v);
        }
    }
}

TEST_F(PopupDialogTest, TheSliderHandlerFollowsTheScrollBarProtocol) {
    int32_t target = -1;
    openSliderPopup(0, 1000, 250, &target, recordCall);
    const SliderPopupBlock& block = gSideDialogWindow.slider;
    // 250 lies above the fine half, so its position is 250 + 600.
    EXPECT_EQ(block.sliderPosition, 850);
    EXPECT_EQ(block.labelSection, -1);
    EXPECT_EQ(block.shortTarget, nullptr);
    EXPECT_EQ(sliderPopupLayout()->fresh, 1);

    // Op 1 asks for the range and the position; a 7 would remain if one of the three were left
    // unwritten.
    int32_t minValue = 7, maxValue = 7, value = 7;
    sliderPopupHandler(0, 1, &minValue, &maxValue, &value);
    EXPECT_EQ(minValue, 0);
    EXPECT_EQ(maxValue, 1600);
    EXPECT_EQ(value, 850);
    // Ops 2 and 3 both bring a new position, which is stored and turned into a value for the
    // target: 100 gives 25, 801 gives 201, 1600 gives 1000.
    for (const auto& step : {std::pair{3, 100}, std::pair{2, 801}, std::pair{3, 1600}}) {
        value = step.second;
        sliderPopupHandler(0, step.first, &minValue, &maxValue, &value);
        EXPECT_EQ(block.sliderPosition, step.second);
        EXPECT_EQ(target, sliderValueForPosition(0, 1000, step.second));
    }
    EXPECT_EQ(target, 1000);
    // Ops 4-6 change nothing.
    for (int32_t op : {4, 5, 6}) {
        value = 3;
        sliderPopupHandler(0, op, &minValue, &maxValue, &value);
        EXPECT_EQ(target, 1000);
        EXPECT_EQ(block.sliderPosition, 1600);
    }
    // The page step: quarter steps through the fine half, else single ones.
    int32_t page = 800;
    // Op 7 uses its last argument both ways: the position goes in and the step comes out. In the
    // fine half a step of 4 positions moves the value by exactly one.
    sliderPopupHandler(0, 7, &minValue, &maxValue, &page);
    EXPECT_EQ(page, 4);
    page = 801;
    sliderPopupHandler(0, 7, &minValue, &maxValue, &page);
    EXPECT_EQ(page, 1);

    uint16_t shortTarget = 0;
    openSliderPopupShort(20, 120, 70, &shortTarget, recordCall);
    // Each opener clears the other's target, so the handler writes to one of them at a time.
    EXPECT_EQ(block.intTarget, nullptr);
    sliderPopupHandler(0, 1, &minValue, &maxValue, &value);
    EXPECT_EQ(minValue, 20);
    EXPECT_EQ(maxValue, 120);
    EXPECT_EQ(value, 70);
    page = 30;
    sliderPopupHandler(0, 7, &minValue, &maxValue, &page);
    EXPECT_EQ(page, 1);
    value = 95;
    sliderPopupHandler(0, 2, &minValue, &maxValue, &value);
    EXPECT_EQ(shortTarget, 95);
    EXPECT_EQ(target, 1000) << "the earlier target is no longer written";
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(PopupDialogTest, ASliderWithoutATargetWritesNothing) {
    openSliderPopup(0, 100, 40, nullptr, nullptr);
    int32_t minValue = 0, maxValue = 0, value = 60;
    sliderPopupHandler(0, 3, &minValue, &maxValue, &value);
    EXPECT_EQ(gSideDialogWindow.slider.sliderPosition, 60);
    openSliderPopupShort(0, 100, 40, nullptr, nullptr);
    sliderPopupHandler(0, 2, &minValue, &maxValue, &value);
    EXPECT_EQ(gSideDialogWindow.slider.sliderPosition, 60);
}

TEST_F(PopupDialogTest, DraggingTheSliderToItsEndGivesTheTopValue) {
    int32_t target = 0;
    openSliderPopup(0, 1000, 0, &target, recordCall);
    ASSERT_TRUE(gSideDialogWindow.openAt(SLIDER_POPUP_DIALOG, 100, 100, 204, 17));
    // The first input pass takes the slider's range from the handler.
    setMouse(MouseFrame{0, 0});
    gSideDialogWindow.handleInput();
    const LayoutControl& slider = sliderPopupLayout()->controls[1];
    EXPECT_EQ(slider.minValue, 0);
    EXPECT_EQ(slider.maxValue, 1600);
    EXPECT_EQ(slider.value, 0);

    // Grab the thumb at the track's left end and drag it past the right end.
    setMouse(MouseFrame{103, 104, true});
    // This press takes hold of the thumb, and the next frame, with the button held, moves it. 400
    // is beyond the dialog's right edge at 304, so the position stops at 1600.
    gSideDialogWindow.handleInput();
    setMouse(MouseFrame{400, 104, false, true});
    gSideDialogWindow.handleInput();
    EXPECT_EQ(target, 1000);
    EXPECT_EQ(gSideDialogWindow.slider.sliderPosition, 1600);
    EXPECT_TRUE(gCalls.empty());

    // A right press cancels the pop-up.
    setMouse(MouseFrame{150, 104, false, false, true});
    gSideDialogWindow.handleInput();
    EXPECT_FALSE(gSideDialogWindow.isShowing());
    EXPECT_EQ(gCalls, std::vector<int32_t>{-1});
}

TEST_F(PopupDialogTest, AListPopupIsSizedToItsRowsAndReportsTheChosenRow) {
    int32_t result = -1;
    openListPopup(250, 10, 4, 1, &result, recordCall);
    ASSERT_NE(findDialogDef(LIST_POPUP_DIALOG), nullptr);
    EXPECT_EQ(findDialogDef(LIST_POPUP_DIALOG)->h, 100);
    // The window takes its height from the definition, so openListPopup has to run before open.
    ASSERT_TRUE(gMainDialogWindow.open(LIST_POPUP_DIALOG));
    EXPECT_EQ(gMainDialogWindow.shown.h, 100);
    EXPECT_EQ(gMainDialogWindow.list.chosenIndex, 1);

    // Rows beyond the list's end do nothing.
    for (int32_t row = 4; row < LIST_POPUP_ROWS; ++row) selectListPopupItem(row);
    // Rows 4 and up have buttons in the layout but no entry in this list, and -1 is no row, so
    // these calls neither write the result, call back nor close the window.
    selectListPopupItem(-1);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(gMainDialogWindow.isShowing());

    // A click on row 2 of the shown dialog.
    int32_t x = gMainDialogWindow.shown.x;
    int32_t y = gMainDialogWindow.shown.y;
    // The added 3 pixels put the click inside row 2. Choosing writes the result, updates the
    // chosen index, closes the window and calls back once.
    setMouse(MouseFrame{x + 120, y + 2 * LIST_POPUP_ROW_HEIGHT + 3, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(gMainDialogWindow.list.chosenIndex, 2);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gCalls, std::vector<int32_t>{2});
}

TEST_F(PopupDialogTest, AListPopupWithoutAResultTargetStillReportsTheRow) {
    openListPopup(250, 10, 3, -1, nullptr, recordCall);
    ASSERT_TRUE(gMainDialogWindow.open(LIST_POPUP_DIALOG));
    selectListPopupItem(0);
    EXPECT_EQ(gCalls, std::vector<int32_t>{0});
    EXPECT_FALSE(gMainDialogWindow.isShowing());
}

TEST_F(PopupDialogTest, AClickOutsideCancelsTheList) {
    int32_t result = -1;
    openListPopup(250, 10, 4, -1, &result, recordCall);
    ASSERT_TRUE(gMainDialogWindow.open(LIST_POPUP_DIALOG));
    // Row 6's button lies below the four rows' dialog: the click is outside.
    int32_t x = gMainDialogWindow.shown.x;
    int32_t y = gMainDialogWindow.shown.y;
    // The click lands where a longer list would show row 6. The dialog's own height decides, so it
    // counts as a cancel and reports -1.
    setMouse(MouseFrame{x + 120, y + 6 * LIST_POPUP_ROW_HEIGHT + 3, true});
    gMainDialogWindow.handleInput();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gCalls, std::vector<int32_t>{-1});
}

}  // namespace
