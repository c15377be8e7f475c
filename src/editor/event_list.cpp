// The event list (state 102): the live mission's events by due time, the
// way into the event editor, the table screens and the mission settings,
// and back to the campaign editor with the mission stored.
#include <array>

#include "app/game_mode.h"
#include "app/input.h"
#include "editor/mission_editor.h"
#include "editor/mission_editor_draw.h"
#include "editor/scenario_editor.h"
#include "app/display.h"
#include "gfx/text_drawer.h"
#include "screens/front_end.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

// The one editor object, shared by the event list and the event editor. editedEvent, set here in
// the list, tells the editor which event to work on.
MissionEditor gMissionEditor;

namespace {

constexpr int32_t ROW_FIRST = 1000;
// The row position and height also place the popup in eventConditionPopupBox, so the box stays
// level with its row when they change.
constexpr int32_t ROW_X = 52;
constexpr int32_t ROW_Y = 62;
constexpr int32_t ROW_HEIGHT = 24;
constexpr int32_t POPUP_X = 395;
constexpr int32_t POPUP_WIDTH = 374;

constexpr int32_t BUTTON_NEW = 8;
constexpr int32_t BUTTON_DONE = 6;
constexpr int32_t BUTTON_SETTINGS = 54;

// Pairs a button with the game state it requests. The id is also the button's caption number,
// except for 0.
struct TableButton {
    int32_t id;
    int32_t state;
};
// Button 27 requests state 107, for example. A new table screen needs an entry here and a button
// in fillEventList.
constexpr TableButton TABLE_BUTTONS[] = {{27, 107}, {28, 108}, {49, 114}, {58, 116}, {0, 126}};

// Needs EVENT_LIST_ROWS + 12 controls and an empty record at the end, so 30 places allow 17 rows
// at the most.
std::array<LayoutControl, 30> gEventList;

// The limit is applied while the count is still unsigned, so a very large number becomes
// MISSION_EVENTS and not a negative index.
int32_t liveCount() {
    const uint32_t n = gMissionManager.eventCount;
    return n > MISSION_EVENTS ? MISSION_EVENTS : static_cast<int32_t>(n);
}

// The highest scroll position that still fills the list: three events more than there are rows
// give 3, and a list that fits gives 0.
int32_t listScrollLast() {
    const int32_t last = gMissionEditor.listCount - EVENT_LIST_ROWS;
    return last > 0 ? last : 0;
}

// Counts the filled slots one by one, since removing a condition can leave a gap between the
// others.
int32_t presentConditions(const MissionEvent& e) {
    int32_t n = 0;
    for (const EventCondition& c : e.conditions) n += c.type != CONDITION_EMPTY ? 1 : 0;
    return n;
}

void handleEventList(int32_t id) { gMissionEditor.eventListHandler(id); }

void eventListScrollBar(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MissionEditor& m = gMissionEditor;
    // Worked out anew for each call, because it depends on listCount.
    const int32_t last = listScrollLast();
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = last;
        *value = m.listScroll;
        break;
    case 2:
    case 3: m.listScroll = *value < 0 ? 0 : (*value > last ? last : *value); break;
    case 5: if (m.listScroll > 0) --m.listScroll; break;
    case 6: if (m.listScroll < last) ++m.listScroll; break;
    case 7: *value = 15; break;
    default: break;
    }
}

void drawEventRow(int32_t id) {
    MissionEditor& m = gMissionEditor;
    const int32_t r = id - ROW_FIRST;
    const int32_t e = m.listScroll + r;
    // listCount was taken when the list was entered and liveCount is the present number; a row has
    // to lie within both before its event is read.
    if (r < 0 || r >= EVENT_LIST_ROWS || e >= m.listCount || e >= liveCount()) return;
    const bool hovered = (gCurrentControl.state & 1) != 0;
    // Recorded for drawEventConditionPopup, which shows the conditions of this row.
    if (hovered) m.hoveredRow = r;
    const uint32_t colour = hovered ? EDITOR_HOVERED : EDITOR_WHITE;
    const MissionEvent& event = gMissionManager.events[e];
    const int32_t x = gCurrentControl.x;
    const int32_t y = gCurrentControl.y + 5;
    const int32_t dayEnd = editorLabel(TIME_LABELS, 56, x + 8, y, 0, colour);
    editorNumber(event.dueDay, dayEnd + 4, y, 0, colour);
    // The returned end position lets \":00\" follow the hour directly, so hour 9 reads 9:00.
    const int32_t hourEnd = editorNumber(event.dueHour, x + 80, y, -1, colour);
    editorText(":00", hourEnd, y, 0, colour);
    editorPieces(eventListActionText(event), x + 130, y, colour);
    editorPieces(eventListConditionText(event), x + 350, y, colour);
}

void drawListButton(int32_t id) {
    // Id 0 has its caption in another text group, so it cannot use its id as the text number like
    // the other buttons.
    if (id == 0) {
        editorButton(gTextDrawer.getString(EDITOR_MENU_LABELS, 29), false, 0);
        return;
    }
    editorButton(gTextDrawer.getString(EDITOR_LABELS, id), false, 0);
}

// The conditions of the hovered row's event when it has two or more, on
// a box of their own: the framed panel where the data has its tiles, over
// a plain dark box with a light edge, so that the list's rows never show
// through the lines.
void drawEventConditionPopup(int32_t) {
    MissionEditor& m = gMissionEditor;
    const int32_t row = m.hoveredRow;
    // Read once and cleared at once: the popup goes away as soon as no row reports the mouse over
    // it.
    m.hoveredRow = -1;
    if (row < 0 || row >= EVENT_LIST_ROWS) return;
    const int32_t e = m.listScroll + row;
    if (e >= m.listCount || e >= liveCount()) return;
    const MissionEvent& event = gMissionManager.events[e];
    const int32_t n = presentConditions(event);
    // One condition is already readable in the row itself, so the box appears from two upwards.
    if (n < 2) return;
    const PopupBox box = eventConditionPopupBox(row, n);
    editorBackingBox(box.x, box.y, box.w, box.h);
    editorPanel(8, box.x, box.y, box.w, box.h);
    int32_t line = box.y + 18;
    for (const EventCondition& c : event.conditions) {
        // Empty slots take no line, which matches the count that set the height of the box.
        if (c.type == CONDITION_EMPTY) continue;
        int32_t nameWidth = 0;
        // This type is drawn without its name, so its width stays 0 and the summary starts near
        // the left edge.
        if (c.type != CONDITION_TRAINED_COLONISTS) {
            editorLabel(CONDITION_NAMES, c.type, box.x + 10, line, 0, EDITOR_WHITE);
            nameWidth = gTextDrawer.measureString(gTextDrawer.getString(CONDITION_NAMES, c.type), EDITOR_FONT);
        }
        editorPieces(conditionListSummary(c, 60), box.x + 16 + nameWidth, line, EDITOR_WHITE);
        line += ROW_HEIGHT;
    }
}

// Builds the scroll arrows of both screens. Item 14 goes with the ids that scroll up, item 15 with
// those that scroll down.
LayoutControl arrow(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 27, 28, id, handler, drawEditorArrow);
    c.code = item;
    c.style = STYLE_SPRITE;
    return c;
}

// Has no click handler: position and steps go through the value handler, which owns the scroll
// value.
LayoutControl scrollBar(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ValueHandler handler) {
    LayoutControl c;
    c.op = KIND_VERTICAL_SCROLL_BAR;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.id = id;
    c.valueHandler = handler;
    c.valueDraw = drawEditorScrollBar;
    c.code = 12;
    c.style = STYLE_VALUE;
    return c;
}

void fillEventList() {
    size_t n = 0;
    gEventList[n++] = scrollBar(0, 748, 74, 27, 360, eventListScrollBar);
    for (int32_t k = 0; k < EVENT_LIST_ROWS; ++k) {
        gEventList[n++] = drawnControl(KIND_BUTTON, ROW_X, ROW_Y + ROW_HEIGHT * k, 696, ROW_HEIGHT, ROW_FIRST + k,
                                       handleEventList, drawEventRow);
    }
    auto button = [](int32_t id, int32_t x, int32_t y, int32_t w) {
        return drawnControl(KIND_BUTTON, x, y, w, 27, id, handleEventList, drawListButton);
    };
    gEventList[n++] = button(BUTTON_NEW, 640, 520, 140);
    gEventList[n++] = button(BUTTON_DONE, 640, 560, 140);
    gEventList[n++] = button(BUTTON_SETTINGS, 20, 560, 280);
    gEventList[n++] = button(49, 20, 520, 280);
    gEventList[n++] = button(58, 310, 480, 280);
    gEventList[n++] = button(27, 310, 560, 280);
    gEventList[n++] = button(28, 310, 520, 280);
    gEventList[n++] = button(0, 20, 480, 280);
    gEventList[n++] = arrow(-100, 748, 46, 14, handleEventList);
    gEventList[n++] = arrow(-101, 748, 434, 15, handleEventList);
    // Placed after the rows and marked late, because it needs the hovered row they record and must
    // cover them. It has no size and no handler, so it only draws.
    gEventList[n++] = drawnControl(KIND_PER_PASS | CONTROL_LATE, 0, 0, 0, 0, 0, nullptr, drawEventConditionPopup);
    gEventList[n] = LayoutControl{};
}

}  // namespace

PopupBox eventConditionPopupBox(int32_t row, int32_t conditions) {
    PopupBox box;
    box.x = gLayoutManager.originX + POPUP_X;
    box.w = POPUP_WIDTH;
    // One row height more than the conditions need leaves room for the frame: three conditions
    // give 96 pixels.
    box.h = (conditions + 1) * ROW_HEIGHT;
    box.y = gLayoutManager.originY + ROW_Y + ROW_HEIGHT * row;
    // A box that would pass the bottom of the display is moved up to end there: top 550 and height
    // 72 on 600 lines become top 528.
    if (box.y + box.h > gDisplay.modeHeight) box.y = gDisplay.modeHeight - box.h;
    return box;
}

// Shared with the other screens' layouts.
LayoutControl editorArrowControl(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler) {
    return arrow(id, x, y, item, handler);
}

LayoutControl editorScrollBarControl(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ValueHandler handler) {
    return scrollBar(id, x, y, w, h, handler);
}

// The horizontal counterpart of scrollBar, with a fixed height of 15. The caller brings its own
// drawing function.
LayoutControl editorSliderControl(int32_t id, int32_t x, int32_t y, int32_t w, ValueHandler handler, ValueDraw draw) {
    LayoutControl c;
    c.op = KIND_HORIZONTAL_SCROLL_BAR;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = 15;
    c.id = id;
    c.valueHandler = handler;
    c.valueDraw = draw;
    c.code = 12;
    c.style = STYLE_VALUE;
    return c;
}

LayoutControl* eventListControls() { return gEventList.data(); }

// Builds the control tables of the list, the editor and the table screens together; the pointers
// handed out for them lead to unfilled records until this has run.
void fillMissionEditorControls() {
    fillEventList();
    fillEventEditorControls();
    fillTableScreenControls();
}

// Looks the event up by index on each call and gives null when the index is out of range. Callers
// should not keep the pointer, since sorting or deleting can put another event in its place.
MissionEvent* MissionEditor::editedEventRecord() const {
    if (editedEvent < 0 || editedEvent >= liveCount()) return nullptr;
    return &gMissionManager.events[editedEvent];
}

void MissionEditor::enterEventList() {
    // The scroll stays where the last visit left it.
    listCount = liveCount();
    // Sorting changes the indexes, so an editedEvent set before it may now name a different event.
    // A click on a row sets it again.
    gMissionManager.sortEventsByTime();
    loadScreenBackground("starfield_screen_5.tgx");
}

void MissionEditor::redrawEventList() {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
    setWorkAreaOrigin();
}

// Draws only the background, the title and the list box; the texts of the rows come from their
// controls through drawEventRow.
void MissionEditor::eventListFrame() {
    drawCentredPicture(gFrontEnd.backgroundPicture);
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    editorLabel(EDITOR_LABELS, 0, ox + 10, oy + 15, 0, EDITOR_WHITE);
    editorListBox(ox + ROW_X, oy + 50, 696, EVENT_LIST_ROWS, selectedRow, hoveredRow);
}

void MissionEditor::eventListHandler(int32_t id) {
    if (gMainDialogWindow.isShowing()) return;
    if (id >= ROW_FIRST && id < ROW_FIRST + EVENT_LIST_ROWS) {
        const int32_t r = id - ROW_FIRST;
        if (listScroll + r >= listCount || listScroll + r >= liveCount()) return;
        // selectedRow is a place on the screen, while editedEvent is an index into the events: row
        // 2 at scroll 5 edits event 7.
        selectedRow = r;
        editedEvent = listScroll + r;
        gGameMode.requestState(103, 0);
        return;
    }
    switch (id) {
    case BUTTON_NEW: {
        const int32_t count = liveCount();
        // A full event table leaves the click without effect.
        if (count >= MISSION_EVENTS) return;
        MissionEvent& e = gMissionManager.events[count];
        // The slot is reset first, so that nothing from an earlier event in it reaches the new
        // one.
        e = MissionEvent{};
        e.action = ACTION_NONE;
        // The count has to include the new event before the editor opens, or editedEventRecord
        // would return null for it.
        gMissionManager.eventCount = static_cast<uint32_t>(count + 1);
        editedEvent = count;
        gGameMode.requestState(103, 0);
        return;
    }
    case BUTTON_DONE:
        // The live mission is written back into the campaign's edited mission before the state
        // changes.
        gMissionManager.storeLiveMission(gScenarioEditor.editedMission);
        gGameMode.requestState(113, 0);
        gMainDialogWindow.open(150);
        gScenarioEditor.editingMap = 1;
        return;
    case BUTTON_SETTINGS: gMainDialogWindow.open(510); return;
    case -100:
        if (listScroll > 0) --listScroll;
        return;
    case -101:
        if (listScroll < listScrollLast()) ++listScroll;
        return;
    default: break;
    }
    // Ids that the switch does not handle are looked up here, and an unknown one does nothing. The
    // table screens share one scroll and one hover row, so both are reset before the change.
    for (const TableButton& b : TABLE_BUTTONS) {
        if (b.id != id) continue;
        tableScroll = 0;
        hoveredTableRow = -1;
        gGameMode.requestState(b.state, 0);
    }
}
