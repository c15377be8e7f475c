// The mission-wide table screens, the store into the campaign and back,
// and hostile values read from a campaign file.
#include <gtest/gtest.h>

#include <cstring>

#include "app/game_mode.h"
#include "app/input.h"
#include "editor/scenario_editor.h"
#include "editor_fixture.h"
#include "platform/clock.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/state_layouts.h"

namespace {

using support::missionEvent;
using MissionTableTest = MissionEditorTest;

// Clicks and slides go by control id to the table screens, and the mission manager's live arrays
// are checked afterwards. Ids from 1000 upwards stand for a row's value, counted from the top
// visible row where the table scrolls, and a slider call with 1 asks for the range while 2 and 3
// set a value. Setting the current and the requested state alike makes a later request for another
// screen stand out. The later tests go beyond single screens: one stores the live mission in the
// campaign and activates it again, another draws and clicks the screens and dialogs on extreme
// values.
void enter(int32_t state) {
    gGameMode.state = gGameMode.requestedState = state;
    gMissionEditor.enterTableScreen(state);
}

TEST_F(MissionTableTest, AvailabilityScrollsToItsLastRowsAndCycles) {
    MissionManager& m = gMissionManager;
    m.availabilityRowCount = AVAILABILITY_ROWS;
    std::memset(m.availabilitySettings, 0, sizeof m.availabilitySettings);
    enter(107);
    LayoutControl* c = tableScreenControls(107);
    // More clicks than there are positions, so the scroll must stop by itself at 67, the same
    // limit the slider reports.
    for (int32_t k = 0; k < 100; ++k) click(c, -2);
    EXPECT_EQ(gMissionEditor.tableScroll, 67);
    int32_t value = 0, low = 0, high = 0;
    slide(c, 0, 1, &value, &low, &high);
    EXPECT_EQ(high, 67);
    for (uint16_t expected : {1, 2, 0}) {
        // Row 17 of the view at scroll 67 is table row 84. Its value runs 0, 1, 2 and back to 0,
        // and row 85 must stay untouched.
        click(c, 1017);
        EXPECT_EQ(m.availabilitySettings[84], expected);
    }
    EXPECT_EQ(m.availabilitySettings[85], 0);
    // The label row lets the click through; back returns to the list.
    click(c, 17);
    EXPECT_EQ(gGameMode.requestedState, 107);
    click(c, 15);
    EXPECT_EQ(gGameMode.requestedState, 102);
}

TEST_F(MissionTableTest, AClickOnALabelRowReachesTheRowsValue) {
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock.source());
    MissionManager& m = gMissionManager;
    m.availabilityRowCount = AVAILABILITY_ROWS;
    m.availabilitySettings[3] = 0;
    enter(107);
    ScreenLayout* layout = stateLayout(107);
    ASSERT_NE(layout, nullptr);
    // With the layout at the origin, the mouse position below can be given in the layout's own
    // coordinates.
    layout->x = 0;
    layout->y = 0;
    layout->fresh = 0;
    // The value button of row 3 inside its label row.
    gMouseInput.x = 560;
    // Rows are 24 high and start at 64, so this is 5 pixels into row 3, at y = 141.
    gMouseInput.y = 64 + 24 * 3 + 5;
    gMouseInput.leftPressed = 1;
    // Goes through the layout's own search for the control under the mouse, which a click by id
    // would bypass; the label row covers the same spot and must not swallow the press.
    layout->processInput();
    EXPECT_EQ(m.availabilitySettings[3], 1);
}

TEST_F(MissionTableTest, TradeFlagsFlipAndNeverScroll) {
    MissionManager& m = gMissionManager;
    enter(108);
    LayoutControl* c = tableScreenControls(108);
    m.tradePairs[22][0] = 1;
    m.tradePairs[22][1] = 0;
    // The two id ranges are the two flags of one row. Row 11 shows pair 22, so a row's number is
    // not its index in tradePairs.
    click(c, 1011);
    click(c, 2011);
    EXPECT_EQ(m.tradePairs[22][0], 0);
    EXPECT_EQ(m.tradePairs[22][1], 1);
    click(c, -2);
    EXPECT_EQ(gMissionEditor.tableScroll, 0);
    // Starts with values other than 0, so the zeros checked below must have been written by the
    // slider.
    int32_t value = 5, low = 0, high = 3;
    slide(c, 0, 1, &value, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    // 114's limits.
    enter(114);
    c = tableScreenControls(114);
    slide(c, 4, 1, &value, &low, &high);
    EXPECT_EQ(high, 100);
    // Beyond the top of the range: 130 is stored as 100, while the 40 set below lies inside and is
    // kept.
    value = 130;
    slide(c, 4, 2, &value);
    EXPECT_EQ(m.carriedGoodsLimits[4], 100);
    value = 40;
    slide(c, 11, 3, &value);
    EXPECT_EQ(m.carriedGoodsLimits[11], 40);
}

TEST_F(MissionTableTest, CastSettingsAndTheCrewChoice) {
    MissionManager& m = gMissionManager;
    enter(116);
    LayoutControl* c = tableScreenControls(116);
    m.storyCampaignFlag = 0;
    m.campaign.missions[0].storyCampaign = 0;
    // 6 is the last setting, so one more click wraps to 0, while the click on row 1 steps from 0
    // to 1.
    m.castSettings[20] = 6;
    click(c, 1020);
    EXPECT_EQ(m.castSettings[20], 0);
    click(c, 1001);
    EXPECT_EQ(m.castSettings[1], 1);
    // Without a story flag the crew button is absent.
    click(c, 106);
    EXPECT_EQ(m.crewChoice, 0);
    m.campaign.missions[0].storyCampaign = 1;
    // Filled with 3 so that the zeros after the click show that turning the crew choice on clears
    // the settings.
    for (uint16_t& s : m.castSettings) s = 3;
    click(c, 106);
    EXPECT_EQ(m.crewChoice, 1);
    for (uint16_t s : m.castSettings) EXPECT_EQ(s, 0);
    // The settings do not answer while the crew choice is on; its slider does.
    click(c, 1002);
    EXPECT_EQ(m.castSettings[2], 0);
    int32_t value = 99, low = 0, high = 0;
    slide(c, 100, 1, &value, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 60);
    // The crew choice runs from 1 to 60, so 75 is held at 60. 0 is outside the slider's range
    // because it means the choice is off.
    value = 75;
    slide(c, 100, 2, &value);
    EXPECT_EQ(m.crewChoice, 60);
    click(c, 106);
    EXPECT_EQ(m.crewChoice, 0);
    for (uint16_t s : m.castSettings) EXPECT_EQ(s, 0);
    // 126's option flags.
    enter(126);
    c = tableScreenControls(126);
    // Ids 1001 to 1019 match flags 1 to 19 directly, without the shift between row and index seen
    // in the trade table.
    for (int32_t k = 1; k <= 19; ++k) click(c, 1000 + k);
    for (int32_t k = 1; k <= 19; ++k) EXPECT_EQ(m.optionFlags[k], 1) << k;
    EXPECT_EQ(m.optionFlags[20], 0);
    click(c, 1019);
    EXPECT_EQ(m.optionFlags[19], 0);
}

TEST_F(MissionTableTest, StoredMissionComesBackAndItsCampaignPassesTheLoadCheck) {
    MissionManager& m = gMissionManager;
    m.campaign.missionCount = 1;
    m.campaign.missions[0].id = 1;
    m.campaign.missions[0].mapIndex = -1;
    std::strcpy(m.campaign.missions[0].mapName, "sample");
    m.activateMission(0);
    gScenarioEditor.editedMission = 0;
    gMissionEditor.enterEventList();
    // One event made through the editor's own operations.
    click(eventListControls(), 8);
    gMissionEditor.enterEventEditor();
    LayoutControl* ed = eventEditorControls();
    // One step of the due hour, from 0 to the 1 checked in the stored record.
    click(ed, -502);
    gMissionEditor.clickCondition(CONDITION_ALWAYS);
    gMissionEditor.clickAction(ACTION_CREDITS);
    // Each click adds 1000 credits, so five make the 5000 stored as the action's value; 15 then
    // closes the dialog.
    for (int32_t k = 0; k < 5; ++k) clickDialog(-500);
    clickDialog(15);
    click(ed, 12);
    click(ed, 15);
    gMainDialogWindow.open(510);
    clickDialog(-601);
    clickDialog(15);
    m.availabilitySettings[2] = 2;
    // Stores the live mission into the campaign record. The edits above changed only the live
    // tables, so anything set after this click would be missing from the record.
    click(eventListControls(), 6);
    // A copy, not a reference, so activating the mission again cannot change what the result is
    // compared with.
    const MissionRecord stored = m.campaign.missions[0];
    EXPECT_EQ(stored.eventCount, 1u);
    EXPECT_EQ(stored.events[0].actionValue, 5000);
    EXPECT_EQ(stored.events[0].dueHour, 1);
    EXPECT_EQ(stored.events[0].missionFlag, 1);
    // The cast reads the stored 16 bits with their sign: 65436 is -100.
    EXPECT_EQ(static_cast<int16_t>(stored.grant), -100);
    // Back into the live mission unchanged.
    std::memset(m.events, 0, sizeof m.events);
    // Events and count are emptied first, so what is found after activation must have come from
    // the campaign record.
    m.eventCount = 0;
    m.activateMission(0);
    EXPECT_EQ(std::memcmp(&m.events[0], &stored.events[0], sizeof(MissionEvent)), 0);
    EXPECT_EQ(m.availabilitySettings[2], 2);
    EXPECT_EQ(m.periodicGrant, -100);
    // The file's bytes read back identical and need no repair.
    const std::vector<uint8_t> bytes = support::campaignFileBytes(m.campaign);
    // The check may repair the record it is given, so it works on a copy. A result of 0 and a copy
    // still equal to the original together show that nothing was changed.
    CampaignRecord copy = m.campaign;
    EXPECT_EQ(checkCampaignRecord(copy), 0);
    EXPECT_EQ(std::memcmp(&copy, &m.campaign, sizeof copy), 0);
    ASSERT_TRUE(m.loadCampaignFromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(support::campaignFileBytes(m.campaign), bytes);
}

TEST_F(MissionTableTest, HostileValuesAreDrawnAndEditedWithinTheTables) {
    MissionManager& m = gMissionManager;
    MissionEvent e = missionEvent({}, 43, -7);
    const uint16_t types[] = {0, 45, 65535, 12, 23, 31, 14, 2, 24, 40};
    for (int32_t j = 0; j < EVENT_CONDITIONS; ++j) {
        e.conditions[j].type = types[j];
        e.conditions[j].first = j == 3 ? static_cast<int32_t>(0xFFFFFFFFu) : 2147483647;
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int literal.
        e.conditions[j].second = -2147483647 - 1;
        e.conditions[j].setThird(j == 4 ? -2147483647 - 1 : 2147483647);
    }
    e.requiredCount = 32767;
    e.dueDay = -32768;
    e.dueHour = 32767;
    e.missionFlag = 32767;
    for (int16_t& w : e.actionList) w = -32768;
    // The variants share the extreme conditions and differ in their action, so the drawing of
    // several kinds of action meets the same values.
    MissionEvent zero = e;
    zero.action = 0;
    MissionEvent prices = e;
    prices.action = ACTION_PRICES;
    prices.actionValue = 2147483647;
    MissionEvent message = e;
    message.action = ACTION_MESSAGE;
    message.actionList[2] = 300;
    setEvents({e, zero, prices, message});
    m.eventCount = 4;
    m.missionVideoCount = 5000;
    m.messageSpeechCount = 5000;
    // The counts here are far larger than the arrays behind them, so drawing and scrolling must
    // keep to the real table sizes and not to these numbers.
    m.availabilityRowCount = 100000;
    m.landscapeTheme = -5;
    for (uint16_t& s : m.castSettings) s = 65535;
    for (uint16_t& s : m.availabilitySettings) s = 9;
    gMissionEditor.enterEventList();
    gGameMode.state = 102;
    gMissionEditor.hoveredRow = 0;
    drawAll(eventListControls());
    // Late controls depend on the hovered row, so they are drawn once for each of the four events.
    for (int32_t row = 0; row < 4; ++row) {
        gMissionEditor.hoveredRow = row;
        for (LayoutControl* c = eventListControls(); c->op != OP_END; ++c)
            if ((c->op & CONTROL_LATE) != 0 && c->draw != nullptr) c->draw(0);
    }
    gMissionEditor.eventListFrame();
    for (int32_t event = 0; event < 4; ++event) {
        SCOPED_TRACE(event);
        gMissionEditor.editedEvent = event;
        gMissionEditor.enterEventEditor();
        gGameMode.state = 103;
        drawAll(eventEditorControls());
        gMissionEditor.eventEditorFrame();
        for (int32_t dialog = 500; dialog <= 539; ++dialog) {
            if (dialog == 506 || dialog == 511 || dialog == 515) continue;
            for (int32_t j = 0; j < EVENT_CONDITIONS; ++j) {
                gMissionEditor.editedCondition = j;
                // The handlers clicked in the previous round may have changed the event, so the
                // editor's working state is prepared again before each dialog opens.
                gMissionEditor.prepareEventEditor();
                if (!gMainDialogWindow.open(dialog)) continue;
                ScreenLayout* layout = gMainDialogWindow.shown.layout;
                ASSERT_NE(layout, nullptr) << dialog;
                drawMissionEditorDialog(0, 0, 600, 500);
                drawAll(layout->controls);
                for (LayoutControl* c = layout->controls; c->op != OP_END; ++c) {
                    // 15 finishes a dialog, which would end the walk through its controls halfway;
                    // the other handlers run while it is still open.
                    if (c->id == 15 || c->id == 17) continue;
                    if (c->handler != nullptr) c->handler(c->id);
                }
            }
            gMainDialogWindow.open(-1);
        }
    }
    for (int32_t state : {107, 108, 114, 116, 126}) {
        enter(state);
        drawAll(tableScreenControls(state));
        gMissionEditor.tableScreenFrame(state);
        for (LayoutControl* c = tableScreenControls(state); c->op != OP_END; ++c)
            if (c->handler != nullptr && c->id != 15) c->handler(c->id);
    }
    // Nothing was written past the event count.
    EXPECT_EQ(m.eventCount, 4u);
    // The first slot behind the four events. An edit that wrote one entry too far would show here.
    EXPECT_EQ(m.events[4].action, 0);
}

}  // namespace
