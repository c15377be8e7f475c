#include "editor/editor_states.h"

void enterEditorMapSelectState() {
    // TODO: the editor's map selection.
}

void redrawEditorMapSelectState() {
    // TODO: the editor's map selection.
}

void updateEditorMapSelectState() {
    // TODO: the editor's map selection.
}
