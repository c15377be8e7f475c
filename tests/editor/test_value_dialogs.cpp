// The condition and action value dialogs and the mission settings dialog:
// their steppers' bounds, their choice buttons, the sliders, dialog 523's
// media lists, OK and remove.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "editor_fixture.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"

namespace {

using support::missionEvent;
using ValueDialogTest = MissionEditorTest;

// Checks what the editor's value dialogs write into a mission event when their controls are
// clicked or slid. Most tests use editOne to make one event the whole mission, open a dialog by
// choosing a condition or an action, then read the event's fields back. The reference it returns
// points into the mission manager's own array, so it sees what a dialog stores, and the next
// editOne call overwrites that event. Steppers have negative ids with down one below up, choice
// buttons start at 1000, 15 is OK and 17 is remove. The settings dialog is opened by number and
// writes to the mission manager instead.
MissionEvent& editOne(const MissionEvent& e) {
    MissionManager& m = gMissionManager;
    // The array is cleared before the copy, so the event passed in must not itself lie in
    // m.events.
    std::memset(m.events, 0, sizeof m.events);
    m.events[0] = e;
    m.eventCount = 1;
    gMissionEditor.editedEvent = 0;
    gMissionEditor.editedCondition = 0;
    gMissionEditor.enterEventEditor();
    return m.events[0];
}

// Names the field a stepper changes: the first three belong to condition entry 0, VALUE is the
// event's own actionValue.
enum Target { FIRST, SECOND, THIRD, VALUE };

// Looks at condition entry 0 alone, which is where the first condition clicked on an empty event
// lands.
int32_t read(const MissionEvent& e, Target t) {
    const EventCondition& c = e.conditions[0];
    switch (t) {
    case FIRST: return c.first;
    case SECOND: return c.second;
    case THIRD: return c.third();
    default: return e.actionValue;
    }
}

// Sets the field behind the dialog's back, so a test can place it right beside a bound without
// clicking its way there.
void write(MissionEvent& e, Target t, int32_t v) {
    EventCondition& c = e.conditions[0];
    switch (t) {
    case FIRST: c.first = v; break;
    case SECOND: c.second = v; break;
    case THIRD: c.setThird(v); break;
    default: e.actionValue = v; break;
    }
}

// Each row is tried at both ends of its range: down at the low bound must not move, up from there
// adds one full step, and up near the high bound is cut off at it. For dialog 517 that is 0 to
// 1000, then 99999 to 100000.
TEST_F(ValueDialogTest, SteppersMoveByTheirStepWithinTheirBounds) {
    struct Case {
        int32_t dialog;
        uint16_t condition;  // 0: an action dialog
        // The rows with a condition carry a 1 here that is not read, because the condition decides
        // which click opens the dialog.
        uint16_t action;
        Target target;
        // Id of the up control; its down control is this minus one, so -500 pairs with -501.
        int32_t up;
        int32_t step;
        // Kept apart from step because the power reserve row goes up by 100 but down by 1, from
        // 2000 to 1999.
        int32_t downStep;
        int32_t low;
        int32_t high;
    };
    // A dialog number may repeat: 518 has two steppers, and 528 serves three conditions with
    // different bounds and steps.
    const Case cases[] = {
        {500, CONDITION_STOCK_1, 1, SECOND, -500, 5, 5, 0, 1000},
        {524, CONDITION_STOCK_BELOW, 1, SECOND, -500, 5, 5, 0, 1000},
        {508, CONDITION_STRUCTURE_STATISTIC, 1, FIRST, -500, 1, 1, 0, 20},
        {517, CONDITION_CREDITS, 1, FIRST, -500, 1000, 1000, 0, 100000},
        {518, CONDITION_TRAINED_COLONISTS, 1, SECOND, -500, 1, 1, 0, 20},
        {518, CONDITION_TRAINED_COLONISTS, 1, THIRD, -600, 1, 1, 1, 5},
        {519, CONDITION_ROSTER_MOOD, 1, THIRD, -600, 5, 5, 0, 100},
        {520, CONDITION_DAMAGE_EVENTS, 1, FIRST, -500, 1, 1, 0, 20},
        {526, CONDITION_TOURISTS, 1, FIRST, -500, 1, 1, 0, 200},
        {529, CONDITION_COLONIST_DEATHS, 1, FIRST, -500, 1, 1, 0, 200},
        {527, CONDITION_COLONIST_COUNTER, 1, FIRST, -500, 1, 1, 0, 18},
        {528, CONDITION_SETTLEMENT_RATING, 1, FIRST, -500, 1, 1, 0, 10},
        {528, CONDITION_ARMED_SILOS, 1, FIRST, -500, 1, 1, 0, 10},
        {528, CONDITION_POWER_RESERVE, 1, FIRST, -500, 100, 1, 0, 2000},
        {502, 0, ACTION_CREDITS, VALUE, -500, 1000, 1000, 0, 100000},
        {538, 0, ACTION_LITTER, VALUE, -500, 10, 10, 10, 100},
        {539, 0, ACTION_RODENTS, VALUE, -500, 1, 1, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog << " type " << c.condition << " up " << c.up);
        // A new empty event for each row makes the clicked condition take entry 0, the one read
        // and write use.
        MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
        if (c.condition != 0) gMissionEditor.clickCondition(c.condition);
        else gMissionEditor.clickAction(c.action);
        ASSERT_EQ(gMainDialogWindow.shownId, c.dialog);
        write(e, c.target, c.low);
        // The click has to be answered even though the value stays put; otherwise a missing
        // control would pass for a bound that holds.
        ASSERT_TRUE(clickDialog(c.up - 1));
        EXPECT_EQ(read(e, c.target), c.low);
        clickDialog(c.up);
        EXPECT_EQ(read(e, c.target), c.low + c.step);
        // One below the bound is less than a full step away in the rows with larger steps: in
        // dialog 500, 999 + 5 would be 1004 and has to end at 1000.
        write(e, c.target, c.high - 1);
        clickDialog(c.up);
        EXPECT_EQ(read(e, c.target), c.high);
        clickDialog(c.up);
        EXPECT_EQ(read(e, c.target), c.high);
        clickDialog(c.up - 1);
        EXPECT_EQ(read(e, c.target), c.high - c.downStep);
        clickDialog(15);
        EXPECT_FALSE(gMainDialogWindow.isShowing());
    }
}

// One event is carried through the condition dialogs, and each condition clicked takes the next
// entry, so the indices 0 to 5 below follow the order of the clicks. A condition inserted in
// between would shift the ones after it.
TEST_F(ValueDialogTest, ChoiceButtonsSetTheirValues) {
    // 500: the goods kinds of the trade-goods table.
    MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
    gMissionEditor.clickCondition(CONDITION_TRADED_2);
    // The button number is a place in the table, not the kind: button 11 stores kind 22.
    clickDialog(1000 + 11);
    EXPECT_EQ(e.conditions[0].first, 22);
    clickDialog(15);
    // 501: bit k of the mask, and the index shows flag k + 1 after OK.
    gMissionEditor.clickCondition(CONDITION_MISSION_FLAGS);
    ASSERT_EQ(gMainDialogWindow.shownId, 501);
    clickDialog(1004);
    clickDialog(1029);
    EXPECT_EQ(static_cast<uint32_t>(e.conditions[1].first), (1u << 4) | (1u << 29));
    // A second click on the same button clears its bit. Bit 4 goes and bit 2 comes, leaving bits 2
    // and 29, which OK turns into flags 3 and 30.
    clickDialog(1004);
    clickDialog(1002);
    clickDialog(15);
    EXPECT_EQ(gMissionEditor.maskFlags[3], 1u);
    EXPECT_EQ(gMissionEditor.maskFlags[5], 0u);
    EXPECT_EQ(gMissionEditor.maskFlags[30], 1u);
    // 509: cast flag byte k + 1.
    gMissionEditor.clickCondition(CONDITION_CAST_TOGETHER);
    clickDialog(1000 + 6);
    EXPECT_EQ(e.conditions[2].castFlag(7), 1);
    // The flag is a toggle too, so the same button takes the character out again.
    clickDialog(1000 + 6);
    EXPECT_EQ(e.conditions[2].castFlag(7), 0);
    clickDialog(15);
    // 516 and 505: a marker number from the number list.
    gMissionEditor.clickCondition(CONDITION_BEACON_FOUND);
    // Markers count from 1, so button 12 stores 13, while the skill buttons further down store
    // their own number.
    clickDialog(1000 + 12);
    EXPECT_EQ(e.conditions[3].first, 13);
    clickDialog(15);
    // 518: skill k.
    gMissionEditor.clickCondition(CONDITION_TRAINED_COLONISTS);
    clickDialog(1000 + 17);
    EXPECT_EQ(e.conditions[4].first, 17);
    clickDialog(15);
    // 534 alternates; the same character twice sets both values.
    gMissionEditor.castAlternation = 0;
    gMissionEditor.clickCondition(CONDITION_CAST_PAIR);
    clickDialog(1000 + 2);
    clickDialog(1000 + 2);
    EXPECT_EQ(e.conditions[5].first, 3);
    EXPECT_EQ(e.conditions[5].second, 3);
    clickDialog(1000 + 9);
    EXPECT_EQ(e.conditions[5].first, 10);
    EXPECT_EQ(e.conditions[5].second, 3);
    clickDialog(15);
    // The action button dialogs.
    struct Case {
        uint16_t action;
        int32_t button;
        int32_t value;
    };
    // The value is mostly the button's offset from 1000, but action 7 counts from 1, so button 29
    // stores 30.
    const Case actions[] = {{7, 1029, 30}, {10, 1003, 3}, {11, 1002, 2}, {41, 1001, 1}, {12, 1001, 1},
                            {15, 1002, 2}, {13, 1002, 2}, {17, 1001, 1}, {23, 1001, 1}, {19, 1001, 1},
                            {20, 1000, 0}, {21, 1001, 1}, {24, 1012, 12}, {24, 1001, 1}};
    for (const Case& c : actions) {
        SCOPED_TRACE(c.action);
        // Every row starts from an event without an action, also the second of the two
        // neighbouring rows for action 24.
        e.action = ACTION_NONE;
        gMissionEditor.clickAction(c.action);
        ASSERT_TRUE(clickDialog(c.button));
        EXPECT_EQ(e.actionValue, c.value);
        clickDialog(15);
    }
}

// The event already holds one condition, so the clicked one becomes entry 1 and the count 2.
// Remove has to undo the count, the entry's type and the lookup from type to entry, where -1
// stands for not in the event.
TEST_F(ValueDialogTest, RemoveSwitchesTheConditionOffAndFreesItsEntry) {
    MissionEvent& e = editOne(missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE));
    gMissionEditor.clickCondition(CONDITION_TOURISTS);
    ASSERT_EQ(e.requiredCount, 2);
    ASSERT_EQ(gMainDialogWindow.shownId, 526);
    clickDialog(17);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(e.requiredCount, 1);
    EXPECT_EQ(e.conditions[1].type, CONDITION_EMPTY);
    EXPECT_EQ(gMissionEditor.conditionEntryIndex[CONDITION_TOURISTS], -1);
    // The next condition must take entry 1 again; if remove had left it occupied, this one would
    // go elsewhere.
    gMissionEditor.clickCondition(CONDITION_NO_HIVE);
    EXPECT_EQ(e.conditions[1].type, CONDITION_NO_HIVE);
}

TEST_F(ValueDialogTest, SkillDialogShowsTheLowestLevelForAFreshCondition) {
    MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
    gMissionEditor.clickCondition(CONDITION_TRAINED_COLONISTS);
    ASSERT_EQ(e.conditions[0].third(), 0);
    // Drawing is what lifts the level from 0 to 1, so the stored condition changes before anything
    // in the dialog is clicked.
    drawMissionEditorDialog(0, 0, 561, 359);
    EXPECT_EQ(e.conditions[0].third(), 1);
    EXPECT_EQ(skillLevelText(e.conditions[0].third()), "S87");
    // The text is one below the stored level here: 4 reads as 3.
    EXPECT_EQ(skillLevelText(4), "3");
}

// The second argument of slideDialog selects the step: 1 asks for the bounds, 2 and 3 hand over a
// value to store. Values outside the bounds are cut off when stored, not refused.
TEST_F(ValueDialogTest, SlidersAnswerWithTheirBoundsAndStore) {
    MissionEvent& e = editOne(missionEvent({{1}}, ACTION_NONE));
    // 503: the rows of the trade-goods table, 0-100 on entries 0-11.
    gMissionEditor.clickAction(ACTION_GIFT_GOODS);
    int32_t low = 0, high = 0, value = 0;
    ASSERT_TRUE(slideDialog(11, 1, &value, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // 140 lies above the bound of 100, so entry 11 must end at 100.
    value = 140;
    slideDialog(11, 2, &value);
    EXPECT_EQ(e.actionList[11], 100);
    value = 33;
    slideDialog(0, 3, &value);
    EXPECT_EQ(e.actionList[0], 33);
    clickDialog(15);
    // 504: rows 12 and 13 answer nothing; the three sliders below.
    e.action = ACTION_NONE;
    gMissionEditor.clickAction(ACTION_DROPS);
    ASSERT_EQ(gMainDialogWindow.shownId, 504);
    // The -7 does not survive the call: -12345 is what remains in low when the dialog gives no
    // answer.
    low = high = -7;
    slideDialog(12, 1, &value, &low, &high);
    EXPECT_EQ(low, -12345);  // untouched
    // Row 13 comes after the twelve goods rows and before the extra sliders, so a 9 sent to it
    // must not show up in the repeat count.
    value = 9;
    slideDialog(13, 2, &value);
    EXPECT_EQ(e.repeatCount, 0);
    // Pairs each slider id with its upper bound and, through a member pointer, the event field it
    // writes, so one loop can check the three.
    const struct {
        int32_t id;
        int32_t high;
        int16_t MissionEvent::*word;
    } extra[] = {{20, 100, &MissionEvent::repeatInterval}, {21, 10, &MissionEvent::repeatCount}, {22, 50, &MissionEvent::markerNumber}};
    for (const auto& x : extra) {
        slideDialog(x.id, 1, &value, &low, &high);
        EXPECT_EQ(high, x.high);
        value = 1000;
        slideDialog(x.id, 2, &value);
        EXPECT_EQ(e.*x.word, x.high);
        value = -3;
        slideDialog(x.id, 3, &value);
        EXPECT_EQ(e.*x.word, 0);
    }
    // The goods rows of this dialog stop at 50, not at the 100 of dialog 503: 70 is stored as 50.
    value = 70;
    slideDialog(5, 2, &value);
    EXPECT_EQ(e.actionList[5], 50);
    // The scroll position is editor state, not part of the event, and OK must put it back to the
    // top.
    gMissionEditor.tableScroll = 7;
    clickDialog(15);
    EXPECT_EQ(gMissionEditor.tableScroll, 0);
    // 537: the action value 0-20.
    gMissionEditor.clickAction(ACTION_HOSTS_TO_TRANSPORTER);
    value = 25;
    slideDialog(0, 2, &value);
    EXPECT_EQ(e.actionValue, 20);
    clickDialog(15);
}

// The value is both a choice and a strength. Button 1001 leaves a non-zero strength alone, so 7
// stays 7, and writes 1 only when the value is 0; button 1000 sets it to 0.
TEST_F(ValueDialogTest, MeteorButtonsKeepASliderStrength) {
    MissionEvent& e = editOne(missionEvent({{1}}, ACTION_NONE));
    gMissionEditor.clickAction(ACTION_METEORS);
    int32_t value = 7;
    slideDialog(0, 2, &value);
    EXPECT_EQ(e.actionValue, 7);
    clickDialog(1001);  // 80
    EXPECT_EQ(e.actionValue, 7);
    clickDialog(1000);  // 81
    EXPECT_EQ(e.actionValue, 0);
    clickDialog(1001);
    EXPECT_EQ(e.actionValue, 1);
}

TEST_F(ValueDialogTest, PriceDialogTakesAKindsPricesAndFlipsItsTradeWords) {
    // The two words differ, so a dialog that copied them in the wrong order would fail.
    gMissionManager.tradePairs[18][0] = 1;
    gMissionManager.tradePairs[18][1] = 0;
    MissionEvent& e = editOne(missionEvent({{1}}, ACTION_NONE));
    gMissionEditor.clickAction(ACTION_PRICES);
    // Choosing a kind fills four list entries: the buy and sell price from the goods table, then
    // the two trade words from the mission's trade pairs.
    clickDialog(1000 + 9);  // kind 18
    EXPECT_EQ(e.actionValue, 18);
    EXPECT_EQ(e.actionList[0], goodsKindRow(18).buyPrice);
    EXPECT_EQ(e.actionList[1], goodsKindRow(18).sellPrice);
    EXPECT_EQ(e.actionList[2], 1);
    EXPECT_EQ(e.actionList[3], 0);
    clickDialog(29);
    clickDialog(31);
    EXPECT_EQ(e.actionList[2], 0);
    EXPECT_EQ(e.actionList[3], 1);
    // Close enough to the top that two clicks would pass 1000. The pair at -600 steps the sell
    // price and the pair at -500 the buy price, whose 3 must stop at 0 and not go negative.
    e.actionList[1] = 998;
    clickDialog(-600);
    clickDialog(-600);
    EXPECT_EQ(e.actionList[1], 1000);
    e.actionList[0] = 3;
    clickDialog(-501);
    EXPECT_EQ(e.actionList[0], 0);
}

// The three lists hold videos, speeches and texts. In the first two, entry 0 means none, so their
// counts are one above the number of files. The event stores the number in the file name, not the
// entry, and the dialog translates on opening and on OK.
TEST_F(ValueDialogTest, MessageDialogListsAndStoresMediaNumbers) {
    MissionManager& m = gMissionManager;
    std::snprintf(m.missionVideos[0], MEDIA_NAME_BYTES, "mbink03.bik");
    std::snprintf(m.missionVideos[1], MEDIA_NAME_BYTES, "mbink07.bik");
    m.missionVideoCount = 2;
    std::snprintf(m.messageSpeeches[0], MEDIA_NAME_BYTES, "mwav07.wav");
    m.messageSpeechCount = 1;
    // The result counts from 1: mbink07 is at index 1 and is reported as 2.
    ASSERT_EQ(m.findMissionVideo(7), 2);
    MissionEvent start = missionEvent({{1}}, ACTION_NONE);
    MissionEvent& e = editOne(start);
    // Setting the action beforehand lets the click open the dialog on the numbers stored below.
    e.action = ACTION_MESSAGE;
    e.actionList[0] = 5;  // no such video
    e.actionList[1] = 7;
    e.actionList[2] = 3;
    gMissionEditor.clickAction(ACTION_MESSAGE);
    ASSERT_EQ(gMainDialogWindow.shownId, 523);
    EXPECT_EQ(gMissionEditor.mediaCount[0], 3);
    EXPECT_EQ(gMissionEditor.mediaCount[1], 2);
    EXPECT_EQ(gMissionEditor.mediaCount[2], 5);  // "XXX" is string 5
    EXPECT_EQ(gMissionEditor.mediaSelected[0], 0);
    EXPECT_EQ(gMissionEditor.mediaSelected[1], 1);
    EXPECT_EQ(gMissionEditor.mediaSelected[2], 3);
    clickDialog(15);
    // The unknown video 5 was shown as entry 0, so OK writes 0 over it; the two numbers that were
    // found come back unchanged.
    EXPECT_EQ(e.actionList[0], 0);
    EXPECT_EQ(e.actionList[1], 7);
    EXPECT_EQ(e.actionList[2], 3);
    // A row click selects; a row past the list does nothing.
    gMissionEditor.clickAction(ACTION_MESSAGE);
    // Row ids start at 2000 for videos and at 2020 for texts. Entry 1 is stored as 3, the number
    // of its file, while text entry 4 is stored as 4.
    clickDialog(2001);  // video entry 1: "03"
    clickDialog(2004);  // past the three video entries
    clickDialog(2024);  // text entry 4
    clickDialog(-6);
    EXPECT_EQ(gMissionEditor.mediaScroll[2], 0);  // five entries never scroll
    clickDialog(15);
    EXPECT_EQ(e.actionList[0], 3);
    EXPECT_EQ(e.actionList[2], 4);
    // A text entry past the list selects entry 0.
    e.actionList[2] = 40;
    gMissionEditor.clickAction(ACTION_MESSAGE);
    EXPECT_EQ(gMissionEditor.mediaSelected[2], 0);
}

// These values belong to the mission, so no event is set up. The credits limit, the grant and the
// reserve levels may go one step below zero, and a step that would pass the upper bound ends on
// it: 99500 + 1000 gives 100000.
TEST_F(ValueDialogTest, MissionSettingsStepAtTheirBounds) {
    MissionManager& m = gMissionManager;
    gMainDialogWindow.open(510);
    ASSERT_EQ(gMainDialogWindow.shownId, 510);
    m.carriedCreditsLimit = 0;
    clickDialog(-501);
    EXPECT_EQ(m.carriedCreditsLimit, -1000);
    clickDialog(-501);
    EXPECT_EQ(m.carriedCreditsLimit, -1000);
    clickDialog(-500);
    EXPECT_EQ(m.carriedCreditsLimit, 0);
    m.carriedCreditsLimit = 99500;
    clickDialog(-500);
    EXPECT_EQ(m.carriedCreditsLimit, 100000);
    m.periodicGrant = 0;
    clickDialog(-601);
    EXPECT_EQ(m.periodicGrant, -100);
    clickDialog(-601);
    EXPECT_EQ(m.periodicGrant, -100);
    clickDialog(-600);
    EXPECT_EQ(m.periodicGrant, 0);
    m.periodicGrant = 9950;
    clickDialog(-600);
    EXPECT_EQ(m.periodicGrant, 10000);
    for (int32_t up : {-800, -900}) {
        // The levels are unsigned words that hold a signed number: -100 is stored as 65436, hence
        // the casts, and one step up from there must give 0 again.
        uint16_t& level = up == -800 ? m.reserveLevelA : m.reserveLevelB;
        level = 0;
        clickDialog(up - 1);
        EXPECT_EQ(static_cast<int16_t>(level), -100);
        clickDialog(up - 1);
        EXPECT_EQ(static_cast<int16_t>(level), -100);
        clickDialog(up);
        EXPECT_EQ(level, 0);
        level = 1950;
        clickDialog(up);
        EXPECT_EQ(level, 2000);
    }
    // Only the two ends are tried: down from 0 and up from 50 both change nothing.
    m.activityCounterStart = 0;
    clickDialog(-701);
    EXPECT_EQ(m.activityCounterStart, 0);
    m.activityCounterStart = 50;
    clickDialog(-700);
    EXPECT_EQ(m.activityCounterStart, 50);
    m.landscapeTheme = 0;
    // The button walks through three themes and wraps from 2 back to 0.
    for (int16_t expected : {1, 2, 0}) {
        clickDialog(102);
        EXPECT_EQ(m.landscapeTheme, expected);
    }
    m.editorFlag = 0;
    clickDialog(55);
    EXPECT_EQ(m.editorFlag, 1);
    clickDialog(15);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
}

// Nothing in the editor opens the share dialogs of conditions 15 and 16;
// opened, they step their share within 0-100 and close on OK.
TEST_F(ValueDialogTest, ShareDialogsStepAPercentageWithinItsBounds) {
    for (const auto& [dialog, type] : {std::pair{511, CONDITION_LITTER_CLEARED}, std::pair{515, CONDITION_VEGETATION_CLEARED}}) {
        SCOPED_TRACE(dialog);
        MissionEvent& e = editOne(missionEvent({{type, 99}}, ACTION_NONE));
        // Opened by number, the dialog works on entry 0, which editOne made the edited condition.
        // The share starts at 99, so the first click reaches 100 and the second has to be held
        // there.
        ASSERT_TRUE(gMainDialogWindow.open(dialog, 1));
        clickDialog(-500);
        EXPECT_EQ(e.conditions[0].first, 100);
        clickDialog(-500);
        EXPECT_EQ(e.conditions[0].first, 100) << "the share stops at 100";
        e.conditions[0].first = 0;
        clickDialog(-501);
        EXPECT_EQ(e.conditions[0].first, 0) << "the share stops at 0";
        clickDialog(17);
        EXPECT_EQ(e.conditions[0].type, CONDITION_EMPTY) << "remove frees the entry";
        EXPECT_FALSE(gMainDialogWindow.isShowing());
    }
}

}  // namespace
