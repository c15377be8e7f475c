/*
 * Turns the enter, redraw and per-frame callbacks of the editors' game states into single calls on
 * gScenarioEditor or gMissionEditor, which do the work. The callbacks take no arguments, so the
 * table screens, which share three methods, each pass their state number as a constant.
 */
#include "editor/editor_states.h"

#include "editor/mission_editor.h"
#include "editor/scenario_editor.h"

void enterEditorMapSelectState() { gScenarioEditor.enterMapSelection(); }

void redrawEditorMapSelectState() { gScenarioEditor.redrawMapSelection(); }

void updateEditorMapSelectState() { gScenarioEditor.mapSelectionFrame(); }

// The event list and the event editor have methods of their own, so no state number is passed.
void enterEventListState() {
    gMissionEditor.enterEventList();
}

void redrawEventListState() {
    gMissionEditor.redrawEventList();
}

void updateEventListState() {
    gMissionEditor.eventListFrame();
}

void enterEventEditorState() {
    gMissionEditor.enterEventEditor();
}

void redrawEventEditorState() {
    gMissionEditor.redrawEventEditor();
}

void updateEventEditorState() {
    gMissionEditor.eventEditorFrame();
}

// Enter, redraw and frame must pass the same number, since it is all that tells the shared methods
// which table screen is meant.
void enterState107() {
    gMissionEditor.enterTableScreen(107);
}

void redrawState107() {
    gMissionEditor.redrawTableScreen(107);
}

void updateState107() {
    gMissionEditor.tableScreenFrame(107);
}

void enterState108() {
    gMissionEditor.enterTableScreen(108);
}

void redrawState108() {
    gMissionEditor.redrawTableScreen(108);
}

void updateState108() {
    gMissionEditor.tableScreenFrame(108);
}

void enterState114() {
    gMissionEditor.enterTableScreen(114);
}

void redrawState114() {
    gMissionEditor.redrawTableScreen(114);
}

void updateState114() {
    gMissionEditor.tableScreenFrame(114);
}

void enterState116() {
    gMissionEditor.enterTableScreen(116);
}

void redrawState116() {
    gMissionEditor.redrawTableScreen(116);
}

void updateState116() {
    gMissionEditor.tableScreenFrame(116);
}

void enterState126() {
    gMissionEditor.enterTableScreen(126);
}

void redrawState126() {
    gMissionEditor.redrawTableScreen(126);
}

void updateState126() {
    gMissionEditor.tableScreenFrame(126);
}
