// The event editor: conditions switched on and off, the action chosen and
// its area cleared, the flag, the day and hour, done and delete, and the
// dialog each condition and action type opens.
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "editor_fixture.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"

namespace {

using support::missionEvent;
using EventEditorTest = MissionEditorTest;

// The live mission holds one event, edited, with the editor entered.
MissionEvent& editOne(const MissionEvent& e) {
    MissionManager& m = gMissionManager;
    // Wiping the whole array keeps flags and conditions of earlier events out of the later slots,
    // which matters to the search for a free flag.
    std::memset(m.events, 0, sizeof m.events);
    m.events[0] = e;
    m.eventCount = 1;
    // The index is set before entering, so that the editor opens on event 0.
    gMissionEditor.editedEvent = 0;
    gMissionEditor.enterEventEditor();
    // The reference is to slot 0 of the live array, not to the argument, so a test sees the
    // editor's changes through it.
    return m.events[0];
}

int32_t present(const MissionEvent& e) {
    int32_t n = 0;
    // Counted from the entries themselves, so that a test can hold the result against the stored
    // requiredCount.
    for (const EventCondition& c : e.conditions) n += c.type != 0 ? 1 : 0;
    return n;
}

TEST_F(EventEditorTest, ConditionsSwitchOnAndOffKeepingTheCount) {
    MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
    // Dialog-less types: a click on, a second click off.
    gMissionEditor.clickCondition(CONDITION_NO_COLONISTS);
    // The index gives the entry a condition type occupies, or -1 while the type is off; the first
    // type switched on takes entry 0.
    EXPECT_EQ(gMissionEditor.conditionEntryIndex[CONDITION_NO_COLONISTS], 0);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    gMissionEditor.clickCondition(CONDITION_NO_COLONISTS);
    EXPECT_EQ(gMissionEditor.conditionEntryIndex[CONDITION_NO_COLONISTS], -1);
    EXPECT_EQ(e.requiredCount, 0);
    // Ten types on; the eleventh is refused.
    const int32_t types[] = {1, 10, 11, 15, 16, 32, 33, 34, 35, 36};
    for (int32_t t : types) gMissionEditor.clickCondition(t);
    EXPECT_EQ(e.requiredCount, 10);
    gMissionEditor.clickCondition(37);
    EXPECT_EQ(e.requiredCount, 10);
    EXPECT_EQ(gMissionEditor.conditionEntryIndex[37], -1);
    EXPECT_EQ(present(e), 10);
    // A type with a dialog reopens it on a second click and stays on.
    gMissionEditor.clickCondition(33);
    // Switching type 33 off left nine conditions, so this one has room as the tenth.
    gMissionEditor.clickCondition(CONDITION_CREDITS);
    EXPECT_EQ(gMainDialogWindow.shownId, 517);
    // Closed first, so that the next check proves the second click opened the dialog again.
    gMainDialogWindow.open(-1);
    gMissionEditor.clickCondition(CONDITION_CREDITS);
    EXPECT_EQ(gMainDialogWindow.shownId, 517);
    EXPECT_EQ(e.requiredCount, present(e));
}

TEST_F(EventEditorTest, AReusedEntryStartsAtZeroButKeepsItsThirdValue) {
    MissionEvent& e = editOne(missionEvent({{CONDITION_ROSTER_MOOD, 5, 6, 70}}, ACTION_NONE));
    // Only the type is emptied; the values 5, 6 and 70 stay behind in the entry for the reuse to
    // meet.
    e.conditions[0].type = CONDITION_EMPTY;
    e.requiredCount = 0;
    // The type and count were changed without a click, so the index from type to entry has to be
    // rebuilt before the next one.
    gMissionEditor.refreshEntryIndex();
    gMissionEditor.clickCondition(CONDITION_STRUCTURE_STATISTIC);
    EXPECT_EQ(gMissionEditor.editedCondition, 0);
    EXPECT_EQ(e.conditions[0].first, 0);
    EXPECT_EQ(e.conditions[0].second, 0);
    EXPECT_EQ(e.conditions[0].third(), 70);
    EXPECT_EQ(e.requiredCount, 1);
}

TEST_F(EventEditorTest, AnotherActionClearsTheWholeActionArea) {
    MissionEvent drops = missionEvent({{1}}, ACTION_DROPS, 9);
    // The values run from 3 upwards, so no entry is zero beforehand and one left uncleared would
    // show; entry 11 holds 14.
    for (int32_t k = 0; k < ACTION_LIST_ENTRIES; ++k) drops.actionList[k] = static_cast<int16_t>(k + 3);
    drops.missionFlag = 4;
    drops.repeatCount = 2;
    drops.repeatInterval = 5;
    drops.markerNumber = 8;
    drops.unused400[0] = 1;
    MissionEvent& e = editOne(drops);
    // The same type keeps everything and opens its dialog again.
    gMissionEditor.clickAction(ACTION_DROPS);
    EXPECT_EQ(gMainDialogWindow.shownId, 504);
    EXPECT_EQ(e.actionList[11], 14);
    EXPECT_EQ(e.missionFlag, 4);
    gMainDialogWindow.open(-1);
    // A gift must not take the drops' counts as goods.
    gMissionEditor.clickAction(ACTION_GIFT_GOODS);
    EXPECT_EQ(e.action, ACTION_GIFT_GOODS);
    EXPECT_EQ(e.actionValue, 0);
    EXPECT_EQ(e.missionFlag, 0);
    for (int32_t k = 0; k < ACTION_LIST_ENTRIES; ++k) EXPECT_EQ(e.actionList[k], 0) << k;
    EXPECT_EQ(e.repeatCount, 0);
    EXPECT_EQ(e.repeatInterval, 0);
    EXPECT_EQ(e.markerNumber, 0);
    EXPECT_EQ(e.unused400[0], 0);
    EXPECT_EQ(e.conditions[0].type, 1);  // the conditions stay
}

TEST_F(EventEditorTest, APriceActionStartsWithFoodsPricesAndTradeWords) {
    // The two words differ, so the checks on list entries 2 and 3 also catch a swapped order.
    gMissionManager.tradePairs[GOODS_FOOD][0] = 0;
    gMissionManager.tradePairs[GOODS_FOOD][1] = 1;
    MissionEvent& e = editOne(missionEvent({{1}}, ACTION_CREDITS, 500));
    gMissionEditor.clickAction(ACTION_PRICES);
    EXPECT_EQ(gMainDialogWindow.shownId, 521);
    // The earlier value of 500 credits must not survive as a goods kind.
    EXPECT_EQ(e.actionValue, GOODS_FOOD);
    EXPECT_EQ(e.actionList[0], goodsKindRow(GOODS_FOOD).buyPrice);
    EXPECT_EQ(e.actionList[1], goodsKindRow(GOODS_FOOD).sellPrice);
    EXPECT_EQ(e.actionList[2], 0);
    EXPECT_EQ(e.actionList[3], 1);
}

TEST_F(EventEditorTest, ButtonsAndSteppers) {
    MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
    LayoutControl* c = eventEditorControls();
    // Done on an event without conditions makes it "always".
    click(c, 15);
    EXPECT_EQ(e.conditions[0].type, CONDITION_ALWAYS);
    EXPECT_EQ(e.requiredCount, 1);
    EXPECT_EQ(gGameMode.requestedState, 102);
    // Day and hour stop at their bounds.
    click(c, -501);
    // Controls -501 and -503 step the day and the hour down, -500 and -502 step them up.
    click(c, -503);
    EXPECT_EQ(e.dueDay, 0);
    EXPECT_EQ(e.dueHour, 0);
    // Thirty steps tell a stop from a wrap: wrapping after 23 would end at 6.
    for (int32_t k = 0; k < 30; ++k) click(c, -502);
    EXPECT_EQ(e.dueHour, 23);
    // One step below the bound: the first click reaches 1000 and the second must change nothing.
    e.dueDay = 999;
    click(c, -500);
    click(c, -500);
    EXPECT_EQ(e.dueDay, 1000);
    // The flag: the lowest free one, and none once all 30 are taken.
    click(c, 12);
    EXPECT_EQ(e.missionFlag, 1);
    // With a flag set, the same button takes it away again.
    click(c, 12);
    EXPECT_EQ(e.missionFlag, 0);
    // Events 1 to 30 take flags 1 to 30, while the edited event 0 has none, so its search finds
    // nothing free. The count of 31 below makes them all live.
    for (int32_t k = 1; k <= 30; ++k) gMissionManager.events[k] = missionEvent({{1}}, ACTION_NONE, 0, 0, 0, static_cast<int16_t>(k));
    gMissionManager.eventCount = 31;
    click(c, 12);
    EXPECT_EQ(gMissionManager.events[0].missionFlag, 0);
    // The scrolls stop at 0-27 and 0-32.
    for (int32_t k = 0; k < 40; ++k) {
        click(c, -101);
        click(c, -201);
    }
    // The last scroll position is the number of types less the visible rows: 44 - 17 = 27 for
    // conditions and 42 - 10 = 32 for actions.
    EXPECT_EQ(gMissionEditor.conditionScroll, 27);
    EXPECT_EQ(gMissionEditor.actionScroll, 32);
    // The last rows are types 44 and 42.
    click(c, 1016);
    // Control 1016 is row 16, and 27 + 16 + 1 gives type 44. It lands in entry 1 because Done put
    // "always" in entry 0.
    EXPECT_EQ(gMissionEditor.conditionEntryIndex[44], 1);
    click(c, 2009);
    // Row 9 at scroll 32 gives 32 + 9 + 1 = 42.
    EXPECT_EQ(gMissionManager.events[0].action, 42);
    // Delete: back to the list with one event less.
    click(c, 14);
    EXPECT_EQ(gMissionManager.eventCount, 30u);
    EXPECT_EQ(gGameMode.requestedState, 102);
}

TEST_F(EventEditorTest, EveryTypeOpensItsDialogAfterItsPreparation) {
    // Indexed by condition type, with 0 for a type that opens no dialog; types 2 to 9, for
    // example, share dialog 500.
    const int32_t conditionDialogs[CONDITION_TYPE_LAST + 1] = {
        0,   0,   500, 500, 500, 500, 500, 500, 500, 500, 0,   0,   501, 508, 509, 0, 0, 516, 500, 500, 500, 500, 517,
        518, 519, 520, 524, 526, 529, 527, 528, 534, 0,   0,   0,   0,   0,   0,   528, 0, 528, 0, 0, 0, 0};
    for (int32_t t = 1; t <= CONDITION_TYPE_LAST; ++t) {
        SCOPED_TRACE(t);
        // A fresh event for each type, since one event would refuse further conditions after ten.
        editOne(missionEvent({}, ACTION_NONE));
        gMissionEditor.numberCount = 0;
        gMissionEditor.clickCondition(t);
        EXPECT_EQ(gMainDialogWindow.isShowing() ? gMainDialogWindow.shownId : 0, conditionDialogs[t]);
        // The count was zeroed before the click, so this shows that type 17 alone fills the number
        // list.
        EXPECT_EQ(gMissionEditor.numberCount, t == 17 ? NUMBER_LIST_SIZE : 0);
        // Closed on each turn, so a type without a dialog is not credited with the previous one's.
        gMainDialogWindow.open(-1);
    }
    // Indexed by action type in the same way; types 19, 29 and 30 share dialog 531.
    const int32_t actionDialogs[ACTION_TYPE_LAST + 1] = {
        0,   0,   0,   0,   502, 503, 504, 505, 0,   0,   507, 512, 513, 514, 521, 522, 523, 525, 530, 531, 532, 533,
        0,   535, 536, 0,   537, 0,   0,   531, 531, 525, 522, 0,   0,   0,   0,   538, 0,   0,   539, 512, 0};
    for (int32_t t = 1; t <= ACTION_TYPE_LAST; ++t) {
        SCOPED_TRACE(t);
        editOne(missionEvent({{1}}, ACTION_NONE));
        gMissionEditor.numberCount = 0;
        // A scroll other than zero makes a reset visible: types 5, 6 and 14 return to the top, the
        // others leave it at 4.
        gMissionEditor.tableScroll = 4;
        gMissionEditor.mediaCount[2] = 0;
        gMissionEditor.clickAction(t);
        EXPECT_EQ(gMainDialogWindow.isShowing() ? gMainDialogWindow.shownId : 0, actionDialogs[t]);
        EXPECT_EQ(gMissionEditor.numberCount, t == 7 ? NUMBER_LIST_SIZE : 0);
        EXPECT_EQ(gMissionEditor.tableScroll, t == 5 || t == 6 || t == 14 ? 0 : 4);
        // Type 16 has its media counted before its dialog shows, and the kit supplies five of
        // them.
        EXPECT_EQ(gMissionEditor.mediaCount[2], t == 16 ? 5 : 0);
        gMainDialogWindow.open(-1);
    }
}

TEST_F(EventEditorTest, NothingHappensWhileADialogShows) {
    MissionEvent& e = editOne(missionEvent({}, ACTION_NONE));
    gMainDialogWindow.open(502);
    // Without the dialog this would click the first condition row, and -500 would raise the day.
    click(eventEditorControls(), 1000);
    click(eventEditorControls(), -500);
    EXPECT_EQ(e.requiredCount, 0);
    EXPECT_EQ(e.dueDay, 0);
}

}  // namespace
