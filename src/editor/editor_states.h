#pragma once
// Game states of the scenario editor.
void enterEditorMapSelectState();
void redrawEditorMapSelectState();
void updateEditorMapSelectState();
