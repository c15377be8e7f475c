// The event list: what its rows say of each action and condition, the
// condition pop-up's place, the scroll, new events and the way back to the
// campaign editor.
#include <gtest/gtest.h>

#include "app/display.h"
#include "app/game_mode.h"
#include "editor/scenario_editor.h"
#include "editor_fixture.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"

namespace {

using support::missionEvent;

MissionEvent withAction(uint16_t action, int32_t value, int16_t flag = 0) {
    MissionEvent e = missionEvent({{CONDITION_ALWAYS}}, action, value);
    e.missionFlag = flag;
    return e;
}

using EventListTest = MissionEditorTest;

TEST_F(EventListTest, ActionColumnShowsEachTypesSummary) {
    struct Case {
        uint16_t action;
        int32_t value;
        const char* shown;
    };
    const Case cases[] = {
        {11, 0, "A11 S75"},  {11, 2, "A11 S77"},  {41, 1, "A41 S76"},  {11, 3, "A11"},     {12, 0, "A12 S78"},
        {15, 1, "A15 S79"},  {32, 2, "A32 S77"},  {13, 0, "A13 S75"},  {13, 1, "A13 S124"}, {13, 2, "A13 S125"},
        {19, 0, "A19 S81"},  {20, 1, "A20 S80"},  {21, 1, "A21 S80"},  {29, 0, "A29 S81"},  {30, 1, "A30 S80"},
        {17, 0, "A17 S75"},  {31, 1, "A31 S89"},  {18, 0, "A18 S75"},  {18, 7, "A18 S89"},  {23, -1, "A23 S89"},
        {14, 16, "A14 G16"}, {14, 99, "A14"},     {14, -3, "A14"},     {24, 3, "A24 3"},    {26, 12, "A26 12"},
        {37, 40, "A37 40"},  {40, 5, "A40 5"},    {4, 5000, "A4"},     {2, 0, "A2"},        {42, 9, "A42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(joined(eventListActionText(withAction(c.action, c.value))), c.shown);
    }
    // The drops name the first row with a positive count.
    MissionEvent drops = withAction(6, 0);
    drops.actionList[0] = -4;
    drops.actionList[3] = 7;
    drops.actionList[5] = 2;
    EXPECT_EQ(joined(eventListActionText(drops)), "A6 7 D19");
    // A raised flag follows the summary; action 1 with a flag says so alone.
    EXPECT_EQ(joined(eventListActionText(withAction(13, 1, 4))), "A13 S124 ( 4 )");
    EXPECT_EQ(joined(eventListActionText(withAction(1, 0, 5))), "S7 5");
    EXPECT_EQ(joined(eventListActionText(withAction(1, 0, 0))), "A1");
}

TEST_F(EventListTest, ConditionColumnShowsEachTypesSummary) {
    struct Case {
        support::ConditionSpec condition;
        const char* shown;
    };
    const Case cases[] = {
        {{2, 4, 30}, "C2 G4 30"},
        {{9, 22, 0}, "C9 G22 0"},
        {{18, 7, 5}, "C18 G7 5"},
        {{26, 17, 2}, "C26 G17 2"},
        {{3, 40, 1}, "C3 1"},  // no such goods kind: no name
        {{12, 0x5, 0}, "C12 1 3"},
        {{12, static_cast<int32_t>(0xC0000000u | 2u), 0}, "C12 2"},  // bits 30 and 31 mean nothing
        {{13, 6, 0}, "C13 6"},
        {{15, 2, 0}, "C15 2"},
        {{22, 5000, 0}, "C22 5000"},
        {{40, 300, 0}, "C40 300"},
        {{23, 4, 1, 1}, "1 S123 S87 K5"},
        {{23, 4, 3, 4}, "3 S122 3 K5"},
        {{23, 99, 2, 2}, "2 S122 1"},  // a skill past the table: no name
        {{24, 0, 0, 75}, "C24 75 %"},
        {{31, 3, 20}, "C31 P3 & P20"},
        {{31, 0, 21}, "C31  & "},
        {{1, 0, 0}, "C1"},
        {{44, 0, 0}, "C44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(joined(eventListConditionText(missionEvent({c.condition}, 1))), c.shown);
    }
    EXPECT_EQ(joined(eventListConditionText(missionEvent({{1}, {12, 1}}, 1))), ".....");
}

TEST_F(EventListTest, FlagMaskStopsPastSixtyPixels) {
    // Characters are 5 pixels wide and numbers 6 apart: "1" ends at 5,
    // "2" at 16, ... "6" at 60, and "7" would start past 60.
    const MissionEvent e = missionEvent({{12, 0x3FFFFFFF}}, 1);
    EXPECT_EQ(joined(conditionListSummary(e.conditions[0], 60)), "1 2 3 4 5 6 ....");
    const TextPieces pieces = conditionListSummary(e.conditions[0], 60);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].gap, 6);
}

TEST_F(EventListTest, TheConditionPopUpEndsAtTheDisplaysBottomAtTheLatest) {
    // At 800 x 600 the rows start at 62, 24 apart; the pop-up is a row per
    // condition and one more.
    struct Case {
        int32_t modeHeight, originY, row, conditions, top;
    };
    const Case cases[] = {
        {600, 0, 0, 2, 62},            // under its row
        {600, 0, 15, 7, 600 - 192},    // the bottom row: 422 + 192 would pass the bottom, moved up
        {600, 0, 15, 6, 62 + 360},     // 422 + 168 fits: stays
        {768, 84, 15, 10, 768 - 264},  // a larger display, its centred area
        {768, 84, 3, 10, 84 + 62 + 72},
    };
    const int32_t keptHeight = gDisplay.modeHeight;
    const int32_t keptOrigin = gLayoutManager.originY;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeHeight << " row " << c.row << " n " << c.conditions);
        gDisplay.modeHeight = c.modeHeight;
        gLayoutManager.originY = c.originY;
        const PopupBox box = eventConditionPopupBox(c.row, c.conditions);
        EXPECT_EQ(box.y, c.top);
        EXPECT_EQ(box.h, (c.conditions + 1) * 24);
        EXPECT_LE(box.y + box.h, c.modeHeight);
    }
    gDisplay.modeHeight = keptHeight;
    gLayoutManager.originY = keptOrigin;
}

TEST_F(EventListTest, ScrollCoversOnlyEventsPastSixteen) {
    for (int32_t count : {16, 17}) {
        SCOPED_TRACE(count);
        gMissionEditor.reset();
        setEvents({});
        for (int32_t k = 0; k < count; ++k) gMissionManager.events[k] = withAction(2, 0);
        gMissionManager.eventCount = static_cast<uint32_t>(count);
        gMissionEditor.enterEventList();
        LayoutControl* list = eventListControls();
        for (int32_t k = 0; k < 3; ++k) click(list, -101);
        EXPECT_EQ(gMissionEditor.listScroll, count - 16);
        int32_t value = 0, low = 0, high = 0;
        ASSERT_TRUE(slide(list, 0, 1, &value, &low, &high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, count - 16);
        click(list, -100);
        EXPECT_EQ(gMissionEditor.listScroll, 0);
    }
}

TEST_F(EventListTest, ScrollSurvivesAVisitAndEmptyRowsDoNothing) {
    setEvents({});
    for (int32_t k = 0; k < 20; ++k) gMissionManager.events[k] = withAction(2, 0, 0);
    gMissionManager.eventCount = 20;
    gMissionEditor.enterEventList();
    LayoutControl* list = eventListControls();
    click(list, -101);
    click(list, -101);
    gMissionEditor.enterEventList();
    EXPECT_EQ(gMissionEditor.listScroll, 2);
    // Three events left: the scroll stays, the rows past the count are empty.
    gMissionManager.eventCount = 3;
    gMissionEditor.enterEventList();
    EXPECT_EQ(gMissionEditor.listScroll, 2);
    gGameMode.requestedState = 102;
    click(list, 1001);
    EXPECT_EQ(gGameMode.requestedState, 102);
    click(list, 1000);
    EXPECT_EQ(gGameMode.requestedState, 103);
    EXPECT_EQ(gMissionEditor.editedEvent, 2);
    drawAll(list);  // rows past the count draw nothing and read nothing
}

TEST_F(EventListTest, NewEventsStartClearedAndSortFirstStably) {
    MissionEvent late = withAction(2, 0);
    late.dueDay = 3;
    MissionEvent early = withAction(3, 0);
    setEvents({late, early});
    gMissionEditor.enterEventList();
    click(eventListControls(), 8);
    EXPECT_EQ(gGameMode.requestedState, 103);
    ASSERT_EQ(gMissionManager.eventCount, 3u);
    EXPECT_EQ(gMissionEditor.editedEvent, 2);
    const MissionEvent& fresh = gMissionManager.events[2];
    EXPECT_EQ(fresh.action, ACTION_NONE);
    EXPECT_EQ(fresh.requiredCount, 0);
    EXPECT_EQ(fresh.conditions[0].type, CONDITION_EMPTY);
    // Back in the list: (0, 0) sorts before day 3, and after the earlier
    // (0, 0) event it was added behind.
    gMissionEditor.enterEventList();
    EXPECT_EQ(gMissionManager.events[0].action, 3);
    EXPECT_EQ(gMissionManager.events[1].action, ACTION_NONE);
    EXPECT_EQ(gMissionManager.events[2].action, 2);
    // A 51st event is ignored.
    gMissionManager.eventCount = MISSION_EVENTS;
    gMissionEditor.editedEvent = 7;
    gGameMode.requestedState = 102;
    click(eventListControls(), 8);
    EXPECT_EQ(gMissionManager.eventCount, static_cast<uint32_t>(MISSION_EVENTS));
    EXPECT_EQ(gMissionEditor.editedEvent, 7);
    EXPECT_EQ(gGameMode.requestedState, 102);
}

TEST_F(EventListTest, DoneStoresIntoTheEditedMissionsSlotAndOpensItsDialog) {
    gMissionManager.campaign.missionCount = 2;
    gScenarioEditor.editedMission = 1;
    setEvents({withAction(4, 700), withAction(2, 0)});
    gMissionManager.periodicGrant = -100;
    click(eventListControls(), 6);
    EXPECT_EQ(gGameMode.requestedState, 113);
    EXPECT_EQ(gMainDialogWindow.shownId, 150);
    EXPECT_EQ(gScenarioEditor.editingMap, 1);
    const MissionRecord& r = gMissionManager.campaign.missions[1];
    EXPECT_EQ(r.eventCount, 2u);
    EXPECT_EQ(r.events[0].actionValue, 700);
    EXPECT_EQ(static_cast<int16_t>(r.grant), -100);
    // While a dialog shows, the list ignores its controls.
    gGameMode.requestedState = 102;
    click(eventListControls(), 27);
    EXPECT_EQ(gGameMode.requestedState, 102);
    // A mission outside the campaign is not written.
    gMainDialogWindow.open(-1);
    gScenarioEditor.editedMission = 5;
    click(eventListControls(), 6);
    EXPECT_EQ(gMissionManager.campaign.missions[5].eventCount, 0u);
}

TEST_F(EventListTest, TableButtonsResetTheTableScrollAndOpenTheirScreens) {
    const std::pair<int32_t, int32_t> buttons[] = {{27, 107}, {28, 108}, {49, 114}, {58, 116}, {0, 126}};
    for (auto [id, state] : buttons) {
        gMissionEditor.tableScroll = 9;
        gMissionEditor.hoveredTableRow = 3;
        click(eventListControls(), id);
        EXPECT_EQ(gGameMode.requestedState, state);
        EXPECT_EQ(gMissionEditor.tableScroll, 0);
        EXPECT_EQ(gMissionEditor.hoveredTableRow, -1);
    }
    click(eventListControls(), 54);
    EXPECT_EQ(gMainDialogWindow.shownId, 510);
}

}  // namespace
