#include "ui/state_layouts.h"

#include <array>
#include <iterator>

#include "editor/campaign_editor.h"
#include "editor/editor_map_list.h"
#include "editor/map_editor.h"
#include "editor/mission_editor.h"
#include "ui/dialog_callbacks.h"
#include "ui/developer_screen.h"
#include "ui/help_layouts.h"
#include "ui/hover_hint.h"
#include "ui/popup_menus.h"
#include "screens/edge_scroll_view.h"
#include "screens/front_end_layouts.h"
#include "screens/in_game_screens.h"
#include "screens/main_bar.h"
#include "screens/map_clicks.h"
#include "session/briefing_screen.h"

namespace {

struct StateLayoutSource {
    int32_t state;
    // The screen's controls, or null for a layout with no records.
    LayoutControl* controls;
};

// The game screen: the map handlers, the edge scroll and the hint's expiry
// run every frame; with the interface hidden (sub-state 60) the walk stops
// before the main bar, the minimap and the hint drawers.
std::array<LayoutControl, 13 + MAIN_BAR_RECORDS> gGameScreenControls;
// The game with a structure's side panel.
std::array<LayoutControl, 5> gDetailScreenControls;
// The map editor: the tool menu's clicks, the editor's map handler and
// wheel, the finish, the placement handlers, the edge scroll, the minimap.
std::array<LayoutControl, 11> gMapEditorControls;

// In the table's order. States 3, 10, 11, 26-30, 48 and 49 have an empty
// layout each. So have the screens for which the game defines no controls:
// the credits (45), which leave on a press in their frame callback, and the
// plain-background screens 109, 110, 112, 120 and 122, which nothing in the
// game leads to.
const StateLayoutSource STATE_LAYOUT_SOURCES[] = {
    {3, nullptr},   {14, gGameScreenControls.data()},
    {16, gDetailScreenControls.data()},  {22, gHelpScreenControls.data()},  {10, nullptr},  {11, nullptr},
    {12, gMapEditorControls.data()},  {26, nullptr},  {27, nullptr},  {28, nullptr},  {29, nullptr},  {30, nullptr},
    {45, nullptr},  {48, nullptr},  {49, nullptr},  {106, mainScreenControls()}, {109, nullptr}, {100, briefingControls()},
    {125, briefingInGameControls()}, {104, winScreenControls()}, {105, loseScreenControls()}, {101, mapSelectionControls()}, {102, eventListControls()}, {103, eventEditorControls()},
    {107, tableScreenControls(107)}, {108, tableScreenControls(108)}, {114, tableScreenControls(114)},
    {116, tableScreenControls(116)}, {126, tableScreenControls(126)}, {110, nullptr},
    {117, editorChoiceControls()}, {112, nullptr}, {113, campaignEditorControls()}, {115, campaignMapControls()}, {118, demoPlanetControls()},
    {119, crewChoiceControls()},
    {120, nullptr}, {121, playScreenControls()}, {122, nullptr}, {123, newMapSizeControls()}, {124, newMapNameControls()},
};
constexpr size_t STATE_LAYOUT_COUNT = std::size(STATE_LAYOUT_SOURCES);

std::array<LayoutControl, STATE_LAYOUT_COUNT> gEmptyArrays;
std::array<ScreenLayout, STATE_LAYOUT_COUNT> gStateLayouts;
// The pairs, the developer screen's pair and the end pair.
std::array<StateLayoutPair, STATE_LAYOUT_COUNT + 2> gPairs;

constexpr int32_t SUBSTATE_INTERFACE_HIDDEN = 60;

LayoutControl perFrame(ControlHandler handler) {
    LayoutControl c;
    c.op = KIND_PER_PASS;
    c.handler = handler;
    return c;
}

// An empty record of the list: nothing runs there.
LayoutControl emptyRecord() { return perFrame(nullptr); }

// Runs every frame, scrolling or not: it samples the frame time too.
LayoutControl edgeScroll() {
    return perFrame([](int32_t) { scrollViewByEdge(); });
}

void fillGameScreenControls() {
    LayoutControl stop;
    stop.op = OP_SUBSTATE_STOP;
    stop.id = SUBSTATE_INTERFACE_HIDDEN;
    LayoutControl minimap = drawnControl(KIND_REPEAT_BUTTON, MINIMAP_X, MINIMAP_Y, MINIMAP_WIDTH, MINIMAP_HEIGHT,
                                         MINIMAP_CONTROL_ID, onMinimapClick, drawMinimapControl);
    LayoutControl hint = drawnControl(KIND_PER_PASS | CONTROL_LATE, 0, 0, 0, 0, 0, nullptr, drawHoverHintControl);
    gGameScreenControls = {emptyRecord(),
                           perFrame(handleGameMapClick),
                           perFrame(handleCorridorDrag),
                           perFrame(handlePlacementClick),
                           perFrame(handleDeleteClick),
                           emptyRecord(),
                           edgeScroll(),
                           perFrame(tickHoverHintControl),
                           stop};
    const size_t bar = 9;
    fillMainBarGroup(&gGameScreenControls[bar]);
    gGameScreenControls[bar + MAIN_BAR_RECORDS] = minimap;
    gGameScreenControls[bar + MAIN_BAR_RECORDS + 1] = hint;
    gGameScreenControls[bar + MAIN_BAR_RECORDS + 2] =
        drawnControl(KIND_PER_PASS | CONTROL_LATE, 0, 0, 0, 0, 0, nullptr, drawMainBarHint);
    gDetailScreenControls = {perFrame(leaveDetailOnClick), perFrame(handleGameMapClick), emptyRecord(), edgeScroll(),
                             LayoutControl{}};
}

void fillMapEditorControls() {
    LayoutControl leave;
    leave.op = OP_LEAVE_CALLBACK;
    leave.handler = [](int32_t) { gMapEditor.restoreLocalPlayer(); };
    LayoutControl tools = drawnControl(KIND_PER_PASS, 0, 160, 200, 440, 0, forwardClickToMenuB, nullptr);
    LayoutControl minimap = drawnControl(KIND_REPEAT_BUTTON, 9, 9, 146, 146, MINIMAP_CONTROL_ID, onMinimapClick,
                                         drawMinimapControl);
    gMapEditorControls = {leave,
                          tools,
                          perFrame(handleEditorMapClick),
                          perFrame(stepEditorToolByWheel),
                          perFrame(finishEditorWhenDrained),
                          perFrame(handlePlacementClick),
                          perFrame(handleCorridorDrag),
                          edgeScroll(),
                          minimap,
                          LayoutControl{},
                          LayoutControl{}};
}

}  // namespace

void buildScreenLayouts() {
    fillGameScreenControls();
    fillMapEditorControls();
    fillMapSelectionControls();
    fillCampaignEditorControls();
    fillHelpScreenControls();
    fillFrontEndControls();
    fillMissionScreenControls();
    fillMissionEditorControls();
    size_t n = 0;
    for (const StateLayoutSource& source : STATE_LAYOUT_SOURCES) {
        gEmptyArrays[n] = LayoutControl{};
        LayoutControl* controls = source.controls != nullptr ? source.controls : &gEmptyArrays[n];
        gStateLayouts[n].build(controls);
        gPairs[n] = StateLayoutPair{source.state, &gStateLayouts[n]};
        ++n;
    }
    gPairs[n++] = StateLayoutPair{DEVELOPER_SCREEN_STATE, buildDeveloperScreenLayout()};
    gPairs[n] = StateLayoutPair{};
    buildDialogLayouts();
}

const StateLayoutPair* stateLayoutTable() { return gPairs.data(); }

ScreenLayout* stateLayout(int32_t state) {
    for (const StateLayoutPair* pair = gPairs.data(); pair->state != -1; ++pair) {
        if (pair->state == state) return pair->layout;
    }
    return nullptr;
}
