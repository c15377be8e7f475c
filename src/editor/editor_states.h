#pragma once
// Enter, redraw and per-frame callbacks of the scenario editor's game states.

// Game state 101: the editors' map selection.
void enterEditorMapSelectState();
void redrawEditorMapSelectState();
void updateEditorMapSelectState();

// Game state 102: the scenario editor's event list.
void enterEventListState();
void redrawEventListState();
void updateEventListState();

// Game state 103: the scenario editor's event editor.
void enterEventEditorState();
void redrawEventEditorState();
void updateEventEditorState();

// Game state 107: a scenario editor table screen.
void enterState107();
void redrawState107();
void updateState107();

// Game state 108: a scenario editor table screen.
void enterState108();
void redrawState108();
void updateState108();

// Game state 114: a scenario editor table screen.
void enterState114();
void redrawState114();
void updateState114();

// Game state 116: a scenario editor table screen.
void enterState116();
void redrawState116();
void updateState116();

// Game state 126: a scenario editor table screen.
void enterState126();
void redrawState126();
void updateState126();
