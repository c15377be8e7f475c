#include "editor/editor_states.h"

#include "editor/scenario_editor.h"

void enterEditorMapSelectState() { gScenarioEditor.enterMapSelection(); }

void redrawEditorMapSelectState() { gScenarioEditor.redrawMapSelection(); }

void updateEditorMapSelectState() { gScenarioEditor.mapSelectionFrame(); }

void enterEventListState() {
    // TODO: the event list.
}

void redrawEventListState() {
    // TODO: the event list.
}

void updateEventListState() {
    // TODO: the event list.
}

void enterEventEditorState() {
    // TODO: the event editor.
}

void redrawEventEditorState() {
    // TODO: the event editor.
}

void updateEventEditorState() {
    // TODO: the event editor.
}

void enterState107() {
    // TODO: the scenario editor's table screen.
}

void redrawState107() {
    // TODO: the scenario editor's table screen.
}

void updateState107() {
    // TODO: the scenario editor's table screen.
}

void enterState108() {
    // TODO: the scenario editor's table screen.
}

void redrawState108() {
    // TODO: the scenario editor's table screen.
}

void updateState108() {
    // TODO: the scenario editor's table screen.
}

void enterState114() {
    // TODO: the scenario editor's table screen.
}

void redrawState114() {
    // TODO: the scenario editor's table screen.
}

void updateState114() {
    // TODO: the scenario editor's table screen.
}

void enterState116() {
    // TODO: the scenario editor's table screen.
}

void redrawState116() {
    // TODO: the scenario editor's table screen.
}

void updateState116() {
    // TODO: the scenario editor's table screen.
}

void enterState126() {
    // TODO: the scenario editor's table screen.
}

void redrawState126() {
    // TODO: the scenario editor's table screen.
}

void updateState126() {
    // TODO: the scenario editor's table screen.
}
