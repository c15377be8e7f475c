// The event editor (state 103): one event's day and hour, its conditions
// switched on and off, its action chosen, the mission flag it raises. The
// live event changes in place; there is no undo.
#include <array>
#include <cstring>

#include "app/game_mode.h"
#include "app/input.h"
#include "editor/mission_editor.h"
#include "editor/mission_editor_draw.h"
#include "gfx/text_drawer.h"
#include "screens/front_end.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

namespace {

// Row controls carry this base plus their visible row, so subtracting it gives the row back: id
// 1003 is the fourth condition row. The bases and the negative stepper and arrow ids must stay
// apart from the small button ids.
constexpr int32_t CONDITION_FIRST = 1000;
constexpr int32_t ACTION_FIRST = 2000;
constexpr int32_t BUTTON_FLAG = 12;
// This id and BUTTON_DONE are also the EDITOR_LABELS numbers of their captions, through the
// default case of drawEventEditorControl. Changing one of them changes the text on the button.
constexpr int32_t BUTTON_DELETE = 14;
constexpr int32_t BUTTON_DONE = 15;
constexpr int32_t DAY_UP = -500;
constexpr int32_t DAY_DOWN = -501;
constexpr int32_t HOUR_UP = -502;
constexpr int32_t HOUR_DOWN = -503;
constexpr int32_t ROW_HEIGHT = 24;
// The goods kind a fresh price event starts with.
constexpr int32_t FIRST_PRICE_KIND = 3;

// fillEventEditor writes CONDITION_ROWS + ACTION_ROWS + 13 controls and one empty record, so with
// 44 places the two row counts may add up to 30 at the most.
std::array<LayoutControl, 44> gEventEditor;

void handleEventEditor(int32_t id) { gMissionEditor.eventEditorHandler(id); }

// Answers the scroll bars of both lists: id 0 is the conditions, the other id the actions. Ops 1
// and 4 report range and position, 2 and 3 take a new position, 5 and 6 move by one.
void eventEditorScrollBars(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MissionEditor& m = gMissionEditor;
    // A reference, so the cases below change the member itself, which the row drawing and the
    // click handler read.
    int32_t& scroll = id == 0 ? m.conditionScroll : m.actionScroll;
    const int32_t last = id == 0 ? CONDITION_SCROLL_LAST : ACTION_SCROLL_LAST;
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = last;
        *value = scroll;
        break;
    case 2:
    // A dragged value is held to 0..last: -3 becomes 0, and last + 2 becomes last.
    case 3: scroll = *value < 0 ? 0 : (*value > last ? last : *value); break;
    case 5: if (scroll > 0) --scroll; break;
    case 6: if (scroll < last) ++scroll; break;
    case 7: *value = id == 0 ? 16 : 9; break;
    default: break;
    }
}

// Draws one visible row of the condition list. White marks a condition the event has, with its
// values after the name; the others are grey, or take the hover colour.
void drawConditionRow(int32_t r) {
    MissionEditor& m = gMissionEditor;
    const MissionEvent* e = m.editedEventRecord();
    // Types count from 1: scroll 3 and row 2 show type 6. eventEditorHandler does the same sum for
    // a click, so the two must change together.
    const int32_t t = m.conditionScroll + r + 1;
    if (e == nullptr || t > CONDITION_TYPE_LAST) return;
    const bool hovered = (gCurrentControl.state & 1) != 0 && !gMainDialogWindow.isShowing();
    // Kept for eventEditorFrame, which passes it to the list box and then resets it to -1.
    if (hovered) m.hoveredConditionRow = r;
    const int32_t entry = m.conditionEntryIndex[t];
    const uint32_t colour = entry >= 0 ? EDITOR_WHITE : (hovered ? EDITOR_HOVERED : EDITOR_GREY);
    const int32_t x = gCurrentControl.x + 8;
    const int32_t y = gCurrentControl.y + 5;
    const int32_t end = editorLabel(CONDITION_NAMES, t, x, y, 0, colour);
    // The entry is an index into the event's conditions, so it is checked against the array's size
    // before use. The summary starts 6 pixels after the end of the name.
    if (entry >= 0 && entry < EVENT_CONDITIONS) editorPieces(conditionEditorSummary(e->conditions[entry]), end + 6, y, colour);
}

// Works like drawConditionRow, but an event has a single action, so the current row is found by
// comparing types and needs no index table.
void drawActionRow(int32_t r) {
    MissionEditor& m = gMissionEditor;
    const MissionEvent* e = m.editedEventRecord();
    const int32_t t = m.actionScroll + r + 1;
    if (e == nullptr || t > ACTION_TYPE_LAST) return;
    const bool hovered = (gCurrentControl.state & 1) != 0 && !gMainDialogWindow.isShowing();
    if (hovered) m.hoveredActionRow = r;
    const bool current = e->action == t;
    const uint32_t colour = current ? EDITOR_WHITE : (hovered ? EDITOR_HOVERED : EDITOR_GREY);
    const int32_t x = gCurrentControl.x + 8;
    const int32_t y = gCurrentControl.y + 5;
    const int32_t end = editorLabel(ACTION_NAMES, t, x, y, 0, colour);
    if (current) editorText(actionEditorValue(*e).c_str(), end + 6, y, 0, colour);
}

void drawEventEditorControl(int32_t id) {
    MissionEditor& m = gMissionEditor;
    if (id >= CONDITION_FIRST && id < CONDITION_FIRST + CONDITION_ROWS) {
        drawConditionRow(id - CONDITION_FIRST);
        return;
    }
    if (id >= ACTION_FIRST && id < ACTION_FIRST + ACTION_ROWS) {
        drawActionRow(id - ACTION_FIRST);
        return;
    }
    switch (id) {
    case DAY_UP:
    case DAY_DOWN:
    case HOUR_UP:
    case HOUR_DOWN: {
        if (gMainDialogWindow.isShowing()) return;
        const int32_t press = stepperPress(id == DAY_UP || id == HOUR_UP);
        // Day buttons share pressA and hour buttons share pressB, one state for each up and down
        // pair.
        int32_t& state = (id == DAY_UP || id == DAY_DOWN) ? m.pressA : m.pressB;
        // Zero is not stored, because the idle button of a pair would otherwise wipe out the press
        // its partner has just recorded. eventEditorFrame does the clearing.
        if (press != 0) state = press;
        return;
    }
    case BUTTON_FLAG: {
        const MissionEvent* e = m.editedEventRecord();
        // The caption follows the live event: text 13 while it has a mission flag, text 12 while
        // it has none.
        const bool raised = e != nullptr && e->missionFlag != 0;
        editorButton(gTextDrawer.getString(EDITOR_LABELS, raised ? 13 : 12), false, 0);
        return;
    }
    default: editorButton(gTextDrawer.getString(EDITOR_LABELS, id), false, 0); return;
    }
}

LayoutControl stepper(int32_t id, int32_t x, int32_t y) {
    return drawnControl(KIND_REPEAT_BUTTON, x, y, 36, 19, id, handleEventEditor, drawEventEditorControl);
}

void fillEventEditor() {
    size_t n = 0;
    LayoutControl* a = gEventEditor.data();
    // Rows sit 24 pixels apart from y 92, so row 2 starts at 140. The same k goes into the id,
    // which ties position, drawing and click together.
    for (int32_t k = 0; k < CONDITION_ROWS; ++k) {
        a[n++] = drawnControl(KIND_BUTTON, 35, 92 + ROW_HEIGHT * k, 300, ROW_HEIGHT, CONDITION_FIRST + k,
                              handleEventEditor, drawEventEditorControl);
    }
    for (int32_t k = 0; k < ACTION_ROWS; ++k) {
        a[n++] = drawnControl(KIND_BUTTON, 435, 92 + ROW_HEIGHT * k, 300, ROW_HEIGHT, ACTION_FIRST + k,
                              handleEventEditor, drawEventEditorControl);
    }
    a[n++] = drawnControl(KIND_BUTTON, 640, 560, 140, 27, BUTTON_DONE, handleEventEditor, drawEventEditorControl);
    a[n++] = drawnControl(KIND_BUTTON, 20, 560, 140, 27, BUTTON_DELETE, handleEventEditor, drawEventEditorControl);
    a[n++] = drawnControl(KIND_BUTTON, 460, 380, 280, 27, BUTTON_FLAG, handleEventEditor, drawEventEditorControl);
    // The ids 0 and 1 of the two scroll bars are what eventEditorScrollBars uses to pick its list.
    a[n++] = editorScrollBarControl(0, 335, 104, 27, 384, eventEditorScrollBars);
    a[n++] = editorArrowControl(-100, 335, 76, 14, handleEventEditor);
    a[n++] = editorArrowControl(-101, 335, 488, 15, handleEventEditor);
    a[n++] = editorScrollBarControl(1, 735, 104, 27, 216, eventEditorScrollBars);
    a[n++] = editorArrowControl(-200, 735, 76, 14, handleEventEditor);
    a[n++] = editorArrowControl(-201, 735, 320, 15, handleEventEditor);
    a[n++] = stepper(DAY_UP, 510, 10);
    a[n++] = stepper(DAY_DOWN, 510, 29);
    a[n++] = stepper(HOUR_UP, 710, 10);
    a[n++] = stepper(HOUR_DOWN, 710, 29);
    // The table is handed out as a bare pointer without a length, so an empty record follows the
    // last control.
    a[n] = LayoutControl{};
}

// Another action's values must not be read by the new one: the whole
// action area goes, from the value to the marker number.
void clearActionArea(MissionEvent& e) {
    e.actionValue = 0;
    e.missionFlag = 0;
    std::memset(e.actionList, 0, sizeof e.actionList);
    std::memset(e.unused400, 0, sizeof e.unused400);
    e.repeatCount = 0;
    e.repeatInterval = 0;
    e.markerNumber = 0;
}

}  // namespace

LayoutControl* eventEditorControls() { return gEventEditor.data(); }

void fillEventEditorControls() { fillEventEditor(); }

// A condition type whose dialog number is 0 has no values to set, and nothing opens.
void openConditionDialog(int32_t type) {
    const int32_t dialog = conditionDialog(type);
    if (dialog == 0) return;
    // The number list is refilled before its dialog opens, so that the dialog starts from the full
    // list.
    if (dialog == 516) gMissionEditor.rebuildNumberList();
    gMainDialogWindow.open(dialog);
}

void openActionDialog(int32_t type) {
    const int32_t dialog = actionDialog(type);
    if (dialog == 0) return;
    MissionEditor& m = gMissionEditor;
    if (dialog == 505) m.rebuildNumberList();
    // These dialogs share tableScroll with the table screens, so a position left by another table
    // is reset first.
    if (dialog == 503 || dialog == 504 || dialog == 521) m.tableScroll = 0;
    if (dialog == 523) m.prepareEventEditor();
    gMainDialogWindow.open(dialog);
}

// Rebuilds the map from condition type to the event's slot, -1 where the type is absent. Drawing
// and clicks rely on this map and not on the event, so it must run after each change of a
// condition's type. Without an event every type reads as absent.
void MissionEditor::refreshEntryIndex() {
    conditionEntryIndex[0] = -1;
    // The flags are filled again only if the event has a mission flags condition; without this
    // clearing, those of the event edited before would remain.
    std::memset(maskFlags, 0, sizeof maskFlags);
    const MissionEvent* e = editedEventRecord();
    for (int32_t t = 1; t <= CONDITION_TYPE_LAST; ++t) conditionEntryIndex[t] = e != nullptr ? e->findConditionOfType(t) : -1;
    const int32_t mask = conditionEntryIndex[CONDITION_MISSION_FLAGS];
    if (e != nullptr && mask >= 0) e->conditions[mask].expandMask(maskFlags);
}

// Entry k holds k + 1, so the list runs from 1 to NUMBER_LIST_SIZE.
void MissionEditor::rebuildNumberList() {
    for (int32_t k = 0; k < NUMBER_LIST_SIZE; ++k) numberList[k] = k + 1;
    numberCount = NUMBER_LIST_SIZE;
}

void MissionEditor::enterEventEditor() {
    conditionScroll = 0;
    actionScroll = 0;
    hoveredConditionRow = -1;
    hoveredActionRow = -1;
    pressA = 0;
    pressB = 0;
    // The event list picks editedEvent before it requests this state, so the index table still
    // describes the earlier event until this call.
    refreshEntryIndex();
    loadScreenBackground("starfield_screen_5.tgx");
}

void MissionEditor::redrawEventEditor() {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
    setWorkAreaOrigin();
}

// Paints the background first, then captions, list frames and steppers. It uses the hover rows and
// presses that the controls recorded, and clears them at the end so that they must be reported
// afresh.
void MissionEditor::eventEditorFrame() {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    const bool dialog = gMainDialogWindow.isShowing();
    editorLabel(EDITOR_LABELS, 9, ox + 10, oy + 15, 0, EDITOR_WHITE);
    editorLabel(EDITOR_LABELS, 10, ox + 50, oy + 55, 300, EDITOR_WHITE);
    editorLabel(EDITOR_LABELS, 11, ox + 450, oy + 55, 300, EDITOR_WHITE);
    if (dialog) {
        hoveredConditionRow = -1;
        hoveredActionRow = -1;
    }
    const MissionEvent* e = editedEventRecord();
    // Turns the action type into a visible row: action 5 at scroll 2 is row 2. A row scrolled out
    // of view is passed on as -1.
    const int32_t currentRow = e != nullptr ? e->action - 1 - actionScroll : -1;
    editorListBox(ox + 35, oy + 80, 300, CONDITION_ROWS, -1, hoveredConditionRow);
    editorListBox(ox + 435, oy + 80, 300, ACTION_ROWS, currentRow >= 0 && currentRow < ACTION_ROWS ? currentRow : -1,
                  hoveredActionRow);
    const int32_t dayPress = dialog ? 0 : pressA;
    const int32_t hourPress = dialog ? 0 : pressB;
    editorLabel(TIME_LABELS, 56, ox + 445, oy + 21, -1, EDITOR_WHITE);
    editorStepperFrame(ox + 450, oy + 15, 56, dayPress);
    editorLabel(TIME_LABELS, 57, ox + 645, oy + 21, -1, EDITOR_WHITE);
    editorStepperFrame(ox + 650, oy + 15, 56, hourPress);
    if (e != nullptr) {
        editorNumber(e->dueDay, ox + 503, oy + 21, -1, EDITOR_WHITE);
        editorNumber(e->dueHour, ox + 703, oy + 21, -1, EDITOR_WHITE);
        if (e->missionFlag != 0) {
            const char* raised = gTextDrawer.getString(EDITOR_LABELS, 7);
            const int32_t width = gTextDrawer.measureString(raised, EDITOR_FONT);
            // Half the measured width is taken off, so a text 100 pixels wide starts at 538 and is
            // centred on 588. The flag's number follows it and is not part of the centring.
            const int32_t end = editorText(raised, ox + 588 - width / 2, oy + 420, 0, EDITOR_WHITE);
            editorNumber(e->missionFlag, end + 6, oy + 420, 0, EDITOR_WHITE);
        }
    }
    hoveredConditionRow = -1;
    hoveredActionRow = -1;
    if (!dialog) {
        pressA = 0;
        pressB = 0;
    }
}

// A click on an absent condition adds it and opens its dialog. On a present one it opens the
// dialog again, or removes the condition if its type has no dialog.
void MissionEditor::clickCondition(int32_t t) {
    MissionEvent* e = editedEventRecord();
    if (e == nullptr || t < 1 || t > CONDITION_TYPE_LAST) return;
    clickedConditionType = t;
    const int32_t existing = conditionEntryIndex[t];
    if (existing < 0) {
        // With no free slot left the click adds nothing, and requiredCount stays as it was.
        const int32_t j = e->findFreeCondition();
        if (j < 0) return;
        EventCondition& c = e->conditions[j];
        c.type = static_cast<uint16_t>(t);
        c.first = 0;
        c.second = 0;
        // The count moves with the conditions, up here and down on removal, so adding and then
        // removing one leaves it unchanged.
        ++e->requiredCount;
        editedCondition = j;
        // The index table has to know the new slot before the dialog opens on it.
        refreshEntryIndex();
        openConditionDialog(t);
        return;
    }
    editedCondition = existing;
    if (conditionDialog(t) == 0) {
        // Only the type is emptied and no slot moves, so the other conditions keep their indexes.
        e->conditions[existing].type = CONDITION_EMPTY;
        --e->requiredCount;
        refreshEntryIndex();
        return;
    }
    openConditionDialog(t);
}

void MissionEditor::clickAction(int32_t t) {
    MissionEvent* e = editedEventRecord();
    if (e == nullptr || t < 1 || t > ACTION_TYPE_LAST) return;
    // Clicking the current action again skips the clearing, so its values survive and the dialog
    // opens on them.
    if (t != e->action) {
        clearActionArea(*e);
        if (t == ACTION_PRICES) {
            const GoodsKindRow& row = goodsKindRow(FIRST_PRICE_KIND);
            // A new price event starts from the present figures of its goods kind: buying and
            // selling price in the first two places of the list, the trade pair in the next two.
            e->actionValue = FIRST_PRICE_KIND;
            e->actionList[0] = static_cast<int16_t>(row.buyPrice);
            e->actionList[1] = static_cast<int16_t>(row.sellPrice);
            e->actionList[2] = static_cast<int16_t>(gMissionManager.tradePairs[FIRST_PRICE_KIND][0]);
            e->actionList[3] = static_cast<int16_t>(gMissionManager.tradePairs[FIRST_PRICE_KIND][1]);
        }
    }
    e->action = static_cast<uint16_t>(t);
    openActionDialog(t);
}

// Takes the clicks of the whole screen. They are ignored while a dialog is showing, and also when
// editedEvent names no live event.
void MissionEditor::eventEditorHandler(int32_t id) {
    if (gMainDialogWindow.isShowing()) return;
    MissionEvent* e = editedEventRecord();
    if (e == nullptr) return;
    if (id >= CONDITION_FIRST && id < CONDITION_FIRST + CONDITION_ROWS) {
        clickCondition(conditionScroll + id - CONDITION_FIRST + 1);
        return;
    }
    if (id >= ACTION_FIRST && id < ACTION_FIRST + ACTION_ROWS) {
        clickAction(actionScroll + id - ACTION_FIRST + 1);
        return;
    }
    switch (id) {
    // Works as a switch: any flag but 0 is cleared, and 0 is replaced by a number from
    // findFreeEventId.
    case BUTTON_FLAG: e->missionFlag = static_cast<int16_t>(e->missionFlag != 0 ? 0 : gMissionManager.findFreeEventId()); break;
    case BUTTON_DELETE:
        // The screen is left in the same step, since editedEvent no longer stands for the event
        // that was being shown.
        gMissionManager.deleteEvent(editedEvent);
        gGameMode.requestState(102, 0);
        break;
    case BUTTON_DONE:
        // An event finished with a count of 0 gets the always condition in its first slot and a
        // count of 1, so it does not leave by this button without a requirement.
        if (e->requiredCount == 0) {
            e->conditions[0].type = CONDITION_ALWAYS;
            e->requiredCount = 1;
        }
        gGameMode.requestState(102, 0);
        // Uses up the click so that it does not carry over to the event list, which comes next.
        gMouseInput.consumeClicks();
        break;
    // Day and hour go straight into the live event. Its place in the list changes later, when
    // enterEventList sorts by time.
    case DAY_UP: e->dueDay = static_cast<int16_t>(steppedValue(e->dueDay, 1, 0, EVENT_DAY_LAST)); break;
    case DAY_DOWN: e->dueDay = static_cast<int16_t>(steppedValue(e->dueDay, -1, 0, EVENT_DAY_LAST)); break;
    case HOUR_UP: e->dueHour = static_cast<int16_t>(steppedValue(e->dueHour, 1, 0, EVENT_HOUR_LAST)); break;
    case HOUR_DOWN: e->dueHour = static_cast<int16_t>(steppedValue(e->dueHour, -1, 0, EVENT_HOUR_LAST)); break;
    // The arrows stop at the same limits as the scroll bar, which keeps the row sums within the
    // type range.
    case -100: if (conditionScroll > 0) --conditionScroll; break;
    case -101: if (conditionScroll < CONDITION_SCROLL_LAST) ++conditionScroll; break;
    case -200: if (actionScroll > 0) --actionScroll; break;
    case -201: if (actionScroll < ACTION_SCROLL_LAST) ++actionScroll; break;
    default: break;
    }
}
